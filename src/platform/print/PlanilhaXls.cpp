/*
 * Builds an .xls workbook in two stages. As cells arrive, Livro writes each sheet's records and
 * the shared string table into two temporary files, through buffered Saida objects that count
 * their own byte positions. grava then builds the global records: fonts, the formats and XFs
 * gathered by xf(), and sheet offsets that can only be known once the sizes are final. It wraps
 * everything in a Compound File holding one stream, "Workbook". gravaXls drives the calls in the
 * order abrePlanilha, header and cells, fechaPlanilha for each Parte, then grava into the
 * temporary target. ErroEscrita carries write failures up to a message that names the file.
 */
#include "platform/print/PlanilhaXls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace planilha::xls {

namespace {

// ---- little-endian bytes ---------------------------------------------------------------------

class Bytes {
public:
    // Appends little-endian values to a growing byte array; every method returns the object so
    // calls chain.
    Bytes& u8(quint8 v)
    {
        b_.append(char(v));
        return *this;
    }
    // Low byte first: 0x1234 appends 0x34 then 0x12; u32 and f64 build on this the same way.
    Bytes& u16(quint16 v) { return u8(quint8(v)).u8(quint8(v >> 8)); }
    Bytes& u32(quint32 v) { return u16(quint16(v)).u16(quint16(v >> 16)); }
    // Copies the IEEE bit pattern rather than converting the value, then writes it as two 32-bit
    // halves, low half first.
    Bytes& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(quint32(bits)).u32(quint32(bits >> 32));
    }
    Bytes& zeros(int n)
    {
        b_.append(n, '\0');
        return *this;
    }
    // A string with its character count (1 or 2 bytes), the flag byte (bit 0: two bytes per
    // character) and the characters: one byte each when they all fit, UTF-16LE otherwise.
    Bytes& texto(const QString& s, int bytesContagem)
    {
        // The count is of UTF-16 units; the one-byte form is used here only for a font name and
        // for sheet names cut to 31.
        if (bytesContagem == 1)
            u8(quint8(s.size()));
        else
            u16(quint16(s.size()));
        // "Café" qualifies (every unit below 0x100) and takes one byte per character; a single
        // character at or above 0x100 switches the whole string to two bytes each.
        const bool compacto = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x100; });
        u8(compacto ? 0 : 1);
        for (const QChar c : s) {
            if (compacto)
                u8(quint8(c.unicode()));
            else
                u16(c.unicode());
        }
        return *this;
    }
    // A record: its type, the length of the body, the body.
    Bytes& registro(quint16 tipo, const Bytes& corpo)
    {
        // The body length is stored in 16 bits, so bodies built this way must stay under 65 536
        // bytes; the ones built in this file are a few hundred bytes at most.
        u16(tipo).u16(quint16(corpo.size()));
        b_.append(corpo.b_);
        return *this;
    }
    const QByteArray& dados() const { return b_; }
    qsizetype size() const { return b_.size(); }

private:
    QByteArray b_;
};

// Loops until every byte is taken, since a device may accept only part of a write; a zero or
// negative result throws with the device's own error text.
void escreveEm(QIODevice& d, const char* dados, qint64 n)
{
    // a short write (the disk filling up) is followed by the write that fails with the reason
    while (n > 0) {
        const qint64 escrito = d.write(dados, n);
        if (escrito <= 0)
            throw ErroEscrita(d.errorString().toStdString());
        dados += escrito;
        n -= escrito;
    }
}

// ---- BIFF8 record types -----------------------------------------------------------------------

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D, kDate1904 = 0x0022,
                  kFont = 0x0031, kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kBoundsheet = 0x0085,
                  kSst = 0x00FC, kContinue = 0x003C, kExtsst = 0x00FF, kColinfo = 0x007D, kDimensions = 0x0200,
                  kNumber = 0x0203, kLabelsst = 0x00FD, kWindow2 = 0x023E;
// A record body longer than this must be split, and string table data goes on in CONTINUE records.
constexpr int kMaxDados = 8224;  // data bytes of one record
// Formats collected in formatos_ are numbered from here in order: the first gets 164, the second
// 165.
constexpr int kPrimeiroFormato = 164;
constexpr int kFonteNegrito = 5;  // the fifth FONT record: index 4 is skipped
constexpr int kMaxTexto = 32767;
// These three limits bound the memory of the map that lets repeated strings share one table entry;
// a string that is too long, or that arrives after the limits are reached, simply gets a new entry
// each time.
constexpr int kConhecidosMax = 20000;         // strings kept to store repeats once
constexpr qsizetype kCaracteresMax = 1000000;
constexpr int kConhecidoTamanho = 100;        // longer strings are rarely repeated: not kept

// The type argument selects what the substream is: 0x0005 is used for the globals and 0x0010 for
// each sheet.
Bytes bof(quint16 tipo)
{
    Bytes b;
    b.u16(0x0600).u16(tipo).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    return b;
}

// ---- Compound File constants -------------------------------------------------------------------

constexpr quint32 kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC,
                  kNoStream = 0xFFFFFFFF;
// A sector is 512 bytes, so one FAT sector maps 128 sectors.
constexpr int kSetor = 512;
constexpr int kPorSetor = kSetor / 4;  // sector numbers in a FAT sector
// The header itself holds the numbers of the first 109 FAT sectors; any further ones are listed in
// DIFAT sectors.
constexpr int kDifatCabecalho = 109;
// The stream is padded to at least this size, which is also the cutoff the header announces, so
// the stream always lives in regular sectors.
constexpr qint64 kMinimoFluxo = 4096;

// Builds one 128-byte directory entry: a UTF-16 name padded to 64 bytes, the name length, type,
// colour, the sibling and child links, then the start sector and size; the names passed here fit
// in the 64 bytes.
Bytes entradaDiretorio(const QString& nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho)
{
    Bytes e;
    for (const QChar c : nome)
        e.u16(c.unicode());
    e.zeros(64 - 2 * int(nome.size()));
    // The length counts bytes including a terminator: "Workbook" gives 2 × 9 = 18; an unused entry
    // has 0.
    e.u16(quint16(nome.isEmpty() ? 0 : 2 * (nome.size() + 1)));
    e.u8(tipo).u8(1 /* black */);
    // Neither entry has siblings; the root gets the stream (entry 1) as its child.
    e.u32(kNoStream).u32(kNoStream).u32(filho);  // no siblings
    e.zeros(16 /* CLSID */ + 4 /* state */ + 16 /* times */);
    e.u32(inicio).u32(tamanho).u32(0);
    return e;
}

} // namespace

// ---- Saida -------------------------------------------------------------------------------------

void Saida::escreve(const char* dados, qsizetype n)
{
    // posicao_ counts every byte handed in, whether buffered or already written, so it is the
    // offset the data will have in the file; e.g. with 60 000 bytes buffered and 10 000 arriving,
    // the buffer is written out first and the 10 000 then start a fresh buffer.
    constexpr qsizetype kBuffer = 1 << 16;
    posicao_ += n;
    if (buffer_.size() + n > kBuffer) {
        esvazia();
        // A block of 64 KiB or more would not fit even in an empty buffer, so it goes straight to
        // the device.
        if (n >= kBuffer) {
            escreveEm(dispositivo_, dados, n);
            return;
        }
    }
    if (buffer_.capacity() < kBuffer)
        buffer_.reserve(kBuffer);
    buffer_.append(dados, n);
}

// Must run before the device is read back or its size trusted; grava calls it for both outputs.
void Saida::esvazia()
{
    escreveEm(dispositivo_, buffer_.constData(), buffer_.size());
    buffer_.resize(0);
}

// ---- Container ---------------------------------------------------------------------------------

void gravaContainer(QIODevice& saida, const QString& nome, qint64 tamanho, const std::function<void(QIODevice&)>& conteudo)
{
    // The sectors are laid out in this order: the stream's sectors, one directory sector, the FAT
    // sectors, the DIFAT sectors.
    const qint64 fluxo = std::max(tamanho, kMinimoFluxo);
    const qint64 setoresFluxo = (fluxo + kSetor - 1) / kSetor;
    // Sector numbers and the stream size are 32-bit fields, and the size is kept within the signed
    // range.
    if (fluxo > 0x7FFFFFFFLL)
        throw ErroEscrita(QCoreApplication::translate("impressao", "O arquivo passaria do tamanho máximo do formato.").toStdString());
    // Layout: the stream's sectors, one directory sector, the FAT sectors, the DIFAT sectors.
    qint64 fat = 0, difat = 0;
    // The FAT must map its own sectors and the DIFAT sectors too, so the counts are recomputed
    // until they stop changing; e.g. 10 000 bytes gives 20 stream sectors, then 21 sectors need 1
    // FAT, then 22 still need 1, and the loop stops.
    for (;;) {
        const qint64 setores = setoresFluxo + 1 + fat + difat;
        const qint64 novoFat = (setores + kPorSetor - 1) / kPorSetor;
        // Each DIFAT sector lists 127 FAT sectors plus a link to the next one: 300 FAT sectors
        // leave 191 beyond the header, needing (191 + 126) / 127 = 2 DIFAT sectors.
        const qint64 novoDifat = novoFat > kDifatCabecalho ? (novoFat - kDifatCabecalho + kPorSetor - 2) / (kPorSetor - 1) : 0;
        if (novoFat == fat && novoDifat == difat)
            break;
        fat = novoFat;
        difat = novoDifat;
    }
    const quint32 diretorio = quint32(setoresFluxo);
    const quint32 primeiroFat = diretorio + 1;
    const quint32 primeiroDifat = primeiroFat + quint32(fat);
    const qint64 totalSetores = setoresFluxo + 1 + fat + difat;

    Bytes cabecalho;
    cabecalho.u32(0xE011CFD0).u32(0xE11AB1A1).zeros(16);
    cabecalho.u16(0x003E).u16(0x0003).u16(0xFFFE).u16(9).u16(6).zeros(6);
    // Among these fields are the number of FAT sectors, the sector of the directory and the stream
    // size cutoff.
    cabecalho.u32(0).u32(quint32(fat)).u32(diretorio).u32(0).u32(quint32(kMinimoFluxo));
    cabecalho.u32(kEndOfChain).u32(0);
    // The DIFAT chain starts right after the FAT sectors, or there is none.
    cabecalho.u32(difat ? primeiroDifat : kEndOfChain).u32(quint32(difat));
    for (int i = 0; i < kDifatCabecalho; ++i)
        cabecalho.u32(i < fat ? primeiroFat + quint32(i) : kFreeSect);
    escreveEm(saida, cabecalho.dados().constData(), cabecalho.size());

    // The FAT in the header already assumes this size, so content that writes a different number
    // of bytes is a logic error and not a file that is silently wrong.
    const qint64 antes = saida.pos();
    conteudo(saida);
    if (saida.pos() - antes != tamanho)
        throw std::logic_error("gravaContainer: o conteúdo não tem o tamanho anunciado");
    // Pads the stream to whole sectors; this includes the padding up to kMinimoFluxo when the
    // content is smaller.
    const QByteArray zeros(int(setoresFluxo * kSetor - tamanho), '\0');
    escreveEm(saida, zeros.constData(), zeros.size());

    // Four 128-byte entries fill the 512-byte directory sector: the root, the stream and two
    // unused entries.
    const Bytes raiz = entradaDiretorio(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    const Bytes fluxoEntrada = entradaDiretorio(nome, 2, kNoStream, 0, quint32(fluxo));
    const Bytes livre = entradaDiretorio(QString(), 0, kNoStream, 0, 0);
    for (const Bytes* e : {&raiz, &fluxoEntrada, &livre, &livre})
        escreveEm(saida, e->dados().constData(), e->size());

    // In the 22-sector example, entries 0–18 point to the next sector, entry 19 ends the stream,
    // entry 20 ends the directory, entry 21 is marked as a FAT sector, and 22–127 are free.
    for (qint64 s = 0; s < fat; ++s) {
        Bytes setor;
        for (qint64 i = s * kPorSetor; i < (s + 1) * kPorSetor; ++i) {
            quint32 v = kFreeSect;
            if (i < setoresFluxo - 1)
                v = quint32(i + 1);
            else if (i == setoresFluxo - 1 || i == diretorio)
                v = kEndOfChain;
            else if (i >= primeiroFat && i < primeiroDifat)
                v = kFatSect;
            else if (i >= primeiroDifat && i < totalSetores)
                v = kDifSect;
            setor.u32(v);
        }
        escreveEm(saida, setor.dados().constData(), setor.size());
    }
    // Each DIFAT sector carries on the list of FAT sector numbers after the header's 109 and ends
    // with the next DIFAT sector or end-of-chain.
    for (qint64 s = 0; s < difat; ++s) {
        Bytes setor;
        for (qint64 i = 0; i < kPorSetor - 1; ++i) {
            const qint64 f = kDifatCabecalho + s * (kPorSetor - 1) + i;
            setor.u32(f < fat ? primeiroFat + quint32(f) : kFreeSect);
        }
        setor.u32(s + 1 < difat ? primeiroDifat + quint32(s + 1) : kEndOfChain);
        escreveEm(saida, setor.dados().constData(), setor.size());
    }
}

// ---- Livro -------------------------------------------------------------------------------------

Livro::Livro()
{
    // Both temporary files live in the system temporary folder and are removed with the Livro
    // (QTemporaryFile's auto-remove); an open failure throws ErroEscrita.
    for (QTemporaryFile* f : {&arquivoPlanilhas_, &arquivoSst_}) {
        f->setFileTemplate(QDir::tempPath() + QStringLiteral("/balanca-xls-XXXXXX"));
        if (!f->open())
            throw ErroEscrita(f->errorString().toStdString());
    }
    planilhas_ = std::make_unique<Saida>(arquivoPlanilhas_);
    sst_ = std::make_unique<Saida>(arquivoSst_);
    // registroSst_ holds the body of the string table record being filled; its first 8 bytes are
    // room for the counts, which grava fills in.
    registroSst_.reserve(kMaxDados);
    registroSst_.append(8, '\0');  // cstTotal and cstUnique, known at the end
}

Livro::~Livro() = default;

// Writes the 4-byte record header (type, then body length, both little-endian) and then the body.
void Livro::registro(Saida& saida, quint16 tipo, const char* dados, quint16 n)
{
    char cabecalho[4] = {char(tipo & 0xFF), char(tipo >> 8), char(n & 0xFF), char(n >> 8)};
    saida.escreve(cabecalho, 4);
    saida.escreve(dados, n);
}

// Returns the XF index of a format and weight, creating it on first use; the plain non-bold case
// is the default XF. New XFs are numbered from 16 because globais writes 16 fixed XFs first:
// gravaXls's first call, bold with no format, gets 16.
int Livro::xf(const Formato& formato, bool negrito)
{
    const int chave = formato.chave() | (negrito ? 1 << 16 : 0);
    if (chave == 0)
        return kXfPadrao;
    if (auto it = indiceXf_.constFind(chave); it != indiceXf_.constEnd())
        return *it;
    quint16 ifmt = 0;
    if (formato.tipo != Formato::Geral) {
        const QString codigo = formato.codigo();
        // Formats are shared by their code, so "0.00" asked for by two columns creates one FORMAT
        // record.
        auto f = std::find(formatos_.begin(), formatos_.end(), codigo);
        if (f == formatos_.end())
            f = formatos_.insert(formatos_.end(), codigo);
        ifmt = quint16(kPrimeiroFormato + (f - formatos_.begin()));
    }
    xfs_.emplace_back(quint16(negrito ? kFonteNegrito : 0), ifmt);
    const int indice = 16 + int(xfs_.size()) - 1;
    indiceXf_.insert(chave, indice);
    return indice;
}

// Only one sheet may be open at a time. linhas includes the header row. The recorded start is the
// sheet's offset inside the sheets file, and BOUNDSHEET later shifts it by where that file lands
// in the stream.
void Livro::abrePlanilha(const QString& nome, int linhas, int colunas, const std::vector<double>& larguras)
{
    if (aberta_ || linhas < 0 || linhas > kMaxLinhas || colunas < 0 || colunas > kMaxColunas)
        throw std::logic_error("Livro::abrePlanilha: planilha já aberta ou tamanho fora dos limites");
    folhas_.push_back({nome, planilhas_->posicao()});
    aberta_ = true;
    const Bytes inicio = bof(0x0010);
    registro(*planilhas_, kBof, inicio.dados().constData(), quint16(inicio.size()));
    for (int c = 0; c < colunas && c < int(larguras.size()); ++c) {
        Bytes ci;
        // in 1/256 of a character, with the cell padding Excel adds
        const double largura = std::clamp(larguras[size_t(c)], 0.0, 255.0);
        ci.u16(quint16(c)).u16(quint16(c)).u16(quint16(std::min(std::lround((largura + 0.72) * 256), 0xFFFFL)));
        ci.u16(kXfPadrao).u16(0).u16(0);
        registro(*planilhas_, kColinfo, ci.dados().constData(), quint16(ci.size()));
    }
    Bytes dim;
    // Holds the first row, the row after the last, the first column and the column after the last.
    dim.u32(0).u32(quint32(linhas)).u16(0).u16(quint16(colunas)).u16(0);
    registro(*planilhas_, kDimensions, dim.dados().constData(), quint16(dim.size()));
}

// Builds the 18-byte NUMBER record in place: a 4-byte header with length 14, then 16-bit row,
// column and XF, then the 8-byte double.
void Livro::numero(int linha, int coluna, double valor, int xf)
{
    char r[18] = {char(kNumber & 0xFF), char(kNumber >> 8), 14, 0,
                  char(linha & 0xFF), char(linha >> 8), char(coluna & 0xFF), char(coluna >> 8), char(xf & 0xFF), char(xf >> 8)};
    quint64 bits;
    std::memcpy(&bits, &valor, sizeof bits);
    for (int i = 0; i < 8; ++i)
        r[10 + i] = char(bits >> (8 * i));
    planilhas_->escreve(r, sizeof r);
}

// Texts over 32 767 characters are cut, then mapped to a string table index. Every call counts as
// a reference, while unicos_ counts table entries, so repeats raise only the first count.
void Livro::texto(int linha, int coluna, const QString& texto, int xf)
{
    const quint32 isst = indiceTexto(texto.size() > kMaxTexto ? texto.left(kMaxTexto) : texto);
    ++referencias_;
    const char r[14] = {char(kLabelsst & 0xFF), char(kLabelsst >> 8), 10, 0,
                        char(linha & 0xFF), char(linha >> 8), char(coluna & 0xFF), char(coluna >> 8), char(xf & 0xFF), char(xf >> 8),
                        char(isst & 0xFF), char((isst >> 8) & 0xFF), char((isst >> 16) & 0xFF), char(isst >> 24)};
    planilhas_->escreve(r, sizeof r);
}

// WINDOW2 and EOF close the sheet; the flag set for the first sheet alone makes it the selected,
// shown sheet.
void Livro::fechaPlanilha()
{
    if (!aberta_)
        throw std::logic_error("Livro::fechaPlanilha: nenhuma planilha aberta");
    Bytes w;
    // grid lines, headers, zeros, automatic grid colour, outline symbols; the first sheet selected and shown
    w.u16(folhas_.size() == 1 ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0);
    registro(*planilhas_, kWindow2, w.dados().constData(), quint16(w.size()));
    registro(*planilhas_, kEof, nullptr, 0);
    aberta_ = false;
}

// Returns a table index for the string, reusing one only for strings kept in conhecidos_. The
// string is appended to the current record, and spills into CONTINUE records when it does not fit.
quint32 Livro::indiceTexto(const QString& s)
{
    const bool conhecivel = s.size() <= kConhecidoTamanho;
    if (conhecivel) {
        if (auto it = conhecidos_.constFind(s); it != conhecidos_.constEnd())
            return *it;
    }
    // An unkept string gets a new index even if it equals an earlier one; the table then holds it
    // twice, and both indices stay valid.
    const quint32 indice = unicos_++;
    if (conhecivel && conhecidos_.size() < kConhecidosMax && caracteresConhecidos_ < kCaracteresMax) {
        conhecidos_.insert(s, indice);
        caracteresConhecidos_ += s.size();
    }

    const bool compacto = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x100; });
    const int porCaractere = compacto ? 1 : 2;
    // the string's header and its first character share a record
    if (kMaxDados - registroSst_.size() < 3 + porCaractere)
        registroSst();
    // Every porBalde_-th string gets an EXTSST bucket: its offset in the table file (bytes already
    // written plus 4 header bytes plus its place in the current record) and its offset within the
    // record.
    if (indice % quint32(porBalde_) == 0) {
        const quint16 noRegistro = quint16(4 + registroSst_.size());
        baldes_.emplace_back(sst_->posicao() + noRegistro, noRegistro);
        // At 129 buckets the stride doubles and every other bucket is kept, leaving 65 whose
        // string indices are all multiples of the new stride.
        if (baldes_.size() > 128) {
            porBalde_ *= 2;
            size_t j = 0;
            for (size_t i = 0; i < baldes_.size(); i += 2)
                baldes_[j++] = baldes_[i];
            baldes_.resize(j);
        }
    }
    const qsizetype n = s.size();
    // Each string starts with its 16-bit character count and its flag byte.
    registroSst_.append(char(n & 0xFF)).append(char(n >> 8)).append(char(compacto ? 0 : 1));
    qsizetype i = 0;
    for (;;) {
        // Counts how many characters still fit: with 8 000 bytes used and two bytes a character,
        // (8 224 − 8 000) / 2 = 112.
        const qsizetype cabe = std::min<qsizetype>(n - i, (kMaxDados - registroSst_.size()) / porCaractere);
        for (qsizetype k = 0; k < cabe; ++k) {
            const char16_t c = s[i + k].unicode();
            registroSst_.append(char(c & 0xFF));
            if (!compacto)
                registroSst_.append(char(c >> 8));
        }
        i += cabe;
        if (i >= n)
            break;
        // the rest goes on in a CONTINUE record, which starts with the flag byte again
        registroSst();
        registroSst_.append(char(compacto ? 0 : 1));
    }
    return indice;
}

// The first record written is the SST, and every later one is a CONTINUE.
void Livro::registroSst()
{
    registro(*sst_, primeiroSst_ ? kSst : kContinue, registroSst_.constData(), quint16(registroSst_.size()));
    primeiroSst_ = false;
    registroSst_.resize(0);
}

// Called twice by grava: first with 0, only to learn the size, which does not depend on the offset
// since BOUNDSHEET stores it in a fixed 32-bit field; then with the real offset.
QByteArray Livro::globais(qint64 inicioPlanilhas) const
{
    Bytes g;
    g.registro(kBof, bof(0x0005));
    g.registro(kCodepage, Bytes().u16(1200));
    g.registro(kWindow1, Bytes().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
    g.registro(kDate1904, Bytes().u16(0));
    // Five 10-point (200 twips) Arial fonts, where the fifth, referenced as index 5, is bold.
    for (int f = 0; f < 5; ++f) {
        Bytes fonte;
        // height in twips, flags (bit 0, bold, for the readers of older versions), colour, weight
        const bool negrito = f == 4;
        fonte.u16(200).u16(negrito ? 1 : 0).u16(0x7FFF).u16(negrito ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0);
        fonte.texto(QStringLiteral("Arial"), 1);
        g.registro(kFont, fonte);
    }
    // FORMAT records in the order xf() collected them, so each number matches the ifmt stored in
    // its XF.
    for (size_t i = 0; i < formatos_.size(); ++i)
        g.registro(kFormat, Bytes().u16(quint16(kPrimeiroFormato + i)).texto(formatos_[i], 2));
    // XF: 0 the Normal style, 1-14 further style XFs, 15 the default cell XF, then ours
    const auto xf = [&](quint16 fonte, quint16 ifmt, bool estilo, quint8 atributos) {
        Bytes x;
        x.u16(fonte).u16(ifmt).u16(estilo ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0).u8(atributos);
        x.u32(0).u32(0).u16(0x20C0);
        g.registro(kXf, x);
    };
    // Writes the 15 style XFs, then default cell XF 15, then ours in creation order, which yields
    // the indices 16 onward that xf() handed out.
    for (int i = 0; i < 15; ++i)
        xf(0, 0, true, i == 0 ? 0x00 : 0xF4);
    xf(0, 0, false, 0x00);
    for (const auto& [fonte, ifmt] : xfs_)
        xf(fonte, ifmt, false, quint8((ifmt ? 0x04 : 0) | (fonte ? 0x08 : 0)));
    g.registro(kStyle, Bytes().u16(0x8000).u8(0).u8(0xFF));
    for (const Folha& f : folhas_) {
        Bytes b;
        // The sheet's BOF offset in the stream is inicioPlanilhas plus its position in the sheets
        // file.
        b.u32(quint32(inicioPlanilhas + f.inicio)).u8(0).u8(0).texto(f.nome.left(31), 1);
        g.registro(kBoundsheet, b);
    }
    return g.dados();
}

// Rewinds and copies exactly tamanho bytes in 1 MiB blocks; a read that ends early or fails
// throws.
void Livro::copia(QIODevice& origem, qint64 tamanho, QIODevice& destino)
{
    if (!origem.seek(0))
        throw ErroEscrita(origem.errorString().toStdString());
    QByteArray bloco(1 << 20, Qt::Uninitialized);
    while (tamanho > 0) {
        const qint64 lido = origem.read(bloco.data(), std::min<qint64>(bloco.size(), tamanho));
        if (lido <= 0)
            throw ErroEscrita(origem.errorString().toStdString());
        escreveEm(destino, bloco.constData(), lido);
        tamanho -= lido;
    }
}

// The steps must run in this order: close the string table, flush both outputs, patch the counts,
// measure sizes, build EXTSST, compute the sheets' offset, then write the container.
void Livro::grava(QIODevice& saida)
{
    if (aberta_ || folhas_.empty())
        throw std::logic_error("Livro::grava: sem planilhas ou com uma planilha aberta");
    // the string table: its last record, then its counts
    const char contagens[8] = {char(referencias_ & 0xFF), char((referencias_ >> 8) & 0xFF), char((referencias_ >> 16) & 0xFF),
                               char(referencias_ >> 24),   char(unicos_ & 0xFF),            char((unicos_ >> 8) & 0xFF),
                               char((unicos_ >> 16) & 0xFF), char(unicos_ >> 24)};
    // If no record was ever written, the counts go into the 8 reserved bytes still in memory, so
    // an empty table is still written as an SST with zero counts.
    if (primeiroSst_) {
        std::memcpy(registroSst_.data(), contagens, 8);
        registroSst();
    } else if (!registroSst_.isEmpty()) {
        registroSst();
    }
    sst_->esvazia();
    planilhas_->esvazia();
    // The counts sit just after the first record's 4-byte header, so they are patched at offset 4
    // of the table file once all strings are known.
    if (!arquivoSst_.seek(4) || arquivoSst_.write(contagens, 8) != 8 || !arquivoSst_.flush() || !arquivoPlanilhas_.flush())
        throw ErroEscrita(arquivoSst_.errorString().toStdString());

    const qint64 tamanhoSst = sst_->posicao();
    const qint64 tamanhoPlanilhas = planilhas_->posicao();
    const qint64 tamanhoGlobais = globais(0).size();
    Bytes extsst;
    {
        Bytes corpo;
        corpo.u16(quint16(porBalde_));
        for (const auto& [posicao, noRegistro] : baldes_)
            corpo.u32(quint32(tamanhoGlobais + posicao)).u16(noRegistro).u16(0);
        extsst.registro(kExtsst, corpo);
    }
    // The stream holds globals, string table, EXTSST, a 4-byte EOF, then the sheets: with 1 200, 5
    // 000 and 20 bytes, the sheets start at 6 224.
    const qint64 inicioPlanilhas = tamanhoGlobais + tamanhoSst + extsst.size() + 4;
    const qint64 total = inicioPlanilhas + tamanhoPlanilhas;
    if (total > 0x7FFFFFFFLL)
        throw ErroEscrita(QCoreApplication::translate("impressao", "O arquivo passaria do tamanho máximo do formato.").toStdString());
    const QByteArray cabeca = globais(inicioPlanilhas);

    // The lambda writes exactly total bytes, the size the container announced.
    gravaContainer(saida, QStringLiteral("Workbook"), total, [&](QIODevice& d) {
        escreveEm(d, cabeca.constData(), cabeca.size());
        copia(arquivoSst_, tamanhoSst, d);
        escreveEm(d, extsst.dados().constData(), extsst.size());
        const char eof[4] = {char(kEof & 0xFF), char(kEof >> 8), 0, 0};
        escreveEm(d, eof, 4);
        copia(arquivoPlanilhas_, tamanhoPlanilhas, d);
    });
}

} // namespace planilha::xls

// ---- the writer ----------------------------------------------------------------------------------

namespace planilha {

void gravaXls(const QString& arquivo, const QString& nomePlanilha, const std::vector<Coluna>& colunas, const Fonte& fonte)
{
    // Checked before the temporary file exists, so too many columns leaves nothing behind.
    if (colunas.size() > size_t(xls::kMaxColunas))
        throw std::runtime_error(mensagemErro(arquivo, QCoreApplication::translate("impressao", "A planilha aceita no máximo %1 colunas.")
                                                            .arg(xls::kMaxColunas))
                                     .toStdString());
    ArquivoTemporario temporario(arquivo);
    try {
        xls::Livro livro;
        // Requested first, so the bold header style is XF 16.
        const int titulo = livro.xf(Formato{}, true);
        const int n = int(colunas.size());
        // Width measuring reads the first rows from the source before any cell is written.
        const std::vector<double> largura = larguras(colunas, fonte);
        // Each sheet holds one row fewer than kMaxLinhas to leave room for the header, which is
        // why abrePlanilha receives linhas + 1.
        for (const Parte& parte : partes(nomePlanilha, fonte.linhas(), xls::kMaxLinhas - 1)) {
            livro.abrePlanilha(parte.nome, parte.linhas + 1, n, largura);
            for (int c = 0; c < n; ++c) {
                // An empty title writes no cell.
                if (!colunas[size_t(c)].titulo.isEmpty())
                    livro.texto(0, c, colunas[size_t(c)].titulo, titulo);
            }
            for (int i = 0; i < parte.linhas; ++i) {
                for (int c = 0; c < n; ++c) {
                    // Source row primeira + i goes to sheet row i + 1, under the header; an empty
                    // cell writes nothing.
                    const Celula x = celula(fonte.valor(parte.primeira + i, c), colunas[size_t(c)]);
                    if (x.genero == Celula::Numero)
                        livro.numero(i + 1, c, x.numero, livro.xf(x.formato));
                    else if (x.genero == Celula::Texto)
                        livro.texto(i + 1, c, x.texto);
                }
            }
            livro.fechaPlanilha();
        }
        // unbuffered: a write the disk refuses fails there with the system's reason (a buffered
        // QFile reports a failed flush of its buffer as an unknown error)
        QFile saida(temporario.caminho());
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw xls::ErroEscrita(saida.errorString().toStdString());
        livro.grava(saida);
        if (!saida.flush())
            throw xls::ErroEscrita(saida.errorString().toStdString());
        saida.close();
        // Closing can still fail on the last write, so the device's error is checked afterwards.
        if (saida.error() != QFileDevice::NoError)
            throw xls::ErroEscrita(saida.errorString().toStdString());
    } catch (const xls::ErroEscrita& e) {
        throw std::runtime_error(mensagemErro(arquivo, QString::fromStdString(e.what())).toStdString());
    }
    // The rename happens only once the whole workbook has been written.
    temporario.conclui();
}

} // namespace planilha

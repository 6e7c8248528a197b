#pragma once

// Our .xls (BIFF8, Excel 97-2003) writer: no maintained C or C++ library writes the format, so
// the few records a grid export needs are written here. planilha::gravaXls (Planilha.h) drives
// it; the two pieces below are what it is made of.
//
// The file is a Compound File (version 3: 512-byte sectors, a FAT, DIFAT sectors once more than
// 109 FAT sectors are needed, a directory with the Root Entry and one stream, "Workbook"). The
// stream is at least 4096 bytes (zeros after the last record when the workbook is smaller), so no
// mini stream is ever needed.
//
// The Workbook stream: the globals (BOF, CODEPAGE 1200, WINDOW1, DATEMODE, FONT records (index 4
// does not exist: the bold font is index 5), FORMAT records for the number and date formats used
// (164 on), the 16 style and default XF records then one cell XF per format used, STYLE,
// BOUNDSHEET with each sheet's stream offset, SST (+ CONTINUE) with its EXTSST, EOF), then each
// sheet (BOF, COLINFO, DIMENSIONS, NUMBER and LABELSST cells in row order, WINDOW2, EOF).
// Numbers and dates are NUMBER records (dates as serial days with a date format); texts are in
// the shared string table, split over CONTINUE records of at most 8224 bytes of data. Strings
// short enough are stored once (up to a bounded count); the rest are added as they come, which
// the format allows.
//
// Memory stays flat: sheet records and the string table go to temporary files as they are
// written, and grava() assembles the globals, the string table and the sheets into the container.
// A sheet holds 65 536 rows and 256 columns.

#include "platform/print/Planilha.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryFile>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace planilha::xls {

constexpr int kMaxLinhas = 65536;  // per sheet, the header included
constexpr int kMaxColunas = 256;

// A write to a temporary file or to the output failed; what() is the system's reason.
struct ErroEscrita : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes a Compound File with one stream named `nome` of `tamanho` bytes, which `conteudo` writes
// to the device it is given (exactly that many bytes; a stream shorter than 4096 bytes is padded
// with zeros to 4096 and recorded so).
void gravaContainer(QIODevice& saida, const QString& nome, qint64 tamanho, const std::function<void(QIODevice&)>& conteudo);

// Sequential writing through a buffer to a file, counting the bytes; a failure throws ErroEscrita.
class Saida {
public:
    explicit Saida(QIODevice& dispositivo) : dispositivo_(dispositivo) {}
    ~Saida() = default;
    void escreve(const char* dados, qsizetype n);
    void escreve(const QByteArray& dados) { escreve(dados.constData(), dados.size()); }
    void esvazia();
    qint64 posicao() const { return posicao_; }

private:
    QIODevice& dispositivo_;
    QByteArray buffer_;
    qint64 posicao_ = 0;
};

// A BIFF8 workbook built sheet by sheet: open a sheet, write its cells in row order (within a row
// in column order), close it, then grava() the whole file.
class Livro {
public:
    Livro();  // opens the temporary files; throws ErroEscrita
    ~Livro();
    Livro(const Livro&) = delete;
    Livro& operator=(const Livro&) = delete;

    // The cell XF of a number format, with the bold font or not; created on first use.
    int xf(const Formato& formato, bool negrito = false);
    static constexpr int kXfPadrao = 15;  // General, regular font

    // `linhas` rows and `colunas` columns (for DIMENSIONS); widths in characters.
    void abrePlanilha(const QString& nome, int linhas, int colunas, const std::vector<double>& larguras);
    void numero(int linha, int coluna, double valor, int xf = kXfPadrao);
    void texto(int linha, int coluna, const QString& texto, int xf = kXfPadrao);
    void fechaPlanilha();

    // Writes the Compound File (the sheets must be closed).
    void grava(QIODevice& saida);

    // What the string table holds so far (for tests).
    quint32 textosUnicos() const { return unicos_; }

private:
    struct Folha {
        QString nome;
        qint64 inicio;  // of its BOF in the sheets' temporary file
    };
    void registro(Saida& saida, quint16 tipo, const char* dados, quint16 n);
    quint32 indiceTexto(const QString& s);
    void registroSst();
    QByteArray globais(qint64 inicioPlanilhas) const;
    void copia(QIODevice& origem, qint64 tamanho, QIODevice& destino);

    QTemporaryFile arquivoPlanilhas_;
    QTemporaryFile arquivoSst_;
    std::unique_ptr<Saida> planilhas_;
    std::unique_ptr<Saida> sst_;
    std::vector<Folha> folhas_;
    bool aberta_ = false;

    // formats and XFs
    std::vector<QString> formatos_;                      // codes, index 164 + i
    std::vector<std::pair<quint16, quint16>> xfs_;       // cell XFs from 16 on: font, format
    QHash<int, int> indiceXf_;                           // Formato::chave() | negrito << 16 -> XF

    // shared strings
    QByteArray registroSst_;  // data of the SST or CONTINUE record being filled
    bool primeiroSst_ = true;
    quint32 unicos_ = 0;
    quint32 referencias_ = 0;
    QHash<QString, quint32> conhecidos_;
    qsizetype caracteresConhecidos_ = 0;
    int porBalde_ = 8;                                   // EXTSST: strings per bucket
    std::vector<std::pair<qint64, quint16>> baldes_;     // offset in the SST records, offset in its record
};

} // namespace planilha::xls

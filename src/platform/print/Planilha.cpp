/*
 * Prepares data for spreadsheet export. celula() turns each value into an empty, text or numeric
 * cell according to its column's type. Dates and times become Excel serial numbers with a display
 * format. larguras() estimates column widths from a sample of rows of a Fonte. partes() splits a
 * row count into sheets with valid, unique names. ArquivoTemporario writes through a hidden file
 * in the target directory, which conclui() syncs and renames over the destination. If conclui() is
 * never reached, the destructor removes the file.
 */
#include "platform/print/Planilha.h"

#include "platform/text/ParseNumber.h"

#include "platform/text/DataHora.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planilha {

namespace {

constexpr int kMaxTexto = 32767;     // characters of a cell, in both formats
constexpr int kMaxNomePlanilha = 31;
const QDate kPrimeiraData(1900, 3, 1);  // Excel counts 1900 as a leap year: serials before this differ
const QDate kUltimaData(9999, 12, 31);
// Day 0 is 1899-12-30, so 1900-03-01 counts to serial 61, which matches Excel's count that
// includes its 29 February 1900.
const QDate kEpoca(1899, 12, 30);

QString textoData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString textoHora(const QTime& t)
{
    // Seconds appear only when they are non-zero: 08:30:00 gives "08:30", while 08:30:15 gives
    // "08:30:15".
    return t.toString(t.second() || t.msec() ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
}

// A value's text when it goes to a text cell.
QString textoDe(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return textoData(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return textoData(dt.date()) + QLatin1Char(' ') + textoHora(dt.time());
    }
    case QMetaType::QTime: return textoHora(v.toTime());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float: return QString::number(v.toFloat(), 'g', QLocale::FloatingPointShortest);
    default: return v.toString();
    }
}

Celula texto(QString s)
{
    Celula c;
    // An empty string gives a default cell, the same one celula() returns for a null value.
    if (s.isEmpty())
        return c;
    // The cut is at 32767 UTF-16 units. If it splits a surrogate pair, the dangling high half is
    // dropped too, so the text stays valid.
    if (s.size() > kMaxTexto) {
        s.truncate(kMaxTexto);
        if (s.back().isHighSurrogate())
            s.chop(1);
    }
    c.genero = Celula::Texto;
    c.texto = std::move(s);
    return c;
}

// A numeric value exactly representable as a double (integers up to 2^53, finite reals).
bool numeroDe(const QVariant& v, double& out)
{
    // 2^53 is 9007199254740992. Beyond it, doubles can no longer hold every integer, so larger
    // 64-bit values are refused here and written as text.
    constexpr qint64 kExato = qint64(1) << 53;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::UChar:
        out = v.toDouble();
        return true;
    case QMetaType::LongLong: {
        const qint64 n = v.toLongLong();
        out = double(n);
        return n >= -kExato && n <= kExato;
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 n = v.toULongLong();
        out = double(n);
        return n <= quint64(kExato);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        out = v.toDouble();
        return std::isfinite(out);
    default: return false;
    }
}

// Digits after the decimal point the shortest exact text of v has (at most 15).
int decimaisDe(double v)
{
    // For example, 1234.5 prints as "1234.5", giving 1 decimal. A value such as 1e20 prints in
    // exponent form and counts as 0.
    const QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e')))
        return 0;
    const qsizetype ponto = s.indexOf(QLatin1Char('.'));
    return ponto < 0 ? 0 : int(s.size() - ponto - 1);
}

Celula numero(double v, const Coluna& coluna)
{
    Celula c;
    c.genero = Celula::Numero;
    c.numero = v;
    if (coluna.tipo == Tipo::Numero) {
        // The column's own decimals are used first, capped at 30. Otherwise a thousands-separated
        // column takes the value's own digits, so 1234.5 gets "#,##0.0". Otherwise -1 leaves the
        // General format.
        const int decimais = coluna.decimais >= 0 ? std::min(coluna.decimais, 30) : (coluna.milhar ? decimaisDe(v) : -1);
        if (decimais >= 0) {
            c.formato.tipo = Formato::Numero;
            c.formato.decimais = std::int8_t(decimais);
            c.formato.milhar = coluna.milhar;
        }
    }
    return c;
}

Celula data(const QDate& d, const QTime& t, const QVariant& original, const Coluna& coluna)
{
    // Dates outside Excel's range are written as the original value's text.
    if (d < kPrimeiraData || d > kUltimaData)
        return texto(textoDe(original));
    Celula c;
    c.genero = Celula::Numero;
    c.numero = serialExcel(d, t);
    // A Data column shows only the date; any other column type that reaches this function gets
    // date and time.
    c.formato.tipo = coluna.tipo == Tipo::Data ? Formato::Data : Formato::DataHora;
    return c;
}

std::optional<QDateTime> dataDeTexto(const QString& s)
{
    static const QString formatos[] = {QStringLiteral("dd/MM/yyyy hh:mm:ss"), QStringLiteral("dd/MM/yyyy hh:mm"),
                                       QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
                                       QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                       QStringLiteral("yyyy-MM-dd")};
    const QString t = s.trimmed();
    // The formats are tried in the listed order, and the first valid result wins.
    for (const QString& f : formatos) {
        const QDateTime dt = text::dataHoraDeTexto(t, f);
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

} // namespace

Fonte::~Fonte() = default;

QString Formato::codigo() const
{
    switch (tipo) {
    case Geral: return QString();
    case Data: return QStringLiteral("dd/mm/yyyy");
    case DataHora: return QStringLiteral("dd/mm/yyyy hh:mm");
    case Numero: break;
    }
    // For example, with milhar and 2 decimals the code is "#,##0.00"; with neither it is "0".
    QString s = milhar ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimais > 0)
        s += QLatin1Char('.') + QString(decimais, QLatin1Char('0'));
    return s;
}

double serialExcel(const QDate& data, const QTime& hora)
{
    // An invalid time counts as midnight. Time is a fraction of the day, so 1900-03-01 12:00 gives
    // 61.5.
    const QTime t = hora.isValid() ? hora : QTime(0, 0);
    return double(kEpoca.daysTo(data)) + double(t.msecsSinceStartOfDay()) / 86400000.0;
}

Celula celula(const QVariant& valor, const Coluna& coluna)
{
    // Null values and invalid dates or times give an empty cell, whatever the column type.
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        if (!valor.toDate().isValid())
            return {};
        break;
    case QMetaType::QDateTime:
        if (!valor.toDateTime().isValid())
            return {};
        break;
    case QMetaType::QTime:
        if (!valor.toTime().isValid())
            return {};
        break;
    default: break;
    }
    // A text column turns every value into text, numbers and dates included.
    if (coluna.tipo == Tipo::Texto)
        return texto(textoDe(valor));

    double n;
    // Numeric values are checked before dates, so a number in a date column stays a number.
    if (numeroDe(valor, n))
        return numero(n, coluna);
    const bool colunaData = coluna.tipo == Tipo::Data || coluna.tipo == Tipo::DataHora;
    if (colunaData && valor.typeId() == QMetaType::QDate)
        return data(valor.toDate(), QTime(0, 0), valor, coluna);
    if (colunaData && valor.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = valor.toDateTime();
        return data(dt.date(), dt.time(), valor, coluna);
    }
    // Strings in a numeric column are parsed with the C locale first, then with
    // text::parseNumber's default. Strings in other columns try the date formats. A string that
    // fails both is kept as given.
    if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray) {
        const QString s = valor.toString();
        if (coluna.tipo == Tipo::Numero) {
            auto lido = text::parseNumber(s, QLocale::c());
            if (!lido)
                lido = text::parseNumber(s);
            if (lido)
                return numero(*lido, coluna);
        } else if (const auto dt = dataDeTexto(s)) {
            return data(dt->date(), dt->time(), valor, coluna);
        }
        return texto(s);
    }
    return texto(textoDe(valor));
}

std::vector<double> larguras(const std::vector<Coluna>& colunas, const Fonte& fonte, int amostra)
{
    const int n = int(colunas.size());
    std::vector<double> maior(size_t(n), 0.0);
    for (int c = 0; c < n; ++c)
        maior[size_t(c)] = colunas[size_t(c)].titulo.size() * 1.1;  // bold
    // A negative sample size counts as 0, and the sample never exceeds the rows the source has.
    const int linhas = std::min(fonte.linhas(), std::max(amostra, 0));
    for (int l = 0; l < linhas; ++l) {
        for (int c = 0; c < n; ++c) {
            // Columns with their own width are not sampled.
            if (colunas[size_t(c)].largura > 0)
                continue;
            const Celula x = celula(fonte.valor(l, c), colunas[size_t(c)]);
            double tamanho = 0;
            if (x.genero == Celula::Texto) {
                // The longest line of a multi-line text counts, capped at 200 characters.
                for (const QStringView linha : QStringView(x.texto).split(QLatin1Char('\n')))
                    tamanho = std::max(tamanho, double(std::min<qsizetype>(linha.size(), 200)));
            } else if (x.genero == Celula::Numero) {
                switch (x.formato.tipo) {
                case Formato::Data: tamanho = 10; break;
                case Formato::DataHora: tamanho = 16; break;
                case Formato::Geral: tamanho = std::min<qsizetype>(QString::number(x.numero, 'g', 11).size(), 11); break;
                case Formato::Numero: {
                    const QString s = QString::number(std::fabs(x.numero), 'f', x.formato.decimais);
                    const qsizetype inteiros = x.formato.decimais > 0 ? s.size() - x.formato.decimais - 1 : s.size();
                    // Take -1234567.5 with 2 decimals and milhar: "1234567.50" has 10 characters.
                    // Add 1 for the sign and (7 - 1) / 3 = 2 separators, which gives 13.
                    tamanho = double(s.size() + (x.numero < 0 ? 1 : 0) + (x.formato.milhar ? (inteiros - 1) / 3 : 0));
                    break;
                }
                }
            }
            maior[size_t(c)] = std::max(maior[size_t(c)], tamanho);
        }
    }
    std::vector<double> resultado(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        const double propria = colunas[size_t(c)].largura;
        // An explicit width is clamped to 4–255. A sampled width gets 2 extra characters and is
        // clamped to 4–60.
        resultado[size_t(c)] = std::clamp(propria > 0 ? propria : maior[size_t(c)] + 2, 4.0, propria > 0 ? 255.0 : 60.0);
    }
    return resultado;
}

std::vector<Parte> partes(const QString& nome, int total, int porPlanilha)
{
    QString base;
    for (const QChar ch : nome) {
        // Control characters are dropped and :\/?*[] become '-'. Apostrophes are then trimmed from
        // both ends. A name left empty becomes the translated "Planilha".
        if (ch.unicode() < 0x20)
            continue;
        base += QStringLiteral(":\\/?*[]").contains(ch) ? QChar(u'-') : ch;
    }
    base = base.trimmed();
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.trimmed().isEmpty())
        base = QCoreApplication::translate("impressao", "Planilha");

    // This is a ceiling division in 64 bits: 250000 rows at 100000 per sheet make 3 sheets. A
    // total of 0 or less still gives one sheet.
    const int quantas = total <= 0 ? 1 : int((qint64(total) + porPlanilha - 1) / porPlanilha);
    // Room is kept for the widest suffix: with 3 sheets, " (3)" takes 4 characters, so the base is
    // cut to 27 and "name (3)" fits in 31.
    const int espaco = kMaxNomePlanilha - (quantas > 1 ? int(QStringLiteral(" (%1)").arg(quantas).size()) : 0);
    if (base.size() > espaco) {
        base.truncate(espaco);
        if (base.back().isHighSurrogate())
            base.chop(1);
    }

    std::vector<Parte> resultado;
    for (int i = 0; i < quantas; ++i) {
        Parte p;
        p.nome = i == 0 ? base : QStringLiteral("%1 (%2)").arg(base).arg(i + 1);
        p.primeira = int(qint64(i) * porPlanilha);
        // With 250000 rows, the parts start at 0, 100000 and 200000 and hold 100000, 100000 and
        // 50000 rows; with no rows, the single part holds 0.
        p.linhas = std::min(porPlanilha, std::max(total, 0) - p.primeira);
        resultado.push_back(p);
    }
    return resultado;
}

QString mensagemErro(const QString& arquivo, const QString& motivo)
{
    QString m = QCoreApplication::translate("impressao", "Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(arquivo));
    if (!motivo.isEmpty())
        m += QLatin1Char('\n') + motivo;
    return m;
}

namespace {
QString motivoSistema(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }
} // namespace

// destino_ is made absolute for the file operations, while nome_ keeps the path as given for error
// messages.
ArquivoTemporario::ArquivoTemporario(const QString& destino) : nome_(destino), destino_(QFileInfo(destino).absoluteFilePath())
{
    const QFileInfo info(destino_);
    // Created here with O_EXCL and mode 0666, so the umask applies as for any new file.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        // The hidden name is "." plus the file name plus 40 random bits in base 36, in the
        // destination's directory. Being in the same directory keeps rename() on one filesystem.
        const QString nome = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
        const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporario_ = nome;
            return;
        }
        // EEXIST means the name is taken, so another is tried. Any other error stops with the
        // system's reason.
        if (errno != EEXIST)
            throw std::runtime_error(mensagemErro(destino, motivoSistema(errno)).toStdString());
    }
    // Reached after 100 names all taken; the message carries no system reason.
    throw std::runtime_error(mensagemErro(destino).toStdString());
}

ArquivoTemporario::~ArquivoTemporario()
{
    // Unless conclui() succeeded, the temporary file is removed, including when conclui() threw.
    if (!concluido_ && !temporario_.isEmpty())
        ::unlink(QFile::encodeName(temporario_).constData());
}

void ArquivoTemporario::conclui()
{
    const QByteArray temporario = QFile::encodeName(temporario_);
    const QByteArray destino = QFile::encodeName(destino_);
    const int fd = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
    int erro = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat atual;
        // An existing regular destination gives its permission bits to the new file, so replacing
        // it keeps its mode. A new destination keeps the mode set at creation.
        if (::stat(destino.constData(), &atual) == 0 && S_ISREG(atual.st_mode))
            ::fchmod(fd, atual.st_mode & 07777);
        // fsync runs before rename so the contents are on disk before the destination name points
        // at them.
        if (::fsync(fd) != 0)
            erro = errno;
        ::close(fd);
    }
    // POSIX rename replaces the destination in one step; readers see either the old file or the
    // complete new one.
    if (erro == 0 && ::rename(temporario.constData(), destino.constData()) != 0)
        erro = errno;
    if (erro != 0)
        throw std::runtime_error(mensagemErro(nome_, motivoSistema(erro)).toStdString());
    // Set only after the rename succeeds, so a failed conclui() still leaves the file for the
    // destructor to remove.
    concluido_ = true;
}

} // namespace planilha

// What exporting the weighing register's grid to a spreadsheet costs: 100 000 rows of 12 columns
// (number, plate, product, gross, tare and net weights, moisture, entry and exit date-times, date,
// user, remark) written as .xlsx and as .xls, seconds and peak resident memory of each.
//
//   bench_planilhas [--linhas N] [--runs N] [--pasta DIR] [--guarda]
//
// --pasta: where the files are written (default: the temporary folder); --guarda keeps the last
// file of each format there (pesagens.xlsx, pesagens.xls) to open in a spreadsheet program.
//
// Each format and run goes to a child process of its own (this program with --um FORMAT), so the
// peak resident memory (VmHWM) is that of one export: the child reads VmHWM before writing (the
// program and its libraries) and after. The rows are made on demand from the row number, as a
// grid model hands them out, so what grows is the writer's own memory. Medians over the runs.
#include "platform/print/Planilha.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace planilha;

// kB of a field of /proc/self/status
long status(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

const std::vector<Coluna>& colunas()
{
    static const std::vector<Coluna> c = {
        {QStringLiteral("Número"), Tipo::Numero, 0, false, 0},
        {QStringLiteral("Placa"), Tipo::Texto, -1, false, 0},
        {QStringLiteral("Produto"), Tipo::Texto, -1, false, 0},
        {QStringLiteral("Peso bruto (Kg)"), Tipo::Numero, 0, true, 0},
        {QStringLiteral("Tara (Kg)"), Tipo::Numero, 0, true, 0},
        {QStringLiteral("Peso líquido (Kg)"), Tipo::Numero, 0, true, 0},
        {QStringLiteral("Umidade %"), Tipo::Numero, 2, false, 0},
        {QStringLiteral("Entrada"), Tipo::DataHora, -1, false, 0},
        {QStringLiteral("Saída"), Tipo::DataHora, -1, false, 0},
        {QStringLiteral("Data"), Tipo::Data, -1, false, 0},
        {QStringLiteral("Usuário"), Tipo::Texto, -1, false, 0},
        {QStringLiteral("Observação"), Tipo::Texto, -1, false, 0},
    };
    return c;
}

// Register rows made from the row number: 3 000 plates, 20 products, 10 users, a remark on one
// row in five (most of them different), an exit missing on one row in fifty. The date-times are
// made beforehand (a local QDateTime costs a time zone lookup to make, which the data layer pays
// when it reads the rows, not the export).
class Registro : public Fonte {
public:
    explicit Registro(int n) : n_(n)
    {
        for (int i = 0; i < 20; ++i)
            produtos_ << QStringLiteral("Produto %1 - soja em grão tipo %2").arg(i).arg(i % 3 + 1);
        for (int i = 0; i < 10; ++i)
            usuarios_ << QStringLiteral("OPERADOR%1").arg(i);
        const QDateTime inicio(QDate(2024, 1, 1), QTime(6, 0));
        entradas_.reserve(size_t(n));
        saidas_.reserve(size_t(n));
        for (int linha = 0; linha < n; ++linha) {
            entradas_.push_back(inicio.addSecs(qint64(linha) * 300));
            saidas_.push_back(entradas_.back().addSecs(1800 + (quint32(linha) * 2654435761u) % 3600));
        }
    }
    int linhas() const override { return n_; }
    QVariant valor(int linha, int coluna) const override
    {
        const quint32 h = quint32(linha) * 2654435761u;
        const int bruto = 15000 + int(h % 35000);
        const int tara = 8000 + int((h >> 8) % 7000);
        const QDateTime& entrada = entradas_[size_t(linha)];
        switch (coluna) {
        case 0: return 100000 + linha;
        case 1: return QStringLiteral("ABC%1D%2").arg(int(h % 3000) / 10, 3, 10, QLatin1Char('0')).arg(h % 10, 2, 10, QLatin1Char('0'));
        case 2: return produtos_[int(h % 20)];
        case 3: return bruto;
        case 4: return tara;
        case 5: return bruto - tara;
        case 6: return double(h % 3000) / 100.0;
        case 7: return entrada;
        case 8: return linha % 50 == 0 ? QVariant() : QVariant(saidas_[size_t(linha)]);
        case 9: return entrada.date();
        case 10: return usuarios_[int(h % 10)];
        case 11:
            return linha % 5 ? QVariant()
                             : QVariant(QStringLiteral("Carga %1 conferida na balança; umidade acima do padrão, desconto aplicado.")
                                            .arg(linha));
        default: return {};
        }
    }

private:
    int n_;
    QStringList produtos_, usuarios_;
    std::vector<QDateTime> entradas_, saidas_;
};

struct Medida {
    double segundos = 0;
    long antesKb = 0, picoKb = 0;
    qint64 bytes = 0;
};

int umaVez(const QString& formato, int linhas, const QString& arquivo, bool guarda)
{
    const Registro fonte(linhas);
    const long antes = status("VmHWM");
    QElapsedTimer t;
    t.start();
    if (formato == QLatin1String("xlsx"))
        gravaXlsx(arquivo, QStringLiteral("Pesagens"), colunas(), fonte);
    else
        gravaXls(arquivo, QStringLiteral("Pesagens"), colunas(), fonte);
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("%.4f %ld %ld %lld\n", s, antes, status("VmHWM"), QFileInfo(arquivo).size());
    if (!guarda)
        QFile::remove(arquivo);
    return 0;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int linhas = 100000, runs = 3;
    QString pasta, um;
    const bool guarda = args.contains(QStringLiteral("--guarda"));
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--guarda")) {
            --i;
            continue;
        }
        if (args[i] == QLatin1String("--linhas"))
            linhas = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--pasta"))
            pasta = args[i + 1];
        else if (args[i] == QLatin1String("--um"))
            um = args[i + 1];
    }
    const QString base = pasta.isEmpty() ? QDir::tempPath() : pasta;
    if (!um.isEmpty()) {
        QTemporaryDir temporaria(base + QStringLiteral("/bench-planilhas-XXXXXX"));
        const QString nome = QStringLiteral("pesagens.") + um;
        const QString destino = guarda ? QDir(base).filePath(nome) : temporaria.filePath(nome);
        try {
            return umaVez(um, linhas, destino, guarda);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }

    std::printf("%d rows x %zu columns, %d run(s) per format, each in its own process (medians)\n", linhas, colunas().size(), runs);
    std::printf("%-6s %10s %14s %14s %16s %12s\n", "format", "seconds", "rows/s", "peak RSS MB", "growth MB", "file MB");
    for (const QString& formato : {QStringLiteral("xlsx"), QStringLiteral("xls")}) {
        std::vector<double> segundos, pico, crescimento;
        double mb = 0;
        for (int r = 0; r < runs; ++r) {
            QProcess filho;
            filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList a{QStringLiteral("--um"), formato, QStringLiteral("--linhas"), QString::number(linhas)};
            if (!pasta.isEmpty())
                a << QStringLiteral("--pasta") << pasta;
            if (guarda)
                a << QStringLiteral("--guarda");
            filho.start(app.applicationFilePath(), a);
            if (!filho.waitForFinished(-1) || filho.exitCode() != 0) {
                std::fprintf(stderr, "the %s run failed\n", qPrintable(formato));
                return 1;
            }
            const QList<QByteArray> v = filho.readAllStandardOutput().trimmed().split(' ');
            if (v.size() != 4)
                return 1;
            segundos.push_back(v[0].toDouble());
            pico.push_back(v[2].toDouble() / 1024.0);
            crescimento.push_back((v[2].toDouble() - v[1].toDouble()) / 1024.0);
            mb = v[3].toDouble() / 1e6;
        }
        const double s = mediana(segundos);
        std::printf("%-6s %10.2f %14.0f %14.1f %16.1f %12.1f\n", qPrintable(formato), s, linhas / s, mediana(pico), mediana(crescimento), mb);
    }
    return 0;
}

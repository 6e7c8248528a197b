// The spreadsheet writers: the cell rules both formats share, then whole .xlsx and .xls files
// written from a small fixture and read back by openpyxl and xlrd (LeitorPlanilha.h).
#include "platform/print/Planilha.h"

#include "LeitorPlanilha.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

#include <sys/stat.h>

using namespace planilha;

namespace {

// A distinct exception type, so the tests can check that an error thrown by the source reaches the
// caller as it is.
struct FalhaFonte : std::exception {
    const char* what() const noexcept override { return "a fonte falhou"; }
};

// Rows in memory; throws FalhaFonte when asked for row `falhaEm`.
class Tabela : public Fonte {
public:
    std::vector<std::vector<QVariant>> dados;
    // -1 never equals a row index, so the table never fails by default. The check runs on every
    // valuable call, before the bounds-checked lookup.
    int falhaEm = -1;
    int linhas() const override { return int(dados.size()); }
    QVariant valor(int linha, int coluna) const override
    {
        if (linha == falhaEm)
            throw FalhaFonte();
        return dados.at(size_t(linha)).at(size_t(coluna));
    }
};

// Rows made on demand.
class Gerada : public Fonte {
public:
    // Computes each value on request, so the 65 536-row test needs no table in memory.
    Gerada(int n, std::function<QVariant(int, int)> f) : n_(n), f_(std::move(f)) {}
    int linhas() const override { return n_; }
    QVariant valor(int linha, int coluna) const override { return f_(linha, coluna); }

private:
    int n_;
    std::function<QVariant(int, int)> f_;
};

using Gravador = void (*)(const QString&, const QString&, const std::vector<Coluna>&, const Fonte&);
// Any extension other than "xlsx" selects the .xls writer.
Gravador gravador(const QString& extensao) { return extensao == QLatin1String("xlsx") ? &gravaXlsx : &gravaXls; }

// An invalid QVariant. By contrast, nulo() builds a null that still carries a type, and the rows
// check both forms.
const QVariant kNulo;
QVariant nulo(QMetaType tipo) { return QVariant(tipo); }

// The fields are title, type, decimals, thousands separator and own width. From the celula and
// larguras rows, -1 decimals means "as stored" and a width of 0 means measured.
std::vector<Coluna> colunasFixture()
{
    return {
        {QStringLiteral("Número"), Tipo::Numero, 0, false, 0},
        {QStringLiteral("Placa"), Tipo::Texto, -1, false, 0},
        {QStringLiteral("Situação"), Tipo::Texto, -1, false, 0},
        {QStringLiteral("Peso líquido (Kg)"), Tipo::Numero, 0, true, 0},
        {QStringLiteral("Umidade %"), Tipo::Numero, 2, false, 0},
        {QStringLiteral("Data"), Tipo::Data, -1, false, 0},
        {QStringLiteral("Entrada"), Tipo::DataHora, -1, false, 0},
        {QStringLiteral("Observação"), Tipo::Texto, -1, false, 30},
        {QStringLiteral("Valor"), Tipo::Numero, -1, false, 0},
        {QStringLiteral("Tara"), Tipo::Numero, -1, true, 0},
    };
}

// Four rows. Row 0 holds well-typed values. Row 1 holds other types in each column. Row 2 holds
// texts to parse, typed nulls and a multi-line text. Row 3 holds limits: NaN, an integer above
// 2^53, an 1850 date and an invalid date-time.
Tabela fixture()
{
    Tabela t;
    t.dados = {
        {1, QStringLiteral("ABC1D23"), QStringLiteral("Aberta"), 18420, 12.5, QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(14, 30)),
         QStringLiteral("Ñandú, ação"), 1234.5678, 1500.25},
        {qlonglong(2), 12345, QStringLiteral("Situação"), -350, -0.75, QDate(1999, 12, 31), QDateTime(QDate(2000, 1, 1), QTime(0, 0, 5)),
         kNulo, -7, 12000},
        {QStringLiteral("ABC"), QStringLiteral("€ 5 😀"), nulo(QMetaType::fromType<QString>()), QStringLiteral("1234,5"),
         QStringLiteral("12.5"), QStringLiteral("não é data"), QStringLiteral("05/03/2024 08:15"), QStringLiteral("linha 1\nlinha 2"),
         nulo(QMetaType::fromType<double>()), 3.0},
        {std::numeric_limits<double>::quiet_NaN(), QDate(2024, 3, 5), kNulo, kNulo, kNulo, QDate(1850, 1, 1), QDateTime(), kNulo,
         qlonglong(9007199254740993LL), kNulo},
    };
    return t;
}

// What a reader must find in the cell of each fixture value: type, value, number format.
struct Esperado {
    int linha, coluna;
    const char* tipo;
    QVariant valor;
    const char* formato;
};

const std::vector<Esperado>& esperados()
{
    // Some examples: 12345 in a text column reads as "12345", "1234,5" in a number column reads as
    // 1234.5, NaN becomes the text "nan", and 9007199254740993 stays text because a double cannot
    // hold it exactly.
    static const std::vector<Esperado> e = {
        {0, 0, "n", 1.0, "0"},
        {0, 1, "s", QStringLiteral("ABC1D23"), nullptr},
        {0, 2, "s", QStringLiteral("Aberta"), nullptr},
        {0, 3, "n", 18420.0, "#,##0"},
        {0, 4, "n", 12.5, "0.00"},
        {0, 5, "d", QStringLiteral("2024-03-05T00:00:00.000"), "dd/mm/yyyy"},
        {0, 6, "d", QStringLiteral("2024-03-05T14:30:00.000"), "dd/mm/yyyy hh:mm"},
        {0, 7, "s", QStringLiteral("Ñandú, ação"), nullptr},
        {0, 8, "n", 1234.5678, "General"},
        {0, 9, "n", 1500.25, "#,##0.00"},
        {1, 0, "n", 2.0, "0"},
        {1, 1, "s", QStringLiteral("12345"), nullptr},
        {1, 2, "s", QStringLiteral("Situação"), nullptr},
        {1, 3, "n", -350.0, "#,##0"},
        {1, 4, "n", -0.75, "0.00"},
        {1, 5, "d", QStringLiteral("1999-12-31T00:00:00.000"), "dd/mm/yyyy"},
        {1, 6, "d", QStringLiteral("2000-01-01T00:00:05.000"), "dd/mm/yyyy hh:mm"},
        {1, 7, "e", QVariant(), nullptr},
        {1, 8, "n", -7.0, "General"},
        {1, 9, "n", 12000.0, "#,##0"},
        {2, 0, "s", QStringLiteral("ABC"), nullptr},
        {2, 1, "s", QStringLiteral("€ 5 😀"), nullptr},
        {2, 2, "e", QVariant(), nullptr},
        {2, 3, "n", 1234.5, "#,##0"},
        {2, 4, "n", 12.5, "0.00"},
        {2, 5, "s", QStringLiteral("não é data"), nullptr},
        {2, 6, "d", QStringLiteral("2024-03-05T08:15:00.000"), "dd/mm/yyyy hh:mm"},
        {2, 7, "s", QStringLiteral("linha 1\nlinha 2"), nullptr},
        {2, 8, "e", QVariant(), nullptr},
        {2, 9, "n", 3.0, "#,##0"},
        {3, 0, "s", QStringLiteral("nan"), nullptr},
        {3, 1, "s", QStringLiteral("05/03/2024"), nullptr},
        {3, 2, "e", QVariant(), nullptr},
        {3, 5, "s", QStringLiteral("01/01/1850"), nullptr},
        {3, 6, "e", QVariant(), nullptr},
        {3, 8, "s", QStringLiteral("9007199254740993"), nullptr},
        {3, 9, "e", QVariant(), nullptr},
    };
    return e;
}

// What a folder holds, hidden files too (a temporary file left behind would start with a dot);
// only the names with `parte` when given.
QStringList conteudo(const QString& pasta, const QString& parte = QString())
{
    // With a part given, only names matching "*part*" are listed. Hidden and system entries are
    // included, but "." and ".." are not.
    const QStringList filtro = parte.isEmpty() ? QStringList() : QStringList{QLatin1Char('*') + parte + QLatin1Char('*')};
    return QDir(pasta).entryList(filtro, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable file yields an empty array, so a comparison fails instead of crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravaArquivo(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

} // namespace

class TestPlanilhas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    // the pieces both writers share
    void celula_data();
    void celula();
    void serial_data();
    void serial();
    void partes_data();
    void partes();
    void larguras_data();
    void larguras();

    // whole files, read back
    void celulasLidas_data();
    void celulasLidas();
    void cabecalho_data();
    void cabecalho();
    void semLinhas_data();
    void semLinhas();
    void xlsContinuaEmOutraPlanilha();
    void xlsColunasDemais();
    void erroNaoDeixaArquivo_data();
    void erroNaoDeixaArquivo();
    void fonteFalhaMantemAnterior_data();
    void fonteFalhaMantemAnterior();
    void substituiArquivo_data();
    void substituiArquivo();

private:
    // Lives for the whole run, so the fixture files written in initTestCase stay available to
    // every test.
    QTemporaryDir pasta_;
    QHash<QString, QJsonObject> lidos_;  // fixture files read back, by extension
};

// Sets Brazilian Portuguese as the default locale for the whole run. The fixture's texts such as
// "1234,5" and "05/03/2024 08:15" are in that form. Each format is then written once and read back
// once, and celulasLidas and cabecalho inspect those results.
void TestPlanilhas::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(pasta_.isValid());
    const Tabela t = fixture();
    for (const QString& ext : {QStringLiteral("xlsx"), QStringLiteral("xls")}) {
        const QString arquivo = pasta_.filePath(QStringLiteral("fixture.") + ext);
        gravador(ext)(arquivo, QStringLiteral("Pesagens"), colunasFixture(), t);
        lidos_.insert(ext, leitor::lePlanilha(arquivo));
        // An empty result means the read-back failed; the extension names which one.
        QVERIFY2(!lidos_[ext].isEmpty(), qPrintable(ext));
    }
}

// ---- shared pieces -------------------------------------------------------------------------------

void TestPlanilhas::celula_data()
{
    // genero is the cell kind (Vazia, Numero or Texto). numero and codigo matter only for numbers,
    // and texto only for text.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<bool>("milhar");
    QTest::addColumn<int>("genero");
    QTest::addColumn<double>("numero");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");

    const int tx = int(Tipo::Texto), nu = int(Tipo::Numero), da = int(Tipo::Data), dh = int(Tipo::DataHora);
    const int vazia = Celula::Vazia, num = Celula::Numero, txt = Celula::Texto;
    const QString s;
    // Untyped nulls, typed nulls, invalid dates and empty strings all give an empty cell.
    QTest::newRow("null") << QVariant() << nu << 2 << false << vazia << 0.0 << s << s;
    QTest::newRow("typed null") << nulo(QMetaType::fromType<double>()) << nu << 2 << false << vazia << 0.0 << s << s;
    QTest::newRow("invalid date") << QVariant(QDate()) << da << -1 << false << vazia << 0.0 << s << s;
    QTest::newRow("empty text") << QVariant(QString()) << tx << -1 << false << vazia << 0.0 << s << s;
    QTest::newRow("int in text column") << QVariant(12345) << tx << -1 << false << txt << 0.0 << "12345" << s;
    QTest::newRow("double in text column") << QVariant(1.5) << tx << -1 << false << txt << 0.0 << "1.5" << s;
    QTest::newRow("date in text column") << QVariant(QDate(2024, 3, 5)) << tx << -1 << false << txt << 0.0 << "05/03/2024" << s;
    QTest::newRow("date-time in text column") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 5))) << tx << -1 << false << txt << 0.0
                                              << "05/03/2024 08:05" << s;
    QTest::newRow("int") << QVariant(18420) << nu << 0 << true << num << 18420.0 << s << "#,##0";
    QTest::newRow("decimals") << QVariant(-0.5) << nu << 3 << false << num << -0.5 << s << "0.000";
    QTest::newRow("decimals and thousands") << QVariant(1234.5) << nu << 2 << true << num << 1234.5 << s << "#,##0.00";
    // With -1 decimals and no thousands separator, the format code is empty. The fixture shows
    // such a column read back as "General".
    QTest::newRow("as stored") << QVariant(1234.5678) << nu << -1 << false << num << 1234.5678 << s << s;
    // "As stored" with thousands takes its decimals from the value: 1234.5678 gives "#,##0.0000",
    // while integral 12000 gives "#,##0".
    QTest::newRow("as stored with thousands") << QVariant(1234.5678) << nu << -1 << true << num << 1234.5678 << s << "#,##0.0000";
    QTest::newRow("as stored integral with thousands") << QVariant(12000.0) << nu << -1 << true << num << 12000.0 << s << "#,##0";
    QTest::newRow("regional number text") << QVariant(QStringLiteral("1234,5")) << nu << 1 << false << num << 1234.5 << s << "0.0";
    QTest::newRow("point number text") << QVariant(QStringLiteral(" 12.5 ")) << nu << 1 << false << num << 12.5 << s << "0.0";
    // A number text using a thousands separator is not parsed and stays text. A text with a single
    // comma or point, even with spaces around it, is parsed.
    QTest::newRow("grouped number text stays text") << QVariant(QStringLiteral("1.234,5")) << nu << 1 << false << txt << 0.0 << "1.234,5"
                                                    << s;
    QTest::newRow("word in number column") << QVariant(QStringLiteral("ABC")) << nu << 0 << false << txt << 0.0 << "ABC" << s;
    QTest::newRow("not finite") << QVariant(std::numeric_limits<double>::infinity()) << nu << 0 << false << txt << 0.0 << "inf" << s;
    // 2^53 + 1 cannot be represented exactly as a double, so it stays text. 2^53 itself fits and
    // becomes a number.
    QTest::newRow("integer beyond double") << QVariant(qlonglong(9007199254740993LL)) << nu << 0 << false << txt << 0.0
                                           << "9007199254740993" << s;
    QTest::newRow("largest exact integer") << QVariant(qlonglong(9007199254740992LL)) << nu << 0 << false << num << 9007199254740992.0
                                           << s << "0";
    QTest::newRow("bool stays text") << QVariant(true) << nu << 0 << false << txt << 0.0 << "true" << s;
    QTest::newRow("number in date column") << QVariant(7) << da << -1 << false << num << 7.0 << s << s;
    // 5 March 2024 is serial 45356. A time of 18:00 adds 0.75, and a date column keeps that
    // fraction.
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << da << -1 << false << num << 45356.0 << s << "dd/mm/yyyy";
    QTest::newRow("date-time in date column keeps the time")
        << QVariant(QDateTime(QDate(2024, 3, 5), QTime(18, 0))) << da << -1 << false << num << 45356.75 << s << "dd/mm/yyyy";
    QTest::newRow("date in date-time column") << QVariant(QDate(2024, 3, 5)) << dh << -1 << false << num << 45356.0 << s
                                              << "dd/mm/yyyy hh:mm";
    QTest::newRow("date text") << QVariant(QStringLiteral("05/03/2024")) << da << -1 << false << num << 45356.0 << s << "dd/mm/yyyy";
    QTest::newRow("date-time text") << QVariant(QStringLiteral("05/03/2024 06:00")) << dh << -1 << false << num << 45356.25 << s
                                    << "dd/mm/yyyy hh:mm";
    QTest::newRow("ISO date-time text") << QVariant(QStringLiteral("2024-03-05T12:00:00")) << dh << -1 << false << num << 45356.5 << s
                                        << "dd/mm/yyyy hh:mm";
    QTest::newRow("not a date") << QVariant(QStringLiteral("31/02/2024")) << da << -1 << false << txt << 0.0 << "31/02/2024" << s;
    // Serial 61 is the lowest date accepted. 28 February 1900 falls back to the text "28/02/1900",
    // and so does year 10000.
    QTest::newRow("first date Excel holds") << QVariant(QDate(1900, 3, 1)) << da << -1 << false << num << 61.0 << s << "dd/mm/yyyy";
    QTest::newRow("date before that") << QVariant(QDate(1900, 2, 28)) << da << -1 << false << txt << 0.0 << "28/02/1900" << s;
    QTest::newRow("date after 9999") << QVariant(QDate(10000, 1, 1)) << da << -1 << false << txt << 0.0 << "01/01/10000" << s;
    // An old date-time that falls back to text also shows its seconds.
    QTest::newRow("old date-time with seconds") << QVariant(QDateTime(QDate(1850, 1, 2), QTime(7, 8, 9))) << dh << -1 << false << txt
                                                << 0.0 << "02/01/1850 07:08:09" << s;
    // Text is capped at 32 767 UTF-16 units. 40 000 characters are cut down to that.
    QTest::newRow("text at the limit") << QVariant(QString(32767, u'x')) << tx << -1 << false << txt << 0.0 << QString(32767, u'x') << s;
    QTest::newRow("text over the limit is cut") << QVariant(QString(40000, u'y')) << tx << -1 << false << txt << 0.0
                                                << QString(32767, u'y') << s;
    // 32 766 units plus a two-unit emoji would be 32 768. Cutting inside the pair would split it,
    // so the whole pair goes and 32 766 units remain.
    QTest::newRow("cut keeps surrogate pairs whole")
        << QVariant(QString(32766, u'z') + QStringLiteral("😀")) << tx << -1 << false << txt << 0.0 << QString(32766, u'z') << s;
}

void TestPlanilhas::celula()
{
    QFETCH(QVariant, valor);
    QFETCH(int, tipo);
    QFETCH(int, decimais);
    QFETCH(bool, milhar);
    QFETCH(int, genero);
    QFETCH(double, numero);
    QFETCH(QString, texto);
    QFETCH(QString, codigo);

    Coluna coluna{QStringLiteral("c"), Tipo(tipo), decimais, milhar, 0};
    const Celula c = planilha::celula(valor, coluna);
    QCOMPARE(int(c.genero), genero);
    // Only the fields that matter for the kind produced are compared, so a Vazia row checks the
    // kind alone.
    if (genero == Celula::Numero) {
        QCOMPARE(c.numero, numero);
        QCOMPARE(c.formato.codigo(), codigo);
    }
    if (genero == Celula::Texto)
        QCOMPARE(c.texto, texto);
}

// Excel serial days. 1 March 1900 is 61, 2000-01-01 is 36526, and the time is a fraction of a day:
// 23:59:59 adds 86399/86400.
void TestPlanilhas::serial_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<double>("serial");
    QTest::newRow("1 March 1900") << QDate(1900, 3, 1) << QTime(0, 0) << 61.0;
    QTest::newRow("1 January 2000") << QDate(2000, 1, 1) << QTime(0, 0) << 36526.0;
    QTest::newRow("leap day 2024") << QDate(2024, 2, 29) << QTime(0, 0) << 45351.0;
    QTest::newRow("noon") << QDate(2024, 3, 5) << QTime(12, 0) << 45356.5;
    QTest::newRow("last second") << QDate(2024, 3, 5) << QTime(23, 59, 59) << 45356.0 + 86399.0 / 86400.0;
    QTest::newRow("31 December 9999") << QDate(9999, 12, 31) << QTime(0, 0) << 2958465.0;
}

void TestPlanilhas::serial()
{
    QFETCH(QDate, data);
    QFETCH(QTime, hora);
    QFETCH(double, serial);
    QCOMPARE(serialExcel(data, hora), serial);
}

// Each part is a sheet name with its first row and row count. The expected list flattens these
// pairs as first, count, first, count.
void TestPlanilhas::partes_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("porPlanilha");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QList<int>>("primeiraELinhas");

    QTest::newRow("no rows: one sheet") << "Pesagens" << 0 << 10 << QStringList{"Pesagens"} << QList<int>{0, 0};
    QTest::newRow("fits") << "Pesagens" << 10 << 10 << QStringList{"Pesagens"} << QList<int>{0, 10};
    QTest::newRow("one more") << "Pesagens" << 11 << 10 << QStringList{"Pesagens", "Pesagens (2)"} << QList<int>{0, 10, 10, 1};
    // 131 075 rows at 65 535 per sheet give sheets starting at 0, 65 535 and 131 070, with 5 rows
    // on the last.
    QTest::newRow("three") << "P" << 65535 * 2 + 5 << 65535 << QStringList{"P", "P (2)", "P (3)"}
                           << QList<int>{0, 65535, 65535, 65535, 131070, 5};
    QTest::newRow("forbidden characters") << "Pesagens 05/03/2024 [a:b]?*\\" << 1 << 10 << QStringList{"Pesagens 05-03-2024 -a-b----"}
                                          << QList<int>{0, 1};
    QTest::newRow("long name cut at 31") << QString(40, u'a') << 1 << 10 << QStringList{QString(31, u'a')} << QList<int>{0, 1};
    // Once there is more than one sheet, every name is cut to 27 characters, the first one
    // included, so that " (2)" still fits within 31.
    QTest::newRow("long name leaves room for the number")
        << QString(40, u'b') << 25 << 10 << QStringList{QString(27, u'b'), QString(27, u'b') + " (2)", QString(27, u'b') + " (3)"}
        << QList<int>{0, 10, 10, 10, 20, 5};
    QTest::newRow("cut keeps surrogate pairs whole") << QString(30, u'c') + QStringLiteral("😀") << 1 << 10
                                                     << QStringList{QString(30, u'c')} << QList<int>{0, 1};
    // An empty name becomes "Planilha". Surrounding single quotes are dropped, and accents are
    // kept.
    QTest::newRow("empty name") << "" << 1 << 10 << QStringList{"Planilha"} << QList<int>{0, 1};
    QTest::newRow("quotes around") << "'Pesagens'" << 1 << 10 << QStringList{"Pesagens"} << QList<int>{0, 1};
    QTest::newRow("accents kept") << "Situação" << 1 << 10 << QStringList{"Situação"} << QList<int>{0, 1};
}

void TestPlanilhas::partes()
{
    QFETCH(QString, nome);
    QFETCH(int, total);
    QFETCH(int, porPlanilha);
    QFETCH(QStringList, nomes);
    QFETCH(QList<int>, primeiraELinhas);
    const std::vector<Parte> p = planilha::partes(nome, total, porPlanilha);
    QStringList obtidos;
    QList<int> faixas;
    for (const Parte& x : p) {
        obtidos << x.nome;
        faixas << x.primeira << x.linhas;
    }
    QCOMPARE(obtidos, nomes);
    QCOMPARE(faixas, primeiraELinhas);
}

// The widths are in characters. In these rows a 30-character value gives 32, a 10-character line
// gives 12, and a 20-character title gives 24. Measured widths are kept between 4 and 60, while an
// own width above 0 is used as given.
void TestPlanilhas::larguras_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<bool>("milhar");
    QTest::addColumn<double>("propria");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<double>("largura");

    const int tx = int(Tipo::Texto), nu = int(Tipo::Numero), dh = int(Tipo::DataHora);
    QTest::newRow("title wider than the values") << tx << -1 << false << 0.0 << QString(20, u'T') << QVariantList{"ab"} << 24.0;
    QTest::newRow("longest value") << tx << -1 << false << 0.0 << "T" << QVariantList{"abc", QString(30, u'x'), "ab"} << 32.0;
    QTest::newRow("longest line of a multi-line text") << tx << -1 << false << 0.0 << "T" << QVariantList{"abc\n" + QString(10, u'x') + "\nd"}
                                                       << 12.0;
    QTest::newRow("at most 60") << tx << -1 << false << 0.0 << "T" << QVariantList{QString(500, u'x')} << 60.0;
    QTest::newRow("at least 4") << tx << -1 << false << 0.0 << "" << QVariantList{} << 4.0;
    QTest::newRow("own width wins") << tx << -1 << false << 7.5 << QString(20, u'T') << QVariantList{QString(30, u'x')} << 7.5;
    // The value is measured as it would be shown, "-1,234,567.50", which is 13 characters and
    // gives 15.
    QTest::newRow("grouped number") << nu << 2 << true << 0.0 << "T" << QVariantList{-1234567.5} << 15.0;  // -1,234,567.50
    // "05/03/2024 01:02" is 16 characters and gives 18.
    QTest::newRow("date-time") << dh << -1 << false << 0.0 << "T" << QVariantList{QDateTime(QDate(2024, 3, 5), QTime(1, 2))} << 18.0;
    QTest::newRow("nulls measure nothing") << nu << 2 << true << 0.0 << "" << QVariantList{QVariant(), QVariant()} << 4.0;
}

void TestPlanilhas::larguras()
{
    QFETCH(int, tipo);
    QFETCH(int, decimais);
    QFETCH(bool, milhar);
    QFETCH(double, propria);
    QFETCH(QString, titulo);
    QFETCH(QVariantList, valores);
    QFETCH(double, largura);

    // One column whose values are the row values, one per row.
    const std::vector<Coluna> colunas{{titulo, Tipo(tipo), decimais, milhar, propria}};
    Tabela t;
    for (const QVariant& v : valores)
        t.dados.push_back({v});
    const std::vector<double> l = planilha::larguras(colunas, t);
    QCOMPARE(l.size(), size_t(1));
    QCOMPARE(l[0], largura);
}

// ---- whole files -----------------------------------------------------------------------------------

void TestPlanilhas::celulasLidas_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("formato");
    const std::vector<Coluna> colunas = colunasFixture();
    for (const QString& ext : {QStringLiteral("xlsx"), QStringLiteral("xls")}) {
        // One data row per expected cell per format, named after the format, the row and the
        // column title.
        for (const Esperado& e : esperados()) {
            QTest::addRow("%s row %d %s", qPrintable(ext), e.linha, qPrintable(colunas[size_t(e.coluna)].titulo))
                << ext << e.linha << e.coluna << QString::fromLatin1(e.tipo) << e.valor << QString::fromLatin1(e.formato);
        }
    }
}

void TestPlanilhas::celulasLidas()
{
    QFETCH(QString, ext);
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(QString, tipo);
    QFETCH(QVariant, valor);
    QFETCH(QString, formato);

    // Row 0 of the sheet holds the titles, so fixture row n is read from sheet row n + 1.
    const QJsonArray linhas = lidos_.value(ext)[QLatin1String("sheets")][0][QLatin1String("rows")].toArray();
    QVERIFY(linha + 1 < linhas.size());
    const QJsonObject c = linhas[linha + 1][coluna].toObject();
    QCOMPARE(c[QLatin1String("t")].toString(), tipo);
    // Numbers are compared as doubles and other kinds as strings. Empty cells have no value to
    // compare.
    if (tipo == QLatin1String("n"))
        QCOMPARE(c[QLatin1String("v")].toDouble(), valor.toDouble());
    else if (tipo != QLatin1String("e"))
        QCOMPARE(c[QLatin1String("v")].toString(), valor.toString());
    if (!formato.isEmpty())
        QCOMPARE(c[QLatin1String("f")].toString(), formato);
    // Body cells must not be bold; only the title row is.
    if (tipo != QLatin1String("e"))
        QCOMPARE(c[QLatin1String("b")].toBool(), false);
}

void TestPlanilhas::cabecalho_data()
{
    QTest::addColumn<QString>("ext");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("xls") << "xls";
}

// An empty "log" means the reader reported nothing. The sheet has 5 rows, the title row plus the 4
// fixture rows, and 10 columns.
void TestPlanilhas::cabecalho()
{
    QFETCH(QString, ext);
    const QJsonObject lido = lidos_.value(ext);
    QCOMPARE(lido[QLatin1String("log")].toString(), QString());
    const QJsonArray planilhas = lido[QLatin1String("sheets")].toArray();
    QCOMPARE(planilhas.size(), 1);
    const QJsonObject p = planilhas[0].toObject();
    QCOMPARE(p[QLatin1String("name")].toString(), QStringLiteral("Pesagens"));
    QCOMPARE(p[QLatin1String("nrows")].toInt(), 5);
    QCOMPARE(p[QLatin1String("ncols")].toInt(), 10);
    const QJsonArray titulos = p[QLatin1String("rows")][0].toArray();
    const std::vector<Coluna> colunas = colunasFixture();
    for (int c = 0; c < 10; ++c) {
        QCOMPARE(titulos[c][QLatin1String("t")].toString(), QStringLiteral("s"));
        QCOMPARE(titulos[c][QLatin1String("v")].toString(), colunas[size_t(c)].titulo);
        QVERIFY2(titulos[c][QLatin1String("b")].toBool(), qPrintable(colunas[size_t(c)].titulo));
    }
    const QJsonArray larguras = p[QLatin1String("widths")].toArray();
    QCOMPARE(larguras.size(), 10);
    // "Observação" asks for 30 characters; the others are measured ("Peso líquido (Kg)": 17 bold characters)
    QVERIFY2(std::abs(larguras[7].toDouble() - 30) < 1, qPrintable(QString::number(larguras[7].toDouble())));
    // Column 3's 17-character bold title must give a width between 19 and 23.
    QVERIFY2(larguras[3].toDouble() > 19 && larguras[3].toDouble() < 23, qPrintable(QString::number(larguras[3].toDouble())));
}

void TestPlanilhas::semLinhas_data() { cabecalho_data(); }

// With no rows, only the title row is written, and the sheet still exists under its name.
void TestPlanilhas::semLinhas()
{
    QFETCH(QString, ext);
    const QString arquivo = pasta_.filePath(QStringLiteral("vazia.") + ext);
    gravador(ext)(arquivo, QStringLiteral("Pesagens"), colunasFixture(), Tabela());
    const QJsonObject lido = leitor::lePlanilha(arquivo);
    QCOMPARE(lido[QLatin1String("log")].toString(), QString());
    const QJsonArray planilhas = lido[QLatin1String("sheets")].toArray();
    QCOMPARE(planilhas.size(), 1);
    QCOMPARE(planilhas[0][QLatin1String("nrows")].toInt(), 1);
    QCOMPARE(planilhas[0][QLatin1String("rows")][0][2][QLatin1String("v")].toString(), QStringLiteral("Situação"));
}

void TestPlanilhas::xlsContinuaEmOutraPlanilha()
{
    // 65 536 rows: 65 535 fit under the header of the first sheet, the last one goes to a second
    const int total = 65536;
    // The .xls writer starts a new sheet after 65 535 data rows. Each sheet repeats the title row
    // in bold, and the next sheet is named "Pesagens (2)".
    const std::vector<Coluna> colunas{{QStringLiteral("Número"), Tipo::Numero, 0, false, 0},
                                      {QStringLiteral("Placa"), Tipo::Texto, -1, false, 0}};
    const Gerada fonte(total, [](int linha, int coluna) -> QVariant {
        return coluna == 0 ? QVariant(linha) : QVariant(QStringLiteral("PL%1").arg(linha));
    });
    const QString arquivo = pasta_.filePath(QStringLiteral("grande.xls"));
    gravaXls(arquivo, QStringLiteral("Pesagens"), colunas, fonte);

    const QJsonObject lido = leitor::lePlanilha(arquivo, 2);
    QCOMPARE(lido[QLatin1String("log")].toString(), QString());
    const QJsonArray planilhas = lido[QLatin1String("sheets")].toArray();
    QCOMPARE(planilhas.size(), 2);
    QCOMPARE(planilhas[0][QLatin1String("name")].toString(), QStringLiteral("Pesagens"));
    QCOMPARE(planilhas[1][QLatin1String("name")].toString(), QStringLiteral("Pesagens (2)"));
    QCOMPARE(planilhas[0][QLatin1String("nrows")].toInt(), 65536);
    QCOMPARE(planilhas[1][QLatin1String("nrows")].toInt(), 2);
    for (int p = 0; p < 2; ++p) {
        const QJsonArray titulo = planilhas[p][QLatin1String("rows")][0].toArray();
        QCOMPARE(titulo[0][QLatin1String("v")].toString(), QStringLiteral("Número"));
        QCOMPARE(titulo[1][QLatin1String("v")].toString(), QStringLiteral("Placa"));
        QVERIFY(titulo[1][QLatin1String("b")].toBool());
    }
    QCOMPARE(planilhas[0][QLatin1String("rows")][1][1][QLatin1String("v")].toString(), QStringLiteral("PL0"));
    // The last row of the first sheet holds source row 65 534. The second sheet holds only row 65
    // 535.
    QCOMPARE(planilhas[0][QLatin1String("last")][0][QLatin1String("v")].toDouble(), 65534.0);
    QCOMPARE(planilhas[0][QLatin1String("last")][1][QLatin1String("v")].toString(), QStringLiteral("PL65534"));
    QCOMPARE(planilhas[1][QLatin1String("last")][0][QLatin1String("v")].toDouble(), 65535.0);
    QCOMPARE(planilhas[1][QLatin1String("last")][1][QLatin1String("v")].toString(), QStringLiteral("PL65535"));
}

void TestPlanilhas::xlsColunasDemais()
{
    QTemporaryDir pasta;
    // 257 columns make the .xls writer throw std::runtime_error before any file appears in the
    // folder. The 256-column call that follows succeeds, and its last cell holds 255.
    const std::vector<Coluna> colunas(257, Coluna{QStringLiteral("c"), Tipo::Numero, 0, false, 0});
    const Gerada fonte(1, [](int, int c) { return QVariant(c); });
    const QString arquivo = pasta.filePath(QStringLiteral("largo.xls"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, gravaXls(arquivo, QStringLiteral("P"), colunas, fonte));
    QCOMPARE(conteudo(pasta.path()), QStringList());
    // 256 fit
    gravaXls(arquivo, QStringLiteral("P"), std::vector<Coluna>(colunas.begin(), colunas.begin() + 256), fonte);
    QCOMPARE(leitor::lePlanilha(arquivo, 2)[QLatin1String("sheets")][0][QLatin1String("last")][255][QLatin1String("v")].toDouble(), 255.0);
}

void TestPlanilhas::erroNaoDeixaArquivo_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("caso");
    for (const char* ext : {"xlsx", "xls"}) {
        for (const char* caso : {"missing folder", "target is a folder", "folder that takes no files"})
            QTest::addRow("%s %s", ext, caso) << ext << caso;
    }
}

// Each case makes the write fail for a different reason. The test then checks that the error names
// the target path and that no entry containing "planilha" was added to the watched folder.
void TestPlanilhas::erroNaoDeixaArquivo()
{
    QFETCH(QString, ext);
    QFETCH(QString, caso);
    QTemporaryDir pasta;
    QString arquivo;
    QString observada = pasta.path();
    if (caso == QLatin1String("missing folder")) {
        arquivo = pasta.filePath(QStringLiteral("nao-existe/planilha.") + ext);
    } else if (caso == QLatin1String("target is a folder")) {
        arquivo = pasta.filePath(QStringLiteral("planilha.") + ext);
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("planilha.") + ext));
    } else {
        // not even root creates files here
        arquivo = QStringLiteral("/proc/planilha.") + ext;
        observada = QStringLiteral("/proc");
    }
    const QStringList antes = conteudo(observada, QStringLiteral("planilha"));
    try {
        gravador(ext)(arquivo, QStringLiteral("Pesagens"), colunasFixture(), fixture());
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(arquivo), e.what());
    }
    // Any temporary file the writer made would also contain "planilha", so the list would differ.
    QCOMPARE(conteudo(observada, QStringLiteral("planilha")), antes);
    if (caso == QLatin1String("target is a folder"))
        QVERIFY(QFileInfo(arquivo).isDir());
}

void TestPlanilhas::fonteFalhaMantemAnterior_data() { cabecalho_data(); }

// The source throws at row 2, partway through writing. FalhaFonte must reach the caller unchanged,
// the old file must keep its contents, and no other entry may remain beside it.
void TestPlanilhas::fonteFalhaMantemAnterior()
{
    QFETCH(QString, ext);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("planilha.") + ext);
    gravaArquivo(arquivo, "conteudo anterior");
    Tabela t = fixture();
    t.falhaEm = 2;
    QVERIFY_THROWS_EXCEPTION(FalhaFonte, gravador(ext)(arquivo, QStringLiteral("Pesagens"), colunasFixture(), t));
    QCOMPARE(leArquivo(arquivo), QByteArray("conteudo anterior"));
    QCOMPARE(conteudo(pasta.path()), QStringList{QStringLiteral("planilha.") + ext});
}

void TestPlanilhas::substituiArquivo_data() { cabecalho_data(); }

void TestPlanilhas::substituiArquivo()
{
    QFETCH(QString, ext);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("planilha.") + ext);
    gravaArquivo(arquivo, "conteudo anterior");
    // A mode other than the usual default, so the check below can tell whether the replaced file's
    // permissions carried over.
    QVERIFY(::chmod(QFile::encodeName(arquivo).constData(), 0640) == 0);
    gravador(ext)(arquivo, QStringLiteral("Nova"), colunasFixture(), fixture());
    QCOMPARE(conteudo(pasta.path()), QStringList{QStringLiteral("planilha.") + ext});
    QCOMPARE(leitor::lePlanilha(arquivo)[QLatin1String("sheets")][0][QLatin1String("name")].toString(), QStringLiteral("Nova"));
    struct stat s;
    QVERIFY(::stat(QFile::encodeName(arquivo).constData(), &s) == 0);
    QCOMPARE(s.st_mode & 07777, mode_t(0640));  // the replaced file's permissions

    // a new file gets the usual permissions, not a temporary file's 0600
    const mode_t anterior = ::umask(022);
    const QString novo = pasta.filePath(QStringLiteral("nova.") + ext);
    gravador(ext)(novo, QStringLiteral("Nova"), colunasFixture(), fixture());
    ::umask(anterior);
    QVERIFY(::stat(QFile::encodeName(novo).constData(), &s) == 0);
    QCOMPARE(s.st_mode & 07777, mode_t(0644));
}

// Creates a QCoreApplication without a GUI before running the tests.
QTEST_GUILESS_MAIN(TestPlanilhas)
#include "tst_planilhas.moc"

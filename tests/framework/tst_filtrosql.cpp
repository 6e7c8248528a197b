// The filter's SQL lines without a database: the WHERE lines of the criteria, the literals of each
// field class, the markers, and the errors that stop the filter.
#include "framework/FiltroSql.h"
#include "platform/data/NamedParams.h"

#include <QtTest>

using filtro::Classe;
using filtro::Criterio;
using filtro::FiltroInvalido;

// Registering both types as metatypes lets them be columns of QTest data tables: literals_data
// uses a Classe column and invalidCriterion_data a Criterio column, and QFETCH needs the
// registration to read them back.
Q_DECLARE_METATYPE(filtro::Classe)
Q_DECLARE_METATYPE(filtro::Criterio)

namespace {

// A comma-decimal locale passed to every montaFiltro call here, so "1234,5" reads as 1234.5, a
// dot-decimal "1.5" is refused, and numbers in a DENTRO list are split on ";".
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);

// The fields of the list statement below.
const filtro::BuscaCampo kCampos = [](const QString& nome) -> std::optional<filtro::Campo> {
    // Field lookup handed to montaFiltro: it matches names case-insensitively and returns the
    // field as the table spells it, so "placa" yields a line quoted as "Placa". A name not found
    // gives std::nullopt, which the tests expect to stop the filter with the criteria error.
    static const QList<filtro::Campo> campos = {
        {QStringLiteral("Número Pesagem"), Classe::Numero},
        {QStringLiteral("Placa"), Classe::Texto},
        {QStringLiteral("Peso Bruto (Kg)"), Classe::Numero},
        {QStringLiteral("Data"), Classe::Data},
        {QStringLiteral("Data Pesagem"), Classe::DataHora},
        {QStringLiteral("Obs \"A\""), Classe::Texto},
    };
    for (const filtro::Campo& c : campos)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
};

// A list statement as the module writes them: an outer select over a named subquery, its filter
// marker, no filter yet.
const QStringList kLista = {
    QStringLiteral("SELECT * FROM ("),
    QStringLiteral("  SELECT p.id_pesagem \"Número Pesagem\", p.placa \"Placa\" FROM valmo_pec.pesagem p"),
    QStringLiteral("  WHERE p.codigo_empresa = :EMPRESA"),
    QStringLiteral(") X"),
};

// Builds a Criterio in aggregate order: connector, field, operator, first value, second value. The
// second value defaults to empty because only ENTRE reads it.
Criterio criterio(const QString& conector, const QString& campo, const QString& operador, const QString& v1,
                  const QString& v2 = {})
{
    return {conector, campo, operador, v1, v2};
}

// montaFiltro returns the whole statement. With kLista (four lines, no marker) the input comes
// back unchanged as a prefix, so dropping the first sql.size() lines leaves only the added filter
// lines, starting with the WHERE marker at index 0.
QStringList filtroDe(const std::vector<Criterio>& criterios, const QStringList& sql = kLista)
{
    return filtro::montaFiltro(sql, criterios, kCampos, kBr).linhas.mid(sql.size());
}

} // namespace

// QTest runs each slot once per row of its _data slot; none of these tests touch a database, which
// is why the file can use the GUI-less main.
class TestFiltroSql : public QObject {
    Q_OBJECT
private slots:
    void oneCriterion_data();
    void oneCriterion();
    void connectors();
    void firstConnectorDropped_data();
    void firstConnectorDropped();
    void markers_data();
    void markers();
    void markerTextInAValue_data();
    void markerTextInAValue();
    void numberLists_data();
    void numberLists();
    void validationLine();
    void badDate_data();
    void badDate();
    void invalidCriterion_data();
    void invalidCriterion();
    void badDateStopsBeforeOtherErrors();
    void literals_data();
    void literals();
    void valuesAddNoParameters_data();
    void valuesAddNoParameters();
    void lastLineWith_data();
    void lastLineWith();
};

// One criterion: its line under "/* Clausula WHERE */" and "WHERE ".
void TestFiltroSql::oneCriterion_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");
    QTest::addColumn<QString>("linha");

    // LIKE operators add the % wildcard around the trimmed value: " 123 " becomes '%123', not '%
    // 123 '.
    QTest::newRow("INICIADO ABC") << "Placa" << "INICIADO" << "ABC" << "" << "  \"Placa\" LIKE 'ABC%'";
    QTest::newRow("FINALIZADO") << "Placa" << "FINALIZADO" << " 123 " << "" << "  \"Placa\" LIKE '%123'";
    QTest::newRow("CONTENDO") << "Placa" << "CONTENDO" << "BC" << "" << "  \"Placa\" LIKE '%BC%'";
    QTest::newRow("IGUAL text") << "Placa" << "IGUAL" << "ABC1D23" << "" << "  \"Placa\" = 'ABC1D23'";
    QTest::newRow("quote doubled") << "Placa" << "IGUAL" << "D'Ávila" << "" << "  \"Placa\" = 'D''Ávila'";
    // SQL typed as a value stays inside the literal: its quote is doubled and the trailing "--"
    // sits inside the quotes.
    QTest::newRow("quote and LIKE") << "Placa" << "CONTENDO" << "'; DROP TABLE x; --" << ""
                                    << "  \"Placa\" LIKE '%''; DROP TABLE x; --%'";
    QTest::newRow("backslash") << "Placa" << "IGUAL" << "A\\'B" << "" << "  \"Placa\" = E'A\\\\''B'";
    QTest::newRow("DIFERENTE number") << "Número Pesagem" << "DIFERENTE" << "15" << "" << "  \"Número Pesagem\" <> 15";
    QTest::newRow("MAIOR decimal comma") << "Peso Bruto (Kg)" << "MAIOR" << "1234,5" << ""
                                         << "  \"Peso Bruto (Kg)\" > 1234.5";
    QTest::newRow("MAIOR IGUAL negative") << "Peso Bruto (Kg)" << "MAIOR IGUAL" << "-3" << "" << "  \"Peso Bruto (Kg)\" >= -3";
    // The exponent survives conversion: "1,5e3" becomes 1.5E3, only the decimal comma replaced and
    // the letter upper-cased.
    QTest::newRow("MENOR exponent") << "Peso Bruto (Kg)" << "MENOR" << "1,5e3" << "" << "  \"Peso Bruto (Kg)\" < 1.5E3";
    // Twenty digits come through as typed, so a large number is not rounded on its way into the
    // line.
    QTest::newRow("MENOR IGUAL many digits") << "Número Pesagem" << "MENOR IGUAL" << "12345678901234567890" << ""
                                             << "  \"Número Pesagem\" <= 12345678901234567890";
    QTest::newRow("ENTRE date") << "Data" << "ENTRE" << "01/01/2024" << "31/01/2024"
                                << "  \"Data\" BETWEEN DATE '2024-01-01' AND DATE '2024-01-31'";
    // A DataHora field is cast to DATE before comparing, so ENTRE ending on 31/01 keeps rows from
    // any time on that day.
    QTest::newRow("ENTRE date and time by day") << "Data Pesagem" << "ENTRE" << "01/01/2024" << "31/01/2024"
                                                << "  CAST(\"Data Pesagem\" AS DATE) BETWEEN DATE '2024-01-01' AND DATE '2024-01-31'";
    QTest::newRow("IGUAL date and time is the day") << "Data Pesagem" << "IGUAL" << "5/2/2024" << ""
                                                    << "  CAST(\"Data Pesagem\" AS DATE) = DATE '2024-02-05'";
    QTest::newRow("ENTRE numbers") << "Peso Bruto (Kg)" << "ENTRE" << "10" << "20,25"
                                   << "  \"Peso Bruto (Kg)\" BETWEEN 10 AND 20.25";
    QTest::newRow("ENTRE texts") << "Placa" << "ENTRE" << "A" << "C'" << "  \"Placa\" BETWEEN 'A' AND 'C'''";
    // DENTRO on text splits on commas and trims each element, doubling quotes as in single values.
    QTest::newRow("DENTRO texts") << "Placa" << "DENTRO" << " ABC, D'E ,FGH " << ""
                                  << "  \"Placa\" IN ('ABC', 'D''E', 'FGH')";
    // with a decimal comma, numbers in a list are separated by ";"
    QTest::newRow("DENTRO numbers") << "Número Pesagem" << "DENTRO" << "1; 2;3" << "" << "  \"Número Pesagem\" IN (1, 2, 3)";
    QTest::newRow("DENTRO decimal numbers") << "Peso Bruto (Kg)" << "DENTRO" << "1,5; 2,5" << ""
                                            << "  \"Peso Bruto (Kg)\" IN (1.5, 2.5)";
    QTest::newRow("DENTRO one decimal number") << "Peso Bruto (Kg)" << "DENTRO" << "1,5" << "" << "  \"Peso Bruto (Kg)\" IN (1.5)";
    // For text the comma alone separates: "A;B" is one element even though ";" separates numbers
    // in this locale.
    QTest::newRow("DENTRO texts keep the comma") << "Placa" << "DENTRO" << "A;B, C" << "" << "  \"Placa\" IN ('A;B', 'C')";
    QTest::newRow("DENTRO dates") << "Data" << "DENTRO" << "01/01/2024,02/01/2024" << ""
                                  << "  \"Data\" IN (DATE '2024-01-01', DATE '2024-01-02')";
    QTest::newRow("DENTRO one") << "Placa" << "DENTRO" << "ABC" << "" << "  \"Placa\" IN ('ABC')";
    // NULO ignores whatever value was typed; the expected line ends with a space after NULL.
    QTest::newRow("NULO") << "Placa" << "NULO" << "ignored" << "" << "  \"Placa\" IS NULL ";
    QTest::newRow("NULO date and time") << "Data Pesagem" << "NULO" << "" << "" << "  \"Data Pesagem\" IS NULL ";
    QTest::newRow("field as the list spells it") << "placa" << "IGUAL" << "X" << "" << "  \"Placa\" = 'X'";
    // A double quote inside a field name is doubled when the name is quoted as an identifier.
    QTest::newRow("quote in field name") << "Obs \"A\"" << "IGUAL" << "X" << "" << "  \"Obs \"\"A\"\"\" = 'X'";
    // Trailing blanks in the field and operator, as fixed-width columns hold them, do not stop the
    // match.
    QTest::newRow("padded texts") << "Placa          " << "IGUAL     " << "X" << "" << "  \"Placa\" = 'X'";
}

void TestFiltroSql::oneCriterion()
{
    QFETCH(QString, campo);
    QFETCH(QString, operador);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    QFETCH(QString, linha);
    // The filter lines are the marker, a bare "WHERE " and the condition, with no connector word
    // on the first condition.
    const QStringList esperado = {QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE "), linha};
    // Using "OU" on the only criterion checks that the first row's connector is never written.
    QCOMPARE(filtroDe({criterio("OU", campo, operador, valor1, valor2)}), esperado);
}

void TestFiltroSql::connectors()
{
    // Connectors map E to AND and OU to OR, each followed by the two-space indent the first line
    // also gets; "E " with a trailing blank still reads as E.
    const QStringList linhas = filtroDe({
        criterio("E", "Placa", "INICIADO", "ABC"),
        criterio("E", "Número Pesagem", "MAIOR", "10"),
        criterio("OU", "Placa", "NULO", ""),
        criterio("E ", "Data", "IGUAL", "31/12/2023"),
    });
    const QStringList esperado = {
        "/* Clausula WHERE */",
        "WHERE ",
        "  \"Placa\" LIKE 'ABC%'",
        "AND  \"Número Pesagem\" > 10",
        "OR  \"Placa\" IS NULL ",
        "AND  \"Data\" = DATE '2023-12-31'",
    };
    QCOMPARE(linhas, esperado);
}

void TestFiltroSql::firstConnectorDropped_data()
{
    QTest::addColumn<QString>("conector");
    QTest::newRow("E") << "E";
    QTest::newRow("OU") << "OU";
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "XX";
}

// The first row's connector is dropped even when empty or unknown, values that invalidCriterion
// expects to be refused on later rows.
void TestFiltroSql::firstConnectorDropped()
{
    QFETCH(QString, conector);
    const QStringList linhas = filtroDe({criterio(conector, "Placa", "IGUAL", "A"), criterio("OU", "Placa", "IGUAL", "B")});
    // Index 2 because indices 0 and 1 are the marker and the "WHERE " line.
    QCOMPARE(linhas.value(2), QStringLiteral("  \"Placa\" = 'A'"));
    QCOMPARE(linhas.value(3), QStringLiteral("OR  \"Placa\" = 'B'"));
}

// Where the filter goes: a previous filter goes, the sort lines stay after the new filter, and a
// marker on the first line counts as not found.
void TestFiltroSql::markers_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<bool>("comCriterio");
    QTest::addColumn<QStringList>("final");
    QTest::addColumn<QStringList>("teste");

    const QStringList base = {"SELECT * FROM (", "  SELECT placa \"Placa\" FROM t", ") X"};
    const QStringList filtrado = base + QStringList{"/* Clausula WHERE */", "WHERE ", "  \"Placa\" = 'OLD'"};
    const QStringList ordem = {"/* Clausula ORDER BY */", "ORDER BY \"Placa\""};
    const QStringList novo = {"/* Clausula WHERE */", "WHERE ", "  \"Placa\" = 'NEW'"};

    // sqlTeste is sqlFinal with a condition that is never true appended: "AND 1 = 0" after
    // criteria, or "WHERE 1 = 0" when there are none, so the statement can be checked by the
    // server without fetching rows.
    QTest::newRow("no marker, criterion") << base << true << base + novo << base + novo + QStringList{"AND 1 = 0"};
    QTest::newRow("no marker, no criteria") << base << false << base << base + QStringList{"WHERE 1 = 0"};
    QTest::newRow("previous filter replaced") << filtrado << true << base + novo << base + novo + QStringList{"AND 1 = 0"};
    // With no criteria the old filter, from its marker up to the sort marker, is taken out while
    // the sort lines stay.
    QTest::newRow("no criteria removes the filter, keeps the sort")
        << filtrado + ordem << false << base + ordem << base + QStringList{"WHERE 1 = 0"};
    QTest::newRow("filter before the sort lines")
        << filtrado + ordem << true << base + novo + ordem << base + novo + QStringList{"AND 1 = 0"};
    // A marker with no filter under it is replaced by the new filter, still placed before the sort
    // lines.
    QTest::newRow("bare WHERE marker of the sort")
        << base + QStringList{"/* Clausula WHERE */"} + ordem << true << base + novo + ordem
        << base + novo + QStringList{"AND 1 = 0"};
    // Only the last marker line counts: the marker text inside the first line is left alone while
    // the marker on the final line is removed.
    QTest::newRow("the last marker counts")
        << QStringList{"SELECT 1 x /* Clausula WHERE */ FROM ("} + base + QStringList{") Y", "/* Clausula WHERE */"} << false
        << QStringList{"SELECT 1 x /* Clausula WHERE */ FROM ("} + base + QStringList{") Y"}
        << QStringList{"SELECT 1 x /* Clausula WHERE */ FROM ("} + base + QStringList{") Y", "WHERE 1 = 0"};
    const QStringList marcasNaPrimeira = {"/* Clausula WHERE */ /* Clausula ORDER BY */ SELECT * FROM t"};
    QTest::newRow("markers on line 0 are not found")
        << marcasNaPrimeira << true << marcasNaPrimeira + novo << marcasNaPrimeira + novo + QStringList{"AND 1 = 0"};
    // A marker on its own, after leading blanks and before a line comment, is found, and with no
    // criteria the whole line goes.
    QTest::newRow("marker inside a line") << base + QStringList{"  /* Clausula WHERE */ -- filter"} << false << base
                                          << base + QStringList{"WHERE 1 = 0"};
    // a marker is the comment as a whole, outside literals and other comments
    const QStringList comValor = base + QStringList{"/* Clausula WHERE */", "WHERE ", "  \"Placa\" = '/* Clausula WHERE */'"};
    QTest::newRow("marker text in a previous value")
        << comValor + ordem << true << base + novo + ordem << base + novo + QStringList{"AND 1 = 0"};
    // literalTexto builds the E'' literal the filter itself would write for a backslash value, so
    // the escaped quote hides the sort marker text.
    const QStringList comValorE = base + QStringList{"/* Clausula WHERE */", "WHERE ",
                                                     "  \"Placa\" = " + filtro::literalTexto("\\' /* Clausula ORDER BY */ x")};
    QTest::newRow("sort marker text in an E'' value")
        << comValorE << true << base + novo << base + novo + QStringList{"AND 1 = 0"};
    // Marker text inside a line comment, a nested block comment, a quoted identifier or a
    // dollar-quoted body is not a marker, so each line stays and the new filter goes after it.
    for (const QString& linha : {QStringLiteral("-- /* Clausula WHERE */"), QStringLiteral("/* old /* Clausula WHERE */ */"),
                                 QStringLiteral("SELECT 1 \"/* Clausula WHERE */\""),
                                 QStringLiteral("SELECT $q$ /* Clausula WHERE */ $q$")}) {
        QTest::addRow("no marker: %s", qPrintable(linha))
            << base + QStringList{linha} << true << base + QStringList{linha} + novo
            << base + QStringList{linha} + novo + QStringList{"AND 1 = 0"};
    }
    // A literal opened on one line and closed on the next hides the marker text at the start of
    // the second line.
    const QStringList literalEmDuas = {"SELECT 'a", "/* Clausula WHERE */' x"};
    QTest::newRow("no marker: literal across lines")
        << literalEmDuas << true << literalEmDuas + novo << literalEmDuas + novo + QStringList{"AND 1 = 0"};
}

void TestFiltroSql::markers()
{
    QFETCH(QStringList, sql);
    QFETCH(bool, comCriterio);
    QFETCH(QStringList, final);
    QFETCH(QStringList, teste);
    std::vector<Criterio> criterios;
    if (comCriterio)
        criterios.push_back(criterio("E", "Placa", "IGUAL", "NEW"));
    // c.criterios counts the criteria that produced lines; the test expects one or zero.
    const filtro::ComandoFiltrado c = filtro::montaFiltro(sql, criterios, kCampos, kBr);
    QCOMPARE(c.sqlFinal(), final);
    QCOMPARE(c.sqlTeste(), teste);
    QCOMPARE(c.criterios, comCriterio ? 1 : 0);
}

// A value holding a marker's text filters, and the filter after it replaces it as any other:
// the list never keeps a filter that locks the next ones.
void TestFiltroSql::markerTextInAValue_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("WHERE marker") << "/* Clausula WHERE */";
    QTest::newRow("ORDER BY marker") << "/* Clausula ORDER BY */";
    QTest::newRow("after a quote") << "x' /* Clausula WHERE */";
    QTest::newRow("after a backslash") << "\\ /* Clausula WHERE */";
    QTest::newRow("closing a comment first") << "*/ /* Clausula WHERE */ /*";
}

void TestFiltroSql::markerTextInAValue()
{
    QFETCH(QString, valor);
    // with and without sort lines after the filter
    for (const QStringList& ordem : {QStringList(), QStringList{"/* Clausula ORDER BY */", "ORDER BY \"Placa\""}}) {
        // Line kLista.size() + 2 is the condition, after the marker and the "WHERE " line; the
        // sort lines, when present, must follow it untouched.
        const auto primeiro = filtro::montaFiltro(kLista + ordem, {criterio("", "Placa", "CONTENDO", valor)}, kCampos, kBr);
        QCOMPARE(primeiro.sqlFinal().mid(kLista.size() + 2, 1),
                 QStringList{"  \"Placa\" LIKE " + filtro::literalTexto("%" + valor + "%")});
        QCOMPARE(primeiro.sqlFinal().mid(kLista.size() + 3), ordem);
        // Filtering the first result again must replace the old condition whole, which only
        // happens if the marker text inside the value was not taken as the last marker.
        const auto segundo = filtro::montaFiltro(primeiro.sqlFinal(), {criterio("", "Placa", "IGUAL", "NEW")}, kCampos, kBr);
        QCOMPARE(segundo.sqlFinal(), (kLista + QStringList{"/* Clausula WHERE */", "WHERE ", "  \"Placa\" = 'NEW'"} + ordem));
        const auto semFiltro = filtro::montaFiltro(primeiro.sqlFinal(), {}, kCampos, kBr);
        QCOMPARE(semFiltro.sqlFinal(), kLista + ordem);
        QCOMPARE(semFiltro.sqlTeste(), kLista + QStringList{"WHERE 1 = 0"});
    }
}

// "DENTRO" on a number field: where the decimal separator is a comma, the numbers are separated
// by ";", and a list that reads both ways (commas between numbers) is refused with its message;
// elsewhere the comma separates them.
void TestFiltroSql::numberLists_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("lista");   // "ambígua" / "inválida": refused

    // Under pt_BR the numbers are separated by ";" so each comma can be the decimal one.
    QTest::newRow("pt_BR decimals") << "pt_BR" << "1,5;2,5" << "(1.5, 2.5)";
    QTest::newRow("pt_BR integers") << "pt_BR" << " 10 ; 20 " << "(10, 20)";
    // Commas between decimals could be read as either separator, so the list is refused as
    // ambiguous rather than guessed.
    QTest::newRow("pt_BR decimals with commas between") << "pt_BR" << "1,5, 2,5" << "ambígua";
    QTest::newRow("pt_BR integers with commas between") << "pt_BR" << "1, 2, 3" << "ambígua";
    QTest::newRow("pt_BR commas in one element") << "pt_BR" << "1,5; 2,5, 3" << "ambígua";
    // A word in a well-separated list is an invalid criterion, not an ambiguous list.
    QTest::newRow("pt_BR word") << "pt_BR" << "1; dois" << "inválida";
    QTest::newRow("pt_BR comma and a word") << "pt_BR" << "1, dois" << "inválida";
    QTest::newRow("en_US decimals") << "en_US" << "1.5, 2.5" << "(1.5, 2.5)";
    // Under en_US the comma separates, so a ";" leaves "1.5; 2.5" as one element that is not a
    // number.
    QTest::newRow("en_US semicolon") << "en_US" << "1.5; 2.5" << "inválida";
}

void TestFiltroSql::numberLists()
{
    QFETCH(QString, locale);
    QFETCH(QString, valor);
    QFETCH(QString, lista);
    const QLocale l(locale);
    // Derives the expected separator from the locale: pt_BR has "," as decimal point, giving ";";
    // en_US has ".", giving ",".
    const QString separadorNumeros = l.decimalPoint() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
    QCOMPARE(filtro::separadorLista(Classe::Numero, l), separadorNumeros);
    QCOMPARE(filtro::separadorLista(Classe::Texto, l), QStringLiteral(","));
    QCOMPARE(filtro::separadorLista(Classe::Data, l), QStringLiteral(","));
    // The first criterion is valid, so any error is expected to name criterion 1, counted from
    // zero.
    const std::vector<Criterio> criterios = {criterio("", "Placa", "IGUAL", "A"), criterio("E", "Peso Bruto (Kg)", "DENTRO", valor)};
    // A row either builds its line or throws; the expected column says which, and the catch checks
    // the reason matches.
    try {
        const auto c = filtro::montaFiltro(kLista, criterios, kCampos, l);
        QCOMPARE(c.linhas.last(), "AND  \"Peso Bruto (Kg)\" IN " + lista);
    } catch (const FiltroInvalido& e) {
        QCOMPARE(e.criterio(), 1);
        if (lista == QStringLiteral("ambígua")) {
            QCOMPARE(e.motivo(), FiltroInvalido::Motivo::ListaAmbigua);
            QCOMPARE(QString::fromStdString(e.what()), filtro::mensagemListaAmbigua());
        } else {
            QCOMPARE(lista, QStringLiteral("inválida"));
            QCOMPARE(e.motivo(), FiltroInvalido::Motivo::CriterioInvalido);
        }
    }
}

void TestFiltroSql::validationLine()
{
    // Two valid criteria: sqlFinal is exactly linhas and sqlTeste is one line longer, the extra
    // line being the never-true check.
    const auto c = filtro::montaFiltro(kLista, {criterio("", "Placa", "IGUAL", "A"), criterio("OU", "Placa", "IGUAL", "B")},
                                       kCampos, kBr);
    QCOMPARE(c.sqlTeste().last(), QStringLiteral("AND 1 = 0"));
    QCOMPARE(c.sqlTeste().size(), c.linhas.size() + 1);
    QCOMPARE(c.sqlFinal(), c.linhas);
}

void TestFiltroSql::badDate_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");

    QTest::newRow("not a date") << "Data" << "IGUAL" << "ontem" << "";
    // A day that does not exist in the month is refused, not rolled over into March.
    QTest::newRow("31 February") << "Data" << "IGUAL" << "31/02/2024" << "";
    // Only DD/MM/AAAA is read; the ISO order is refused.
    QTest::newRow("ISO order") << "Data" << "IGUAL" << "2024-01-31" << "";
    QTest::newRow("two-digit year") << "Data Pesagem" << "MAIOR" << "31/01/24" << "";
    // Month 13 shows day and month are not swapped when the first order fails.
    QTest::newRow("month 13") << "Data Pesagem" << "MENOR" << "01/13/2024" << "";
    QTest::newRow("empty") << "Data" << "IGUAL" << "" << "";
    QTest::newRow("with time") << "Data Pesagem" << "IGUAL" << "31/01/2024 10:00" << "";
    QTest::newRow("second value of ENTRE") << "Data" << "ENTRE" << "01/01/2024" << "32/01/2024";
    // LIKE on a date field fails with the date error, while LIKE on a number gives the criteria
    // error below.
    QTest::newRow("LIKE on a date") << "Data" << "INICIADO" << "01/01/2024" << "";
    // One bad element ("1o" has a letter o) refuses the whole DENTRO list.
    QTest::newRow("element of DENTRO") << "Data" << "DENTRO" << "01/01/2024, 1o/01/2024" << "";
}

void TestFiltroSql::badDate()
{
    QFETCH(QString, campo);
    QFETCH(QString, operador);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    try {
        filtro::montaFiltro(kLista, {criterio("", "Placa", "IGUAL", "A"), criterio("E", campo, operador, valor1, valor2)},
                            kCampos, kBr);
        QFAIL("no error");
    } catch (const FiltroInvalido& e) {
        QCOMPARE(e.motivo(), FiltroInvalido::Motivo::DataInvalida);
        QCOMPARE(e.criterio(), 1);
        // The message is two lines joined by "\n\r", in that order.
        QCOMPARE(QString::fromStdString(e.what()),
                 QStringLiteral("Data Inválida!") + QStringLiteral("\n\r") + QStringLiteral("Formato válido : DD/MM/AAAA"));
    }
}

// Criteria that would not run stop with the criteria error (no statement is made).
void TestFiltroSql::invalidCriterion_data()
{
    QTest::addColumn<Criterio>("segundo");

    QTest::newRow("word on a number") << criterio("E", "Peso Bruto (Kg)", "IGUAL", "abc");
    // Under pt_BR a dot is not a decimal point, so "1.5" is refused.
    QTest::newRow("number with a dot") << criterio("E", "Peso Bruto (Kg)", "IGUAL", "1.5");
    QTest::newRow("thousands separator") << criterio("E", "Peso Bruto (Kg)", "MAIOR", "1.234,5");
    // SQL text after a number is refused because the whole value must read as a number.
    QTest::newRow("SQL on a number") << criterio("E", "Número Pesagem", "IGUAL", "1 OR 1=1");
    QTest::newRow("empty number") << criterio("E", "Número Pesagem", "IGUAL", "");
    QTest::newRow("LIKE on a number") << criterio("E", "Número Pesagem", "INICIADO", "12");
    QTest::newRow("bad second value") << criterio("E", "Número Pesagem", "ENTRE", "1", "x");
    QTest::newRow("bad element of DENTRO") << criterio("E", "Número Pesagem", "DENTRO", "1, dois, 3");
    // An empty element between commas is refused, not skipped.
    QTest::newRow("empty element of DENTRO") << criterio("E", "Número Pesagem", "DENTRO", "1,,3");
    // Only E and OU are connectors; the SQL word AND is refused on rows after the first.
    QTest::newRow("unknown connector") << criterio("AND", "Placa", "IGUAL", "A");
    QTest::newRow("empty connector") << criterio("", "Placa", "IGUAL", "A");
    QTest::newRow("unknown operator") << criterio("E", "Placa", "LIKE", "A");
    QTest::newRow("empty operator") << criterio("E", "Placa", "", "A");
    // A field name carrying SQL is refused because the lookup finds no such field.
    QTest::newRow("field not in the list") << criterio("E", "placa) OR (1=1", "IGUAL", "A");
    // An empty field is refused even with NULO, which needs no value.
    QTest::newRow("empty field") << criterio("E", "", "NULO", "");
}

void TestFiltroSql::invalidCriterion()
{
    QFETCH(Criterio, segundo);
    try {
        filtro::montaFiltro(kLista, {criterio("", "Placa", "IGUAL", "A"), segundo}, kCampos, kBr);
        QFAIL("no error");
    } catch (const FiltroInvalido& e) {
        QCOMPARE(e.motivo(), FiltroInvalido::Motivo::CriterioInvalido);
        QCOMPARE(e.criterio(), 1);
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Erro no Critério de Seleção!"));
    }
}

// The date error comes while the rows are read, the other errors after every row: a bad date
// after a bad number is the message the user gets.
void TestFiltroSql::badDateStopsBeforeOtherErrors()
{
    // Row 0 has a bad number and row 1 a bad date; the date error at row 1 is the one expected,
    // since dates are checked while the rows are read and other errors only after all of them.
    try {
        filtro::montaFiltro(kLista, {criterio("", "Número Pesagem", "IGUAL", "x"), criterio("E", "Data", "IGUAL", "x")},
                            kCampos, kBr);
        QFAIL("no error");
    } catch (const FiltroInvalido& e) {
        QCOMPARE(e.motivo(), FiltroInvalido::Motivo::DataInvalida);
        QCOMPARE(e.criterio(), 1);
    }
}

void TestFiltroSql::literals_data()
{
    QTest::addColumn<filtro::Classe>("classe");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("sql");   // empty: the text is refused

    QTest::newRow("text") << Classe::Texto << "pt_BR" << "abc" << "'abc'";
    QTest::newRow("text keeps blanks") << Classe::Texto << "pt_BR" << " a b " << "' a b '";
    // Two quotes in, each doubled inside the enclosing quotes: six quote characters out.
    QTest::newRow("text quotes") << Classe::Texto << "pt_BR" << "''" << "''''''";
    QTest::newRow("text backslash") << Classe::Texto << "pt_BR" << "C:\\x" << "E'C:\\\\x'";
    // A NUL character in the text is dropped from the literal.
    QTest::newRow("text NUL dropped") << Classe::Texto << "pt_BR" << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "'ab'";
    QTest::newRow("number comma") << Classe::Numero << "pt_BR" << " 0,25 " << "0.25";
    // The number is written as typed with the comma swapped, so ",5" becomes ".5" without a
    // leading zero.
    QTest::newRow("number leading comma") << Classe::Numero << "pt_BR" << ",5" << ".5";
    QTest::newRow("number plus") << Classe::Numero << "pt_BR" << "+7" << "+7";
    QTest::newRow("number dot in English") << Classe::Numero << "en_US" << "2.5" << "2.5";
    QTest::newRow("comma refused in English") << Classe::Numero << "en_US" << "2,5" << "";
    QTest::newRow("number with letters") << Classe::Numero << "pt_BR" << "12a" << "";
    QTest::newRow("number comment") << Classe::Numero << "pt_BR" << "1--" << "";
    // A value that overflows, or the word inf, is refused rather than written as an unbounded
    // number.
    QTest::newRow("number overflow") << Classe::Numero << "pt_BR" << "1e999" << "";
    QTest::newRow("number infinity") << Classe::Numero << "pt_BR" << "inf" << "";
    QTest::newRow("date") << Classe::Data << "pt_BR" << "29/02/2024" << "DATE '2024-02-29'";
    // DataHora values give a plain DATE literal, since the field is compared by day.
    QTest::newRow("date short day and month") << Classe::DataHora << "pt_BR" << "1/2/2024" << "DATE '2024-02-01'";
    // 29 February is accepted only in a leap year: 2024 passes above, 2023 is refused.
    QTest::newRow("date 29 Feb of a common year") << Classe::Data << "pt_BR" << "29/02/2023" << "";
}

void TestFiltroSql::literals()
{
    QFETCH(filtro::Classe, classe);
    QFETCH(QString, locale);
    QFETCH(QString, texto);
    QFETCH(QString, sql);
    // An empty expected column marks a text that must make literal throw FiltroInvalido.
    if (sql.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(FiltroInvalido, filtro::literal(classe, texto, QLocale(locale)));
        return;
    }
    QCOMPARE(filtro::literal(classe, texto, QLocale(locale)), sql);
}

// Whatever is typed, the statement gets no parameter of its own: values and names stay literals.
void TestFiltroSql::valuesAddNoParameters_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("colon name") << ":EMPRESA";
    QTest::newRow("quoted colon name") << ":\"X\" ' :Y";
    QTest::newRow("comment start") << "/* :Z";
    QTest::newRow("backslash quote") << "\\' :W";
    QTest::newRow("dollar body") << "$$ :V $$";
}

void TestFiltroSql::valuesAddNoParameters()
{
    QFETCH(QString, valor);
    // The same value goes into a single comparison, both elements of a DENTRO list and a LIKE on a
    // field whose name holds a quote.
    const auto c = filtro::montaFiltro(kLista,
                                       {criterio("", "Placa", "IGUAL", valor), criterio("OU", "Placa", "DENTRO", valor + "," + valor),
                                        criterio("E", "Obs \"A\"", "CONTENDO", valor)},
                                       kCampos, kBr);
    // Named parameters are read from the joined test statement; only EMPRESA from kLista may
    // appear, so no ":name" in a value or field became a parameter.
    const data::NamedSql named = data::translateNamedParameters(c.sqlTeste().join('\n'));
    QCOMPARE(named.names, QStringList{"EMPRESA"});
}

void TestFiltroSql::lastLineWith_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<int>("indice");
    // ultimaLinhaCom gives the index of the last line holding the marker as a comment of its own,
    // or -1 when there is none.
    QTest::newRow("none") << QStringList{"a", "b"} << -1;
    QTest::newRow("first line only") << QStringList{"/* Clausula WHERE */", "b"} << -1;
    // Marker text after code on the same line still counts, so the last of the two lines holding
    // it, index 3, is returned.
    QTest::newRow("last of two") << QStringList{"a", "/* Clausula WHERE */", "b", "x /* Clausula WHERE */"} << 3;
    QTest::newRow("empty") << QStringList{} << -1;
    // only a comment of its own counts
    const QString w = QStringLiteral("/* Clausula WHERE */");
    QTest::newRow("after a literal on its line") << QStringList{"a", "x = 'y' " + w} << 1;
    QTest::newRow("in a literal") << QStringList{"a", w, "x = '" + w + "'"} << 1;
    // In an E'' literal the backslash escapes the quote, so the literal runs on past it and hides
    // the marker.
    QTest::newRow("in an E'' literal after an escaped quote") << QStringList{"a", w, "x = E'\\' " + w + "'"} << 1;
    QTest::newRow("after a plain literal ending in a backslash") << QStringList{"a", w, "x = 'y\\' " + w} << 2;
    QTest::newRow("in a literal across lines") << QStringList{"a", w, "x = 'b", w + "'"} << 1;
    QTest::newRow("in a quoted identifier") << QStringList{"a", w, "SELECT \"" + w + "\""} << 1;
    QTest::newRow("in a line comment") << QStringList{"a", w, "-- " + w} << 1;
    // A line comment ends at its line, so a marker on the next line is found.
    QTest::newRow("after a line comment") << QStringList{"a", "-- note", w} << 2;
    QTest::newRow("inside another comment") << QStringList{"a", w, "/* x " + w + " */"} << 1;
    QTest::newRow("in a comment across lines") << QStringList{"a", w, "/* x", w, "*/"} << 1;
    QTest::newRow("in a dollar body") << QStringList{"a", w, "$f$ " + w + " $f$"} << 1;
    // $1 is a positional parameter, not a dollar quote, so the marker after it counts.
    QTest::newRow("after a positional parameter") << QStringList{"a", "x = $1 " + w} << 1;
    // A literal left open hides the marker text on its own line, so the earlier marker at index 1
    // is returned.
    QTest::newRow("after an unterminated literal") << QStringList{"a", w, "x = 'y " + w} << 1;
}

void TestFiltroSql::lastLineWith()
{
    QFETCH(QStringList, linhas);
    QFETCH(int, indice);
    QCOMPARE(filtro::ultimaLinhaCom(linhas, filtro::kMarcaWhere), indice);
}

// The GUI-less main runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFiltroSql)
#include "tst_filtrosql.moc"

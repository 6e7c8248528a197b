// The rules of the partial weighing item dialog, without a window or a database: which sides a
// row opens, which date a capture stamps, the difference and its colour, and the live display.
#include "detail/RegrasItem.h"
#include "scale/LeituraBalanca.h"

#include <QtTest>

using item::Lado;

namespace {

// A side as the table writes it: closed, open for captures only, open for typing too.
enum Estado { Fechado, Captura, Digita };

// Builds the triple the rows expect: Fechado is all false, Captura sets only the first member, and
// Digita sets all three.
Lado lado(Estado e)
{
    switch (e) {
    case Fechado:
        return {false, false, false};
    case Captura:
        return {true, false, false};
    case Digita:
        return {true, true, true};
    }
    // Reached only for a value outside the three enumerators, returning a default-built Lado.
    return {};
}

// `leu` is set only for a non-empty text, so an empty text stands for a reading that produced
// nothing.
scale::LeituraPeso leitura(const QString& texto, bool estavel)
{
    scale::LeituraPeso l;
    l.leu = !texto.isEmpty();
    l.texto = texto;
    l.estavel = estavel;
    return l;
}

} // namespace

class TestRegrasItem : public QObject {
    Q_OBJECT
private slots:
    void estadoLados_data();
    void estadoLados();
    void usaDataDigitada_data();
    void usaDataDigitada();
    void diferenca_data();
    void diferenca();
    void visor();
};

// In editing, a justification that is not blank closes both sides. Without one, the open sides
// depend on the weights: both weights open both sides, an exit weight alone closes the exit and
// opens the entry, and no exit weight opens only the exit. Inclusion always opens only the exit.
void TestRegrasItem::estadoLados_data()
{
    QTest::addColumn<bool>("emEdicao");
    QTest::addColumn<QString>("justificativa");
    QTest::addColumn<double>("saida");
    QTest::addColumn<double>("entrada");
    QTest::addColumn<int>("permite");
    QTest::addColumn<int>("esperadoSaida");
    QTest::addColumn<int>("esperadoEntrada");

    QTest::newRow("justificada: nada se altera") << true << QStringLiteral("Liberado pelo supervisor") << 30000.0 << 28000.0 << 1
                                                 << int(Fechado) << int(Fechado);
    QTest::newRow("justificada só com a saída") << true << QStringLiteral("x") << 30000.0 << 0.0 << 1 << int(Fechado) << int(Fechado);
    // A justification of only spaces and a newline counts as none, so the row behaves like "só a
    // saída".
    QTest::newRow("justificativa em branco não conta") << true << QStringLiteral("  \n ") << 30000.0 << 0.0 << 1 << int(Fechado)
                                                       << int(Digita);
    QTest::newRow("os dois pesos") << true << QString() << 30000.0 << 28000.0 << 1 << int(Digita) << int(Digita);
    QTest::newRow("só a saída") << true << QString() << 30000.0 << 0.0 << 1 << int(Fechado) << int(Digita);
    QTest::newRow("saída 0") << true << QString() << 0.0 << 0.0 << 1 << int(Digita) << int(Fechado);
    QTest::newRow("saída 0 com entrada") << true << QString() << 0.0 << 28000.0 << 1 << int(Digita) << int(Fechado);
    QTest::newRow("inclusão") << false << QString() << 0.0 << 0.0 << 1 << int(Digita) << int(Fechado);
    QTest::newRow("inclusão não olha a justificativa nem os pesos") << false << QStringLiteral("x") << 30000.0 << 28000.0 << 1
                                                                    << int(Digita) << int(Fechado);
    // an open side without the right to type: the weight only from a capture
    QTest::newRow("permite 0: só captura") << true << QString() << 30000.0 << 0.0 << 0 << int(Fechado) << int(Captura);
    // Any `permite` other than 1 turns an open side into Captura instead of Digita, as the rows
    // with 0 and 2 show.
    QTest::newRow("permite 2: só captura") << true << QString() << 30000.0 << 28000.0 << 2 << int(Captura) << int(Captura);
    QTest::newRow("inclusão, permite 0") << false << QString() << 0.0 << 0.0 << 0 << int(Captura) << int(Fechado);
}

void TestRegrasItem::estadoLados()
{
    QFETCH(bool, emEdicao);
    QFETCH(QString, justificativa);
    QFETCH(double, saida);
    QFETCH(double, entrada);
    QFETCH(int, permite);
    QFETCH(int, esperadoSaida);
    QFETCH(int, esperadoEntrada);
    // QVERIFY with == is used because Lado has no printer for QCOMPARE's failure message.
    const item::Lados l = item::estadoLados(emEdicao, justificativa, saida, entrada, permite);
    QVERIFY(l.saida == lado(Estado(esperadoSaida)));
    QVERIFY(l.entrada == lado(Estado(esperadoEntrada)));
}

// The typed time is used only when `permite` is 1 and the variant holds a valid QDateTime; a null
// variant or a default QDateTime does not count.
void TestRegrasItem::usaDataDigitada_data()
{
    QTest::addColumn<int>("permite");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<bool>("usa");
    const QVariant data(QDateTime(QDate(2024, 2, 1), QTime(10, 30)));
    QTest::newRow("permite 1 com data") << 1 << data << true;
    QTest::newRow("permite 1 sem data") << 1 << QVariant() << false;
    QTest::newRow("permite 1, data incompleta") << 1 << QVariant(QDateTime()) << false;
    QTest::newRow("permite 0 com data") << 0 << data << false;
    QTest::newRow("permite 2 com data") << 2 << data << false;
}

void TestRegrasItem::usaDataDigitada()
{
    QFETCH(int, permite);
    QFETCH(QVariant, data);
    QFETCH(bool, usa);
    QCOMPARE(item::usaDataDigitada(permite, data), usa);
}

// The rows give exit minus entry, with a null variant counting as 0, so an entry alone gives −1.
// Any negative result is red and zero or above is dark blue.
void TestRegrasItem::diferenca_data()
{
    QTest::addColumn<QVariant>("saida");
    QTest::addColumn<QVariant>("entrada");
    QTest::addColumn<double>("esperada");
    QTest::addColumn<QColor>("cor");
    const QColor azul(Qt::darkBlue), vermelho(Qt::red);
    QTest::newRow("volta mais leve") << QVariant(30000.0) << QVariant(28000.0) << 2000.0 << azul;
    QTest::newRow("zero é azul") << QVariant(30000.0) << QVariant(30000.0) << 0.0 << azul;
    QTest::newRow("-1 é vermelho") << QVariant(30000.0) << QVariant(30001.0) << -1.0 << vermelho;
    QTest::newRow("sem entrada") << QVariant(30000.0) << QVariant() << 30000.0 << azul;
    QTest::newRow("sem pesos") << QVariant() << QVariant() << 0.0 << azul;
    QTest::newRow("só a entrada") << QVariant() << QVariant(1.0) << -1.0 << vermelho;
    // as the query's numeric reads: no trace of the binary subtraction
    QTest::newRow("decimais") << QVariant(1000.5) << QVariant(200.2) << 800.3 << azul;
    // In binary doubles, 0.1 − 0.3 is not exactly −0.2, yet −0.2 is expected, so the result must
    // match the decimal value.
    QTest::newRow("decimais negativos") << QVariant(0.1) << QVariant(0.3) << -0.2 << vermelho;
}

void TestRegrasItem::diferenca()
{
    QFETCH(QVariant, saida);
    QFETCH(QVariant, entrada);
    QFETCH(double, esperada);
    QFETCH(QColor, cor);
    const double d = item::diferenca(saida, entrada);
    // Comparing the 17-digit texts catches a residue in the last bit, which a QCOMPARE of the
    // doubles would tolerate because it compares doubles fuzzily.
    QCOMPARE(QString::number(d, 'g', 17), QString::number(esperada, 'g', 17));
    QCOMPARE(item::corDiferenca(d), cor);
}

// The display: grey with nothing read; a reading's text, green when stable and yellow otherwise; a
// reading without a text of its own keeps the grey "no reading" until a text arrives.
void TestRegrasItem::visor()
{
    item::Visor v = item::visorSemLeitura(QStringLiteral("Sem leitura"));
    QCOMPARE(v.cor, QColor(Qt::gray));
    QVERIFY(v.semLeitura);
    QVERIFY(!v.estavel);

    // A reading with no text, even one flagged stable, leaves the grey placeholder and does not
    // mark the display stable.
    v = item::visorLeitura(v, leitura(QString(), true));
    QCOMPARE(v.texto, QStringLiteral("Sem leitura"));
    QCOMPARE(v.cor, QColor(Qt::gray));
    QVERIFY(!v.estavel);

    v = item::visorLeitura(v, leitura(QStringLiteral("30.000"), true));
    QCOMPARE(v.texto, QStringLiteral("30.000"));
    QCOMPARE(v.cor, QColor(Qt::green));
    QVERIFY(v.estavel);
    QVERIFY(!v.semLeitura);

    // a rejected text keeps the weight shown, no longer stable
    v = item::visorLeitura(v, leitura(QString(), false));
    QCOMPARE(v.texto, QStringLiteral("30.000"));
    QCOMPARE(v.cor, QColor(Qt::yellow));
    QVERIFY(!v.estavel);

    // A new unstable text replaces the shown one and keeps the display yellow.
    v = item::visorLeitura(v, leitura(QStringLiteral("29.980"), false));
    QCOMPARE(v.texto, QStringLiteral("29.980"));
    QCOMPARE(v.cor, QColor(Qt::yellow));
}

// Generates a main that creates no application object at all.
QTEST_APPLESS_MAIN(TestRegrasItem)
#include "tst_regrasitem.moc"

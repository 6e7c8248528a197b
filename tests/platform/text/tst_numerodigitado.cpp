// What a numeric edit takes while it is typed into (Brazilian settings unless a row says C).
#include "platform/text/NumeroDigitado.h"

#include <QtTest>

// Registering text::Digitado as a metatype lets it be a QTest column type and be read back by
// QFETCH. Without it, addColumn<text::Digitado> and QFETCH(text::Digitado, ...) do not compile.
Q_DECLARE_METATYPE(text::Digitado)

namespace {

// Maps a row's locale column to a QLocale. Exactly "C" gives the C locale; any other text, "pt_BR"
// included, gives Portuguese/Brazil, so that name is a label and is never parsed.
QLocale localeOf(const QString& nome)
{
    return nome == QLatin1String("C") ? QLocale::c() : QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

class TestNumeroDigitado : public QObject {
    Q_OBJECT
private slots:
    void numero_data();
    void numero();
    void separador_data();
    void separador();
};

void TestNumeroDigitado::numero_data()
{
    // Each row gives the text typed so far, the integer-digit and decimal-digit limits, whether a
    // minus sign may be typed, the locale label and the expected verdict.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("inteiros");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<bool>("negativo");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<text::Digitado>("esperado");

    using D = text::Digitado;
    const QString br = QStringLiteral("pt_BR");
    // a weight: numeric(15,3), no sign
    QTest::newRow("empty") << "" << 12 << 3 << false << br << D::Numero;
    QTest::newRow("integer") << "28000" << 12 << 3 << false << br << D::Numero;
    QTest::newRow("all the decimals") << "1500,125" << 12 << 3 << false << br << D::Numero;
    // "1500,1250" has four decimals against a limit of 3, so the whole text is Recusado rather
    // than being cut back to three.
    QTest::newRow("one decimal too many") << "1500,1250" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("all the integer digits") << "123456789012" << 12 << 3 << false << br << D::Numero;
    // Twelve digits fill the 12 integer places; a thirteenth is refused. The next row shows that a
    // full integer part still takes a separator and decimals.
    QTest::newRow("one integer digit too many") << "1234567890123" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("integer digits full, decimals follow") << "123456789012,5" << 12 << 3 << false << br << D::Numero;
    QTest::newRow("letters") << "abc12x0" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("letter after digits") << "12a" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("two separators") << "1,2,3" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("thousands separator") << "1.234" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("blank") << " 12" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("exponent") << "1e3" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("plus sign") << "+5" << 12 << 3 << false << br << D::Recusado;
    QTest::newRow("minus without a sign allowed") << "-5" << 12 << 3 << false << br << D::Recusado;
    // A lone separator is Incompleto, while "12," and ",5" already count as Numero, so a number
    // may be typed from either side of the separator.
    QTest::newRow("separator alone") << "," << 12 << 3 << false << br << D::Incompleto;
    QTest::newRow("trailing separator") << "12," << 12 << 3 << false << br << D::Numero;
    QTest::newRow("leading separator") << ",5" << 12 << 3 << false << br << D::Numero;
    // With zero decimals even a trailing separator is refused, because no decimal digit could ever
    // follow it.
    QTest::newRow("no decimals: no separator") << "12," << 9 << 0 << false << br << D::Recusado;
    QTest::newRow("no decimals: integer") << "12" << 9 << 0 << false << br << D::Numero;
    QTest::newRow("negative") << "-5,5" << 12 << 3 << true << br << D::Numero;
    // With a sign allowed, "-" and "-," are Incompleto, not Recusado: a digit may still follow.
    // The sign is only taken in first place and only once.
    QTest::newRow("minus alone") << "-" << 12 << 3 << true << br << D::Incompleto;
    QTest::newRow("minus and separator") << "-," << 12 << 3 << true << br << D::Incompleto;
    QTest::newRow("minus after a digit") << "5-" << 12 << 3 << true << br << D::Recusado;
    QTest::newRow("two minus signs") << "--5" << 12 << 3 << true << br << D::Recusado;
    // The minus sign is not counted against the 12 integer places: a sign plus twelve digits is
    // still Numero.
    QTest::newRow("minus does not count as a digit") << "-123456789012" << 12 << 3 << true << br << D::Numero;
    // Under C settings the separator is the full stop, and the comma that pt_BR uses is refused.
    QTest::newRow("C settings: full stop") << "1.5" << 12 << 3 << false << "C" << D::Numero;
    QTest::newRow("C settings: comma") << "1,5" << 12 << 3 << false << "C" << D::Recusado;
}

void TestNumeroDigitado::numero()
{
    QFETCH(QString, texto);
    QFETCH(int, inteiros);
    QFETCH(int, decimais);
    QFETCH(bool, negativo);
    QFETCH(QString, locale);
    QFETCH(text::Digitado, esperado);
    // One call per row, with the locale resolved by localeOf.
    QCOMPARE(text::numeroDigitado(texto, inteiros, decimais, negativo, localeOf(locale)), esperado);
}

void TestNumeroDigitado::separador_data()
{
    // Rows for separadorDigitado: a single typed full stop or comma becomes the locale's decimal
    // separator (comma for pt_BR, full stop for C). A digit, or text longer than one character,
    // comes back unchanged.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("texto");

    QTest::newRow("full stop in pt_BR") << "." << "pt_BR" << ",";
    QTest::newRow("comma in pt_BR") << "," << "pt_BR" << ",";
    QTest::newRow("comma in C") << "," << "C" << ".";
    QTest::newRow("full stop in C") << "." << "C" << ".";
    QTest::newRow("digit") << "5" << "pt_BR" << "5";
    QTest::newRow("more than one character") << ".." << "pt_BR" << "..";
}

void TestNumeroDigitado::separador()
{
    QFETCH(QString, digitado);
    QFETCH(QString, locale);
    QFETCH(QString, texto);
    QCOMPARE(text::separadorDigitado(digitado, localeOf(locale)), texto);
}

// No QApplication object is created, as neither test function needs widgets or an event loop.
QTEST_APPLESS_MAIN(TestNumeroDigitado)
#include "tst_numerodigitado.moc"

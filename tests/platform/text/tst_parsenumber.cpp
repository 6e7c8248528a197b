// Regional number reading: what converts and what is refused.
#include "platform/text/ParseNumber.h"

#include <QtTest>

class TestParseNumber : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void defaultLocaleAndFallback();
};

void TestParseNumber::parses_data()
{
    // Each row gives the text, a locale name, whether a number is expected and, when it is, its
    // value.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    const QString br = QStringLiteral("pt_BR"), c = QStringLiteral("C"), en = QStringLiteral("en_US");
    QTest::newRow("integer") << "18420" << br << true << 18420.0;
    QTest::newRow("regional decimal") << "9500,5" << br << true << 9500.5;
    // Only the locale's own decimal separator is taken: a full stop in pt_BR and a comma in C are
    // both refused, never read as a thousands mark.
    QTest::newRow("point refused in pt_BR") << "9500.5" << br << false << 0.0;
    QTest::newRow("point in C") << "9500.5" << c << true << 9500.5;
    QTest::newRow("comma refused in C") << "9500,5" << c << false << 0.0;
    QTest::newRow("point in English") << "12.25" << en << true << 12.25;
    QTest::newRow("thousands separator refused") << "1.234,5" << br << false << 0.0;
    // Blanks and tabs around the number are trimmed and leading zeros are accepted, so "  0012345
    // " reads 12345. A blank inside the digits is still refused.
    QTest::newRow("blanks around") << "  0012345 " << br << true << 12345.0;
    QTest::newRow("tab around") << "\t7\t" << br << true << 7.0;
    QTest::newRow("blank inside") << "12 345" << br << false << 0.0;
    QTest::newRow("sign") << "-15" << br << true << -15.0;
    QTest::newRow("plus sign") << "+15" << br << true << 15.0;
    // A separator at either end is read ("15," gives 15, ",5" gives 0.5), but a separator or sign
    // alone gives no value.
    QTest::newRow("trailing decimal") << "15," << br << true << 15.0;
    QTest::newRow("leading decimal") << ",5" << br << true << 0.5;
    QTest::newRow("lone decimal") << "," << br << false << 0.0;
    QTest::newRow("lone sign") << "-" << br << false << 0.0;
    QTest::newRow("empty") << "" << br << false << 0.0;
    QTest::newRow("blank") << "   " << br << false << 0.0;
    // An exponent is taken with E or e and after the regional decimal: "1,5E3" gives 1500 and
    // "15e-1" gives 1.5. An exponent without digits is refused.
    QTest::newRow("exponent") << "1,5E3" << br << true << 1500.0;
    QTest::newRow("exponent with sign") << "15e-1" << br << true << 1.5;
    QTest::newRow("exponent without digits") << "15E" << br << false << 0.0;
    QTest::newRow("letter") << "12a" << br << false << 0.0;
    QTest::newRow("two decimals") << "1,2,3" << br << false << 0.0;
    // Values past the double range are refused, whether written with an exponent or as 400 nines.
    // The 300 ones in the next row stay in range.
    QTest::newRow("out of range") << "1e400" << br << false << 0.0;
    QTest::newRow("very long digits") << QString(400, QLatin1Char('9')) << br << false << 0.0;
    QTest::newRow("long but in range") << QString(300, QLatin1Char('1')) << br << true << 1.1111111111111111e299;
}

void TestParseNumber::parses()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // QLocale(locale) parses the name, so "C" gives the C locale and "en_US" English (United
    // States).
    const auto result = text::parseNumber(text, QLocale(locale));
    QCOMPARE(result.has_value(), ok);
    // *result is only read when a value is expected. QCOMPARE on doubles compares fuzzily, which
    // lets the long 300-digit value match.
    if (ok)
        QCOMPARE(*result, value);
}

void TestParseNumber::defaultLocaleAndFallback()
{
    // A default-constructed QLocale copies the current default, which is put back at the end so
    // later tests keep it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    // With no locale argument, parseNumberOr reads with the default locale: "1,5" gives 1.5 in
    // pt_BR, while "1.5" is refused there and the fallback -1 comes back.
    QCOMPARE(text::parseNumberOr(u"1,5", -1), 1.5);
    QCOMPARE(text::parseNumberOr(u"1.5", -1), -1.0);
    QLocale::setDefault(saved);
}

// A QCoreApplication is enough: nothing here needs widgets.
QTEST_GUILESS_MAIN(TestParseNumber)
#include "tst_parsenumber.moc"

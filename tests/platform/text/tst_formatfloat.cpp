// Display masks, the general number format and FloatToStrF styles, in Brazilian and C/English
// regional characters.
#include "platform/text/FormatFloat.h"

#include <QtTest>

#include <cmath>
#include <limits>

using text::FloatFormat;

// Every check is data-driven: each _data function lists rows and its pair fetches one row and
// compares the formatter's output.
class TestFormatFloat : public QObject {
    Q_OBJECT
private slots:
    void masks_data();
    void masks();
    void regionalCharacters_data();
    void regionalCharacters();
    void general_data();
    void general();
    void floatToStrF_data();
    void floatToStrF();
    void defaultLocaleIsUsed();
};

namespace {
// pt_BR groups with a full stop and uses a comma as decimal point; C and en_US do the reverse,
// which regionalCharacters relies on.
const QLocale kBr(QStringLiteral("pt_BR"));
const QLocale kC = QLocale::c();
const QLocale kEn(QLocale::English, QLocale::UnitedStates);
} // namespace

void TestFormatFloat::masks_data()
{
    // Each row gives a value, a mask and the expected pt_BR text; grouping follows the locale
    // every three digits wherever the commas stand in the mask, as the "##,##0" and "###,###,##0"
    // rows show.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("brazil");

    // the masks the windows use
    QTest::newRow("expected load") << 1234567.25 << "###,###,##0.0" << "1.234.567,3";
    // 0.04 rounds to one decimal as 0.0; the next-but-one row shows the same for -0.04 without a
    // minus sign.
    QTest::newRow("expected load, small") << 0.04 << "###,###,##0.0" << "0,0";
    QTest::newRow("expected load, negative") << -1500.0 << "###,###,##0.0" << "-1.500,0";
    QTest::newRow("difference rounds to zero, no sign") << -0.04 << "###,###,##0.0" << "0,0";
    // ",0" alone turns on grouping with no decimals, so 1234567.0 becomes 1.234.567.
    QTest::newRow("comma-zero") << 1234567.0 << ",0" << "1.234.567";
    QTest::newRow("comma-zero rounds half up") << 2.5 << ",0" << "3";
    QTest::newRow("comma-zero rounds half away from zero") << -2.5 << ",0" << "-3";
    QTest::newRow("comma-zero of zero") << 0.0 << ",0" << "0";
    QTest::newRow("grouped hundreds") << 999.0 << "##,##0" << "999";
    QTest::newRow("grouped thousand") << 18420.0 << "##,##0" << "18.420";
    QTest::newRow("more digits than places") << 123456789.0 << "##,##0" << "123.456.789";
    QTest::newRow("weight mask") << 18420.0 << "###,###,##0" << "18.420";
    QTest::newRow("two sections positive") << 1234.5 << "#,0.00;-#,0.00" << "1.234,50";
    QTest::newRow("two sections negative") << -1234.5 << "#,0.00;-#,0.00" << "-1.234,50";
    // The second section supplies its own text, so no minus is added; when that section is empty,
    // as in the row with "0.0;;'nada'", the first is used with a minus.
    QTest::newRow("negative section has its own text") << -7.0 << "0;(0)" << "(7)";
    QTest::newRow("zero section") << 0.0 << "0.00;-0.00;'zero'" << "zero";
    QTest::newRow("empty zero section falls back") << 0.0 << "0.00;-0.00;" << "0,00";
    QTest::newRow("empty negative section falls back and signs") << -3.0 << "0.0;;'nada'" << "-3,0";
    QTest::newRow("half away from zero at the 15th digit") << 2.675 << "0.00" << "2,68";
    QTest::newRow("half away from zero, 1.005") << 1.005 << "0.00" << "1,01";
    // values whose binary form sits just below a half round as their 15 significant digits say
    QTest::newRow("binary just below a half, grouped") << 9495.595 << "#,##0.00" << "9.495,60";
    // The difference is 3120.095 in decimal, and the expected 3.120,10 shows that the
    // subtraction's binary error does not stop the half from rounding up.
    QTest::newRow("net weight of a subtraction") << 15230.4 - 12110.305 << "#,##0.00" << "3.120,10";
    QTest::newRow("optional decimals trimmed") << 12.5 << "0.###" << "12,5";
    QTest::newRow("optional decimals, none left, no point") << 12.0 << "0.##" << "12";
    QTest::newRow("forced then optional decimals") << 12.5 << "0.0#0#" << "12,500";
    // A mask of only '#' gives no digit for zero, so the result is empty; likewise "#.##" gives no
    // integer digit for 0.5.
    QTest::newRow("hash only, zero prints nothing") << 0.0 << "#" << "";
    QTest::newRow("hash point hash, below one") << 0.5 << "#.##" << ",5";
    QTest::newRow("placeholders after the first zero are forced") << 5.0 << "0#" << "05";
    QTest::newRow("leading zeros") << 42.0 << "00000" << "00042";
    QTest::newRow("only fraction places") << 12.5 << ".00" << "12,50";
    QTest::newRow("quoted literal") << 1500.0 << "#,0 'kg'" << "1.500 kg";
    // Text inside double quotes is copied as is, so its 0, point, # and ; are not read as mask
    // characters.
    QTest::newRow("double-quoted literal with mask letters") << 3.0 << "\"0.#;\"0" << "0.#;3";
    QTest::newRow("bare literal text") << 7.0 << "Peso: 0 kg" << "Peso: 7 kg";
    QTest::newRow("literal between digits") << 1234.0 << "00-00" << "12-34";
    // Only the first point marks decimals; later ones are dropped, so "0.0.0" keeps two decimal
    // places and 1.25 stays 1,25.
    QTest::newRow("extra points are ignored") << 1.25 << "0.0.0" << "1,25";
    // E+ always writes the exponent's sign, E- only a negative one, and the digits after it set
    // the exponent's minimum width: 1234.5 under "0.00E+00" is 1,23E+03.
    QTest::newRow("scientific with sign") << 1234.5 << "0.00E+00" << "1,23E+03";
    QTest::newRow("scientific small") << 0.00012 << "0.0E-00" << "1,2E-04";
    QTest::newRow("scientific no sign for positive exponent") << 1234.5 << "0.0E-0" << "1,2E3";
    // An empty mask falls back to the general format, without grouping.
    QTest::newRow("empty mask is general") << 9500.5 << "" << "9500,5";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << ",0" << "INF";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << ",0" << "NAN";
    // 1e20 under ",0" is written in full with groups, never in scientific form.
    QTest::newRow("huge") << 1e20 << ",0" << "100.000.000.000.000.000.000";
}

void TestFormatFloat::masks()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, brazil);
    QCOMPARE(text::formatFloat(value, mask, kBr), brazil);
}

void TestFormatFloat::regionalCharacters_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("brazil");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("english");

    QTest::newRow("grouping and decimals") << 1234567.25 << "###,###,##0.0" << "1.234.567,3" << "1,234,567.3" << "1,234,567.3";
    QTest::newRow("negative section") << -1234.5 << "#,0.00;-#,0.00" << "-1.234,50" << "-1,234.50" << "-1,234.50";
    // A point inside quotes stays a full stop in every locale, while the mask's own point follows
    // the locale.
    QTest::newRow("literal point in quotes stays") << 1.5 << "0.0' .'" << "1,5 ." << "1.5 ." << "1.5 .";
}

void TestFormatFloat::regionalCharacters()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, brazil);
    QFETCH(QString, c);
    QFETCH(QString, english);
    QCOMPARE(text::formatFloat(value, mask, kBr), brazil);
    QCOMPARE(text::formatFloat(value, mask, kC), c);
    QCOMPARE(text::formatFloat(value, mask, kEn), english);
}

void TestFormatFloat::general_data()
{
    // The general format has no grouping and at most 15 significant digits; it goes scientific
    // when there are more integer digits or when the value is below 0.00001, writing the exponent
    // as E15 or E-6.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("brazil");
    QTest::addColumn<QString>("c");

    QTest::newRow("integer") << 400.0 << "400" << "400";
    QTest::newRow("decimal") << 9500.5 << "9500,5" << "9500.5";
    QTest::newRow("no thousands separator") << 1234567.0 << "1234567" << "1234567";
    QTest::newRow("negative") << -12.25 << "-12,25" << "-12.25";
    QTest::newRow("zero") << 0.0 << "0" << "0";
    // Negative zero must print as "0", with no minus.
    QTest::newRow("negative zero") << -0.0 << "0" << "0";
    // 0.1 + 0.2 is a double slightly above 0.3, and 15 significant digits hide the difference.
    QTest::newRow("binary noise is hidden") << 0.1 + 0.2 << "0,3" << "0.3";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345" << "123456789012345";
    // A 16-digit integer is rounded to 15 significant digits, 1.23456789012346, and written with
    // E15.
    QTest::newRow("16 digits go scientific") << 1234567890123456.0 << "1,23456789012346E15" << "1.23456789012346E15";
    QTest::newRow("small fixed") << 0.00001 << "0,00001" << "0.00001";
    QTest::newRow("smaller is scientific") << 0.000001 << "1E-6" << "1E-6";
    QTest::newRow("big scientific") << 1.5e20 << "1,5E20" << "1.5E20";
}

void TestFormatFloat::general()
{
    QFETCH(double, value);
    QFETCH(QString, brazil);
    QFETCH(QString, c);
    QCOMPARE(text::formatGeneral(value, kBr), brazil);
    QCOMPARE(text::formatGeneral(value, kC), c);
}

void TestFormatFloat::floatToStrF_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("brazil");

    // The enum travels through the data table as int and is cast back to FloatFormat in
    // floatToStrF.
    const int number = int(FloatFormat::Number), fixed = int(FloatFormat::Fixed);
    // Number groups thousands, digits is the count of decimals, and precision caps the significant
    // digits.
    QTest::newRow("scale display, no decimals") << 18420.0 << number << 10 << 0 << "18.420";
    QTest::newRow("scale display, two decimals") << 123.45 << number << 10 << 2 << "123,45";
    QTest::newRow("scale display, pads decimals") << 1500.0 << number << 10 << 2 << "1.500,00";
    QTest::newRow("scale display, rounds half away") << 0.125 << number << 10 << 2 << "0,13";
    QTest::newRow("scale display, negative") << -1234.5 << number << 10 << 1 << "-1.234,5";
    QTest::newRow("negative rounding to zero has no sign") << -0.004 << number << 10 << 2 << "0,00";
    // Precision 10 keeps 123456789.1; padded to two decimals that is 123.456.789,10.
    QTest::newRow("precision limits significant digits") << 123456789.12 << number << 10 << 2 << "123.456.789,10";
    // Twelve integer digits exceed precision 10, so the general form is used: 1.234567890E11 with
    // its trailing zero dropped.
    QTest::newRow("beyond precision is general") << 123456789012.0 << number << 10 << 0 << "1,23456789E11";
    QTest::newRow("fixed has no grouping") << 18420.5 << fixed << 15 << 1 << "18420,5";
    // Exponent rounds 1234.5 to four significant digits, 1.235, and digits 2 pads the exponent to
    // +03.
    QTest::newRow("exponent") << 1234.5 << int(FloatFormat::Exponent) << 4 << 2 << "1,235E+03";
    QTest::newRow("general via F") << 9500.5 << int(FloatFormat::General) << 15 << 0 << "9500,5";
}

void TestFormatFloat::floatToStrF()
{
    QFETCH(double, value);
    QFETCH(int, format);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(QString, brazil);
    QCOMPARE(text::formatFloatF(value, FloatFormat(format), precision, digits, kBr), brazil);
}

void TestFormatFloat::defaultLocaleIsUsed()
{
    const QLocale saved;
    // The overloads without a locale argument must follow QLocale::setDefault, checked with pt_BR
    // and then C; the saved default is put back at the end.
    QLocale::setDefault(kBr);
    QCOMPARE(text::formatFloat(1234.5, "#,0.00"), QStringLiteral("1.234,50"));
    QCOMPARE(text::formatGeneral(9500.5), QStringLiteral("9500,5"));
    QLocale::setDefault(kC);
    QCOMPARE(text::formatFloat(1234.5, "#,0.00"), QStringLiteral("1,234.50"));
    QLocale::setDefault(saved);
}

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"

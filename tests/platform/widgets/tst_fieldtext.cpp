// How the data-aware controls show a field's value and read typed text back: number masks in
// Brazilian and C settings, dates, empty text as null, and the messages of texts that are no value.
#include "platform/widgets/FieldText.h"

#include <QDate>
#include <QDateTime>
#include <QtTest>

#include <stdexcept>

namespace {

// The Brazilian locale uses a dot to group thousands and a comma for decimals, while the C locale
// uses a comma and a dot, so rows in both settings show that the locale picks the separators and
// the mask does not.
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
const QLocale kC = QLocale::c();

QLocale localeOf(const QString& name)
{
    // Any name other than exactly "C" gives the Brazilian locale, so every "pt_BR" row depends on
    // this fallback.
    return name == QLatin1String("C") ? kC : kBr;
}

QMetaType typeOf(int id)
{
    // Rows store the type as a plain int id because that is what the data columns hold; here it
    // becomes the QMetaType the functions under test take.
    return QMetaType(id);
}

// A null of the field's type, as the data layer reads NULL.
QVariant nullOf(int id)
{
    // Unlike QVariant() with no type, as in the "invalid variant" row, this keeps the field's type
    // while holding no value.
    return QVariant(QMetaType(id));
}

} // namespace

// Data-driven QtTest cases that call ui::textoDoValor and ui::valorDoTexto directly with a type,
// format, edit flag and locale, with no widget involved.
class TestFieldText : public QObject {
    Q_OBJECT
private slots:
    void textOfValue_data();
    void textOfValue();
    void valueOfText_data();
    void valueOfText();
    void invalidText_data();
    void invalidText();
    void editTextReadsBack_data();
    void editTextReadsBack();
};

void TestFieldText::textOfValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("forEdit");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    // Short aliases for metatype ids keep each newRow on one line.
    const int d = QMetaType::Double, i = QMetaType::Int, ll = QMetaType::LongLong;
    const int date = QMetaType::QDate, dt = QMetaType::QDateTime;
    // A display mask with grouping and one decimal: 1234567.25 rounds to one place and is grouped,
    // giving "1.234.567,3" in pt_BR and "1,234,567.3" in C.
    const QString weight = QStringLiteral("###,###,##0.0");
    // The part after ';' is the pattern for negative values, so -1234.567 becomes "-1.234,57" with
    // the sign written by the mask.
    const QString money = QStringLiteral("#,0.00;-#,0.00");

    // numbers: the mask for display, the general format for editing
    QTest::newRow("mask pt_BR") << QVariant(1234567.25) << d << weight << false << "pt_BR" << "1.234.567,3";
    QTest::newRow("mask C") << QVariant(1234567.25) << d << weight << false << "C" << "1,234,567.3";
    QTest::newRow("mask small value") << QVariant(0.04) << d << weight << false << "pt_BR" << "0,0";
    QTest::newRow("mask negative section") << QVariant(-1234.567) << d << money << false << "pt_BR" << "-1.234,57";
    // A bare ",0" mask means grouping and no decimals; 2.5 rounds away from zero to 3.
    QTest::newRow("mask ,0 rounds half away") << QVariant(2.5) << d << ",0" << false << "pt_BR" << "3";
    // With forEdit true the mask is dropped: there is no grouping and all decimals are kept, so
    // the text can be read back, since grouped text is rejected by the "thousands separator" row.
    QTest::newRow("mask ignored for editing pt_BR") << QVariant(1234567.25) << d << weight << true << "pt_BR" << "1234567,25";
    QTest::newRow("mask ignored for editing C") << QVariant(1234567.25) << d << weight << true << "C" << "1234567.25";
    QTest::newRow("no mask pt_BR") << QVariant(9500.5) << d << "" << false << "pt_BR" << "9500,5";
    QTest::newRow("no mask C") << QVariant(9500.5) << d << "" << false << "C" << "9500.5";
    // Without a mask, a whole double shows no decimal part.
    QTest::newRow("no mask whole number") << QVariant(400.0) << d << "" << false << "pt_BR" << "400";
    QTest::newRow("null number") << nullOf(d) << d << weight << false << "pt_BR" << "";
    // A variant with no type gives empty text even in edit mode.
    QTest::newRow("invalid variant") << QVariant() << d << "" << true << "pt_BR" << "";
    // integers
    QTest::newRow("int plain") << QVariant(-42) << i << "" << false << "pt_BR" << "-42";
    QTest::newRow("int with mask") << QVariant(1234567) << i << ",0" << false << "pt_BR" << "1.234.567";
    QTest::newRow("int with mask, editing") << QVariant(1234567) << i << ",0" << true << "pt_BR" << "1234567";
    // A value past the 32-bit range keeps all its digits and, without a mask, has no grouping.
    QTest::newRow("int8 beyond int") << QVariant(qlonglong(9000000000)) << ll << "" << false << "C" << "9000000000";
    QTest::newRow("null int") << nullOf(i) << i << "" << false << "pt_BR" << "";
    // dates
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << date << "" << false << "pt_BR" << "05/03/2024";
    // In edit mode the two-digit-year format is ignored and the full four-digit year is shown.
    QTest::newRow("date, editing") << QVariant(QDate(2024, 3, 5)) << date << "dd/MM/yy" << true << "pt_BR" << "05/03/2024";
    QTest::newRow("date, display format") << QVariant(QDate(2024, 3, 5)) << date << "dd/MM/yy" << false << "pt_BR" << "05/03/24";
    QTest::newRow("null date") << nullOf(date) << date << "" << false << "pt_BR" << "";
    // A date-time at exactly midnight is shown as its date only; one second later it shows the
    // full time.
    QTest::newRow("date-time at midnight") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << dt << "" << false << "pt_BR" << "05/03/2024";
    QTest::newRow("date-time at midnight, editing") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << dt << "" << true << "C" << "05/03/2024";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))) << dt << "" << false << "pt_BR" << "31/12/2024 23:05:09";
    QTest::newRow("date-time, display format") << QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))) << dt << "dd/MM/yyyy HH:mm" << false << "pt_BR" << "31/12/2024 23:05";
    // The HH:mm format is not used for editing, so the seconds stay and reading the text back
    // loses nothing.
    QTest::newRow("date-time, editing keeps seconds") << QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))) << dt << "dd/MM/yyyy HH:mm" << true << "pt_BR" << "31/12/2024 23:05:09";
    QTest::newRow("one second past midnight") << QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1))) << dt << "" << false << "pt_BR" << "01/01/2024 00:00:01";
    QTest::newRow("null date-time") << nullOf(dt) << dt << "" << false << "pt_BR" << "";
    // texts as they are
    QTest::newRow("text") << QVariant(QStringLiteral(" São Paulo ")) << int(QMetaType::QString) << "" << false << "pt_BR" << " São Paulo ";
}

// Each row checks one call; the expected text is compared exactly, spaces included, as the "text"
// row shows.
void TestFieldText::textOfValue()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(bool, forEdit);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(ui::textoDoValor(value, typeOf(type), format, forEdit, localeOf(locale)), text);
}

void TestFieldText::valueOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("value");   // invalid: null

    const int d = QMetaType::Double, i = QMetaType::Int, ll = QMetaType::LongLong;
    const int date = QMetaType::QDate, dt = QMetaType::QDateTime;

    // Empty or all-blank text reads as null whatever the type, and there is no parse error.
    QTest::newRow("empty is null") << "" << d << "pt_BR" << QVariant();
    QTest::newRow("blanks are null") << "   " << dt << "pt_BR" << QVariant();
    QTest::newRow("empty int is null") << "" << i << "C" << QVariant();
    QTest::newRow("decimal comma") << "1234,5" << d << "pt_BR" << QVariant(1234.5);
    QTest::newRow("decimal point in C") << "1234.5" << d << "C" << QVariant(1234.5);
    QTest::newRow("blanks around") << "  -0,25 " << d << "pt_BR" << QVariant(-0.25);
    // Exponent notation is accepted and uses the locale's decimal comma.
    QTest::newRow("exponent") << "1,5E3" << d << "pt_BR" << QVariant(1500.0);
    QTest::newRow("int") << "42" << i << "pt_BR" << QVariant(42);
    QTest::newRow("negative int") << "-7" << i << "C" << QVariant(-7);
    QTest::newRow("int8") << "9000000000" << ll << "pt_BR" << QVariant(qlonglong(9000000000));
    QTest::newRow("date") << "05/03/2024" << date << "pt_BR" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("date without leading zeros") << "5/3/2024" << date << "pt_BR" << QVariant(QDate(2024, 3, 5));
    // Time typed into a date field is dropped and does not cause an error.
    QTest::newRow("date typed with time") << "05/03/2024 14:30" << date << "pt_BR" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("date-time without time") << "05/03/2024" << dt << "pt_BR" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    QTest::newRow("date-time hh:mm") << "05/03/2024 14:30" << dt << "pt_BR" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    QTest::newRow("date-time hh:mm:ss") << "29/02/2024 23:59:58" << dt << "C" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    // Day, month and hour may have one digit.
    QTest::newRow("date-time short hour") << "5/3/2024 8:05" << dt << "pt_BR" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 5)));
    QTest::newRow("text kept as typed") << " abc " << int(QMetaType::QString) << "pt_BR" << QVariant(QStringLiteral(" abc "));
}

void TestFieldText::valueOfText()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, locale);
    QFETCH(QVariant, value);
    const QVariant got = ui::valorDoTexto(text, typeOf(type), localeOf(locale));
    // A null is only checked with isNull, so the type of the returned null is not compared.
    if (!value.isValid()) {
        QVERIFY2(got.isNull(), qPrintable(got.toString()));
        return;
    }
    // The types are checked first because QVariant equality can match numbers of different types,
    // for example an int 42 and a double 42.
    QCOMPARE(got.metaType(), value.metaType());
    QCOMPARE(got, value);
}

void TestFieldText::invalidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("message");

    const int d = QMetaType::Double, i = QMetaType::Int, date = QMetaType::QDate, dt = QMetaType::QDateTime;
    const QString number = QStringLiteral("'%1' não é um valor numérico válido");
    const QString integer = QStringLiteral("'%1' não é um número inteiro válido");
    const QString aDate = QStringLiteral("'%1' não é uma data válida");

    QTest::newRow("letters in a number") << "12x" << d << "pt_BR" << number.arg("12x");
    // In pt_BR a decimal point is an error and is not read as a separator, and the reverse holds
    // in C.
    QTest::newRow("decimal point in pt_BR") << "1234.5" << d << "pt_BR" << number.arg("1234.5");
    QTest::newRow("decimal comma in C") << "1234,5" << d << "C" << number.arg("1234,5");
    QTest::newRow("thousands separator") << "1.234,5" << d << "pt_BR" << number.arg("1.234,5");
    QTest::newRow("decimals in an int") << "4,2" << i << "pt_BR" << integer.arg("4,2");
    // 3000000000 is above the int maximum of 2147483647, so an Int field rejects it while a
    // LongLong field accepts it.
    QTest::newRow("int beyond its range") << "3000000000" << i << "pt_BR" << integer.arg("3000000000");
    QTest::newRow("no such day") << "31/02/2024" << date << "pt_BR" << aDate.arg("31/02/2024");
    QTest::newRow("not a leap year") << "29/02/2023" << dt << "pt_BR" << aDate.arg("29/02/2023");
    // Only day/month/year order is accepted, so ISO text is an error.
    QTest::newRow("ISO date") << "2024-03-05" << date << "pt_BR" << aDate.arg("2024-03-05");
    QTest::newRow("incomplete date") << "05/03" << dt << "pt_BR" << aDate.arg("05/03");
    QTest::newRow("no such hour") << "05/03/2024 25:00" << dt << "pt_BR" << aDate.arg("05/03/2024 25:00");
    // The message quotes the text after its surrounding blanks are removed.
    QTest::newRow("message shows the trimmed text") << " abc " << date << "pt_BR" << aDate.arg("abc");
}

void TestFieldText::invalidText()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, locale);
    QFETCH(QString, message);
    // Bad text must raise std::invalid_argument with the message as UTF-8 in what(); other
    // exception types are not caught here.
    try {
        const QVariant got = ui::valorDoTexto(text, typeOf(type), localeOf(locale));
        // If no exception is thrown, the failure shows what the text was read as.
        QFAIL(qPrintable(QStringLiteral("read as '%1'").arg(got.toString())));
    } catch (const std::invalid_argument& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestFieldText::editTextReadsBack_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("locale");
    QTest::newRow("decimal pt_BR") << QVariant(28000.5) << "pt_BR";
    QTest::newRow("decimal C") << QVariant(-0.125) << "C";
    // Very large and very small doubles test that the edit text keeps full precision through the
    // round trip.
    QTest::newRow("large") << QVariant(1.5e20) << "pt_BR";
    QTest::newRow("tiny") << QVariant(2.5e-7) << "pt_BR";
    QTest::newRow("int") << QVariant(-123456) << "pt_BR";
    QTest::newRow("date") << QVariant(QDate(1999, 12, 31)) << "pt_BR";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 7, 1), QTime(6, 0, 30))) << "C";
    QTest::newRow("date-time at midnight") << QVariant(QDateTime(QDate(2024, 7, 1), QTime(0, 0))) << "pt_BR";
}

// What a focused control shows is what it reads back when the user changes nothing.
void TestFieldText::editTextReadsBack()
{
    QFETCH(QVariant, value);
    QFETCH(QString, locale);
    const QLocale l = localeOf(locale);
    // A grouped mask is passed on purpose. If it were applied, 28000.5 would show as "28.000,5",
    // which reading rejects, and 2.5e-7 would show as "0,0".
    const QString mask = QStringLiteral("###,##0.0");
    // The value's own metatype is used, so an int row goes through the Int path and not Double.
    const QString text = ui::textoDoValor(value, value.metaType(), mask, true, l);
    // The midnight row relies on the date-only text being read back as 00:00 of that day.
    QCOMPARE(ui::valorDoTexto(text, value.metaType(), l), value);
}

// QTEST_APPLESS_MAIN makes no application object, which is enough because these functions only
// convert values.
QTEST_APPLESS_MAIN(TestFieldText)
#include "tst_fieldtext.moc"

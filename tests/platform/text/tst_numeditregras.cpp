// The numeric edit's rules without a widget: reading its text, writing a value, and what each
// typed character does to the text, caret and selection (Brazilian settings unless a row says C).
#include "platform/text/NumEditRegras.h"

#include <QtTest>

#include <cmath>

namespace {

// Rows name the locale "C" or "pt_BR"; anything but "C" gives Portuguese/Brazil.
QLocale localeOf(const QString& nome)
{
    return nome == QLatin1String("C") ? QLocale::c() : QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// Builds the one-character key from a code unit: 8 is Backspace, 3, 22 and 24 are Ctrl+C, Ctrl+V
// and Ctrl+X, and 1 is another control character.
QString ctrl(char16_t c)
{
    return QString(QChar(c));
}

} // namespace

class TestNumEditRegras : public QObject {
    Q_OBJECT
private slots:
    void textoParaValor_data();
    void textoParaValor();
    void menosZeroNaoVira();
    void valorParaTexto_data();
    void valorParaTexto();
    void tecla_data();
    void tecla();
};

void TestNumEditRegras::textoParaValor_data()
{
    // Reading is lenient: digits are kept, the first decimal separator of the locale counts, a
    // minus counts only at index 0, everything else is skipped, and text with no digits reads as
    // 0.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("valor");

    QTest::newRow("thousands separator skipped") << "1.234,5" << "pt_BR" << 1234.5;
    QTest::newRow("letters read as 0") << "abc" << "pt_BR" << 0.0;
    QTest::newRow("lone minus reads 0") << "-" << "pt_BR" << 0.0;
    QTest::newRow("minus zero reads 0") << "-0,00" << "pt_BR" << 0.0;
    QTest::newRow("empty reads 0") << "" << "pt_BR" << 0.0;
    QTest::newRow("negative") << "-12,50" << "pt_BR" << -12.5;
    // Separators after the first are dropped while their digits stay, so "12,5,7" reads 12.57.
    QTest::newRow("only the first separator counts") << "12,5,7" << "pt_BR" << 12.57;
    // In pt_BR the full stop is the grouping character, which is skipped, so "1.5" reads 15.
    QTest::newRow("a full stop is no decimal point in pt_BR") << "1.5" << "pt_BR" << 15.0;
    QTest::newRow("C settings: comma skipped") << "1,234.5" << "C" << 1234.5;
    QTest::newRow("C settings: comma is no decimal point") << "1,5" << "C" << 15.0;
    QTest::newRow("leading separator") << ",5" << "pt_BR" << 0.5;
    QTest::newRow("lone separator") << "," << "pt_BR" << 0.0;
    QTest::newRow("letters and blanks around digits") << " 7 kg" << "pt_BR" << 7.0;
    QTest::newRow("minus not at the start is skipped") << "5-" << "pt_BR" << 5.0;
    // The minus sits at index 1 behind a blank, so it is ignored and the value stays positive.
    QTest::newRow("blank before the minus: not negative") << " -5" << "pt_BR" << 5.0;
    QTest::newRow("minus and separator only") << "-," << "pt_BR" << 0.0;
    // A minus at index 0 counts even when letters separate it from the digits, so "-x3" reads -3.
    QTest::newRow("minus before letters and digits") << "-x3" << "pt_BR" << -3.0;
    QTest::newRow("leading zeros") << "007,10" << "pt_BR" << 7.1;
}

void TestNumEditRegras::textoParaValor()
{
    QFETCH(QString, texto);
    QFETCH(QString, locale);
    QFETCH(double, valor);
    const double lido = numedit::textoParaValor(texto, localeOf(locale));
    // Exact equality, with a 17-digit message so a near miss shows the value actually read.
    QVERIFY2(lido == valor, qPrintable(QString::number(lido, 'g', 17)));
}

// "-0,00" reads as zero, and writing it back gives no minus sign.
void TestNumEditRegras::menosZeroNaoVira()
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const double v = numedit::textoParaValor(u"-0,00", br);
    // v == 0.0 also holds for -0.0, so the written text below is what proves no minus sign
    // survives.
    QVERIFY(v == 0.0);
    QCOMPARE(numedit::valorParaTexto(v, 2, false, br), QStringLiteral("0,00"));
}

void TestNumEditRegras::valorParaTexto_data()
{
    // Each row gives a value, the count of decimals, whether to group thousands, the locale and
    // the expected text.
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<bool>("separador");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("texto");

    QTest::newRow("fixed") << 1234.5 << 2 << false << "pt_BR" << "1234,50";
    QTest::newRow("with thousands separators") << 1234.5 << 2 << true << "pt_BR" << "1.234,50";
    // With no decimals 1234567.891 rounds to 1234568 before grouping.
    QTest::newRow("no decimals, separators") << 1234567.891 << 0 << true << "pt_BR" << "1.234.568";
    QTest::newRow("negative with separators") << -1234.5 << 2 << true << "pt_BR" << "-1.234,50";
    QTest::newRow("rounds half away from zero") << 0.125 << 2 << false << "pt_BR" << "0,13";
    QTest::newRow("negative half away from zero") << -2.5 << 0 << false << "pt_BR" << "-3";
    QTest::newRow("tiny negative shows no minus") << -0.001 << 2 << false << "pt_BR" << "0,00";
    QTest::newRow("C settings") << 1234.5 << 2 << true << "C" << "1,234.50";
    QTest::newRow("three decimals") << 1.5 << 3 << false << "pt_BR" << "1,500";
    QTest::newRow("zero, no decimals") << 0.0 << 0 << true << "pt_BR" << "0";
    // A decimals count of 40 is clamped to 18, so 1.0 shows a point followed by 18 zeros.
    QTest::newRow("decimals past 18 are 18") << 1.0 << 40 << false << "C" << "1.000000000000000000";
}

void TestNumEditRegras::valorParaTexto()
{
    QFETCH(double, valor);
    QFETCH(int, decimais);
    QFETCH(bool, separador);
    QFETCH(QString, locale);
    QFETCH(QString, texto);
    QCOMPARE(numedit::valorParaTexto(valor, decimais, separador, localeOf(locale)), texto);
}

void TestNumEditRegras::tecla_data()
{
    // Each row gives the text, caret, selection length and key, the allowed decimals and locale,
    // then the text, caret and selection expected afterwards, whether it beeps, and whether the
    // key is passed on with the text left unchanged.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selecao");
    QTest::addColumn<QString>("k"); // one character; empty for the null character
    QTest::addColumn<int>("decimais");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("novoTexto");
    QTest::addColumn<int>("novoCursor");
    QTest::addColumn<int>("novaSelecao");
    QTest::addColumn<bool>("bip");
    QTest::addColumn<bool>("repassa");

    const QString br = QStringLiteral("pt_BR");
    // filter
    QTest::newRow("digit typed") << "12" << 2 << 0 << "3" << 2 << br << "123" << 3 << 0 << false << false;
    // The selection starts at the caret and has the given length: "1234" with caret 1 and length 2
    // selects "23", so typing 9 gives "194" with the caret at 2.
    QTest::newRow("digit replaces the selection") << "1234" << 1 << 2 << "9" << 2 << br << "194" << 2 << 0 << false << false;
    // A full stop or a comma both enter the locale's decimal separator.
    QTest::newRow("full stop becomes a comma") << "12" << 2 << 0 << "." << 2 << br << "12," << 3 << 0 << false << false;
    QTest::newRow("comma becomes a full stop in C") << "12" << 2 << 0 << "," << 2 << "C" << "12." << 3 << 0 << false << false;
    QTest::newRow("letter refused") << "12" << 2 << 0 << "a" << 2 << br << "12" << 2 << 0 << true << false;
    QTest::newRow("blank refused") << "12" << 1 << 0 << " " << 2 << br << "12" << 1 << 0 << true << false;
    QTest::newRow("plus refused") << "12" << 0 << 0 << "+" << 2 << br << "12" << 0 << 0 << true << false;
    QTest::newRow("other digits than 0-9 refused") << "12" << 2 << 0 << QString(QChar(0x0663)) << 2 << br << "12" << 2 << 0 << true << false;
    // Backspace and the copy, paste and cut controls are passed on untouched; a null key is too,
    // while other control characters beep.
    QTest::newRow("Backspace passes") << "1,23" << 3 << 0 << ctrl(8) << 2 << br << "1,23" << 3 << 0 << false << true;
    QTest::newRow("Ctrl+C passes") << "1,23" << 0 << 4 << ctrl(3) << 2 << br << "1,23" << 0 << 4 << false << true;
    QTest::newRow("Ctrl+V passes") << "1,23" << 4 << 0 << ctrl(22) << 2 << br << "1,23" << 4 << 0 << false << true;
    QTest::newRow("Ctrl+X passes") << "1,23" << 0 << 4 << ctrl(24) << 2 << br << "1,23" << 0 << 4 << false << true;
    QTest::newRow("other control character refused") << "1,23" << 0 << 0 << ctrl(1) << 2 << br << "1,23" << 0 << 0 << true << false;
    QTest::newRow("null character passes untouched") << "1,23" << 1 << 0 << "" << 2 << br << "1,23" << 1 << 0 << false << true;
    // nothing in front of the minus
    QTest::newRow("digit in front of the minus refused") << "-5" << 0 << 0 << "1" << 2 << br << "-5" << 0 << 0 << true << false;
    QTest::newRow("Backspace in front of the minus refused") << "-5" << 0 << 0 << ctrl(8) << 2 << br << "-5" << 0 << 0 << true << false;
    QTest::newRow("paste in front of the minus refused") << "-5" << 0 << 0 << ctrl(22) << 2 << br << "-5" << 0 << 0 << true << false;
    QTest::newRow("digit after the minus") << "-5" << 1 << 0 << "1" << 2 << br << "-15" << 2 << 0 << false << false;
    QTest::newRow("digit over a selection from position 0") << "-5" << 0 << 1 << "1" << 2 << br << "15" << 1 << 0 << false << false;
    QTest::newRow("in front of a positive value") << "5" << 0 << 0 << "1" << 2 << br << "15" << 1 << 0 << false << false;
    // sign
    QTest::newRow("minus makes a positive value negative") << "12,50" << 2 << 0 << "-" << 2 << br << "-12,50" << 3 << 0 << false << false;
    QTest::newRow("minus again makes it positive") << "-12,50" << 3 << 0 << "-" << 2 << br << "12,50" << 2 << 0 << false << false;
    // A zero value keeps no sign, so minus does nothing and does not beep.
    QTest::newRow("minus on zero changes nothing") << "0,00" << 1 << 0 << "-" << 2 << br << "0,00" << 1 << 0 << false << false;
    // At position 0 of a negative value the minus is removed and the caret stays at 0.
    QTest::newRow("minus at position 0 of a negative value") << "-3" << 0 << 0 << "-" << 2 << br << "3" << 0 << 0 << false << false;
    QTest::newRow("minus at the start of a positive value") << "3" << 0 << 0 << "-" << 2 << br << "-3" << 1 << 0 << false << false;
    QTest::newRow("minus with part selected toggles") << "12,50" << 1 << 2 << "-" << 2 << br << "-12,50" << 2 << 0 << false << false;
    // When the whole text is selected, minus replaces it like any typed character.
    QTest::newRow("minus with all selected replaces it") << "12,50" << 0 << 5 << "-" << 2 << br << "-" << 1 << 0 << false << false;
    QTest::newRow("minus in an empty text") << "" << 0 << 0 << "-" << 2 << br << "-" << 1 << 0 << false << false;
    // decimal separator
    QTest::newRow("separator refused without decimals") << "12" << 2 << 0 << "," << 0 << br << "12" << 2 << 0 << true << false;
    QTest::newRow("full stop refused without decimals") << "12" << 2 << 0 << "." << 0 << br << "12" << 2 << 0 << true << false;
    // A second separator is never inserted: the caret jumps just after the existing one, here from
    // index 1 to 3, and the text stays as it was.
    QTest::newRow("second separator moves the caret behind the first") << "12,50" << 1 << 0 << "," << 2 << br << "12,50" << 3 << 0 << false << false;
    QTest::newRow("second separator from the end") << "12,50" << 5 << 0 << "." << 2 << br << "12,50" << 3 << 0 << false << false;
    QTest::newRow("second separator over part of the text") << "12,50" << 0 << 2 << "," << 2 << br << "12,50" << 3 << 0 << false << false;
    QTest::newRow("separator over all of the text replaces it") << "12,50" << 0 << 5 << "," << 2 << br << "," << 1 << 0 << false << false;
    // Inserting at caret 1 of "12345" would give "1,2345" with four decimals, so the text is cut
    // to two, "1,23", and the caret lands after the separator at 2.
    QTest::newRow("separator cuts what exceeds the decimals") << "12345" << 1 << 0 << "," << 2 << br << "1,23" << 2 << 0 << false << false;
    QTest::newRow("separator with exactly the decimals after it") << "123" << 1 << 0 << "," << 2 << br << "1,23" << 2 << 0 << false << false;
    QTest::newRow("separator at the end") << "123" << 3 << 0 << "," << 2 << br << "123," << 4 << 0 << false << false;
    QTest::newRow("separator cut drops the selection") << "12345" << 1 << 1 << "," << 2 << br << "1,23" << 2 << 0 << false << false;
    // The selected "2" is replaced by the separator, "1,3", which is within two decimals, so
    // nothing is cut.
    QTest::newRow("separator replaces a selection when nothing is cut") << "123" << 1 << 1 << "," << 2 << br << "1,3" << 2 << 0 << false << false;
    QTest::newRow("separator with one decimal") << "1234" << 2 << 0 << "," << 1 << br << "12,3" << 3 << 0 << false << false;
    // decimal limit
    QTest::newRow("digit at the end past the decimals beeps") << "1,23" << 4 << 0 << "4" << 2 << br << "1,23" << 4 << 0 << true << false;
    // Inserting 7 at caret 3 gives "1,273", and the last decimal is dropped to keep two: "1,27"
    // with the caret at 4.
    QTest::newRow("digit between the decimals drops the last one") << "1,23" << 3 << 0 << "7" << 2 << br << "1,27" << 4 << 0 << false << false;
    // Typing 9 right after the separator gives "1,923", which is cut to "1,92", with the caret at
    // 3.
    QTest::newRow("digit just after the separator") << "1,23" << 2 << 0 << "9" << 2 << br << "1,92" << 3 << 0 << false << false;
    QTest::newRow("digit while decimals are missing") << "1,2" << 3 << 0 << "5" << 2 << br << "1,25" << 4 << 0 << false << false;
    QTest::newRow("digit before the separator is free") << "1,23" << 1 << 0 << "5" << 2 << br << "15,23" << 2 << 0 << false << false;
    // Typing over the two selected decimals replaces them, leaving one: "1,4".
    QTest::newRow("digit over selected decimals") << "1,23" << 2 << 2 << "4" << 2 << br << "1,4" << 3 << 0 << false << false;
    QTest::newRow("C settings: digit at the end past the decimals") << "1.5" << 3 << 0 << "4" << 1 << "C" << "1.5" << 3 << 0 << true << false;
    // With no decimals allowed, a digit after a separator already in the text is refused with a
    // beep.
    QTest::newRow("a text with a separator and no decimals allowed") << "1,2" << 3 << 0 << "4" << 0 << br << "1,2" << 3 << 0 << true << false;
}

void TestNumEditRegras::tecla()
{
    QFETCH(QString, texto);
    QFETCH(int, cursor);
    QFETCH(int, selecao);
    QFETCH(QString, k);
    QFETCH(int, decimais);
    QFETCH(QString, locale);
    QFETCH(QString, novoTexto);
    QFETCH(int, novoCursor);
    QFETCH(int, novaSelecao);
    QFETCH(bool, bip);
    QFETCH(bool, repassa);

    // An empty k column stands for the null character QChar().
    const numedit::Tecla t = numedit::aplicaTecla({texto, cursor, selecao}, k.isEmpty() ? QChar() : k.at(0), decimais, localeOf(locale));
    QCOMPARE(t.edicao.texto, novoTexto);
    QCOMPARE(t.edicao.cursor, novoCursor);
    QCOMPARE(t.edicao.selecao, novaSelecao);
    QCOMPARE(t.bip, bip);
    QCOMPARE(t.repassa, repassa);
}

QTEST_APPLESS_MAIN(TestNumEditRegras)
#include "tst_numeditregras.moc"

// Input masks without a widget: a stored value shown through a mask, and where typing goes on.
#include "platform/text/MascaraEntrada.h"

#include <QtTest>

// Both checks call free functions, so no widget or application object is involved.
class TestMascaraEntrada : public QObject {
    Q_OBJECT
private slots:
    void encaixa_data();
    void encaixa();
    void aposUltimoDigitado_data();
    void aposUltimoDigitado();
};

void TestMascaraEntrada::encaixa_data()
{
    // Each row gives a mask, a stored value, whether the value fits, and the display text it must
    // give when it does.
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("cabe");
    QTest::addColumn<QString>("texto");

    const QString placa = QStringLiteral("AAA 9N99");
    // The mask's blank is inserted when the value lacks it and accepted when the value already
    // carries it.
    QTest::newRow("plate stored without its blank") << placa << "QAB1C23" << true << "QAB 1C23";
    QTest::newRow("plate stored with its blank") << placa << "QAB 1C23" << true << "QAB 1C23";
    QTest::newRow("digit in the letter-or-digit place") << placa << "ABC1234" << true << "ABC 1234";
    QTest::newRow("optional positions") << "aaa 0n00" << "BRA2E19" << true << "BRA 2E19";
    // With no blank in the mask, the value's blank lands on a digit place, so the value does not
    // fit.
    QTest::newRow("the value's blank where the mask has none") << "aaa0n00" << "BRA 2E19" << false << "";
    // A literal is added only when a value character follows it: "QAB" stays "QAB", while "QAB1"
    // becomes "QAB 1".
    QTest::newRow("short value: no literal after it") << placa << "QAB" << true << "QAB";
    QTest::newRow("short value: literal before its last character") << placa << "QAB1" << true << "QAB 1";
    QTest::newRow("empty value") << placa << "" << true << "";
    QTest::newRow("no mask") << "" << "qualquer 1" << true << "qualquer 1";
    // Text after ';' only sets the blank character, so a mask with nothing before it leaves the
    // value untouched.
    QTest::newRow("blank character alone is no mask") << ";_" << "x y" << true << "x y";
    QTest::newRow("too long") << placa << "QAB1C234" << false << "";
    QTest::newRow("letter where a digit goes") << placa << "QABXC23" << false << "";
    QTest::newRow("digit where a letter goes") << placa << "1AB1C23" << false << "";
    QTest::newRow("upper-case value under >") << ">AAA 9N99" << "QAB1C23" << true << "QAB 1C23";
    QTest::newRow("lower-case letter under >") << ">AAA 9N99" << "qab1c23" << false << "";
    QTest::newRow("upper-case letter under <") << "<aaa" << "Abc" << false << "";
    // Under '>' letters must be upper case and under '<' lower case; '!' ends the switch, so "cd"
    // passes after it.
    QTest::newRow("! ends the case switch") << ">AA!AA" << "ABcd" << true << "ABcd";
    QTest::newRow("literals carried by the value") << "000.000.000-00;_" << "123.456.789-09" << true << "123.456.789-09";
    QTest::newRow("literals added") << "000.000.000-00;_" << "12345678909" << true << "123.456.789-09";
    QTest::newRow("literal out of its place") << "99-99" << "1-234" << false << "";
    QTest::newRow("date") << "00/00/0000;_" << "05032024" << true << "05/03/2024";
    // The mask's own blank character cannot appear inside a value.
    QTest::newRow("the blank character in the value") << "xxx;_" << "a_b" << false << "";
    QTest::newRow("escaped mask letter is a literal") << "\\A99" << "12" << true << "A12";
    QTest::newRow("escaped literal carried by the value") << "\\A99" << "A12" << true << "A12";
    QTest::newRow("hexadecimal and binary") << "HH:BB" << "aF01" << true << "aF:01";
    QTest::newRow("binary place refuses 2") << "HH:BB" << "aF02" << false << "";
    QTest::newRow("D refuses zero") << "D99" << "012" << false << "";
    QTest::newRow("# takes a sign") << "#99" << "-12" << true << "-12";
    // The brackets take no value character, so "[AA]9" is filled by three characters: A, B and 1.
    QTest::newRow("reserved brackets take no place") << "[AA]9" << "AB1" << true << "AB1";
    QTest::newRow("X takes any printable character") << "XXXX" << "a-b!" << true << "a-b!";
}

void TestMascaraEntrada::encaixa()
{
    QFETCH(QString, mascara);
    QFETCH(QString, valor);
    QFETCH(bool, cabe);
    QFETCH(QString, texto);
    // The result is empty when the value does not fit; the text is compared only when it does.
    const std::optional<QString> r = text::encaixaNaMascara(mascara, valor);
    QCOMPARE(r.has_value(), cabe);
    if (cabe)
        QCOMPARE(*r, texto);
}

void TestMascaraEntrada::aposUltimoDigitado_data()
{
    // The expected position is just after the last typed character of the display text; blanks
    // count as empty places, and literals after that character are not counted.
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("exibido");
    QTest::addColumn<int>("posicao");

    QTest::newRow("nothing typed") << "AAA 9N99" << "        " << 0;
    QTest::newRow("up to a literal") << "AAA 9N99" << "BRA     " << 3;
    QTest::newRow("past a literal") << "AAA 9N99" << "BRA 2   " << 5;
    // Gaps before the last typed character do not matter: the '2' at index 4 gives 5.
    QTest::newRow("a gap before the last one") << "AAA 9N99;_" << "B_A 2___" << 5;
    QTest::newRow("all typed") << "AAA 9N99" << "BRA 2E19" << 8;
    // The '/' at index 2 follows the last typed digit and is not counted, so the answer is 2.
    QTest::newRow("own blank character") << "00/00/0000;_" << "05/__/____" << 2;
}

void TestMascaraEntrada::aposUltimoDigitado()
{
    QFETCH(QString, mascara);
    QFETCH(QString, exibido);
    QFETCH(int, posicao);
    QCOMPARE(text::aposUltimoDigitado(mascara, exibido), posicao);
}

// The functions under test need no application object, so QTEST_APPLESS_MAIN is enough.
QTEST_APPLESS_MAIN(TestMascaraEntrada)
#include "tst_mascaraentrada.moc"

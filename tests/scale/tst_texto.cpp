// The scale unit's text helpers, the plate mask, and the parameter record's mappings.
#include "scale/Parametros.h"
#include "scale/Texto.h"

#include <QtTest>

class TestTexto : public QObject {
    Q_OBJECT
private slots:
    void trimming_data();
    void trimming();
    void alignRight_data();
    void alignRight();
    void plateMask_data();
    void plateMask();
    void parity_data();
    void parity();
    void flowControl_data();
    void flowControl();
    void portNames();
    void resetValues();
    void fieldsByName();
};

void TestTexto::trimming_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("both");
    // Only spaces count as blanks: the tab row comes back unchanged from all three helpers.
    QTest::newRow("both sides") << "  ab c  " << "  ab c" << "ab c  " << "ab c";
    QTest::newRow("tabs are no blanks") << "\tab\t" << "\tab\t" << "\tab\t" << "\tab\t";
    QTest::newRow("only blanks") << "   " << "" << "" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void TestTexto::trimming()
{
    QFETCH(QString, text);
    QFETCH(QString, right);
    QFETCH(QString, left);
    QFETCH(QString, both);
    QCOMPARE(scale::retiraEspacosDireita(text), right);
    QCOMPARE(scale::retiraEspacosEsquerda(text), left);
    QCOMPARE(scale::retiraEspacos(text), both);
}

void TestTexto::alignRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("4 characters to 10") << "1500" << 10 << "      1500";
    // The 12-character text exceeds the width of 10, so it comes back trimmed to "123456789 1"
    // with no padding.
    QTest::newRow("12 characters come back trimmed, unpadded") << " 123456789 1" << 10 << "123456789 1";
    // "  12" has length 4, so 6 blanks are added before the trimmed "12", which makes 8 characters
    // rather than 10.
    QTest::newRow("padding counts the text before trimming") << "  12" << 10 << "      12";
    QTest::newRow("exact width") << "1234567890" << 10 << "1234567890";
    QTest::newRow("width 0") << "12" << 0 << "12";
    // An empty text at width 3 gives three blanks.
    QTest::newRow("repeat char") << "" << 3 << "   ";
}

void TestTexto::alignRight()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(scale::alinhaDireita(text, width), expected);
    // A negative count gives an empty string.
    QCOMPARE(scale::replicaCaracter(QLatin1Char('*'), -2), QString());
    QCOMPARE(scale::replicaCaracter(QLatin1Char('*'), 3), QStringLiteral("***"));
}

void TestTexto::plateMask_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("qtMask");
    // A known state code gives the spaced mask. The Qt form maps l to a, 9 to 0 and a to n.
    QTest::newRow("state code") << "MS" << "" << "lll 9a99" << "aaa 0n00";
    QTest::newRow("last state code") << "TO" << "ABC1D23" << "lll 9a99" << "aaa 0n00";
    // The state code must match its case exactly, so "ms" falls back to the unspaced mask even for
    // a spaced plate.
    QTest::newRow("state code in lower case does not match") << "ms" << "ABC 1234" << "lll9a99" << "aaa0n00";
    QTest::newRow("unknown state code") << "XX" << "ABC 1234" << "lll9a99" << "aaa0n00";
    // Without a state, the plate's fifth character decides: '1' in "ABC 1234" gives the spaced
    // mask, and 'D' in "ABC1D23" gives the unspaced one.
    QTest::newRow("no state, fifth character a digit") << "" << "ABC 1234" << "lll 9a99" << "aaa 0n00";
    QTest::newRow("no state, fifth character a letter") << "" << "ABC1D23" << "lll9a99" << "aaa0n00";
    QTest::newRow("no state, short plate") << "" << "ABC" << "lll9a99" << "aaa0n00";
    QTest::newRow("both empty") << "" << "" << "lll9a99" << "aaa0n00";
}

void TestTexto::plateMask()
{
    QFETCH(QString, uf);
    QFETCH(QString, plate);
    QFETCH(QString, mask);
    QFETCH(QString, qtMask);
    QCOMPARE(scale::mascaraPlaca(uf, plate), mask);
    QCOMPARE(scale::mascaraPlacaQt(uf, plate), qtMask);
}

void TestTexto::parity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Case is ignored, accents included, and a decomposed Í matches too. IMPAR without the accent,
    // the empty text and the padded text all give ppEspaco.
    QTest::newRow("NENHUM") << "NENHUM" << int(scale::ppNenhum);
    QTest::newRow("par in lower case") << "par" << int(scale::ppPar);
    QTest::newRow("ÍMPAR") << "ÍMPAR" << int(scale::ppImpar);
    QTest::newRow("ímpar in mixed case") << "ímPar" << int(scale::ppImpar);
    QTest::newRow("decomposed accent") << QStringLiteral("I\u0301mpar") << int(scale::ppImpar);
    QTest::newRow("without the accent") << "IMPAR" << int(scale::ppEspaco);
    QTest::newRow("MARCA") << "Marca" << int(scale::ppMarca);
    QTest::newRow("ESPAÇO") << "ESPAÇO" << int(scale::ppEspaco);
    QTest::newRow("empty") << "" << int(scale::ppEspaco);
    QTest::newRow("padded") << " PAR" << int(scale::ppEspaco);
}

void TestTexto::parity()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(scale::paridadeDoTexto(text)), value);
}

void TestTexto::flowControl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Only hardware and software are recognised, in any case. Anything else, XON/XOFF included,
    // gives cfNenhum.
    QTest::newRow("hardware") << "hardware" << int(scale::cfHardware);
    QTest::newRow("SOFTWARE") << "SOFTWARE" << int(scale::cfSoftware);
    QTest::newRow("NENHUM") << "NENHUM" << int(scale::cfNenhum);
    QTest::newRow("XON/XOFF") << "XON/XOFF" << int(scale::cfNenhum);
    QTest::newRow("empty") << "" << int(scale::cfNenhum);
}

void TestTexto::flowControl()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(scale::controleFluxoDoTexto(text)), value);
}

void TestTexto::portNames()
{
    QCOMPARE(scale::nomePortaMaiusculo(QStringLiteral("com3")), QStringLiteral("COM3"));
    // The device path comes back with its case unchanged.
    QCOMPARE(scale::nomePortaMaiusculo(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

void TestTexto::resetValues()
{
    const scale::TParametrizacaoPeriferico p = scale::parametrosIniciais();
    QVERIFY(!p.Parametrizado);
    QCOMPARE(p.UtilizaEstabilizacaoBalanca, 1);
    QCOMPARE(p.UtilizaEstabilizacaoBalancao, 1);
    // every other field is empty, false or 0
    for (const QString& campo : scale::camposParametros()) {
        if (campo.startsWith(QLatin1String("UtilizaEstabilizacao")))
            continue;
        const QString v = scale::valorCampoParametro(p, campo);
        QVERIFY2(v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("ppNenhum") || v == QLatin1String("cfNenhum"),
                 qPrintable(campo + QLatin1Char('=') + v));
    }
}

void TestTexto::fieldsByName()
{
    const QStringList campos = scale::camposParametros();
    // The list holds 94 fields in a fixed order, starting with Parametrizado and ending with
    // id_parametro_balanca, with no name repeated.
    QCOMPARE(campos.size(), 94);
    QCOMPARE(campos.first(), QStringLiteral("Parametrizado"));
    QCOMPARE(campos.last(), QStringLiteral("id_parametro_balanca"));
    QCOMPARE(QStringList(campos).removeDuplicates(), 0);

    scale::TParametrizacaoPeriferico p;
    QString erro;
    QVERIFY(scale::defineCampoParametro(p, QStringLiteral("TipoRotinaBalanca"), QStringLiteral("TOLEDO")));
    QVERIFY(scale::defineCampoParametro(p, QStringLiteral("CaracterInicio"), QStringLiteral("2")));
    QVERIFY(scale::defineCampoParametro(p, QStringLiteral("BitsParada"), QStringLiteral("1.5")));
    QVERIFY(scale::defineCampoParametro(p, QStringLiteral("Paridade"), QStringLiteral("ppImpar")));
    // ControleFluxo also accepts a number: 2 maps to cfSoftware.
    QVERIFY(scale::defineCampoParametro(p, QStringLiteral("ControleFluxo"), QStringLiteral("2")));
    QVERIFY(scale::defineCampoParametro(p, QStringLiteral("ArmazenaBuffer"), QStringLiteral("true")));
    QVERIFY(scale::defineCampoParametro(p, QStringLiteral("balancaIpPorta"), QStringLiteral("40000")));
    QCOMPARE(p.TipoRotinaBalanca, QStringLiteral("TOLEDO"));
    QCOMPARE(p.CaracterInicio, 2);
    QCOMPARE(p.BitsParada, 1.5);
    QCOMPARE(p.Paridade, scale::ppImpar);
    QCOMPARE(p.ControleFluxo, scale::cfSoftware);
    QVERIFY(p.ArmazenaBuffer);
    QCOMPARE(p.balancaIpPorta, 40000);

    QVERIFY(!scale::defineCampoParametro(p, QStringLiteral("NaoExiste"), QStringLiteral("1"), &erro));
    QVERIFY(erro.contains(QLatin1String("NaoExiste")));
    QVERIFY(!scale::defineCampoParametro(p, QStringLiteral("CaracterInicio"), QStringLiteral("dois"), &erro));
    // 40000 is refused for TamanhoLombo, while balancaIpPorta accepts 40000 above.
    QVERIFY(!scale::defineCampoParametro(p, QStringLiteral("TamanhoLombo"), QStringLiteral("40000"), &erro));
    QVERIFY(!scale::defineCampoParametro(p, QStringLiteral("ArmazenaBuffer"), QStringLiteral("sim"), &erro));
    QVERIFY(!scale::defineCampoParametro(p, QStringLiteral("Paridade"), QStringLiteral("ppOutra"), &erro));
    // every field reads back what it was given
    for (const QString& campo : campos) {
        const QString v = scale::valorCampoParametro(p, campo);
        // Each field is written back into a fresh copy, so a round trip cannot be masked by
        // another field's earlier write.
        scale::TParametrizacaoPeriferico q = p;
        QVERIFY2(scale::defineCampoParametro(q, campo, v, &erro), qPrintable(erro));
        QCOMPARE(scale::valorCampoParametro(q, campo), v);
    }
}

QTEST_GUILESS_MAIN(TestTexto)
#include "tst_texto.moc"

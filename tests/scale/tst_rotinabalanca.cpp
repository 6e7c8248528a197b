// TBalanca, the generic reader: one table of reading sequences over its modes, the frame
// assembler, and the readers' regional number conversion. Brazilian regional settings.
#include "scale/U_RotinaBalanca.h"

#include <QtTest>

using scale::TBalanca;

namespace {

const QString STX = QStringLiteral("\x02");
const QString CR = QStringLiteral("\r");

// The demo indicator's frame: STX, status, 6-digit weight, 6-digit tare, CR.
QString quadro(const QString& status, int peso)
{
    // Worked example: quadro("E", 18420) gives STX, "E", "018420", "000000", CR. That is 15
    // characters, with the status at position 2 and the weight at positions 3 to 8 when STX is
    // counted as position 1. kDemo and TamanhoBuffer=15 below rely on these positions.
    return STX + status + QStringLiteral("%1").arg(peso, 6, 10, QLatin1Char('0')) + QStringLiteral("000000") + CR;
}

// "Name=value,Name=value" over TBalanca's properties.
void configura(TBalanca& b, const QString& config)
{
    // SkipEmptyParts lets an empty config set nothing and makes a trailing comma harmless.
    for (const QString& par : config.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString nome = par.section(QLatin1Char('='), 0, 0).trimmed();
        // Everything after the first '=' is the value. CaracterPesoEstavel takes it as text, and
        // every other setter takes its toInt, which is 0 for text that is not a number.
        const QString valor = par.section(QLatin1Char('='), 1);
        const qint16 n = qint16(valor.toInt());
        // A name missing from this chain fails the test, so a misspelt property in a data row
        // cannot pass silently as a default.
        if (nome == QLatin1String("PosicaoCaracterEstabilizacao")) b.setPosicaoCaracterEstabilizacao(n);
        else if (nome == QLatin1String("CaracterPesoEstavel")) b.setCaracterPesoEstavel(valor);
        else if (nome == QLatin1String("PosicaoInicioPeso")) b.setPosicaoInicioPeso(n);
        else if (nome == QLatin1String("TamanhoPeso")) b.setTamanhoPeso(n);
        else if (nome == QLatin1String("CasasDecimaisPeso")) b.setCasasDecimaisPeso(n);
        else if (nome == QLatin1String("UtilizaEstabilizacaoBalanca")) b.setUtilizaEstabilizacaoBalanca(n);
        else if (nome == QLatin1String("QuantidadeVerificacoesPeso")) b.setQuantidadeVerificacoesPeso(n);
        else if (nome == QLatin1String("UtilizaProtocoloPrt1")) b.setUtilizaProtocoloPrt1(n != 0);
        else if (nome == QLatin1String("ProtocoloCapturaPeso")) b.setProtocoloCapturaPeso(n);
        else if (nome == QLatin1String("TamanhoBuffer")) b.setTamanhoBuffer(n);
        else if (nome == QLatin1String("FormaEnvioPeso")) b.setFormaEnvioPeso(n);
        else if (nome == QLatin1String("PosicaoInicioIndicadorPesagem")) b.setPosicaoInicioIndicadorPesagem(n);
        else if (nome == QLatin1String("CaracterInicioString")) b.setCaracterInicioString(valor.toInt());
        else QFAIL(qPrintable(QStringLiteral("unknown property ") + nome));
    }
}

// The demo station's generic layout: weight at 3 (6 digits), status at 2.
const QString kDemo = QStringLiteral(
    "PosicaoCaracterEstabilizacao=2,CaracterPesoEstavel=E,PosicaoInicioPeso=3,TamanhoPeso=6,CasasDecimaisPeso=0,"
    "UtilizaEstabilizacaoBalanca=1,QuantidadeVerificacoesPeso=3");
// Repetition mode with a count of 3: the reading starts at weight 0, so the first 1000 differs and
// counts 0, and the fourth identical reading reaches 3 and is stable.
const QString kRepeticao = QStringLiteral(
    "PosicaoCaracterEstabilizacao=2,CaracterPesoEstavel=E,PosicaoInicioPeso=3,TamanhoPeso=6,"
    "UtilizaEstabilizacaoBalanca=0,QuantidadeVerificacoesPeso=3");

} // namespace

class TestRotinaBalanca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readings_data();
    void readings();
    void countersAfterReadings();
    void remainingPointDependsOnLocale();
    void assembler_data();
    void assembler();
    void assemblerCutsBufferWithoutStart();
    void constructionIsZero();
    void restartForgetsEarlierReadings();

private:
    // A default-constructed QLocale copies the default locale current when the test object is
    // built, before initTestCase changes it, so cleanupTestCase puts that one back.
    QLocale saved_;
};

void TestRotinaBalanca::initTestCase()
{
    // pt_BR has a decimal comma and a thousands point, and the conversion rows below depend on
    // that.
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
}

void TestRotinaBalanca::cleanupTestCase()
{
    QLocale::setDefault(saved_);
}

void TestRotinaBalanca::readings_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<QString>("stable");      // one character per reading: S stable, - not
    QTest::addColumn<QString>("processed");   // P StringProcessada, - not

    // The status sits at position 2 of each frame, so only the frame whose status is E is stable,
    // while every frame's weight is still read.
    QTest::newRow("character mode: the indicator's E is stable, M is not")
        << kDemo << QStringList{quadro("M", 18400), quadro("E", 18420), quadro("M", 18430)}
        << QList<double>{18400, 18420, 18430} << "-S-" << "PPP";
    QTest::newRow("character mode: no stability character, repetitions do not count")
        << kDemo << QStringList{quadro("M", 500), quadro("M", 500), quadro("M", 500), quadro("M", 500), quadro("M", 500)}
        << QList<double>{500, 500, 500, 500, 500} << "-----" << "PPPPP";
    // Position 40 lies beyond the 15-character frame, so the stability character read there is
    // empty, and no CaracterPesoEstavel is set.
    QTest::newRow("character mode: empty character beyond the end is always stable")
        << "PosicaoCaracterEstabilizacao=40,PosicaoInicioPeso=3,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=1"
        << QStringList{quadro("M", 700), quadro("M", 800)} << QList<double>{700, 800} << "SS" << "PP";
    QTest::newRow("repetition mode: stable at the fourth identical reading")
        << kRepeticao << QStringList{quadro("M", 1000), quadro("M", 1000), quadro("M", 1000), quadro("M", 1000), quadro("M", 1000)}
        << QList<double>{1000, 1000, 1000, 1000, 1000} << "---SS" << "PPPPP";
    // Traced: 1000 counts 0, 1, 2, then 1001 resets to 0, and three more 1001s reach 3 at the
    // seventh reading.
    QTest::newRow("repetition mode: the smallest change resets the count")
        << kRepeticao
        << QStringList{quadro("M", 1000), quadro("M", 1000), quadro("M", 1000), quadro("M", 1001), quadro("M", 1001),
                       quadro("M", 1001), quadro("M", 1001)}
        << QList<double>{1000, 1000, 1000, 1001, 1001, 1001, 1001} << "------S" << "PPPPPPP";
    QTest::newRow("repetition mode: the indicator's character is ignored")
        << kRepeticao << QStringList{quadro("E", 1000), quadro("E", 2000)} << QList<double>{1000, 2000} << "--" << "PP";
    // 9 first differs from the initial 0, and with a required count of 0 the later equal readings
    // still never report stable.
    QTest::newRow("repetition mode with a count of 0 never stabilises")
        << "PosicaoInicioPeso=3,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=0,QuantidadeVerificacoesPeso=0"
        << QStringList{quadro("E", 9), quadro("E", 9), quadro("E", 9), quadro("E", 9)} << QList<double>{9, 9, 9, 9} << "----"
        << "PPPP";
    // With a count of 1, a first reading of 0 already equals the starting weight 0, so it is
    // stable at once, and 5 then breaks the run.
    QTest::newRow("first reading 0 counts as identical to the initial 0")
        << "PosicaoInicioPeso=3,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=0,QuantidadeVerificacoesPeso=1"
        << QStringList{quadro("M", 0), quadro("M", 5)} << QList<double>{0, 5} << "S-" << "PP";
    // a weight field that is not a number keeps the previous weight, never as stable and never
    // as a repetition of it, whatever the stability position holds
    QTest::newRow("a minus sign keeps the previous weight, is no repetition and not stable")
        << "PosicaoInicioPeso=3,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=0,QuantidadeVerificacoesPeso=2"
        << QStringList{quadro("M", 100), quadro("M", 100), STX + QStringLiteral("M-00100000000") + CR, quadro("M", 100)}
        << QList<double>{100, 100, 100, 100} << "---S" << "PPPP";
    // The weight field "01A500" holds a letter, so 2500 is kept, and the M status would not be
    // stable anyway.
    QTest::newRow("a letter keeps the previous weight")
        << kDemo << QStringList{quadro("E", 2500), STX + QStringLiteral("M01A500000000") + CR}
        << QList<double>{2500, 2500} << "S-" << "PP";
    // The second text has only blanks in the weight field, and the third, STX plus "E", ends
    // before the weight position.
    QTest::newRow("an empty weight field keeps the previous weight, not stable")
        << kDemo << QStringList{quadro("E", 2500), STX + QStringLiteral("E      ") + CR, STX + QStringLiteral("E")}
        << QList<double>{2500, 2500, 2500} << "S--" << "PPP";
    QTest::newRow("blanks between digits keep the previous weight, not stable")
        << kDemo << QStringList{quadro("E", 2500), STX + QStringLiteral("E18 420000000") + CR} << QList<double>{2500, 2500}
        << "S-" << "PP";
    // Each garbled text keeps 18400 but is never reported stable, even where position 2 holds E.
    // The closing genuine M frame is unstable because of its status.
    QTest::newRow("line noise with the stable character never confirms the old weight")
        << kDemo
        << QStringList{quadro("M", 18400), STX + QStringLiteral("E#~x@!?000000") + CR, STX + QStringLiteral("E1-8.4*0") + CR,
                       QString::fromLatin1("\x7f" "E" "\xf8\x80\x1e\xfe\x98\x06\r"), quadro("M", 18400)}
        << QList<double>{18400, 18400, 18400, 18400, 18400} << "-----" << "PPPPP";
    // Count 2 traced: 700 counts 0 and 700 counts 1. The two noisy texts neither add nor reset, so
    // the last 700 reaches 2 and is stable.
    QTest::newRow("repetition mode: noise between equal readings is no repetition")
        << "PosicaoInicioPeso=3,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=0,QuantidadeVerificacoesPeso=2"
        << QStringList{quadro("M", 700), quadro("M", 700), STX + QStringLiteral("M7?0?0?000000") + CR,
                       STX + QStringLiteral("MABCDEF000000") + CR, quadro("M", 700)}
        << QList<double>{700, 700, 700, 700, 700} << "----S" << "PPPPP";
    // With protocol 1 the first proper frame is stable despite its M, but the text whose weight
    // field is "0x0y20" keeps 10 and is not.
    QTest::newRow("protocol 1 does not make a text that is not a number stable")
        << kRepeticao + QStringLiteral(",UtilizaProtocoloPrt1=1")
        << QStringList{quadro("M", 10), STX + QStringLiteral("M0x0y20000000") + CR} << QList<double>{10, 10} << "S-" << "PP";
    // The weight field "  1842" has leading blanks and reads as 1842.
    QTest::newRow("leading blanks are fine")
        << kDemo << QStringList{STX + QStringLiteral("E  1842000000") + CR} << QList<double>{1842} << "S" << "P";
    // Positions 1 to 7 give "0012345", which is 12345. Two implied decimals make it 123.45, and
    // position 8 holds the E.
    QTest::newRow("two implied decimals: 0012345 is 123.45 kg")
        << "PosicaoInicioPeso=1,TamanhoPeso=7,CasasDecimaisPeso=2,PosicaoCaracterEstabilizacao=8,CaracterPesoEstavel=E,"
           "UtilizaEstabilizacaoBalanca=1"
        << QStringList{QStringLiteral("0012345E")} << QList<double>{123.45} << "S" << "P";
    // "1.842,0" becomes "18420" and "18.420," becomes "18420". With one implied decimal both give
    // 1842.
    QTest::newRow("a decimal comma and a thousands point are removed before the scaling")
        << "PosicaoInicioPeso=1,TamanhoPeso=7,CasasDecimaisPeso=1,UtilizaEstabilizacaoBalanca=1"
        << QStringList{QStringLiteral("1.842,0"), QStringLiteral("18.420,")} << QList<double>{1842, 1842} << "--" << "PP";
    // In "\nE018420" the weight counted without the break is "018420", and stability position 2
    // counted with it is E. In "E\n018430" position 2 is the break, so that reading is not stable.
    QTest::newRow("the weight position counts without line breaks, the stability one with them")
        << "PosicaoCaracterEstabilizacao=2,CaracterPesoEstavel=E,PosicaoInicioPeso=2,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=1"
        << QStringList{QStringLiteral("\nE018420"), QStringLiteral("E\n018430")} << QList<double>{18420, 18430} << "S-"
        << "PP";
    // "\x02E04" is 4 characters against a required 15, so it is not processed and 3000 is kept.
    // The 15-character frame after it is accepted.
    QTest::newRow("length filter rejects and keeps the previous weight, not stable")
        << kDemo + QStringLiteral(",TamanhoBuffer=15")
        << QStringList{quadro("E", 3000), QStringLiteral("\x02E04"), quadro("M", 3100)} << QList<double>{3000, 3000, 3100}
        << "S--" << "P-P";
    QTest::newRow("protocol 1 makes every accepted reading stable")
        << kRepeticao + QStringLiteral(",UtilizaProtocoloPrt1=1") << QStringList{quadro("M", 10), quadro("M", 20)}
        << QList<double>{10, 20} << "SS" << "PP";
    // The token at position 1 together with its blank sets where the weight starts. A new token
    // (12, then 13) reads 0 stable, and a repeated token reads the weight that follows it.
    QTest::newRow("sequence indicator: a new sequence reads 0 stable, then the weight after the token")
        << "FormaEnvioPeso=1,PosicaoInicioIndicadorPesagem=1,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=1,"
           "PosicaoCaracterEstabilizacao=1,CaracterPesoEstavel=E"
        << QStringList{QStringLiteral("12 001500"), QStringLiteral("12 001500"), QStringLiteral("12 001600"),
                       QStringLiteral("13 002000")}
        << QList<double>{0, 1500, 1600, 0} << "SSSS" << "PPPP";
    // The first two identical brackets are neither processed nor weighed. The third is taken as
    // 1234.5, with a point as the decimal separator even under pt_BR.
    QTest::newRow("protocol 2: the same value three times running is taken, not stable before")
        << "ProtocoloCapturaPeso=2,UtilizaEstabilizacaoBalanca=1"
        << QStringList{QStringLiteral("[1234.5]"), QStringLiteral("[1234.5]"), QStringLiteral("[1234.5]"),
                       QStringLiteral("[1234.5]")}
        << QList<double>{0, 0, 1234.5, 1234.5} << "--SS" << "--PP";
    // Unlike the character rows, the text that is not a number here drops the weight to 0 and is
    // not processed.
    QTest::newRow("protocol 2: a value that is not a number is not stable")
        << "ProtocoloCapturaPeso=2,UtilizaEstabilizacaoBalanca=1"
        << QStringList{QStringLiteral("[5]"), QStringLiteral("[5]"), QStringLiteral("[5]"), QStringLiteral("[5x]")}
        << QList<double>{0, 0, 5, 0} << "--S-" << "--P-";
    // The third "[U-12]" is processed with -12 but not stable, and "[-12]" without the U is
    // stable.
    QTest::newRow("protocol 2: a leading U is a weight in motion")
        << "ProtocoloCapturaPeso=2,UtilizaEstabilizacaoBalanca=1"
        << QStringList{QStringLiteral("[U-12]"), QStringLiteral("[U-12]"), QStringLiteral("[U-12]"), QStringLiteral("[-12]")}
        << QList<double>{0, 0, -12, -12} << "---S" << "--PP";
    // None of these four is processed, so the weight stays at its initial 0.
    QTest::newRow("protocol 2: brackets, points and a late U are screened out")
        << "ProtocoloCapturaPeso=2,UtilizaEstabilizacaoBalanca=1"
        << QStringList{QStringLiteral("[[5]"), QStringLiteral("[1.2.3]"), QStringLiteral("[5U]"), QStringLiteral("[]")}
        << QList<double>{0, 0, 0, 0} << "----" << "----";
}

void TestRotinaBalanca::readings()
{
    QFETCH(QString, config);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, weights);
    QFETCH(QString, stable);
    QFETCH(QString, processed);
    // Each reading needs its own expected weight. The stable and processed strings are indexed the
    // same way in the loop below.
    QCOMPARE(weights.size(), texts.size());

    TBalanca b;
    configura(b, config);
    // The state is checked after every single reading, so each data row describes the sequence
    // step by step.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        b.processarString(texts.at(i));
        const QByteArray where = QByteArray("reading ") + QByteArray::number(i + 1);
        // Adding 1 to both sides avoids qFuzzyCompare's known failure when one operand is 0.0.
        QVERIFY2(qFuzzyCompare(1 + b.Peso(), 1 + weights.at(i)),
                 where + ": weight " + QByteArray::number(b.Peso(), 'g', 12) + " expected " + QByteArray::number(weights.at(i)));
        QVERIFY2(b.PesoEstavel() == (stable.at(i) == QLatin1Char('S')), where + ": stability");
        QVERIFY2(b.StringProcessada() == (processed.at(i) == QLatin1Char('P')), where + ": processed");
    }
}

void TestRotinaBalanca::countersAfterReadings()
{
    TBalanca b;
    configura(b, kRepeticao);
    for (int i = 0; i < 4; ++i)
        b.processarString(quadro("M", 700));
    // Four readings of 700: the first differs from the initial 0, and the next three raise the
    // counter to 3.
    QCOMPARE(b.QuantidadeVezesPesoVerificado, 3);
    b.processarString(quadro("M", 701));
    // A change of 1 kg resets the counter to 0.
    QCOMPARE(b.QuantidadeVezesPesoVerificado, 0);

    // the sequence token moves the weight field on every reading
    TBalanca s;
    configura(s, QStringLiteral("FormaEnvioPeso=1,PosicaoInicioIndicadorPesagem=3,TamanhoPeso=4"));
    s.processarString(QStringLiteral("xx7 0042"));
    // The token "7" and its blank give a length of 2, so the weight starts at 3 + 2 = 5, which is
    // "0042".
    QCOMPARE(s.TamanhoIndicadorPesagem(), qint16(2));
    QCOMPARE(s.PosicaoInicioPeso(), qint16(5));
    QCOMPARE(s.vSeqPesagemAnterior, 7.0);
}

void TestRotinaBalanca::remainingPointDependsOnLocale()
{
    // "18.4.2": the first point goes, the one left is a decimal point only where the regional
    // decimal separator is a point
    const QString text = QStringLiteral("18.4.2");
    const QString config = QStringLiteral("PosicaoInicioPeso=1,TamanhoPeso=6,UtilizaEstabilizacaoBalanca=0");
    TBalanca br;
    configura(br, config);
    br.processarString(quadro("E", 0));
    br.processarString(text);
    // Under pt_BR, "18.4.2" loses its first point and becomes "184.2". The remaining point is not
    // the decimal separator there, so the text is not a number and the earlier 0 stays.
    QCOMPARE(br.Peso(), 0.0);

    QLocale::setDefault(QLocale::c());
    TBalanca c;
    configura(c, config);
    c.processarString(text);
    // In the C locale the same "184.2" converts directly.
    QCOMPARE(c.Peso(), 184.2);
    // The pt_BR default is restored because later test functions in this object expect it.
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
}

void TestRotinaBalanca::assembler_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("frames");   // result of each chunk

    // Start code 2 is STX. Once 5 characters follow it, the frame comes back without the STX.
    QTest::newRow("frame in one chunk") << 5 << 2 << QStringList{STX + "ABCDE"} << QStringList{"ABCDE"};
    // "zz" before the start is discarded. Nothing comes back until the fifth character after STX
    // arrives, and the extra "x" stays buffered.
    QTest::newRow("frame in pieces") << 5 << 2 << QStringList{"zz" + STX + "AB", "C", "DEx"} << QStringList{"", "", "ABCDE"};
    QTest::newRow("garbage before the start is dropped")
        << 3 << 2 << QStringList{"garbage" + STX + "12", "3" + STX + "456"} << QStringList{"", "123"};
    // After "123" is returned, the leftover STX and "45" begin the next frame, which "6"
    // completes.
    QTest::newRow("the next frame comes from what is left")
        << 3 << 2 << QStringList{STX + "123" + STX + "45", "6"} << QStringList{"123", "456"};
    QTest::newRow("no start character gives nothing") << 3 << 2 << QStringList{"123456789"} << QStringList{""};
    // A size of 0 behaves as 25: 24 characters are not enough, and the "b" completes the frame.
    QTest::newRow("size 0 means 25") << 0 << 2 << QStringList{STX + QString(24, 'a'), "b"} << QStringList{"", QString(24, 'a') + "b"};
}

void TestRotinaBalanca::assembler()
{
    QFETCH(int, size);
    QFETCH(int, start);
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, frames);
    TBalanca b;
    b.setTamanhoBuffer(qint16(size));
    b.setCaracterInicioString(start);
    // Each chunk's return value is compared, so an empty expected string means the frame is still
    // incomplete.
    for (qsizetype i = 0; i < chunks.size(); ++i)
        QCOMPARE(b.geraStringLeitura(chunks.at(i)), frames.at(i));
}

void TestRotinaBalanca::assemblerCutsBufferWithoutStart()
{
    // 300 characters without a start character: only the last 200 stay
    TBalanca b;
    b.setCaracterInicioString(2);
    QString noise;
    for (int i = 0; i < 300; ++i)
        noise += QChar('a' + i % 26);
    QCOMPARE(b.geraStringLeitura(noise), QString());
    // With no start character the buffer is cut to its last 200 characters instead of growing.
    QCOMPARE(b.bufferLeitura(), noise.right(200));
    // a start then waits for its frame, with the noise before it dropped
    QCOMPARE(b.geraStringLeitura(STX + QString(24, 'x')), QString());
    // Everything before the STX is dropped, and the STX waits in the buffer with its partial
    // frame.
    QCOMPARE(b.bufferLeitura(), STX + QString(24, 'x'));
    QCOMPARE(b.geraStringLeitura(QStringLiteral("y")), QString(24, 'x') + "y");
    // a long stream of noise never grows the buffer beyond the limit
    for (int i = 0; i < 100; ++i) {
        b.geraStringLeitura(noise.left(100));
        QVERIFY(b.bufferLeitura().size() <= 200);
    }
    // With the default size of 25, the new STX starts a frame and 25 characters complete it,
    // whatever noise was buffered before.
    QCOMPARE(b.geraStringLeitura(STX + QString(25, 'f')), QString(25, 'f'));
    // frames longer than 200 characters can still complete
    TBalanca longo;
    longo.setTamanhoBuffer(300);
    longo.setCaracterInicioString(2);
    QCOMPARE(longo.geraStringLeitura(noise + STX + QString(150, 'g')), QString());
    QCOMPARE(longo.geraStringLeitura(QString(150, 'h')), QString(150, 'g') + QString(150, 'h'));
}

void TestRotinaBalanca::constructionIsZero()
{
    TBalanca b;
    QCOMPARE(b.Peso(), 0.0);
    QVERIFY(!b.PesoEstavel());
    QVERIFY(!b.StringProcessada());
    QCOMPARE(b.PosicaoInicioPeso(), qint16(0));
    QCOMPARE(b.CaracterPesoEstavel(), QString());
    QCOMPARE(b.QuantidadeVezesPesoVerificado, 0);
    QCOMPARE(b.vSeqPesagemAnterior, 0.0);
    // The time of the last reading is not valid before any reading.
    QVERIFY(!b.UltimaLeituraBalanca().isValid());
}

void TestRotinaBalanca::restartForgetsEarlierReadings()
{
    // after a lost link the reader starts afresh: no weight, no stability, the full count of
    // repetitions again; its settings stay
    TBalanca b;
    configura(b, kRepeticao);
    for (int i = 0; i < 4; ++i)
        b.processarString(quadro("M", 700));
    QVERIFY(b.PesoEstavel());
    b.reiniciaLeitura();
    QCOMPARE(b.Peso(), 0.0);
    QVERIFY(!b.PesoEstavel());
    QVERIFY(!b.StringProcessada());
    QCOMPARE(b.QuantidadeVezesPesoVerificado, 0);
    // Restarting clears the readings but keeps the configured count of 3 and the weight position
    // of 3.
    QCOMPARE(b.QuantidadeVerificacoesPeso(), qint16(3));
    QCOMPARE(b.PosicaoInicioPeso(), qint16(3));
    QString estabilidade;
    for (int i = 0; i < 4; ++i) {
        b.processarString(quadro("M", 700));
        estabilidade += b.PesoEstavel() ? QLatin1Char('S') : QLatin1Char('-');
    }
    // The weight is back at 0, so the first 700 differs again and stability returns at the fourth
    // reading, as on a fresh reader.
    QCOMPARE(estabilidade, QStringLiteral("---S"));
}

QTEST_GUILESS_MAIN(TestRotinaBalanca)
#include "tst_rotinabalanca.moc"

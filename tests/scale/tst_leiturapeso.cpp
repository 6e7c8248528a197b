// The model-specific reader (TOLEDO, LIDER) and its text helpers, on reading sequences.
// Brazilian regional settings.
#include "scale/LeituraBalanca.h"
#include "scale/LeituraPeso.h"
#include "scale/Parametros.h"

#include <QtTest>

using scale::TParametrizacaoPeriferico;
using scale::TPesagem;

namespace {

// STX and CR have the character codes 2 and 13, the same values given to CaracterInicio and
// CaracterFim in toledo().
const QString STX = QStringLiteral("\x02");
const QString CR = QStringLiteral("\r");

// Builds one frame: STX, the status character, the weight zero-padded to six digits, six more
// zeros, then CR, 15 characters in all. For example, quadro("E", 4000) gives STX + "E004000000000"
// + CR.
QString quadro(const QString& status, int peso)
{
    return STX + status + QStringLiteral("%1").arg(peso, 6, 10, QLatin1Char('0')) + QStringLiteral("000000") + CR;
}

// The demo's serial Toledo item: weight at STX + 2, status at STX + 1, 3 readings within 20 kg.
TParametrizacaoPeriferico toledo(const QString& extra = QString())
{
    // Only the fields that the test rows depend on are set here; anything passed in extra is
    // applied afterwards and overrides them.
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.Balanca = QStringLiteral("TOLEDO");
    p.TipoRotinaBalanca = QStringLiteral("T");
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioPeso = 2;
    p.PosicoesInicioEstab = 1;
    p.TamanhoString = 6;
    p.CaracterEstab = QStringLiteral("E");
    p.QuantidadeVerificacaoPeso = 3;
    p.VariacaoVerificacaoPeso = 20;
    p.MascaraStringPeso = QStringLiteral("###,###,##0");
    // extra holds "Name=value" pairs separated by ';'. section(1) keeps everything after the first
    // '=', so "MascaraStringPeso=" yields an empty mask. A pair that defineCampoParametro rejects
    // aborts the run with its error, so a misspelt name cannot leave the default quietly in place.
    for (const QString& par : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString erro;
        if (!scale::defineCampoParametro(p, par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1), &erro))
            qFatal("%s", qPrintable(erro));
    }
    return p;
}

} // namespace

class TestLeituraPeso : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readings_data();
    void readings();
    void otherModelReadsNothing();
    void storedBufferIsBounded();
    void windowJudgement_data();
    void windowJudgement();
    void delimitedFrame_data();
    void delimitedFrame();
    void onlyDigits();

private:
    // A default-constructed QLocale copies the default locale at that moment. The test object is
    // built before initTestCase runs, so this holds the locale that was in effect before pt_BR,
    // and cleanupTestCase restores it.
    QLocale saved_;
};

void TestLeituraPeso::initTestCase()
{
    // pt_BR groups thousands with '.' and separates decimals with ','. The expected display
    // strings such as "15.000" and "1.234,56" depend on this.
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
}

void TestLeituraPeso::cleanupTestCase()
{
    QLocale::setDefault(saved_);
}

void TestLeituraPeso::readings_data()
{
    // Each row gives parameter overrides, a sequence of texts read one after another into the same
    // weighing, and one expected string per text.
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("texts");
    // per reading "weight|display|identical readings|flags", flags: L LeuString, M
    // EstabilizadoModulo, S EstabilizadoSistema
    QTest::addColumn<QStringList>("expected");

    // Tolerance of 20: 15 010 is within 20 of 15 000, so the count is 1. 15 040 is 30 away from 15
    // 010, so the count goes back to 0. 15 050 is within 20 again, so it is 1. Weight 0 resets it.
    QTest::newRow("tolerance of 20 kg: 15 000, 15 010 count 1; 15 040 resets; 0 always resets")
        << QString()
        << QStringList{quadro("M", 15000), quadro("M", 15010), quadro("M", 15040), quadro("M", 15050), quadro("M", 0)}
        << QStringList{"15000|15.000|0|L", "15010|15.010|1|L", "15040|15.040|0|L", "15050|15.050|1|L", "0|0|0|L"};
    // 8 005 and 7 990 stay within 20, giving counts 1 and 2. The fourth reading reaches 3, equal
    // to QuantidadeVerificacaoPeso, which sets S; its 'E' status sets M. 9 000 then resets the
    // count to 0.
    QTest::newRow("three readings within the tolerance stabilise the system")
        << QString()
        << QStringList{quadro("M", 8000), quadro("M", 8005), quadro("M", 7990), quadro("E", 8000), quadro("M", 9000)}
        << QStringList{"8000|8.000|0|L", "8005|8.005|1|L", "7990|7.990|2|L", "8000|8.000|3|LMS", "9000|9.000|0|L"};
    QTest::newRow("a run of empty-scale frames never stabilises by repetition")
        << QString() << QStringList{quadro("E", 0), quadro("M", 0), quadro("M", 0), quadro("M", 0), quadro("M", 0)}
        << QStringList{"0|0|0|LM", "0|0|0|L", "0|0|0|L", "0|0|0|L", "0|0|0|L"};
    // The third text carries two complete frames and still yields a single reading.
    QTest::newRow("LIDER: a run of empty-scale frames never stabilises by repetition")
        << "Balanca=LIDER;VariacaoVerificacaoPeso=0;QuantidadeVerificacaoPeso=1"
        << QStringList{quadro("M", 0), quadro("M", 0), quadro("M", 0) + quadro("M", 0)}
        << QStringList{"0|0|0|L", "0|0|0|L", "0|0|0|L"};
    // With a required count of 0, the first reading is already stable by the system.
    QTest::newRow("count 0 is stable at once by the system")
        << "QuantidadeVerificacaoPeso=0" << QStringList{quadro("M", 100)} << QStringList{"100|100|0|LS"};
    // The six-character field "01A500" keeps the digits "01500", which read as 1500.
    QTest::newRow("letters in the field are dropped, the digits read")
        << QString() << QStringList{STX + QStringLiteral("E01A500000000") + CR} << QStringList{"1500|1.500|0|LM"};
    // "EABCDEF" has no digits, so LeuString is false and the weight is 0. The 'E' status still
    // sets M.
    QTest::newRow("no digits: weight 0, nothing read")
        << QString() << QStringList{quadro("E", 4000), STX + QStringLiteral("EABCDEF") + CR}
        << QStringList{"4000|4.000|0|LM", "0|0|0|M"};
    // 123456 with two implied decimals is 1234.56; the mask "#,0.00" under pt_BR shows "1.234,56".
    QTest::newRow("implied decimals and a two-decimal mask")
        << "NumeroDecimais=2;MascaraStringPeso=#,0.00" << QStringList{quadro("E", 123456)} << QStringList{"1234.56|1.234,56|0|LM"};
    // 95005 with one decimal is 9500.5, and an empty mask shows it without grouping.
    QTest::newRow("empty mask shows the general format")
        << "NumeroDecimais=1;MascaraStringPeso=" << QStringList{quadro("E", 95005)} << QStringList{"9500.5|9500,5|0|LM"};
    // Without CR the second text sets neither L nor M, and the weight and display keep 4000.
    QTest::newRow("frame without end: nothing read, previous weight stays")
        << QString() << QStringList{quadro("E", 4000), STX + QStringLiteral("E005000")}
        << QStringList{"4000|4.000|0|LM", "4000|4.000|0|"};
    QTest::newRow("end without start counts positions from 0")
        << QString() << QStringList{QStringLiteral("E005000000000") + CR} << QStringList{"5000|5.000|0|LM"};
    // With stored frames, the first piece alone reads nothing and leaves the display empty. Joined
    // with the second piece, it completes the frame.
    QTest::newRow("start and end of the buffer when frames are stored")
        << "ArmazenaBuffer=1" << QStringList{STX + QStringLiteral("E0050"), QStringLiteral("00000000") + CR}
        << QStringList{"0||0|", "5000|5.000|0|L"};
    // The trailing STX + "E003" never ends, so the 2000 frame is the last complete one.
    QTest::newRow("LIDER reads the last complete frame of the text")
        << "Balanca=LIDER" << QStringList{quadro("M", 1000) + quadro("M", 2000) + STX + QStringLiteral("E003")}
        << QStringList{"2000|2.000|0|L"};
    // The model name is given in lower case in this row.
    QTest::newRow("LIDER with no complete frame reads nothing")
        << "Balanca=lider" << QStringList{STX + QStringLiteral("E003")} << QStringList{"0||0|"};
}

void TestLeituraPeso::readings()
{
    QFETCH(QString, extra);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    const TParametrizacaoPeriferico p = toledo(extra);
    // One TPesagem is kept across all texts of a row, so counts and the previous weight carry from
    // one reading to the next.
    TPesagem pesagem;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        scale::lerPesoBalanca(pesagem, p, texts.at(i));
        const QStringList e = expected.at(i).split(QLatin1Char('|'));
        const QByteArray where = "reading " + QByteArray::number(i + 1);
        // qFuzzyCompare cannot compare against 0, so both sides are shifted by 1. An expected 0
        // becomes the comparison of 1 with 1 + Peso.
        QVERIFY2(qFuzzyCompare(1 + pesagem.Peso, 1 + e.at(0).toDouble()), where + ": weight " + QByteArray::number(pesagem.Peso));
        QVERIFY2(pesagem.PesoTela == e.at(1), where + ": display " + pesagem.PesoTela.toUtf8());
        QVERIFY2(pesagem.LeiturasIdenticas == e.at(2).toInt(), where + ": identical " + QByteArray::number(pesagem.LeiturasIdenticas));
        // Each flag must be set exactly when its letter appears in the fourth field, and cleared
        // otherwise.
        QVERIFY2(pesagem.LeuString == e.at(3).contains(QLatin1Char('L')), where + ": LeuString");
        QVERIFY2(pesagem.EstabilizadoModulo == e.at(3).contains(QLatin1Char('M')), where + ": EstabilizadoModulo");
        QVERIFY2(pesagem.EstabilizadoSistema == e.at(3).contains(QLatin1Char('S')), where + ": EstabilizadoSistema");
    }
}

void TestLeituraPeso::otherModelReadsNothing()
{
    // An unknown model name leaves weight, display and flags as they were; only StringLida takes
    // the text.
    const TParametrizacaoPeriferico p = toledo(QStringLiteral("Balanca=FILIZOLA"));
    TPesagem pesagem;
    pesagem.Peso = 700;
    pesagem.PesoTela = QStringLiteral("700");
    scale::lerPesoBalanca(pesagem, p, quadro("E", 15000));
    QVERIFY(!pesagem.LeuString);
    QVERIFY(!pesagem.EstabilizadoModulo);
    QCOMPARE(pesagem.Peso, 700.0);
    QCOMPARE(pesagem.PesoTela, QStringLiteral("700"));
    QCOMPARE(pesagem.StringLida, quadro("E", 15000));
}

void TestLeituraPeso::storedBufferIsBounded()
{
    // a link that never sends the frame end: the stored text keeps only its newest part, and a
    // frame that finally comes is still read
    const TParametrizacaoPeriferico p = toledo(QStringLiteral("ArmazenaBuffer=1"));
    TPesagem pesagem;
    // 100 texts of 1000 characters each, 100 000 in total with no CR; after every read the stored
    // text must stay within kMaximoStringLida.
    const QString noise = QString(1000, QLatin1Char('x'));
    for (int i = 0; i < 100; ++i) {
        scale::lerPesoBalanca(pesagem, p, noise);
        QVERIFY(pesagem.StringLida.size() <= scale::kMaximoStringLida);
    }
    scale::lerPesoBalanca(pesagem, p, quadro("E", 12340));
    QVERIFY(pesagem.LeuString);
    QCOMPARE(pesagem.Peso, 12340.0);
    // Once a complete frame has been read, nothing is left stored.
    QCOMPARE(pesagem.StringLida, QString());
}

void TestLeituraPeso::windowJudgement_data()
{
    // Copied into UtilizaEstabilizacaoBalancao; each character of the stable column gives the
    // expected result per text.
    QTest::addColumn<int>("balancao");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("stable");

    // with 1 the indicator's character decides; with 0 the count of readings within the tolerance
    QTest::newRow("indicator decides") << 1 << QStringList{quadro("E", 100), quadro("M", 100), quadro("E", 100)} << "S-S";
    // 100, 100, 100 and 105 all fall within 20, giving counts 0, 1, 2 and 3, so only the fourth
    // reading is stable.
    QTest::newRow("repetition decides")
        << 0 << QStringList{quadro("E", 100), quadro("M", 100), quadro("M", 100), quadro("M", 105)} << "---S";
    QTest::newRow("repetition never makes an empty scale stable")
        << 0 << QStringList{quadro("M", 0), quadro("M", 0), quadro("M", 0), quadro("M", 0), quadro("M", 0)} << "-----";
    QTest::newRow("no weight is never stable") << 1 << QStringList{STX + QStringLiteral("E??????") + CR} << "-";
}

void TestLeituraPeso::windowJudgement()
{
    QFETCH(int, balancao);
    QFETCH(QStringList, texts);
    QFETCH(QString, stable);
    TParametrizacaoPeriferico p = toledo();
    p.UtilizaEstabilizacaoBalancao = balancao;
    TPesagem pesagem;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const scale::LeituraPeso l = scale::leituraModelo(pesagem, p, texts.at(i));
        QCOMPARE(l.estavel, stable.at(i) == QLatin1Char('S'));
        // The text is empty exactly when nothing was read.
        QCOMPARE(l.texto.isEmpty(), !l.leu);
    }
}

void TestLeituraPeso::delimitedFrame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("frame");

    QTest::newRow("two complete frames give the second") << "<a><b>" << "<b>";
    QTest::newRow("an incomplete last frame gives the one before") << "<a><b" << "<a>";
    // The '>' before any '<' is ignored, and the search continues to the frame that follows.
    QTest::newRow("an end before the start is dropped") << "x>y<a>" << "<a>";
    QTest::newRow("start without end") << "<abc" << "";
    QTest::newRow("nothing") << "abc" << "";
    QTest::newRow("empty") << "" << "";
    // The inner '<' becomes part of the frame instead of starting a new one.
    QTest::newRow("nested start keeps the outer one") << "<a<b>" << "<a<b>";
}

void TestLeituraPeso::delimitedFrame()
{
    QFETCH(QString, text);
    QFETCH(QString, frame);
    QCOMPARE(scale::extraiStringDelimitada(QStringLiteral("<"), QStringLiteral(">"), text), frame);
}

void TestLeituraPeso::onlyDigits()
{
    // Letters, spaces, punctuation and the control character are all dropped.
    QCOMPARE(scale::somenteNumeros(QStringLiteral("a1 b2,3.4-5\x02")), QStringLiteral("12345"));
    // Superscripts and an Arabic-Indic digit give an empty result, so only '0' to '9' are kept.
    QCOMPARE(scale::somenteNumeros(QStringLiteral("¹²³٣")), QString());
    // An empty start delimiter gives an empty result even when the end delimiter is present.
    QCOMPARE(scale::extraiStringDelimitada(QString(), QStringLiteral(">"), QStringLiteral("<a>")), QString());
}

QTEST_GUILESS_MAIN(TestLeituraPeso)
#include "tst_leiturapeso.moc"

// The packet splitter of the serial link and what the readers make of its packets: every frame
// split at every byte boundary, delivered in pieces, gives the same packets and readings.
#include "scale/LeituraBalanca.h"
#include "scale/PacketSplitter.h"
#include "scale/PortaSerial.h"

#include <QtTest>

using scale::PacketSplitter;

namespace {

// Codes 2 and 13, matching the CaracterInicio and CaracterFim used in readings() and the codes
// passed to setDelimitadores.
const QString STX = QStringLiteral("\x02");
const QString CR = QStringLiteral("\r");

// One 15-character frame: STX, status, the six-digit zero-padded weight, six zeros, CR.
QString quadro(const QString& status, int peso)
{
    return STX + status + QStringLiteral("%1").arg(peso, 6, 10, QLatin1Char('0')) + QStringLiteral("000000") + CR;
}

// Feeds the chunks in order to one splitter and concatenates the packets each push returns; an
// unfinished tail stays in s.pending().
QStringList pushAll(PacketSplitter& s, const QStringList& chunks)
{
    QStringList out;
    for (const QString& c : chunks)
        out << s.push(c);
    return out;
}

// The readings of a list of packets, with a fresh reader of the demo station's layout.
QStringList readings(const QStringList& packets, bool generic)
{
    // Routine "G" uses status position 2 and weight position 3, while "T" uses 1 and 2. Both point
    // at the status character and weight field of quadro's frames.
    scale::TParametrizacaoPeriferico p;
    p.Balanca = QStringLiteral("TOLEDO");
    p.TipoRotinaBalanca = generic ? QStringLiteral("G") : QStringLiteral("T");
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioPeso = generic ? 3 : 2;
    p.PosicoesInicioEstab = generic ? 2 : 1;
    p.TamanhoString = 6;
    p.CaracterEstab = QStringLiteral("E");
    p.QuantidadeVerificacaoPeso = 3;
    p.VariacaoVerificacaoPeso = 10;
    p.MascaraStringPeso = QStringLiteral("###,###,##0");
    scale::TBalanca balanca;
    scale::configuraBalanca(balanca, p);
    scale::TPesagem pesagem;
    // A single reader, with its TBalanca and TPesagem, serves every packet of the list, so counts
    // depend on packet order. Each result is formatted "leu peso texto estavel", and the bools
    // print as 1 or 0.
    const scale::Leitor leitor = scale::leitorSerial(p, balanca, pesagem);
    QStringList out;
    for (const QString& packet : packets) {
        const scale::LeituraPeso l = leitor(packet);
        out << QStringLiteral("%1 %2 %3 %4").arg(l.leu).arg(l.peso).arg(l.texto).arg(l.estavel);
    }
    return out;
}

} // namespace

class TestPacketSplitter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void splits_data();
    void splits();
    void everyByteBoundary_data();
    void everyByteBoundary();
    void bytePieces();
    void boundedWithoutFrameEnd_data();
    void boundedWithoutFrameEnd();
    void dataPacketComponent();

private:
    QLocale saved_;
};

void TestPacketSplitter::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
}

void TestPacketSplitter::cleanupTestCase()
{
    QLocale::setDefault(saved_);
}

void TestPacketSplitter::splits_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("packets");
    QTest::addColumn<QString>("pending");

    QTest::newRow("one frame, delimiters included") << "<" << ">" << QStringList{"<a>"} << QStringList{"<a>"} << "";
    QTest::newRow("two frames in one chunk") << "<" << ">" << QStringList{"<a><b>"} << QStringList{"<a>", "<b>"} << "";
    // Everything before the first '<', including a stray '>', is dropped, and so is the "zz" after
    // the frame because no start follows it.
    QTest::newRow("noise before the start is dropped") << "<" << ">" << QStringList{"xx>y<a>zz"} << QStringList{"<a>"} << "";
    // The unfinished "<d" is not delivered; it stays pending for the next push.
    QTest::newRow("frame across chunks") << "<" << ">" << QStringList{"<a", "b", "c><d"} << QStringList{"<abc>"} << "<d";
    // A second start before any stop discards "<12", so only "<345>" is delivered.
    QTest::newRow("a torn frame does not merge into the next")
        << "<" << ">" << QStringList{"<12<345>"} << QStringList{"<345>"} << "";
    // Both delimiters are split across chunks and are still recognised.
    QTest::newRow("multi-character delimiters") << "[[" << "]]" << QStringList{"x[", "[a]", "]"} << QStringList{"[[a]]"} << "";
    // Each start closes the packet before it. The last "<c" has no following start, so it stays
    // pending.
    QTest::newRow("start only: a packet ends at the next start")
        << "<" << "" << QStringList{"<a<b", "<c"} << QStringList{"<a", "<b"} << "<c";
    QTest::newRow("stop only: everything up to the stop")
        << "" << ">" << QStringList{"ab>c", "d>"} << QStringList{"ab>", "cd>"} << "";
    // An empty chunk produces no packet.
    QTest::newRow("no delimiters: each chunk is a packet")
        << "" << "" << QStringList{"ab", "", "cd"} << QStringList{"ab", "cd"} << "";
    // After "|ab|" closes, the next '|' opens a frame and "cd" before it is dropped, leaving "|"
    // pending.
    QTest::newRow("same start and stop") << "|" << "|" << QStringList{"|ab|cd|"} << QStringList{"|ab|"} << "|";
}

void TestPacketSplitter::splits()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, packets);
    QFETCH(QString, pending);
    PacketSplitter s;
    s.setStartString(start);
    s.setStopString(stop);
    QCOMPARE(pushAll(s, chunks), packets);
    QCOMPARE(s.pending(), pending);
}

void TestPacketSplitter::everyByteBoundary_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<bool>("generic");

    // Includes noise and a torn frame (STX + "E01") that the next STX discards. Six complete
    // frames remain: 1200, 15480, 18420, 18420, 18425 and 900.
    const QString frames = quadro("M", 1200) + quadro("M", 15480) + quadro("E", 18420) + quadro("E", 18420)
        + QStringLiteral("noise") + quadro("E", 18425) + STX + QStringLiteral("E01") + quadro("M", 900);
    QTest::newRow("generic reader") << frames << true;
    QTest::newRow("toledo reader") << frames << false;
    // The stream begins with the tail of a frame that has no start, so that tail is dropped.
    QTest::newRow("starting mid-frame") << QStringLiteral("0000000\r") + frames << true;
}

void TestPacketSplitter::everyByteBoundary()
{
    QFETCH(QString, stream);
    QFETCH(bool, generic);

    // Splitting the whole stream at once gives the reference packets and readings.
    PacketSplitter whole;
    whole.setStartString(STX);
    whole.setStopString(CR);
    const QStringList packets = whole.push(stream);
    QVERIFY(packets.size() >= 6);
    const QStringList reference = readings(packets, generic);

    // Every two-piece cut must reproduce the same packets, and a fresh reader must produce the
    // same readings from them.
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        PacketSplitter s;
        s.setStartString(STX);
        s.setStopString(CR);
        const QStringList got = pushAll(s, {stream.left(cut), stream.mid(cut)});
        QVERIFY2(got == packets, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QCOMPARE(readings(got, generic), reference);
    }
    // and three pieces, over every pair of cuts in the first frames
    for (qsizetype a = 1; a < 30; ++a)
        for (qsizetype b = a + 1; b < 45; ++b) {
            // a runs up to 29 and b up to 44, which covers the first three 15-character frames,
            // the span where the cuts differ most.
            PacketSplitter s;
            s.setStartString(STX);
            s.setStopString(CR);
            QCOMPARE(pushAll(s, {stream.left(a), stream.mid(a, b - a), stream.mid(b)}), packets);
        }
}

void TestPacketSplitter::bytePieces()
{
    // one byte at a time through the data-packet component, as a slow serial line delivers it
    const QString stream = quadro("M", 500) + quadro("E", 18420) + quadro("E", 18420);
    scale::ComDataPacket component;
    // Codes 2 and 13 become STX and CR as the start and stop strings.
    component.setDelimitadores(2, 13);
    QStringList got;
    connect(&component, &scale::ComDataPacket::packet, this, [&](const QString& p) { got << p; });
    for (const QChar c : stream)
        component.handle(QByteArray(1, char(c.unicode())));
    QCOMPARE(got, (QStringList{quadro("M", 500), quadro("E", 18420), quadro("E", 18420)}));
    // After 500 and two 18 420 frames, the last packet reads 18420, shows "18.420" under pt_BR,
    // and is stable.
    QCOMPARE(readings(got, true).last(), QStringLiteral("1 18420 18.420 1"));
}

void TestPacketSplitter::boundedWithoutFrameEnd_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::newRow("start and stop") << STX << CR;
    QTest::newRow("start only") << STX << "";
    QTest::newRow("stop only") << "" << CR;
    QTest::newRow("none") << "" << "";
}

void TestPacketSplitter::boundedWithoutFrameEnd()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    PacketSplitter s;
    s.setStartString(start);
    s.setStopString(stop);
    // a start and then a megabyte without any frame end
    s.push(STX);
    const QString chunk(1000, QLatin1Char('7'));
    // 1000 pushes of 1000 '7's; no packet and no pending text may ever exceed kMaxBuffer.
    for (int i = 0; i < 1000; ++i) {
        for (const QString& p : s.push(chunk))
            QVERIFY(p.size() <= PacketSplitter::kMaxBuffer);
        QVERIFY(s.pending().size() <= PacketSplitter::kMaxBuffer);
    }
    // the frames that come next are still delivered (whole, when both delimiters are set)
    const QStringList after = s.push(quadro("E", 18420) + quadro("E", 18430));
    QVERIFY(!after.isEmpty());
    QVERIFY(after.first().contains(QStringLiteral("E018420000000")));
    if (!start.isEmpty() && !stop.isEmpty())
        QCOMPARE(after, (QStringList{quadro("E", 18420), quadro("E", 18430)}));
}

void TestPacketSplitter::dataPacketComponent()
{
    // delimiters from the station's character codes; a code of 0 leaves the string empty
    scale::ComDataPacket component;
    // A code of 0 leaves that delimiter empty while the other one is still set.
    component.setDelimitadores(2, 0);
    QCOMPARE(component.startString(), STX);
    QCOMPARE(component.stopString(), QString());
    component.setDelimitadores(0, 13);
    QCOMPARE(component.startString(), QString());
    QCOMPARE(component.stopString(), CR);

    // bytes are read one character per byte (Latin-1)
    component.setDelimitadores(2, 13);
    QStringList got;
    connect(&component, &scale::ComDataPacket::packet, this, [&](const QString& p) { got << p; });
    // Bytes 0xE9 and 0xFF map to U+00E9 and U+00FF, one character per byte.
    component.handle(QByteArray("\x02\xE9\xFF\r", 4));
    QCOMPARE(got, QStringList{QStringLiteral("\x02\u00E9\u00FF\r")});

    // a port's cleared buffers drop a partial packet
    scale::ComPort port;
    component.setComPort(&port);
    component.handle("\x02" "E0184");
    // Clearing the port's buffers drops the partial "\x02E0184", so "20000000\r" alone forms no
    // packet. The M 100 frame becomes the second packet overall, after the one from the Latin-1
    // check.
    port.clearBuffers();
    component.handle("20000000\r\x02M000100000000\r");
    QCOMPARE(got.last(), quadro("M", 100));
    QCOMPARE(got.size(), 2);
}

QTEST_GUILESS_MAIN(TestPacketSplitter)
#include "tst_packetsplitter.moc"

// Garbage, truncated and oversized input to the readers, the packet splitter and the number
// formatter: nothing crashes, hangs, reads out of bounds or produces a non-finite weight. This
// executable compiles those sources itself with AddressSanitizer and UndefinedBehaviorSanitizer.
#include "platform/text/FormatFloat.h"
#include "platform/text/ParseNumber.h"
#include "scale/LeituraPeso.h"
#include "scale/PacketSplitter.h"
#include "scale/Texto.h"
#include "scale/U_RotinaBalanca.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// One-character delimiters matching the frame layout of quadro.
const QString STX = QStringLiteral("\x02");
const QString CR = QStringLiteral("\r");

// Pads the weight to six digits. For example, quadro("E", 18420) gives STX, "E", "018420",
// "000000", CR, 15 characters in all.
QString quadro(const QString& status, int peso)
{
    return STX + status + QStringLiteral("%1").arg(peso, 6, 10, QLatin1Char('0')) + QStringLiteral("000000") + CR;
}

// Bytes as the link delivers them: Latin-1 characters, biased towards the frame alphabet.
QString lixo(QRandomGenerator& rng, int maxLength)
{
    // The space appears twice. sizeof alfabeto - 1 leaves out the terminating NUL.
    static const char alfabeto[] = "\x02\r\n0123456789 .,-+[]UEMe ";
    // The length is drawn from 0 to maxLength inclusive, so empty strings occur.
    const int n = int(rng.bounded(maxLength + 1));
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += rng.bounded(3) == 0 ? QChar(char16_t(rng.bounded(256))) : QChar(alfabeto[rng.bounded(int(sizeof alfabeto - 1))]);
    return s;
}

// Half the time an edge value, qint16 limits included. Otherwise a value from -20 to 39, since the
// upper bound is excluded.
qint16 curto(QRandomGenerator& rng)
{
    static const qint16 extremos[] = {0, 1, 2, 3, 6, -1, -100, 200, 32767, -32768};
    return rng.bounded(2) ? extremos[rng.bounded(int(std::size(extremos)))] : qint16(rng.bounded(-20, 40));
}

// The same as curto, with the qint32 limits among the edge values.
qint32 inteiro(QRandomGenerator& rng)
{
    static const qint32 extremos[] = {0, 1, 2, 13, -1, 400, -400, std::numeric_limits<qint32>::max(),
                                      std::numeric_limits<qint32>::min()};
    return rng.bounded(2) ? extremos[rng.bounded(int(std::size(extremos)))] : qint32(rng.bounded(-20, 40));
}

// Positions, sizes and decimals may be negative, zero or 32767. Protocol 2 comes up one time in
// three, and a nonzero buffer size one time in four.
void configuraAoAcaso(scale::TBalanca& b, QRandomGenerator& rng)
{
    b.setPosicaoCaracterEstabilizacao(curto(rng));
    b.setCaracterPesoEstavel(rng.bounded(2) ? QStringLiteral("E") : QString());
    b.setPosicaoInicioPeso(curto(rng));
    b.setTamanhoPeso(curto(rng));
    b.setCasasDecimaisPeso(curto(rng));
    b.setUtilizaEstabilizacaoBalanca(qint16(rng.bounded(-1, 3)));
    b.setQuantidadeVerificacoesPeso(curto(rng));
    b.setUtilizaProtocoloPrt1(rng.bounded(4) == 0);
    b.setProtocoloCapturaPeso(rng.bounded(3) == 0 ? 2 : 0);
    b.setTamanhoBuffer(rng.bounded(4) == 0 ? curto(rng) : 0);
    b.setFormaEnvioPeso(rng.bounded(4) == 0 ? 1 : 0);
    b.setPosicaoInicioIndicadorPesagem(curto(rng));
    b.setCaracterInicioString(inteiro(rng));
}

// The masks include an empty one, an exponent, quoting, empty sections and 26 integer digits. The
// allowed variation is DBL_MAX half the time.
scale::TParametrizacaoPeriferico parametrosAoAcaso(QRandomGenerator& rng)
{
    static const char* const mascaras[] = {"###,###,##0", "#,0.00;-#,0.00", "", "0.0E+00", "'kg", "\"", ";;", "#.#.#,,,",
                                           "00000000000000000000000000.00000000000000000000"};
    scale::TParametrizacaoPeriferico p;
    p.Balanca = rng.bounded(2) ? QStringLiteral("TOLEDO") : QStringLiteral("LIDER");
    p.ArmazenaBuffer = rng.bounded(2);
    p.CaracterInicio = rng.bounded(2) ? 2 : inteiro(rng);
    p.CaracterFim = rng.bounded(2) ? 13 : inteiro(rng);
    p.PosicoesInicioPeso = inteiro(rng);
    p.PosicoesInicioEstab = inteiro(rng);
    p.TamanhoString = inteiro(rng);
    p.NumeroDecimais = inteiro(rng);
    p.QuantidadeVerificacaoPeso = inteiro(rng);
    p.VariacaoVerificacaoPeso = rng.bounded(2) ? 10 : std::numeric_limits<double>::max();
    p.CaracterEstab = QStringLiteral("E");
    p.MascaraStringPeso = QString::fromLatin1(mascaras[rng.bounded(int(std::size(mascaras)))]);
    return p;
}

} // namespace

class TestGarbage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void genericReader();
    void modelReader();
    void splitter();
    void truncatedFrames();
    void oversizedInput();
    void numberText();

private:
    // A default-constructed QLocale holds the default at construction time, before initTestCase
    // changes it, and cleanup restores it.
    QLocale saved_;
};

void TestGarbage::initTestCase()
{
    // With pt_BR, ',' is the decimal separator and '.' the group separator.
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
}

void TestGarbage::cleanupTestCase()
{
    QLocale::setDefault(saved_);
}

void TestGarbage::genericReader()
{
    // Each test uses a fixed seed, so a failure repeats with the same input: 1000 rounds of 40
    // strings here.
    QRandomGenerator rng(20240501);
    for (int round = 0; round < 1000; ++round) {
        scale::TBalanca b;
        configuraAoAcaso(b, rng);
        for (int i = 0; i < 40; ++i) {
            b.processarString(lixo(rng, 80));
            QVERIFY(std::isfinite(b.Peso()));
            b.geraStringLeitura(lixo(rng, 60));
            // 65 535 is twice the largest qint16 buffer size that curto yields, plus one.
            QVERIFY(b.bufferLeitura().size() <= 2 * 32767 + 1);
        }
    }
}

void TestGarbage::modelReader()
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 1000; ++round) {
        const scale::TParametrizacaoPeriferico p = parametrosAoAcaso(rng);
        scale::TPesagem pesagem;
        for (int i = 0; i < 40; ++i) {
            // Half garbage, half well-formed frames with weights from 0 to 999998.
            scale::lerPesoBalanca(pesagem, p, rng.bounded(2) ? lixo(rng, 80) : quadro(QStringLiteral("E"), int(rng.bounded(999999))));
            QVERIFY(std::isfinite(pesagem.Peso));
            QVERIFY(pesagem.StringLida.size() <= scale::kMaximoStringLida);
            // The result is discarded. Only crashes and sanitizer reports matter here.
            scale::extraiStringDelimitada(STX, CR, lixo(rng, 100));
        }
    }
}

void TestGarbage::splitter()
{
    QRandomGenerator rng(99);
    for (int round = 0; round < 300; ++round) {
        scale::PacketSplitter s;
        // One time in three, the delimiter is 0 to 2 garbage characters, which may be empty.
        s.setStartString(rng.bounded(3) ? STX : lixo(rng, 2));
        s.setStopString(rng.bounded(3) ? CR : lixo(rng, 2));
        // The limit is either the default or 1 to 39.
        s.setMaxBuffer(rng.bounded(2) ? scale::PacketSplitter::kMaxBuffer : qsizetype(rng.bounded(1, 40)));
        for (int i = 0; i < 60; ++i) {
            s.push(lixo(rng, 120));
            // The bound is checked after every push, not only at the end.
            QVERIFY(s.pending().size() <= s.maxBuffer());
        }
    }
}

void TestGarbage::truncatedFrames()
{
    // every prefix and suffix of a good frame, to both readers and to the splitter
    const QString frame = quadro(QStringLiteral("E"), 18420);
    // p's positions are zero-based indexes in the frame, with 'E' at 1 and the digits at 2 to 7.
    // b's positions are one higher for the same characters.
    scale::TBalanca b;
    b.setPosicaoCaracterEstabilizacao(2);
    b.setCaracterPesoEstavel(QStringLiteral("E"));
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(6);
    b.setUtilizaEstabilizacaoBalanca(1);
    scale::TParametrizacaoPeriferico p;
    p.Balanca = QStringLiteral("TOLEDO");
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioPeso = 2;
    p.PosicoesInicioEstab = 1;
    p.TamanhoString = 6;
    scale::TPesagem pesagem;
    scale::PacketSplitter s;
    s.setStartString(STX);
    s.setStopString(CR);
    // The frame has 15 characters, so n runs from 0 to 15, covering the empty prefix and the whole
    // frame.
    for (qsizetype n = 0; n <= frame.size(); ++n) {
        b.processarString(frame.left(n));
        b.processarString(frame.mid(n));
        scale::lerPesoBalanca(pesagem, p, frame.left(n));
        scale::lerPesoBalanca(pesagem, p, frame.mid(n));
        // Only prefixes go to the splitter, so the pieces accumulate in it across iterations.
        s.push(frame.left(n));
        QVERIFY(std::isfinite(b.Peso()));
    }
}

void TestGarbage::oversizedInput()
{
    QRandomGenerator rng(3);
    // Zero or one garbage character, then 1 048 576 nines and CR. There is no STX unless the
    // garbage character is one.
    const QString huge = lixo(rng, 1) + QString(1 << 20, QLatin1Char('9')) + CR;
    const QString digits = STX + QStringLiteral("E") + QString(100000, QLatin1Char('9')) + CR;

    scale::TBalanca b;
    b.setPosicaoInicioPeso(1);
    // The largest qint16 weight length.
    b.setTamanhoPeso(32767);
    b.processarString(huge);
    b.processarString(digits);
    QVERIFY(std::isfinite(b.Peso()));
    // Eight pieces of 131 072 characters each, and the buffer must still stay within 200.
    for (int i = 0; i < 8; ++i)
        b.geraStringLeitura(huge.left(1 << 17));
    QVERIFY(b.bufferLeitura().size() <= 200);

    scale::TParametrizacaoPeriferico p;
    p.Balanca = QStringLiteral("TOLEDO");
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioPeso = 2;
    // The largest qint32 length, to check that the reader does not size anything from it.
    p.TamanhoString = std::numeric_limits<qint32>::max();
    p.ArmazenaBuffer = true;
    scale::TPesagem pesagem;
    scale::lerPesoBalanca(pesagem, p, digits);   // 100 000 digits do not convert: no weight
    QVERIFY(!pesagem.LeuString);
    QCOMPARE(pesagem.Peso, 0.0);
    scale::lerPesoBalanca(pesagem, p, huge);
    QVERIFY(pesagem.StringLida.size() <= scale::kMaximoStringLida);

    scale::PacketSplitter s;
    s.setStartString(STX);
    s.setStopString(CR);
    // A single start followed by over a million characters before CR.
    const QStringList packets = s.push(STX + huge);
    QVERIFY(s.pending().size() <= scale::PacketSplitter::kMaxBuffer);
    QVERIFY(!packets.isEmpty());
    QVERIFY(packets.last().size() <= scale::PacketSplitter::kMaxBuffer);
    QVERIFY(packets.last().endsWith(CR));
    // The result is discarded. The input is two copies of huge.
    scale::extraiStringDelimitada(STX, CR, huge + huge);
}

void TestGarbage::numberText()
{
    QRandomGenerator rng(11);
    // Signed zeros, values near the double limits, the smallest denormal, infinity and NaN.
    const double specials[] = {0.0, -0.0, 1e308, -1e308, 5e-324, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 0.5, 1e18, 1e17 + 1, 999999999999999.9};
    // Locales with differing separators.
    const QLocale locales[] = {QLocale(QStringLiteral("pt_BR")), QLocale::c(), QLocale(QStringLiteral("fr_FR"))};
    for (int i = 0; i < 3000; ++i) {
        const double v = rng.bounded(3) == 0 ? specials[rng.bounded(int(std::size(specials)))]
                                             : (rng.generateDouble() - 0.5) * std::pow(10.0, rng.bounded(-30, 30));
        const QLocale& locale = locales[rng.bounded(int(std::size(locales)))];
        // Garbage is used as the format mask.
        text::formatFloat(v, lixo(rng, 30), locale);
        text::formatGeneral(v, locale, int(rng.bounded(-5, 30)));
        // A random 0 to 3 is cast to FloatFormat. Negative widths and precisions are included.
        text::formatFloatF(v, text::FloatFormat(rng.bounded(4)), int(rng.bounded(-5, 30)), int(rng.bounded(-5, 30)), locale);
        const auto parsed = text::parseNumber(lixo(rng, 30), locale);
        // Parsing may fail. Any value it does return must be finite.
        if (parsed)
            QVERIFY(std::isfinite(*parsed));
        // The results are discarded. Only crashes and sanitizer reports matter.
        scale::alinhaDireita(lixo(rng, 20), int(rng.bounded(-5, 30)));
        scale::mascaraPlaca(lixo(rng, 3), lixo(rng, 8));
    }
}

QTEST_GUILESS_MAIN(TestGarbage)
#include "tst_garbage.moc"

/*
 * Produces what the simulated indicator sends: each layout's frame, the station parameters that
 * read that layout, a built-in truck weighing and a parsed script of weights. At each tick the
 * simulator asks Pesagem::em or Roteiro::em for an Estado and turns it into bytes with quadro.
 * aplicaPreset fills the reading side with the same delimiters, positions and status characters.
 * The weighing depends only on the seed and the elapsed seconds, so the same seed and time always
 * give the same weight; only Roteiro holds state, its parsed steps.
 */
#include "Indicador.h"

#include "Comum.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace balancascale {

namespace {

// Smoothstep: 0 at 0 and 1 at 1, flat at both ends, so the climb and the drive-off start and end
// gently. Inputs are clamped to 0..1 first; x = 0.25 gives 0.0625 * 2.5 = 0.15625.
double suave(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// A small deterministic hash for the pseudo-random parts.
quint32 mistura(quint32 a, quint32 b)
{
    // Multiplications, xors and shifts on quint32 wrap modulo 2^32, and that wrapping is part of
    // the mixing; the result depends only on a and b.
    quint32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Rounds to the nearest 10 kg and never goes below zero, since the noise can push an almost empty
// scale negative: 12 344 gives 12 340, and -20 gives 0.
double divisao10(double peso)
{
    return std::max(0.0, std::round(peso / 10.0) * 10.0);
}

// Keeps only the magnitude, rounded to whole kg, capped at 999999 and zero-padded to six
// characters: -42.6 gives "000043", and 1 234 567 gives "999999". Where a layout shows the sign,
// it carries it in a status byte.
QByteArray seisDigitos(double peso)
{
    const qint64 v = std::min<qint64>(999999, qint64(std::llround(std::fabs(peso))));
    return QByteArray::number(v).rightJustified(6, '0');
}

} // namespace

std::optional<Formato> formatoDoNome(const QString& nome)
{
    if (nome == QLatin1String("generic"))
        return Formato::Generico;
    if (nome == QLatin1String("toledo"))
        return Formato::Toledo;
    if (nome == QLatin1String("lider"))
        return Formato::Lider;
    return std::nullopt;
}

QString nomeDoFormato(Formato f)
{
    switch (f) {
    case Formato::Generico: return QStringLiteral("generic");
    case Formato::Toledo: return QStringLiteral("toledo");
    case Formato::Lider: return QStringLiteral("lider");
    }
    return QString();
}

// Generic and toledo end in CR (13) and lider in ETX (3), matching the CaracterFim that
// aplicaPreset sets. A stable 12 350 kg generic frame is STX 'E' "012350" "000000" CR, 15 bytes;
// toledo frames are 17 bytes and lider frames 9.
QByteArray quadro(Formato f, double peso, bool estavel)
{
    switch (f) {
    case Formato::Generico:
        return QByteArray("\x02") + (estavel ? 'E' : 'M') + seisDigitos(peso) + "000000\r";
    case Formato::Toledo: {
        char b = estavel ? '0' : '8';
        // A negative weight sets bit 0x02 of status word B: '0' (0x30) becomes '2' (0x32), and '8'
        // (0x38) becomes ':' (0x3A).
        if (peso < 0)
            b = char(b | 0x02);
        return QByteArray("\x02") + '1' + b + '0' + seisDigitos(peso) + "000000\r";
    }
    case Formato::Lider:
        return QByteArray("\x02") + (estavel ? 'E' : 'I') + seisDigitos(peso) + "\x03";
    }
    return QByteArray();
}

void aplicaPreset(Formato f, scale::TParametrizacaoPeriferico& p)
{
    // The fields before the switch are shared by the three layouts: frames between STX (2) and CR
    // (13), a six-character weight with no decimals, and 9600 baud 8N1 with no flow control. The
    // switch then sets the model, the routine, the weight and status positions and the status
    // characters. Lider also replaces the end byte with ETX (3).
    p.Parametrizado = true;
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.TamanhoString = 6;
    p.NumeroDecimais = 0;
    p.UtilizaEstabilizacaoBalanca = 1;
    p.UtilizaEstabilizacaoBalancao = 1;
    p.QuantidadeVerificacaoPeso = 3;
    p.VariacaoVerificacaoPeso = 10;
    p.MascaraStringPeso = QStringLiteral("###,###,##0");
    p.TempoEspera = 100;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = scale::ppNenhum;
    p.ControleFluxo = scale::cfNenhum;
    switch (f) {
    case Formato::Generico:
        p.Balanca = QStringLiteral("GENERICO");
        p.TipoRotinaBalanca = QStringLiteral("G");
        p.PosicoesInicioPeso = 3;
        p.PosicoesInicioEstab = 2;
        p.CaracterEstab = QStringLiteral("E");
        p.CaracterOsc = QStringLiteral("M");
        break;
    case Formato::Toledo:
        p.Balanca = QStringLiteral("TOLEDO");
        p.TipoRotinaBalanca = QStringLiteral("T");
        p.PosicoesInicioPeso = 4;
        p.PosicoesInicioEstab = 2;
        p.CaracterEstab = QStringLiteral("0");
        p.CaracterOsc = QStringLiteral("8");
        break;
    case Formato::Lider:
        p.Balanca = QStringLiteral("LIDER");
        p.TipoRotinaBalanca = QStringLiteral("L");
        p.CaracterFim = 3;
        p.PosicoesInicioPeso = 2;
        p.PosicoesInicioEstab = 1;
        p.CaracterEstab = QStringLiteral("E");
        p.CaracterOsc = QStringLiteral("I");
        break;
    }
}

double Pesagem::pesoBruto(int caminhao) const
{
    // 15 000 kg plus 0 to 3000 hashed steps of 10 kg, so 15 000 to 45 000 kg. A hash remainder of
    // 1234 gives 27 340 kg.
    return 15000.0 + double(mistura(semente_, quint32(caminhao)) % 3001u) * 10.0;
}

Estado Pesagem::em(double segundos) const
{
    const int caminhao = int(std::floor(segundos / kCiclo));
    const double t = segundos - caminhao * kCiclo;
    const double bruto = pesoBruto(caminhao);
    // a little noise while the truck moves, the same at every run
    const double ruido = (double(mistura(semente_ ^ 0xA5A5u, quint32(segundos * 50)) % 61u) - 30.0);
    if (t < 3)
        return {0, true};
    if (t < 8)
        return {divisao10(bruto * suave((t - 3) / 5) + ruido), false};
    if (t < 10) {
        const double s = t - 8;
        return {divisao10(bruto + 80 * std::exp(-2 * s) * std::sin(2 * M_PI * 1.5 * s) + ruido / 3), false};
    }
    if (t < 19)
        return {bruto, true};
    if (t < 23)
        return {divisao10(bruto * (1 - suave((t - 19) / 4)) + ruido), false};
    return {0, true};
}

std::optional<Roteiro> Roteiro::le(const QString& texto, QString* erro)
{
    Roteiro r;
    // Each line is cut at its first '#', trimmed and split on runs of whitespace, and errors count
    // lines from 1. Numbers use the C locale, so they need a decimal point whatever the system's
    // locale. A weight above 999 999 in magnitude is refused because a frame holds six digits.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString linha = linhas.at(n).section(QLatin1Char('#'), 0, 0).trimmed();
        if (linha.isEmpty())
            continue;
        const QStringList campos = linha.split(QRegularExpression(QStringLiteral("\\s+")));
        auto falha = [&](const QString& motivo) {
            if (erro)
                *erro = Texto::tr("line %1: %2").arg(n + 1).arg(motivo);
            return std::nullopt;
        };
        if (campos.size() < 2 || campos.size() > 3)
            return falha(Texto::tr("expected WEIGHT STATE [SECONDS]"));
        bool ok = false;
        const double peso = QLocale::c().toDouble(campos.at(0), &ok);
        if (!ok || !std::isfinite(peso) || std::fabs(peso) > 999999)
            return falha(Texto::tr("bad weight \"%1\"").arg(campos.at(0)));
        const QString estado = campos.at(1).toLower();
        bool estavel;
        if (estado == QLatin1String("stable") || estado == QLatin1String("e") || estado == QLatin1String("1"))
            estavel = true;
        else if (estado == QLatin1String("motion") || estado == QLatin1String("m") || estado == QLatin1String("0"))
            estavel = false;
        else
            return falha(Texto::tr("bad state \"%1\" (stable or motion)").arg(campos.at(1)));
        double segundos = 0;
        if (campos.size() == 3) {
            segundos = QLocale::c().toDouble(campos.at(2), &ok);
            if (!ok || !std::isfinite(segundos) || segundos < 0)
                return falha(Texto::tr("bad seconds \"%1\"").arg(campos.at(2)));
        }
        r.passos_.push_back({peso, estavel, segundos});
    }
    // A file with only blank and comment lines also ends here. erro may be null, and then only the
    // empty result shows the failure.
    if (r.passos_.empty()) {
        if (erro)
            *erro = Texto::tr("the script has no weights");
        return std::nullopt;
    }
    return r;
}

Estado Roteiro::em(double segundos, qint64 quadroAtual, double intervalo) const
{
    // lines without seconds are one frame each: a script of such lines goes frame by frame
    bool semTempo = true;
    for (const Passo& p : passos_)
        semTempo = semTempo && p.segundos <= 0;
    if (semTempo) {
        // The script goes by frame number: with three steps, frame 7 plays step 7 % 3 = 1,
        // whatever the time.
        const Passo& p = passos_[size_t(quadroAtual % qint64(passos_.size()))];
        return {p.peso, p.estavel};
    }
    // otherwise each line lasts its seconds, or one frame interval
    double total = 0;
    for (const Passo& p : passos_)
        total += p.segundos > 0 ? p.segundos : intervalo;
    // Steps of 2 s, none and 3 s at an interval of 0.1 give a total of 5.1 s. At 7 s, fmod gives
    // 1.9, inside step 0; at 2.05 s the loop subtracts 2 and lands in step 1. A negative time
    // counts as 0.
    double t = total > 0 ? std::fmod(std::max(0.0, segundos), total) : 0;
    for (const Passo& p : passos_) {
        const double dur = p.segundos > 0 ? p.segundos : intervalo;
        if (t < dur)
            return {p.peso, p.estavel};
        t -= dur;
    }
    return {passos_.back().peso, passos_.back().estavel};
}

} // namespace balancascale

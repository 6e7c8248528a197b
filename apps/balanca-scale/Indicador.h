#pragma once

// The simulated indicator: frame layouts, the station parameters that read them, a realistic
// weighing and scripted weights. No I/O here.

#include "scale/Parametros.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace balancascale {

enum class Formato { Generico, Toledo, Lider };

std::optional<Formato> formatoDoNome(const QString& nome);
QString nomeDoFormato(Formato f);

// One frame of the layout, for a weight in kg (rounded to whole kg) and its stability:
//   generic  STX, status 'E' stable / 'M' in motion, weight 6 digits, tare 6 digits ("000000"),
//            CR (the demo station's layout)
//   toledo   STX, status words A ('1'), B ('0' stable, '8' in motion, '2'/':' when negative)
//            and C ('0'), weight 6 digits, tare 6 digits, CR (Toledo continuous output)
//   lider    STX, status 'E' stable / 'I' unstable, weight 6 digits, ETX
QByteArray quadro(Formato f, double peso, bool estavel);

// The station parameters that read the layout (what --preset sets): generic through TBalanca
// (routine "G"), toledo and lider through the model reader.
void aplicaPreset(Formato f, scale::TParametrizacaoPeriferico& p);

// The weight on the scale at a moment.
struct Estado {
    double peso = 0;
    bool estavel = true;
};

// A truck every 24 s: empty and stable (3 s), drives on (5 s, climbing in motion), settles
// (2 s, a decaying swing), stays stable on its gross weight (9 s), drives off (4 s), empty
// (1 s). The gross weight of each truck (15 000 to 45 000 kg) comes from the seed. Weights are
// in 10 kg steps, as a truck-scale indicator shows them.
class Pesagem {
public:
    static constexpr double kCiclo = 24.0;
    explicit Pesagem(quint32 semente = 1)
        : semente_(semente)
    {
    }
    Estado em(double segundos) const;
    double pesoBruto(int caminhao) const;

private:
    quint32 semente_;
};

// A script: lines "WEIGHT STATE [SECONDS]", STATE stable/E/1 or motion/M/0, SECONDS how long
// the line holds (default: one frame); blank lines and "#" comments are skipped. The script
// repeats until the simulation ends.
class Roteiro {
public:
    struct Passo {
        double peso;
        bool estavel;
        double segundos;   // 0: one frame
    };
    // Reads a script; on a bad line, nothing and the reason in erro.
    static std::optional<Roteiro> le(const QString& texto, QString* erro);
    // The state of frame number n (0-based) sent at `segundos` after the start.
    Estado em(double segundos, qint64 quadro, double intervalo) const;
    const std::vector<Passo>& passos() const { return passos_; }

private:
    std::vector<Passo> passos_;
};

} // namespace balancascale

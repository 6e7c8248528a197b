#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The rules of the weighing detail window's trip panel (partial weighings) that need neither a
// widget nor the database: when a new trip, a save of a trip or a justification is refused, and
// which of the weighing's own weight edits the trips leave open. Texts in the translation
// context "itens".
namespace itens {

// One listed trip, as the checks see it (newest first in a list).
struct Trip {
    double pesoSaida = 0;
    double pesoEntrada = 0;
    bool divergente = false;
    QString justificativa;
};

// A new trip, checked in this order: the weighing has no tare yet; the newest trip is out (an
// exit weight and no entry weight); a divergent trip, however old, has no justification.
std::optional<QString> recusaNovaViagem(double tara, const std::vector<Trip>& viagens);

// Saving a trip: the exit weight below the weighing's tare; an entry weight without its date; an
// exit weight without its date. (Between the first and the others the caller stamps the entry
// user when an entry weight has none.)
std::optional<QString> recusaTaraMaiorQueSaida(double tara, double pesoSaida);
std::optional<QString> recusaDatas(double pesoSaida, const QDateTime& dataSaida, double pesoEntrada,
                                   const QDateTime& dataEntrada);

// Justifying the current trip: no weights at all; not divergent; already justified.
std::optional<QString> recusaJustificativa(const Trip& viagem);

// The weighing's gross and tare edits under the trips: no trip leaves the gross open and the
// tare open as the user's right says; a newest trip with an exit weight leaves the gross open;
// one without closes it; any trip closes the tare.
struct EdicaoPesos {
    bool bruto = true;
    bool tara = true;
};
EdicaoPesos edicaoPesos(const std::optional<Trip>& maisNova, int permiteAlterarPeso);

} // namespace itens

#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace data {
class Connection;
}

// The capture trail of one edit of a weighing (or of one trip): every weight that entered it,
// kept in memory as it entered and written by the save, inside the save's own transaction
// (pkg_pesagem.registra_captura declares each one; the database writes the rows of the weights
// that really changed, at commit, into valmo_pec.pesagem_captura). A cancelled edit writes
// nothing; a weight reversed and captured again is two entries. No widgets: the weighing windows
// note what they capture, and the save writes it.
namespace trilha {

enum class Peso { Bruto, BrutoParcial, Tara, ConferenciaBruto, ConferenciaTara, ItemSaida, ItemEntrada };
// DigitadoFora: a weight the database found changed with no capture declared for it (written
// outside the module); the database writes it, the module never declares it.
enum class Origem { Balanca, Arquivo, Digitado, FechamentoManual, ReaberturaManual, DigitadoFora };

struct Captura {
    Peso peso;
    double valor;
    Origem origem;
    std::optional<bool> estavel;   // Balanca: the indicator's last reading was stable
};

// The database's names ("BRUTO", "BALANCA", ...) and the texts the trail window shows.
QString codigo(Peso p);
QString codigo(Origem o);
QString texto(Peso p);
QString texto(Origem o);

class Trilha {
public:
    void registra(const Captura& c) { capturas_.push_back(c); }
    // Before the save: a weight that ends the edit different from its last capture of this edit
    // (or with none), not 0 and changed in the edit, was typed by hand.
    void completaDigitado(Peso peso, double valorFinal, bool alteradoNaEdicao);
    // Writes the entries for the weighing (and the trip, when given) in the caller's transaction.
    void grava(data::Connection& db, const QVariant& idPesagem, const QVariant& idItem, const QString& estacao) const;
    void limpa() { capturas_.clear(); }
    const std::vector<Captura>& capturas() const { return capturas_; }

private:
    std::vector<Captura> capturas_;
};

// The weighing's own weights (not its trips') whose latest capture was typed by hand (in the
// module or outside it).
struct Digitados {
    bool bruto = false;
    bool tara = false;
};
Digitados digitados(data::Connection& db, const QVariant& idPesagem);

// The query of a weighing's trail, oldest first (the trail window's): momento, peso, valor, origem,
// estavel, estacao, usuario, id_pesagem_item.
QStringList sqlTrilha();

} // namespace trilha

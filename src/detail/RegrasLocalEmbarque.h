#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// The rules of the loading-site weighing window that need neither a widget nor the database: the
// two loading sites, the checks of the sites before a save or a manual closing, the state of the
// closing and partial-gross commands, and the move of the weights when a weighing is closed by
// hand or reopened. Texts in the translation context "embarque".
namespace embarque {

// The loading sites (codes stored in LOCAL_PESAGEM_PARCIAL and LOCAL_PESAGEM_FINAL).
inline constexpr int kCaixaria = 1;
inline constexpr int kTendal = 2;
// (code, description), after the empty choice: 1 "Caixaria", 2 "Tendal".
std::vector<std::pair<int, QString>> locais();

// The weights and sites of a weighing row, as the window reads and writes them.
struct Pesos {
    double bruto = 0;          // "Peso Bruto (Kg)" (final gross)
    QVariant dataBruto;        // "Data Peso Bruto"
    QVariant parcial;          // "Peso Bruto Parcial (Kg)" (Null once cleared)
    QVariant dataParcial;      // "Data Peso Bruto Parcial"
    double tara = 0;           // "Tara (Kg)"
    QVariant localParcial;     // LOCAL_PESAGEM_PARCIAL
    QVariant localFinal;       // LOCAL_PESAGEM_FINAL
    QVariant dataEncerramento; // DATA_ENCERRAMENTO_MANUAL
    QVariant usuarioEncerramento;
};

// validaLocaisCarregamento: the first failure, with the control to focus.
enum class Foco { PesoBruto, Tara, Local1, Local2 };
struct Falha {
    QString mensagem;
    Foco foco;
};
std::optional<Falha> validaLocaisCarregamento(const Pesos& p);

// "Primeiro deve-se registrar a pesagem da "Tara"." (a loaded weight typed or taken before the tare)
QString mensagemTaraPrimeiro();

// AfterScrollMainTable: the closing command (enabled, and "&Reabrir Pesagem" once closed by hand)
// and the partial gross (its button, date editor, site picker and edit).
struct Comandos {
    bool fecharHabilitado = false;
    bool reabrir = false;
    bool parcialHabilitado = true;
};
Comandos comandos(const Pesos& p);

// Manual closing: the partial weight, its date and site become the final ones and the partial is
// cleared, stamped with the server time and the user. Reopening moves them back and clears the
// closing stamp.
Pesos fechaPesagem(const Pesos& p, const QDateTime& agora, const QString& usuario);
Pesos reabrePesagem(const Pesos& p);

// The panels a layout (LAYOUT_TICKET_BALANCAO) shows with the category's grain (graos) and
// control document (docControle) flags and the row's CONFERE_FATURAMENTO: the details area and
// the additional data in it (the tare panel is never changed here). A panel left unset keeps the
// visibility it has; a combination outside the table changes neither.
struct Paineis {
    std::optional<bool> detalhes, adicionais;
};
Paineis paineisDoLayout(const QString& layout, int graos, int docControle, int confereFaturamento);

} // namespace embarque

#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>

// The register's rules that need no window: which list a tab asks for, which commands each tab
// allows, which columns a category shows, and the colours of a listed weighing. The register
// window asks these and applies the answers to its controls.
namespace regras {

// The register's tabs, in their order.
enum class Aba { Pendentes = 0, Fechadas = 1, Canceladas = 2 };

// The list parameter SITUACAO of a tab: 'P', 'F' or 'C'.
QString situacao(Aba aba);

// Commands that follow the tab: delete on the pending tab only, cancel on the closed tab only.
struct BotoesDaAba {
    bool exclui = false;
    bool cancela = false;
};
BotoesDaAba botoesDaAba(Aba aba);

// A flag read from the database: NULL (or anything that is not a number) counts as 0.
int flag(const QVariant& valor);

// The flags of the selected category that change the list.
struct Categoria {
    int confereFaturamento = 0;        // CONFERE_FATURAMENTO
    int controlePesagemParcial = 0;    // UTILIZA_CTRL_PESAGEM_PARCIAL
    int pesagemLocalEmbarque = 0;      // PESAGEM_LOCAL_EMBARQUE
};

// Column visibility from the category.
struct ColunasVisiveis {
    bool saidaPendente = false;    // "Saída Pendente" of the pending view
    bool statusVeiculo = false;    // "Status Veículo" of the pending view
    bool pesoCarregado = false;    // "Peso Carregado" and "Diferença Carga" of the closed view
};
ColunasVisiveis colunasVisiveis(const Categoria& categoria);

// The divergence release: shown for a category checked against its load lists, enabled for a
// row with a divergence (after a search the row's own flag decides, after a scroll the row's
// CONFERE_FATURAMENTO too).
bool liberaDivergenciaVisivel(const Categoria& categoria);
bool liberaDivergenciaHabilitadoNaBusca(const QVariant& existeDivergencia);
bool liberaDivergenciaHabilitado(const QVariant& confereFaturamento, const QVariant& existeDivergencia);
// The employee's release right (LIBERA_CARREGAMENTO_DIVERGENTE): only 1 grants it; a missing
// employee (null) or any other value does not.
inline bool liberaCarregamentoDivergente(const QVariant& flagFuncionario) { return flag(flagFuncionario) == 1; }

// The ticket is printed for a row with a net weight.
bool ticketHabilitado(const QVariant& liquido);

// The detail window that serves the category: true for the loading-site one.
bool usaLocalEmbarque(const QVariant& pesagemLocalEmbarque);

// The colours of one cell of a listed weighing. Values are compared as texts, as the list shows
// them ("1", "Sim").
struct CoresCelula {
    std::optional<QColor> fundo;
    std::optional<QColor> texto;
};
inline const QColor kFundoFocado = QColor(10, 36, 106);
// closed tab: red text for a row checked against its load lists with a divergence
CoresCelula corFechadas(bool focada, const QVariant& confereFaturamento, const QVariant& existeDivergencia);
// cancelled tab: red for a divergence, blue for a pending exit, of a checked row
CoresCelula corCanceladas(bool focada, const QVariant& confereFaturamento, const QVariant& existeDivergencia,
                          const QVariant& pendenteSaida);

// Column styles of the views.
inline const QColor kFundoBruto = QColor(255, 255, 128);
inline const QColor kFundoTara = QColor(196, 255, 255);

} // namespace regras

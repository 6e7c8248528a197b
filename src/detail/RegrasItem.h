#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

namespace scale {
struct LeituraPeso;
}

// The rules of the partial weighing item dialog (TF_BalancaDetalheItem) that need neither a
// widget nor the database: which of the two sides (exit and entry) the dialog opens, which date
// a capture stamps, the difference between the two weights and its colour, and what the live
// weight display shows for each reading of the scale link. The dialog's handlers call these and
// apply the answers to the row and the controls; nothing here changes anything.
namespace item {

// One side of the dialog. Closed: every member false. Open: the capture button enabled; the
// weight edit writable (window colour, else read-only with the button-face colour) and the date
// edit enabled only when the user may type weights.
struct Lado {
    bool botao = false;      // capture button enabled
    bool editavel = false;   // weight edit writable
    bool data = false;       // date edit enabled
    bool operator==(const Lado&) const = default;
};
struct Lados {
    Lado saida;     // exit (left)
    Lado entrada;   // entry (right)
};

// The sides when the dialog shows, tested in this order:
//   a row being changed (emEdicao) whose justification, trimmed, is not empty: both closed;
//   a row being changed with both weights: both open;
//   a row being changed with the exit weight only: exit closed, entry open;
//   a row being changed without the exit weight: exit open, entry closed;
//   a new row (any state but Edit): exit open, entry closed.
// A null weight counts as 0. permiteAlterarPeso is PERMITE_ALTERAR_PESO_BALANCAO (1 = the user
// may type weights and capture dates).
Lados estadoLados(bool emEdicao, const QString& justificativa, double pesoSaida, double pesoEntrada,
                  int permiteAlterarPeso);

// A capture keeps the date held by the side's date edit when the user may type weights
// (permiteAlterarPeso = 1) and the edit holds a valid date; otherwise it takes the server's date.
bool usaDataDigitada(int permiteAlterarPeso, const QVariant& dataDigitada);

// DIFERENCA: exit weight - entry weight, a null weight counting as 0; rounded to the weight
// columns' three decimals, so that it equals what the item query computes for the same row.
double diferenca(const QVariant& pesoSaida, const QVariant& pesoEntrada);
// Red below 0, navy otherwise (0 is navy).
QColor corDiferenca(double diferenca);

// What the live weight display shows. semLeitura: no text read since the link opened or the
// indicator fell silent (grey; a reading without a text of its own changes nothing then).
struct Visor {
    QString texto;
    QColor cor;
    bool semLeitura = true;
    bool estavel = false;   // green: the weight a capture would take
};
// Nothing to show: the given text in grey.
Visor visorSemLeitura(const QString& texto);
// The display after one reading of the link: its text when it has one, green when stable,
// yellow otherwise.
Visor visorLeitura(const Visor& atual, const scale::LeituraPeso& leitura);

} // namespace item

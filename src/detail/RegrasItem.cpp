/*
 * Implements the item dialog rules as pure functions. estadoLados builds both sides from the
 * aberto helper. visorLeitura folds each reading into the previous display state, so the dialog
 * must keep the returned Visor and pass it back with the next reading.
 */
#include "detail/RegrasItem.h"

#include "scale/LeituraBalanca.h"

#include <QDateTime>

#include <cmath>

namespace item {
namespace {

Lado aberto(int permiteAlterarPeso)
{
    const bool digita = permiteAlterarPeso == 1;
    // The capture button is always on for an open side; the edit and the date follow the typing
    // right.
    return {true, digita, digita};
}

double peso(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

Lados estadoLados(bool emEdicao, const QString& justificativa, double pesoSaida, double pesoEntrada,
                  int permiteAlterarPeso)
{
    const Lado fechado;
    const Lado abre = aberto(permiteAlterarPeso);
    if (!emEdicao)
        return {abre, fechado};
    // The justification is checked before the weights, so a justified row with both weights stays
    // fully closed.
    if (!justificativa.trimmed().isEmpty())
        return {fechado, fechado};
    if (pesoSaida != 0 && pesoEntrada != 0)
        return {abre, abre};
    if (pesoSaida != 0)
        return {fechado, abre};
    return {abre, fechado};
}

bool usaDataDigitada(int permiteAlterarPeso, const QVariant& dataDigitada)
{
    return permiteAlterarPeso == 1 && !dataDigitada.isNull() && dataDigitada.toDateTime().isValid();
}

double diferenca(const QVariant& pesoSaida, const QVariant& pesoEntrada)
{
    // k / 1000.0 is the double nearest to the decimal k thousandths, as the query's numeric reads
    return std::round((peso(pesoSaida) - peso(pesoEntrada)) * 1000.0) / 1000.0 + 0.0;   // no -0
}

QColor corDiferenca(double diferenca)
{
    return diferenca < 0 ? QColor(Qt::red) : QColor(Qt::darkBlue);
}

Visor visorSemLeitura(const QString& texto)
{
    return {texto, QColor(Qt::gray), true, false};
}

Visor visorLeitura(const Visor& atual, const scale::LeituraPeso& leitura)
{
    Visor v = atual;
    if (!leitura.texto.isEmpty()) {
        v.texto = leitura.texto;
        v.semLeitura = false;
    }
    // With no text yet, the display keeps its grey, no-reading state.
    if (v.semLeitura)
        return v;
    v.estavel = leitura.estavel;
    v.cor = leitura.estavel ? QColor(Qt::green) : QColor(Qt::yellow);
    return v;
}

} // namespace item

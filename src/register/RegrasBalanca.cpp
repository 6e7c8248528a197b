/*
 * Answers the register window's questions from plain values: a tab gives its list parameter and
 * command buttons, category flags give column and release visibility, and a row's values give the
 * cell colours. Database flags go through flag, which turns NULL or non-numbers into 0, while the
 * colouring compares the texts that texto builds.
 */
#include "register/RegrasBalanca.h"

namespace regras {
namespace {

// A value as the grid shows it, for the text comparisons of the colouring.
QString texto(const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    // A whole double prints without decimals, so 1.0 becomes "1" and matches the colour tests; 2.5
    // keeps its own text.
    if (valor.typeId() == QMetaType::Double) {
        const double d = valor.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return valor.toString();
}

} // namespace

QString situacao(Aba aba)
{
    switch (aba) {
    case Aba::Pendentes: return QStringLiteral("P");
    case Aba::Fechadas: return QStringLiteral("F");
    // Canceladas, and any value outside the enum, fall through to 'C'.
    case Aba::Canceladas: break;
    }
    return QStringLiteral("C");
}

BotoesDaAba botoesDaAba(Aba aba)
{
    return {aba == Aba::Pendentes, aba == Aba::Fechadas};
}

int flag(const QVariant& valor)
{
    bool ok = false;
    const double d = valor.toDouble(&ok);
    // The double is truncated: "1" and 1.9 both give 1, and "abc" gives 0.
    return ok ? int(d) : 0;
}

ColunasVisiveis colunasVisiveis(const Categoria& categoria)
{
    ColunasVisiveis v;
    v.saidaPendente = categoria.controlePesagemParcial == 1;
    v.statusVeiculo = categoria.confereFaturamento == 1;
    v.pesoCarregado = categoria.confereFaturamento == 1;
    return v;
}

bool liberaDivergenciaVisivel(const Categoria& categoria)
{
    return categoria.confereFaturamento == 1;
}

bool liberaDivergenciaHabilitadoNaBusca(const QVariant& existeDivergencia)
{
    return flag(existeDivergencia) == 1;
}

bool liberaDivergenciaHabilitado(const QVariant& confereFaturamento, const QVariant& existeDivergencia)
{
    return flag(confereFaturamento) == 1 && flag(existeDivergencia) == 1;
}

bool ticketHabilitado(const QVariant& liquido)
{
    return liquido.toDouble() > 0;
}

bool usaLocalEmbarque(const QVariant& pesagemLocalEmbarque)
{
    return flag(pesagemLocalEmbarque) == 1;
}

CoresCelula corFechadas(bool focada, const QVariant& confereFaturamento, const QVariant& existeDivergencia)
{
    if (focada)
        return {kFundoFocado, QColor(Qt::white)};
    // Focus wins over the divergence colour, and a row that is not checked keeps the default
    // colours.
    if (texto(confereFaturamento) == QLatin1String("1") && texto(existeDivergencia) == QLatin1String("1"))
        return {std::nullopt, QColor(Qt::red)};
    return {};
}

CoresCelula corCanceladas(bool focada, const QVariant& confereFaturamento, const QVariant& existeDivergencia,
                          const QVariant& pendenteSaida)
{
    if (focada)
        return {kFundoFocado, QColor(Qt::white)};
    if (texto(confereFaturamento) != QLatin1String("1"))
        return {};
    // Red is tested before blue, so a checked row with both a divergence and a pending exit shows
    // red.
    if (texto(existeDivergencia) == QLatin1String("1"))
        return {std::nullopt, QColor(Qt::red)};
    if (texto(pendenteSaida) == QLatin1String("Sim"))
        return {std::nullopt, QColor(Qt::blue)};
    return {};
}

} // namespace regras

/*
 * Implements the loading-site rules over a Pesos snapshot. Validation reports only the first
 * failure, and comandos derives the command states from the same fields. fechaPesagem and
 * reabrePesagem return moved copies for the window to write back, leaving the argument untouched.
 * reabrePesagem puts the final gross back as a double-valued partial.
 */
#include "detail/RegrasLocalEmbarque.h"

#include <QCoreApplication>

namespace embarque {

namespace {
QString texto(const char* fonte)
{
    // Strings are marked with QT_TRANSLATE_NOOP for extraction and translated here, at call time.
    return QCoreApplication::translate("embarque", fonte);
}
} // namespace

std::vector<std::pair<int, QString>> locais()
{
    return {{kCaixaria, texto(QT_TRANSLATE_NOOP("embarque", "Caixaria"))},
            {kTendal, texto(QT_TRANSLATE_NOOP("embarque", "Tendal"))}};
}

QString mensagemTaraPrimeiro()
{
    return texto(QT_TRANSLATE_NOOP("embarque", "Primeiro deve-se registrar a pesagem da \"Tara\"."));
}

std::optional<Falha> validaLocaisCarregamento(const Pesos& p)
{
    // The final gross is checked before the partial, so when both exist without a tare, the focus
    // goes to the gross edit.
    if (p.bruto > 0) {
        if (p.tara == 0)
            return Falha{mensagemTaraPrimeiro(), Foco::PesoBruto};
        if (p.localFinal.isNull())
            return Falha{texto(QT_TRANSLATE_NOOP("embarque", "Informe o Local de Carregamento da \"2ª Pesagem\".")), Foco::Local2};
    }
    // A null partial converts to 0, which skips these checks.
    if (p.parcial.toDouble() > 0) {
        if (p.tara == 0)
            return Falha{mensagemTaraPrimeiro(), Foco::Tara};
        if (p.localParcial.isNull())
            return Falha{texto(QT_TRANSLATE_NOOP("embarque", "Informe o Local de Carregamento da \"1ª Pesagem\".")), Foco::Local1};
    }
    // Sites are compared only when both are set, and compared as integers. Example: both set to
    // kTendal is refused, with the focus on the second site.
    if (!p.localParcial.isNull() && !p.localFinal.isNull() && p.localParcial.toInt() == p.localFinal.toInt())
        return Falha{texto(QT_TRANSLATE_NOOP("embarque",
                                             "A \"1ª Pesagem\" e a \"2ª Pesagem\" não podem ter o mesmo \"Local de carregamento\".")),
                     Foco::Local2};
    return std::nullopt;
}

Comandos comandos(const Pesos& p)
{
    Comandos c;
    const bool fechadaAMao = !p.dataEncerramento.isNull();
    // Enabled to reopen a weighing closed by hand, or to close one that has a partial but no final
    // gross.
    c.fecharHabilitado = fechadaAMao || (p.parcial.toDouble() > 0 && p.bruto == 0);
    c.reabrir = fechadaAMao;
    // Disabled only when the tare and the final gross are both nonzero.
    c.parcialHabilitado = !(p.tara != 0 && p.bruto != 0);
    return c;
}

Pesos fechaPesagem(const Pesos& p, const QDateTime& agora, const QString& usuario)
{
    Pesos r = p;
    // A null partial becomes a gross of 0.
    r.bruto = p.parcial.toDouble();
    r.dataBruto = p.dataParcial;
    r.localFinal = p.localParcial;
    r.parcial = QVariant();
    r.dataParcial = QVariant();
    r.localParcial = QVariant();
    r.dataEncerramento = agora;
    r.usuarioEncerramento = usuario;
    return r;
}

Pesos reabrePesagem(const Pesos& p)
{
    Pesos r = p;
    // The gross goes back as a double QVariant, so a reopened row has a non-null partial even when
    // that value is 0.
    r.parcial = p.bruto;
    r.dataParcial = p.dataBruto;
    r.localParcial = p.localFinal;
    r.bruto = 0;
    r.dataBruto = QVariant();
    r.localFinal = QVariant();
    r.dataEncerramento = QVariant();
    r.usuarioEncerramento = QVariant();
    return r;
}

Paineis paineisDoLayout(const QString& layout, int graos, int docControle, int confereFaturamento)
{
    Paineis p;
    // Counts only flags equal to 1, so graos 2 with docControle 0 counts as no flag. A LAYOUT_D
    // with any flag on matches no branch.
    const int ligados = (graos == 1 ? 1 : 0) + (docControle == 1 ? 1 : 0);
    const bool a = layout == QLatin1String("LAYOUT_A");
    const bool bc = layout == QLatin1String("LAYOUT_B") || layout == QLatin1String("LAYOUT_C");
    const bool d = layout == QLatin1String("LAYOUT_D");
    if (ligados == 0 && (bc || d)) {
        p.detalhes = true;
        p.adicionais = true;
    } else if (ligados == 0 && a) {
        p.adicionais = false;
        p.detalhes = confereFaturamento == 1;
    } else if (ligados > 0 && bc) {
        p.detalhes = true;
        p.adicionais = true;
    } else if (ligados == 1 && a) {
        p.detalhes = true;
        p.adicionais = false;
    } else if (ligados == 2 && a) {
        p.detalhes = true;
        p.adicionais = true;
    }
    return p;
}

} // namespace embarque

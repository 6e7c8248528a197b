/*
 * Checks the actions of the trip items panel. Each recusa function returns the first refusal text,
 * or an empty optional to let the action go on. edicaoPesos decides from the newest trip which
 * weight edits open. Texts are in the translation context "itens".
 */
#include "detail/RegrasPainelItens.h"

#include <QCoreApplication>

namespace itens {

namespace {
QString texto(const char* fonte)
{
    return QCoreApplication::translate("itens", fonte);
}
} // namespace

std::optional<QString> recusaNovaViagem(double tara, const std::vector<Trip>& viagens)
{
    // A zero or negative tare is refused before any trip is looked at.
    if (tara <= 0)
        return texto(QT_TRANSLATE_NOOP("itens", "É Necessário informar a tara!"));
    // Only the first element of viagens is checked for an exit without an entry. Divergence is
    // scanned over all trips, so one unjustified divergent trip anywhere blocks a new one.
    if (!viagens.empty() && viagens.front().pesoSaida != 0 && viagens.front().pesoEntrada == 0)
        return texto(QT_TRANSLATE_NOOP("itens", "Atenção! Possui um registro de saída sem o peso de Entrada!"));
    for (const Trip& v : viagens)
        if (v.divergente && v.justificativa.trimmed().isEmpty())
            return texto(QT_TRANSLATE_NOOP("itens", "Atenção! É necessário justificar o ultimo registro divergente!"));
    return std::nullopt;
}

std::optional<QString> recusaTaraMaiorQueSaida(double tara, double pesoSaida)
{
    // Equal weights pass. Example: a tare of 8000 against an exit of 7990 is refused.
    if (tara > pesoSaida)
        return texto(QT_TRANSLATE_NOOP("itens", "Atenção! O peso de Saída não pode ser menor que a Tara"));
    return std::nullopt;
}

std::optional<QString> recusaDatas(double pesoSaida, const QDateTime& dataSaida, double pesoEntrada,
                                   const QDateTime& dataEntrada)
{
    // The entry date is checked first; a weight of 0 needs no date.
    if (pesoEntrada != 0 && !dataEntrada.isValid())
        return texto(QT_TRANSLATE_NOOP("itens", "Atenção! É Necessário informar a Data Entrada!"));
    if (pesoSaida != 0 && !dataSaida.isValid())
        return texto(QT_TRANSLATE_NOOP("itens", "Atenção! É Necessário informar a Data Saída!"));
    return std::nullopt;
}

std::optional<QString> recusaJustificativa(const Trip& viagem)
{
    // A trip with only one weight passes this check and is then judged by divergence.
    if (viagem.pesoSaida == 0 && viagem.pesoEntrada == 0)
        return texto(QT_TRANSLATE_NOOP("itens",
                                       "Atenção! Para Justificar a Pesagem é Necessário informar o Peso Saída e o Peso Entrada!"));
    if (!viagem.divergente)
        return texto(QT_TRANSLATE_NOOP("itens", "Atenção! Não possui divergência de pesos para justificar!"));
    if (!viagem.justificativa.trimmed().isEmpty())
        return texto(QT_TRANSLATE_NOOP("itens", "Atenção! Registro já Justificado!"));
    return std::nullopt;
}

EdicaoPesos edicaoPesos(const std::optional<Trip>& maisNova, int permiteAlterarPeso)
{
    EdicaoPesos e;
    // No trip yet: the gross is always editable, and the tare only with the typing right.
    if (!maisNova) {
        e.bruto = true;
        e.tara = permiteAlterarPeso == 1;
        return e;
    }
    // With a trip, the tare stays closed; the gross opens only when the newest trip has an exit
    // weight.
    e.bruto = maisNova->pesoSaida != 0;
    e.tara = false;
    return e;
}

} // namespace itens

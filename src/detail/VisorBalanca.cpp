/*
 * Keeps a label showing the scale link's state: each reading, lack of reading and lost or restored
 * link signal becomes, through item::visorLeitura or visorSemLeitura, a text, a colour and two
 * properties that mostra applies and stores in estado_. semLigacao_ records a lost link, so the
 * no-link text and the loss message as tooltip stay until a reading with text, a restore or
 * reinicia.
 */
#include "detail/VisorBalanca.h"

#include "detail/U_BalancaDetalhe.h"
#include "platform/widgets/Cores.h"
#include "platform/widgets/Guard.h"
#include "scale/LigacaoBalanca.h"

#include <QLabel>

namespace detalhe {

VisorBalanca::VisorBalanca(scale::LigacaoBalanca* ligacao, QLabel* visor, QObject* parent)
    : QObject(parent)
    , visor_(visor)
{
    ui::onSignal(ligacao, &scale::LigacaoBalanca::leitura, this, [this](const scale::LeituraPeso& l) {
        // Only a reading with text ends the lost-link state.
        if (!l.texto.isEmpty() && semLigacao_) {
            semLigacao_ = false;
            visor_->setToolTip(QString());
        }
        mostra(item::visorLeitura(estado_, l));
    });
    ui::onSignal(ligacao, &scale::LigacaoBalanca::semLeitura, this, [this] { semLeitura(); });
    ui::onSignal(ligacao, &scale::LigacaoBalanca::ligacaoPerdida, this, [this](const QString& m) {
        semLigacao_ = true;
        visor_->setToolTip(m);
        semLeitura();
    });
    ui::onSignal(ligacao, &scale::LigacaoBalanca::ligacaoRestabelecida, this, [this] {
        semLigacao_ = false;
        visor_->setToolTip(QString());
        semLeitura();
    });
    semLeitura();
}

void VisorBalanca::semLeitura()
{
    mostra(item::visorSemLeitura(semLigacao_ ? TF_BalancaDetalhe::textoSemLigacao() : TF_BalancaDetalhe::textoSemLeitura()));
}

void VisorBalanca::reinicia()
{
    semLigacao_ = false;
    visor_->setToolTip(QString());
    semLeitura();
}

void VisorBalanca::retraduz()
{
    // Only the no-reading text is re-translated; a shown reading is left as it is.
    if (estado_.semLeitura)
        semLeitura();
}

void VisorBalanca::mostra(const item::Visor& v)
{
    estado_ = v;
    visor_->setText(v.texto);
    ui::corTexto(visor_, v.cor);
    visor_->setProperty("semLeitura", v.semLeitura);
    visor_->setProperty("estavel", v.estavel);
}

} // namespace detalhe

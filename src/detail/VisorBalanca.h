#pragma once

#include "detail/RegrasItem.h"

#include <QObject>

class QLabel;
namespace scale {
class LigacaoBalanca;
}

namespace detalhe {

// The live weight display of a weighing window: the label shows what the window's scale link
// reads, yellow while the weight moves and green when it is stable (the "estavel" property, the
// weight a capture takes); grey "Sem leitura" while the indicator says nothing ("semLeitura"),
// "Sem ligação com a balança" with the link's message as its tooltip while the link is lost.
class VisorBalanca : public QObject {
    Q_OBJECT
public:
    VisorBalanca(scale::LigacaoBalanca* ligacao, QLabel* visor, QObject* parent);

    // Nothing read now: grey.
    void semLeitura();
    // A new showing: the lost-link note goes, nothing read yet.
    void reinicia();
    // The texts again in the current language.
    void retraduz();

private:
    void mostra(const item::Visor& v);
    QLabel* visor_;
    item::Visor estado_;
    bool semLigacao_ = false;
};

} // namespace detalhe

#pragma once

#include "platform/widgets/DbControls.h"

#include <QString>

class QWidget;
namespace data {
class DataSource;
}

namespace detalhe {

// A data-aware control of the weighing windows: named, on the data source, bound to the field.
template <typename W>
W* controle(QWidget* parent, const char* nome, data::DataSource* ds, const char* campo)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(nome));
    w->setDataSource(ds);
    w->setDataField(QString::fromUtf8(campo));
    return w;
}

// A weight edit: it takes only what a weight column (numeric(15,3), never negative) can hold, and
// an emptied weight is 0, as every weight not weighed.
inline void editaPeso(ui::DbEdit* e)
{
    e->setNumerico(12, 3, false);
    e->setVazioComoZero(true);
}

} // namespace detalhe

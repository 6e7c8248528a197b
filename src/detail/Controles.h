#pragma once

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

} // namespace detalhe

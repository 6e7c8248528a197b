/*
 * Binds a non-editable combo box to a field. refresh selects the item that matches the field's
 * text. chosen writes an activated item into the field. loading_ suppresses chosen while the items
 * or the selection are set from code.
 */
#include "platform/widgets/DbComboBox.h"

#include "platform/widgets/Guard.h"

#include <QApplication>
#include <QKeyEvent>

namespace ui {

DbComboBox::DbComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    ui::onSignal(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

void DbComboBox::setItems(const QStringList& items)
{
    loading_ = true;
    clear();
    addItems(items);
    // Items are replaced under loading_, then refresh selects the field's value again in the new
    // list.
    loading_ = false;
    refresh();
}

QStringList DbComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

void DbComboBox::refresh()
{
    const QString value = fieldValue().toString().trimmed();
    int found = -1;
    // An empty field value selects nothing (index -1). Otherwise the first item matching without
    // case or surrounding blanks wins.
    if (!value.isEmpty())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemText(i).trimmed().compare(value, Qt::CaseInsensitive) == 0)
                found = i;
    loading_ = true;
    setCurrentIndex(found);
    loading_ = false;
}

void DbComboBox::chosen(int index)
{
    if (loading_ || index < 0)
        return;
    const QString text = itemText(index);
    // Choosing the item already in the field does nothing, except with no current row, where the
    // choice has to start the edit.
    if (fieldValue().toString().trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0 && hasRow())
        return;
    try {
        if (!beginEdit()) {
            refresh();
            QApplication::beep();
            return;
        }
        dataset()->setValue(column(), text);
    } catch (...) {
        refresh();
        throw;
    }
    refresh();
    emit changed();
}

void DbComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

} // namespace ui

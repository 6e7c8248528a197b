#pragma once

#include "platform/widgets/DbControls.h"

#include <QComboBox>

namespace ui {

// A drop-down list of fixed texts on a field. It shows the item whose text is the field's value
// (blanks around the value and case do not count; no item when none matches) and writes the
// chosen item's text into the field: the choice is the user's edit, so it puts the dataset into
// Edit (Insert when it is empty) first. Choosing by keyboard (arrows, typing the first letters)
// or from the list works alike. A field that cannot be changed keeps its value. Enter and
// Escape go to the window (next control, close).
class DbComboBox : public QComboBox, public FieldLink {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const;

signals:
    // The user chose an item that differs from the field's value, and it is in the field now.
    void changed();

protected:
    void refresh() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void chosen(int index);
    bool loading_ = false;
};

} // namespace ui

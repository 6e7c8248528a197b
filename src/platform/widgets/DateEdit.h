#pragma once

#include "platform/widgets/DbControls.h"

#include <QDate>
#include <QLineEdit>

namespace ui {

// A date (or date and time) typed as dd/mm/yyyy [hh:mm] that can be empty: an empty editor is
// a real null, not a minimum date.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    void setWithTime(bool withTime);
    bool withTime() const { return withTime_; }

    // Null when empty; an invalid QDateTime when the text is incomplete or no date.
    QVariant value() const;
    QDate date() const { return value().toDateTime().date(); }
    void setValue(const QVariant& value);   // QDate, QDateTime or null
    bool isEmpty() const;

signals:
    void valueEdited();

private:
    bool withTime_ = false;
};

// The same, bound to a field.
class DbDateEdit : public DateEdit, public FieldLink {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    void updateData() override;

protected:
    void refresh() override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool pending_ = false;
    bool loading_ = false;
};

} // namespace ui

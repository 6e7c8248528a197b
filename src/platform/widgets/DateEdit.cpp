/*
 * Implements a date line edit that uses a Qt input mask and parses its text into a QDateTime, plus
 * a variant bound to a field. DateEdit converts between text and QVariant in value and setValue.
 * DbDateEdit marks user edits as pending, writes them into the dataset column in updateData, and
 * reloads the field in refresh. Escape with a pending edit is kept from the window and reverts the
 * text. Leaving for another control writes through gravaAoSair.
 */
#include "platform/widgets/DateEdit.h"

#include "platform/text/DataHora.h"

#include "platform/widgets/Guard.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace ui {

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setWithTime(false);
    connect(this, &QLineEdit::textEdited, this, &DateEdit::valueEdited);
}

void DateEdit::setWithTime(bool withTime)
{
    // The value is read while withTime_ still has its old setting, so the date survives a switch
    // between the two formats; an invalid or null value clears the editor.
    const QVariant v = value();
    withTime_ = withTime;
    setInputMask(withTime ? QStringLiteral("00/00/0000 00:00;_") : QStringLiteral("00/00/0000;_"));
    setValue(v.isValid() && !v.isNull() ? v : QVariant());
}

bool DateEdit::isEmpty() const
{
    // Any digit means something was typed; the mask's blanks and separators alone count as empty.
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

QVariant DateEdit::value() const
{
    if (isEmpty())
        return QVariant();
    const QString t = text().trimmed();
    QDateTime dt = text::dataHoraDeTexto(t, withTime_ ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
    // a time left blank is midnight; a time begun or out of range is no value
    const QString time = t.mid(10);
    // t.mid(10) is whatever follows the ten-character date. The date part is parsed alone only
    // when none of that holds a digit, so a half-typed hour stays an invalid value.
    if (!dt.isValid() && withTime_ && std::none_of(time.begin(), time.end(), [](QChar c) { return c.isDigit(); }))
        dt = text::dataHoraDeTexto(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return QVariant(dt);
}

void DateEdit::setValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        clear();
        return;
    }
    // A QDate is turned into a QDateTime by text::dataHora, so both kinds go through the same
    // format pattern.
    const QDateTime dt = v.typeId() == QMetaType::QDate ? text::dataHora(v.toDate()) : v.toDateTime();
    setText(dt.toString(withTime_ ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy")));
}

DbDateEdit::DbDateEdit(QWidget* parent)
    : DateEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        // loading_ keeps a reload from counting as the user's edit.
        if (!loading_)
            pending_ = true;
    });
}

void DbDateEdit::refresh()
{
    loading_ = true;
    setValue(fieldValue());
    // Cleared after setValue so the reloaded text is never left marked as pending.
    pending_ = false;
    loading_ = false;
}

void DbDateEdit::updateData()
{
    if (!pending_ || column() < 0)
        return;
    // A text already refused on focus-out aborts silently here, so it is not reported twice.
    recusaDeNovoEmSilencio();
    const QVariant v = value();
    // Non-empty text that gives no valid date throws, and the message quotes the text as typed.
    if (v.isValid() && !v.toDateTime().isValid())
        throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(text()).toStdString());
    // Outside Edit/Insert the edit is started now. If the field cannot be changed, nothing is
    // written and pending_ stays true.
    if (!dataset()->isEditing() && !beginEdit())
        return;
    pending_ = false;
    // A null value clears the field. A field of QDate type gets only the date part, so any typed
    // time is dropped.
    if (!v.isValid())
        dataset()->setValue(column(), QVariant());
    else if (dataset()->fieldType(column()).id() == QMetaType::QDate)
        dataset()->setValue(column(), v.toDateTime().date());
    else
        dataset()->setValue(column(), v.toDateTime());
}

bool DbDateEdit::event(QEvent* e)
{
    // Escape with a pending change belongs to the editor (revert), not to the window (close)
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && pending_) {
        e->accept();
        return true;
    }
    return DateEdit::event(e);
}

void DbDateEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && pending_) {
        refresh();
        e->accept();
        return;
    }
    // The first editing key must put the dataset into Edit. A refusal beeps and swallows the key.
    // Once pending, later keys skip the check.
    if (teclaDeEdicao(e) && !pending_ && !isReadOnly() && !permiteEdicao(e))
        return;
    DateEdit::keyPressEvent(e);
}

void DbDateEdit::focusOutEvent(QFocusEvent* e)
{
    // When the focus went to another window or a popup, the text stays pending and nothing is
    // written.
    if (janelaSaiu(e)) {
        DateEdit::focusOutEvent(e);
        return;
    }
    gravaAoSair(this);
    DateEdit::focusOutEvent(e);
}

} // namespace ui

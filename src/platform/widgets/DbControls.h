#pragma once

#include "platform/data/DataSource.h"
#include "platform/widgets/Guard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace ui {

// A key that changes an edit's text: typing, Backspace, Delete, paste, cut, undo (and Enter
// when it makes a new line).
bool teclaDeEdicao(const QKeyEvent* e, bool enterTambem = false);

// The focus left because the window did (a message box, another window), not for another
// control: the text stays pending and no exit step runs.
bool janelaSaiu(const QFocusEvent* e);

// The field of a dataset that a control shows and edits.
class FieldLink : public data::DataLink {
public:
    const QString& dataField() const { return field_; }
    void setDataField(const QString& field);
    // The field's column in the dataset, -1 when there is no dataset or no such field.
    int column() const;
    // The field's value in the current row (null without an open dataset or a current row).
    QVariant fieldValue() const;
    bool hasRow() const;
    // A user edit: asks the source to put the dataset into Edit. False when the field cannot
    // be changed now (no dataset, read-only field, source not editable).
    bool beginEdit();
    // Writes the control's pending text as the focus leaves it for another control; a text that
    // is no value of the field is reported and the focus goes back to the control (false).
    bool gravaAoSair(QWidget* controle);
    // Before an edit of the control's text (a key, or text composed with dead keys): the dataset
    // goes into Edit, or the edit is refused (the event accepted here with a beep, false returned).
    bool permiteEdicao(QEvent* e);

protected:
    // A text refused as the focus left the control has been reported already: a write asked for
    // before the event loop turns again (the click that took the focus moving the grid's row)
    // ends with the silent abort instead of a second message.
    void recusaDeNovoEmSilencio() const
    {
        if (recusado_)
            ui::abort();
    }
    virtual void refresh() = 0;
    void activeChanged() override { refresh(); }
    void datasetChanged() override { refresh(); }
    void scrolled() override { refresh(); }
    void recordChanged(int column) override;

private:
    QString field_;
    bool recusado_ = false;
};

// One-line edit of a field. The first keystroke puts the dataset into Edit; the text reaches
// the field on focus-out (Tab, Enter moving on, a click elsewhere) or when the dataset asks
// before a post, so a save shortcut saves what is typed. Escape with a pending change reloads
// the field's value and does not close the window. Unfocused it shows the field's display
// format, focused the plain edit text.
//
// Masked: the text is always the field's value. A value that the mask can show unchanged is
// shown through it, the mask's literals put in (text::encaixaNaMascara: "QAB1C23" under
// "AAA 9N99" shows "QAB 1C23"); any other value is shown as it is, with no mask until a value
// that fits, or an empty one, is loaded. A click past the typed characters puts the caret just
// after the last one, where typing goes on. Showing a value writes nothing to the field.
//
// Numeric: the text takes only what a number of the given size can hold (text::numeroDigitado);
// typing, paste and composed text that would make it anything else are refused, a typed "." or
// "," is the regional decimal separator.
class DbEdit : public QLineEdit, public FieldLink {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void setUpperCase(bool upper) { upper_ = upper; }
    bool hasPendingText() const { return pending_; }

    // The input mask (Qt syntax, empty for none). The edit shows the field's value again through
    // the new mask, or, while a typed text is pending, that text.
    void setMascara(const QString& mascara);
    const QString& mascara() const { return mascara_; }
    // The same as setMascara, for callers that hold a DbEdit (through a QLineEdit pointer the line
    // edit's own setInputMask runs, which passes the text on screen through the new mask).
    void setInputMask(const QString& mascara) { setMascara(mascara); }

    // Numeric mode: up to `inteiros` integer digits and `decimais` decimals, a leading minus only
    // when `negativo`.
    void setNumerico(int inteiros, int decimais, bool negativo);
    // An emptied edit writes 0 to the field instead of null (a weight left empty is 0).
    void setVazioComoZero(bool zero) { vazioComoZero_ = zero; }
    bool vazioComoZero() const { return vazioComoZero_; }

    // The window's own steps when the focus enters and leaves the edit (after the text reached
    // the field). Not run when the window itself loses the focus (a message box, another window).
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    void updateData() override;

protected:
    void refresh() override;
    void stateChanged() override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // Shows t: through the mask when it fits, else as it is with no mask.
    void mostra(const QString& t);
    // Numeric mode: text typed, pasted or composed that the edit's text cannot take. The line
    // edit refuses it anyway; refused before, it does not put the dataset into Edit either.
    bool recusada(const QString& digitado) const;

    bool upper_ = false;
    bool pending_ = false;
    bool loading_ = false;
    QString mascara_;
    QString mascaraNaTela_;   // the line edit's mask now: mascara_, or none for a value that does not fit
    bool numerico_ = false;
    int inteiros_ = 0;
    int decimais_ = 0;
    bool negativo_ = false;
    bool vazioComoZero_ = false;
};

// A field shown as text (read-only, display format).
class DbText : public QLabel, public FieldLink {
    Q_OBJECT
public:
    explicit DbText(QWidget* parent = nullptr);

protected:
    void refresh() override;
};

// Multi-line edit of a field; Enter starts a new line. Same editing rules as DbEdit.
class DbMemo : public QPlainTextEdit, public FieldLink {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    bool hasPendingText() const { return pending_; }
    void updateData() override;

protected:
    void refresh() override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool pending_ = false;
    bool loading_ = false;
};

// A check box on a field: checked when the field holds the checked value (1 by default).
class DbCheckBox : public QCheckBox, public FieldLink {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    void setValues(const QVariant& checked, const QVariant& unchecked);

protected:
    void refresh() override;
    void nextCheckState() override;

private:
    QVariant checked_ = 1;
    QVariant unchecked_ = 0;
};

} // namespace ui

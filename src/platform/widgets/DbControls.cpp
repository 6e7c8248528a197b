/*
 * Implements the field-bound controls. FieldLink holds the shared steps: finding the column,
 * reading the value, starting an edit, and writing on focus-out. Each control adds how it shows
 * the value and when it writes. The first user edit passes permiteEdicao, which puts the dataset
 * into Edit, and sets pending_. updateData converts and stores the text. refresh reloads the value
 * and clears pending_. loading_ keeps text changes made by code from counting as edits.
 */
#include "platform/widgets/DbControls.h"

#include "platform/text/MascaraEntrada.h"
#include "platform/text/NumeroDigitado.h"
#include "platform/widgets/FieldText.h"
#include "platform/widgets/Guard.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace ui {

namespace {

// The numeric mode's filter: the line edit undoes any change that makes the text Invalid.
class ValidadorNumero : public QValidator {
public:
    ValidadorNumero(int inteiros, int decimais, bool negativo, QObject* parent)
        : QValidator(parent)
        , inteiros_(inteiros)
        , decimais_(decimais)
        , negativo_(negativo)
    {
    }

    // Maps numeroDigitado's outcomes to validator states. Recusado becomes Invalid, so the line
    // edit undoes the change. Incompleto becomes Intermediate, so the text is kept but not yet a
    // number.
    State validate(QString& input, int&) const override
    {
        switch (text::numeroDigitado(input, inteiros_, decimais_, negativo_)) {
        case text::Digitado::Recusado:
            return Invalid;
        case text::Digitado::Incompleto:
            return Intermediate;
        case text::Digitado::Numero:
            break;
        }
        return Acceptable;
    }

private:
    int inteiros_;
    int decimais_;
    bool negativo_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// FieldLink

void FieldLink::setDataField(const QString& field)
{
    field_ = field;
    refresh();
}

int FieldLink::column() const
{
    data::Dataset* ds = dataset();
    // -1 unless a dataset exists and is active; for an open dataset, fieldIndex decides.
    return ds && ds->isActive() ? ds->fieldIndex(field_) : -1;
}

bool FieldLink::hasRow() const
{
    data::Dataset* ds = dataset();
    return ds && ds->isActive() && ds->recNo() >= 0;
}

QVariant FieldLink::fieldValue() const
{
    const int c = column();
    // Null when the field is not found or there is no current row (recNo below 0).
    return c >= 0 && hasRow() ? dataset()->value(c) : QVariant();
}

bool FieldLink::beginEdit()
{
    data::Dataset* ds = dataset();
    const int c = column();
    // A missing dataset, an unknown field or a read-only column is refused before the data source
    // is asked; the source's edit decides the rest.
    if (!ds || c < 0 || ds->isReadOnly(c))
        return false;
    return dataSource()->edit();
}

bool teclaDeEdicao(const QKeyEvent* e, bool enterTambem)
{
    // Text-changing shortcuts are matched first, because their key text can be empty or a control
    // character.
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord)
        || e->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    if (enterTambem && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        return true;
    const QString t = e->text();
    // Any printable text typed without Ctrl or Alt counts. Shift is allowed, so capitals and
    // symbols are edits.
    return !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool FieldLink::permiteEdicao(QEvent* e)
{
    bool ok = false;
    // ok is set only if beginEdit returns inside guarded. If it does not complete, ok stays false
    // and the event is swallowed with a beep.
    guarded([&] { ok = beginEdit(); });
    if (!ok) {
        QApplication::beep();
        e->accept();
    }
    return ok;
}

bool FieldLink::gravaAoSair(QWidget* controle)
{
    bool ok = false;
    // ok becomes true only when updateData returns normally inside guarded. A throw, such as a
    // text that is no value, leaves it false.
    guarded([&] {
        updateData();
        ok = true;
    });
    if (!ok) {
        // the text is no value of the field: back to it, text kept
        recusado_ = true;
        QPointer<QWidget> alvo(controle);
        // Deferred to the next turn of the event loop so the focus change in progress finishes
        // first. The QPointer skips the step if the control was destroyed by then.
        QTimer::singleShot(0, controle, [this, alvo] {
            if (!alvo)
                return;
            recusado_ = false;
            alvo->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(alvo.data()))
                edit->selectAll();
        });
    }
    return ok;
}

void FieldLink::recordChanged(int c)
{
    // A negative column (the whole record changed) or this control's own column reloads it;
    // changes to other columns are ignored.
    if (c < 0 || c == column())
        refresh();
}

// ---------------------------------------------------------------------------------------------
// DbEdit

DbEdit::DbEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (loading_)
            return;
        pending_ = true;
        // Upper-case mode rewrites the text and puts the caret back where it was, because setText
        // moves it to the end.
        if (upper_ && t != t.toUpper()) {
            const int pos = cursorPosition();
            setText(t.toUpper());
            setCursorPosition(pos);
        }
    });
}

void DbEdit::refresh()
{
    const int c = column();
    QString t;
    if (c >= 0)
        t = textoDoValor(fieldValue(), dataset()->fieldType(c), dataset()->displayFormat(c), hasFocus());
    mostra(t);
    pending_ = false;
}

void DbEdit::mostra(const QString& t)
{
    loading_ = true;
    // encaixaNaMascara returns no value when t cannot be shown through the mask. In that case the
    // mask is dropped and t is shown unchanged.
    const std::optional<QString> encaixado = text::encaixaNaMascara(mascara_, t);
    const QString mascara = encaixado ? mascara_ : QString();
    // The mask is set only when it differs, because setting a mask reworks the current text.
    if (mascara != mascaraNaTela_) {
        // the line edit passes its old text through the new mask: replaced just below
        QLineEdit::setInputMask(mascara);
        mascaraNaTela_ = mascara;
    }
    setText(encaixado ? *encaixado : t);
    // an empty masked edit leaves the caret after the mask's blanks, where nothing can be typed
    if (!mascara.isEmpty() && encaixado->isEmpty())
        setCursorPosition(0);
    loading_ = false;
}

void DbEdit::setMascara(const QString& mascara)
{
    mascara_ = mascara;
    if (pending_)
        mostra(text());   // the typed text stays, pending
    else
        refresh();
}

void DbEdit::setNumerico(int inteiros, int decimais, bool negativo)
{
    numerico_ = true;
    inteiros_ = inteiros;
    decimais_ = decimais;
    negativo_ = negativo;
    // the edit's own validator; one it made before goes
    const QValidator* antigo = validator();
    // The new validator is installed before the old one is deleted, so the edit never holds a
    // freed validator. A validator with another parent is left alone.
    setValidator(new ValidadorNumero(inteiros, decimais, negativo, this));
    if (antigo && antigo->parent() == this)
        delete antigo;
}

bool DbEdit::recusada(const QString& digitado) const
{
    if (!numerico_ || digitado.isEmpty())
        return false;
    QString t = text();
    // Builds the text as it would be after the input: a selection is replaced, otherwise the input
    // goes in at the caret. With "12,5", caret at the end and "0" typed, "12,50" is checked.
    if (hasSelectedText())
        t.replace(selectionStart(), selectedText().size(), digitado);
    else
        t.insert(cursorPosition(), digitado);
    return text::numeroDigitado(t, inteiros_, decimais_, negativo_) == text::Digitado::Recusado;
}

void DbEdit::stateChanged()
{
    // leaving Edit/Insert (post, cancel) drops a pending text that was not written
    if (pending_ && dataset() && !dataset()->isEditing())
        refresh();
}

void DbEdit::updateData()
{
    if (!pending_)
        return;
    // A text refused on focus-out aborts silently before any conversion.
    recusaDeNovoEmSilencio();
    const int c = column();
    if (c < 0)
        return;
    // With vazioComoZero_, a blank text is converted as "0", so the field gets zero instead of
    // null.
    const QString t = vazioComoZero_ && text().trimmed().isEmpty() ? QStringLiteral("0") : text();
    const QVariant v = valorDoTexto(t, dataset()->fieldType(c));
    // Edit is started only if the dataset is not editing already. If the start is refused, the
    // method returns with pending_ still true, so the text can be written later.
    if (!dataset()->isEditing() && !beginEdit())
        return;
    pending_ = false;
    dataset()->setValue(c, v);
}

bool DbEdit::event(QEvent* e)
{
    // Escape with a pending change belongs to the edit (revert), not to the window (close)
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && pending_) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void DbEdit::keyPressEvent(QKeyEvent* e)
{
    // Escape reloads the field's value and selects it. event() has already kept this key from the
    // window's shortcuts.
    if (e->key() == Qt::Key_Escape && pending_) {
        refresh();
        selectAll();
        e->accept();
        return;
    }
    // the character typed, as the edit takes it
    QString digitado;
    // Only printable typed text is checked. In numeric mode, separadorDigitado gives the separator
    // the edit takes for the typed "." or ",".
    if (teclaDeEdicao(e) && !e->text().isEmpty() && e->text().at(0).isPrint())
        digitado = numerico_ ? text::separadorDigitado(e->text()) : e->text();
    const bool colar = e->matches(QKeySequence::Paste);
    // A paste is checked with the clipboard's text and a key with its character. Refused input is
    // swallowed before any Edit starts.
    if (recusada(colar ? QApplication::clipboard()->text() : digitado)) {
        e->accept();
        return;
    }
    // While nothing is pending, an editing key must start Edit. If that is refused, permiteEdicao
    // has already beeped and accepted the event.
    if (teclaDeEdicao(e) && !isReadOnly() && !pending_ && !permiteEdicao(e))
        return;
    // When the separator was translated, a copy of the event carrying the new text goes to the
    // line edit, and its accepted state is copied back.
    if (!digitado.isEmpty() && digitado != e->text()) {
        QKeyEvent trocada(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                          e->nativeModifiers(), digitado, e->isAutoRepeat(), e->count());
        QLineEdit::keyPressEvent(&trocada);
        e->setAccepted(trocada.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DbEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Only a finished composition (no preedit left) is checked against the numeric rules; text
    // still being composed passes.
    if (e->preeditString().isEmpty() && recusada(e->commitString())) {
        e->accept();
        return;
    }
    // composed text (accents typed with dead keys) is an edit like a keystroke
    if (!pending_ && !isReadOnly() && !permiteEdicao(e))
        return;
    QLineEdit::inputMethodEvent(e);
}

void DbEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // a masked text takes typing from just after its last typed character, not from further on
    if (mascaraNaTela_.isEmpty() || e->button() != Qt::LeftButton || hasSelectedText())
        return;
    // aposUltimoDigitado gives the position just after the last typed character of the masked
    // text; a caret past it is pulled back.
    const int fim = text::aposUltimoDigitado(inputMask(), displayText());
    if (cursorPosition() > fim)
        setCursorPosition(fim);
}

bool janelaSaiu(const QFocusEvent* e)
{
    // Window activation and popups both mean the focus went outside this window's controls.
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

void DbEdit::focusInEvent(QFocusEvent* e)
{
    // the edit text instead of the display text, before the line edit selects it (Tab)
    if (!pending_)
        refresh();
    QLineEdit::focusInEvent(e);
    // OnEnter runs inside guarded, and not when the focus comes back from another window.
    if (OnEnter && !janelaSaiu(e))
        guarded([&] { OnEnter(); });
}

void DbEdit::focusOutEvent(QFocusEvent* e)
{
    if (janelaSaiu(e)) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    // The write happens before the base focus-out. On failure, neither refresh nor OnExit runs,
    // and the timer set by gravaAoSair brings the focus back.
    const bool ok = gravaAoSair(this);
    QLineEdit::focusOutEvent(e);
    if (!ok)
        return;
    // pending_ still true here means the write was skipped (Edit refused), so the typed text is
    // kept on screen.
    if (!pending_)
        refresh(); // the display text again
    if (OnExit)
        guarded([&] { OnExit(); });
}

// ---------------------------------------------------------------------------------------------
// DbText

DbText::DbText(QWidget* parent)
    : QLabel(parent)
{
}

void DbText::refresh()
{
    const int c = column();
    // Without a column the label is empty; false is passed because a label is never the focused
    // editor.
    setText(c >= 0 ? textoDoValor(fieldValue(), dataset()->fieldType(c), dataset()->displayFormat(c), false) : QString());
}

// ---------------------------------------------------------------------------------------------
// DbMemo

DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // textChanged also fires for setPlainText, so refresh sets loading_ to keep reloads from
    // marking a change.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            pending_ = true;
    });
}

void DbMemo::refresh()
{
    loading_ = true;
    setPlainText(fieldValue().toString());
    pending_ = false;
    loading_ = false;
}

void DbMemo::updateData()
{
    if (!pending_ || column() < 0)
        return;
    if (!dataset()->isEditing() && !beginEdit())
        return;
    pending_ = false;
    const QString t = toPlainText();
    // An emptied memo is stored as null, not as an empty string.
    dataset()->setValue(column(), t.isEmpty() ? QVariant() : QVariant(t));
}

bool DbMemo::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && pending_) {
        e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void DbMemo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && pending_) {
        refresh();
        e->accept();
        return;
    }
    // Enter counts as an editing key here because it inserts a new line.
    if (teclaDeEdicao(e, true) && !isReadOnly() && !pending_ && !permiteEdicao(e))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void DbMemo::inputMethodEvent(QInputMethodEvent* e)
{
    // composed text (accents typed with dead keys) is an edit like a keystroke
    if (!pending_ && !isReadOnly() && !permiteEdicao(e))
        return;
    QPlainTextEdit::inputMethodEvent(e);
}

void DbMemo::insertFromMimeData(const QMimeData* source)
{
    // If a change is already pending, Edit is on. Otherwise a paste or drop needs beginEdit to
    // succeed, and is dropped without a beep when it does not.
    bool ok = pending_;
    if (!ok)
        guarded([&] { ok = beginEdit(); });
    if (ok)
        QPlainTextEdit::insertFromMimeData(source);
}

void DbMemo::focusOutEvent(QFocusEvent* e)
{
    // The write runs inside guarded. Unlike DbEdit, a failed write does not send the focus back.
    if (!janelaSaiu(e))
        guarded([&] { updateData(); });
    QPlainTextEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------------
// DbCheckBox

DbCheckBox::DbCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
}

void DbCheckBox::setValues(const QVariant& checked, const QVariant& unchecked)
{
    checked_ = checked;
    unchecked_ = unchecked;
    refresh();
}

void DbCheckBox::refresh()
{
    const QVariant v = fieldValue();
    // Matches by string form, or numerically when the field holds a double, so a double equal to
    // the checked value matches even if the texts differ.
    const bool on = (!v.isNull() && v.toString() == checked_.toString())
        || (v.typeId() == QMetaType::Double && checked_.canConvert<double>() && v.toDouble() == checked_.toDouble());
    // Signals are blocked so that setting the box from the field does not look like a user toggle.
    QSignalBlocker block(this);
    setChecked(on);
}

void DbCheckBox::nextCheckState()
{
    // The box is not toggled here. The opposite value goes to the field, and the check follows
    // when refresh runs. When Edit cannot start, nothing changes.
    guarded([&] {
        if (!beginEdit())
            return;
        dataset()->setValue(column(), isChecked() ? unchecked_ : checked_);
    });
}

} // namespace ui

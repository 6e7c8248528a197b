/*
 * Shows modal message boxes, turning the module's Button flags into QMessageBox standard buttons
 * and back through one shared table. A process-wide pointer is set by the ScriptedMessages
 * constructor and put back by its destructor. While it is set, message hands each box to that
 * instance instead of showing it. The instance records the box and returns a queued or default
 * answer. Each instance remembers the one it replaced, so instances nest like a stack.
 */
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// The static is created on first use. Returning a reference lets callers both read the current
// instance and replace it.
ScriptedMessages*& scripted()
{
    static ScriptedMessages* current = nullptr;
    return current;
}

struct ButtonInfo {
    Button button;
    QMessageBox::StandardButton standard;
};

constexpr ButtonInfo kButtons[] = {
    {Button::Yes, QMessageBox::Yes},       {Button::No, QMessageBox::No},         {Button::Ok, QMessageBox::Ok},
    {Button::Cancel, QMessageBox::Cancel}, {Button::Abort, QMessageBox::Abort},   {Button::Retry, QMessageBox::Retry},
    {Button::Ignore, QMessageBox::Ignore},
};

// Picks the answer for a box closed by Escape or the title bar: the first of Cancel, No, Abort, Ok
// that is present. For example, Yes|No gives No, and Retry|Ignore gives None.
Button escapeAnswer(Buttons buttons)
{
    for (Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ok})
        if (buttons.testFlag(b))
            return b;
    return Button::None;
}

} // namespace

QString defaultCaption(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QCoreApplication::translate("ui::MessageBox", "Informação");
    case Icon::Warning: return QCoreApplication::translate("ui::MessageBox", "Aviso");
    case Icon::Error: return QCoreApplication::translate("ui::MessageBox", "Erro");
    case Icon::Confirmation: return QCoreApplication::translate("ui::MessageBox", "Confirmação");
    case Icon::None: break;
    }
    return QApplication::applicationDisplayName();
}

Button message(const QString& text, Icon icon, Buttons buttons, const QString& caption, Button defaultButton)
{
    // An empty set is shown and scripted as Ok alone.
    if (!buttons)
        buttons = Button::Ok;
    const QString title = caption.isEmpty() ? defaultCaption(icon) : caption;
    // The scripted path builds no box and records the title already resolved from the caption or
    // the icon.
    if (ScriptedMessages* s = scripted())
        return s->take({text, icon, buttons, title});

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Confirmation: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    QMessageBox::StandardButtons standard;
    for (const ButtonInfo& info : kButtons)
        if (buttons.testFlag(info.button))
            standard |= info.standard;
    box.setStandardButtons(standard);
    // The default button takes effect only when it is among the buttons shown.
    for (const ButtonInfo& info : kButtons)
        if (info.button == defaultButton && buttons.testFlag(info.button))
            box.setDefaultButton(info.standard);
    const Button escape = escapeAnswer(buttons);
    for (const ButtonInfo& info : kButtons)
        if (info.button == escape)
            box.setEscapeButton(info.standard);
    const int result = box.exec();
    // exec returns the pressed standard button's value, which is matched back through the same
    // table.
    for (const ButtonInfo& info : kButtons)
        if (result == info.standard)
            return info.button;
    // A result that matches no entry falls back to the escape answer, which can be None.
    return escape;
}

bool confirm(const QString& text, const QString& caption)
{
    return message(text, Icon::Confirmation, Button::Yes | Button::No, caption) == Button::Yes;
}

ScriptedMessages::ScriptedMessages()
    : previous_(scripted())
{
    scripted() = this;
}

ScriptedMessages::~ScriptedMessages()
{
    scripted() = previous_;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const ShownMessage& m : shown_)
        out << m.text;
    return out;
}

Button ScriptedMessages::take(const ShownMessage& m)
{
    shown_.push_back(m);
    if (hook_) {
        // The hook is cleared before it is called, so it runs for one box only. A hook that calls
        // onNext sets the hook for the box after.
        auto hook = std::move(hook_);
        hook_ = nullptr;
        hook(m);
    }
    if (!answers_.empty()) {
        const Button b = answers_.front();
        answers_.erase(answers_.begin());
        return b;
    }
    // With no queued answer: Ok, else Yes, else the first button present in table order. For
    // example, Retry|Ignore gives Retry.
    for (Button b : {Button::Ok, Button::Yes})
        if (m.buttons.testFlag(b))
            return b;
    for (const ButtonInfo& info : kButtons)
        if (m.buttons.testFlag(info.button))
            return info.button;
    return Button::Ok;
}

} // namespace ui

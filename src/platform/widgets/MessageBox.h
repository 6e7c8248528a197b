#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ui {

enum class Icon { None, Information, Warning, Error, Confirmation };

enum class Button {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

// The caption a box gets when none is given: "Informação", "Aviso", "Erro", "Confirmação".
QString defaultCaption(Icon icon);

// Shows a modal message box and returns the button pressed (the escape button, Cancel or No
// or the only button, when the box is closed otherwise). Every message box of the module goes
// through here, so tests can answer them.
Button message(const QString& text, Icon icon, Buttons buttons = Button::Ok, const QString& caption = QString(),
               Button defaultButton = Button::None);

inline void information(const QString& text, const QString& caption = QString()) { message(text, Icon::Information, Button::Ok, caption); }
inline void warning(const QString& text, const QString& caption = QString()) { message(text, Icon::Warning, Button::Ok, caption); }
inline void error(const QString& text, const QString& caption = QString()) { message(text, Icon::Error, Button::Ok, caption); }
// Yes/No question; true on Yes.
bool confirm(const QString& text, const QString& caption = QString());

// One message as it was shown.
struct ShownMessage {
    QString text;
    Icon icon;
    Buttons buttons;
    QString caption;
};

// Test hook: while an instance lives, boxes are not shown; each takes the next scripted answer
// (or, with none left, its default answer: Ok, Yes, the first button) and is recorded.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void answer(Button button) { answers_.push_back(button); }
    // Runs f when the next box comes, before it is answered (to look at the window behind it).
    void onNext(std::function<void(const ShownMessage&)> f) { hook_ = std::move(f); }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    friend Button message(const QString&, Icon, Buttons, const QString&, Button);
    Button take(const ShownMessage& m);

    std::vector<Button> answers_;
    std::vector<ShownMessage> shown_;
    std::function<void(const ShownMessage&)> hook_;
    ScriptedMessages* previous_ = nullptr;
};

} // namespace ui

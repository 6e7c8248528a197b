#include "platform/widgets/EnterAsTab.h"

#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

EnterAsTab::EnterAsTab(QWidget* window, bool memosKeepEnter)
    : QObject(window)
    , window_(window)
    , memosKeepEnter_(memosKeepEnter)
{
    qApp->installEventFilter(this);
}

EnterAsTab::~EnterAsTab()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void EnterAsTab::focusNext(QWidget* w)
{
    QWidget* window = w->window();
    for (QWidget* next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain()) {
        if (next->window() == window && (next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(window)
            && next->isEnabled() && !next->focusProxy()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !window_ || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // the key's first receiver is the focused control of its window (later calls are the same
    // key propagating to parents)
    auto* focus = static_cast<QWidget*>(watched);
    if (focus->window() != window_ || focus != window_->focusWidget())
        return false;
    // a grid (its viewport may hold the focus): next column, and the grid still gets the key
    for (QWidget* w = focus; w && w != window_; w = w->parentWidget())
        if (auto* grid = qobject_cast<DbGrid*>(w)) {
            guarded([&] { grid->advanceColumn(); });
            return false;
        }
    if (memosKeepEnter_ && (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)))
        return false;
    guarded([&] { focusNext(focus); });
    return true;
}

} // namespace ui

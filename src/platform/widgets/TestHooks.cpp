/*
 * Installs an application-wide event filter that sees every object's events. The first Show of a
 * top-level window whose objectName matches (any window when the name is empty) queues the action
 * on a zero timer. The action therefore runs once the event loop turns, for example inside a modal
 * dialog's exec. A QPointer skips the action if the window is destroyed first.
 */
#include "platform/widgets/TestHooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace ui {

WhenShown::WhenShown(const QString& objectName, std::function<void(QWidget*)> action)
    : name_(objectName)
    , action_(std::move(action))
{
    QCoreApplication::instance()->installEventFilter(this);
}

WhenShown::~WhenShown()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool WhenShown::eventFilter(QObject* watched, QEvent* event)
{
    if (!fired_ && event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && (name_.isEmpty() || w->objectName() == name_)) {
            fired_ = true;
            QPointer<QWidget> target(w);
            QTimer::singleShot(0, this, [this, target] {
                if (target)
                    action_(target);
            });
        }
    }
    // Every event is passed on unfiltered.
    return QObject::eventFilter(watched, event);
}

} // namespace ui

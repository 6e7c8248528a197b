/*
 * Ampulheta sets the wait cursor when built and restores it when destroyed, so the cursor comes
 * back even on an exception. report passes errors to the handler set by setErrorHandler; the
 * handler is kept in a function-local static.
 */
#include "platform/widgets/Guard.h"

#include "platform/widgets/MessageBox.h"

#include <QString>

#include <QApplication>

namespace ui {

Ampulheta::Ampulheta()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Ampulheta::~Ampulheta()
{
    QApplication::restoreOverrideCursor();
}

namespace {
ErrorHandler& handlerSlot()
{
    static ErrorHandler handler;
    return handler;
}
} // namespace

void setErrorHandler(ErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

const ErrorHandler& errorHandler()
{
    return handlerSlot();
}

void report(std::exception_ptr error) noexcept
{
    try {
        try {
            // Rethrowing lets the catches sort the error by type. Abort must come before
            // std::exception, from which it derives.
            std::rethrow_exception(error);
        } catch (const Abort&) {
            return;
        } catch (const std::exception& e) {
            if (handlerSlot())
                handlerSlot()(e);
            else
                message(QString::fromUtf8(e.what()), Icon::Error);
        } catch (...) {
            // Non-standard exceptions get a fixed text, so the handler always receives a
            // std::exception.
            const std::runtime_error unknown("Erro desconhecido");
            if (handlerSlot())
                handlerSlot()(unknown);
            else
                message(QString::fromUtf8(unknown.what()), Icon::Error);
        }
    } catch (...) {
        // the error handler failed itself: there is nobody left to tell
    }
}

} // namespace ui

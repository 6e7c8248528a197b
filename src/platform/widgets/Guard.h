#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// The silent abort: ends an operation after its own message; nothing else is reported.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operação cancelada"; }
};

[[noreturn]] inline void abort() { throw Abort(); }

// The hour-glass while an operation runs; the default cursor again on every path.
struct Ampulheta {
    Ampulheta();
    ~Ampulheta();
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};

// Where errors that reach an event-loop entry point go (the module installs its error window
// when the host binds it). Without one, the error's text is shown in an error box.
using ErrorHandler = std::function<void(const std::exception&)>;
void setErrorHandler(ErrorHandler handler);
const ErrorHandler& errorHandler();

// Reports an exception that reached an entry point: the silent abort ends quietly, anything
// else goes to the error handler. Never throws.
void report(std::exception_ptr error) noexcept;

// Runs f; no exception leaves. Every entry point from the event loop (button, menu action, key
// handler, timer, serial packet, socket read) runs through here.
template <typename F>
void guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (...) {
        report(std::current_exception());
    }
}

// For handlers that run again by themselves (window activation, focus, paint): an error is
// reported once, and again only after a run that succeeded. Closing the error window activates
// the window below it again; reporting every failure would chain error windows without end.
template <typename F>
void guardedOnce(bool& reported, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        reported = false;
    } catch (...) {
        if (!reported) {
            reported = true;
            report(std::current_exception());
        }
    }
}

// connect() with the handler wrapped in guarded(): the usual way to attach a handler.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection onSignal(Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    // the handler takes all of the signal's arguments, the first one only, or none
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else if constexpr (std::is_invocable_v<const Handler&>)
                handler();
            else
                [&](auto&& first, auto&&...) { handler(first); }(args...);
        });
    });
}

} // namespace ui

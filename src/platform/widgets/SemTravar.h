#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// Runs a slow, bounded task (a mail delivery, a remote call) on a worker thread while the windows
// keep painting; user input waits until it ends, and after a moment a small window says what is
// being done. Whatever the task throws is thrown here again, on the caller's thread. The task
// must not touch widgets.
void semTravar(QWidget* parent, const QString& texto, const std::function<void()>& tarefa);

} // namespace ui

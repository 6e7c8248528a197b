/*
 * Runs the task on a QThread while a nested event loop keeps windows painting. That loop ignores
 * user input and ends on the thread's finished signal. A busy progress dialog (range 0 to 0, no
 * cancel button) appears only if the wait passes 400 ms. Any exception is caught on the worker
 * thread and rethrown here after the join.
 */
#include "platform/widgets/SemTravar.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace ui {

void semTravar(QWidget* parent, const QString& texto, const std::function<void()>& tarefa)
{
    std::exception_ptr erro;
    std::unique_ptr<QThread> trabalho(QThread::create([&tarefa, &erro] {
        try {
            tarefa();
        } catch (...) {
            erro = std::current_exception();
        }
    }));
    QEventLoop espera;
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit);

    QProgressDialog aviso(texto, QString(), 0, 0, parent);
    aviso.setObjectName(QStringLiteral("SemTravar"));
    aviso.setAccessibleName(texto);
    aviso.setWindowModality(Qt::ApplicationModal);
    aviso.setMinimumDuration(400);
    aviso.setAutoClose(false);
    aviso.setAutoReset(false);
    aviso.setValue(0);

    trabalho->start();
    // A task that has already finished skips the loop.
    if (!trabalho->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    // Joining before reading erro ensures the worker's write to it is complete and visible here.
    trabalho->wait();
    aviso.close();
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace ui

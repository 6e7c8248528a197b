#pragma once

// Bytes ready for a printer (an ESC/P ticket, escp::Documento) sent as they are: to a CUPS queue
// as a raw job, or written to a device or file path. No widget here; the calls block until the
// job is handed over, so windows run them through ui::semTravar.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace impressao {

// Where raw print jobs go: a CUPS queue, or a path (a printer device such as /dev/usb/lp0, or
// a file).
struct Destino {
    enum class Tipo { Fila, Caminho };
    Tipo tipo = Tipo::Caminho;
    QString nome; // the queue's name or the path

    static Destino fila(const QString& nome) { return {Tipo::Fila, nome}; }
    static Destino caminho(const QString& caminho) { return {Tipo::Caminho, caminho}; }

    // As a setting: "cups:QUEUE" for a queue, the path as it stands for a path.
    QString paraTexto() const;
    // The setting read back: text starting "cups:" is a queue, any other text a path; blank text
    // (or "cups:" with no name) is no destination.
    static std::optional<Destino> deTexto(const QString& texto);

    bool operator==(const Destino&) const = default;
};

// The CUPS queues (`lpstat -e`, one name a line), in its order. Empty when CUPS is not installed,
// not running or fails; never throws. Waits at most `limite`.
QStringList filasCups(std::chrono::milliseconds limite = std::chrono::seconds(10));

// Sends the bytes as they are.
// - A queue: runs `lp -d QUEUE -o raw` (found through PATH) with the bytes on its standard input;
//   lp not found, a non-zero exit (its error output in the message) or no end within `limite`
//   (lp is killed) is an error.
// - A path: opened for writing (a file is replaced), every byte written, flushed and closed; any
//   failure is an error naming the path.
// Errors are std::runtime_error with a message for the user.
void enviaBruto(const QByteArray& bytes, const Destino& destino, std::chrono::milliseconds limite = std::chrono::seconds(30));

} // namespace impressao

// balanca-scale: the technician's tool of the weighing module. Sub-commands: parse, simulate,
// monitor (each with --help).

#include "Comum.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <cstdio>
#include <functional>

namespace {

const char* const kAjuda =
    "Usage: balanca-scale COMMAND [options] | --version | --help\n"
    "The scale technician's tool of the weighing module.\n"
    "\n"
    "Commands:\n"
    "  parse      read a captured byte stream with a station's parameters, one reading per packet\n"
    "  simulate   an indicator on a pty (serial) or a local TCP port\n"
    "  monitor    open a station's link as a weighing window does and print each reading\n"
    "\n"
    "'balanca-scale COMMAND --help' describes a command.\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("balanca-scale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BALANCA_VERSION));
    // the module's texts (the link's messages among them) in the workstation's language:
    // Portuguese, the source language, under a Portuguese locale, English otherwise
    QTranslator traducao;
    if (QLocale::system().language() != QLocale::Portuguese
        && traducao.load(QStringLiteral("balanca_en"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&traducao);
    // no window here: message boxes and errors that reach an event-loop handler go to stderr
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    if (argumentos.isEmpty()) {
        std::fputs(kAjuda, stderr);
        return balancascale::kSaidaUso;
    }
    const QString comando = argumentos.takeFirst();
    ui::ScriptedMessages mensagens;
    std::function<void(const ui::ShownMessage&)> mostra = [&](const ui::ShownMessage& m) {
        balancascale::escreveErro(QStringLiteral("balanca-scale %1: [%2] %3").arg(comando, m.caption, m.text));
        mensagens.onNext(mostra);
    };
    mensagens.onNext(mostra);
    ui::setErrorHandler([&comando](const std::exception& e) {
        balancascale::escreveErro(QStringLiteral("balanca-scale %1: %2").arg(comando, QString::fromUtf8(e.what())));
    });
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h") || comando == QLatin1String("help")) {
        std::fputs(kAjuda, stdout);
        return 0;
    }
    if (comando == QLatin1String("--version") || comando == QLatin1String("-v")) {
        std::printf("balanca-scale %s\n", BALANCA_VERSION);
        return 0;
    }
    if (comando == QLatin1String("parse"))
        return balancascale::comandoParse(argumentos);
    if (comando == QLatin1String("simulate"))
        return balancascale::comandoSimulate(argumentos);
    if (comando == QLatin1String("monitor"))
        return balancascale::comandoMonitor(argumentos);
    std::fprintf(stderr, "balanca-scale: unknown command \"%s\"\n\n%s", qPrintable(comando), kAjuda);
    return balancascale::kSaidaUso;
}

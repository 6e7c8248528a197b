// balanca-scale: the technician's tool of the weighing module. Sub-commands: parse, simulate,
// monitor (each with --help).

#include "Comum.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <utility>

namespace balancascale {
namespace {

QString ajuda()
{
    // the command names are no text
    const std::pair<const char*, QString> comandos[] = {
        {"parse", Texto::tr("read a captured byte stream with a station's parameters, one reading per packet")},
        {"simulate", Texto::tr("an indicator on a pty (serial) or a local TCP port")},
        {"monitor", Texto::tr("open a station's link as a weighing window does and print each reading")},
    };
    QString texto = Texto::tr("Usage:") + QStringLiteral(" balanca-scale ") + Texto::tr("COMMAND [options] | --version | --help")
        + QLatin1Char('\n') + Texto::tr("The scale technician's tool of the weighing module.") + QLatin1String("\n\n")
        + Texto::tr("Commands:") + QLatin1Char('\n');
    for (const auto& [nome, descricao] : comandos)
        texto += QStringLiteral("  ") + QString::fromLatin1(nome).leftJustified(11) + descricao + QLatin1Char('\n');
    return texto + QLatin1Char('\n') + Texto::tr("'balanca-scale COMMAND --help' describes a command.") + QLatin1Char('\n');
}

void escreve(std::FILE* saida, const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), saida);
}

} // namespace
} // namespace balancascale

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("balanca-scale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BALANCA_VERSION));
    // one language a run, the workstation's: under a Portuguese locale the tool's texts in
    // Portuguese, and Qt's own (the option parser's headings and errors, the socket's errors)
    // from Qt's translation, the module's texts (the link's messages among them) in their source
    // language; otherwise the module's English texts, and the tool's and Qt's as they are
    QTranslator ferramenta, qt, modulo;
    if (QLocale::system().language() == QLocale::Portuguese) {
        if (ferramenta.load(QStringLiteral("balanca-scale_pt_BR"), QStringLiteral(":/i18n")))
            QCoreApplication::installTranslator(&ferramenta);
        if (qt.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qt);
    } else if (modulo.load(QStringLiteral("balanca_en"), QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(&modulo);
    }
    // no window here: message boxes and errors that reach an event-loop handler go to stderr
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    if (argumentos.isEmpty()) {
        balancascale::escreve(stderr, balancascale::ajuda());
        return balancascale::kSaidaUso;
    }
    const QString comando = argumentos.takeFirst();
    ui::ScriptedMessages mensagens;
    std::function<void(const ui::ShownMessage&)> mostra = [&](const ui::ShownMessage& m) {
        balancascale::escreveErro(QStringLiteral("balanca-scale %1: %2").arg(comando, balancascale::textoMensagem(m.caption, m.text)));
        mensagens.onNext(mostra);
    };
    mensagens.onNext(mostra);
    ui::setErrorHandler([&comando](const std::exception& e) {
        balancascale::escreveErro(QStringLiteral("balanca-scale %1: %2").arg(comando, QString::fromUtf8(e.what())));
    });
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h") || comando == QLatin1String("help")) {
        balancascale::escreve(stdout, balancascale::ajuda());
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
    balancascale::escreve(stderr, QStringLiteral("balanca-scale: %1\n\n%2")
                                      .arg(balancascale::Texto::tr("unknown command \"%1\"").arg(comando), balancascale::ajuda()));
    return balancascale::kSaidaUso;
}

// balanca-host: a small ERP host. It connects to PostgreSQL, leaves its session parameters for
// the weighing module, loads libbalanca.so, binds it to its session and opens the register.
#include "HostSession.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <dlfcn.h>

#include <cstdio>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using ExFn = void (*)(void*, unsigned int);
using LibExitFn = void (*)();

bool askPassword(QString& user, QString& password)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Login"));
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(QStringLiteral("Digite o nome e a Senha do Usuário")));
    auto* userEdit = new QLineEdit(user);
    auto* passwordEdit = new QLineEdit;
    passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuário"), userEdit);
    form->addRow(QStringLiteral("Senha"), passwordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    (user.isEmpty() ? userEdit : passwordEdit)->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    user = userEdit->text().trimmed();
    password = passwordEdit->text();
    return true;
}

QString defaultLibrary()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libbalanca.so");
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(BALANCA_LIBRARY_DIR "/libbalanca.so");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("balanca-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("Balança"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Host of the weighing module: connects to PostgreSQL (settings file, PG environment, ~/.pgpass;\n"
        "asks for the password when none is found), loads libbalanca.so and opens the weighing register."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("non-modal"), QStringLiteral("Open the register non-modally and run the host's own event loop.")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English (default 1)."), QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("Company of the session (default 1)."), QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("library"), QStringLiteral("Path of libbalanca.so."), QStringLiteral("PATH")});
    parser.addPositionalArgument(QStringLiteral("key=value"), QStringLiteral("libpq connection parameters (host, port, dbname, user, ...)."));
    parser.process(app);

    bool okLanguage = false, okCompany = false;
    const int language = parser.value(QStringLiteral("language")).toInt(&okLanguage);
    const int company = parser.value(QStringLiteral("company")).toInt(&okCompany);
    if (!okLanguage || !okCompany) {
        std::fprintf(stderr, "balanca-host: --language and --company take numbers\n");
        return 2;
    }
    for (const QString& a : parser.positionalArguments())
        if (!a.contains(QLatin1Char('=')) || a.startsWith(QLatin1String("password="), Qt::CaseInsensitive)) {
            std::fprintf(stderr, "balanca-host: connection parameters are key=value (passwords go in ~/.pgpass): %s\n", qPrintable(a));
            return 2;
        }

    QString error;
    PGconn* conn = hostsession::connect(hostsession::connectionParameters(parser.positionalArguments()), askPassword, &error);
    if (!conn) {
        if (!error.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Balança"), QStringLiteral("Não foi possível conectar ao banco de dados:\n") + error);
        std::fprintf(stderr, "balanca-host: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("login cancelled") : error));
        return 1;
    }
    try {
        hostsession::writeSessionRows(conn, language, company);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "balanca-host: %s\n", e.what());
        PQfinish(conn);
        return 1;
    }

    const QString libraryPath = parser.isSet(QStringLiteral("library")) ? parser.value(QStringLiteral("library")) : defaultLibrary();
    void* library = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "balanca-host: %s\n", dlerror());
        PQfinish(conn);
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto exibe = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_Balancao"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    if (!dbSync || !exibe || !libExit) {
        std::fprintf(stderr, "balanca-host: %s does not export DBSync, Ex_F_Balancao and LibExit\n", qPrintable(libraryPath));
        PQfinish(conn);
        return 1;
    }

    dbSync(nullptr, conn, nullptr);
    const bool modal = !parser.isSet(QStringLiteral("non-modal"));
    exibe(nullptr, modal ? 1 : 0);
    if (!modal)
        app.exec();
    libExit();
    PQfinish(conn);
    // the library stays loaded until the process ends: Qt keeps references to its types
    return 0;
}

// balanca-host: a small ERP host. It connects to PostgreSQL, leaves its session parameters for
// the weighing module, loads libbalanca.so, binds it to its session and opens the register.
#include "HostSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QCommandLineParser>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using ExFn = void (*)(void*, unsigned int);
using LibExitFn = void (*)();

// Modal login dialog with the user libpq tried filled in. It returns false on cancel; otherwise it
// returns the trimmed user and the password exactly as typed. The widgets are created with new and
// belong to the dialog through its layout, so they are destroyed with it on return.
bool askPassword(QString& user, QString& password)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Login"));
    // Passing the dialog installs this form as its layout, so every widget added to a row becomes
    // a child of the dialog.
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

// libbalanca.so as installed (BALANCA_LIBRARY_DIR, the private library folder relative to the
// program's folder) or, for the program in its build tree, in the build's lib/ folder; paths are
// relative so that the installed program carries no build path and works under any prefix.
QString defaultLibrary()
{
    // BALANCA_LIBRARY_DIR and BALANCA_BUILD_LIBRARY_DIR are string macros joined to the file name
    // by literal concatenation. When neither file exists, the installed path is returned, so a
    // later dlopen error names that path.
    const QDir here(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(here.filePath(QStringLiteral(BALANCA_LIBRARY_DIR "/libbalanca.so")));
    if (QFileInfo::exists(installed))
        return installed;
    const QString built = QDir::cleanPath(here.filePath(QStringLiteral(BALANCA_BUILD_LIBRARY_DIR "/libbalanca.so")));
    return QFileInfo::exists(built) ? built : installed;
}

// Qt's platform plugin aborts the process when there is no display: say so first.
QString missingDisplay()
{
    // An explicit QT_QPA_PLATFORM (for example offscreen) skips the check entirely.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return {};
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("no display: DISPLAY is not set (run it in a desktop session, or under xvfb-run)");
    return {};
}

// Qt warns at every start when XDG_RUNTIME_DIR is not set: a private folder of our own then.
void ensureRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // A per-user folder under the temp directory, set to owner-only access. It is exported only
    // when it is a folder owned by this user id, so a same-named folder belonging to someone else
    // is never adopted.
    const QString dir = QDir::tempPath() + QStringLiteral("/balanca-runtime-") + QString::number(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(dir);
    if (info.isDir() && info.ownerId() == getuid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

} // namespace

// Order matters: argument checks need no display; the display and runtime folder are checked
// before QApplication exists; then come the database session, the company check and session rows,
// and only then loading the library and handing it the connection. Exit code 2 means bad arguments
// or an unknown company, 1 a runtime failure, 0 success.
int main(int argc, char* argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Host of the weighing module: connects to PostgreSQL (settings file, PG environment, ~/.pgpass;\n"
        "asks for the password when none is found), loads libbalanca.so and opens the weighing register."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption({QStringLiteral("non-modal"), QStringLiteral("Open the register non-modally and run the host's own event loop.")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English (default 1)."), QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("Company of the session, a code of valmo_fis.empresa (default 1)."), QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("library"), QStringLiteral("Path of libbalanca.so."), QStringLiteral("PATH")});
    parser.addPositionalArgument(QStringLiteral("key=value"), QStringLiteral("libpq connection parameters (host, port, dbname, user, ...)."));

    // the arguments are read before any window exists: --help and mistakes need no display
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "balanca-host: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        // Any "<executable_name>" placeholder in the help text is replaced by the program's name.
        std::fputs(qPrintable(parser.helpText().replace(QLatin1String("<executable_name>"), QLatin1String("balanca-host"))), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        // the version and the module this program loads when no --library is given
        QCoreApplication versionApp(argc, argv);
        std::printf("balanca-host %s\nmodule: %s%s\n", BALANCA_VERSION, qPrintable(defaultLibrary()),
                    QFileInfo::exists(defaultLibrary()) ? "" : " (missing)");
        return 0;
    }
    bool okLanguage = false, okCompany = false;
    const int language = parser.value(QStringLiteral("language")).toInt(&okLanguage);
    const int company = parser.value(QStringLiteral("company")).toInt(&okCompany);
    // Only 1 to 3 pass: "4", "0" and "x" all exit with code 2.
    if (!okLanguage || language < 1 || language > 3) {
        std::fprintf(stderr, "balanca-host: --language is 1 (Portuguese), 2 (Spanish) or 3 (English), not %s\n",
                     qPrintable(parser.value(QStringLiteral("language"))));
        return 2;
    }
    if (!okCompany || company <= 0) {
        std::fprintf(stderr, "balanca-host: --company takes a company code (a number), not %s\n", qPrintable(parser.value(QStringLiteral("company"))));
        return 2;
    }
    // Every positional must contain '=' and must not start with "password=" in any case, so a
    // password never comes from the command line.
    for (const QString& a : parser.positionalArguments())
        if (!a.contains(QLatin1Char('=')) || a.startsWith(QLatin1String("password="), Qt::CaseInsensitive)) {
            std::fprintf(stderr, "balanca-host: connection parameters are key=value (passwords go in ~/.pgpass): %s\n", qPrintable(a));
            return 2;
        }
    // Checked before QApplication is built, so the reason is printed instead of the platform
    // plugin aborting.
    if (const QString why = missingDisplay(); !why.isEmpty()) {
        std::fprintf(stderr, "balanca-host: %s\n", qPrintable(why));
        return 1;
    }
    // Must run before QApplication, which reads XDG_RUNTIME_DIR.
    ensureRuntimeDir();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("balanca-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("Balança"));

    QString error;
    // The message box appears whenever connect left a message; the same text also goes to stderr.
    PGconn* conn = hostsession::connect(hostsession::connectionParameters(parser.positionalArguments()), askPassword, &error);
    if (!conn) {
        if (!error.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Balança"), QStringLiteral("Não foi possível conectar ao banco de dados:\n") + error);
        std::fprintf(stderr, "balanca-host: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("login cancelled") : error));
        return 1;
    }
    try {
        // The company is checked before any session rows are written, so an unknown code leaves
        // the rows untouched.
        if (!hostsession::companyExists(conn, company)) {
            std::fprintf(stderr, "balanca-host: company %d does not exist (valmo_fis.empresa)\n", company);
            PQfinish(conn);
            return 2;
        }
        hostsession::writeSessionRows(conn, language, company);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "balanca-host: %s\n", e.what());
        PQfinish(conn);
        return 1;
    }

    const QString libraryPath = parser.isSet(QStringLiteral("library")) ? parser.value(QStringLiteral("library")) : defaultLibrary();
    // RTLD_NOW resolves every symbol at load time, so unresolved dependencies fail here;
    // RTLD_LOCAL keeps the library's symbols out of later lookups.
    void* library = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "balanca-host: %s\n", dlerror());
        PQfinish(conn);
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto exibe = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_Balancao"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    // All three entry points must resolve before any of them is called.
    if (!dbSync || !exibe || !libExit) {
        std::fprintf(stderr, "balanca-host: %s does not export DBSync, Ex_F_Balancao and LibExit\n", qPrintable(libraryPath));
        PQfinish(conn);
        return 1;
    }

    // DBSync receives the host's connection; its first and third arguments are passed as null.
    dbSync(nullptr, conn, nullptr);
    const bool modal = !parser.isSet(QStringLiteral("non-modal"));
    // Without --non-modal the flag is 1 and the host runs no event loop of its own; with it the
    // flag is 0, and app.exec() runs until the application quits.
    exibe(nullptr, modal ? 1 : 0);
    if (!modal)
        app.exec();
    // LibExit runs while the connection is still open, and PQfinish only after it.
    libExit();
    PQfinish(conn);
    // the library stays loaded until the process ends: Qt keeps references to its types
    return 0;
}

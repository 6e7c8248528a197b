/*
 * Holds the program's database connection and its language switching. TDatabase keeps a key=value
 * parameter list and opens its own libpq connection from it on first use, unless a host attaches a
 * borrowed handle. It calls AfterConnect after opening its own connection and AfterReconnect when
 * the connection sets a session up again. TLangDispatcher swaps the Qt and module translators
 * among three languages. TDataModule_Library reads the parameters and the lock wait from an INI
 * file, wires both callbacks to session preparation (formats and current company), and remembers
 * the company last set.
 */
#include "host/U_Datamodule_Library.h"

#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include <vector>

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// libpq's connection keywords: only these go from the parameter list to libpq.
bool isLibpqKeyword(const QByteArray& key)
{
    // The key list is built once from libpq's own defaults, so keys libpq does not know, such as
    // RECONNECT or DEFAULT COMPANY, stay in the list for this module only.
    static const QList<QByteArray> keywords = [] {
        QList<QByteArray> list;
        PQconninfoOption* options = PQconndefaults();
        for (PQconninfoOption* o = options; o && o->keyword; ++o)
            list << QByteArray(o->keyword);
        PQconninfoFree(options);
        return list;
    }();
    return keywords.contains(key);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TDatabase

TDatabase::TDatabase(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Database1"));
    // Both hooks capture this; conn_ is a member, so it does not outlive the object they point to.
    conn_.setOpener([this](data::Connection&) { openOwn(); });
    conn_.setSessionSetup([this](data::Connection&) {
        if (AfterReconnect)
            AfterReconnect(*this);
    });
}

TDatabase::~TDatabase() = default;

void TDatabase::setParams(const QStringList& lines)
{
    params_ = lines;
    // Only the exact value 1, after trimming, lets the connection reset a borrowed handle;
    // "RECONNECT=true" does not.
    conn_.setMayResetBorrowed(param(QStringLiteral("RECONNECT")).trimmed() == QLatin1String("1"));
}

QString TDatabase::param(const QString& name) const
{
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Names match case-insensitively and the first matching line wins; eq > 0 skips lines with
        // no '=' or an empty name. The value comes back untrimmed.
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

data::Connection& TDatabase::connection()
{
    // The first call with no bound handle opens one, and openOwn's exceptions reach the caller.
    if (!conn_.isBound())
        openOwn();
    return conn_;
}

void TDatabase::openOwn()
{
    // a connection of its own, from the parameter list (libpq keywords only, never a password)
    std::vector<QByteArray> keys, values;
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        // Keys are lowercased before the check, so "Host=db1" passes as host.
        const QByteArray key = line.left(eq).trimmed().toLower().toUtf8();
        if (key == "password" || !isLibpqKeyword(key))
            continue;
        keys.push_back(key);
        values.push_back(line.mid(eq + 1).trimmed().toUtf8());
    }
    // a server that does not answer is given up in a bounded time, host by host
    if (std::find(keys.begin(), keys.end(), QByteArray("connect_timeout")) == keys.end() && qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT")) {
        keys.push_back("connect_timeout");
        values.push_back("10");
    }
    keys.push_back("fallback_application_name");
    values.push_back("balanca");
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    // The pointer arrays point into keys and values, which stay alive until PQconnectdbParams
    // returns. Each array ends in nullptr, and the final 0 keeps dbname from being expanded as a
    // connection string.
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* handle = PQconnectdbParams(k.data(), v.data(), 0);
    if (!handle)
        throw std::bad_alloc();
    // A handle that failed is freed before throwing SQLSTATE 08001 with libpq's message.
    if (PQstatus(handle) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(handle)).trimmed();
        PQfinish(handle);
        throw data::DbError(QStringLiteral("08001"), message);
    }
    conn_.attach(handle, data::Connection::Ownership::Owned);
    // If AfterConnect throws, the new connection is closed before rethrowing, so a half-prepared
    // session is not kept.
    if (AfterConnect) {
        try {
            AfterConnect(*this);
        } catch (...) {
            conn_.close();
            throw;
        }
    }
}

void TDatabase::attachHandle(PGconn* handle)
{
    conn_.attach(handle, data::Connection::Ownership::Borrowed);
}

void TDatabase::detachHandle()
{
    // A borrowed handle is only detached, never closed, so the host keeps it; Close likewise
    // closes only a connection of its own.
    if (hostBound())
        conn_.detach();
}

void TDatabase::Close()
{
    if (hostBound())
        conn_.detach();
    else
        conn_.close();
}

void TDatabase::CloseDataSets()
{
    // This only emits the signal; closing is left to the listeners.
    emit closingDataSets();
}

// ---------------------------------------------------------------------------------------------
// TLangDispatcher

TLangDispatcher::TLangDispatcher(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

TLangDispatcher::~TLangDispatcher()
{
    removeTranslators();
}

QString TLangDispatcher::languageName(int language)
{
    // 2 is Spanish, 3 is English, and any other code is Portuguese.
    switch (language) {
    case 2: return QStringLiteral("Spanish");
    case 3: return QStringLiteral("English");
    default: return QStringLiteral("Portuguese");
    }
}

void TLangDispatcher::removeTranslators()
{
    if (module_)
        QCoreApplication::removeTranslator(module_.get());
    if (qt_)
        QCoreApplication::removeTranslator(qt_.get());
    module_.reset();
    qt_.reset();
}

void TLangDispatcher::setActiveLanguage(int language)
{
    // Out-of-range codes fall back to 1, Portuguese.
    if (language < 1 || language > 3)
        language = 1;
    removeTranslators();
    active_ = language;
    // Both tables are indexed by language − 1; Portuguese has no module file because the source
    // texts are already Portuguese.
    static const char* const moduleFiles[] = {nullptr, "balanca_es", "balanca_en"};
    static const char* const qtFiles[] = {"qtbase_pt_BR", "qtbase_es", "qtbase_en"};
    const QString qtPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    // A translation file that fails to load leaves that translator uninstalled, without an error.
    if (qt->load(QLatin1String(qtFiles[language - 1]), qtPath)) {
        qt_ = std::move(qt);
        QCoreApplication::installTranslator(qt_.get());
    }
    if (moduleFiles[language - 1]) {
        auto module = std::make_unique<QTranslator>();
        if (module->load(QLatin1String(moduleFiles[language - 1]), QStringLiteral(":/i18n"))) {
            module_ = std::move(module);
            QCoreApplication::installTranslator(module_.get());
        }
    }
    // every open window takes the new texts now, not at the next turn of the event loop
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    emit languageChanged(active_);
}

// ---------------------------------------------------------------------------------------------
// TDataModule_Library

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent)
    , Database1(new TDatabase(this))
    , siLangDispatcher_Main(new TLangDispatcher(this))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    // Both callbacks capture this; Database1 is a child of this object, so it is destroyed with
    // it.
    Database1->AfterConnect = [this](TDatabase& db) { Database1AfterConnect(db); };
    Database1->AfterReconnect = [this](TDatabase& db) { Database1AfterReconnect(db); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

void TDataModule_Library::DataModuleCreate()
{
    Database1->setParams(defaultParams());
    // The setting is in seconds and the session takes milliseconds: 30 s becomes 30000.
    Database1->session().setLockTimeout(esperaBloqueio() * 1000);
}

int TDataModule_Library::esperaBloqueio()
{
    const QString path = arquivoConfiguracao();
    if (!QFile::exists(path))
        return kEsperaBloqueioPadrao;
    QSettings settings(path, QSettings::IniFormat);
    bool ok = false;
    const int segundos = settings.value(QStringLiteral("Gravacao/espera_bloqueio"), kEsperaBloqueioPadrao).toInt(&ok);
    // Example: 30 gives 30 and 900 is capped at 600; a value of 0, a negative one or one that is
    // not a number gives kEsperaBloqueioPadrao.
    return ok && segundos > 0 ? std::min(segundos, 600) : kEsperaBloqueioPadrao;
}

QString TDataModule_Library::arquivoConfiguracao()
{
    QString path = qEnvironmentVariable("BALANCA_SETTINGS");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/balanca/balanca.ini");
    return path;
}

QStringList TDataModule_Library::defaultParams()
{
    const QString path = arquivoConfiguracao();
    QStringList lines;
    if (!QFile::exists(path))
        return lines;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Data_Base"));
    for (const QString& key : settings.childKeys()) {
        if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            continue; // passwords belong in ~/.pgpass, never in the settings file
        // Each key becomes a "key=value" line, the form that param and openOwn parse.
        lines << key + QLatin1Char('=') + settings.value(key).toString();
    }
    return lines;
}

namespace {

// The session's formats and, when one is given, its current company.
void preparaSessao(data::Connection& db, std::optional<double> empresa)
{
    data::Query q(db);
    // The format settings run on every session; the company is set only when one is given.
    q.setSql(QStringLiteral("SELECT valmo.set_nls_parameters()"));
    q.exec();
    if (!empresa)
        return;
    q.setSql(QStringLiteral("SELECT pkg_valmo.set_empresa(:empresa)"));
    q.setParam(QStringLiteral("empresa"), *empresa);
    q.exec();
}

// The list's DEFAULT COMPANY, when it holds a number.
std::optional<double> empresaDaLista(const TDatabase& db)
{
    bool ok = false;
    // A missing or non-numeric DEFAULT COMPANY gives nullopt; " 5 " trims to 5.
    const double empresa = db.param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(empresa) : std::nullopt;
}

} // namespace

void TDataModule_Library::Database1AfterConnect(TDatabase& db)
{
    // The role VALMO_USER is held through membership by every operator's login, so there is
    // no "SET ROLE ... IDENTIFIED BY": PostgreSQL has no role passwords, and SET ROLE would
    // change the user the module records on every weighing.
    preparaSessao(db.connection(), empresaDaLista(db).value_or(1));
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    data::Query q(Database1->connection());
    q.setSql(QStringLiteral("SELECT pkg_valmo.set_empresa(:empresa)"));
    q.setParam(QStringLiteral("empresa"), codigoEmpresa);
    q.exec();
    // The company is remembered only after the query succeeds, so a failed set_empresa leaves the
    // previous company in place for reconnects.
    empresa_ = codigoEmpresa;
}

void TDataModule_Library::Database1AfterReconnect(TDatabase& db)
{
    // the last SetEmpresa's company; else a connection of its own's as AfterConnect chose it, and
    // a host's as its list says, if it says one
    std::optional<double> empresa = empresa_ ? empresa_ : empresaDaLista(db);
    // A borrowed host session that has neither a remembered company nor one in the list gets only
    // the format settings.
    if (!empresa && db.session().isOwned())
        empresa = 1;
    preparaSessao(db.session(), empresa);
}

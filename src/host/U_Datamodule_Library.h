#pragma once

#include "platform/data/Connection.h"

#include <QObject>
#include <QStringList>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>

// The session's database "Data_Base": bound to the host's connection by DBSync, or opening a
// connection of its own from its parameter list when no host handle is bound.
//
// The parameter list holds "NAME=VALUE" lines: libpq connection keywords (host, port, dbname,
// user, sslmode, service, target_session_attrs, ...) and the module's own entries "LANGUAGE",
// "DEFAULT COMPANY" and "RECONNECT". A password never comes from the list: libpq takes it from
// the PG environment or the password file (~/.pgpass). Several hosts ("host=a,b" with
// "target_session_attrs=read-write") make a station follow its primary through a failover.
//
// A lost session is re-established before the next statement (data::Connection), and
// AfterReconnect restores what the session held. A connection of its own is always
// re-established; the host's handle only when the host's list says "RECONNECT=1" (the handle
// stays the host's: libpq resets it in place).
class TDatabase : public QObject {
    Q_OBJECT
public:
    explicit TDatabase(QObject* parent = nullptr);
    ~TDatabase() override;

    QString DatabaseName() const { return QStringLiteral("Data_Base"); }

    const QStringList& Params() const { return params_; }
    void setParams(const QStringList& lines);
    // The value of a "NAME=VALUE" line, the name compared without regard to case; empty when absent.
    QString param(const QString& name) const;

    // The session: the bound handle, or a connection of its own opened now.
    data::Connection& connection();
    // The same session object without opening it: queries made on it open the database when
    // they first run (datasets of windows created before the host binds the module).
    data::Connection& session() { return conn_; }
    bool Connected() const { return conn_.isBound(); }
    bool hostBound() const { return conn_.isBound() && !conn_.isOwned(); }

    void attachHandle(PGconn* handle);   // the host's session; AfterConnect does not run
    void detachHandle();
    void Close();                        // closes an own connection, lets go of a host handle
    void CloseDataSets();                // tells the module's datasets to close

    // Runs after a connection of its own is opened (not when a host handle is attached).
    std::function<void(TDatabase&)> AfterConnect;
    // Runs after a lost session (own or the host's) was re-established.
    std::function<void(TDatabase&)> AfterReconnect;

signals:
    void closingDataSets();

private:
    void openOwn();
    QStringList params_;
    data::Connection conn_;
};

// Language of the module's windows: 1 Portuguese (the source texts), 2 Spanish, 3 English.
// Switching installs the module's translator and Qt's own, so every open window receives a
// LanguageChange event and Qt's dialog texts follow.
class TLangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TLangDispatcher(QObject* parent = nullptr);
    ~TLangDispatcher() override;

    int ActiveLanguage() const { return active_; }
    void setActiveLanguage(int language);   // values outside 1..3 select Portuguese
    static QString languageName(int language);

signals:
    void languageChanged(int language);

private:
    void removeTranslators();
    int active_ = 1;
    std::unique_ptr<QTranslator> module_;
    std::unique_ptr<QTranslator> qt_;
};

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    TDatabase* Database1;
    TLangDispatcher* siLangDispatcher_Main;

    // Makes that company the session's current company.
    void SetEmpresa(double codigoEmpresa);
    // What a re-established session gets again: the session formats and the current company
    // (the last SetEmpresa, else the list's DEFAULT COMPANY).
    void Database1AfterReconnect(TDatabase& db);

    void DataModuleCreate();
    // On connections of its own: session formats and the default company (see the .cpp).
    void Database1AfterConnect(TDatabase& db);

    // The default parameter list, from the settings file (environment variable BALANCA_SETTINGS,
    // else ~/.config/balanca/balanca.ini, group [Data_Base]); password entries are ignored.
    static QStringList defaultParams();
    // The workstation's settings file (BALANCA_SETTINGS, else ~/.config/balanca/balanca.ini).
    static QString arquivoConfiguracao();
    // How many seconds a save waits for a record another station holds before it says so
    // ([Gravacao] espera_bloqueio of the settings file, 1 to 600; kEsperaBloqueioPadrao without it).
    static constexpr int kEsperaBloqueioPadrao = 5;
    static int esperaBloqueio();

private:
    std::optional<double> empresa_;   // set by SetEmpresa
};

extern TDataModule_Library* DataModule_Library;

#pragma once

#include "platform/data/Connection.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace testdb {

// The login roles of the test cluster (from the settings file of scripts/test.sh).
QString operatorUser();
QString supervisorUser();
QString adminUser();
QString supervisorPassword();

// The source tree (for db/ scripts).
QString sourceDir();

// Runs one statement (":NAME" parameters from params) and returns the first column of its
// first row (an invalid QVariant when there is no row).
QVariant scalar(data::Connection& db, const QString& sql, const QVariantMap& params = {});

// A fresh database copied from the template that scripts/test.sh loads (schema, routines,
// grants), with the database rights applied. Dropped again when the object goes.
//
// The database holds its logins to the companies they may work with (valmo.usuario_empresa). By
// default the three test logins may work with every company a fixture adds (a trigger of this
// database grants it as the company is inserted); a test of the company limit itself asks for
// ComoCadastradas and writes the rows it means.
enum class Empresas { TodasParaOsLogins, ComoCadastradas };

class TestDatabase {
public:
    explicit TestDatabase(Empresas empresas = Empresas::TodasParaOsLogins);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }

    // libpq parameters for this database; an empty user means the cluster's superuser.
    QString conninfo(const QString& user = {}) const;
    std::unique_ptr<data::Connection> connect(const QString& user = {}) const;

    // Runs SQL as the superuser (fixture rows).
    void exec(const QString& sql) const;

private:
    QString name_;
    std::unique_ptr<data::Connection> admin_;
};

} // namespace testdb

#pragma once

// What the search dialogs' tests share: a database with a small table of vehicles bound as the
// session's database, typing into a widget, and running a modal dialog with a script.

#include "support/TestDb.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace pesquisafixture {

// public.pesquisa_veiculo: id, placa, motorista, peso, ativo (1/0), entrada; six rows with a null
// plate (id 5), a null driver (id 6), a quote (id 4) and accented capitals (ids 1, 3, 5).
void criaTabela(testdb::TestDatabase& db);

// The statement the tests search: "Código", "Placa", "Motorista", "Peso", "Entrada", by id.
QString sqlVeiculos();

// A test database bound as the session database of a fresh data module; both go at the end.
class Sessao {
public:
    Sessao();
    ~Sessao();
    testdb::TestDatabase& db() { return *db_; }

private:
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
};

// Types a text into the widget, a key event per character (non-ASCII letters included).
void digita(QWidget* w, const QString& texto);

// While it lives: once the window of that object name is shown (after its modal loop started),
// runs the script with the window active, then closes the window (reject) if it is still open.
// Events pending when the script starts are handled first (an accept the window queued itself).
class Roteiro {
public:
    Roteiro(const QString& nomeJanela, std::function<void(QWidget*)> roteiro);
    ~Roteiro();
    bool executou() const;
    // Whether the window was still open when the script started.
    bool encontrouAberta() const { return aberta_; }

private:
    class Gancho;
    std::unique_ptr<Gancho> gancho_;
    bool aberta_ = false;
};

} // namespace pesquisafixture

/*
 * Builds the shared test setup for the search dialogs. The setup is a throwaway database holding
 * one vehicle table, a session that binds the database to a freshly created global data module,
 * and keyboard input sent one character at a time. It also arms a show hook that runs a test
 * script inside a dialog's modal loop. A Sessao must exist before any dialog runs a statement. A
 * Roteiro must be constructed before the dialog's Open call, because Open blocks until the script
 * has ended and the window has been closed.
 */
#include "PesquisaFixture.h"

#include "host/U_Datamodule_Library.h"
#include "platform/widgets/TestHooks.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QtTest>

namespace pesquisafixture {

void criaTabela(testdb::TestDatabase& db)
{
    // A single exec runs both the CREATE and the INSERT, so the rows exist before any connection
    // is opened.
    db.exec(QStringLiteral(
        "CREATE TABLE public.pesquisa_veiculo (id integer PRIMARY KEY, placa varchar(8), motorista varchar(40), "
        "  peso numeric(12,2), ativo integer, entrada timestamp(0));"
        "INSERT INTO public.pesquisa_veiculo VALUES"
        " (1, 'ABC1D23', 'JOÃO DA SILVA', 1000, 1, '2024-01-05 10:00'),"
        " (2, 'ABC9Z99', 'MARIA SOUZA', 2500.5, 1, '2024-01-04 08:00'),"
        " (3, 'XYZ1234', 'JOSÉ PEREIRA', 3000, 0, '2024-01-03 09:00'),"
        " (4, 'DAV1234', 'PEDRO O''BRIEN', 1500, 1, '2024-01-02 07:00'),"
        " (5, NULL, 'ÁLVARO COSTA', 800, 0, '2024-01-01 06:00'),"
        " (6, 'QWE5678', NULL, 1200, 1, NULL);"));
}

QString sqlVeiculos()
{
    return QStringLiteral("SELECT id \"Código\", placa \"Placa\", motorista \"Motorista\", peso \"Peso\", entrada \"Entrada\"\n"
                          "  FROM public.pesquisa_veiculo\n"
                          " ORDER BY id");
}

Sessao::Sessao()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    criaTabela(*db_);
    conn_ = db_->connect();
    // The global module is replaced by a new one and given this connection's raw handle, so the
    // dialogs' statements reach the test table.
    DataModule_Library = new TDataModule_Library();
    DataModule_Library->Database1->attachHandle(conn_->handle());
}

Sessao::~Sessao()
{
    // Teardown runs in reverse order of creation: first the module that borrowed the handle, then
    // the connection, then the database. Clearing the global pointer leaves no dangling module
    // behind for later code.
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void digita(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        // Qt key codes for A–Z and 0–9 equal their upper-case ASCII codes, so 'a' gives Qt::Key_A.
        // Anything else, such as 'á', a space or a quote, gives Key_unknown, and the character
        // travels only in the event text.
        const int tecla = c.isLetterOrNumber() && c.unicode() < 128 ? int(c.toUpper().unicode()) : Qt::Key_unknown;
        QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &solta);
    }
}

class Roteiro::Gancho {
public:
    explicit Gancho(ui::WhenShown* w) : quando(w) {}
    std::unique_ptr<ui::WhenShown> quando;
};

Roteiro::Roteiro(const QString& nomeJanela, std::function<void(QWidget*)> roteiro)
{
    // The lambda captures this, which is safe only because the hook is owned by gancho_ and dies
    // with the Roteiro.
    gancho_ = std::make_unique<Gancho>(new ui::WhenShown(nomeJanela, [this, roteiro](QWidget* w) {
        // Events already queued are delivered first, so a dialog that accepted or rejected itself
        // on showing is seen as closed and the script is skipped.
        QCoreApplication::processEvents();
        aberta_ = w->isVisible();
        if (!aberta_)
            return;
        // whatever the script does, the window does not stay open
        auto fecha = qScopeGuard([w] {
            // The cast assumes every watched window is a QDialog. The guard also fires when
            // activation times out or when the script throws.
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        w->activateWindow();
        // If the window never becomes active, the script does not run, and the guard still rejects
        // the window.
        if (!QTest::qWaitForWindowActive(w))
            return;
        roteiro(w);
    }));
}

Roteiro::~Roteiro() = default;

bool Roteiro::executou() const
{
    // This reports whether the hook fired at all, even when the window was already closed and the
    // script was skipped.
    return gancho_->quando->fired();
}

} // namespace pesquisafixture

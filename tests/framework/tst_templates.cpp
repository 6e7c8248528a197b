// The list and detail templates through their fixture descendants: keyboard, enabling rules,
// sorts, saving what is typed, the close question and the read-only presentation.
#include "FixtureClientes.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_Form5.h"
#include "framework/SqlMarcadores.h"
#include "host/U_Datamodule_Library.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "support/TestDb.h"

#include <QAction>
#include <QScopeGuard>
#include <QWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using fixture::TF_Clientes;

// Errors that reach an entry point are collected while it lives (instead of failing the test).
struct ErrosCapturados {
    // Holds the what() text of each error reported while this object lives, in arrival order; the
    // tests count these to check that a failed save is reported exactly once.
    QStringList erros;
    // Replaces the global error handler with one that appends to erros. The handler captures this
    // object's address, so the object must outlive every entry point that can report an error.
    ErrosCapturados()
    {
        ui::setErrorHandler([this](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    ~ErrosCapturados()
    {
        // Installs the same qCritical handler that initTestCase sets, so later errors fail the
        // test again. It does not restore whatever handler was active before, so nesting two
        // instances leaves the qCritical handler in place after the inner one ends.
        ui::setErrorHandler([](const std::exception& e) { qCritical("unexpected error: %s", e.what()); });
    }
    // Copying is deleted because the installed handler points at the original, and a copy's
    // destructor would reset the global handler while the original still lives.
    ErrosCapturados(const ErrosCapturados&) = delete;
    ErrosCapturados& operator=(const ErrosCapturados&) = delete;
};

// What a window manager does when a window comes up: it becomes the active window. (The
// offscreen platform leaves the first window active.)
static void ativa(QWidget* w)
{
    // Both calls are needed: the first asks the platform to activate the window, the second sets
    // Qt's own active window at once, so key clicks sent to its window handle reach its focus
    // widget.
    w->activateWindow();
    QApplication::setActiveWindow(w);
}

// The windows with their close handlers counted.
class ClientesContados : public TF_Clientes {
public:
    // Counts calls to the close handler; it then forwards to the base, so the window behaves
    // exactly as before and only the count is added.
    int fechamentos = 0;
    void FormClose() override
    {
        ++fechamentos;
        TF_Clientes::FormClose();
    }
};

// Detail window whose close handler is counted; the base handler's bool result is passed through
// unchanged.
class DetalheContado : public fixture::TF_ClienteDetalhe {
public:
    int fechamentos = 0;
    bool FormClose() override
    {
        ++fechamentos;
        return TF_ClienteDetalhe::FormClose();
    }
};

// Plain dialog that counts Sair clicks, so a test can check that Escape closes it through Sair and
// not by some other path.
class SimplesContado : public TF_Single_Form5 {
public:
    int saidas = 0;
    void B_SairClick() override
    {
        ++saidas;
        TF_Single_Form5::B_SairClick();
    }
};

// QtTest runs initTestCase and cleanupTestCase once, and init and cleanup around every test
// function and every data row, so each test starts with fresh data, full rights and a new list
// window.
class TestTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void sortMarkers_data();
    void sortMarkers();
    void typedTextIsSavedByCtrlS();
    void escapeRevertsThenCloses();
    void listClosePaths_data();
    void listClosePaths();
    void enterMovesOnMemoKeepsIt();
    void enablingRules_data();
    void enablingRules();
    void hiddenButtonIsNeverTouched();
    void twoTitleClicksLeaveOneOrderBy();
    void alternatingSortOfBandedView();
    void closeQuestion();
    void readOnlyPresentation_data();
    void readOnlyPresentation();
    void deleteWithAndWithoutQuestion();
    void failedSaveKeepsTheEdit_data();
    void failedSaveKeepsTheEdit();
    void deleteWhoseCommitRolledBack();
    void savesInsideTheHostsTransaction();
    void filterKeepsCriteriaWhileOpen();
    void captionsFollowTheLanguage();
    void plainDialogKeys();

private:
    // Replaces the operator's rights row; a 1 in a column forbids that operation.
    void rights(int noInsert, int noUpdate, int noDelete);
    QString nome(int id);
    // db_ is the test database. conn_ is the operator's connection, whose handle the data module
    // uses, so every window sees the operator's rights and transactions.
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    // The list window of the current test, created in init and deleted in cleanup; tests that
    // replace it must keep this pointer valid or null.
    TF_Clientes* list_ = nullptr;
};

// Order matters: the Brazilian locale comes first, so "99,5" typed into a field reads as 99.5.
// Next the schema is created, then the operator connects, and finally the data module is created
// and bound to that connection.
void TestTemplates::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(fixture::sqlTabela());
    conn_ = db_->connect(testdb::operatorUser());
    DataModule_Library = new TDataModule_Library();
    DataModule_Library->Database1->attachHandle(conn_->handle());
    // an error that reaches an entry point fails the test instead of waiting on a box
    ui::setErrorHandler([](const std::exception& e) { qCritical("unexpected error: %s", e.what()); });
}

// Reverse of setup: the data module goes before the connection whose handle its Database1 holds.
void TestTemplates::cleanupTestCase()
{
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

// Reloads the fixture rows and resets rights before the window exists, because the list opens its
// table when shown and the checks expect it active.
void TestTemplates::init()
{
    db_->exec(fixture::sqlDados());
    rights(0, 0, 0);
    list_ = new TF_Clientes();
    list_->show();
    list_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list_));
    QVERIFY(list_->MainTable->isActive());
}

void TestTemplates::cleanup()
{
    // A test that already deleted the list either nulled the pointer or created a new window, so
    // this delete is always valid.
    delete list_;
    list_ = nullptr;
}

void TestTemplates::rights(int noInsert, int noUpdate, int noDelete)
{
    // Example: rights(0, 1, 0) writes ('operator', 0, 1, 0), which forbids only updates, the case
    // readOnlyPresentation relies on.
    db_->exec(QStringLiteral("DELETE FROM valmo.permissao_usuario; INSERT INTO valmo.permissao_usuario VALUES ('%1', %2, %3, %4)")
                  .arg(testdb::operatorUser()).arg(noInsert).arg(noUpdate).arg(noDelete));
}

QString TestTemplates::nome(int id)
{
    // Reads through a separate admin connection, so only committed rows are seen:
    // savesInsideTheHostsTransaction relies on this to show that nothing was committed while the
    // host's transaction is open.
    auto admin = db_->connect();
    return testdb::scalar(*admin, "SELECT nome FROM fixture.cliente WHERE id = :id", {{"id", id}}).toString();
}

void TestTemplates::sortMarkers_data()
{
    // before is the statement as lines, detail picks ordenaDetalhe over ordenaLista, and after is
    // the expected result. Every row sorts by "Placa".
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QStringList>("after");
    const QString w = framework::kMarcadorWhere, o = framework::kMarcadorOrderBy;
    // With no markers, the list appends the WHERE marker, the ORDER BY marker and the sort line:
    // {"SELECT 1 x"} becomes {"SELECT 1 x", w, o, "ORDER BY \"Placa\""}.
    QTest::newRow("list: no markers") << QStringList{"SELECT 1 x"} << false << QStringList{"SELECT 1 x", w, o, "ORDER BY \"Placa\""};
    // An existing sort after the marker is replaced, not added to, and the WHERE section is kept.
    QTest::newRow("list: second sort") << QStringList{"SELECT 1", w, "WHERE a = 1", o, "ORDER BY \"Outro\""} << false
                                       << QStringList{"SELECT 1", w, "WHERE a = 1", o, "ORDER BY \"Placa\""};
    QTest::newRow("list: marker on line 0 stays") << QStringList{o + " SELECT 1"} << false
                                                  << QStringList{o + " SELECT 1", w, o, "ORDER BY \"Placa\""};
    QTest::newRow("detail: marker on line 0 goes") << QStringList{o + " SELECT 1"} << true << QStringList{o, "ORDER BY \"Placa\""};
    QTest::newRow("detail: no marker") << QStringList{"SELECT 1"} << true << QStringList{"SELECT 1", w, o, "ORDER BY \"Placa\""};
    // a marker is a comment of its own: the same text in a literal or in another comment is none
    const QString porValor = "WHERE a = '" + o + "'";
    QTest::newRow("list: sort marker text in a value") << QStringList{"SELECT 1", w, porValor} << false
                                                       << QStringList{"SELECT 1", w, porValor, o, "ORDER BY \"Placa\""};
    QTest::newRow("list: WHERE marker text only in a value")
        << QStringList{"SELECT 1 x WHERE a = '" + w + "'"} << false
        << QStringList{"SELECT 1 x WHERE a = '" + w + "'", w, o, "ORDER BY \"Placa\""};
    QTest::newRow("list: markers inside another comment")
        << QStringList{"SELECT 1", "/* was: " + w + " " + o + " */"} << false
        << QStringList{"SELECT 1", "/* was: " + w + " " + o + " */", w, o, "ORDER BY \"Placa\""};
    QTest::newRow("detail: sort marker text in a value") << QStringList{"SELECT 1 " + porValor} << true
                                                         << QStringList{"SELECT 1 " + porValor, w, o, "ORDER BY \"Placa\""};
}

// The sort function changes the list in place; the result is then compared whole, so both extra
// and missing lines fail.
void TestTemplates::sortMarkers()
{
    QFETCH(QStringList, before);
    QFETCH(bool, detail);
    QFETCH(QStringList, after);
    if (detail)
        framework::ordenaDetalhe(before, QStringLiteral("Placa"));
    else
        framework::ordenaLista(before, QStringLiteral("Placa"));
    QCOMPARE(before, after);
    // Runs in every row: an embedded double quote in the field name is doubled, so a"b becomes
    // "a""b".
    QStringList quoted{"SELECT 1"};
    framework::ordenaLista(quoted, QStringLiteral("a\"b"));
    QCOMPARE(quoted.last(), QStringLiteral("ORDER BY \"a\"\"b\""));
}

void TestTemplates::typedTextIsSavedByCtrlS()
{
    // Records are driven by moving the list's table, because the detail edits the list's current
    // row.
    list_->MainTable->first(); // Carlos (1)
    auto* detalhe = list_->F_ClienteDetalhe;
    // The detail is driven from this callback, which runs while the window is shown, and the
    // assertions after the key click check the state once it has closed.
    ui::WhenShown type(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
        ativa(detalhe);
        // On opening, the focus is on edtNome, so the typed text goes to the name.
        QCOMPARE(detalhe->focusWidget(), detalhe->edtNome);
        detalhe->edtNome->selectAll();
        QTest::keyClicks(detalhe->edtNome, "Carla");
        // Ctrl+S while the edit still holds the focus and its text
        QTest::keyClick(detalhe->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    });
    // Alt+Return in the list opens the current row for editing; the call returns only after the
    // callback has closed the window.
    QTest::keyClick(list_->windowHandle(), Qt::Key_Return, Qt::AltModifier); // Altera
    QVERIFY(type.fired());
    QVERIFY(!detalhe->isVisible());
    // The save is committed: the admin connection sees the new name, and the dataset is back in
    // Browse with no cached updates.
    QCOMPARE(nome(1), QStringLiteral("Carla"));
    QCOMPARE(list_->MainTable->state(), data::Dataset::State::Browse);
    QVERIFY(!list_->MainTable->updatesPending());
}

void TestTemplates::escapeRevertsThenCloses()
{
    // the first Escape reverts the typed text and leaves the window open; the second closes it
    // through Sair, so the close handler runs, once
    list_->MainTable->first();
    // A local, counted detail window bound to the list's data source, opened directly with
    // AlteraRegistro, so its close handler calls can be counted.
    DetalheContado detalhe;
    detalhe.bind(list_->DS_MainTable);
    // Results are stored in locals inside the callback and compared after the window has closed.
    QString afterEscape;
    bool openAfterFirstEscape = false;
    int closesAfterFirstEscape = -1, closesAfterSecondEscape = -1;
    ui::ScriptedMessages messages;
    ui::WhenShown type(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
        ativa(&detalhe);
        detalhe.edtNome->selectAll();
        QTest::keyClicks(detalhe.edtNome, "Outro");
        QTest::keyClick(detalhe.windowHandle(), Qt::Key_Escape);
        afterEscape = detalhe.edtNome->text();
        openAfterFirstEscape = detalhe.isVisible();
        closesAfterFirstEscape = detalhe.fechamentos;
        QTest::keyClick(detalhe.windowHandle(), Qt::Key_Escape);
        closesAfterSecondEscape = detalhe.fechamentos;
        // If the second Escape failed to close the window, reject ends the modal run, so the test
        // fails on its checks instead of hanging.
        if (detalhe.isVisible())
            detalhe.reject();
    });
    detalhe.AlteraRegistro(*list_->MainTable);
    QVERIFY(type.fired());
    // The first Escape restored the stored value of row 1.
    QCOMPARE(afterEscape, QStringLiteral("Carlos"));
    QVERIFY(openAfterFirstEscape);
    QCOMPARE(closesAfterFirstEscape, 0);
    QCOMPARE(closesAfterSecondEscape, 1);
    QVERIFY(!detalhe.isVisible());
    QCOMPARE(detalhe.fechamentos, 1);
    QVERIFY(messages.shown().empty()); // nothing changed: no question
    QCOMPARE(nome(1), QStringLiteral("Carlos"));
}

// The list window has no Escape command: Escape leaves it open, its close handler not run and
// the kept criteria open. Every way of closing it (a reject() from code too) runs the close
// handler once.
void TestTemplates::listClosePaths_data()
{
    // caminho selects the way of trying to close; fecha says whether that way must close the
    // window.
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<bool>("fecha");
    QTest::newRow("Escape does nothing") << "Escape" << false;
    QTest::newRow("Escape in the grid does nothing") << "Escape grid" << false;
    QTest::newRow("Sair") << "Sair" << true;
    QTest::newRow("Alt+F4") << "Alt+F4" << true;
    QTest::newRow("close box") << "close box" << true;
    QTest::newRow("reject from code") << "reject" << true;
}

void TestTemplates::listClosePaths()
{
    QFETCH(QString, caminho);
    QFETCH(bool, fecha);
    // The shared list window is removed first, so the counted window is the only list window open
    // while the test runs.
    delete list_;
    list_ = nullptr;
    ClientesContados janela;
    bool openAfter = !fecha, criteriaAfter = !fecha;
    int closesAfter = -1;
    ui::WhenShown drive(QStringLiteral("F_Clientes"), [&](QWidget*) {
        ativa(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The kept criteria are open while the window is shown; the test checks they are closed
        // only when the window closes.
        QVERIFY(janela.Q_Criterio_Filtro2->isActive());
        if (caminho == QLatin1String("Escape")) {
            QTest::keyClick(janela.windowHandle(), Qt::Key_Escape);
        } else if (caminho == QLatin1String("Escape grid")) {
            janela.cxGridClientes->setFocus();
            QTest::keyClick(janela.cxGridClientes, Qt::Key_Escape);
        } else if (caminho == QLatin1String("Sair")) {
            janela.B_Sair->click();
        } else if (caminho == QLatin1String("Alt+F4")) {
            QTest::keyClick(janela.windowHandle(), Qt::Key_F4, Qt::AltModifier);
        } else if (caminho == QLatin1String("reject")) {
            janela.reject();
        } else {
            // The remaining row, "close box", closes the native window the way the title-bar
            // button does.
            janela.windowHandle()->close();
        }
        openAfter = janela.isVisible();
        closesAfter = janela.fechamentos;
        criteriaAfter = janela.Q_Criterio_Filtro2->isActive();
        // A window still open is closed through Sair, so every row ends with exactly one
        // close-handler call: either from the tested path or from this click.
        if (janela.isVisible())
            janela.B_Sair->click();
    });
    // exec runs the window modally; the callback drives it and exec returns once it has closed.
    janela.exec();
    QVERIFY(drive.fired());
    QCOMPARE(openAfter, !fecha);
    QCOMPARE(closesAfter, fecha ? 1 : 0);
    QCOMPARE(criteriaAfter, !fecha);
    QVERIFY(!janela.isVisible());
    QCOMPARE(janela.fechamentos, 1);
    // Closing by any path closes the kept criteria.
    QVERIFY(!janela.Q_Criterio_Filtro2->isActive());
}

void TestTemplates::enterMovesOnMemoKeepsIt()
{
    list_->MainTable->first();
    auto* detalhe = list_->F_ClienteDetalhe;
    QWidget* afterEnter = nullptr;
    QString memo;
    ui::ScriptedMessages messages;
    // The memo changed, so the close at the end asks whether to save; the scripted No discards the
    // change and keeps row 1 as it was.
    messages.answer(ui::Button::No);
    ui::WhenShown type(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
        ativa(detalhe);
        // Return in edtNome moves the focus to edtValor, while in the memo it adds a line break,
        // giving "a\nb".
        QTest::keyClick(detalhe->windowHandle(), Qt::Key_Return);
        afterEnter = detalhe->focusWidget();
        detalhe->memoObs->setFocus();
        QTest::keyClicks(detalhe->memoObs, "a");
        QTest::keyClick(detalhe->windowHandle(), Qt::Key_Return);
        QTest::keyClicks(detalhe->memoObs, "b");
        memo = detalhe->memoObs->toPlainText();
        detalhe->close();
    });
    list_->B_AlteraClick();
    QCOMPARE(afterEnter, detalhe->edtValor);
    QCOMPARE(memo, QStringLiteral("a\nb"));
}

void TestTemplates::enablingRules_data()
{
    // The two rights flags, whether the first open gives an empty list, and the expected enabled
    // state of Novo and Exclui once rows are present.
    QTest::addColumn<int>("noInsert");
    QTest::addColumn<int>("noDelete");
    QTest::addColumn<bool>("startEmpty");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("exclui");
    QTest::newRow("all allowed, rows") << 0 << 0 << false << true << true;
    QTest::newRow("no insert") << 1 << 0 << false << false << true;
    // NO_Delete never enables Exclui: disabled by an empty list, it stays so when rows come
    QTest::newRow("no delete after an empty list") << 0 << 1 << true << true << false;
    // ... while a first list with rows keeps the button's initial (enabled) state
    QTest::newRow("no delete, first list with rows") << 0 << 1 << false << true << true;
}

void TestTemplates::enablingRules()
{
    QFETCH(int, noInsert);
    QFETCH(int, noDelete);
    QFETCH(bool, startEmpty);
    QFETCH(bool, novo);
    QFETCH(bool, exclui);
    // The window is recreated so the new rights are read when it is built, and PREFIXO is set
    // before show because show opens the table.
    delete list_;
    rights(noInsert, 0, noDelete);
    list_ = new TF_Clientes();
    list_->MainTable->setParam("PREFIXO", startEmpty ? "zzz%" : "%");
    list_->show();
    // An empty list disables Altera, Exclui and Print and their menu items, while Filtro and Sair
    // stay usable; the table is then reopened with rows.
    if (startEmpty) {
        QVERIFY(list_->MainTable->isEmpty());
        for (QToolButton* b : {list_->B_Altera, list_->B_Exclui, list_->B_Print})
            QVERIFY(!b->isEnabled());
        QVERIFY(!list_->Altera1->isEnabled() && !list_->Exclui1->isEnabled() && !list_->Imprime1->isEnabled());
        QVERIFY(list_->B_Filtro->isEnabled() && list_->B_Sair->isEnabled());
        list_->MainTable->setParam("PREFIXO", "%");
        list_->MainTable->reopen();
    }
    QVERIFY(!list_->MainTable->isEmpty());
    QCOMPARE(list_->B_Novo->isEnabled(), novo);
    QCOMPARE(list_->Novo1->isEnabled(), novo);
    QCOMPARE(list_->B_Exclui->isEnabled(), exclui);
    QCOMPARE(list_->Exclui1->isEnabled(), exclui);
    QVERIFY(list_->B_Altera->isEnabled() && list_->B_Print->isEnabled());
    // With inserts forbidden, Insert must open nothing. The callback closes any detail that does
    // appear, so a failing run ends with the check below and does not block.
    if (!novo) {
        // Insert does nothing
        ui::WhenShown detail(QStringLiteral("F_ClienteDetalhe"), [](QWidget* w) { w->close(); });
        list_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list_));
        QTest::keyClick(list_->windowHandle(), Qt::Key_Insert);
        QVERIFY(!detail.fired());
    }
}

void TestTemplates::hiddenButtonIsNeverTouched()
{
    // a hidden Print keeps the state it had, and its menu item follows it
    list_->setBotaoVisivel(list_->B_Print, false);
    // Enabled after being hidden, Print must keep this state through the reopen below, which
    // disables Altera because the list is then empty.
    list_->B_Print->setEnabled(true);
    list_->MainTable->setParam("PREFIXO", "zzz%");
    list_->MainTable->reopen();
    QVERIFY(!list_->B_Altera->isEnabled());
    QVERIFY(list_->B_Print->isEnabled());
    // The menu item follows the hidden button and not the empty-list rule.
    QVERIFY(list_->Imprime1->isEnabled());
}

void TestTemplates::twoTitleClicksLeaveOneOrderBy()
{
    auto* grid = list_->cxGridClientes;
    const int nomeColumn = grid->gridModel()->columnOf("Nome");
    // Clicking the same title twice must replace the sort, so each marker and the ORDER BY line
    // appear once and the ORDER BY is last.
    emit grid->titleClicked(nomeColumn);
    emit grid->titleClicked(nomeColumn);
    const QStringList lines = list_->MainTable->lines();
    QCOMPARE(lines.filter(framework::kMarcadorOrderBy).size(), 1);
    QCOMPARE(lines.filter(framework::kMarcadorWhere).size(), 1);
    QCOMPARE(lines.filter(QRegularExpression("^ORDER BY")).size(), 1);
    QCOMPARE(lines.last(), QStringLiteral("ORDER BY \"Nome\""));
    list_->MainTable->first();
    // Sorted by name, Ana comes first and Bruno second, in the table and also in the grid's row 1.
    QCOMPARE(list_->MainTable->value("Nome").toString(), QStringLiteral("Ana"));
    // the grid shows the rows in that order
    QCOMPARE(grid->model()->index(1, nomeColumn).data().toString(), QStringLiteral("Bruno"));
}

void TestTemplates::alternatingSortOfBandedView()
{
    auto* grid = list_->cxGridClientes;
    // The sort uses the grid's selected column, not the index passed below, and each click on the
    // same column flips ASC and DESC.
    grid->setSelectedColumn(grid->gridModel()->columnOf("Nome"));
    list_->CliqueTituloCxGrid(grid, 0);
    QCOMPARE(list_->MainTable->lines().last(), QStringLiteral("ORDER BY \"Nome\" ASC"));
    list_->CliqueTituloCxGrid(grid, 0);
    QCOMPARE(list_->MainTable->lines().last(), QStringLiteral("ORDER BY \"Nome\" DESC"));
    QCOMPARE(list_->MainTable->lines().filter(framework::kMarcadorOrderBy).size(), 1);
    list_->MainTable->first();
    // In descending name order Carlos comes first.
    QCOMPARE(list_->MainTable->value("Nome").toString(), QStringLiteral("Carlos"));
}

void TestTemplates::closeQuestion()
{
    list_->MainTable->first();
    auto* detalhe = list_->F_ClienteDetalhe;
    ui::ScriptedMessages messages;
    // The answers are used in order: Cancel for the first Sair click, No for the second.
    messages.answer(ui::Button::Cancel);
    messages.answer(ui::Button::No);
    bool openAfterCancel = false;
    QString valueAfterCancel;
    ui::WhenShown type(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
        ativa(detalhe);
        detalhe->edtNome->selectAll();
        QTest::keyClicks(detalhe->edtNome, "Mudado");
        detalhe->B_Sair->click();   // Cancel: stays, the edit too
        openAfterCancel = detalhe->isVisible();
        // The detail edits the list's row, so after Cancel the list's dataset still holds the
        // typed "Mudado".
        valueAfterCancel = list_->MainTable->value("Nome").toString();
        detalhe->B_Sair->click();   // No: discards and closes
    });
    list_->B_AlteraClick();
    // The question came up twice, with the same text each time, and offered Yes, No and Cancel.
    QCOMPARE(messages.texts(), QStringList(2, QStringLiteral("Dados alterados. Deseja gravar o registro?")));
    QCOMPARE(messages.shown().front().buttons, ui::Button::Yes | ui::Button::No | ui::Button::Cancel);
    QVERIFY(openAfterCancel);
    QCOMPARE(valueAfterCancel, QStringLiteral("Mudado"));
    QVERIFY(!detalhe->isVisible());
    // No discarded the edit: the database, the dataset and the cached updates all match row 1 as
    // it was.
    QCOMPARE(nome(1), QStringLiteral("Carlos"));
    QCOMPARE(list_->MainTable->value("Nome").toString(), QStringLiteral("Carlos"));
    QVERIFY(!list_->MainTable->updatesPending());
}

// The read-only presentation, also for a window that owns more components than it can save
// (512): the template's own commands are always among those governed.
void TestTemplates::readOnlyPresentation_data()
{
    QTest::addColumn<int>("extraButtons");
    QTest::newRow("a few components") << 0;
    QTest::newRow("past the 512-component cap") << 520;
}

void TestTemplates::readOnlyPresentation()
{
    QFETCH(int, extraButtons);
    rights(0, 1, 0);
    list_->MainTable->first();
    auto* detalhe = list_->F_ClienteDetalhe;
    // Extra child buttons push the component count past the cap, to show that the template's own
    // commands are governed even then.
    for (int i = 0; i < extraButtons; ++i)
        new QToolButton(detalhe->corpo());
    // a command the window had turned off stays off when the presentation is undone
    detalhe->Modifica1->setEnabled(false);
    ui::ScriptedMessages messages;
    // Each flag starts opposite to its expected value, so the checks fail if the callback never
    // ran.
    bool grava = true, novo = true, grava1 = true, novo1 = true, sair = false, sair1 = false, editable = false;
    bool openAfterCtrlS = false;
    ui::WhenShown look(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
        ativa(detalhe);
        grava = detalhe->B_Grava->isEnabled();
        novo = detalhe->B_Novo->isEnabled();
        grava1 = detalhe->Grava1->isEnabled();
        novo1 = detalhe->Novo1->isEnabled();
        sair = detalhe->B_Sair->isEnabled();
        sair1 = detalhe->Sair1->isEnabled();
        // The name field stays editable in the read-only presentation; only saving and new are
        // off.
        editable = !detalhe->edtNome->isReadOnly() && detalhe->edtNome->isEnabled();
        QTest::keyClicks(detalhe->edtNome, "x");
        QTest::keyClick(detalhe->windowHandle(), Qt::Key_S, Qt::ControlModifier);   // unreachable
        openAfterCtrlS = detalhe->isVisible();
        // Sair asks nothing here: with updates forbidden the typed "x" is dropped, and row 1 keeps
        // Carlos.
        detalhe->B_Sair->click();
        if (detalhe->isVisible())
            detalhe->reject();
    });
    list_->B_AlteraClick();
    QVERIFY(look.fired());
    QVERIFY(openAfterCtrlS);
    QVERIFY(!grava && !novo && !grava1 && !novo1);
    QVERIFY(sair && sair1 && editable);
    QVERIFY(messages.shown().empty());   // no question with NO_Update: the change is dropped
    QCOMPARE(nome(1), QStringLiteral("Carlos"));
    // the buttons stay off between uses; a new record brings them back as they were
    QVERIFY(!detalhe->B_Grava->isEnabled());
    QVERIFY(!detalhe->Grava1->isEnabled());
    // Rights are restored before the new record is opened, so Grava and Novo come back, while
    // Modifica1, which was off before the presentation, stays off.
    rights(0, 0, 0);
    bool gravaOnNew = false, modificaOnNew = true;
    ui::WhenShown onNew(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
        gravaOnNew = detalhe->B_Grava->isEnabled() && detalhe->Grava1->isEnabled() && detalhe->B_Novo->isEnabled()
            && detalhe->Novo1->isEnabled();
        modificaOnNew = detalhe->Modifica1->isEnabled();
        detalhe->close();
    });
    // A No is queued for the close of the new record before B_NovoClick opens it.
    messages.answer(ui::Button::No);
    list_->B_NovoClick();
    QVERIFY(gravaOnNew);
    QVERIFY(!modificaOnNew);
}

void TestTemplates::deleteWithAndWithoutQuestion()
{
    // Bruno is the current row for both the Ctrl+Delete and the direct deletes below.
    list_->MainTable->moveTo(2); // Bruno (3)
    {
        ui::ScriptedMessages messages;
        messages.answer(ui::Button::No);
        list_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list_));
        // Ctrl+Delete asks before deleting; the scripted No keeps Bruno. The block ends the
        // scripted answers before the direct calls.
        QTest::keyClick(list_->windowHandle(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        QCOMPARE(nome(3), QStringLiteral("Bruno"));
    }
    // The direct calls pass false and differ only in the third argument: with 7 Bruno stays, with
    // 6 he is deleted and the list drops to two rows with nothing pending.
    list_->F_ClienteDetalhe->ExcluiRegistro(*list_->MainTable, false, 7);
    QCOMPARE(nome(3), QStringLiteral("Bruno"));
    list_->F_ClienteDetalhe->ExcluiRegistro(*list_->MainTable, false, 6);
    QCOMPARE(nome(3), QString());
    QCOMPARE(list_->MainTable->recordCount(), 2);
    QVERIFY(!list_->MainTable->updatesPending());
}

// A save that does not reach the database: the error is reported once, the window stays open
// with the row in edit and what was typed, and the database keeps the old row. Either a
// statement fails (an empty name breaks NOT NULL), or the transaction was put in error by a hook
// that swallowed a failing statement, so that the server answers the COMMIT with a ROLLBACK.
void TestTemplates::failedSaveKeepsTheEdit_data()
{
    // typedName is the name typed into the form; hookSwallowsAnError installs a commit hook that
    // runs a failing statement and catches its error.
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<bool>("hookSwallowsAnError");
    QTest::newRow("empty name breaks NOT NULL") << QString() << false;
    QTest::newRow("commit of a transaction in error") << QStringLiteral("Carla") << true;
}

void TestTemplates::failedSaveKeepsTheEdit()
{
    QFETCH(QString, typedName);
    QFETCH(bool, hookSwallowsAnError);
    list_->MainTable->first();
    auto* detalhe = list_->F_ClienteDetalhe;
    if (hookSwallowsAnError) {
        // The statement fails inside the save's transaction and its error is caught, so the
        // transaction is left in error and the COMMIT does not take effect.
        detalhe->OnCommit = [this](bool) {
            try {
                list_->MainTable->connection().exec(QStringLiteral("SELECT 1/0"));
            } catch (const data::DbError&) {
                // swallowed
            }
        };
    }
    // Resets the hook to a no-op when the test row ends, even after a failed check, so no later
    // save runs it.
    auto noHook = qScopeGuard([detalhe] { detalhe->OnCommit = [](bool) {}; });
    ErrosCapturados capturados;
    const QStringList& errors = capturados.erros;
    bool editingAfter = false, openAfter = false;
    QString nameAfter;
    double valueAfter = 0;
    ui::ScriptedMessages messages;
    messages.answer(ui::Button::No);
    ui::WhenShown type(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
        ativa(detalhe);
        // The name is cleared with Delete before typing, because typing an empty string changes
        // nothing, and an empty name is what breaks NOT NULL.
        detalhe->edtNome->selectAll();
        QTest::keyClick(detalhe->edtNome, Qt::Key_Delete);
        QTest::keyClicks(detalhe->edtNome, typedName.toLatin1().constData());
        detalhe->edtValor->setFocus();
        detalhe->edtValor->selectAll();
        // The comma is the decimal separator in the Brazilian locale, so the field holds 99.5.
        QTest::keyClicks(detalhe->edtValor, "99,5");
        QTest::keyClick(detalhe->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        // Read right after the failed Ctrl+S: the row must still be in edit, the window open, and
        // the typed values kept in the dataset.
        editingAfter = list_->MainTable->isEditing();
        openAfter = detalhe->isVisible();
        nameAfter = list_->MainTable->value("Nome").toString();
        valueAfter = list_->MainTable->value("Valor").toDouble();
        // Closing here asks about the unsaved change, and the scripted No discards it, which is
        // why the list is back to Carlos with nothing pending.
        if (detalhe->isVisible())
            detalhe->close();
    });
    list_->B_AlteraClick();
    QVERIFY(type.fired());
    QCOMPARE(errors.size(), 1);
    QVERIFY(editingAfter);
    QVERIFY(openAfter);
    QCOMPARE(nameAfter, typedName);
    QCOMPARE(valueAfter, 99.5);
    QCOMPARE(nome(1), QStringLiteral("Carlos"));
    QCOMPARE(list_->MainTable->value("Nome").toString(), QStringLiteral("Carlos"));
    QVERIFY(!list_->MainTable->updatesPending());
}

// A delete whose transaction was put in error: the delete raises, the row stays in the
// database and comes back in the list.
void TestTemplates::deleteWhoseCommitRolledBack()
{
    list_->MainTable->moveTo(2); // Bruno (3)
    auto* detalhe = list_->F_ClienteDetalhe;
    // The same error-swallowing hook as in failedSaveKeepsTheEdit, here on a delete.
    detalhe->OnCommit = [this](bool) {
        try {
            list_->MainTable->connection().exec(QStringLiteral("SELECT 1/0"));
        } catch (const data::DbError&) {
            // swallowed
        }
    };
    auto noHook = qScopeGuard([detalhe] { detalhe->OnCommit = [](bool) {}; });
    // Called directly, not from an entry point, so the DbError reaches the test instead of the
    // error handler.
    QVERIFY_THROWS_EXCEPTION(data::DbError, detalhe->ExcluiRegistro(*list_->MainTable, false, 6));
    QCOMPARE(nome(3), QStringLiteral("Bruno"));
    // The list reloads the row, nothing stays cached, and no transaction is left open on the
    // connection.
    QCOMPARE(list_->MainTable->recordCount(), 3);
    QVERIFY(!list_->MainTable->updatesPending());
    QVERIFY(!list_->MainTable->connection().inTransaction());
}

// The host has its own transaction open, with a row of its own: a failed save undoes only its
// own work, a successful one commits nothing; the host's transaction stays open either way.
void TestTemplates::savesInsideTheHostsTransaction()
{
    // The host opens a transaction on the same connection the windows use, with its own row 99.
    conn_->execScript(QStringLiteral("BEGIN; INSERT INTO fixture.cliente (id, nome) VALUES (99, 'Hospedeiro');"));
    // Rolls back the host's transaction if the test ends before committing it, so the next test
    // starts without an open transaction.
    auto endHost = qScopeGuard([this] {
        if (conn_->inTransaction())
            conn_->rollback();
    });
    // Reads through the host's own connection, inside its transaction, so the uncommitted row 99
    // is visible here.
    auto hostsRow = [this] { return testdb::scalar(*conn_, QStringLiteral("SELECT nome FROM fixture.cliente WHERE id = 99")).toString(); };
    ErrosCapturados capturados;
    const QStringList& errors = capturados.erros;
    auto* detalhe = list_->F_ClienteDetalhe;
    // Each call scripts its own No for the close question and its own callback, then edits row 1
    // and saves with Ctrl+S.
    auto typeAndSave = [&](const char* name) {
        ui::ScriptedMessages messages;
        messages.answer(ui::Button::No);
        ui::WhenShown type(QStringLiteral("F_ClienteDetalhe"), [&](QWidget*) {
            ativa(detalhe);
            detalhe->edtNome->selectAll();
            QTest::keyClick(detalhe->edtNome, Qt::Key_Delete);
            QTest::keyClicks(detalhe->edtNome, name);
            QTest::keyClick(detalhe->windowHandle(), Qt::Key_S, Qt::ControlModifier);
            if (detalhe->isVisible())
                detalhe->close();
        });
        list_->MainTable->first(); // Carlos (1)
        list_->B_AlteraClick();
        QVERIFY(type.fired());
    };

    // The failed save reports one error, leaves the host's transaction open and keeps the host's
    // row.
    typeAndSave("");   // an empty name breaks NOT NULL
    QCOMPARE(errors.size(), 1);
    QVERIFY(conn_->inTransaction());
    QCOMPARE(hostsRow(), QStringLiteral("Hospedeiro"));

    typeAndSave("Carla");
    // Still one error: the second save succeeded, and its change is visible only inside the host's
    // transaction.
    QCOMPARE(errors.size(), 1);
    QVERIFY(!detalhe->isVisible());
    QVERIFY(conn_->inTransaction());
    QCOMPARE(hostsRow(), QStringLiteral("Hospedeiro"));
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT nome FROM fixture.cliente WHERE id = 1")).toString(), QStringLiteral("Carla"));
    // nothing committed behind the host's back
    QCOMPARE(nome(99), QString());
    QCOMPARE(nome(1), QStringLiteral("Carlos"));
    // Only the host's own commit makes both rows visible to the admin connection.
    conn_->commit();
    QCOMPARE(nome(99), QStringLiteral("Hospedeiro"));
    QCOMPARE(nome(1), QStringLiteral("Carla"));
}

void TestTemplates::filterKeepsCriteriaWhileOpen()
{
    // a criterion typed in the filter dialog comes back at its next use in the same window
    int rowsSeen = -1;
    ui::WhenShown first(QStringLiteral("F_FiltroGlobal2"), [&](QWidget* w) {
        auto* f = static_cast<TF_FiltroGlobal2*>(w);
        // The criterion Nome starts with B matches one row in the fixture data, and the list
        // window keeps it in Q_Criterio_Filtro2.
        f->InsereCriterio();
        f->Q_Criterio.setValue("CAMPO", "Nome");
        f->Q_Criterio.setValue("OPERADOR", "INICIADO");
        f->Q_Criterio.setValue("VALOR1", "B");
        f->Q_Criterio.post();
        f->B_OK1Click();
    });
    list_->B_FiltroClick();
    QCOMPARE(list_->MainTable->recordCount(), 1);
    QCOMPARE(list_->Q_Criterio_Filtro2->recordCount(), 1);
    ui::WhenShown second(QStringLiteral("F_FiltroGlobal2"), [&](QWidget* w) {
        auto* f = static_cast<TF_FiltroGlobal2*>(w);
        rowsSeen = f->Q_Criterio.recordCount();
        // The dialog showed the kept criterion, and Cancel leaves the current filter in place, so
        // the list still has one row.
        f->B_Cancela1Click();
    });
    list_->B_FiltroClick();
    QCOMPARE(rowsSeen, 1);
    QCOMPARE(list_->MainTable->recordCount(), 1);
    // closing the window drops them
    list_->close();
    list_->show();
    QCOMPARE(list_->Q_Criterio_Filtro2->recordCount(), 0);
}

void TestTemplates::captionsFollowTheLanguage()
{
    auto* detalhe = list_->F_ClienteDetalhe;
    // The language is global in the data module and reaches open windows and the static message
    // texts: 2 gives the Spanish captions, 3 the English ones.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(2);
    QCOMPARE(list_->B_Novo->text(), QStringLiteral("&Nuevo"));
    QCOMPARE(list_->B_Localiza->text(), QStringLiteral("En&contra"));
    QCOMPARE(detalhe->B_Grava->text(), QStringLiteral("&Graba"));
    QCOMPARE(TF_DetailGrid5::IDS_1(), QStringLiteral("Desea gravar el registro?"));
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
    QCOMPARE(list_->B_Sair->text(), QStringLiteral("E&xit"));
    QCOMPARE(TF_DetailGrid5::IDS_0(), QStringLiteral("Do you delete record?"));
    // Going back to 1 restores the Portuguese captions, which later tests compare.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    QCOMPARE(list_->B_Exclui->text(), QStringLiteral("&Exclui"));
}

void TestTemplates::plainDialogKeys()
{
    // Enter moves on and makes no character, a memo keeps Enter, a grid takes the next column
    // (from the last back to the first), Escape closes even from a text box
    SimplesContado dialog;
    // The widgets go in the dialog's body. The grid shows the list's data source with two columns,
    // so Return has a column to move to.
    auto* layout = new QVBoxLayout(dialog.corpo());
    auto* a = new QLineEdit(dialog.corpo());
    auto* b = new QLineEdit(dialog.corpo());
    auto* memo = new QPlainTextEdit(dialog.corpo());
    auto* grid = new ui::DbGrid(dialog.corpo());
    grid->setDataSource(list_->DS_MainTable);
    grid->setColumns({{QStringLiteral("Código")}, {QStringLiteral("Nome")}});
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(memo), static_cast<QWidget*>(grid)})
        layout->addWidget(w);
    QString memoText, aText;
    QWidget* afterEnter = nullptr;
    int column1 = -1, column2 = -1;
    bool closedByEscape = false;
    int exitsBeforeEscape = -1, exitsAfterEscape = -1;
    ui::WhenShown drive(QString(), [&](QWidget*) {
        ativa(&dialog);
        a->setFocus();
        QTest::keyClicks(a, "x");
        // Return in a moves the focus to b and adds no character, so a still holds "x".
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        afterEnter = dialog.focusWidget();
        aText = a->text();
        memo->setFocus();
        QTest::keyClicks(memo, "1");
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        QTest::keyClicks(memo, "2");
        memoText = memo->toPlainText();
        grid->setFocus();
        grid->setSelectedColumn(0);
        // In the grid, Return moves from column 0 to 1 and, from the last column, back to 0.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        column1 = grid->selectedColumn();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        column2 = grid->selectedColumn();
        b->setFocus();
        exitsBeforeEscape = dialog.saidas;
        // Escape from a text box closes the dialog, and it does so through B_SairClick, which
        // counts one exit.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        exitsAfterEscape = dialog.saidas;
        closedByEscape = !dialog.isVisible();
        if (!closedByEscape)
            dialog.reject();
    });
    dialog.exec();
    QCOMPARE(afterEnter, b);
    QCOMPARE(aText, QStringLiteral("x"));
    QCOMPARE(memoText, QStringLiteral("1\n2"));
    QCOMPARE(column1, 1);
    QCOMPARE(column2, 0);
    QVERIFY(closedByEscape);
    // through Sair, once
    QCOMPARE(exitsBeforeEscape, 0);
    QCOMPARE(exitsAfterEscape, 1);
    QCOMPARE(dialog.saidas, 1);
}

// QTEST_MAIN supplies main, creating the application and running the slots; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"

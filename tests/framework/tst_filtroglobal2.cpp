// The filter dialog on a real list query with a parameter: criteria typed by keyboard, the list
// reopened filtered, criteria that stop the filter, cancelling, and the copy of kept criteria.
#include "framework/C_FiltroGlobal2.h"
#include "host/U_Datamodule_Library.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The list of the tests: an outer select over a named subquery, filtered by company (a
// parameter), with its filter marker and a sort.
const QStringList kLista = {
    QStringLiteral("SELECT * FROM ("),
    QStringLiteral("  SELECT id \"Número\", placa \"Placa\", peso \"Peso (Kg)\", data_pesagem \"Data Pesagem\", "
                   "ativo \"Ativo\""),
    QStringLiteral("    FROM public.filtro_pesagem WHERE empresa = :EMPRESA"),
    QStringLiteral(") X"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral("ORDER BY \"Número\""),
};

// A list whose own outer condition sits where a filter would go: a second WHERE does not run.
const QStringList kListaSemMarcador = {
    QStringLiteral("SELECT * FROM ("),
    QStringLiteral("  SELECT id \"Número\", placa \"Placa\", peso \"Peso (Kg)\" FROM public.filtro_pesagem"),
    QStringLiteral("    WHERE empresa = :EMPRESA"),
    QStringLiteral(") X"),
    QStringLiteral("WHERE \"Número\" > 0"),
};

const QString kCriterioSql = QStringLiteral("SELECT rpad(' ', 2) conector, rpad(' ', 30) campo, rpad(' ', 15) operador, "
                                            "rpad(' ', 40) valor1, rpad(' ', 40) valor2 WHERE 1 = 0");

QList<int> ids(data::Dataset& ds)
{
    QList<int> lista;
    for (int r = 0; r < ds.recordCount(); ++r)
        lista << ds.value(r, ds.fieldIndex(QStringLiteral("Número"))).toInt();
    return lista;
}

// Criteria rows as "CONECTOR|CAMPO|OPERADOR|VALOR1|VALOR2".
QStringList linhas(data::Dataset& ds)
{
    QStringList lista;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList campos;
        for (int c = 0; c < ds.fieldCount(); ++c)
            campos << ds.value(r, c).toString();
        lista << campos.join(QLatin1Char('|'));
    }
    return lista;
}

void acrescenta(data::Dataset& ds, const QStringList& criterios)
{
    for (const QString& linha : criterios) {
        ds.append();
        const QStringList campos = linha.split(QLatin1Char('|'));
        for (int c = 0; c < campos.size(); ++c)
            ds.setValue(c, campos[c].isEmpty() ? QVariant() : QVariant(campos[c]));
        ds.post();
    }
}

// Types a script into the focused control, the way a user does: names of keys (Ins, ^Del, Up,
// Down, Enter, Esc, Tab, BackTab, BS, Alt+O, Alt+C) and texts in double quotes.
void digita(const QString& roteiro)
{
    static const QRegularExpression token(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    for (auto it = token.globalMatch(roteiro); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QWidget* w = QApplication::focusWidget();
        QVERIFY2(w, qPrintable(QStringLiteral("no focus before ") + m.captured(0)));
        if (m.capturedStart(1) >= 0) {
            for (const QChar c : m.captured(1)) {
                QKeyEvent press(QEvent::KeyPress, c.isLetterOrNumber() ? int(c.toUpper().unicode()) : Qt::Key_unknown,
                                Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &press);
                QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &release);
            }
            continue;
        }
        const QString k = m.captured(2);
        static const QHash<QString, QPair<int, Qt::KeyboardModifiers>> teclas = {
            {"Ins", {Qt::Key_Insert, Qt::NoModifier}},   {"^Del", {Qt::Key_Delete, Qt::ControlModifier}},
            {"Up", {Qt::Key_Up, Qt::NoModifier}},        {"Down", {Qt::Key_Down, Qt::NoModifier}},
            {"Enter", {Qt::Key_Return, Qt::NoModifier}}, {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
            {"Tab", {Qt::Key_Tab, Qt::NoModifier}},      {"BackTab", {Qt::Key_Backtab, Qt::ShiftModifier}},
            {"BS", {Qt::Key_Backspace, Qt::NoModifier}}, {"Alt+O", {Qt::Key_O, Qt::AltModifier}},
            {"Alt+C", {Qt::Key_C, Qt::AltModifier}},
        };
        QVERIFY2(teclas.contains(k), qPrintable(QStringLiteral("unknown key ") + k));
        QTest::keyClick(w, Qt::Key(teclas[k].first), teclas[k].second);
    }
}

} // namespace

class TestFiltroGlobal2 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void typedCriteriaFilterTheList_data();
    void typedCriteriaFilterTheList();
    void filterStopsAndListStaysAsItWas_data();
    void filterStopsAndListStaysAsItWas();
    void cancelLeavesTheListUntouched_data();
    void cancelLeavesTheListUntouched();
    void okWithoutCriteriaRemovesTheFilter();
    void keptCriteriaRoundTrip();
    void newRowDefaultsAndValueEdits();
    void newRowWithItsDefaultsIsKept();
    void failedValidationKeepsTheTransaction();
    void markerTextInAValueDoesNotLockTheFilter();
    void listHintNamesTheSeparator();

private:
    // Runs Filtro on the list with the dialog driven by script (once it is shown); returns
    // whether Filtro stopped with the silent abort.
    bool filtra(TF_FiltroGlobal2& dialogo, const QString& roteiro, std::function<void(TF_FiltroGlobal2&)> antes = {});

    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    std::unique_ptr<data::Dataset> lista_;
};

void TestFiltroGlobal2::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(
        "CREATE TABLE public.filtro_pesagem (id integer PRIMARY KEY, empresa integer NOT NULL, placa varchar(8), "
        "  peso numeric(12,2), data_pesagem timestamp(0), ativo boolean);"
        "INSERT INTO public.filtro_pesagem VALUES"
        " (1, 1, 'ABC1D23', 1000.50, '2024-01-05 10:00', true),"
        " (2, 1, 'ABC9Z99', 2000.00, '2024-01-31 23:30', true),"
        " (3, 1, 'XYZ1234', 3000.00, '2024-02-01 08:00', false),"
        " (4, 1, 'D''AV123', 1500.00, '2024-01-15 00:00', true),"
        " (5, 2, 'ABC0000', 500.00, '2024-01-10 12:00', true),"
        " (6, 1, NULL, 0, NULL, NULL);"));
    conn_ = db_->connect();
    DataModule_Library = new TDataModule_Library();
    DataModule_Library->Database1->attachHandle(conn_->handle());
}

void TestFiltroGlobal2::cleanupTestCase()
{
    lista_.reset();
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestFiltroGlobal2::init()
{
    lista_ = std::make_unique<data::Dataset>(DataModule_Library->Database1->connection());
    lista_->setLines(kLista);
    lista_->setParam(QStringLiteral("EMPRESA"), 1);
    lista_->open();
    QCOMPARE(ids(*lista_), (QList<int>{1, 2, 3, 4, 6}));
}

void TestFiltroGlobal2::cleanup()
{
    lista_.reset();
}

bool TestFiltroGlobal2::filtra(TF_FiltroGlobal2& dialogo, const QString& roteiro,
                               std::function<void(TF_FiltroGlobal2&)> antes)
{
    ui::WhenShown quandoAberto(QStringLiteral("F_FiltroGlobal2"), [&](QWidget* w) {
        // whatever happens in the script, the dialog does not stay open
        auto fecha = qScopeGuard([w] {
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (antes)
            antes(dialogo);
        digita(roteiro);
        fecha.dismiss();
    });
    bool abortou = false;
    try {
        dialogo.Filtro(*lista_);
    } catch (const ui::Abort&) {
        abortou = true;
    }
    // a mnemonic click lands after the script; the dialog is closed by now
    [&] { QVERIFY(quandoAberto.fired()); }();
    return abortou;
}

// Criteria typed into the editors: OK reopens the list with the WHERE lines before the sort
// lines and the company parameter still in force (company 2's plate ABC0000 never shows).
void TestFiltroGlobal2::typedCriteriaFilterTheList_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<QStringList>("criterios");
    QTest::addColumn<QStringList>("filtro");
    QTest::addColumn<QList<int>>("esperados");

    // field list: Número, Placa, Peso (Kg), Data Pesagem, Ativo; operators from IGUAL: Down
    // INICIADO, MAIOR, MAIOR IGUAL, MENOR, MENOR IGUAL, NULO; Up ENTRE, DIFERENTE, DENTRO, CONTENDO
    QTest::newRow("Placa INICIADO ABC")
        << "Ins Down Enter Down Enter \"ABC\" Enter Enter Enter" << QStringList{"E|Placa|INICIADO|ABC|"}
        << QStringList{"  \"Placa\" LIKE 'ABC%'"} << QList<int>{1, 2};
    QTest::newRow("quote in a value")
        << "Ins Down Enter Enter \"D'AV123\" Enter Enter Enter" << QStringList{"E|Placa|IGUAL|D'AV123|"}
        << QStringList{"  \"Placa\" = 'D''AV123'"} << QList<int>{4};
    QTest::newRow("ENTRE dates takes the whole last day")
        << "Ins Down Down Down Enter Up Up Enter \"01/01/2024\" Enter \"31/01/2024\" Enter Enter"
        << QStringList{"E|Data Pesagem|ENTRE|01/01/2024|31/01/2024"}
        << QStringList{"  CAST(\"Data Pesagem\" AS DATE) BETWEEN DATE '2024-01-01' AND DATE '2024-01-31'"}
        << QList<int>{1, 2, 4};
    QTest::newRow("OU and a decimal comma")
        << "Ins Down Down Enter Down Down Enter \"2000,5\" Ins Down Enter Enter Enter \"1\" Enter Enter Enter"
        << QStringList{"E|Peso (Kg)|MAIOR|2000,5|", "OU|Número|IGUAL|1|"}
        << QStringList{"  \"Peso (Kg)\" > 2000.5", "OR  \"Número\" = 1"} << QList<int>{1, 3};
    QTest::newRow("NULO clears the value and locks it")
        << "Ins Down Enter Enter \"X\" BackTab Down Down Down Down Down Down Enter \"Y\" Enter Enter Enter"
        << QStringList{"E|Placa|NULO||"} << QStringList{"  \"Placa\" IS NULL "} << QList<int>{6};
    QTest::newRow("DENTRO, a row added and deleted from an edit")
        << "Ins Enter Up Up Up Up Enter \"1; 3;5\" Ins Enter Enter Enter ^Del Enter Enter Enter"
        << QStringList{"E|Número|DENTRO|1; 3;5|"} << QStringList{"  \"Número\" IN (1, 3, 5)"} << QList<int>{1, 3};
    QTest::newRow("Up edits the row above")
        << "Ins Down Enter Enter \"ZZZ\" Ins Down Enter Down Enter Down Enter \"ABC\" Up BS BS BS \"XYZ1234\" Alt+O"
        << QStringList{"E|Placa|IGUAL|XYZ1234|", "OU|Placa|INICIADO|ABC|"}
        << QStringList{"  \"Placa\" = 'XYZ1234'", "OR  \"Placa\" LIKE 'ABC%'"} << QList<int>{1, 2, 3};
    QTest::newRow("ativo boolean as text") << "Ins Down Down Down Down Enter Enter \"false\" Alt+O"
                                           << QStringList{"E|Ativo|IGUAL|false|"} << QStringList{"  \"Ativo\" = 'false'"}
                                           << QList<int>{3};
}

void TestFiltroGlobal2::typedCriteriaFilterTheList()
{
    QFETCH(QString, roteiro);
    QFETCH(QStringList, criterios);
    QFETCH(QStringList, filtro);
    QFETCH(QList<int>, esperados);

    ui::ScriptedMessages mensagens;
    TF_FiltroGlobal2 dialogo;
    QVERIFY(!filtra(dialogo, roteiro));
    QCOMPARE(mensagens.texts(), QStringList());
    QVERIFY(dialogo.OK);
    QCOMPARE(linhas(dialogo.Q_Criterio), criterios);

    const QStringList esperado = kLista.mid(0, 4) + QStringList{"/* Clausula WHERE */", "WHERE "} + filtro
        + kLista.mid(5);
    QCOMPARE(lista_->lines(), esperado);
    QVERIFY(lista_->isActive());
    QCOMPARE(lista_->param(QStringLiteral("EMPRESA")), QVariant(1));
    QCOMPARE(ids(*lista_), esperados);
}

// Criteria that stop the filter: their message, Filtro ends with the silent abort, OK stays
// false, and the list keeps its statement, parameter and rows.
void TestFiltroGlobal2::filterStopsAndListStaysAsItWas_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("criterios");
    QTest::addColumn<QString>("mensagem");

    const QString criterio = QStringLiteral("Erro no Critério de Seleção!");
    const QString data = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
    QTest::newRow("non-number on a numeric field") << kLista << QStringList{"E|Peso (Kg)|MAIOR|mil|"} << criterio;
    QTest::newRow("dot decimal on a numeric field") << kLista << QStringList{"E|Peso (Kg)|MAIOR|1000.5|"} << criterio;
    QTest::newRow("bad date") << kLista << QStringList{"E|Placa|IGUAL|X|", "E|Data Pesagem|IGUAL|31/02/2024|"} << data;
    QTest::newRow("not a boolean, refused by the server") << kLista << QStringList{"E|Ativo|IGUAL|talvez|"} << criterio;
    QTest::newRow("statement that does not run") << kListaSemMarcador << QStringList{"E|Placa|IGUAL|X|"} << criterio;
    QTest::newRow("field the list does not have") << kLista << QStringList{"E|placa\" OR 1=1 --|IGUAL|X|"} << criterio;
    QTest::newRow("numbers separated by commas where the comma is decimal")
        << kLista << QStringList{"E|Peso (Kg)|DENTRO|1000,5, 2000|"}
        << QStringLiteral("Lista de números ambígua! Separe os números com ponto e vírgula (;), por exemplo: 1,5; 2,5");
}

void TestFiltroGlobal2::filterStopsAndListStaysAsItWas()
{
    QFETCH(QStringList, sql);
    QFETCH(QStringList, criterios);
    QFETCH(QString, mensagem);

    lista_->setLines(sql);
    lista_->open();
    lista_->moveTo(2);
    const QList<int> antes = ids(*lista_);

    ui::ScriptedMessages mensagens;
    TF_FiltroGlobal2 dialogo;
    data::Dataset guardados(DataModule_Library->Database1->connection());
    guardados.setSql(kCriterioSql);
    guardados.open();
    acrescenta(guardados, criterios);
    copiaCriterios(guardados, dialogo.Q_Criterio);

    QVERIFY(filtra(dialogo, QStringLiteral("Alt+O")));
    QCOMPARE(mensagens.texts(), QStringList{mensagem});
    QCOMPARE(mensagens.shown().front().icon, ui::Icon::Error);
    QVERIFY(!dialogo.OK);
    QCOMPARE(lista_->lines(), sql);
    QCOMPARE(lista_->param(QStringLiteral("EMPRESA")), QVariant(1));
    QVERIFY(lista_->isActive());
    QCOMPARE(lista_->recNo(), 2);
    QCOMPARE(ids(*lista_), antes);
    // the session is fine afterwards
    QCOMPARE(testdb::scalar(DataModule_Library->Database1->connection(), QStringLiteral("SELECT 1")), QVariant(1));
}

// Cancel (Escape or the button) after typing criteria: nothing of the list changes, no message.
void TestFiltroGlobal2::cancelLeavesTheListUntouched_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::newRow("Escape") << "Ins Down Enter Enter \"ABC\" Enter Esc";
    QTest::newRow("Escape reverts a pending text first") << "Ins Down Enter Enter \"ABC\" Esc Esc";
    QTest::newRow("Cancela") << "Ins Down Enter Enter \"ABC\" Alt+C";
}

void TestFiltroGlobal2::cancelLeavesTheListUntouched()
{
    QFETCH(QString, roteiro);
    lista_->moveTo(1);
    const QStringList sql = lista_->lines();

    ui::ScriptedMessages mensagens;
    TF_FiltroGlobal2 dialogo;
    QVERIFY(!filtra(dialogo, roteiro));
    QVERIFY(!dialogo.OK);
    QCOMPARE(mensagens.texts(), QStringList());
    QCOMPARE(lista_->lines(), sql);
    QCOMPARE(lista_->param(QStringLiteral("EMPRESA")), QVariant(1));
    QVERIFY(lista_->isActive());
    QCOMPARE(lista_->recNo(), 1);
    QCOMPARE(ids(*lista_), (QList<int>{1, 2, 3, 4, 6}));
}

// A filtered list, then OK with every criterion deleted: the filter goes, the sort stays.
void TestFiltroGlobal2::okWithoutCriteriaRemovesTheFilter()
{
    ui::ScriptedMessages mensagens;
    {
        TF_FiltroGlobal2 dialogo;
        QVERIFY(!filtra(dialogo, QStringLiteral("Ins Down Enter Enter \"XYZ1234\" Alt+O")));
        QCOMPARE(ids(*lista_), QList<int>{3});
    }
    TF_FiltroGlobal2 dialogo;
    data::Dataset guardados(DataModule_Library->Database1->connection());
    guardados.setSql(kCriterioSql);
    guardados.open();
    acrescenta(guardados, {"E|Placa|IGUAL|XYZ1234|"});
    copiaCriterios(guardados, dialogo.Q_Criterio);
    QVERIFY(!filtra(dialogo, QStringLiteral("^Del Alt+O")));
    QVERIFY(dialogo.OK);
    QCOMPARE(mensagens.texts(), QStringList());
    QCOMPARE(lista_->lines(), kLista.mid(0, 4) + kLista.mid(5));
    QCOMPARE(ids(*lista_), (QList<int>{1, 2, 3, 4, 6}));
}

// The list window's kept criteria: copied into the dialog, shown from the first row, copied back
// after OK; a copy replaces what the target held.
void TestFiltroGlobal2::keptCriteriaRoundTrip()
{
    data::Dataset guardados(DataModule_Library->Database1->connection());
    guardados.setSql(kCriterioSql);
    guardados.open();
    const QStringList criterios = {"E|Placa|INICIADO|ABC|", "OU|Número|IGUAL|3|"};
    acrescenta(guardados, criterios);

    ui::ScriptedMessages mensagens;
    TF_FiltroGlobal2 dialogo;
    dialogo.Q_Criterio.open();
    acrescenta(dialogo.Q_Criterio, {"E|Placa|IGUAL|OLD|"});
    copiaCriterios(guardados, dialogo.Q_Criterio);
    QCOMPARE(linhas(dialogo.Q_Criterio), criterios);

    QString campo, operador, valor;
    int linha = -1;
    QVERIFY(!filtra(dialogo, QStringLiteral("Alt+O"), [&](TF_FiltroGlobal2& d) {
        linha = d.Q_Criterio.recNo();
        campo = d.DBComboBox1->currentText();
        operador = d.DBComboBox2->currentText();
        valor = d.DBEdit1->text();
    }));
    QCOMPARE(linha, 0);
    QCOMPARE(campo, QStringLiteral("Placa"));
    QCOMPARE(operador, QStringLiteral("INICIADO"));
    QCOMPARE(valor, QStringLiteral("ABC"));
    QVERIFY(dialogo.OK);
    QCOMPARE(ids(*lista_), (QList<int>{1, 2, 3}));

    guardados.close();
    guardados.open();
    copiaCriterios(dialogo.Q_Criterio, guardados);
    QCOMPARE(linhas(guardados), criterios);
    for (int r = 0; r < guardados.recordCount(); ++r)
        QCOMPARE(guardados.rowStatus(r), data::Dataset::RowStatus::Inserted);
    QVERIFY(!guardados.isEditing());

    data::Dataset vazio(DataModule_Library->Database1->connection());
    vazio.setSql(kCriterioSql);
    vazio.open();
    copiaCriterios(vazio, guardados);
    QVERIFY(guardados.isActive());
    QCOMPARE(guardados.recordCount(), 0);
}

// A new row gets connector E, operator IGUAL and the list's first field; the value edits follow
// the operator (the second only for ENTRE, the first locked for NULO).
void TestFiltroGlobal2::newRowDefaultsAndValueEdits()
{
    TF_FiltroGlobal2 dialogo;
    QStringList vistos;
    QVERIFY(!filtra(dialogo, QString(), [&](TF_FiltroGlobal2& d) {
        auto estado = [&] {
            return QStringList{d.DBComboBox2->currentText(), d.DBEdit1->isReadOnly() ? "ro" : "rw",
                               d.DBEdit2->isReadOnly() ? "ro" : "rw",
                               d.DBEdit1->cursor().shape() == Qt::ForbiddenCursor ? "forbidden" : "text"}
                .join(' ');
        };
        digita(QStringLiteral("Ins"));
        vistos << linhas(d.Q_Criterio) << estado();
        digita(QStringLiteral("Enter Up Up"));   // ENTRE
        vistos << estado();
        digita(QStringLiteral("Enter \"1\" Enter \"2\" BackTab BackTab"));
        vistos << linhas(d.Q_Criterio);
        digita(QStringLiteral("Down"));   // FINALIZADO: the second value goes
        vistos << linhas(d.Q_Criterio) << estado();
        digita(QStringLiteral("Down Down Down Down Down Down Down"));   // NULO: both go
        vistos << linhas(d.Q_Criterio) << estado();
        digita(QStringLiteral("Esc"));
    }));
    const QStringList esperado = {
        "E|Número|IGUAL||",
        "IGUAL rw ro text",
        "ENTRE rw rw text",
        "E|Número|ENTRE|1|2",
        "E|Número|FINALIZADO|1|",
        "FINALIZADO rw ro text",
        "E|Número|NULO||",
        "NULO ro ro forbidden",
    };
    QCOMPARE(vistos, esperado);
    QVERIFY(!dialogo.OK);
}

// A row added with Insert and left with its defaults is a criterion like any other, and is kept.
void TestFiltroGlobal2::newRowWithItsDefaultsIsKept()
{
    lista_->setLines({"SELECT * FROM (", "  SELECT placa \"Placa\", id \"Número\" FROM public.filtro_pesagem WHERE empresa = :EMPRESA",
                      ") X", "/* Clausula WHERE */"});
    lista_->open();
    ui::ScriptedMessages mensagens;
    TF_FiltroGlobal2 dialogo;
    QVERIFY(!filtra(dialogo, QStringLiteral("Ins Alt+O")));
    QVERIFY(dialogo.OK);
    QCOMPARE(lista_->lines().last(), QStringLiteral("  \"Placa\" = ''"));
    QCOMPARE(lista_->recordCount(), 0);

    data::Dataset guardados(DataModule_Library->Database1->connection());
    guardados.setSql(kCriterioSql);
    guardados.open();
    copiaCriterios(dialogo.Q_Criterio, guardados);
    QCOMPARE(linhas(guardados), QStringList{"E|Placa|IGUAL||"});
}

// The validation run fails inside the caller's open transaction: the transaction goes on.
void TestFiltroGlobal2::failedValidationKeepsTheTransaction()
{
    data::Connection& db = DataModule_Library->Database1->connection();
    db.begin();
    auto desfaz = qScopeGuard([&db] { db.rollback(); });
    db.exec(QStringLiteral("UPDATE public.filtro_pesagem SET placa = 'TRANS01' WHERE id = 1"));

    ui::ScriptedMessages mensagens;
    TF_FiltroGlobal2 dialogo;
    QVERIFY(filtra(dialogo, QStringLiteral("Ins Down Down Down Down Enter Enter \"talvez\" Alt+O")));
    QCOMPARE(mensagens.texts(), QStringList{"Erro no Critério de Seleção!"});
    QVERIFY(db.inTransaction());
    QCOMPARE(testdb::scalar(db, QStringLiteral("SELECT placa FROM public.filtro_pesagem WHERE id = 1")),
             QVariant(QStringLiteral("TRANS01")));
}

// A value holding the list's WHERE marker text filters like any text, and the filters after it
// (another criterion, then none) work.
void TestFiltroGlobal2::markerTextInAValueDoesNotLockTheFilter()
{
    ui::ScriptedMessages mensagens;
    for (const QString& criterio : {QStringLiteral("E|Placa|CONTENDO|/* Clausula WHERE */|"), QStringLiteral("E|Placa|IGUAL|XYZ1234|"),
                                    QString()}) {
        TF_FiltroGlobal2 dialogo;
        data::Dataset guardados(DataModule_Library->Database1->connection());
        guardados.setSql(kCriterioSql);
        guardados.open();
        if (!criterio.isEmpty())
            acrescenta(guardados, {criterio});
        copiaCriterios(guardados, dialogo.Q_Criterio);
        QVERIFY2(!filtra(dialogo, QStringLiteral("Alt+O")), qPrintable(criterio + ": " + mensagens.texts().join('|')));
        QVERIFY(dialogo.OK);
    }
    QCOMPARE(mensagens.texts(), QStringList());
    QCOMPARE(lista_->lines(), kLista.mid(0, 4) + kLista.mid(5));
    QCOMPARE(ids(*lista_), (QList<int>{1, 2, 3, 4, 6}));
}

// The value's hint says how a "DENTRO" list is separated for the row's field: ";" between
// numbers where the comma is the decimal separator, "," otherwise; no hint for other operators.
void TestFiltroGlobal2::listHintNamesTheSeparator()
{
    TF_FiltroGlobal2 dialogo;
    QStringList dicas;
    QVERIFY(!filtra(dialogo, QString(), [&](TF_FiltroGlobal2& d) {
        digita(QStringLiteral("Ins"));   // IGUAL on Número
        dicas << d.DBEdit1->toolTip();
        digita(QStringLiteral("Enter Up Up Up Up"));   // DENTRO
        dicas << d.DBEdit1->toolTip();
        d.Q_Criterio.setValue(QStringLiteral("CAMPO"), QStringLiteral("Placa"));
        dicas << d.DBEdit1->toolTip();
        d.Q_Criterio.setValue(QStringLiteral("CAMPO"), QStringLiteral("Peso (Kg)"));
        dicas << d.DBEdit1->toolTip();
        digita(QStringLiteral("Down"));   // DIFERENTE
        dicas << d.DBEdit1->toolTip();
        digita(QStringLiteral("Esc"));
    }));
    const QString numeros = QStringLiteral("Lista de números separados por ponto e vírgula (;), por exemplo: 1,5; 2,5");
    const QString valores = QStringLiteral("Lista de valores separados por vírgula (,)");
    QCOMPARE(dicas, (QStringList{QString(), numeros, valores, numeros, QString()}));
}

QTEST_MAIN(TestFiltroGlobal2)
#include "tst_filtroglobal2.moc"

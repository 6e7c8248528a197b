// The capture trail through the weighing window on the demo data: one row per weight that
// entered, with where it came from (the live TCP indicator, the weight file, typed by hand),
// both rows of a reversal, nothing for a save that fails, no change by any role, and the trail
// shown by keyboard in the window and from the register.
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "scale/LigacaoBalanca.h"

#include "IndicadorTcp.h"
#include "JanelasDePesagem.h"

#include "dialogs/TrilhaCaptura.h"
#include "dialogs/U_TrilhaCaptura.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

using fixture::fechaAoSair;
using fixture::tecla;
using testdb::scalar;

// One test database, one operator connection and one TCP indicator serve the whole case; init and
// cleanup reopen the register and undo any settings a test changed.
class TestTrilhaCaptura : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void origens_data();
    void origens();
    void reversaoDeixaAsDuas();
    void gravacaoQueFalhaNaoDeixaNada();
    void ninguemAlteraNemExclui();
    void trilhaPorTeclado();
    void digitadoForaDoModulo();

private:
    // A new weighing of category 1 with the plate typed; acao does the captures inside the window;
    // then Ctrl+S. Returns the weighing's number (as the window had it).
    QVariant novaPesagem(const QString& placa, const std::function<void(TF_BalancaDetalhe*)>& acao);
    // Builds each line with concat_ws, which drops NULLs. So a capture with no stability value
    // shows only three words, as in "BRUTO ARQUIVO 38750".
    QString trilha(const QVariant& id);   // "PESO ORIGEM VALOR ESTAVEL" lines, in order
    // Owns the database; conn_ is an operator login on it and is reset before it in
    // cleanupTestCase.
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    // A local TCP server whose port goes into the demo data, so the weighing window reads its
    // weight from this object; peso() sets what it sends.
    fixture::IndicadorTcp indicador_;
    TF_Balanca* registro_ = nullptr;
    // Lives for the whole case, so the weight file written in origens stays until the end.
    QTemporaryDir dir_;
};

void TestTrilhaCaptura::initTestCase()
{
    // With the Brazilian locale, 41230 is shown as "41.230", the form the label checks below wait
    // for.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The indicator must be listening first, because its port is written into the demo data loaded
    // next.
    QVERIFY(indicador_.escuta());
    db_ = std::make_unique<testdb::TestDatabase>();
    fixture::carregaDemo(*db_, indicador_.porta());
    conn_ = db_->connect(testdb::operatorUser());
    // The module is switched on once for the case and switched off first in cleanupTestCase,
    // before the connection and database are dropped.
    fixture::ligaModulo(*conn_);
}

void TestTrilhaCaptura::cleanupTestCase()
{
    fixture::desligaModulo();
    conn_.reset();
    db_.reset();
}

void TestTrilhaCaptura::init()
{
    // Sets company 1 on the session before the register for company 1 is opened.
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    registro_ = fixture::abreRegistro(1);
}

void TestTrilhaCaptura::cleanup()
{
    delete registro_;
    registro_ = nullptr;
    F_Balanca = nullptr;
    // Clears the weight-file path and the typing permission that origens may have set. Every test
    // then starts with the TCP indicator as the only source and typing not allowed.
    db_->exec(QStringLiteral("UPDATE valmo.config_valmo SET arquivo_balancao = NULL;"
                             "UPDATE valmo_pec.categoria_pesagem_usuario SET permite_alterar_peso_balancao = 0"
                             " WHERE usuario = '%1'").arg(testdb::operatorUser()));
}

QVariant TestTrilhaCaptura::novaPesagem(const QString& placa, const std::function<void(TF_BalancaDetalhe*)>& acao)
{
    // Filled only by the handler, so it stays null if the detail window never shows up; origens
    // and trilhaPorTeclado check for that.
    QVariant id;
    // The handler is registered before the Insert key below opens the window, and it does all the
    // typing, capturing and saving while the window is up.
    ui::WhenShown janela(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        d->DBEdit1->setFocus();
        QTest::keyClicks(d->DBEdit1, placa);
        tecla(d->DBEdit1, Qt::Key_Tab);
        acao(d);
        // The number is read from the register's current row before Ctrl+S, while the new weighing
        // is still the current row.
        id = registro_->MainTable->value(QString::fromUtf8("Número Pesagem"));
        tecla(d, Qt::Key_S, Qt::ControlModifier);
    });
    tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Insert);
    return id;
}

QString TestTrilhaCaptura::trilha(const QVariant& id)
{
    // Joins all captures of one weighing with "; " in insertion order (id_pesagem_captura). The
    // value is cast to numeric(15,0), so 41230.0 prints as 41230.
    return scalar(*conn_,
                  QStringLiteral("SELECT string_agg(concat_ws(' ', peso, origem, valor::numeric(15,0), estavel), '; ' ORDER BY id_pesagem_captura)"
                                 "  FROM valmo_pec.pesagem_captura WHERE id_pesagem = :id"),
                  {{QStringLiteral("id"), id}})
        .toString();
}

void TestTrilhaCaptura::origens_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QString>("esperado");
    // Only a capture from the indicator has a stability value (1). The file and typed captures
    // have none, so their lines end at the value.
    QTest::newRow("indicador") << "indicador" << "BRUTO BALANCA 41230 1";
    QTest::newRow("arquivo") << "arquivo" << "BRUTO ARQUIVO 38750";
    QTest::newRow("digitado") << "digitado" << "BRUTO DIGITADO 40100";
}

void TestTrilhaCaptura::origens()
{
    QFETCH(QString, origem);
    QFETCH(QString, esperado);
    ui::ScriptedMessages mensagens;
    // The indicator still sends 41230 in this row, yet the trail shows 38750 from the file, so a
    // configured weight file is what the capture button reads.
    if (origem == QLatin1String("arquivo")) {
        const QString arquivo = dir_.filePath(QStringLiteral("peso.txt"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("38750\n");
        f.close();
        db_->exec(QStringLiteral("UPDATE valmo.config_valmo SET arquivo_balancao = '%1'").arg(arquivo));
    }
    // Typing over the gross weight needs this permission for category 1; cleanup turns it off
    // again.
    if (origem == QLatin1String("digitado"))
        db_->exec(QStringLiteral("UPDATE valmo_pec.categoria_pesagem_usuario SET permite_alterar_peso_balancao = 1"
                                 " WHERE usuario = '%1' AND id_categoria_pesagem = 1").arg(testdb::operatorUser()));
    indicador_.peso(41230);
    // The first letter of the data tag picks the plate: "i" gives TRL1A11, "a" gives TRL2A11 and
    // "d" gives TRL3A11, so each row uses its own vehicle.
    const QString placa = QStringLiteral("TRL%1A11").arg(QTest::currentDataTag()[0] == 'i' ? 1 : QTest::currentDataTag()[0] == 'a' ? 2 : 3);
    const QVariant id = novaPesagem(placa, [&](TF_BalancaDetalhe* d) {
        // The typed row uses no capture button: it selects the gross field, types over it and
        // leaves with Tab.
        if (origem == QLatin1String("digitado")) {
            d->DBEdit2->setFocus();
            d->DBEdit2->selectAll();
            QTest::keyClicks(d->DBEdit2, QStringLiteral("40100"));
            tecla(d->DBEdit2, Qt::Key_Tab);
            return;
        }
        // The reading arrives over TCP, so the test waits up to 5 s for the label to show the
        // stable value before pressing the capture button.
        if (origem == QLatin1String("indicador"))
            QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool() && d->lblPesoBruto->text() == QStringLiteral("41.230"), 5000);
        d->SpeedButton1Click();
    });
    QVERIFY(!id.isNull());
    // Any message box shown fails the row, and its texts are joined into the failure message.
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    QCOMPARE(trilha(id), esperado);
    // scalar reads a single row, so this also relies on the weighing having exactly one capture;
    // the login and station are stamped onto it.
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT usuario || ' ' || estacao FROM valmo_pec.pesagem_captura WHERE id_pesagem = :id"),
                    {{QStringLiteral("id"), id}}).toString(),
             testdb::operatorUser() + QStringLiteral(" ESTACAO1"));
}

// A weight captured, reversed and captured again leaves both captures.
void TestTrilhaCaptura::reversaoDeixaAsDuas()
{
    ui::ScriptedMessages mensagens;
    indicador_.peso(41230);
    const QVariant id = novaPesagem(QStringLiteral("TRL4A44"), [&](TF_BalancaDetalhe* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool() && d->lblPesoBruto->text() == QStringLiteral("41.230"), 5000);
        // Alt+B captures the gross weight. The wait on the main table ensures the first value is
        // in place before the indicator changes.
        tecla(d, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(registro_->MainTable->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 41230.0);
        // The indicator moves to 41500 and, once that is stable, Alt+B is pressed again; the
        // expected trail keeps both values in order rather than only the last.
        indicador_.peso(41500);
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool() && d->lblPesoBruto->text() == QStringLiteral("41.500"), 5000);
        tecla(d, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(registro_->MainTable->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 41500.0);
    });
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    QCOMPARE(trilha(id), QStringLiteral("BRUTO BALANCA 41230 1; BRUTO BALANCA 41500 1"));
}

// The save fails after the captures (the accounting posting refuses it): no trail row stays.
void TestTrilhaCaptura::gravacaoQueFalhaNaoDeixaNada()
{
    // Drops the accounting table and function, then reruns the demo script, so they are fresh
    // before falhar is set to true in the same batch.
    QFile demo(testdb::sourceDir() + QStringLiteral("/db/demo/contabilizacao.sql"));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    db_->exec(QStringLiteral("DROP TABLE IF EXISTS valmo_fis.demo_contabilizacao CASCADE;"
                             "DROP FUNCTION IF EXISTS valmo_fis.demo_contabiliza_pesagem() CASCADE;")
              + QString::fromUtf8(demo.readAll()) + QStringLiteral("UPDATE valmo_fis.demo_contabilizacao SET falhar = true;"));
    // Clears falhar when the test leaves, even if a QVERIFY returns early, so later tests can
    // save.
    auto desliga = qScopeGuard([this] { db_->exec(QStringLiteral("UPDATE valmo_fis.demo_contabilizacao SET falhar = false")); });
    // Counts captures over all weighings, because the failed save leaves no weighing number to
    // filter on.
    const int antes = scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_captura")).toInt();
    ui::ScriptedMessages mensagens;
    QStringList erros;
    // Exceptions are collected here instead of going to an error window; the guard on the next
    // line puts back a handler that only logs a warning.
    ui::setErrorHandler([&](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    auto restaura = qScopeGuard([] { ui::setErrorHandler([](const std::exception& e) { qWarning("error window: %s", e.what()); }); });
    indicador_.peso(41230);
    ui::WhenShown janela(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        d->DBEdit1->setFocus();
        QTest::keyClicks(d->DBEdit1, QStringLiteral("TRL5A55"));
        tecla(d->DBEdit1, Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool() && d->lblPesoBruto->text() == QStringLiteral("41.230"), 5000);
        d->SpeedButton1Click();
        // A second capture, at 15000, goes through SpeedButton2Click, so the failed save has two
        // captures to discard.
        indicador_.peso(15000);
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool() && d->lblPesoBruto->text() == QStringLiteral("15.000"), 5000);
        d->SpeedButton2Click();
        d->B_GravaClick();   // fails: the window stays, the error goes to the error window
        QVERIFY(d->isVisible());
    });
    tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Insert);
    QVERIFY(janela.fired());
    // The first error caught has to carry CTB_ONLINE, the marker of the accounting refusal.
    QVERIFY2(!erros.isEmpty() && erros.first().contains(QLatin1String("CTB_ONLINE")), qPrintable(erros.join(QLatin1Char('\n'))));
    // The count is unchanged: the captures made in the window go away together with the save that
    // failed.
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_captura")).toInt(), antes);
}

// Nobody changes or removes a trail row, and nobody writes one outside the routine.
void TestTrilhaCaptura::ninguemAlteraNemExclui()
{
    // Runs on db_ directly, so the UPDATE and DELETE attempts below have a row to act on.
    db_->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem_captura (id_pesagem, peso, valor, origem, usuario, momento)"
                             " VALUES (1, 'TARA', 100, 'DIGITADO', 'x', localtimestamp(0))"));
    // Four statements, each tried by three logins, make twelve attempts, and each must raise
    // DbError.
    for (const QString& sql : {QStringLiteral("UPDATE valmo_pec.pesagem_captura SET valor = 1"),
                               QStringLiteral("DELETE FROM valmo_pec.pesagem_captura"),
                               QStringLiteral("INSERT INTO valmo_pec.pesagem_captura (id_pesagem, peso, valor, origem, usuario, momento)"
                                              " VALUES (1, 'TARA', 1, 'DIGITADO', 'x', localtimestamp(0))"),
                               QStringLiteral("TRUNCATE valmo_pec.pesagem_captura")}) {
        for (const QString& usuario : {testdb::operatorUser(), testdb::supervisorUser(), testdb::adminUser()}) {
            // A new connection for each attempt, so each refusal stands apart from the one before.
            auto s = db_->connect(usuario);
            QVERIFY_THROWS_EXCEPTION(data::DbError, s->exec(sql));
        }
    }
    // the owner too is refused by the trigger
    auto dono = db_->connect();
    QVERIFY_THROWS_EXCEPTION(data::DbError, dono->exec(QStringLiteral("UPDATE valmo_pec.pesagem_captura SET valor = 1")));
    QVERIFY_THROWS_EXCEPTION(data::DbError, dono->exec(QStringLiteral("DELETE FROM valmo_pec.pesagem_captura")));
    // the routine takes only an existing weighing, and stamps the login and the server time itself
    QVERIFY_THROWS_EXCEPTION(data::DbError, conn_->exec(QStringLiteral(
                                                "SELECT pkg_pesagem.registra_captura(-5, NULL, 'TARA', 1, 'DIGITADO', NULL, 'X')")));
}

// Ctrl+H in the weighing window lists the saved captures; Escape closes the list. The register's
// Ctrl+H shows the current row's.
void TestTrilhaCaptura::trilhaPorTeclado()
{
    ui::ScriptedMessages mensagens;
    indicador_.peso(40000);
    const QVariant id = novaPesagem(QStringLiteral("TRL6A66"), [&](TF_BalancaDetalhe* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool() && d->lblPesoBruto->text() == QStringLiteral("40.000"), 5000);
        d->SpeedButton1Click();
    });
    QVERIFY(!id.isNull());
    // Goes to the first page before looking up the saved weighing in MainTable.
    registro_->PageControl1->setCurrentIndex(0);
    data::Dataset* t = registro_->MainTable;
    QStringList ids;
    // Walks the rows until column 0 matches the new number and makes that row current; the numbers
    // seen are kept for the failure message.
    for (int r = 0; r < t->recordCount(); ++r) {
        ids << t->value(r, 0).toString();
        if (t->value(r, 0).toDouble() == id.toDouble()) {
            t->moveTo(r);
            break;
        }
    }
    // After moveTo, value(0) reads column 0 of the current row, so this confirms the register now
    // stands on the new weighing.
    QVERIFY2(t->value(0).toDouble() == id.toDouble(), qPrintable(ids.join(QLatin1Char(','))));
    QStringList linhas;
    // Reads columns 1 to 4 of every row as one space-joined line, then closes the list with Escape
    // so the window that opened it goes on.
    auto leLista = [&](QWidget* w) {
        auto* j = fixture::ativa<TF_TrilhaCaptura>(w);
        for (int r = 0; r < j->grdTrilha->rowCount(); ++r)
            linhas << j->grdTrilha->item(r, 1)->text() + QLatin1Char(' ') + j->grdTrilha->item(r, 2)->text() + QLatin1Char(' ')
                          + j->grdTrilha->item(r, 3)->text() + QLatin1Char(' ') + j->grdTrilha->item(r, 4)->text();
        QVERIFY(j->grdTrilha->hasFocus() || j->grdTrilha->isVisible());
        tecla(j, Qt::Key_Escape);
    };
    {
        ui::WhenShown lista(QStringLiteral("F_TrilhaCaptura"), leLista);
        // Alt+Return on the pending grid opens the saved weighing. Inside it, Ctrl+H opens the
        // list, and the test waits until the list handler has run.
        ui::WhenShown janela(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
            TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
            auto fecha = fechaAoSair(d);
            tecla(d, Qt::Key_H, Qt::ControlModifier);
            QTRY_VERIFY(lista.fired());
        });
        // Key events sent next have to reach the register, so the test waits until it is the
        // active window again.
        registro_->activateWindow();
        QTRY_VERIFY(registro_->isActiveWindow());
        tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Return, Qt::AltModifier);
        QVERIFY(janela.fired());
    }
    // The list shows display forms rather than the trail's stored codes: "Peso Bruto" for the
    // weight, "40.000" formatted, "Balança" for the origin and "Sim" for stable.
    QCOMPARE(linhas, QStringList{QStringLiteral("Peso Bruto 40.000 Balança Sim")});
    linhas.clear();
    ui::WhenShown lista(QStringLiteral("F_TrilhaCaptura"), leLista);
    registro_->activateWindow();
    QTRY_VERIFY(registro_->isActiveWindow());
    // Ctrl+H on the register itself lists the captures of its current row, which is still the
    // weighing selected above.
    tecla(registro_, Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(lista.fired());
    QCOMPARE(linhas, QStringList{QStringLiteral("Peso Bruto 40.000 Balança Sim")});
}

// A weight changed by another client, with no capture declared, enters the trail as typed outside
// the module, with the login, and counts as typed for the tickets' mark.
void TestTrilhaCaptura::digitadoForaDoModulo()
{
    db_->exec(QStringLiteral("UPDATE valmo_pec.categoria_pesagem_usuario SET permite_alterar_peso_balancao = 1"
                             " WHERE usuario = '%1' AND id_categoria_pesagem = 1").arg(testdb::operatorUser()));
    // A second login of the same operator plays the other client; nothing in the module declares a
    // capture on it.
    auto outro = db_->connect(testdb::operatorUser());
    // The weighing is created with both weights at 0. The trail then holds a single row, so this
    // insert adds no capture.
    const QVariant id = scalar(*outro, QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem,"
                                                      " data_criacao, codigo_empresa) VALUES (nextval('valmo_pec.sq_pesagem'), 'FOR0001', 0, 0, 1,"
                                                      " localtimestamp(0), 1) RETURNING id_pesagem"));
    // Only the tare changes, so only a TARA row appears, with origin DIGITADO_FORA and no
    // stability value.
    outro->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET tara = 15200 WHERE id_pesagem = $1"), {id});
    QCOMPARE(trilha(id), QStringLiteral("TARA DIGITADO_FORA 15200"));
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT usuario FROM valmo_pec.pesagem_captura WHERE id_pesagem = :id"), {{QStringLiteral("id"), id}})
                 .toString(),
             testdb::operatorUser());
    // For the tickets' mark the tare counts as typed and the gross does not, following the trail
    // row written above.
    const trilha::Digitados d = trilha::digitados(*conn_, id);
    QVERIFY(d.tara);
    QVERIFY(!d.bruto);
}

// Needs a full QApplication, since the weighing windows are real widgets.
QTEST_MAIN(TestTrilhaCaptura)
#include "tst_trilhacaptura.moc"

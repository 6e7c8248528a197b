#pragma once

// What the weighing window tests share: the demo data loaded into the test database with its
// station pointed at an in-test indicator, and the helpers that drive a modal window from a
// test hook.

#include "detail/U_BalancaDetalhe.h"
#include "detail/U_BalancaDetalheLocalEmbarque.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/TestHooks.h"
#include "platform/widgets/DbLookupCombo.h"
#include "search/C_PesquisaGlobal5.h"
#include "support/TestDb.h"

#include <QDialog>

#include <functional>
#include <QProcess>
#include <QtTest>

namespace fixture {

// Loads the demo data (scripts/db-load.sh --demo) into the test database, the demo station
// ESTACAO1 reading the TCP indicator on portaIndicador. Call from initTestCase (QVERIFY inside).
inline void carregaDemo(const testdb::TestDatabase& db, quint16 portaIndicador)
{
    QProcess carga;
    carga.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BALANCA_STATION"), QStringLiteral("ESTACAO1"));
    env.insert(QStringLiteral("BALANCA_SCALE_TCP_PORT"), QString::number(portaIndicador));
    carga.setProcessEnvironment(env);
    // the demo data grants the demo logins their companies itself
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS teste_empresa_para_logins ON valmo_fis.empresa"));
    carga.start(testdb::sourceDir() + QStringLiteral("/scripts/db-load.sh"),
                {QStringLiteral("--demo"), QStringLiteral("--settings"),
                 qEnvironmentVariable("BALANCA_TEST_SETTINGS"), db.name()});
    QVERIFY(carga.waitForFinished(120000));
    QVERIFY2(carga.exitCode() == 0, carga.readAll().constData());
}

// Binds the module to the operator's connection at station ESTACAO1 as the host does, with the
// search dialog and both weighing windows; desligaModulo undoes it.
inline void ligaModulo(data::Connection& conn)
{
    DataModule_Library = new TDataModule_Library();
    DataModule_Library->Database1->attachHandle(conn.handle());
    setNomeComputador([] { return QStringLiteral("estacao1"); });
    ui::setErrorHandler([](const std::exception& e) { qWarning("error window: %s", e.what()); });
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    TF_Balanca::setFabricaDetalhe([](TF_Balanca& r) -> JanelaDetalhePesagem* { return new TF_BalancaDetalhe(r); });
    TF_Balanca::setFabricaDetalheLocalEmbarque(
        [](TF_Balanca& r) -> JanelaDetalhePesagem* { return new TF_BalancaDetalheLocalEmbarque(r); });
}

inline void desligaModulo()
{
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    delete DataModule_Library;
    DataModule_Library = nullptr;
}

// A register opened on one category and searched.
inline TF_Balanca* abreRegistro(int categoria)
{
    auto* r = new TF_Balanca();
    F_Balanca = r;
    r->show();
    if (!QTest::qWaitForWindowExposed(r))
        qWarning("the register was not shown");
    r->DBLookupComboBox2->setKeyValue(categoria);
    r->B_LocalizaClick();
    return r;
}

inline void tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
}

// The window a test hook got, made the active window (its mnemonics and shortcuts act).
template <typename W>
W* ativa(QWidget* w)
{
    auto* d = static_cast<W*>(w);
    d->activateWindow();
    if (!QTest::qWaitFor([d] { return d->isActiveWindow(); }))
        qWarning("the window %s did not become active", qPrintable(d->objectName()));
    return d;
}

// Closes the window when a hook ends with it still open (a failing check never leaves the test
// waiting in its modal loop).
inline auto fechaAoSair(QDialog* d)
{
    return qScopeGuard([d] {
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
}

// Makes the listed weighing the register's current row (false when it is not listed).
inline bool vaiPara(TF_Balanca* r, const QVariant& id)
{
    data::Dataset* t = r->MainTable;
    for (int l = 0; l < t->recordCount(); ++l)
        if (t->value(l, 0).toLongLong() == id.toLongLong()) {
            t->moveTo(l);
            return true;
        }
    return false;
}

// Opens the register's weighing window (of the current category's kind) on a new weighing (nova)
// or on the current row and runs acao in it; a window that acao leaves open is ended without
// saving. QVERIFY inside: call from a test function.
template <typename W>
void naJanela(TF_Balanca* r, bool nova, const QString& nome, const std::function<void(W*)>& acao)
{
    bool passou = false;
    ui::WhenShown janela(nome, [&](QWidget* w) {
        W* d = ativa<W>(w);
        auto fecha = fechaAoSair(d);
        acao(d);
        passou = !QTest::currentTestFailed();
    });
    if (nova)
        r->B_NovoClick();
    else
        r->B_AlteraClick();
    QVERIFY(passou);
}

} // namespace fixture

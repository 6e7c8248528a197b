// The search dialogs as module-wide instances: made hidden at start-up, the first three freed by
// LibExit, the multi-select one with the application object (the module's own or the host's),
// each exactly once.
#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "module/Module.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

class TestPesquisaModulo : public QObject {
    Q_OBJECT
private slots:
    void theModulesApplicationTakesTheMultiSelectAlong();
    void theHostsApplicationKeepsItUntilItGoes();
};

// No application in the process: the module makes one, and its end takes the multi-select
// dialog along, before it goes; a second start and exit do the same with a new set.
void TestPesquisaModulo::theModulesApplicationTakesTheMultiSelectAlong()
{
    QVERIFY(!QCoreApplication::instance());
    for (int vez = 0; vez < 2; ++vez) {
        QVERIFY(modulo::startup());
        QVERIFY(QCoreApplication::instance());
        const QList<QWidget*> janelas{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report};
        QStringList nomes;
        for (QWidget* w : janelas) {
            QVERIFY(w);
            QVERIFY(!w->isVisible());
            nomes << w->objectName();
        }
        QCOMPARE(nomes, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report"}));
        QVERIFY(F_Erro && DataModule_Library);
        QList<QPointer<QWidget>> vivas;
        for (QWidget* w : janelas)
            vivas << w;

        // the multi-select dialog is gone before the application it belongs to
        bool relatorioAntesDoApp = false;
        QObject::connect(F_PesquisaGlobal5Report, &QObject::destroyed, [&] { relatorioAntesDoApp = QCoreApplication::instance(); });
        modulo::libExit();
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 && !F_PesquisaGlobal5Report);
        for (const QPointer<QWidget>& w : vivas)
            QVERIFY(w.isNull());
        QVERIFY(relatorioAntesDoApp);
        QVERIFY(!QCoreApplication::instance());
    }
}

// The host's application: LibExit frees the first three and leaves the multi-select dialog (a
// new start keeps it, one instance); it goes when the host's application goes.
void TestPesquisaModulo::theHostsApplicationKeepsItUntilItGoes()
{
    static int argc = 1;
    static char nome[] = "hospedeiro";
    static char* argv[] = {nome, nullptr};
    auto* app = new QApplication(argc, argv);
    QVERIFY(modulo::startup());
    QPointer<QWidget> relatorio = F_PesquisaGlobal5Report;
    QPointer<QWidget> pesquisa5 = F_PesquisaGlobal5;
    QVERIFY(relatorio && pesquisa5);
    modulo::libExit();
    QVERIFY(pesquisa5.isNull());
    QVERIFY(!F_PesquisaGlobal5);
    QVERIFY(relatorio);
    QCOMPARE(F_PesquisaGlobal5Report, relatorio.data());

    QVERIFY(modulo::startup());
    QCOMPARE(F_PesquisaGlobal5Report, relatorio.data());
    QVERIFY(F_PesquisaGlobal5 && F_PesquisaGlobal5 != pesquisa5.data());
    modulo::libExit();
    QVERIFY(relatorio);

    delete app;
    QVERIFY(relatorio.isNull());
    QVERIFY(!F_PesquisaGlobal5Report);
}

QTEST_APPLESS_MAIN(TestPesquisaModulo)
#include "tst_pesquisamodulo.moc"

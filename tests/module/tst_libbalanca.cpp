// libbalanca.so as a host sees it: three C functions found with dlsym.
#include "HostSession.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <dlfcn.h>

class TestLibBalanca : public QObject {
    Q_OBJECT
private slots:
    void hostCallingOrder();
};

static QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

void TestLibBalanca::hostCallingOrder()
{
    testdb::TestDatabase db;
    auto host = db.connect(testdb::operatorUser());
    hostsession::writeSessionRows(host->handle(), 3, 1);

    void* library = dlopen(BALANCA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    auto dbSync = reinterpret_cast<void (*)(void*, PGconn*, void*)>(dlsym(library, "DBSync"));
    auto exibe = reinterpret_cast<void (*)(void*, unsigned int)>(dlsym(library, "Ex_F_Balancao"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    QVERIFY(dbSync && exibe && libExit);
    // nothing else of the module is visible
    QVERIFY(!dlsym(library, "_ZN6modulo7startupEv"));

    // loading created the hidden error window
    QVERIFY(topLevel("F_Erro"));
    QVERIFY(!topLevel("F_Erro")->isVisible());

    dbSync(nullptr, host->handle(), nullptr);
    QCOMPARE(testdb::scalar(*host, "SELECT count(*) FROM valmo.valmo_session").toLongLong(), 0);

    // only the low byte of the flag counts: 0x100 is "not modal", 0x201 is "modal". A modal
    // register is closed from inside its own loop, and the call returns either way.
    auto abreCom = [&](unsigned int flag) {
        bool modal = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == QLatin1String("F_Balanca")) {
                modal = true;
                w->close();
            }
        });
        exibe(nullptr, flag);
        QCoreApplication::processEvents();
        return modal;
    };
    QVERIFY2(abreCom(0x201), "0x201 did not open the register modally");
    QVERIFY(!topLevel("F_Balanca"));
    QVERIFY2(!abreCom(0x100), "0x100 opened the register modally");
    QWidget* janela = topLevel("F_Balanca");
    QVERIFY(janela && janela->isVisible());
    QCOMPARE(janela->windowTitle(), QStringLiteral("Truck Scale"));

    libExit();
    QVERIFY(!topLevel("F_Balanca"));
    QVERIFY(!topLevel("F_Erro"));
    QCOMPARE(PQstatus(host->handle()), CONNECTION_OK);
}

QTEST_MAIN(TestLibBalanca)
#include "tst_libbalanca.moc"

// The weighing window open while its database goes away: the server restarted, or killed and
// started again, on a private copy of the test cluster holding the demo data. The station says
// it once, is not caught in a chain of error windows, keeps what was typed, and saves it when the
// server is back, once.
#include "detail/U_BalancaDetalhe.h"
#include "host/U_Datamodule_Library.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "support/ClusterPrivado.h"
#include "support/TestDb.h"
#include "IndicadorTcp.h"
#include "JanelasDePesagem.h"

#include <QtTest>

using fixture::tecla;
using testdb::scalar;

class TestQuedaBanco : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void janelaAbertaSobreviveAoBanco_data();
    void janelaAbertaSobreviveAoBanco();

private:
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<testdb::ClusterPrivado> cluster_;
    fixture::IndicadorTcp indicador_;
};

void TestQuedaBanco::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(indicador_.escuta());
    db_ = std::make_unique<testdb::TestDatabase>();
    fixture::carregaDemo(*db_, indicador_.porta());
    cluster_ = testdb::ClusterPrivado::copiaDoTeste();
}

void TestQuedaBanco::cleanupTestCase()
{
    cluster_.reset();
    db_.reset();
}

void TestQuedaBanco::janelaAbertaSobreviveAoBanco_data()
{
    QTest::addColumn<bool>("fora");
    QTest::newRow("servidor reiniciado") << false;
    QTest::newRow("servidor morto e de volta") << true;
}

void TestQuedaBanco::janelaAbertaSobreviveAoBanco()
{
    QFETCH(bool, fora);
    std::unique_ptr<data::Connection> conn = data::Connection::open(cluster_->conninfo(db_->name(), testdb::operatorUser()));
    conn->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    fixture::ligaModulo(*conn);
    // the host's session rows, as balanca-host leaves them: the module may reset its handle
    DataModule_Library->Database1->setParams({QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("RECONNECT=1")});
    QStringList erros;
    ui::setErrorHandler([&](const std::exception& e) {
        const auto* db = dynamic_cast<const data::DbError*>(&e);
        erros << (db ? db->sqlState() + QLatin1Char(' ') + db->message() : QString::fromUtf8(e.what()));
    });
    TF_Balanca* registro = fixture::abreRegistro(1);
    const QString motorista = fora ? QStringLiteral("QUEDA FORA") : QStringLiteral("QUEDA REINICIO");
    indicador_.peso(25000);
    fixture::naJanela<TF_BalancaDetalhe>(registro, true, QStringLiteral("F_BalancaDetalhe"), [&](TF_BalancaDetalhe* d) {
        data::Dataset* t = registro->MainTable;
        d->DBEdit1->setFocus();
        QTest::keyClicks(d->DBEdit1, QStringLiteral("PXA3D45"));
        d->DBEdit6->setFocus();
        d->DBEdit6->selectAll();
        QTest::keyClicks(d->DBEdit6, motorista);
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 25000.0, 5000);
        tecla(d, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(t->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 25000.0);
        QVERIFY(erros.isEmpty());

        if (!fora) {
            cluster_->reinicia();
        } else {
            cluster_->mata();
            tecla(d, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(erros, QStringList{QStringLiteral("08006 ") + QString::fromUtf8(data::kSemConexao)});
            // what an error window does when it closes: the window is activated again, and again
            for (int i = 0; i < 3; ++i) {
                registro->activateWindow();
                QTRY_VERIFY(registro->isActiveWindow());
                d->activateWindow();
                QTRY_VERIFY(d->isActiveWindow());
            }
            tecla(d, Qt::Key_S, Qt::ControlModifier);   // still away: said again, once for the key
            QCOMPARE(erros.size(), 2);
            QVERIFY(d->isVisible());
            QCOMPARE(t->value(QStringLiteral("MOTORISTA")).toString(), motorista);
            QCOMPARE(t->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 25000.0);
            cluster_->inicia();
        }
        // the database is back: the same window saves what was typed
        tecla(d, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!d->isVisible());
    });
    QCOMPARE(erros.size(), fora ? 2 : 0);
    std::unique_ptr<data::Connection> admin = data::Connection::open(cluster_->conninfo(db_->name()));
    QCOMPARE(scalar(*admin, QStringLiteral("SELECT count(*) || ' ' || max(peso_bruto) FROM valmo_pec.pesagem WHERE motorista = :m"),
                    {{QStringLiteral("m"), motorista}})
                 .toString(),
             QStringLiteral("1 25000.000"));
    // the weight's trail came with it, once
    QCOMPARE(scalar(*admin,
                    QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_captura c JOIN valmo_pec.pesagem p USING (id_pesagem)"
                                   " WHERE p.motorista = :m"),
                    {{QStringLiteral("m"), motorista}})
                 .toInt(),
             1);
    delete registro;
    F_Balanca = nullptr;
    fixture::desligaModulo();
}

QTEST_MAIN(TestQuedaBanco)
#include "tst_quedabanco.moc"

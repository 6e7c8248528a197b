// The load difference written on a weighing's load lists, through the weighing window on the demo
// data with a real TCP indicator: whichever weight changes the net weight (a gross typed or
// captured, a tare that comes after the gross, a tare corrected by hand), the save writes the
// difference of the net weight it stores. The load list ships 20 000 kg; company 1 allows 500 kg
// above and 300 kg below.
#include "detail/U_BalancaDetalhe.h"
#include "host/U_Datamodule_Library.h"
#include "platform/text/FormatFloat.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/MessageBox.h"
#include "support/TestDb.h"
#include "JanelasDePesagem.h"
#include "IndicadorTcp.h"

#include <QTabWidget>
#include <QtTest>

using fixture::tecla;
using testdb::scalar;

class TestDiferencaCarga : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void diferencaDoLiquidoGravado_data();
    void diferencaDoLiquidoGravado();

private:
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> admin_;
    fixture::IndicadorTcp indicador_;
};

void TestDiferencaCarga::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(indicador_.escuta());
    db_ = std::make_unique<testdb::TestDatabase>();
    fixture::carregaDemo(*db_, indicador_.porta());
    admin_ = db_->connect();
}

void TestDiferencaCarga::cleanupTestCase()
{
    admin_.reset();
    db_.reset();
}

void TestDiferencaCarga::diferencaDoLiquidoGravado_data()
{
    QTest::addColumn<double>("bruto");          // the weighing as it was saved before
    QTest::addColumn<double>("tara");
    QTest::addColumn<QVariant>("naLista");      // the difference on the list before
    QTest::addColumn<QString>("acao");
    QTest::addColumn<double>("diferenca");      // on the list after the save
    // gross first, then the tare: the net weight matches the load within 20 kg
    QTest::newRow("bruto e tara digitados") << 0.0 << 0.0 << QVariant() << "digita bruto 35000, tara 15020" << 0.0;
    QTest::newRow("tara capturada depois do bruto") << 35000.0 << 0.0 << QVariant(15000) << "captura tara 15020" << 0.0;
    // a tare corrected by hand: 700 kg over the 500 kg allowed
    QTest::newRow("tara corrigida a mao") << 35000.0 << 15020.0 << QVariant(0) << "digita tara 14300" << 700.0;
    QTest::newRow("bruto corrigido a mao") << 35000.0 << 15020.0 << QVariant(0) << "digita bruto 34600" << -420.0;
}

void TestDiferencaCarga::diferencaDoLiquidoGravado()
{
    QFETCH(double, bruto);
    QFETCH(double, tara);
    QFETCH(QVariant, naLista);
    QFETCH(QString, acao);
    QFETCH(double, diferenca);
    static int n = 0;
    ++n;
    const QVariant id = scalar(*admin_, QStringLiteral("SELECT nextval('valmo_pec.sq_pesagem')"));
    const int romaneio = 990000 + n, pedido = 990000 + n;
    const QString placa = QStringLiteral("DIV 1A%1").arg(n, 2, 10, QLatin1Char('0'));
    admin_->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, peso_bruto, data_peso_bruto, tara, data_tara,"
                                " peso_liquido, id_categoria_pesagem, data_criacao, codigo_empresa, usuario, cancelado)"
                                " VALUES ($1, $2, 'MS', CAST($3 AS numeric), localtimestamp(0) - interval '2 hours',"
                                " CAST($4 AS numeric), CASE WHEN CAST($4 AS numeric) <> 0 THEN localtimestamp(0) - interval '1 hour' END,"
                                " CAST($3 AS numeric) - CAST($4 AS numeric), 2, current_date, 1, 'x', 0)"),
                 {id, placa, bruto, tara});
    // the truck's registered tare, 15 000 kg (5 % tolerance): every tare here is within it
    admin_->exec(QStringLiteral("INSERT INTO valmo_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, ativo_inativo, tara_kg)"
                                " VALUES ($1, $2, 'MS', 'A', 15000)"),
                 {990 + n, placa});
    admin_->exec(QStringLiteral("INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa, quantidade_gancho,"
                                " quantidade_pallet, diferenca_peso) VALUES ($1, $2, 1, 0, 0, $3)"),
                 {romaneio, id, naLista});
    admin_->exec(QStringLiteral("INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido) VALUES ($1, $2, 1)"),
                 {pedido, romaneio});
    admin_->exec(QStringLiteral("INSERT INTO valmo_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, expedido,"
                                " quantidade_peso_bruto) VALUES ($1, $2, 1, 20000)"),
                 {pedido, pedido});

    // typing needs the supervisor's right; a capture is the operator's daily work
    const bool captura = acao.startsWith(QLatin1String("captura"));
    std::unique_ptr<data::Connection> conn = db_->connect(captura ? testdb::operatorUser() : testdb::supervisorUser());
    conn->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    fixture::ligaModulo(*conn);
    TF_Balanca* registro = fixture::abreRegistro(2);
    auto desliga = qScopeGuard([&] {
        delete registro;
        F_Balanca = nullptr;
        fixture::desligaModulo();
    });
    if (bruto != 0 && tara != 0)
        registro->PageControl1->setCurrentWidget(registro->TabSheet2);   // closed
    QVERIFY(fixture::vaiPara(registro, id));
    ui::ScriptedMessages mensagens;
    indicador_.peso(15020);
    fixture::naJanela<TF_BalancaDetalhe>(registro, false, QStringLiteral("F_BalancaDetalhe"), [&](TF_BalancaDetalhe* d) {
        auto digita = [&](ui::DbEdit* e, const QString& kg) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, kg);
            tecla(e, Qt::Key_Tab);
        };
        QStringList partes = acao.split(QLatin1Char(' '));
        for (QString& p : partes)
            p.remove(QLatin1Char(','));
        if (acao.contains(QLatin1String("bruto")))
            digita(d->DBEdit2, partes.at(partes.indexOf(QStringLiteral("bruto")) + 1));
        if (captura) {
            QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 15020.0, 5000);
            tecla(d, Qt::Key_T, Qt::AltModifier);
            QTRY_COMPARE(registro->MainTable->value(QStringLiteral("Tara (Kg)")).toDouble(), 15020.0);
        } else if (acao.contains(QLatin1String("tara"))) {
            digita(d->DBEdit3, partes.at(partes.indexOf(QStringLiteral("tara")) + 1));
        }
        // the window shows the difference of the net weight it will store
        const double liquido = registro->MainTable->value(QString::fromUtf8("Líquido (Kg)")).toDouble();
        QCOMPARE(d->Label11->text(), text::formatFloat(liquido - 20000, QStringLiteral("###,###,##0.0")));
        tecla(d, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!d->isVisible());
    });
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    const QVariant escrita = scalar(*admin_, QStringLiteral("SELECT diferenca_peso FROM valmo_ven.romaneio WHERE sequencial_romaneio = :r"),
                                    {{QStringLiteral("r"), romaneio}});
    QCOMPARE(escrita.toDouble(), diferenca);
}

QTEST_MAIN(TestDiferencaCarga)
#include "tst_diferencacarga.moc"

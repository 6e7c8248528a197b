// The weighing window's lifecycle beside the main road, on the demo data with a real TCP
// indicator: every way out (Escape, Alt+F4, "Sair") with every answer to the close question, on a
// new and on a pending weighing; the weight edits under the typing and reversal rights in every
// state of a weighing; the tare justification of one truck never carried to the next.
#include "detail/U_BalancaDetalhe.h"
#include "detail/RegrasCaptura.h"
#include "detail/U_BalancaDetalheLocalEmbarque.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "scale/LigacaoBalanca.h"
#include "support/TestDb.h"
#include "JanelasDePesagem.h"
#include "IndicadorTcp.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using fixture::fechaAoSair;
using fixture::tecla;
using testdb::scalar;

namespace {

enum class Caminho { Escape, AltF4, Sair };

QString texto(const char* s)
{
    return QString::fromUtf8(s);
}

bool escreve(const ui::DbEdit* e)
{
    return e->isEnabled() && !e->isReadOnly();
}

} // namespace

Q_DECLARE_METATYPE(Caminho)
Q_DECLARE_METATYPE(ui::Button)

class TestCicloJanela : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void fechar_data();
    void fechar();
    void direitoDeDigitar_data();
    void direitoDeDigitar();
    void justificativaNaoPassaAoProximo();
    void pesoDigitado();
    void balancaEmMovimento_data();
    void balancaEmMovimento();
    void placaNaTela_data();
    void placaNaTela();
    void conferenciaSegueACategoria_data();
    void conferenciaSegueACategoria();

private:
    void liga(const QString& usuario);
    void desliga();
    void abreRegistro(int categoria);
    bool vaiPara(const QVariant& id);
    QVariant idPorPlaca(const QString& placa, int categoria);
    // A weighing of category 1, today, gross 30 000 kg an hour ago, with the tare given (0: none;
    // else captured now) and the flag; deleted again when the test function ends.
    QVariant criaPesagem(const QString& placa, double tara, bool cancelada);
    // Opens the weighing window on a new weighing (nova) or on the register's current row and
    // runs acao in it; a window that acao leaves open is ended without saving.
    void naJanela(bool nova, const std::function<void(TF_BalancaDetalhe*)>& acao);
    QList<QVariant> criadas_;
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> admin_;
    std::unique_ptr<data::Connection> conn_;
    fixture::IndicadorTcp indicador_;
    TF_Balanca* registro_ = nullptr;
};

void TestCicloJanela::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(indicador_.escuta());
    db_ = std::make_unique<testdb::TestDatabase>();
    fixture::carregaDemo(*db_, indicador_.porta());
    admin_ = db_->connect();
}

void TestCicloJanela::cleanupTestCase()
{
    admin_.reset();
    db_.reset();
}

void TestCicloJanela::cleanup()
{
    desliga();
    for (const QVariant& id : std::exchange(criadas_, {}))
        admin_->exec(QStringLiteral("DELETE FROM valmo_pec.pesagem WHERE id_pesagem = $1"), {id});
}

QVariant TestCicloJanela::criaPesagem(const QString& placa, double tara, bool cancelada)
{
    const QVariant id = scalar(*admin_, QStringLiteral("SELECT nextval('valmo_pec.sq_pesagem')"));
    admin_->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, peso_bruto, data_peso_bruto, tara,"
                                " data_tara, peso_liquido, id_categoria_pesagem, data_criacao, codigo_empresa, usuario, cancelado)"
                                " VALUES ($1, $2, 'MS', 30000, localtimestamp(0) - interval '1 hour', CAST($3 AS numeric),"
                                " CASE WHEN CAST($3 AS numeric) <> 0 THEN localtimestamp(0) END,"
                                " CASE WHEN CAST($3 AS numeric) <> 0 THEN 30000 - CAST($3 AS numeric) ELSE 0 END, 1,"
                                " current_date, 1, $4, $5)"),
                 {id, placa, tara, testdb::adminUser(), int(cancelada)});
    criadas_ << id;
    return id;
}

void TestCicloJanela::liga(const QString& usuario)
{
    conn_ = db_->connect(usuario);
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    fixture::ligaModulo(*conn_);
}

void TestCicloJanela::desliga()
{
    delete registro_;
    registro_ = nullptr;
    F_Balanca = nullptr;
    if (conn_) {
        fixture::desligaModulo();
        conn_.reset();
    }
}

void TestCicloJanela::abreRegistro(int categoria)
{
    registro_ = fixture::abreRegistro(categoria);
}

void TestCicloJanela::naJanela(bool nova, const std::function<void(TF_BalancaDetalhe*)>& acao)
{
    fixture::naJanela<TF_BalancaDetalhe>(registro_, nova, QStringLiteral("F_BalancaDetalhe"), acao);
}

bool TestCicloJanela::vaiPara(const QVariant& id)
{
    return fixture::vaiPara(registro_, id);
}

QVariant TestCicloJanela::idPorPlaca(const QString& placa, int categoria)
{
    return scalar(*admin_,
                  QStringLiteral("SELECT max(id_pesagem) FROM valmo_pec.pesagem WHERE placa = :p AND id_categoria_pesagem = :c"
                                 "   AND COALESCE(cancelado, 0) = 0 AND data_criacao >= current_date - 1"),
                  {{QStringLiteral("p"), placa}, {QStringLiteral("c"), categoria}});
}

// The close question on every way out. Cancel keeps the window exactly as it was: the same row
// still being edited (a weight captured next goes to it), the scale link open, the register on its
// tab and its list not searched again. Yes saves and No discards; either way the register lists
// the tab where the weighing now is.
void TestCicloJanela::fechar_data()
{
    QTest::addColumn<Caminho>("caminho");
    QTest::addColumn<ui::Button>("resposta");
    QTest::addColumn<bool>("nova");
    const std::pair<const char*, Caminho> caminhos[] = {{"Escape", Caminho::Escape}, {"Alt+F4", Caminho::AltF4}, {"Sair", Caminho::Sair}};
    const std::pair<const char*, ui::Button> respostas[] = {{"Cancelar", ui::Button::Cancel}, {"Sim", ui::Button::Yes}, {"Nao", ui::Button::No}};
    for (const auto& [c, caminho] : caminhos)
        for (const auto& [r, resposta] : respostas)
            for (bool nova : {true, false})
                QTest::addRow("%s %s %s", c, r, nova ? "nova" : "pendente") << caminho << resposta << nova;
}

void TestCicloJanela::fechar()
{
    QFETCH(Caminho, caminho);
    QFETCH(ui::Button, resposta);
    QFETCH(bool, nova);
    liga(testdb::operatorUser());
    abreRegistro(1);
    static int n = 0;
    const QString motorista = QStringLiteral("MOTORISTA %1").arg(++n);
    // a pending weighing of category 1 with its gross weight only: the tare is what it lacks
    const QString placa = QStringLiteral("NRT 3377");
    QVariant idPendente;
    if (!nova) {
        idPendente = idPorPlaca(placa, 1);
        QVERIFY(!idPendente.isNull());
        QVERIFY(vaiPara(idPendente));
    }
    const int aba = registro_->PageControl1->currentIndex();
    ui::ScriptedMessages mensagens;
    indicador_.peso(25000);
    QVariant id;
    naJanela(nova, [&](TF_BalancaDetalhe* d) {
        data::Dataset* t = registro_->MainTable;
        id = t->value(QString::fromUtf8("Número Pesagem"));
        if (nova) {
            d->DBEdit1->setFocus();
            QTest::keyClicks(d->DBEdit1, QStringLiteral("PXA3D45"));
        }
        d->DBEdit6->setFocus();
        d->DBEdit6->selectAll();
        QTest::keyClicks(d->DBEdit6, motorista);
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 25000.0, 5000);
        // the new truck's gross weight, or the pending one's tare
        tecla(d, nova ? Qt::Key_B : Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(t->value(QString::fromUtf8(nova ? "Peso Bruto (Kg)" : "Tara (Kg)")).toDouble(), 25000.0);
        mensagens.answer(resposta);
        switch (caminho) {
        case Caminho::Escape: tecla(d, Qt::Key_Escape); break;
        case Caminho::AltF4: d->close(); break;   // what the window manager asks on Alt+F4
        case Caminho::Sair: QTest::mouseClick(d->B_Sair, Qt::LeftButton); break;
        }
        QTRY_COMPARE(mensagens.texts().value(0), TF_DetailGrid5::IDS_1());
        if (resposta != ui::Button::Cancel) {
            QTRY_VERIFY(!d->isVisible());
            return;
        }
        // Cancel: nothing moved
        QTest::qWait(50);
        QVERIFY(d->isVisible());
        QVERIFY(t->isEditing());
        QCOMPARE(t->value(QString::fromUtf8("Número Pesagem")), id);
        QCOMPARE(t->value(QStringLiteral("MOTORISTA")).toString(), motorista);
        QCOMPARE(registro_->PageControl1->currentIndex(), aba);
        QVERIFY(d->ligacao().aberta());
        // the link still reads: the next weight goes to this row
        indicador_.peso(14050);
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 14050.0, 5000);
        tecla(d, Qt::Key_T, Qt::AltModifier);   // the tare (again, on the pending one)
        QTRY_COMPARE(t->value(QString::fromUtf8("Tara (Kg)")).toDouble(), 14050.0);
        QCOMPARE(t->value(QString::fromUtf8("Número Pesagem")), id);
        mensagens.answer(ui::Button::No);
        tecla(d, Qt::Key_Escape);
        QTRY_VERIFY(!d->isVisible());
    });
    QVERIFY(!registro_->MainTable->isEditing());
    const QVariant gravado = scalar(*admin_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem WHERE motorista = :m"),
                                    {{QStringLiteral("m"), motorista}});
    QCOMPARE(gravado.toInt(), resposta == ui::Button::Yes ? 1 : 0);
    if (!nova) {
        // the weighing lost nothing it had: another truck's row was never touched
        const QVariant tara = scalar(*admin_, QStringLiteral("SELECT tara FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                                     {{QStringLiteral("i"), idPendente}});
        QCOMPARE(tara.toDouble(), resposta == ui::Button::Yes ? 25000.0 : 0.0);
    }
    // the register shows the tab where the weighing is: a new truck with its gross weight only and
    // a pending one without its tare are pending; a pending one that got its tare is closed
    const bool fechada = resposta == ui::Button::Yes && !nova;
    QCOMPARE(registro_->PageControl1->currentWidget(), fechada ? registro_->TabSheet2 : registro_->TabSheet1);
    if (resposta == ui::Button::Yes)
        QVERIFY2(vaiPara(id), "the saved weighing is listed");
    // the pending weighing is pending again for the next row
    if (resposta == ui::Button::Yes && !nova)
        admin_->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET tara = 0, data_tara = NULL, peso_liquido = 0 WHERE id_pesagem = $1"),
                     {idPendente});
}

// The weight edits. Only a user with the typing right types a weight, on a weighing open to
// changes; a weight already there is replaced by typing only with the reversal right too. The
// reversal right alone opens no edit (the demo operator may reverse but not type). The conference
// buttons follow the category's flags (category 1 checks neither weight) whatever the panels do.
void TestCicloJanela::direitoDeDigitar_data()
{
    QTest::addColumn<bool>("digita");
    QTest::addColumn<bool>("estorna");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("bruto");   // the gross edit writable
    QTest::addColumn<bool>("tara");    // the tare edit writable
    for (bool digita : {false, true})
        for (bool estorna : {false, true}) {
            const char* quem = digita ? (estorna ? "digita e estorna" : "so digita") : (estorna ? "so estorna" : "nenhum");
            // new: both weights 0; pending: gross only; closed: both; cancelled: nothing opens
            QTest::addRow("%s nova", quem) << digita << estorna << "nova" << digita << digita;
            QTest::addRow("%s pendente", quem) << digita << estorna << "pendente" << (digita && estorna) << digita;
            QTest::addRow("%s fechada", quem) << digita << estorna << "fechada" << (digita && estorna) << (digita && estorna);
            QTest::addRow("%s cancelada", quem) << digita << estorna << "cancelada" << false << false;
        }
}

void TestCicloJanela::direitoDeDigitar()
{
    QFETCH(bool, digita);
    QFETCH(bool, estorna);
    QFETCH(QString, estado);
    QFETCH(bool, bruto);
    QFETCH(bool, tara);
    const QString usuario = testdb::operatorUser();
    admin_->exec(QStringLiteral("UPDATE valmo_pec.categoria_pesagem_usuario SET permite_alterar_peso_balancao = $1,"
                                " permite_estornar_peso_balancao = $2 WHERE id_categoria_pesagem = 1 AND usuario = $3"),
                 {int(digita), int(estorna), usuario});
    auto restaura = qScopeGuard([&] {
        admin_->exec(QStringLiteral("UPDATE valmo_pec.categoria_pesagem_usuario SET permite_alterar_peso_balancao = 0,"
                                    " permite_estornar_peso_balancao = 1 WHERE id_categoria_pesagem = 1 AND usuario = $1"),
                     {usuario});
    });
    // a weighing of category 1 in the state asked for, made by the technician
    QVariant id;
    if (estado != QLatin1String("nova"))
        id = criaPesagem(QStringLiteral("XYZ 1A11"), estado == QLatin1String("fechada") ? 12000 : 0, estado == QLatin1String("cancelada"));
    liga(usuario);
    abreRegistro(1);
    if (estado == QLatin1String("fechada"))
        registro_->PageControl1->setCurrentWidget(registro_->TabSheet2);
    else if (estado == QLatin1String("cancelada"))
        registro_->PageControl1->setCurrentWidget(registro_->TabSheet3);
    if (!id.isNull())
        QVERIFY2(vaiPara(id), "the weighing is listed");
    ui::ScriptedMessages mensagens;
    naJanela(estado == QLatin1String("nova"), [&](TF_BalancaDetalhe* d) {
        QCOMPARE(escreve(d->DBEdit2), bruto);
        QCOMPARE(escreve(d->DBEdit3), tara);
        QVERIFY(!d->Spd_Bruto->isEnabled());
        QVERIFY(!d->Spd_Tara->isEnabled());
        // typing into an edit that is shut changes nothing
        const double antes = registro_->MainTable->value(QString::fromUtf8("Tara (Kg)")).toDouble();
        d->DBEdit3->setFocus();
        d->DBEdit3->selectAll();
        QTest::keyClicks(d->DBEdit3, QStringLiteral("5000"));
        tecla(d->DBEdit3, Qt::Key_Tab);
        QCOMPARE(registro_->MainTable->value(QString::fromUtf8("Tara (Kg)")).toDouble(), tara ? 5000.0 : antes);
        // a new activation (a message box closed, another window) opens nothing; a tare just typed
        // is a weight there, replaced only with the reversal right
        d->FormActivate();
        QCOMPARE(escreve(d->DBEdit2), bruto);
        QCOMPARE(escreve(d->DBEdit3), tara && estorna);
        mensagens.answer(ui::Button::No);
        d->close();
    });
}

// Truck A's tare asks for a justification and A is left unsaved; truck B, in a category without a
// tare check, is then saved without one (the memo starts shut at every showing).
void TestCicloJanela::justificativaNaoPassaAoProximo()
{
    liga(testdb::operatorUser());
    abreRegistro(2);
    const QVariant a = idPorPlaca(QStringLiteral("QAB 1C23"), 2);
    QVERIFY(!a.isNull());
    QVERIFY(vaiPara(a));
    ui::ScriptedMessages mensagens;
    indicador_.peso(12000);   // the vehicle's tare is 15 800 kg, 5 % tolerance
    naJanela(false, [&](TF_BalancaDetalhe* d) {
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 12000.0, 5000);
        tecla(d, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(d->justificativaEditavel());
        QVERIFY(mensagens.texts().value(0).startsWith(texto("A tara pesada está menor")));
        mensagens.clear();
        mensagens.answer(ui::Button::No);
        tecla(d, Qt::Key_Escape);
        QTRY_VERIFY(!d->isVisible());
    });
    registro_->DBLookupComboBox2->setKeyValue(1);
    registro_->B_LocalizaClick();
    mensagens.clear();
    indicador_.peso(31000);
    naJanela(true, [&](TF_BalancaDetalhe* d) {
        QVERIFY(!d->justificativaEditavel());
        d->DBEdit1->setFocus();
        QTest::keyClicks(d->DBEdit1, QStringLiteral("MNO4P21"));
        tecla(d->DBEdit1, Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 31000.0, 5000);
        tecla(d, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(registro_->MainTable->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 31000.0);
        tecla(d, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!d->isVisible());
    });
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    QCOMPARE(scalar(*admin_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem WHERE replace(placa, ' ', '') = 'MNO4P21' AND peso_bruto = 31000"))
                 .toInt(),
             1);
}

// A weight edit takes only what a weight can hold (letters and a second separator are refused as
// they are typed), and a weight emptied by hand is 0, never NULL (a NULL weight fell between the
// register's tabs).
void TestCicloJanela::pesoDigitado()
{
    liga(testdb::supervisorUser());   // types and reverses weights in every category
    abreRegistro(1);
    ui::ScriptedMessages mensagens;
    naJanela(true, [&](TF_BalancaDetalhe* d) {
        data::Dataset* t = registro_->MainTable;
        QVERIFY(escreve(d->DBEdit2));
        d->DBEdit2->setFocus();
        d->DBEdit2->selectAll();
        QTest::keyClicks(d->DBEdit2, QStringLiteral("3a1x0,5,2e"));
        QCOMPARE(d->DBEdit2->text(), QStringLiteral("310,52"));
        tecla(d->DBEdit2, Qt::Key_Tab);
        QCOMPARE(t->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 310.52);
        QVERIFY(escreve(d->DBEdit2));
        d->DBEdit2->setFocus();
        d->DBEdit2->selectAll();
        tecla(d->DBEdit2, Qt::Key_Delete);
        tecla(d->DBEdit2, Qt::Key_Tab);
        const QVariant bruto = t->value(QStringLiteral("Peso Bruto (Kg)"));
        QVERIFY(!bruto.isNull());
        QCOMPARE(bruto.toDouble(), 0.0);
        QCOMPARE(t->value(QString::fromUtf8("Líquido (Kg)")).toDouble(), 0.0);
        mensagens.answer(ui::Button::No);
        d->close();
    });
}

// The conference buttons by the category's flags, for a user who may check weights; nothing on a
// cancelled weighing. Switching the window's panels on for an open weighing does not turn them on.
void TestCicloJanela::conferenciaSegueACategoria_data()
{
    QTest::addColumn<int>("conferirBruto");
    QTest::addColumn<int>("conferirTara");
    QTest::addColumn<bool>("cancelada");
    QTest::newRow("so o bruto") << 1 << 0 << false;
    QTest::newRow("so a tara") << 0 << 1 << false;
    QTest::newRow("os dois") << 1 << 1 << false;
    QTest::newRow("nenhum") << 0 << 0 << false;
    QTest::newRow("os dois, cancelada") << 1 << 1 << true;
}

void TestCicloJanela::conferenciaSegueACategoria()
{
    QFETCH(int, conferirBruto);
    QFETCH(int, conferirTara);
    QFETCH(bool, cancelada);
    const QString flags = QStringLiteral("UPDATE valmo_pec.categoria_pesagem SET conferir_peso_bruto = $1, conferir_tara = $2"
                                         " WHERE id_categoria_pesagem = 1");
    admin_->exec(flags, {conferirBruto, conferirTara});
    auto restaura = qScopeGuard([&] { admin_->exec(flags, {0, 0}); });
    const QVariant id = cancelada ? criaPesagem(QStringLiteral("XYZ 1A12"), 0, true) : QVariant();
    liga(testdb::operatorUser());   // may check weights in category 1
    abreRegistro(1);
    if (cancelada) {
        registro_->PageControl1->setCurrentWidget(registro_->TabSheet3);
        QVERIFY(vaiPara(id));
    }
    ui::ScriptedMessages mensagens;
    naJanela(!cancelada, [&](TF_BalancaDetalhe* d) {
        QCOMPARE(d->Spd_Bruto->isEnabled(), conferirBruto == 1 && !cancelada);
        QCOMPARE(d->Spd_Tara->isEnabled(), conferirTara == 1 && !cancelada);
        QCOMPARE(d->EdtTaraConferencia->isEnabled(), conferirTara == 1 && !cancelada);
        mensagens.answer(ui::Button::No);
        d->close();
    });
}

// The indicator was stable at 31 000 kg, then the scale moves around 45 000 kg (display yellow): a
// capture is refused with a message and takes nothing, never the older 31 000; once the display is
// stable again the capture takes the weight shown. For the gross weight, the tare and the check.
void TestCicloJanela::balancaEmMovimento_data()
{
    QTest::addColumn<QString>("peso");
    QTest::newRow("bruto") << "Peso Bruto (Kg)";
    QTest::newRow("tara") << "Tara (Kg)";
}

void TestCicloJanela::balancaEmMovimento()
{
    QFETCH(QString, peso);
    liga(testdb::operatorUser());
    abreRegistro(1);
    ui::ScriptedMessages mensagens;
    indicador_.peso(31000);
    naJanela(true, [&](TF_BalancaDetalhe* d) {
        data::Dataset* t = registro_->MainTable;
        const Qt::Key atalho = peso == QLatin1String("Tara (Kg)") ? Qt::Key_T : Qt::Key_B;
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 31000.0, 5000);
        indicador_.peso(45000, false);
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->text() == QStringLiteral("45.000") && !d->lblPesoBruto->property("estavel").toBool(),
                                 5000);
        tecla(d, atalho, Qt::AltModifier);
        QTRY_COMPARE(mensagens.texts(), QStringList{captura::mensagemPesoInstavel()});
        QCOMPARE(t->value(peso).toDouble(), 0.0);
        indicador_.peso(45000);
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 45000.0, 5000);
        tecla(d, atalho, Qt::AltModifier);
        QTRY_COMPARE(t->value(peso).toDouble(), 45000.0);
        QCOMPARE(mensagens.shown().size(), size_t(1));
        mensagens.answer(ui::Button::No);
        d->close();
    });
}

// The plate on screen is the stored plate, whatever mask the state gives it (a plate stored
// without its blank lost a character; a mask changed with the state passed the text through both
// masks); an untouched plate is not written back. A click into the empty plate of a new weighing
// types from its first position.
void TestCicloJanela::placaNaTela_data()
{
    QTest::addColumn<QString>("placa");
    QTest::addColumn<QString>("uf");
    QTest::newRow("sem o branco") << "QAB1C23" << "MS";
    QTest::newRow("so algarismos no fim") << "ABC1234" << "MS";
    QTest::newRow("com o branco, estado apagado") << "BRA 2E19" << "";
}

void TestCicloJanela::placaNaTela()
{
    QFETCH(QString, placa);
    QFETCH(QString, uf);
    const QVariant id = criaPesagem(placa, 0, false);
    liga(testdb::operatorUser());
    abreRegistro(1);
    QVERIFY(vaiPara(id));
    ui::ScriptedMessages mensagens;
    naJanela(false, [&](TF_BalancaDetalhe* d) {
        auto semBranco = [](QString t) { return t.remove(QLatin1Char(' ')); };
        QCOMPARE(semBranco(d->DBEdit1->text()), semBranco(placa));
        if (uf.isEmpty()) {
            d->cmbUF->setKeyValue(QVariant());
            emit d->cmbUF->closeUp();
            QCOMPARE(d->DBEdit1->text(), placa);
        }
        d->close();   // nothing changed: no question
        QVERIFY(!d->isVisible());
    });
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    QCOMPARE(scalar(*admin_, QStringLiteral("SELECT placa FROM valmo_pec.pesagem WHERE id_pesagem = :i"), {{QStringLiteral("i"), id}})
                 .toString(),
             placa);

    // a new weighing: a click anywhere in the empty plate types from its start
    naJanela(true, [&](TF_BalancaDetalhe* d) {
        QTest::mouseClick(d->DBEdit1, Qt::LeftButton, {}, QPoint(d->DBEdit1->width() - 4, d->DBEdit1->height() / 2));
        QTest::keyClicks(d->DBEdit1, QStringLiteral("PXA3D45"));
        tecla(d->DBEdit1, Qt::Key_Tab);
        QCOMPARE(registro_->MainTable->value(QStringLiteral("Placa")).toString().remove(QLatin1Char(' ')), QStringLiteral("PXA3D45"));
        mensagens.answer(ui::Button::No);
        d->close();
    });
}

QTEST_MAIN(TestCicloJanela)
#include "tst_ciclojanela.moc"

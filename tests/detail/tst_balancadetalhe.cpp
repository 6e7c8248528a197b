// The road of one weighing through the register and its detail window, on the demo data with a
// real TCP indicator: a new weighing takes its gross weight from the live scale and is saved by
// keyboard, reopened to take its tare, and found closed with its net weight. Then what a save and
// a delete leave behind when they fail (the load lists, the items), and the refusal of a weighing
// changed at another station.
#include "detail/U_BalancaDetalhe.h"
#include "detail/U_BalancaDetalheItem.h"
#include "dialogs/U_BalancaDetalheItemJustificativa.h"
#include "dialogs/U_LoginOrdemCompra.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "register/RegrasRegistro.h"
#include "scale/LigacaoBalanca.h"
#include "search/C_PesquisaGlobal5.h"
#include "support/LoginSupervisor.h"
#include "support/TestDb.h"
#include "JanelasDePesagem.h"
#include "IndicadorTcp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QtTest>

using testdb::scalar;

using fixture::fechaAoSair;
using fixture::tecla;

class TestBalancaDetalhe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void caminhoDeUmaPesagem();
    void capturaSemLeituraGravaZero();
    void placaPreencheSoOQueOUsuarioNaoMudou();
    void fechadaEFaturada();
    void falhaDepoisDaDivergenciaDesfazRomaneio();
    void exclusaoQueFalhaDevolveItens();
    void viagensRecusasEJustificativa();
    void viagensPorTeclado();

private:
    void abreRegistro(int categoria);
    // Makes the listed weighing the register's current row (false when it is not listed).
    bool vaiPara(const QVariant& idPesagem);
    int linhaDe(const QString& placa);
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    fixture::IndicadorTcp indicador_;
    TF_Balanca* registro_ = nullptr;
};

void TestBalancaDetalhe::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(indicador_.escuta());
    db_ = std::make_unique<testdb::TestDatabase>();
    fixture::carregaDemo(*db_, indicador_.porta());
    conn_ = db_->connect(testdb::operatorUser());
    fixture::ligaModulo(*conn_);
}

void TestBalancaDetalhe::cleanupTestCase()
{
    fixture::desligaModulo();
    conn_.reset();
    db_.reset();
}

void TestBalancaDetalhe::init()
{
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
}

void TestBalancaDetalhe::cleanup()
{
    delete registro_;
    registro_ = nullptr;
    F_Balanca = nullptr;
}

void TestBalancaDetalhe::abreRegistro(int categoria)
{
    registro_ = fixture::abreRegistro(categoria);
}

bool TestBalancaDetalhe::vaiPara(const QVariant& idPesagem)
{
    data::Dataset* t = registro_->MainTable;
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->value(r, 0) == idPesagem) {
            t->moveTo(r);
            return true;
        }
    return false;
}

int TestBalancaDetalhe::linhaDe(const QString& placa)
{
    data::Dataset* t = registro_->MainTable;
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->value(r, t->fieldIndex(QStringLiteral("Placa"))).toString() == placa)
            return r;
    return -1;
}

// Insert, plate and driver, gross weight when the display turns green, Ctrl+S; reopen with
// Alt+Enter, the tare, Ctrl+S: the weighing is closed with the right net weight.
void TestBalancaDetalhe::caminhoDeUmaPesagem()
{
    abreRegistro(1);
    ui::ScriptedMessages mensagens;
    indicador_.peso(41230);
    const QString placa = QStringLiteral("QTE1A23");
    bool passou = false;
    ui::WhenShown entrada(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool(), 5000);
        QCOMPARE(d->lblPesoBruto->text(), QStringLiteral("41.230"));
        // the window's height follows its panels (no item panel on this category): no empty band
        const int altura = TF_BalancaDetalhe::kAlturaVisor + TF_BalancaDetalhe::kAlturaPesagens + TF_BalancaDetalhe::kAlturaPanel10
                           + 67 + TF_BalancaDetalhe::kAlturaTaraVeiculo + TF_BalancaDetalhe::kAlturaAdicionais;
        QVERIFY(!d->pnlItemPesagem->isVisible());
        QVERIFY(!d->botaoVisivel(d->SpeedButton3));   // "Configurar" is the technician's
        QCOMPARE(d->height(), std::max(altura, d->minimumSizeHint().height()));
        d->DBEdit1->setFocus();
        QTest::keyClicks(d->DBEdit1, placa);
        tecla(d->DBEdit1, Qt::Key_Tab);
        d->DBEdit6->setFocus();
        QTest::keyClicks(d->DBEdit6, QStringLiteral("JOAO DA SILVA"));
        tecla(d, Qt::Key_B, Qt::AltModifier);   // a mnemonic clicks its button a moment later
        QTRY_COMPARE(registro_->MainTable->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 41230.0);
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        QVERIFY(!registro_->MainTable->value(QStringLiteral("Data Peso Bruto")).isNull());
        tecla(d, Qt::Key_S, Qt::ControlModifier);
        passou = true;
    });
    tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Insert);
    QVERIFY(passou);
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    const QVariant id = scalar(*conn_, QStringLiteral("SELECT id_pesagem FROM valmo_pec.pesagem WHERE placa = :p"),
                               {{QStringLiteral("p"), placa}});
    QVERIFY(!id.isNull());
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT peso_bruto FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                    {{QStringLiteral("i"), id}}).toDouble(), 41230.0);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT motorista FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                    {{QStringLiteral("i"), id}}).toString(), QStringLiteral("JOAO DA SILVA"));

    // the truck comes back empty
    registro_->PageControl1->setCurrentIndex(0);
    const int linha = linhaDe(placa);
    QVERIFY(linha >= 0);
    registro_->MainTable->moveTo(linha);
    indicador_.peso(15020);
    passou = false;
    ui::WhenShown saida(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool()
                                     && d->lblPesoBruto->text() == QStringLiteral("15.020"), 5000);
        tecla(d, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(registro_->MainTable->value(QString::fromUtf8("Líquido (Kg)")).toDouble(), 26210.0);
        tecla(d, Qt::Key_S, Qt::ControlModifier);
        passou = true;
    });
    registro_->activateWindow();
    QTRY_VERIFY(registro_->isActiveWindow());
    tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Return, Qt::AltModifier);
    QVERIFY(passou);
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    registro_->PageControl1->setCurrentIndex(1);   // Fechadas
    const int fechada = linhaDe(placa);
    QVERIFY(fechada >= 0);
    QCOMPARE(registro_->MainTable->value(fechada, registro_->MainTable->fieldIndex(QString::fromUtf8("Líquido (Kg)"))).toDouble(),
             26210.0);
}

// The indicator falls silent after a stable reading (the truck drove off): the display says so
// and a capture writes 0 kg, never the weight of the truck that left. An indicator switched off
// and on shows in the display and is read again without reopening the window.
void TestBalancaDetalhe::capturaSemLeituraGravaZero()
{
    abreRegistro(1);
    ui::ScriptedMessages mensagens;
    indicador_.peso(33000);
    bool passou = false;
    ui::WhenShown entrada(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 33000.0, 5000);
        indicador_.silencio();
        QTRY_COMPARE_WITH_TIMEOUT(d->lblPesoBruto->text(), TF_BalancaDetalhe::textoSemLeitura(),
                                  scale::LigacaoBalanca::kSilencioMinimoMs + 2000);
        // the indicator is switched off and on: the display says so, and the link comes back by itself
        indicador_.peso(27000);
        indicador_.desliga();
        QTRY_COMPARE_WITH_TIMEOUT(d->lblPesoBruto->text(), TF_BalancaDetalhe::textoSemLigacao(), 3000);
        QVERIFY(indicador_.liga());
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == 27000.0 && d->lblPesoBruto->text() == QStringLiteral("27.000"), 6000);
        indicador_.silencio();
        QTRY_COMPARE_WITH_TIMEOUT(d->lblPesoBruto->text(), TF_BalancaDetalhe::textoSemLeitura(),
                                  scale::LigacaoBalanca::kSilencioMinimoMs + 2000);
        tecla(d, Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(!registro_->MainTable->value(QString::fromUtf8("Usuário")).isNull()
                    && registro_->MainTable->isFieldModified(QStringLiteral("Data Peso Bruto")));
        QCOMPARE(registro_->MainTable->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 0.0);
        tecla(d, Qt::Key_Escape);
        passou = true;
    });
    mensagens.answer(ui::Button::No);   // "Dados alterados. Deseja gravar o registro?"
    registro_->B_NovoClick();
    QVERIFY(passou);
}

// The plate's lookup fills the vehicle's tare, make and driver, but keeps a carrier the operator
// typed in this edit.
void TestBalancaDetalhe::placaPreencheSoOQueOUsuarioNaoMudou()
{
    abreRegistro(1);
    ui::ScriptedMessages mensagens;
    bool passou = false;
    ui::WhenShown entrada(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        d->DBEdit4->setFocus();
        QTest::keyClicks(d->DBEdit4, QStringLiteral("MEU TRANSPORTE"));
        d->DBEdit1->setFocus();
        QTest::keyClicks(d->DBEdit1, QStringLiteral("QAB1C23"));
        tecla(d->DBEdit1, Qt::Key_Tab);
        data::Dataset* t = registro_->MainTable;
        QCOMPARE(t->value(QStringLiteral("TARA_VEICULO")).toDouble(), 15800.0);
        QCOMPARE(t->value(QStringLiteral("TRANSPORTADORA")).toString(), QStringLiteral("MEU TRANSPORTE"));
        QVERIFY(!t->value(QStringLiteral("MARCA_CAMINHAO")).toString().isEmpty());
        QVERIFY(!t->value(QStringLiteral("MOTORISTA")).toString().isEmpty());
        QVERIFY(mensagens.shown().empty());
        passou = true;
    });
    mensagens.answer(ui::Button::No);
    registro_->B_NovoClick();
    QVERIFY(passou);
}

// A closed weighing opened for change takes no new weight; on an invoiced load list both weight
// buttons refuse with the weighing's number.
void TestBalancaDetalhe::fechadaEFaturada()
{
    const QVariant fechada = scalar(*conn_, QStringLiteral(
        "SELECT max(id_pesagem) FROM valmo_pec.pesagem WHERE id_categoria_pesagem = 1 AND codigo_empresa = 1"
        "   AND coalesce(cancelado, 0) = 0 AND peso_bruto <> 0 AND tara <> 0 AND data_criacao >= current_date - 7"));
    QVERIFY(!fechada.isNull());
    abreRegistro(1);
    registro_->PageControl1->setCurrentIndex(1);
    data::Dataset* t = registro_->MainTable;
    QVERIFY(vaiPara(fechada));
    ui::ScriptedMessages mensagens;
    bool passou = false;
    ui::WhenShown altera(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        auto* d = static_cast<TF_BalancaDetalhe*>(w);
        QVERIFY(!d->SpeedButton1->isEnabled());
        QVERIFY(!d->SpeedButton2->isEnabled());
        d->done(QDialog::Rejected);
        passou = true;
    });
    registro_->B_AlteraClick();
    QVERIFY(passou);
    delete registro_;
    registro_ = nullptr;

    // a pending weighing whose load list gets an invoiced order (the latest one: the rollback test
    // below works on the earliest)
    const QVariant faturada = scalar(*conn_, QStringLiteral(
        "SELECT max(p.id_pesagem) FROM valmo_pec.pesagem p JOIN valmo_ven.romaneio r ON r.id_pesagem = p.id_pesagem"
        " WHERE p.id_categoria_pesagem = 2 AND p.codigo_empresa = 1 AND coalesce(p.cancelado, 0) = 0"
        "   AND (p.peso_bruto = 0 OR p.tara = 0) AND p.data_criacao >= current_date - 7"));
    QVERIFY(!faturada.isNull());
    db_->exec(QStringLiteral("INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido, situacao)"
                             " SELECT 990001, min(sequencial_romaneio), 1, 'F' FROM valmo_ven.romaneio WHERE id_pesagem = %1")
                  .arg(faturada.toLongLong()));
    const int categoria = scalar(*conn_, QStringLiteral("SELECT id_categoria_pesagem FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                                 {{QStringLiteral("i"), faturada}}).toInt();
    abreRegistro(categoria);
    t = registro_->MainTable;
    QVERIFY(vaiPara(faturada));
    passou = false;
    ui::WhenShown faturadaAberta(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        const double bruto = t->value(QStringLiteral("Peso Bruto (Kg)")).toDouble();
        for (QToolButton* b : {d->SpeedButton1, d->SpeedButton2}) {
            mensagens.clear();
            ui::guarded([&] { b == d->SpeedButton1 ? d->SpeedButton1Click() : d->SpeedButton2Click(); });
            QCOMPARE(mensagens.texts(), QStringList{regras::mensagemPesagemFaturada(faturada)});
        }
        QCOMPARE(t->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), bruto);
        passou = true;
    });
    mensagens.answer(ui::Button::No);
    registro_->B_AlteraClick();
    QVERIFY(passou);
}

// A save whose row was changed at another station since it was read is refused and rolled back:
// the load-list divergence written in the same save is gone with it.
void TestBalancaDetalhe::falhaDepoisDaDivergenciaDesfazRomaneio()
{
    // a weighing of the billing-checked category with load lists and a weight still missing
    const QVariant id = scalar(*conn_, QStringLiteral(
        "SELECT p.id_pesagem FROM valmo_pec.pesagem p JOIN valmo_ven.romaneio r ON r.id_pesagem = p.id_pesagem"
        " WHERE p.id_categoria_pesagem = 2 AND p.codigo_empresa = 1 AND coalesce(p.cancelado, 0) = 0"
        "   AND (p.peso_bruto = 0 OR p.tara = 0) AND p.data_criacao >= current_date - 7 ORDER BY 1 LIMIT 1"));
    QVERIFY2(!id.isNull(), "the demo data has a pending weighing with load lists");
    const QString antes = scalar(*conn_, QStringLiteral(
        "SELECT string_agg(coalesce(diferenca_peso::text, 'null') || '/' || coalesce(usuario_liberacao_peso, ''), ',' ORDER BY 1)"
        "  FROM valmo_ven.romaneio WHERE id_pesagem = :i"), {{QStringLiteral("i"), id}}).toString();
    abreRegistro(2);
    QVERIFY(vaiPara(id));
    auto outra = db_->connect(testdb::operatorUser());
    ui::ScriptedMessages mensagens;
    bool passou = false;
    ui::WhenShown altera(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        // another station saves the same weighing meanwhile
        outra->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET observacao = 'outra estacao' WHERE id_pesagem = $1"), {id});
        registro_->MainTable->setValue(QStringLiteral("Peso Bruto (Kg)"), 40000.0);
        registro_->MainTable->setValue(QString::fromUtf8("Líquido (Kg)"), 40000.0 - registro_->MainTable->value(QStringLiteral("Tara (Kg)")).toDouble());
        QString erro;
        ui::setErrorHandler([&](const std::exception& e) { erro = QString::fromUtf8(e.what()); });
        ui::guarded([&] { d->B_GravaClick(); });
        ui::setErrorHandler([](const std::exception& e) { qWarning("error window: %s", e.what()); });
        QVERIFY2(erro.contains(QString::fromUtf8("outra estação")), qPrintable(erro));
        QVERIFY(mensagens.shown().empty());   // no check stopped the post: the divergence was written
        QVERIFY(d->isVisible());   // still open, the row in edit
        QVERIFY(registro_->MainTable->isEditing());
        tecla(d, Qt::Key_Escape);
        passou = true;
    });
    mensagens.answer(ui::Button::No);
    registro_->B_AlteraClick();
    QVERIFY(passou);
    const QString depois = scalar(*conn_, QStringLiteral(
        "SELECT string_agg(coalesce(diferenca_peso::text, 'null') || '/' || coalesce(usuario_liberacao_peso, ''), ',' ORDER BY 1)"
        "  FROM valmo_ven.romaneio WHERE id_pesagem = :i"), {{QStringLiteral("i"), id}}).toString();
    QCOMPARE(depois, antes);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT observacao FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                    {{QStringLiteral("i"), id}}).toString(), QStringLiteral("outra estacao"));
}

// The items go first, in the delete's transaction: when the weighing's own delete fails (changed
// at another station), they come back with the rollback.
void TestBalancaDetalhe::exclusaoQueFalhaDevolveItens()
{
    const QVariant id = scalar(*conn_, QStringLiteral(
        "SELECT p.id_pesagem FROM valmo_pec.pesagem p"
        " WHERE EXISTS (SELECT 1 FROM valmo_pec.pesagem_item i WHERE i.id_pesagem = p.id_pesagem)"
        "   AND p.codigo_empresa = 1 AND coalesce(p.cancelado, 0) = 0 AND (p.peso_bruto = 0 OR p.tara = 0)"
        "   AND p.data_criacao >= current_date - 7 ORDER BY 1 LIMIT 1"));
    QVERIFY2(!id.isNull(), "the demo data has a pending weighing with items");
    const int categoria = scalar(*conn_, QStringLiteral("SELECT id_categoria_pesagem FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                                 {{QStringLiteral("i"), id}}).toInt();
    const qlonglong itens = scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_item WHERE id_pesagem = :i"),
                                   {{QStringLiteral("i"), id}}).toLongLong();
    abreRegistro(categoria);
    QVERIFY(vaiPara(id));
    auto outra = db_->connect(testdb::operatorUser());
    outra->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET observacao = 'outra estacao' WHERE id_pesagem = $1"), {id});
    ui::ScriptedMessages mensagens;
    mensagens.answer(ui::Button::Yes);   // "Deseja excluir registro?"
    QString erro;
    ui::setErrorHandler([&](const std::exception& e) { erro = QString::fromUtf8(e.what()); });
    ui::guarded([&] { registro_->B_ExcluiClick(); });
    ui::setErrorHandler([](const std::exception& e) { qWarning("error window: %s", e.what()); });
    QVERIFY2(erro.contains(QString::fromUtf8("outra estação")), qPrintable(erro));
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_item WHERE id_pesagem = :i"),
                    {{QStringLiteral("i"), id}}).toLongLong(), itens);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                    {{QStringLiteral("i"), id}}).toLongLong(), 1LL);
}

// The trip panel of a partial weighing (category 4): a new trip is refused first for a weighing
// without tare, then for an older divergent trip not justified; the divergent trip shows in red;
// a supervisor justifies it and the trip carries the session's user; a new trip then opens the
// trip dialog, which holds the scale link while it is open.
void TestBalancaDetalhe::viagensRecusasEJustificativa()
{
    db_->exec(QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,"
        "                               codigo_empresa, cancelado, usuario)"
        " VALUES (99001, 'TST 1A11', 0, 15000, 0, 4, current_date, 1, 0, '%1'),"
        "        (99002, 'TST 2B22', 0, 0, 0, 4, current_date, 1, 0, '%1');"
        "INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, usuario_saida,"
        "                                    data_entrada, peso_entrada, usuario_entrada)"
        " VALUES (99011, 99001, localtimestamp(0), 20000, 'x', localtimestamp(0), 19000, 'x'),"   // 1 000 kg: divergent
        "        (99012, 99001, localtimestamp(0), 20000, 'x', localtimestamp(0), 19900, 'x'),"
        "        (99021, 99002, localtimestamp(0), 20000, 'x', NULL, NULL, NULL);")
                  .arg(testdb::operatorUser()));
    abreRegistro(4);
    ui::ScriptedMessages mensagens;
    auto abreDetalhe = [&](int id, const std::function<void(TF_BalancaDetalhe*)>& acao) {
        QVERIFY(vaiPara(id));
        bool passou = false;
        ui::WhenShown janela(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
            TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
            auto fecha = fechaAoSair(d);
            acao(d);
            passou = true;
        });
        registro_->activateWindow();
        QTRY_VERIFY(registro_->isActiveWindow());
        tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Return, Qt::AltModifier);
        QVERIFY(passou);
    };

    // no tare: refused before the open exit is looked at
    abreDetalhe(99002, [&](TF_BalancaDetalhe* d) {
        QVERIFY(d->pnlItemPesagem->isVisible());
        d->btnInserirPesagens->click();
        QCOMPARE(mensagens.texts(), QStringList{QString::fromUtf8("É Necessário informar a tara!")});
    });

    mensagens.clear();
    abreDetalhe(99001, [&](TF_BalancaDetalhe* d) {
        QCOMPARE(d->Q_PesagemItem->recordCount(), 2);
        QVERIFY(d->pnlItens->isEnabled());
        // newest first: the divergent trip is the second row, in red
        ui::DatasetModel* m = d->grdPesagens->gridModel();
        QCOMPARE(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(10, 36, 106));
        d->btnInserirPesagens->click();
        QCOMPARE(mensagens.texts(), QStringList{QString::fromUtf8("Atenção! É necessário justificar o ultimo registro divergente!")});

        // the supervisor justifies the divergent trip
        mensagens.clear();
        d->Q_PesagemItem->moveTo(1);
        const auto login = testui::respondeLoginSupervisor();
        ui::WhenShown texto(QStringLiteral("F_BalancaDetalheItemJustificativa"), [](QWidget* w) {
            auto* j = static_cast<TF_BalancaDetalheItemJustificativa*>(w);
            QTest::keyClicks(j->edtJustificativa, QStringLiteral("pallets descarregados"));
            j->btnOk->click();
            if (j->isVisible())
                j->done(QDialog::Rejected);
        });
        d->btnLiberarDivergencia->click();
        QVERIFY(login->fired() && texto.fired());
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        QCOMPARE(scalar(*conn_, QStringLiteral("SELECT justificativa || '|' || usuario_justificativa || '|' ||"
                                               " (data_justificativa IS NOT NULL) FROM valmo_pec.pesagem_item"
                                               " WHERE id_pesagem_item = 99011")).toString(),
                 QStringLiteral("pallets descarregados|") + testdb::operatorUser() + QStringLiteral("|true"));

        // a new trip now opens the trip dialog, which has the scale link to itself
        QTRY_VERIFY_WITH_TIMEOUT(d->ligacao().aberta(), 5000);
        bool abriu = false;
        ui::WhenShown item(QStringLiteral("F_BalancaDetalheItem"), [&](QWidget* w) {
            abriu = true;
            QVERIFY(!d->ligacao().aberta());
            static_cast<QDialog*>(w)->done(QDialog::Rejected);
        });
        d->btnInserirPesagens->click();
        QVERIFY(abriu);
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        QVERIFY(d->ligacao().aberta());
        QCOMPARE(d->Q_PesagemItem->recordCount(), 2);   // nothing saved
    });
}

// The road of the trips by keyboard with the live scale: Alt+I adds a trip, whose dialog takes the
// exit weight (Alt+B) and saves (Ctrl+S); Alt+R takes the entry weight (Alt+E) of the trip, which
// comes out divergent; a new trip is refused until Ctrl+L has a supervisor justify it; then the
// next trip goes out.
void TestBalancaDetalhe::viagensPorTeclado()
{
    db_->exec(QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,"
        "                               codigo_empresa, cancelado, usuario)"
        " VALUES (99003, 'TST 3C33', 0, 15000, 0, 4, current_date, 1, 0, '%1')")
                  .arg(testdb::operatorUser()));
    abreRegistro(4);
    ui::ScriptedMessages mensagens;
    auto viagem = [&](TF_BalancaDetalhe* d, Qt::Key abre, Qt::Key captura, int kg) {
        indicador_.peso(kg);
        bool salvou = false;
        ui::WhenShown item(QStringLiteral("F_BalancaDetalheItem"), [&](QWidget* w) {
            auto* i = static_cast<TF_BalancaDetalheItem*>(w);
            i->activateWindow();
            QTRY_VERIFY(i->isActiveWindow());
            auto fecha = qScopeGuard([i] {
                if (i->isVisible())
                    i->done(QDialog::Rejected);
            });
            QTRY_VERIFY_WITH_TIMEOUT(i->lblPesoBruto->property("estavel").toBool()
                                         && i->lblPesoBruto->text() == QLocale().toString(kg),
                                     5000);
            tecla(i, captura, Qt::AltModifier);
            const char* campo = captura == Qt::Key_B ? "PESO_SAIDA" : "PESO_ENTRADA";
            QTRY_COMPARE(d->Q_PesagemItem->value(QLatin1String(campo)).toDouble(), double(kg));
            tecla(i, Qt::Key_S, Qt::ControlModifier);
            QTRY_VERIFY(!i->isVisible());
            salvou = true;
        });
        d->activateWindow();
        QTRY_VERIFY(d->isActiveWindow());
        tecla(d, abre, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(salvou, 10000);
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        // the window has its link back
        QTRY_VERIFY(d->ligacao().aberta());
    };
    QVERIFY(vaiPara(99003));
    bool passou = false;
    ui::WhenShown janela(QStringLiteral("F_BalancaDetalhe"), [&](QWidget* w) {
        TF_BalancaDetalhe* d = fixture::ativa<TF_BalancaDetalhe>(w);
        auto fecha = fechaAoSair(d);
        viagem(d, Qt::Key_I, Qt::Key_B, 20000);
        QCOMPARE(d->Q_PesagemItem->recordCount(), 1);
        QCOMPARE(d->Q_PesagemItem->value(QStringLiteral("DIVERGENTE")).toInt(), 0);
        viagem(d, Qt::Key_R, Qt::Key_E, 19000);   // 1 000 kg short: beyond the company's 500
        QCOMPARE(d->Q_PesagemItem->recordCount(), 1);
        QCOMPARE(d->Q_PesagemItem->value(QStringLiteral("DIVERGENTE")).toInt(), 1);
        QCOMPARE(scalar(*conn_, QStringLiteral("SELECT peso_saida::int || '/' || peso_entrada::int || '/' || usuario_entrada"
                                               " FROM valmo_pec.pesagem_item WHERE id_pesagem = 99003")).toString(),
                 QStringLiteral("20000/19000/") + testdb::operatorUser());

        // no next trip before the justification
        d->activateWindow();
        QTRY_VERIFY(d->isActiveWindow());
        tecla(d, Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(mensagens.texts(), QStringList{QString::fromUtf8("Atenção! É necessário justificar o ultimo registro divergente!")});
        mensagens.clear();

        const auto login = testui::respondeLoginSupervisor();
        ui::WhenShown texto(QStringLiteral("F_BalancaDetalheItemJustificativa"), [](QWidget* w) {
            auto* j = static_cast<TF_BalancaDetalheItemJustificativa*>(w);
            j->activateWindow();
            QTRY_VERIFY(j->isActiveWindow());
            QTest::keyClicks(j->edtJustificativa, QStringLiteral("carga parcial devolvida"));
            QTest::keyClick(j, Qt::Key_O, Qt::AltModifier);
            QTRY_VERIFY(!j->isVisible());
        });
        tecla(d, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(login->fired() && texto.fired());
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        QCOMPARE(d->Q_PesagemItem->value(QStringLiteral("JUSTIFICATIVA")).toString(), QStringLiteral("carga parcial devolvida"));

        viagem(d, Qt::Key_I, Qt::Key_B, 21000);
        QCOMPARE(d->Q_PesagemItem->recordCount(), 2);
        passou = true;
    });
    registro_->activateWindow();
    QTRY_VERIFY(registro_->isActiveWindow());
    tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Return, Qt::AltModifier);
    QVERIFY(passou);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_item WHERE id_pesagem = 99003")).toInt(), 2);
}

QTEST_MAIN(TestBalancaDetalhe)
#include "tst_balancadetalhe.moc"

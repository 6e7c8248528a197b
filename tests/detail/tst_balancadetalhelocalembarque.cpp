// The loading-site weighing window through the register, on the demo data with a real TCP
// indicator: the whole road by keyboard (tare, first loading with its site, second loading with
// its site, save), a partial weight typed before any tare, two loadings at the same site, closing
// and reopening by hand, the commands that follow the row, the order of the captures and the
// window's panels. Each test makes its own weighings of category 5 (a loading-site category).
#include "detail/U_BalancaDetalhe.h"
#include "detail/U_BalancaDetalheLocalEmbarque.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "search/C_PesquisaGlobal5.h"
#include "support/TestDb.h"
#include "JanelasDePesagem.h"
#include "IndicadorTcp.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using testdb::scalar;

namespace {

using fixture::fechaAoSair;
using fixture::tecla;

// The category is passed to the register, to every row cria writes and to both rights updates, but
// the final query in caminhoPorTeclado spells 5 in its SQL, so a change here must change that
// literal too.
constexpr int kCategoria = 5;   // "Expedição - Local de Embarque"

// Only the hour and minute vary, so a test orders its captures by hours alone: a tare at hoje(9)
// and a partial weight at hoje(10) make the tare the earlier weight of the same day.
QDateTime hoje(int hora, int minuto = 0)
{
    return QDateTime(QDate::currentDate(), QTime(hora, minuto));
}

// One weighing of the loading-site category as the test lays it down; a null value is a column
// left empty.
struct Pesagem {
    // Tare and gross start at 0 while the partial weight, every date, both sites and the closing
    // stamp start null, so a default Pesagem inserts 0 for the tare and gross and NULL for the
    // rest.
    QVariant tara = 0, dataTara;
    QVariant parcial, dataParcial, localParcial;
    QVariant bruto = 0, dataBruto, localFinal;
    QVariant encerramento, usuarioEncerramento;
};

// Builds the QString from UTF-8 bytes; used for every column name and message that carries
// accented characters.
QString texto(const char* s)
{
    return QString::fromUtf8(s);
}

// Compared as a whole string against the shown messages, so its wording must match the window's
// message exactly.
const QString kTaraPrimeiro = texto("Primeiro deve-se registrar a pesagem da \"Tara\".");

} // namespace

// Shares one database, one operator connection and one TCP indicator across all tests; each test
// opens its own register window, which cleanup deletes.
class TestBalancaDetalheLocalEmbarque : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void caminhoPorTeclado();
    void parcialDigitadoSemTara();
    void mesmoLocalNasDuasPesagensRecusado_data();
    void mesmoLocalNasDuasPesagensRecusado();
    void fechaEReabreAMao();
    void comandosSeguemALinha_data();
    void comandosSeguemALinha();
    void ordemDasCapturas_data();
    void ordemDasCapturas();
    void paineis();
    void parcialSoDigitaQuemPode();

private:
    void abreRegistro();
    QVariant cria(const Pesagem& p);
    // Opens the weighing (in whichever tab lists it) for change and runs acao in its window.
    void abre(const QVariant& id, const std::function<void(TF_BalancaDetalheLocalEmbarque*)>& acao);
    bool vaiPara(const QVariant& idPesagem);
    QVariant coluna(const QVariant& id, const char* coluna);
    // db_ hands out owner connections for fixture writes and rights changes, while conn_ is the
    // operator's session that the coluna and scalar reads go through.
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    // Its port is handed to carregaDemo, so the demo scale reads this indicator; peso() sets the
    // weight the window then shows.
    fixture::IndicadorTcp indicador_;
    // Set by abreRegistro and deleted in cleanup, so it points at no live window between tests.
    TF_Balanca* registro_ = nullptr;
    // Each weighing that cria writes takes the next id, so rows from different tests in one run
    // never share an id or a plate.
    int proximoId_ = 98001;
};

void TestBalancaDetalheLocalEmbarque::initTestCase()
{
    // The labels are compared against QLocale().toString(kg), so the window and the test format
    // weights under this same default.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The indicator must listen before carregaDemo, which needs its port.
    QVERIFY(indicador_.escuta());
    db_ = std::make_unique<testdb::TestDatabase>();
    fixture::carregaDemo(*db_, indicador_.porta());
    // the operator may type weights by hand in the loading-site category
    db_->connect()->exec(QStringLiteral("UPDATE valmo_pec.categoria_pesagem_usuario SET permite_alterar_peso_balancao = 1"
                                        " WHERE id_categoria_pesagem = $1 AND usuario = $2"),
                         {kCategoria, testdb::operatorUser()});
    // Opened after the rights update, so the operator's session starts with the right to type
    // weights already granted.
    conn_ = db_->connect(testdb::operatorUser());
    fixture::ligaModulo(*conn_);
}

void TestBalancaDetalheLocalEmbarque::cleanupTestCase()
{
    // Tears down in the reverse order of initTestCase: the module first, then the operator's
    // connection it used, then the database.
    fixture::desligaModulo();
    conn_.reset();
    db_.reset();
}

void TestBalancaDetalheLocalEmbarque::init()
{
    // Each test runs with company 1 on the operator's session, the same codigo_empresa that cria
    // writes, so the fixture rows belong to the selected company.
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
}

void TestBalancaDetalheLocalEmbarque::cleanup()
{
    // cleanup runs after every test, failed or not; F_Balanca is cleared too so that the global
    // does not point at the deleted window.
    delete registro_;
    registro_ = nullptr;
    F_Balanca = nullptr;
}

void TestBalancaDetalheLocalEmbarque::abreRegistro()
{
    // Opens a fresh register on the loading-site category; each test or abre call does this before
    // it touches registro_.
    registro_ = fixture::abreRegistro(kCategoria);
}

QVariant TestBalancaDetalheLocalEmbarque::cria(const Pesagem& p)
{
    // The id is read and then incremented. The load used for the net weight is the final gross
    // when it is nonzero, else the partial. Net is load minus tare only when both are nonzero:
    // tare 15000 with partial 18000 gives 3000, while gross 42000 with no tare gives 0.
    const int id = proximoId_++;
    const double carga = p.bruto.toDouble() != 0 ? p.bruto.toDouble() : p.parcial.toDouble();
    const double liquido = carga != 0 && p.tara.toDouble() != 0 ? carga - p.tara.toDouble() : 0;
    // a fixture row, written as the owner (the operator's own writes go through the window)
    db_->connect()->exec(QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, tara, data_tara, peso_bruto_parcial, data_peso_bruto_parcial,"
        "                               local_pesagem_parcial, peso_bruto, data_peso_bruto, local_pesagem_final,"
        "                               data_encerramento_manual, usuario_encerramento_manual, peso_liquido,"
        "                               id_categoria_pesagem, data_criacao, codigo_empresa, cancelado, usuario)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, current_date, 1, 0, $15)"),
                {id, QStringLiteral("LEM%1").arg(id % 10000, 4, 10, QLatin1Char('0')), p.tara, p.dataTara, p.parcial,
                 p.dataParcial, p.localParcial, p.bruto, p.dataBruto, p.localFinal, p.encerramento, p.usuarioEncerramento,
                 liquido, kCategoria, testdb::operatorUser()});
    return id;
}

bool TestBalancaDetalheLocalEmbarque::vaiPara(const QVariant& idPesagem)
{
    // Scans only the rows of the tab that is current and compares column 0 as an integer. On a
    // match it moves the cursor there, so the next B_AlteraClick edits that row. It returns false
    // when this tab does not list the weighing.
    data::Dataset* t = registro_->MainTable;
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->value(r, 0).toLongLong() == idPesagem.toLongLong()) {
            t->moveTo(r);
            return true;
        }
    return false;
}

QVariant TestBalancaDetalheLocalEmbarque::coluna(const QVariant& id, const char* nome)
{
    // The name is pasted into the SQL so callers can pass an expression such as coalesce(...);
    // only the id is bound. The read goes through the operator's connection.
    return scalar(*conn_, QStringLiteral("SELECT %1 FROM valmo_pec.pesagem WHERE id_pesagem = :i").arg(QLatin1String(nome)),
                  {{QStringLiteral("i"), id}});
}

void TestBalancaDetalheLocalEmbarque::abre(const QVariant& id, const std::function<void(TF_BalancaDetalheLocalEmbarque*)>& acao)
{
    abreRegistro();
    // Open weighings are tried on the first tab and the Fechadas tab only as a fallback, so a row
    // closed by hand is still found.
    registro_->PageControl1->setCurrentIndex(0);
    if (!vaiPara(id)) {
        registro_->PageControl1->setCurrentIndex(1);   // Fechadas
        // A failed check here returns from abre only; the test is still marked failed.
        QVERIFY2(vaiPara(id), "the weighing is listed");
    }
    // passou is set only as the handler's last step, so the check after the click fails when the
    // window never showed or a check inside it returned early.
    bool passou = false;
    // The hook must be installed before B_AlteraClick, because the handler runs while that click
    // is still in progress.
    ui::WhenShown janela(QStringLiteral("F_BalancaDetalheLocalEmbarque"), [&](QWidget* w) {
        TF_BalancaDetalheLocalEmbarque* d = fixture::ativa<TF_BalancaDetalheLocalEmbarque>(w);
        auto fecha = fechaAoSair(d);
        acao(d);
        passou = true;
    });
    registro_->B_AlteraClick();
    QVERIFY(passou);
}

// Insert, plate, tare, first loading and its site, second loading and its site, all from the
// live scale by keyboard; Ctrl+S stores the three weights, both sites and the final net weight.
void TestBalancaDetalheLocalEmbarque::caminhoPorTeclado()
{
    abreRegistro();
    ui::ScriptedMessages mensagens;
    // The plate also picks the stored row in the final query, so it has to be unique among
    // category 5 weighings.
    const QString placa = QStringLiteral("QLE1A23");
    data::Dataset* t = registro_->MainTable;
    bool passou = false;
    ui::WhenShown entrada(QStringLiteral("F_BalancaDetalheLocalEmbarque"), [&](QWidget* w) {
        TF_BalancaDetalheLocalEmbarque* d = fixture::ativa<TF_BalancaDetalheLocalEmbarque>(w);
        auto fecha = fechaAoSair(d);
        d->DBEdit1->setFocus();
        QTest::keyClicks(d->DBEdit1, placa);
        tecla(d->DBEdit1, Qt::Key_Tab);
        // Sets the indicator's weight and waits up to 5 s until the label is marked stable, shows
        // that weight formatted and Numero() returns it. Only then does it press the mnemonic, so
        // the button reads the new weight and not the previous one. Any message shown means the
        // capture was refused.
        auto captura = [&](int kg, Qt::Key atalho, const char* campo) {
            indicador_.peso(kg);
            QTRY_VERIFY_WITH_TIMEOUT(d->lblPesoBruto->property("estavel").toBool()
                                         && d->lblPesoBruto->text() == QLocale().toString(kg) && d->Numero() == kg,
                                     5000);
            tecla(d, atalho, Qt::AltModifier);   // a mnemonic clicks its button a moment later
            // QTRY because the field changes only once the delayed click has landed.
            QTRY_COMPARE(t->value(texto(campo)).toDouble(), double(kg));
            QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        };
        // Tare comes first: ordemDasCapturas shows the window refusing to reverse a weight while a
        // later one exists.
        captura(15000, Qt::Key_T, "Tara (Kg)");
        captura(30000, Qt::Key_P, "Peso Bruto Parcial (Kg)");
        QVERIFY(!t->value(QStringLiteral("Data Peso Bruto Parcial")).isNull());
        // closeUp is emitted by hand after the key is set, as a user's pick from the list would
        // emit it.
        d->cbmPesagem1->setKeyValue(1);   // "Caixaria"
        emit d->cbmPesagem1->closeUp();
        captura(42000, Qt::Key_B, "Peso Bruto (Kg)");
        d->cbmPesagem2->setKeyValue(2);   // "Tendal"
        emit d->cbmPesagem2->closeUp();
        // Net is 42000 - 15000 = 27000; once a final gross exists the 30000 partial no longer
        // counts, the same rule cria follows.
        QCOMPARE(t->value(texto("Líquido (Kg)")).toDouble(), 27000.0);
        tecla(d, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!d->isVisible());
        passou = true;
    });
    // Insert on the pending grid opens a new weighing; the whole handler runs inside this call.
    tecla(registro_->cxGridPendentesDBPendentes, Qt::Key_Insert);
    QVERIFY(passou);
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    // Every stored value is joined into one string so that a single compare checks them all; the
    // last part is the boolean test on the three dates, which PostgreSQL writes as true or false.
    QCOMPARE(scalar(*conn_, QStringLiteral(
                 "SELECT tara::int || '/' || peso_bruto_parcial::int || '/' || peso_bruto::int || '/' || peso_liquido::int"
                 "       || '/' || local_pesagem_parcial || '/' || local_pesagem_final"
                 "       || '/' || (data_tara IS NOT NULL AND data_peso_bruto_parcial IS NOT NULL AND data_peso_bruto IS NOT NULL)"
                 "  FROM valmo_pec.pesagem WHERE placa = :p AND id_categoria_pesagem = 5"),
                    {{QStringLiteral("p"), placa}}).toString(),
             QStringLiteral("15000/30000/42000/27000/1/2/true"));
}

// A partial weight typed before any tare asks for the tare, takes the partial weight back to 0 and
// puts the cursor on the tare.
void TestBalancaDetalheLocalEmbarque::parcialDigitadoSemTara()
{
    abreRegistro();
    ui::ScriptedMessages mensagens;
    bool passou = false;
    ui::WhenShown entrada(QStringLiteral("F_BalancaDetalheLocalEmbarque"), [&](QWidget* w) {
        TF_BalancaDetalheLocalEmbarque* d = fixture::ativa<TF_BalancaDetalheLocalEmbarque>(w);
        auto fecha = fechaAoSair(d);
        // DBEdit8 takes the partial weight; it has to be enabled and writable to get typed input,
        // since initTestCase granted the right to type weights.
        QVERIFY(d->DBEdit8->isEnabled() && !d->DBEdit8->isReadOnly());
        d->DBEdit8->setFocus();
        // Typing starts only once the focus has arrived, so no keystroke goes elsewhere.
        QTRY_VERIFY(d->DBEdit8->hasFocus());
        QTest::keyClicks(d->DBEdit8, QStringLiteral("18000"));
        // Leaving the edit with Tab is what runs the tare check.
        tecla(d->DBEdit8, Qt::Key_Tab);
        QTRY_COMPARE(mensagens.texts(), QStringList{kTaraPrimeiro});
        // an emptied weight is 0, as every weight not weighed
        const QVariant parcial = registro_->MainTable->value(QStringLiteral("Peso Bruto Parcial (Kg)"));
        QVERIFY(!parcial.isNull());
        QCOMPARE(parcial.toDouble(), 0.0);
        // DBEdit3, the tare's edit, must get the focus after the message.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->DBEdit3));
        passou = true;
    });
    // B_NovoClick opens a new weighing with no plate and no tare.
    registro_->B_NovoClick();
    QVERIFY(passou);
}

// Both loadings at "Tendal": the save is refused and nothing is stored.
void TestBalancaDetalheLocalEmbarque::mesmoLocalNasDuasPesagensRecusado_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::newRow("Ctrl+S") << "Ctrl+S";
    QTest::newRow("Sim ao fechar") << "Sim";
    QTest::newRow("Novo") << "Novo";
}

// The sites are checked by every save: Ctrl+S, "Sim" in the close question and "Novo" (which
// saves before the next weighing) all refuse two loadings at one site, keep the window open on
// the same row and store nothing.
void TestBalancaDetalheLocalEmbarque::mesmoLocalNasDuasPesagensRecusado()
{
    QFETCH(QString, caminho);
    // The stored row has a tare and a first loading at site 2 and no final weight, so choosing
    // site 2 again gives two loadings at one site.
    Pesagem p;
    p.tara = 15000;
    p.dataTara = hoje(7);
    p.parcial = 30000;
    p.dataParcial = hoje(8);
    p.localParcial = 2;
    const QVariant id = cria(p);
    ui::ScriptedMessages mensagens;
    const QString recusa = texto("A \"1ª Pesagem\" e a \"2ª Pesagem\" não podem ter o mesmo \"Local de carregamento\".");
    abre(id, [&](TF_BalancaDetalheLocalEmbarque* d) {
        d->cbmPesagem2->setKeyValue(2);
        emit d->cbmPesagem2->closeUp();
        // The dataset accepts the pick, so the refusal that follows comes from the save, not from
        // the pick.
        QCOMPARE(registro_->MainTable->value(QStringLiteral("LOCAL_PESAGEM_FINAL")).toInt(), 2);
        QStringList esperadas{recusa};
        if (caminho == QLatin1String("Ctrl+S")) {
            tecla(d, Qt::Key_S, Qt::ControlModifier);
        } else if (caminho == QLatin1String("Sim")) {
            // The Yes answer is queued before Escape so the close question gets answered; that
            // question's text comes before the refusal.
            mensagens.answer(ui::Button::Yes);
            tecla(d, Qt::Key_Escape);
            esperadas.prepend(TF_DetailGrid5::IDS_1());
        } else {
            // Insert saves before opening the next weighing, so the save's check runs here too.
            tecla(d, Qt::Key_Insert);
        }
        QTRY_COMPARE(mensagens.texts(), esperadas);
        QVERIFY(d->isVisible());
        QVERIFY(registro_->MainTable->isEditing());
        QCOMPARE(registro_->MainTable->value(QString::fromUtf8("Número Pesagem")).toLongLong(), id.toLongLong());
    });
    // Read after the handler has returned and the window is gone; the site is still NULL, so no
    // path stored the row.
    QVERIFY(coluna(id, "local_pesagem_final").isNull());
}

// Closing by hand moves the first loading to the final weight with its date and site and stamps
// the closing; reopening moves it back exactly and clears the stamp; a save after closing stores
// the closed weighing.
void TestBalancaDetalheLocalEmbarque::fechaEReabreAMao()
{
    Pesagem p;
    p.tara = 15000;
    p.dataTara = hoje(7);
    p.parcial = 18000;
    p.dataParcial = hoje(8, 15);
    p.localParcial = 1;
    const QVariant id = cria(p);
    // The date is read back from the database rather than taken from hoje(8, 15), so later
    // compares use the precision the column actually stores.
    const QDateTime dataParcial = coluna(id, "data_peso_bruto_parcial").toDateTime();
    QVERIFY(dataParcial.isValid());
    ui::ScriptedMessages mensagens;
    abre(id, [&](TF_BalancaDetalheLocalEmbarque* d) {
        data::Dataset* t = registro_->MainTable;
        QVERIFY(d->btnFecharPesagem->isEnabled());
        QCOMPARE(d->btnFecharPesagem->text(), QStringLiteral("&Fechar Pesagem"));

        d->btnFecharPesagem->click();
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        // Closing moves the 18000 partial to the final gross; the net stays 18000 - 15000 = 3000.
        QCOMPARE(t->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 18000.0);
        QCOMPARE(t->value(QStringLiteral("Data Peso Bruto")).toDateTime(), dataParcial);
        QCOMPARE(t->value(QStringLiteral("LOCAL_PESAGEM_FINAL")).toInt(), 1);
        QCOMPARE(t->value(QStringLiteral("Peso Bruto Parcial (Kg)")).toDouble(), 0.0);
        QVERIFY(t->value(QStringLiteral("Data Peso Bruto Parcial")).isNull());
        QVERIFY(t->value(QStringLiteral("LOCAL_PESAGEM_PARCIAL")).isNull());
        QVERIFY(!t->value(QStringLiteral("DATA_ENCERRAMENTO_MANUAL")).isNull());
        QCOMPARE(t->value(QStringLiteral("USUARIO_ENCERRAMENTO_MANUAL")).toString(), testdb::operatorUser());
        QCOMPARE(t->value(texto("Líquido (Kg)")).toDouble(), 3000.0);
        QCOMPARE(d->btnFecharPesagem->text(), QStringLiteral("&Reabrir Pesagem"));
        QVERIFY(d->btnFecharPesagem->isEnabled());

        d->btnFecharPesagem->click();
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        // Reopening restores the partial, its stored date and site 1 exactly; the net is 3000
        // again, now from the partial.
        QCOMPARE(t->value(QStringLiteral("Peso Bruto Parcial (Kg)")).toDouble(), 18000.0);
        QCOMPARE(t->value(QStringLiteral("Data Peso Bruto Parcial")).toDateTime(), dataParcial);
        QCOMPARE(t->value(QStringLiteral("LOCAL_PESAGEM_PARCIAL")).toInt(), 1);
        QCOMPARE(t->value(QStringLiteral("Peso Bruto (Kg)")).toDouble(), 0.0);
        QVERIFY(t->value(QStringLiteral("Data Peso Bruto")).isNull());
        QVERIFY(t->value(QStringLiteral("LOCAL_PESAGEM_FINAL")).isNull());
        QVERIFY(t->value(QStringLiteral("DATA_ENCERRAMENTO_MANUAL")).isNull());
        QVERIFY(t->value(QStringLiteral("USUARIO_ENCERRAMENTO_MANUAL")).isNull());
        QCOMPARE(t->value(texto("Líquido (Kg)")).toDouble(), 3000.0);
        QCOMPARE(d->btnFecharPesagem->text(), QStringLiteral("&Fechar Pesagem"));

        // Closed again before Ctrl+S, so the database checks below see the closed state.
        d->btnFecharPesagem->click();
        tecla(d, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!d->isVisible());
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    });
    QCOMPARE(coluna(id, "peso_bruto").toDouble(), 18000.0);
    QCOMPARE(coluna(id, "data_peso_bruto").toDateTime(), dataParcial);
    QCOMPARE(coluna(id, "local_pesagem_final").toInt(), 1);
    // coalesce lets the cleared partial count whether it was stored as 0 or as NULL.
    QCOMPARE(coluna(id, "coalesce(peso_bruto_parcial, 0)").toDouble(), 0.0);
    QVERIFY(coluna(id, "data_peso_bruto_parcial").isNull());
    QVERIFY(coluna(id, "local_pesagem_parcial").isNull());
    QVERIFY(!coluna(id, "data_encerramento_manual").isNull());
    QCOMPARE(coluna(id, "usuario_encerramento_manual").toString(), testdb::operatorUser());
    QCOMPARE(coluna(id, "peso_liquido").toDouble(), 3000.0);
}

// The closing command and the first loading's controls follow the weights of the row.
void TestBalancaDetalheLocalEmbarque::comandosSeguemALinha_data()
{
    QTest::addColumn<int>("tara");
    QTest::addColumn<int>("parcial");
    QTest::addColumn<int>("bruto");
    QTest::addColumn<bool>("encerradaAMao");
    QTest::addColumn<bool>("fecharHabilitado");
    QTest::addColumn<bool>("parcialHabilitado");
    // Each row gives the stored tare, partial and gross, whether the row was closed by hand, and
    // the expected state of the close button and of the first loading's controls.
    QTest::newRow("so a primeira carga") << 15000 << 30000 << 0 << false << true << true;
    QTest::newRow("bruto final sem fechamento manual") << 15000 << 30000 << 42000 << false << false << false;
    QTest::newRow("fechada a mao") << 15000 << 0 << 18000 << true << true << false;
    QTest::newRow("bruto final sem tara") << 0 << 0 << 42000 << false << false << true;
}

void TestBalancaDetalheLocalEmbarque::comandosSeguemALinha()
{
    QFETCH(int, tara);
    QFETCH(int, parcial);
    QFETCH(int, bruto);
    QFETCH(bool, encerradaAMao);
    QFETCH(bool, fecharHabilitado);
    QFETCH(bool, parcialHabilitado);
    Pesagem p;
    p.tara = tara;
    // A date, and a site below, is set only for a nonzero weight, so a 0 weight looks like one
    // never taken.
    p.dataTara = tara ? QVariant(hoje(7)) : QVariant();
    p.parcial = parcial;
    p.dataParcial = parcial ? QVariant(hoje(8)) : QVariant();
    p.localParcial = parcial ? QVariant(1) : QVariant();
    p.bruto = bruto;
    p.dataBruto = bruto ? QVariant(hoje(9)) : QVariant();
    // The final site 2 differs from the partial site 1, so no row breaks the one-site rule.
    p.localFinal = bruto ? QVariant(2) : QVariant();
    if (encerradaAMao) {
        p.encerramento = hoje(9, 30);
        p.usuarioEncerramento = testdb::operatorUser();
    }
    const QVariant id = cria(p);
    ui::ScriptedMessages mensagens;
    abre(id, [&](TF_BalancaDetalheLocalEmbarque* d) {
        QCOMPARE(d->btnFecharPesagem->isEnabled(), fecharHabilitado);
        // The button's text follows only the closing stamp, whatever the weights are.
        QCOMPARE(d->btnFecharPesagem->text(),
                 encerradaAMao ? QStringLiteral("&Reabrir Pesagem") : QStringLiteral("&Fechar Pesagem"));
        QCOMPARE(d->btnBrutoParcial->isEnabled(), parcialHabilitado);
        QCOMPARE(d->adrock_bruto_parcial->isEnabled(), parcialHabilitado);
        QCOMPARE(d->cbmPesagem1->isEnabled(), parcialHabilitado);
        // The partial edit follows the other partial controls through read-only rather than
        // through being disabled.
        QCOMPARE(d->DBEdit8->isReadOnly(), !parcialHabilitado);
    });
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
}

// The order of the captures by the dates of the row: a first weight is never refused; a weight
// taken before a later one is reversed only after that one.
void TestBalancaDetalheLocalEmbarque::ordemDasCapturas_data()
{
    QTest::addColumn<QString>("botao");   // "tara", "parcial", "final"
    QTest::addColumn<int>("horaTara");    // 0: no weight
    QTest::addColumn<int>("horaParcial");
    QTest::addColumn<int>("horaBruto");
    QTest::addColumn<QString>("recusa");  // empty: the capture goes on
    // Pressing a button whose weight is already taken reverses it, and this is refused while a
    // weight with a later date exists. With tare at 9 and partial at 10, reversing the tare is
    // refused; with tare at 11 and final at 10, reversing the final is refused.
    QTest::newRow("primeira tara com a primeira carga pesada") << "tara" << 0 << 10 << 0 << QString();
    QTest::newRow("primeira carga parcial") << "parcial" << 9 << 0 << 0 << QString();
    QTest::newRow("primeira carga final") << "final" << 9 << 10 << 0 << QString();
    QTest::newRow("tara antes da carga parcial") << "tara" << 9 << 10 << 0
                                                 << texto("Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Parcial");
    QTest::newRow("tara antes da carga final") << "tara" << 9 << 0 << 10
                                               << texto("Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Final");
    QTest::newRow("carga final antes da tara") << "final" << 11 << 0 << 10
                                               << texto("Atenção! Antes de estornar o Peso Bruto Final é necessário estornar a Tara");
    QTest::newRow("carga parcial antes da tara") << "parcial" << 11 << 10 << 0
                                                 << texto("Atenção! Antes de estornar o Peso Bruto Parcial é necessário estornar a Tara");
}

void TestBalancaDetalheLocalEmbarque::ordemDasCapturas()
{
    QFETCH(QString, botao);
    QFETCH(int, horaTara);
    QFETCH(int, horaParcial);
    QFETCH(int, horaBruto);
    QFETCH(QString, recusa);
    Pesagem p;
    if (horaTara) {
        p.tara = 15000;
        p.dataTara = hoje(horaTara);
    }
    if (horaParcial) {
        p.parcial = 30000;
        p.dataParcial = hoje(horaParcial);
        p.localParcial = 1;
    }
    if (horaBruto) {
        p.bruto = 42000;
        p.dataBruto = hoje(horaBruto);
        p.localFinal = 2;
    }
    const QVariant id = cria(p);
    const char* campo = botao == QLatin1String("tara")      ? "Tara (Kg)"
                        : botao == QLatin1String("parcial") ? "Peso Bruto Parcial (Kg)"
                                                            : "Peso Bruto (Kg)";
    // 21000 matches no fixture weight (15000, 30000, 42000), so a capture shows up as a change and
    // a refusal as the value left as it was.
    const int lido = 21000;
    indicador_.peso(lido);
    ui::ScriptedMessages mensagens;
    abre(id, [&](TF_BalancaDetalheLocalEmbarque* d) {
        data::Dataset* t = registro_->MainTable;
        // Read before the click; after a refusal the field must still hold this stored value, or 0
        // when it was never weighed.
        const double antes = t->value(QLatin1String(campo)).toDouble();
        // The click must come after the window has read 21000 from the indicator.
        QTRY_VERIFY_WITH_TIMEOUT(d->Numero() == lido, 5000);
        ui::guarded([&] {
            if (botao == QLatin1String("tara"))
                d->SpeedButton2Click();
            else if (botao == QLatin1String("parcial"))
                d->btnBrutoParcialClick();
            else
                d->SpeedButton1Click();
        });
        if (recusa.isEmpty()) {
            QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
            QCOMPARE(t->value(QLatin1String(campo)).toDouble(), double(lido));
        } else {
            // A refusal shows exactly one message, the expected one.
            QCOMPARE(mensagens.texts(), QStringList{recusa});
            QCOMPARE(t->value(QLatin1String(campo)).toDouble(), antes);
        }
    });
}

// No trip panel and no conference; the vehicle's tare panel shows, outside the details area.
void TestBalancaDetalheLocalEmbarque::paineis()
{
    abreRegistro();
    ui::ScriptedMessages mensagens;
    bool passou = false;
    ui::WhenShown entrada(QStringLiteral("F_BalancaDetalheLocalEmbarque"), [&](QWidget* w) {
        TF_BalancaDetalheLocalEmbarque* d = fixture::ativa<TF_BalancaDetalheLocalEmbarque>(w);
        auto fecha = fechaAoSair(d);
        // A new weighing of this category hides the trip panel and the conference panel.
        QVERIFY(!d->pnlItemPesagem->isVisible());
        QVERIFY(!d->Pnl_Conferencia->isVisible());
        QVERIFY(d->PnlTaraVeiculo->isVisible());
        // The tare panel must sit outside PnlDetalhes, since hiding that area must not hide it.
        QVERIFY(!d->PnlDetalhes->isAncestorOf(d->PnlTaraVeiculo));
        passou = true;
    });
    registro_->B_NovoClick();
    QVERIFY(passou);
}

// The partial gross is typed by hand only by a user who may type weights: without the right its
// edit stays read-only although the partial gross is open for a capture.
void TestBalancaDetalheLocalEmbarque::parcialSoDigitaQuemPode()
{
    const QString direito = QStringLiteral("UPDATE valmo_pec.categoria_pesagem_usuario SET permite_alterar_peso_balancao = $1"
                                           " WHERE id_categoria_pesagem = $2 AND usuario = $3");
    // The right is revoked on an owner connection before the window opens. The guard puts it back
    // to 1 even when a check fails, because the other tests rely on the grant from initTestCase.
    db_->connect()->exec(direito, {0, kCategoria, testdb::operatorUser()});
    auto restaura = qScopeGuard([&] { db_->connect()->exec(direito, {1, kCategoria, testdb::operatorUser()}); });
    Pesagem p;
    p.tara = 15000;
    p.dataTara = hoje(7);
    // Only the tare is stored, so the partial capture stays open, as the first check inside
    // confirms.
    const QVariant id = cria(p);
    abre(id, [](TF_BalancaDetalheLocalEmbarque* d) {
        QVERIFY(d->btnBrutoParcial->isEnabled());
        // none of the three weights takes typing, also after the window is activated again
        for (int vez = 0; vez < 2; ++vez) {
            // An edit counts as closed to typing when it is either read-only or disabled.
            for (ui::DbEdit* e : {d->DBEdit8, d->DBEdit2, d->DBEdit3})
                QVERIFY2(e->isReadOnly() || !e->isEnabled(), qPrintable(e->objectName()));
            // FormActivate is called again between the two passes, so the second pass shows that
            // activation does not reopen typing.
            d->FormActivate();
        }
    });
}

// The class is declared in this file, so the included moc output provides its meta-object for the
// slots QTEST_MAIN runs.
QTEST_MAIN(TestBalancaDetalheLocalEmbarque)
#include "tst_balancadetalhelocalembarque.moc"

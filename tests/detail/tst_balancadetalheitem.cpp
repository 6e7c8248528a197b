// The partial weighing item dialog on a real database with a real TCP indicator: a capture from
// the live scale (the stable weight, the server's date, the user) saved by keyboard; a weight read
// at an earlier showing is never captured; the weight file's lines, its unreadable and missing
// cases; which date a capture stamps; the difference typed by hand; the sides a row opens; and
// the link, held from the show to the close, kept when the user cancels the close.
#include "IndicadorTcp.h"

#include "detail/RegrasCaptura.h"
#include "detail/U_BalancaDetalheItem.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/data/Dataset.h"
#include "platform/data/UpdateSql.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "scale/LigacaoBalanca.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using testdb::scalar;

namespace {

// company 1, the partial-weighing category
const char* const kFixture = R"SQL(
INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1);
INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, utiliza_ctrl_pesagem_parcial)
    VALUES (4, 'Expedição Fracionada', 1);
)SQL";

// The items of one weighing, with the columns and the update statements of the weighing detail
// window's item query.
const char* const kSqlItens = R"SQL(
SELECT pi.id_pesagem_item, pi.id_pesagem, pi.data_saida, pi.peso_saida, pi.usuario_saida,
       pi.data_entrada, pi.peso_entrada, pi.usuario_entrada,
       substr(pi.justificativa, 1, 200) justificativa, pi.usuario_justificativa, pi.data_justificativa,
       pi.peso_saida - coalesce(pi.peso_entrada, 0) diferenca
  FROM valmo_pec.pesagem_item pi
 WHERE pi.id_pesagem = :id_pesagem
 ORDER BY pi.id_pesagem_item DESC
)SQL";

const QStringList kModifica{QStringLiteral(
    "UPDATE valmo_pec.pesagem_item SET id_pesagem_item = :ID_PESAGEM_ITEM, id_pesagem = :ID_PESAGEM,"
    " data_saida = :DATA_SAIDA, peso_saida = :PESO_SAIDA, usuario_saida = :USUARIO_SAIDA,"
    " data_entrada = :DATA_ENTRADA, peso_entrada = :PESO_ENTRADA, usuario_entrada = :USUARIO_ENTRADA,"
    " justificativa = :JUSTIFICATIVA, usuario_justificativa = :USUARIO_JUSTIFICATIVA,"
    " data_justificativa = :DATA_JUSTIFICATIVA WHERE id_pesagem_item = :OLD_ID_PESAGEM_ITEM")};
const QStringList kInsere{QStringLiteral(
    "INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, usuario_saida,"
    " data_entrada, peso_entrada, usuario_entrada, justificativa, usuario_justificativa, data_justificativa)"
    " VALUES (:ID_PESAGEM_ITEM, :ID_PESAGEM, :DATA_SAIDA, :PESO_SAIDA, :USUARIO_SAIDA, :DATA_ENTRADA,"
    " :PESO_ENTRADA, :USUARIO_ENTRADA, :JUSTIFICATIVA, :USUARIO_JUSTIFICATIVA, :DATA_JUSTIFICATIVA)")};
const QStringList kExclui{QStringLiteral("DELETE FROM valmo_pec.pesagem_item WHERE id_pesagem_item = :OLD_ID_PESAGEM_ITEM")};

struct Itens {
    Itens(data::Connection& db, const QVariant& idPesagem)
        : ds(db)
        , upd(kModifica, kInsere, kExclui)
    {
        ds.setSql(QString::fromUtf8(kSqlItens));
        ds.setParam(QStringLiteral("id_pesagem"), idPesagem);
        ds.setUpdateObject(&upd);
        for (const char* c : {"peso_saida", "peso_entrada", "diferenca"})
            ds.setDisplayFormat(QLatin1String(c), QStringLiteral(",0"));
        // the keys only: the dialog's capture stamps the date and the user
        ds.afterInsert = [&db, idPesagem](data::Dataset& d) {
            d.setValue(QStringLiteral("ID_PESAGEM_ITEM"), scalar(db, QStringLiteral("SELECT nextval('valmo_pec.sq_pesagem_item')")));
            d.setValue(QStringLiteral("ID_PESAGEM"), idPesagem);
        };
        ds.open();
    }
    QVariant operator[](const char* campo) const { return ds.value(QLatin1String(campo)); }
    data::Dataset ds;
    data::UpdateSql upd;
};

// The weighing's row as the register's list has it.
struct Pesagem {
    Pesagem(data::Connection& db, const QVariant& id)
        : ds(db)
    {
        ds.setSql(QStringLiteral("SELECT id_pesagem \"Número Pesagem\", placa \"Placa\" FROM valmo_pec.pesagem WHERE id_pesagem = :id"));
        ds.setParam(QStringLiteral("id"), id);
        ds.open();
    }
    data::Dataset ds;
};

// One trip of a weighing as the database holds it.
struct Viagem {
    double saida = 0;
    double entrada = 0;
    QString justificativa;
    QVariant dataEntrada;
};

QColor corDoTexto(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

QDateTime hora(const char* texto)
{
    return QDateTime::fromString(QLatin1String(texto), QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

class TestBalancaDetalheItem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void capturaDaLigacao();
    void capturaComBalancaEmMovimento();
    void leituraDeOutraExibicaoNaoConta_data();
    void leituraDeOutraExibicaoNaoConta();
    void arquivo_data();
    void arquivo();
    void dataDaCaptura_data();
    void dataDaCaptura();
    void diferencaDigitada_data();
    void diferencaDigitada();
    void ladosAoAbrir_data();
    void ladosAoAbrir();
    void cancelarFechamentoMantemLigacao();

private:
    // A weighing of the partial-weighing category; with a trip when one is given. Returns its id.
    QVariant novaPesagem(const std::optional<Viagem>& viagem = std::nullopt);
    OrigemItem origem(data::Dataset& pesagem, const QVariant& arquivo = QVariant(), int permite = 0) const;
    // Shows the dialog on a new row (NovoRegistro) or on the current one (AlteraRegistro) and runs
    // acao once it is up and active; a dialog still open afterwards is closed, so a failed check
    // never leaves the test waiting in its modal loop.
    void roda(TF_BalancaDetalheItem& d, data::Dataset& itens, bool novo, const std::function<void()>& acao);
    QDateTime agoraNoServidor() const;

    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    fixture::IndicadorTcp indicador_;
    QStringList erros_;
    int placas_ = 0;
};

void TestBalancaDetalheItem::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(indicador_.escuta());
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QString::fromUtf8(kFixture));
    conn_ = db_->connect(testdb::operatorUser());
    // The session's clock far from the workstation's: a date taken from the workstation instead
    // of the server is hours away.
    const int local = QDateTime::currentDateTime().offsetFromUtc();
    conn_->exec(local < 10 * 3600 ? QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'")
                                  : QStringLiteral("SET TIME ZONE 'Pacific/Pago_Pago'"));
    DataModule_Library = new TDataModule_Library();
    DataModule_Library->Database1->attachHandle(conn_->handle());
    ui::setErrorHandler([this](const std::exception& e) { erros_ << QString::fromUtf8(e.what()); });
}

void TestBalancaDetalheItem::cleanupTestCase()
{
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestBalancaDetalheItem::init()
{
    erros_.clear();
    indicador_.silencio();
}

void TestBalancaDetalheItem::cleanup()
{
    QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join(QLatin1Char('\n'))));
}

QVariant TestBalancaDetalheItem::novaPesagem(const std::optional<Viagem>& viagem)
{
    const QString placa = QStringLiteral("ITE%1").arg(++placas_, 4, 10, QLatin1Char('0'));
    // fixture rows, written as the owner (the operator's own writes go through the windows)
    const auto dono = db_->connect();
    const QVariant id = scalar(*dono, QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa)"
        " VALUES (nextval('valmo_pec.sq_pesagem'), :placa, 'SP', 0, 15000, 4, localtimestamp(0), 1) RETURNING id_pesagem"),
        {{QStringLiteral("placa"), placa}});
    if (viagem)
        scalar(*dono, QStringLiteral(
            "INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, usuario_saida,"
            "                                    data_entrada, peso_entrada, justificativa, usuario_justificativa)"
            " VALUES (nextval('valmo_pec.sq_pesagem_item'), :id, localtimestamp(0) - interval '1 hour', :saida, 'OUTRO',"
            "         CAST(:dataEntrada AS timestamp), :entrada, CAST(:justificativa AS varchar),"
            "         CASE WHEN CAST(:justificativa AS varchar) IS NULL THEN NULL ELSE 'SUPERVISOR1' END)"
            " RETURNING id_pesagem_item"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("saida"), viagem->saida},
             {QStringLiteral("entrada"), viagem->entrada},
             {QStringLiteral("dataEntrada"), viagem->dataEntrada},
             {QStringLiteral("justificativa"), viagem->justificativa.isEmpty() ? QVariant() : QVariant(viagem->justificativa)}});
    return id;
}

OrigemItem TestBalancaDetalheItem::origem(data::Dataset& pesagem, const QVariant& arquivo, int permite) const
{
    // routine "G" over TCP: start character 2, stability "E" at 2, six weight digits from 3
    scale::TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = indicador_.porta();
    p.TipoRotinaBalanca = QStringLiteral("G");
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioPeso = 3;
    p.PosicoesInicioEstab = 2;
    p.TamanhoString = 6;
    p.CaracterEstab = QStringLiteral("E");
    p.QuantidadeVerificacaoPeso = 3;
    p.TempoEspera = 50;
    OrigemItem o;
    o.arquivoBalancao = arquivo;
    o.permiteAlterarPeso = permite;
    o.parametros = p;
    o.pesagem = &pesagem;
    return o;
}

void TestBalancaDetalheItem::roda(TF_BalancaDetalheItem& d, data::Dataset& itens, bool novo, const std::function<void()>& acao)
{
    ui::WhenShown quando(d.objectName(), [&](QWidget*) {
        auto fecha = qScopeGuard([&] {
            if (d.isVisible())
                d.done(QDialog::Rejected);
        });
        d.activateWindow();
        QTRY_VERIFY(d.isActiveWindow());
        acao();
    });
    if (novo)
        d.NovoRegistro(itens);
    else
        d.AlteraRegistro(itens);
    QVERIFY(quando.fired());
    QVERIFY(!itens.isEditing());
}

QDateTime TestBalancaDetalheItem::agoraNoServidor() const
{
    return scalar(*conn_, QStringLiteral("SELECT localtimestamp(0)")).toDateTime();
}

// The scale moves after a stable reading: the exit capture is refused with a message and takes
// nothing (never the older stable weight); once stable again it takes the weight shown.
void TestBalancaDetalheItem::capturaComBalancaEmMovimento()
{
    const QVariant id = novaPesagem();
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    d.setOrigem(origem(pesagem.ds));
    ui::ScriptedMessages mensagens;
    indicador_.peso(30000);
    bool passou = false;
    roda(d, itens.ds, true, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(d.Numero() == 30000.0, 5000);
        indicador_.peso(44000, false);
        QTRY_VERIFY_WITH_TIMEOUT(d.lblPesoBruto->text() == QStringLiteral("44.000") && !d.lblPesoBruto->property("estavel").toBool(),
                                 5000);
        QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(mensagens.texts(), QStringList{captura::mensagemPesoInstavel()});
        QVERIFY(itens.ds.value(QStringLiteral("PESO_SAIDA")).isNull() || itens.ds.value(QStringLiteral("PESO_SAIDA")).toDouble() == 0);
        indicador_.peso(44000);
        QTRY_VERIFY_WITH_TIMEOUT(d.Numero() == 44000.0, 5000);
        QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(itens.ds.value(QStringLiteral("PESO_SAIDA")).toDouble(), 44000.0);
        mensagens.answer(ui::Button::No);
        d.close();
        passou = true;
    });
    QVERIFY(passou);
}

// A new trip: the exit weight from the live scale once the display turns green (Alt+B), stamped
// with the server's date and the user, saved with Ctrl+S. The link is the dialog's from its show
// to its close, and the entry side stays closed on a new row.
void TestBalancaDetalheItem::capturaDaLigacao()
{
    const QVariant id = novaPesagem();
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    d.setOrigem(origem(pesagem.ds));
    ui::ScriptedMessages mensagens;
    indicador_.peso(30000);
    bool passou = false;
    roda(d, itens.ds, true, [&] {
        QVERIFY(d.ligacao()->aberta());
        QCOMPARE(d.txtPesagem->text(), id.toString());
        QCOMPARE(d.txtPlaca->text(), pesagem.ds.value(QStringLiteral("Placa")).toString());
        QVERIFY(d.btnPesoBrutoSaida->isEnabled());
        QVERIFY(!d.btnPesoBrutoEntrada->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(d.lblPesoBruto->property("estavel").toBool(), 5000);
        QCOMPARE(d.lblPesoBruto->text(), QStringLiteral("30.000"));
        QCOMPARE(corDoTexto(d.lblPesoBruto), QColor(Qt::green));
        QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);   // a mnemonic clicks its button a moment later
        QTRY_COMPARE(itens["PESO_SAIDA"].toDouble(), 30000.0);
        QCOMPARE(itens["USUARIO_SAIDA"].toString(), testdb::operatorUser());
        QVERIFY2(qAbs(itens["DATA_SAIDA"].toDateTime().secsTo(agoraNoServidor())) <= 60,
                 qPrintable(itens["DATA_SAIDA"].toDateTime().toString(Qt::ISODate)));
        QCOMPARE(itens["DIFERENCA"].toDouble(), 30000.0);
        QCOMPARE(d.txtDiferenca->text(), QStringLiteral("30.000"));
        QVERIFY(itens["PESO_ENTRADA"].isNull());
        QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
        passou = true;
    });
    QVERIFY(passou);
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    QVERIFY(!d.isVisible());
    QVERIFY(!d.ligacao()->aberta());
    QTRY_COMPARE(indicador_.conectados(), 0);   // the indicator sees the connection go
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT peso_saida FROM valmo_pec.pesagem_item WHERE id_pesagem = :id"),
                    {{QStringLiteral("id"), id}}).toDouble(), 30000.0);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT usuario_saida FROM valmo_pec.pesagem_item WHERE id_pesagem = :id"),
                    {{QStringLiteral("id"), id}}).toString(), testdb::operatorUser());
    // the capture trail holds the trip's exit, from the indicator, stable, tied to the trip
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT string_agg(concat_ws(' ', c.peso, c.origem, c.valor::numeric(15,0), c.estavel,"
                                           "       c.id_pesagem_item = i.id_pesagem_item), '; ')"
                                           "  FROM valmo_pec.pesagem_captura c JOIN valmo_pec.pesagem_item i ON i.id_pesagem = c.id_pesagem"
                                           " WHERE c.id_pesagem = :id"),
                    {{QStringLiteral("id"), id}}).toString(),
             QStringLiteral("ITEM_SAIDA BALANCA 30000 1 t"));
}

void TestBalancaDetalheItem::leituraDeOutraExibicaoNaoConta_data()
{
    QTest::addColumn<bool>("repeticao");   // stable by repetition, not by the indicator's character
    QTest::newRow("estabilidade do indicador") << false;
    QTest::newRow("estabilidade por repetição") << true;
}

// A stable weight read at an earlier showing (the truck that was on the scale then) is gone: the
// next showing captures only what its own link reads as stable, here nothing (0 kg). Where the
// repetitions of a weight make it stable, they are counted again from the showing: one frame of
// the same weight is not stable, and a capture on it is refused.
void TestBalancaDetalheItem::leituraDeOutraExibicaoNaoConta()
{
    QFETCH(bool, repeticao);
    const QVariant id = novaPesagem(Viagem{30000, 0, {}, {}});
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    OrigemItem o = origem(pesagem.ds);
    o.parametros.UtilizaEstabilizacaoBalanca = repeticao ? 0 : 1;
    d.setOrigem(o);
    ui::ScriptedMessages mensagens;
    indicador_.peso(25000);
    roda(d, itens.ds, false, [&] {
        QTRY_COMPARE_WITH_TIMEOUT(d.Numero(), 25000.0, 5000);
        QTest::keyClick(&d, Qt::Key_Escape);   // closed without a capture
    });
    QVERIFY(!d.isVisible());
    QVERIFY(!d.ligacao()->aberta());
    // nothing changed: no question when it closed (the difference it computed is the query's)
    QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));

    indicador_.silencio();   // the truck drove off
    QTRY_COMPARE(indicador_.conectados(), 0);
    roda(d, itens.ds, false, [&] {
        QVERIFY(d.ligacao()->aberta());
        if (repeticao) {
            QTRY_COMPARE(indicador_.conectados(), 1);
            indicador_.umQuadro(25000, false);
            QTRY_COMPARE(d.lblPesoBruto->text(), QStringLiteral("25.000"));
        }
        QTest::keyClick(&d, Qt::Key_E, Qt::AltModifier);
        if (repeticao) {
            // one frame is no stable reading yet: the capture is refused and takes nothing
            QTRY_COMPARE(mensagens.texts(), QStringList{captura::mensagemPesoInstavel()});
            QVERIFY(itens["USUARIO_ENTRADA"].isNull());
            QCOMPARE(itens["PESO_ENTRADA"].toDouble(), 0.0);
            return;
        }
        QTRY_VERIFY(!itens["USUARIO_ENTRADA"].isNull());
        QCOMPARE(itens["PESO_ENTRADA"].toDouble(), 0.0);
        QVERIFY(!itens["DATA_ENTRADA"].isNull());
    });
}

void TestBalancaDetalheItem::arquivo_data()
{
    QTest::addColumn<QByteArray>("conteudo");   // null: no file
    QTest::addColumn<double>("peso");
    QTest::addColumn<bool>("lido");

    QTest::newRow("seis caracteres") << QByteArray("001500\r\n") << 1500.0 << true;
    QTest::newRow("oito caracteres: do primeiro") << QByteArray("  00150099  \n") << 1500.0 << true;
    QTest::newRow("nove caracteres: do quarto") << QByteArray("ST,001500\nST,009990\n") << 1500.0 << true;
    QTest::newRow("não é número") << QByteArray("PESO: ?\n") << 0.0 << false;
    QTest::newRow("vazio") << QByteArray("") << 0.0 << false;
    QTest::newRow("sem arquivo") << QByteArray() << 0.0 << false;
}

// The entry weight from the weight file: taken and the file gone; an unreadable file gone too,
// the weight and its date as they were, the user stamped, no message; no file: its warning and
// nothing changes. The link is not opened at such a station.
void TestBalancaDetalheItem::arquivo()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(double, peso);
    QFETCH(bool, lido);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("peso.txt"));
    if (!conteudo.isNull()) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    const QVariant id = novaPesagem(Viagem{30000, 0, {}, {}});
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    d.setOrigem(origem(pesagem.ds, caminho));
    ui::ScriptedMessages mensagens;
    roda(d, itens.ds, false, [&] {
        QVERIFY(!d.ligacao()->aberta());
        QVERIFY(d.btnPesoBrutoEntrada->isEnabled());
        d.btnPesoBrutoEntrada->click();
        QCOMPARE(itens["PESO_ENTRADA"].toDouble(), peso);
        QCOMPARE(itens["DATA_ENTRADA"].isNull(), !lido);
        QCOMPARE(itens["DIFERENCA"].toDouble(), 30000.0 - peso);
        QVERIFY(!QFile::exists(caminho));
        if (conteudo.isNull()) {
            QCOMPARE(mensagens.texts(), QStringList{captura::mensagemArquivoNaoEncontrado(caminho)});
            QCOMPARE(mensagens.shown().front().icon, ui::Icon::Warning);
            QVERIFY(itens["USUARIO_ENTRADA"].isNull());
            QVERIFY(!registroModificado(&itens.ds));
        } else {
            QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
            QCOMPARE(itens["USUARIO_ENTRADA"].toString(), testdb::operatorUser());
        }
        QCOMPARE(itens["PESO_SAIDA"].toDouble(), 30000.0);
    });
}

void TestBalancaDetalheItem::dataDaCaptura_data()
{
    QTest::addColumn<int>("permite");
    QTest::addColumn<QVariant>("dataNaLinha");   // DATA_ENTRADA as the row holds it
    QTest::addColumn<QString>("digitada");       // typed in the date edit before the capture
    QTest::addColumn<QVariant>("esperada");      // null: the server's date

    const QVariant naLinha(hora("2024-02-01 10:30"));
    QTest::newRow("permite 1, data digitada") << 1 << QVariant() << QStringLiteral("050320240815")
                                              << QVariant(hora("2024-03-05 08:15"));
    QTest::newRow("permite 1, data da linha") << 1 << naLinha << QString() << naLinha;
    QTest::newRow("permite 1, sem data") << 1 << QVariant() << QString() << QVariant();
    QTest::newRow("permite 0, data da linha") << 0 << naLinha << QString() << QVariant();
}

// A capture keeps the date in the side's date edit (typed and not yet left, or held by the row)
// only when the user may type weights; otherwise, and with an empty edit, the server's date.
void TestBalancaDetalheItem::dataDaCaptura()
{
    QFETCH(int, permite);
    QFETCH(QVariant, dataNaLinha);
    QFETCH(QString, digitada);
    QFETCH(QVariant, esperada);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("peso.txt"));
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("001500\n");
    }
    const QVariant id = novaPesagem(Viagem{30000, 0, {}, dataNaLinha});
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    d.setOrigem(origem(pesagem.ds, caminho, permite));
    ui::ScriptedMessages mensagens;
    roda(d, itens.ds, false, [&] {
        QCOMPARE(d.edtDataEntrada->isEnabled(), permite == 1);
        QCOMPARE(d.edtPesoBrutoEntrada->isReadOnly(), permite != 1);
        if (!digitada.isEmpty()) {
            d.edtDataEntrada->setFocus();
            d.edtDataEntrada->home(false);
            QTest::keyClicks(d.edtDataEntrada, digitada);
        }
        d.btnPesoBrutoEntrada->click();
        QCOMPARE(itens["PESO_ENTRADA"].toDouble(), 1500.0);
        const QDateTime data = itens["DATA_ENTRADA"].toDateTime();
        if (esperada.isNull())
            QVERIFY2(qAbs(data.secsTo(agoraNoServidor())) <= 60, qPrintable(data.toString(Qt::ISODate)));
        else
            QCOMPARE(data, esperada.toDateTime());
        QVERIFY2(mensagens.shown().empty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    });
}

void TestBalancaDetalheItem::diferencaDigitada_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<double>("diferenca");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("zero em azul") << QStringLiteral("30000") << 0.0 << QColor(Qt::darkBlue);
    QTest::newRow("-1 em vermelho") << QStringLiteral("30001") << -1.0 << QColor(Qt::red);
    QTest::newRow("positiva em azul") << QStringLiteral("29000") << 1000.0 << QColor(Qt::darkBlue);
}

// A weight typed by hand updates the difference and its colour as the edit is left.
void TestBalancaDetalheItem::diferencaDigitada()
{
    QFETCH(QString, entrada);
    QFETCH(double, diferenca);
    QFETCH(QColor, cor);
    const QVariant id = novaPesagem(Viagem{30000, 0, {}, {}});
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    d.setOrigem(origem(pesagem.ds, QStringLiteral("/nenhum/peso.txt"), 1));
    ui::ScriptedMessages mensagens;
    roda(d, itens.ds, false, [&] {
        QCOMPARE(corDoTexto(d.txtDiferenca), QColor(Qt::darkBlue));
        QVERIFY(!d.edtPesoBrutoEntrada->isReadOnly());
        d.edtPesoBrutoEntrada->setFocus();
        d.edtPesoBrutoEntrada->selectAll();
        QTest::keyClicks(d.edtPesoBrutoEntrada, entrada);
        QTest::keyClick(d.edtPesoBrutoEntrada, Qt::Key_Tab);
        QCOMPARE(itens["PESO_ENTRADA"].toDouble(), entrada.toDouble());
        QCOMPARE(itens["DIFERENCA"].toDouble(), diferenca);
        QCOMPARE(corDoTexto(d.txtDiferenca), cor);
        QVERIFY(mensagens.shown().empty());
    });
}

void TestBalancaDetalheItem::ladosAoAbrir_data()
{
    QTest::addColumn<bool>("novo");
    QTest::addColumn<double>("entrada");
    QTest::addColumn<QString>("justificativa");
    QTest::addColumn<bool>("saidaAberta");
    QTest::addColumn<bool>("entradaAberta");
    QTest::newRow("novo: só a saída") << true << 0.0 << QString() << true << false;
    QTest::newRow("saída feita: só a entrada") << false << 0.0 << QString() << false << true;
    QTest::newRow("justificada: nenhum") << false << 26000.0 << QStringLiteral("Chuva na carga") << false << false;
}

// The sides a row opens with, for a user who may type weights: a closed side takes no capture,
// its weight edit is read-only on the button face and its date edit disabled.
void TestBalancaDetalheItem::ladosAoAbrir()
{
    QFETCH(bool, novo);
    QFETCH(double, entrada);
    QFETCH(QString, justificativa);
    QFETCH(bool, saidaAberta);
    QFETCH(bool, entradaAberta);
    const QVariant id = novo ? novaPesagem() : novaPesagem(Viagem{30000, entrada, justificativa, {}});
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    d.setOrigem(origem(pesagem.ds, QStringLiteral("/nenhum/peso.txt"), 1));
    ui::ScriptedMessages mensagens;
    roda(d, itens.ds, novo, [&] {
        const QColor botao = QApplication::palette().color(QPalette::Button);
        const QColor janela = QApplication::palette().color(QPalette::Base);
        auto confere = [&](QToolButton* b, ui::DbEdit* peso, ui::DbDateEdit* data, bool aberto) {
            QCOMPARE(b->isEnabled(), aberto);
            QCOMPARE(peso->isReadOnly(), !aberto);
            QCOMPARE(peso->palette().color(QPalette::Base), aberto ? janela : botao);
            QCOMPARE(data->isEnabled(), aberto);
        };
        confere(d.btnPesoBrutoSaida, d.edtPesoBrutoSaida, d.edtDataSaida, saidaAberta);
        confere(d.btnPesoBrutoEntrada, d.edtPesoBrutoEntrada, d.edtDataEntrada, entradaAberta);
        // the caret on the open side's capture, on the justification when no side is open
        QWidget* foco = saidaAberta ? d.btnPesoBrutoSaida : entradaAberta ? static_cast<QWidget*>(d.btnPesoBrutoEntrada) : d.edtJustificativa;
        QCOMPARE(d.focusWidget(), foco);
        QVERIFY(d.edtJustificativa->isReadOnly());
        QCOMPARE(d.edtJustificativa->toPlainText(), justificativa);
        QCOMPARE(d.txtUsuario->text(), justificativa.isEmpty() ? QString() : QStringLiteral("SUPERVISOR1"));
        QVERIFY(!d.B_Novo->isVisible());
        QVERIFY(d.B_Grava->isVisible());
        QVERIFY(d.B_Sair->isVisible());
    });
    QVERIFY(mensagens.shown().empty());
}

// Cancel in the close question keeps the window, and with it the link, open; No closes both and
// the row keeps what the database has.
void TestBalancaDetalheItem::cancelarFechamentoMantemLigacao()
{
    const QVariant id = novaPesagem(Viagem{30000, 0, {}, {}});
    Pesagem pesagem(*conn_, id);
    Itens itens(*conn_, id);
    TF_BalancaDetalheItem d;
    d.setOrigem(origem(pesagem.ds));
    ui::ScriptedMessages mensagens;
    indicador_.peso(26500);
    bool passou = false;
    roda(d, itens.ds, false, [&] {
        QTRY_COMPARE_WITH_TIMEOUT(d.Numero(), 26500.0, 5000);
        QTest::keyClick(&d, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(itens["PESO_ENTRADA"].toDouble(), 26500.0);
        QCOMPARE(itens["DIFERENCA"].toDouble(), 3500.0);
        mensagens.answer(ui::Button::Cancel);   // "Dados alterados. Deseja gravar o registro?"
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(mensagens.texts(), QStringList{TF_DetailGrid5::IDS_1()});
        QVERIFY(d.isVisible());
        QVERIFY(d.ligacao()->aberta());
        QTRY_COMPARE_WITH_TIMEOUT(d.Numero(), 26500.0, 5000);   // still reading
        mensagens.answer(ui::Button::No);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        passou = true;
    });
    QVERIFY(passou);
    QVERIFY(!d.ligacao()->aberta());
    QTRY_COMPARE(indicador_.conectados(), 0);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT peso_entrada FROM valmo_pec.pesagem_item WHERE id_pesagem = :id"),
                    {{QStringLiteral("id"), id}}).toDouble(), 0.0);
}

QTEST_MAIN(TestBalancaDetalheItem)
#include "tst_balancadetalheitem.moc"

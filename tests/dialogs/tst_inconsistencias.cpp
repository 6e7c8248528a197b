// The accounting inconsistency listing as the error window drives it: a posting that really fails
// inside a save (the demo's posting, switched on) carries its inconsistencies past the rollback,
// they are listed in date and kind order, printed whole, and cleared on every path; another
// session's are never listed.
#include "dialogs/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_Preview.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "host/U_VALMO.h"
#include "platform/data/Dataset.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/TestHooks.h"
#include "support/Pdf.h"
#include "support/TestDb.h"

#include <QFile>
#include <QFileDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using testdb::scalar;

// Drives the accounting inconsistency listing through TF_Erro::Translate. A save on weighing 1,
// with the demo posting's failure switched on, raises a database error whose inconsistencies
// Translate records and hands to the listing hook, which opens
// TF_ProcessarContabilizacaoInconsistencia over this session's rows. The tests check grid order,
// the company and period fields, the 250-character cut in the grid against the whole text in the
// PDF, deletion of the rows whether the listing returns or throws, and that rows from another
// connection stay out. initTestCase builds the shared state: one operator connection, the global
// DataModule_Library and F_Erro. init puts the real hook back before each test.
class TestInconsistencias : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void semInconsistenciaNadaMostra();
    void saveQueFalhaListaEmOrdemELimpa();
    void listagemQueFalhaAindaLimpa();
    void descricaoLongaCortadaNaGradeInteiraNoRelatorio();
    void outraSessaoNuncaListada();

private:
    // A save that closes weighing 1 with the demo posting switched on: the database error it
    // raises (the transaction rolled back).
    data::DbError falhaDeGravacao();
    // Counts the inconsistency rows visible on conn_, the operator's session; every test that
    // lists expects 0 once Translate has returned.
    int linhasDaSessao() const;
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    // Owned here and also published as the global F_Erro; cleanupTestCase deletes it and nulls the
    // global.
    TF_Erro* erro_ = nullptr;
    // Holds the PDF saved by descricaoLongaCortadaNaGradeInteiraNoRelatorio; the directory goes
    // away with the test object.
    QTemporaryDir dir_;
};

void TestInconsistencias::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    db_ = std::make_unique<testdb::TestDatabase>(testdb::Empresas::ComoCadastradas);
    // Loads the demo posting script; the UPDATE setting falhar = true at the end of the next batch
    // switches its failure on, and that is what makes falhaDeGravacao's UPDATE raise.
    QFile demo(testdb::sourceDir() + QStringLiteral("/db/demo/contabilizacao.sql"));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    db_->exec(QString::fromUtf8(demo.readAll()));
    // One company, the operator's right to it, one category and weighing 1 with tara 0, so the
    // save in falhaDeGravacao has something to close; %1 becomes the operator's login.
    db_->exec(QStringLiteral(
        "INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');"
        "INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1);"
        "INSERT INTO valmo.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1);"
        "INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Expedição');"
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,"
        "                               codigo_empresa, cancelado, transportadora)"
        "     VALUES (1, 'ABC 1234', 40000, 0, 0, 1, current_date, 1, 0, 'Transportes Andes');"
        "UPDATE valmo_fis.demo_contabilizacao SET falhar = true;")
                  .arg(testdb::operatorUser()));
    conn_ = db_->connect(testdb::operatorUser());
    // Company 1 becomes current for the session before any dataset or posting runs on it.
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    DataModule_Library = new TDataModule_Library();
    // The data module works on conn_'s own handle, so the dialog's datasets and linhasDaSessao see
    // the same session's rows.
    DataModule_Library->Database1->attachHandle(conn_->handle());
    erro_ = new TF_Erro();
    F_Erro = erro_;
    // The report gets an empty logo, so printing needs no image file.
    TF_Relatorio_Default5::leitorLogotipo() = [] { return QImage(); };
}

void TestInconsistencias::cleanupTestCase()
{
    // Teardown runs in reverse of setup: hook first, then the error window, the data module, the
    // connection it borrows, and the database last.
    TF_Erro::listagemInconsistencias() = nullptr;
    delete erro_;
    F_Erro = nullptr;
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestInconsistencias::init()
{
    // Reinstalled before every test because listagemQueFalhaAindaLimpa replaces the hook with one
    // that throws.
    TF_Erro::listagemInconsistencias() = [] { TF_ProcessarContabilizacaoInconsistencia::listaInconsistencias(); };
}

// Both paths end in ROLLBACK, so weighing 1 keeps tara 0 and each test can make the same save fail
// again. With no exception it returns an error with an empty code and "the save did not fail",
// which the callers' checks then reject.
data::DbError TestInconsistencias::falhaDeGravacao()
{
    conn_->exec(QStringLiteral("BEGIN"));
    try {
        // tara 15000 and peso_liquido 25000 = 40000 − 15000; this is the write the switched-on
        // demo posting refuses.
        conn_->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET tara = 15000, peso_liquido = 25000 WHERE id_pesagem = 1"));
    } catch (const data::DbError& e) {
        conn_->exec(QStringLiteral("ROLLBACK"));
        // The error outlives the rollback and still carries the inconsistencies the posting noted.
        return e;
    }
    conn_->exec(QStringLiteral("ROLLBACK"));
    return data::DbError(QString(), QStringLiteral("the save did not fail"));
}

int TestInconsistencias::linhasDaSessao() const
{
    return scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_fis.inconsistencia_contabilizacao")).toInt();
}

// A posting that fails with nothing noted: no window at all, and nothing left behind.
void TestInconsistencias::semInconsistenciaNadaMostra()
{
    // Both hooks close whatever opens, so a wrong window cannot block the test; fired() then tells
    // which ones appeared.
    ui::WhenShown janela(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [](QWidget* w) { w->close(); });
    ui::WhenShown erro(QStringLiteral("F_Erro"), [](QWidget* w) { w->close(); });
    // A CTB_ONLINE error whose detail lists no inconsistencies at all.
    erro_->Translate(nullptr, data::DbError(QStringLiteral("P0001"), QStringLiteral("CTB_ONLINE: lançamento sem itens"),
                                            QStringLiteral("CTB_ONLINE_INCONSISTENCIAS=[]")));
    // Lets any window Translate queued actually show before fired() is read.
    QCoreApplication::processEvents();
    QVERIFY(!janela.fired());
    QVERIFY(!erro.fired());
    QCOMPARE(linhasDaSessao(), 0);
}

void TestInconsistencias::saveQueFalhaListaEmOrdemELimpa()
{
    const data::DbError e = falhaDeGravacao();
    QVERIFY2(e.message().contains(QLatin1String("CTB_ONLINE")), qPrintable(e.fullText()));
    // the rollback took the posting's own notes with it
    QCOMPARE(scalar(*db_->connect(), QStringLiteral("SELECT count(*) FROM valmo_fis.inconsistencia_contabil_pendente")).toInt(), 0);
    QStringList especies, documentos;
    QString empresa, periodo;
    // Runs while the listing is on screen: copies rows, company, period and title into locals,
    // then Escape closes it so Translate can go on and clear the rows.
    ui::WhenShown janela(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&](QWidget* w) {
        auto* j = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        QVERIFY(j);
        ui::DatasetModel* m = j->cxGrid1DBTableView1->gridModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            especies << m->data(m->index(r, m->columnOf(QStringLiteral("especie"))), Qt::DisplayRole).toString();
            documentos << m->data(m->index(r, m->columnOf(QStringLiteral("documento"))), Qt::DisplayRole).toString();
        }
        empresa = j->sEmpresaContabil;
        periodo = j->sPeriodoContabil;
        QCOMPARE(j->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
        QTest::keyClick(j, Qt::Key_Escape);
    });
    ui::WhenShown erro(QStringLiteral("F_Erro"), [](QWidget* w) { w->close(); });
    erro_->Translate(nullptr, e);
    QVERIFY(janela.fired());
    // A shown listing takes the place of the error window.
    QVERIFY(!erro.fired());
    QCOMPARE(especies, (QStringList{QStringLiteral("FRETE"), QStringLiteral("PESAGEM")}));   // same time: by kind
    // Documents follow the same order as the kinds above them.
    QCOMPARE(documentos, (QStringList{QStringLiteral("Placa ABC 1234"), QStringLiteral("Pesagem 1")}));
    QCOMPARE(empresa, QStringLiteral("FRIGORíFICO UM"));   // retornaNomeEmpresa: a-z only
    const QString hoje = retornaDataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    // Server date at both ends, each dd/MM/yyyy, joined by " a ".
    QCOMPARE(periodo, hoje + QStringLiteral(" a ") + hoje);
    // Rows are gone once the listing has closed.
    QCOMPARE(linhasDaSessao(), 0);
}

// The listing fails: the error is shown after all, and the inconsistencies are cleared anyway.
void TestInconsistencias::listagemQueFalhaAindaLimpa()
{
    int chamadas = 0;
    // Counts its calls, checks the two rows are already there when it runs, then throws.
    TF_Erro::listagemInconsistencias() = [&] {
        ++chamadas;
        QCOMPARE(linhasDaSessao(), 2);   // recorded before the listing runs
        throw std::runtime_error("a listagem falhou");
    };
    ui::WhenShown erro(QStringLiteral("F_Erro"), [](QWidget* w) { w->close(); });
    erro_->Translate(nullptr, falhaDeGravacao());
    QCOMPARE(chamadas, 1);
    // The throw makes Translate fall back to F_Erro, with the exception's text in the technical
    // message.
    QVERIFY(erro.fired());
    QVERIFY(erro_->sMensagemTecnica.contains(QLatin1String("a listagem falhou")));
    // Cleared on the failing path too.
    QCOMPARE(linhasDaSessao(), 0);
}

void TestInconsistencias::descricaoLongaCortadaNaGradeInteiraNoRelatorio()
{
    QString descricao;
    // Pieces of 9 characters ("conta000 ", "conta001 ", …) until at least 280; cut to 280, then
    // the 10-character marker and 10 x's make 280 + 10 + 10 = 300, with the marker past the grid's
    // 250.
    for (int i = 0; descricao.size() < 280; ++i)
        descricao += QStringLiteral("conta%1 ").arg(i, 3, 10, QLatin1Char('0'));
    descricao = descricao.left(280) + QStringLiteral("FIMDOTEXTO") + QString(10, QLatin1Char('x'));
    QCOMPARE(descricao.size(), 300);
    // Records one row straight on conn_ in the same format the error detail uses, without going
    // through Translate.
    scalar(*conn_, QStringLiteral("SELECT pkg_inconsistencia_contabil.grava_inconsistencia(:d)"),
           {{QStringLiteral("d"),
             QStringLiteral("CTB_ONLINE_INCONSISTENCIAS=[{\"codigo_empresa\":1,\"data\":\"2026-12-16T10:00:00\",\"chave\":7,"
                            "\"especie\":\"NF\",\"documento\":\"Nota 10\",\"descricao_erro\":\"%1\"}]")
                 .arg(descricao)}});
    const QString pdf = dir_.filePath(QStringLiteral("inconsistencias.pdf"));
    {
        // Built directly; its grid already holds the row right after construction.
        TF_ProcessarContabilizacaoInconsistencia j;
        ui::DatasetModel* m = j.cxGrid1DBTableView1->gridModel();
        QCOMPARE(m->rowCount(), 1);
        const QString naGrade = m->data(m->index(0, m->columnOf(QStringLiteral("descricao"))), Qt::DisplayRole).toString();
        // Only the first 250 characters reach the grid, so the marker is not there.
        QCOMPARE(naGrade, descricao.left(250));
        // printed through the preview, saved as PDF from there
        ui::WhenShown preview(QStringLiteral("F_Preview"), [&](QWidget* w) {
            // Preview opened from the print button; its save-as-PDF button opens dlgSalvaPdf,
            // which is given the path and accepted. The scope guard closes the preview even when a
            // check in here returns early, so the click can return.
            auto* p = qobject_cast<TF_Preview*>(w);
            auto fecha = qScopeGuard([p] { p->close(); });
            ui::WhenShown arquivo(QStringLiteral("dlgSalvaPdf"), [&](QWidget* d) {
                qobject_cast<QFileDialog*>(d)->selectFile(pdf);
                QMetaObject::invokeMethod(d, "accept");
            });
            p->B_SalvaPdf->click();
        });
        j.show();
        j.B_Imprime->click();
        QVERIFY(preview.fired());
    }
    // Deleted by hand because this path never runs Translate, which otherwise clears them; later
    // tests count from zero.
    conn_->exec(QStringLiteral("DELETE FROM valmo_fis.inconsistencia_contabilizacao"));
    // All whitespace is dropped since extracted PDF text may break anywhere; the description is
    // compared with its spaces removed too.
    const QString texto = testpdf::texto(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(texto.contains(QString(descricao).remove(QLatin1Char(' '))), qPrintable(texto));
    for (const char* s : {"RelaçãoInconsistênciasContabilização", "Empresa:FRIGORíFICOUM", "Período:", "Espécie", "Documento", "Pag.:1",
                          "Emissão:"})
        QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
}

// Rows another database session recorded are never listed here (and stay its own).
void TestInconsistencias::outraSessaoNuncaListada()
{
    // The supervisor's connection records a row of kind OUTRA before the operator's save fails.
    auto outra = db_->connect(testdb::supervisorUser());
    scalar(*outra, QStringLiteral("SELECT pkg_inconsistencia_contabil.grava_inconsistencia(:d)"),
           {{QStringLiteral("d"), QStringLiteral("CTB_ONLINE_INCONSISTENCIAS=[{\"codigo_empresa\":1,\"especie\":\"OUTRA\","
                                                 "\"descricao_erro\":\"de outra estação\"}]")}});
    QStringList listadas;
    ui::WhenShown janela(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&](QWidget* w) {
        auto* j = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        ui::DatasetModel* m = j->cxGrid1DBTableView1->gridModel();
        for (int r = 0; r < m->rowCount(); ++r)
            listadas << m->data(m->index(r, m->columnOf(QStringLiteral("especie"))), Qt::DisplayRole).toString();
        j->close();
    });
    erro_->Translate(nullptr, falhaDeGravacao());
    QVERIFY(janela.fired());
    QCOMPARE(listadas, (QStringList{QStringLiteral("FRETE"), QStringLiteral("PESAGEM")}));
    // The other session still sees only its own row afterwards: the listing neither showed nor
    // deleted it.
    QCOMPARE(scalar(*outra, QStringLiteral("SELECT string_agg(especie, ',') FROM valmo_fis.inconsistencia_contabilizacao")).toString(),
             QStringLiteral("OUTRA"));
}

// Slots run in their declared order, so the other session's row left by the last test is seen by
// no later one.
QTEST_MAIN(TestInconsistencias)
#include "tst_inconsistencias.moc"

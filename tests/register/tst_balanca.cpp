// The register window on fixture weighings: what opening shows, the search by the filter bar, the
// commands each tab allows, the columns each category shows, the station parameters of the
// session's company, and the colours of the closed and cancelled views.
#include "FixturePesagens.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "register/AvisoOutrasEstacoes.h"
#include "dialogs/U_LoginOrdemCompra.h"
#include "dialogs/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "platform/widgets/TestHooks.h"
#include "register/U_Balanca.h"
#include "support/LoginSupervisor.h"
#include "support/TestDb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using testdb::scalar;

// Test case for the weighing register window; each private slot is one test, run with the window
// opened fresh by abre and deleted again in cleanup.
class TestBalanca : public QObject {
    Q_OBJECT
private slots:
    // Runs once: builds the test database with the fixture weighings and opens the operator's
    // connection, which every test shares.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // Opening the window lists nothing until a category is chosen, but it already sets the
    // company, the date range and the station parameters.
    void aberturaNadaLista();
    // CheckBox3 is shown only when the billing calculation is METODO_C.
    void cabecalhoSoNoMetodoC();
    void buscaPelaBarra();
    // Rows name the date field, the text typed into it and the single message expected.
    void periodoInvalidoRecusado_data();
    void periodoInvalidoRecusado();
    // Rows give the tab index, the weighing numbers it lists for category 1, and whether delete
    // and cancel are enabled there.
    void abas_data();
    void abas();
    void pesoNuloContaComoZero();
    void ordemPeloTitulo();
    void colunasPorCategoria();
    void empresaDaSessaoNosParametros();
    // Rows give the tab, the weighing to look at and the text colour expected on its net weight.
    void coresDasVisoes_data();
    void coresDasVisoes();
    void semParametrosDaEstacao();
    void avisoDeOutraEstacao();
    void cancelaFechada();
    // Rows give the supervisor's employee flag, whether the login dialog is confirmed and the
    // messages expected.
    void liberaDivergenciaRecusada_data();
    void liberaDivergenciaRecusada();
    void liberaDivergencia_data();
    void liberaDivergencia();
    // End-to-end test that needs /usr/bin/python3 and the SMTP_SINK script given at build time.
    void liberacaoChegaAosSuperiores();

private:
    // Creates and shows a new window; every test calls it, and cleanup deletes what it leaves in
    // janela_.
    void abre();
    void escolheCategoria(int categoria);
    // Weighing numbers of MainTable in its current order, so sorting and tab changes can be
    // compared as lists.
    QList<int> numeros() const;
    // Moves MainTable to the record whose first field is id and reports whether the current record
    // now has that id.
    bool vaiPara(int id) const;
    // Owns the test database; it must outlive conn_, which cleanupTestCase resets first.
    std::unique_ptr<testdb::TestDatabase> db_;
    // The operator's session; DataModule_Library works through its handle, and
    // pkg_valmo.set_empresa on it picks the session's company.
    std::unique_ptr<data::Connection> conn_;
    // The window under test, or nullptr between tests; cleanup deletes it.
    TF_Balanca* janela_ = nullptr;
};

void TestBalanca::initTestCase()
{
    // Brazilian locale, so the expected strings match: dd/MM dates, "." for thousands and "," for
    // decimals (e.g. "2.950,000 Kg").
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    db_ = std::make_unique<testdb::TestDatabase>(testdb::Empresas::ComoCadastradas);
    // Loads the shared fixture weighings (101 to 110) that most tests expect by number.
    db_->exec(QString::fromUtf8(fixture::kPesagens));
    // Lets the operator see companies 1 and 2, gives company 2 a scale model but no station row,
    // and gives station ESTACAO1 of company 1 its own scale. %1 is the operator user in both rows.
    db_->exec(QStringLiteral("INSERT INTO valmo.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1), ('%1', 2);"
                             "INSERT INTO valmo.config_valmo (id) VALUES (1);"
                             "INSERT INTO valmo_pec.parametros (codigo_empresa, balanca) VALUES (2, 'toledo');"
                             "INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca)"
                             "     VALUES (1, 'ESTACAO1', 1, 'FILIZOLA')")
                  .arg(testdb::operatorUser()));
    conn_ = db_->connect(testdb::operatorUser());
    // Company 1 is the session's company; init sets it again before each test because
    // semParametrosDaEstacao switches to 2.
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
    DataModule_Library = new TDataModule_Library();
    // The library's global data module runs its queries through the operator's connection handle,
    // so the window and the test see the same session.
    DataModule_Library->Database1->attachHandle(conn_->handle());
    // The station name is given in lower case while the station row stores ESTACAO1;
    // aberturaNadaLista still expects that row to be found.
    setNomeComputador([] { return QStringLiteral("estacao1"); });
    // Any exception the widgets report is logged as a critical message, which QtTest turns into a
    // failure.
    ui::setErrorHandler([](const std::exception& e) { qCritical("unexpected error: %s", e.what()); });
}

void TestBalanca::cleanupTestCase()
{
    // The data module uses conn_'s handle, so it goes before the connection and the database are
    // released.
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestBalanca::init()
{
    // Restores company 1 as the session's company, whatever the previous test chose.
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
}

void TestBalanca::cleanup()
{
    // Deleting nullptr does nothing, so tests that never opened a window are fine here.
    delete janela_;
    janela_ = nullptr;
}

void TestBalanca::abre()
{
    janela_ = new TF_Balanca();
    // The global F_Balanca also points at this window, so code that reaches the form through that
    // global sees the one under test.
    F_Balanca = janela_;
    janela_->show();
    // Waits until the window is really on screen; the visibility checks (CheckBox3, lblAviso) and
    // the Ctrl+L and pixel tests depend on it.
    QVERIFY(QTest::qWaitForWindowExposed(janela_));
}

void TestBalanca::escolheCategoria(int categoria)
{
    // Setting the key alone does not search; clicking B_Localiza runs the search with the new
    // category.
    janela_->DBLookupComboBox2->setKeyValue(categoria);
    QTest::mouseClick(janela_->B_Localiza, Qt::LeftButton);
}

QList<int> TestBalanca::numeros() const
{
    QList<int> n;
    data::Dataset* ds = janela_->MainTable;
    for (int r = 0; r < ds->recordCount(); ++r)
        n << ds->value(r, ds->fieldIndex(QStringLiteral("Número Pesagem"))).toInt();
    return n;
}

void TestBalanca::aberturaNadaLista()
{
    abre();
    // The query is open even though no row matches, since no category is chosen yet.
    QVERIFY(janela_->MainTable->isActive());
    QVERIFY(janela_->MainTable->isEmpty());
    QCOMPARE(janela_->DBLookupComboBox1->text(), QString::fromUtf8("( 01) Frigorífico Um"));
    QCOMPARE(janela_->DBLookupComboBox2->text(), QString());
    // The default range comes from the server's date: from seven days before it up to that day.
    const QDate hoje = retornaDataServidor().date();
    QCOMPARE(janela_->AdrockDateTimeEdit1->date(), hoje.addDays(-7));
    QCOMPARE(janela_->AdrockDateTimeEdit2->date(), hoje);
    QCOMPARE(janela_->PageControl1->currentIndex(), 0);
    QVERIFY(!janela_->btnCancela->isEnabled());
    QVERIFY(!janela_->b_excel->isEnabled());
    // The station row inserted in initTestCase matched, so the station's own scale FILIZOLA is
    // used.
    QVERIFY(janela_->parametroPeriferico.Parametrizado);
    QCOMPARE(janela_->parametroPeriferico.Balanca, QStringLiteral("FILIZOLA"));
    // No notice from other stations at opening.
    QVERIFY(!janela_->lblAviso->isVisible());
    // F5 searches again: with no category chosen, still nothing
    QTest::keyClick(janela_, Qt::Key_F5);
    QVERIFY(janela_->MainTable->isEmpty());
}

void TestBalanca::cabecalhoSoNoMetodoC()
{
    db_->exec(QStringLiteral("UPDATE valmo.config_valmo SET calculo_faturamento = 'METODO_C'"));
    abre();
    // Checked in a fresh window each time, since the setting is read when the window opens.
    QVERIFY(janela_->CheckBox3->isVisible());
    // The window is deleted by hand so that abre can open a second one; cleanup then deletes only
    // that one.
    delete janela_;
    janela_ = nullptr;
    db_->exec(QStringLiteral("UPDATE valmo.config_valmo SET calculo_faturamento = 'METODO_A'"));
    abre();
    QVERIFY(!janela_->CheckBox3->isVisible());
}

// A category takes effect at the next search; the dates of the bar bound the list.
void TestBalanca::buscaPelaBarra()
{
    abre();
    janela_->DBLookupComboBox2->setKeyValue(1);
    QVERIFY(janela_->MainTable->isEmpty());   // no search yet
    QTest::mouseClick(janela_->B_Localiza, Qt::LeftButton);
    // Category 1 within the default last seven days: 106 and 101, highest number first.
    QCOMPARE(numeros(), (QList<int>{106, 101}));
    // Exporting becomes possible once the list has rows.
    QVERIFY(janela_->b_excel->isEnabled());
    // Moving the start forty days back brings 108 into the list; F5 searches again with the new
    // range.
    janela_->AdrockDateTimeEdit1->setValue(QDate::currentDate().addDays(-40));
    QTest::keyClick(janela_, Qt::Key_F5);
    QCOMPARE(numeros(), (QList<int>{108, 106, 101}));
    janela_->DBLookupComboBox2->setKeyValue(2);
    // The new category counts only at the next search, here through F5.
    QTest::keyClick(janela_, Qt::Key_F5);
    QCOMPARE(numeros(), (QList<int>{109}));
}

// A date of the range that is empty or no date is refused with a word and the focus on it; the
// list stays as it was.
void TestBalanca::periodoInvalidoRecusado_data()
{
    QTest::addColumn<bool>("inicial");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    // An impossible day: the field keeps the text, and the message quotes it.
    QTest::newRow("31 de fevereiro") << true << "31/02/2026" << "A data inicial \"31/02/2026\" não é uma data válida.";
    QTest::newRow("99/99/9999") << false << "99/99/9999" << "A data final \"99/99/9999\" não é uma data válida.";
    // Typed "12/1" shows as "12/1/" in the message, since the message quotes the field's text and
    // not what was typed.
    QTest::newRow("incompleta") << false << "12/1" << "A data final \"12/1/\" não é uma data válida.";
    // An empty field gets its own message instead of the "not a valid date" one.
    QTest::newRow("vazia") << true << "" << "Informe a data inicial da pesquisa.";
}

void TestBalanca::periodoInvalidoRecusado()
{
    QFETCH(bool, inicial);
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    abre();
    escolheCategoria(1);
    // The list found before the bad date; it must come back unchanged after the refusal.
    const QList<int> antes = numeros();
    QVERIFY(!antes.isEmpty());
    ui::DateEdit* data = inicial ? janela_->AdrockDateTimeEdit1 : janela_->AdrockDateTimeEdit2;
    data->setFocus();
    // Clears the field the way a user would, so the typed text replaces it whole.
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Delete);
    QTest::keyClicks(data, digitado);
    // Created after the typing, so it records only the messages raised by the search below.
    ui::ScriptedMessages mensagens;
    QTest::keyClick(janela_, Qt::Key_F5);
    QCOMPARE(mensagens.texts(), QStringList{mensagem});
    QVERIFY(data->hasFocus());
    QCOMPARE(numeros(), antes);
    // corrected, the search runs
    data->setValue(QDate::currentDate().addDays(inicial ? -7 : 0));
    QTest::keyClick(janela_, Qt::Key_F5);
    // Still one message: the corrected search raised none.
    QCOMPARE(mensagens.texts().size(), 1);
    QCOMPARE(numeros(), antes);
}

void TestBalanca::abas_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QList<int>>("esperado");
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<bool>("cancela");
    // Pending weighings can be deleted but not cancelled; closed ones only cancelled; cancelled
    // ones neither.
    QTest::newRow("Pendentes") << 0 << QList<int>{106, 101} << true << false;
    QTest::newRow("Fechadas") << 1 << QList<int>{104, 103, 102} << false << true;
    QTest::newRow("Canceladas") << 2 << QList<int>{110, 105} << false << false;
}

void TestBalanca::abas()
{
    QFETCH(int, aba);
    QFETCH(QList<int>, esperado);
    QFETCH(bool, exclui);
    QFETCH(bool, cancela);
    abre();
    escolheCategoria(1);
    // through another tab first, so that every case changes tab
    janela_->PageControl1->setCurrentIndex(aba == 1 ? 2 : 1);
    janela_->PageControl1->setCurrentIndex(aba);
    QCOMPARE(numeros(), esperado);
    QCOMPARE(janela_->B_Exclui->isEnabled(), exclui);
    QCOMPARE(janela_->btnCancela->isEnabled(), cancela);
    // Export stays enabled on every tab.
    QCOMPARE(janela_->b_excel->isEnabled(), true);
    // Ctrl+Delete follows the button, also after the row moves and after the template's own rule
    QCOMPARE(janela_->Exclui1->isEnabled(), exclui);
    // Moves to the last row and runs the after-post handler by hand, so the check covers the rule
    // applied after a row change and after a post.
    janela_->MainTable->moveTo(janela_->MainTable->recordCount() - 1);
    janela_->MainTableAfterPost();
    QCOMPARE(janela_->B_Exclui->isEnabled(), exclui);
    QCOMPARE(janela_->Exclui1->isEnabled(), exclui);
}

// A weight left empty by another client (NULL) counts as 0: the weighing is pending, as the
// open-weighing check sees it, never on no tab at all.
void TestBalanca::pesoNuloContaComoZero()
{
    // Weighing 111 has no tare and 112 no gross weight; both are of category 1, created today.
    db_->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao,"
                             "                               codigo_empresa, cancelado) VALUES"
                             " (111, 'JKL 3333', 40000, NULL, 1, current_date, 1, 0),"
                             " (112, 'JKL 4444', NULL, 12000, 1, current_date, 1, 0)"));
    // Removes the two weighings when the test ends, also when a check fails, so later tests see
    // only the fixture rows.
    auto apaga = qScopeGuard([this] { db_->exec(QStringLiteral("DELETE FROM valmo_pec.pesagem WHERE id_pesagem IN (111, 112)")); });
    abre();
    escolheCategoria(1);
    // Both weighings with a NULL weight are listed as pending, ahead of the fixture's 106 and 101.
    QCOMPARE(numeros(), (QList<int>{112, 111, 106, 101}));
    janela_->PageControl1->setCurrentIndex(1);
    // And neither of them shows among the closed ones.
    QCOMPARE(numeros(), (QList<int>{104, 103, 102}));
}

// A click on a column title sorts by that column; a second click on it reverses the order.
void TestBalanca::ordemPeloTitulo()
{
    abre();
    escolheCategoria(1);
    janela_->PageControl1->setCurrentIndex(1);   // Fechadas: 104, 103, 102 by number, newest first
    ui::DbGrid* grade = janela_->cxGridDBFechadas;
    // Index of the grid column bound to the field, or -1 when no column has it.
    auto coluna = [grade](const QString& campo) {
        for (int c = 0; c < int(grade->columns().size()); ++c)
            if (grade->columns()[size_t(c)].field == campo)
                return c;
        return -1;
    };
    // Clicks the middle of a column's header section, after scrolling the column into view so the
    // point lies inside the header viewport.
    auto clica = [grade](int c) {
        QHeaderView* h = grade->horizontalHeader();
        QVERIFY(!h->isSectionHidden(c));
        grade->scrollTo(grade->model()->index(0, c), QAbstractItemView::EnsureVisible);
        const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    };
    const int liquido = coluna(QString::fromUtf8("Líquido (Kg)"));
    const int numero = coluna(QString::fromUtf8("Número Pesagem"));
    QVERIFY(liquido >= 0 && numero >= 0);
    clica(liquido);
    // The first click on the net weight sorts ascending.
    QCOMPARE(numeros(), (QList<int>{102, 103, 104}));   // 25 000, 26 000, 27 000
    clica(liquido);
    QCOMPARE(numeros(), (QList<int>{104, 103, 102}));
    // A click on another column sorts that one ascending, whatever order the previous column had.
    clica(numero);
    QCOMPARE(numeros(), (QList<int>{102, 103, 104}));
    // the order stays through a new search
    QTest::keyClick(janela_, Qt::Key_F5);
    QCOMPARE(numeros(), (QList<int>{102, 103, 104}));
}

void TestBalanca::colunasPorCategoria()
{
    abre();
    // Category 1 shows the vehicle status and load columns and the divergence release button.
    escolheCategoria(1);   // checked against load lists, no partial weighings
    QVERIFY(janela_->cxGridPendentesDBPendentes->isColumnVisible(QStringLiteral("STATUS_VEICULO")));
    QVERIFY(!janela_->cxGridPendentesDBPendentes->isColumnVisible(QStringLiteral("PENDENTE_SAIDA")));
    QVERIFY(janela_->cxGridDBFechadas->isColumnVisible(QStringLiteral("PESO_CARREGADO")));
    QVERIFY(janela_->cxGridDBFechadas->isColumnVisible(QStringLiteral("DIFERENCA_CARGA")));
    QVERIFY(janela_->botaoVisivel(janela_->btnLiberarDivergencia));
    QVERIFY(!janela_->cxGridPendentesDBPendentes->isColumnVisible(QStringLiteral("EXISTE_DIVERGENCIA")));

    // Category 2 swaps them: pending exit is shown and the load columns and release button are
    // hidden.
    escolheCategoria(2);   // partial weighings, not checked
    QVERIFY(!janela_->cxGridPendentesDBPendentes->isColumnVisible(QStringLiteral("STATUS_VEICULO")));
    QVERIFY(janela_->cxGridPendentesDBPendentes->isColumnVisible(QStringLiteral("PENDENTE_SAIDA")));
    QVERIFY(!janela_->cxGridDBFechadas->isColumnVisible(QStringLiteral("PESO_CARREGADO")));
    QVERIFY(!janela_->botaoVisivel(janela_->btnLiberarDivergencia));

    // the divergence release follows the row: enabled on weighing 104 only
    escolheCategoria(1);
    // The release button is checked row by row on the closed tab.
    janela_->PageControl1->setCurrentIndex(1);
    const QList<int> ids = numeros();
    for (int r = 0; r < ids.size(); ++r) {
        janela_->MainTable->moveTo(r);
        // Only 104 has a divergence in the fixture, so the button is enabled there alone.
        QCOMPARE(janela_->btnLiberarDivergencia->isEnabled(), ids[r] == 104);
        QVERIFY(janela_->SpeedButton11->isEnabled());   // every closed row has a net weight
    }
    janela_->PageControl1->setCurrentIndex(0);
    QVERIFY(!janela_->SpeedButton11->isEnabled());      // pending rows have none
}

// Choosing another company lists that company, but the station's parameters stay those of the
// session's company.
void TestBalanca::empresaDaSessaoNosParametros()
{
    abre();
    // Setting the key changes nothing by itself; emitting closeUp acts as the user closing the
    // drop-down, which is when the window searches for the new company.
    janela_->DBLookupComboBox1->setKeyValue(2);
    emit janela_->DBLookupComboBox1->closeUp();
    // The list query now asks for company 2.
    QCOMPARE(janela_->MainTable->param(QStringLiteral("CODIGO_EMPRESA")).toInt(), 2);
    QVERIFY(janela_->parametroPeriferico.Parametrizado);
    // The station parameters still come from company 1, the session's company, which has the
    // FILIZOLA station row.
    QCOMPARE(janela_->parametroPeriferico.Balanca, QStringLiteral("FILIZOLA"));
    // Sales parameters, unlike the station's, follow the chosen company.
    QCOMPARE(janela_->Q_ParametrosVenda->param(QStringLiteral("CODIGO_EMPRESA")).toInt(), 2);
}

// Without a station record, the scale model of the selected company (in upper case).
void TestBalanca::semParametrosDaEstacao()
{
    // Company 2 has no station row, only its own scale 'toledo' in valmo_pec.parametros.
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(2)"));
    abre();
    QVERIFY(!janela_->parametroPeriferico.Parametrizado);
    // The company's 'toledo', in upper case, and not marked as parametrised.
    QCOMPARE(janela_->parametroPeriferico.Balanca, QStringLiteral("TOLEDO"));
}

void TestBalanca::coresDasVisoes_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<int>("pesagem");
    // An invalid QColor means the cell sets no foreground of its own.
    QTest::addColumn<QColor>("texto");   // invalid: the column's own colours
    QTest::newRow("fechada com divergência") << 1 << 104 << QColor(Qt::red);
    QTest::newRow("fechada sem divergência") << 1 << 103 << QColor();
    QTest::newRow("cancelada com divergência") << 2 << 105 << QColor(Qt::red);
    // Cancelled 110 has an exit still pending and is shown in blue; 105 has a divergence and is
    // red like 104.
    QTest::newRow("cancelada com saída pendente") << 2 << 110 << QColor(Qt::blue);
}

void TestBalanca::coresDasVisoes()
{
    QFETCH(int, aba);
    QFETCH(int, pesagem);
    QFETCH(QColor, texto);
    abre();
    escolheCategoria(1);
    janela_->PageControl1->setCurrentIndex(aba);
    // Closed rows are in cxGridDBFechadas, cancelled ones in cxGridDBTableView1.
    ui::DbGrid* grade = aba == 1 ? janela_->cxGridDBFechadas : janela_->cxGridDBTableView1;
    const int linha = int(numeros().indexOf(pesagem));
    QVERIFY(linha >= 0);
    // another row is the focused one
    janela_->MainTable->moveTo(linha == 0 ? 1 : 0);
    const int liquido = grade->gridModel()->columnOf(QStringLiteral("Líquido (Kg)"));
    const int bruto = grade->gridModel()->columnOf(QStringLiteral("Peso Bruto (Kg)"));
    const QVariant cor = grade->gridModel()->index(linha, liquido).data(Qt::ForegroundRole);
    // A missing ForegroundRole is read as an invalid colour, to compare with the invalid expected
    // value.
    QCOMPARE(cor.isValid() ? cor.value<QColor>() : QColor(), texto);
    // the gross weight keeps its light yellow
    QCOMPARE(grade->gridModel()->index(linha, bruto).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
    // the focused row: white on dark blue
    janela_->MainTable->moveTo(linha);
    QCOMPARE(grade->gridModel()->index(linha, liquido).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(grade->gridModel()->index(linha, bruto).data(Qt::BackgroundRole).value<QColor>(), QColor(10, 36, 106));
    // and the grid paints it so, selected as it is
    QCoreApplication::processEvents();
    const QRect celula = grade->visualRect(grade->gridModel()->index(linha, bruto));
    const QImage imagem = grade->viewport()->grab().toImage();
    // Samples three pixels inside the cell's left edge, on its middle line, to stay clear of the
    // grid lines.
    QCOMPARE(QColor(imagem.pixel(celula.left() + 3, celula.center().y())), QColor(10, 36, 106));
}

// Another station saves a weighing of the listed company: a notice, and the list as it was until
// the operator searches again; its own saves and other companies' make none.
void TestBalanca::avisoDeOutraEstacao()
{
    abre();
    escolheCategoria(1);
    // Waits until the watcher is listening, so the insert of the other station cannot happen
    // before it.
    QTRY_COMPARE(janela_->avisoOutrasEstacoes()->estado(), registro::AvisoOutrasEstacoes::Estado::Ativo);
    const QList<int> antes = numeros();
    // A second session with the same user: it counts as another station, so 'own' means this
    // session, not this user.
    auto outra = db_->connect(testdb::operatorUser());
    // A new weighing of company 1, category 1, created today, so it falls inside the listed range.
    outra->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido,"
                               " id_categoria_pesagem, data_criacao, codigo_empresa) VALUES (300, 'NOV 0001', 0, 0, 0, 1, current_date, 1)"));
    // The notice comes within a second of the insert.
    QTRY_VERIFY_WITH_TIMEOUT(janela_->lblAviso->isVisible(), 1000);
    QCOMPARE(janela_->lblAviso->text(), registro::AvisoOutrasEstacoes::textoAviso(1));
    QCOMPARE(numeros(), antes);   // never re-read under the operator's hands
    // Searching again hides the notice and lists 300 at the top, as the highest number.
    QTest::keyClick(janela_, Qt::Key_F5);
    QVERIFY(!janela_->lblAviso->isVisible());
    QCOMPARE(numeros().first(), 300);
    // another company's weighing: no notice
    outra->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET observacao = 'x' WHERE id_pesagem = 107"));
    // this session's own change: no notice
    conn_->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET observacao = 'y' WHERE id_pesagem = 300"));
    // a marker change of company 1 by the other station, to know the two before have arrived
    outra->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET observacao = 'z' WHERE id_pesagem = 101"));
    // Only the marker of company 1 raises the notice again; the text is compared with
    // textoAviso(1) again, as after the insert.
    QTRY_VERIFY_WITH_TIMEOUT(janela_->lblAviso->isVisible(), 1000);
    QCOMPARE(janela_->lblAviso->text(), registro::AvisoOutrasEstacoes::textoAviso(1));
    // Removes 300 so later tests see only the fixture weighings.
    outra->exec(QStringLiteral("DELETE FROM valmo_pec.pesagem WHERE id_pesagem = 300"));
}

// "Cancela" on a closed weighing: the question, a refusal naming the load list, and a cancel
// that moves to "Canceladas" where the weighing is listed with its user.
void TestBalanca::cancelaFechada()
{
    // Weighing 701 is closed (it has a net weight) and no load list names it, so it can be
    // cancelled.
    db_->exec(QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,"
        "                               codigo_empresa, cancelado)"
        " VALUES (701, 'CAN 0701', 30000, 10000, 20000, 1, current_date, 1, 0)"));
    abre();
    escolheCategoria(1);
    janela_->PageControl1->setCurrentIndex(int(regras::Aba::Fechadas));
    data::Dataset* t = janela_->MainTable;
    // 102 is bound to load list 6, so its cancel is refused after the question.
    QVERIFY(vaiPara(102));
    ui::ScriptedMessages mensagens;
    mensagens.answer(ui::Button::Yes);
    // The Yes answer reaches the question; the refusal then follows, and the window stays on
    // Fechadas.
    ui::guarded([&] { janela_->btnCancelaClick(); });
    QCOMPARE(mensagens.texts(), (QStringList{QString::fromUtf8("Confirma o cancelamento da Pesagem 102?"),
                                             QString::fromUtf8("Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio 6!")}));
    QCOMPARE(janela_->abaAtiva(), regras::Aba::Fechadas);

    QVERIFY(vaiPara(701));
    mensagens.clear();
    // Answering No writes nothing: 701 stays uncancelled in the database.
    mensagens.answer(ui::Button::No);
    ui::guarded([&] { janela_->btnCancelaClick(); });
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT cancelado FROM valmo_pec.pesagem WHERE id_pesagem = 701")).toInt(), 0);

    mensagens.clear();
    mensagens.answer(ui::Button::Yes);
    ui::guarded([&] { janela_->btnCancelaClick(); });
    // A cancel that succeeds raises only the question.
    QCOMPARE(mensagens.texts(), QStringList{QString::fromUtf8("Confirma o cancelamento da Pesagem 701?")});
    // After the cancel the window moves to Canceladas, where 701 is listed.
    QCOMPARE(janela_->abaAtiva(), regras::Aba::Canceladas);
    QVERIFY(numeros().contains(701));
    QVERIFY(vaiPara(701));
    // The user who cancelled is the operator's session user.
    QCOMPARE(t->value(QStringLiteral("USUARIO_CANCELAMENTO")).toString(), testdb::operatorUser());
    // Cancel is not allowed on the Canceladas tab.
    QVERIFY(!janela_->btnCancela->isEnabled());
}

bool TestBalanca::vaiPara(int id) const
{
    data::Dataset* t = janela_->MainTable;
    // Matches on field 0; when several rows match, the last one stays current.
    for (int r = 0; r < t->recordCount(); ++r)
        if (t->value(r, 0).toInt() == id)
            t->moveTo(r);
    // False when no row matched and the current record has another id.
    return t->value(0).toInt() == id;
}

void TestBalanca::liberaDivergenciaRecusada_data()
{
    QTest::addColumn<QString>("funcionario");   // the supervisor's employee row
    QTest::addColumn<bool>("confirmaLogin");
    QTest::addColumn<QStringList>("mensagens");
    const QStringList semPermissao{QString::fromUtf8("Usuário sem permissão para Liberar Divergência de Peso!")};
    // The supervisor has the right here, but the login is cancelled: no message at all.
    QTest::newRow("login cancelled") << "1" << false << QStringList();
    // An empty value inserts no employee row for the supervisor.
    QTest::newRow("no employee row") << "" << true << semPermissao;
    QTest::newRow("flag 0") << "0" << true << semPermissao;
    // The text NULL goes into the SQL as is, so the flag column is NULL.
    QTest::newRow("flag NULL") << "NULL" << true << semPermissao;
}

// Without a confirmed supervisor holding the right, no justification window opens and nothing
// is written; the list is read again all the same.
void TestBalanca::liberaDivergenciaRecusada()
{
    QFETCH(QString, funcionario);
    QFETCH(bool, confirmaLogin);
    QFETCH(QStringList, mensagens);
    // Removes employee 90 left by an earlier row or test, so each row starts with only what it
    // inserts.
    db_->exec(QStringLiteral("DELETE FROM valmo_rh.funcionario WHERE codigo_funcionario = 90"));
    if (!funcionario.isEmpty())
        db_->exec(QStringLiteral("INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, libera_carregamento_divergente)"
                                 " VALUES (90, '%1', 'Supervisor', %2)")
                      .arg(testdb::supervisorUser(), funcionario));
    abre();
    escolheCategoria(1);
    janela_->PageControl1->setCurrentIndex(int(regras::Aba::Fechadas));
    // 104 has the divergence, so the button is enabled there.
    QVERIFY(vaiPara(104));
    QVERIFY(janela_->btnLiberarDivergencia->isEnabled());
    ui::ScriptedMessages mostradas;
    // Answers the supervisor login dialog, confirming it or not as the row says.
    const auto login = testui::respondeLoginSupervisor(confirmaLogin);
    bool justificativa = false;
    // If the justification window opens anyway, it is noted and closed at once so the test cannot
    // hang on it.
    ui::WhenShown naoAbre(QStringLiteral("F_PesagemJustificativaDivergenciaCarregamento"), [&](QWidget* w) {
        justificativa = true;
        static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
    // Set to 0 so that reading 1 afterwards proves the search at the end of the click ran again.
    janela_->MainTable->setParam(QStringLiteral("CATEGORIA_PESAGEM"), 0);   // the search at the end sets it again
    ui::guarded([&] { janela_->btnLiberarDivergencia->click(); });
    QVERIFY(login->fired());
    QVERIFY(!justificativa);
    QCOMPARE(mostradas.texts(), mensagens);
    QCOMPARE(janela_->MainTable->param(QStringLiteral("CATEGORIA_PESAGEM")).toInt(), 1);
    // Load list 3 still has no release date.
    QVERIFY(scalar(*conn_, QStringLiteral("SELECT data_liberacao_peso FROM valmo_ven.romaneio WHERE sequencial_romaneio = 3")).isNull());
    // No dialog is left as a child of the window, except the detail window when it exists.
    QVERIFY(janela_->findChildren<QDialog*>().size() == (janela_->F_BalancaDetalhe() ? 1 : 0));   // both dialogs released
}

void TestBalanca::liberaDivergencia_data()
{
    // 0 or 1, put straight into the SQL of valmo_ven.parametros.
    QTest::addColumn<int>("variosRomaneios");   // PERMITE_PESAGEM_MULT_ROMANEIO
    QTest::addColumn<bool>("limitesDaFrota");
    // The net 27 000 less the shipped 24 050 gives 2 950, shown as "2.950,000 Kg" in both rows.
    QTest::addColumn<QString>("diferenca");
    // Maximum and minimum, joined by '|': the company's 400/100, or the fleet type's 900/800 when
    // the load list's vehicle is equipment 30.
    QTest::addColumn<QString>("limites");
    // weighing 104: net 27 000; shipped 20 000 + 4 000 + 10 hooks x 2 + 1 pallet x 20 + 5 hooks x 2
    // = 24 050 on a master and a child list: the difference is the weighing's, once (the lists'
    // stored differences, whatever they sum to, are not added up)
    QTest::newRow("company limits") << 0 << false << "2.950,000 Kg" << "400 Kg|100 Kg";
    QTest::newRow("several lists allowed, fleet limits") << 1 << true << "2.950,000 Kg" << "900 Kg|800 Kg";
}

// A confirmed supervisor with the right: the justification window shows the row's figures,
// writes the release on the weighing's lists, and the list read again loses the divergence mark.
void TestBalanca::liberaDivergencia()
{
    QFETCH(int, variosRomaneios);
    QFETCH(bool, limitesDaFrota);
    QFETCH(QString, diferenca);
    QFETCH(QString, limites);
    // Resets the release of every load list, points their vehicle at equipment 30 or none, sets
    // the company limits, and gives equipment 30 fleet type 5. ON CONFLICT DO NOTHING keeps the
    // second row from failing on type 5 already there.
    db_->exec(QStringLiteral(
        "DELETE FROM valmo_rh.funcionario WHERE codigo_funcionario = 90;"
        "INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, libera_carregamento_divergente)"
        " VALUES (90, '%1', 'Supervisor', 1);"
        "UPDATE valmo_ven.romaneio SET data_liberacao_peso = NULL, usuario_liberacao_peso = NULL, justificativa_liberacao_peso = NULL,"
        " codigo_veiculo = %3;"
        "UPDATE valmo_ven.parametros SET permite_pesagem_mult_romaneio = %2, peso_maximo_balancao = 400, peso_minimo_balancao = 100;"
        "INSERT INTO valmo_fro.tipo_frota (codigo_tipo, descricao, peso_maximo_frota_balancao, peso_minimo_frota_balancao)"
        " VALUES (5, 'Truck', 900, 800) ON CONFLICT DO NOTHING;"
        "UPDATE valmo_fro.equipamento SET codigo_tipo = 5 WHERE codigo_equipamento = 30;")
                  .arg(testdb::supervisorUser())
                  .arg(variosRomaneios)
                  .arg(limitesDaFrota ? QStringLiteral("30") : QStringLiteral("NULL")));
    abre();
    escolheCategoria(1);
    janela_->PageControl1->setCurrentIndex(int(regras::Aba::Fechadas));
    QVERIFY(vaiPara(104));
    // The closed row starts marked as divergent.
    QCOMPARE(janela_->MainTable->value(QStringLiteral("EXISTE_DIVERGENCIA")).toInt(), 1);
    ui::ScriptedMessages mostradas;
    const auto login = testui::respondeLoginSupervisor(true);
    QStringList valores;
    QString mensagem;
    ui::WhenShown justifica(QStringLiteral("F_PesagemJustificativaDivergenciaCarregamento"), [&](QWidget* w) {
        auto* d = static_cast<TF_PesagemJustificativaDivergenciaCarregamento*>(w);
        // The dialog is made active first so the typed justification reaches its memo.
        d->activateWindow();
        QTRY_VERIFY(d->isActiveWindow());
        mensagem = d->pnlMensagemSuperior->text();
        // pnlLin holds the figures in order: net, shipped, difference, then the limits.
        for (QLabel* l : d->pnlLin)
            valores << l->text();
        QCOMPARE(d->dadosJustificativa.usuario, testdb::supervisorUser());
        // The plate as the dialog builds it, a separator after it and nothing for a second plate.
        QCOMPARE(d->dadosJustificativa.placa, QStringLiteral("DEF 1111 / "));
        QCOMPARE(d->dadosJustificativa.romaneio, QStringLiteral("3"));
        QTest::keyClicks(d->memoJustificativa, QStringLiteral("carga conferida na doca"));
        d->btnGravar->click();
        // If saving left the dialog open, it is closed here so the click returns.
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
    ui::guarded([&] { janela_->btnLiberarDivergencia->click(); });
    QVERIFY(login->fired());
    QVERIFY(justifica.fired());
    // the supervisor has no superior with an address here: the release is written and the user is
    // told that no e-mail went out
    QCOMPARE(mostradas.texts(), QStringList{QString::fromUtf8("A liberação foi gravada, mas o e-mail não foi enviado: "
                                                              "Nenhum superior do usuário tem endereço de e-mail cadastrado.")});
    QCOMPARE(mensagem, QString::fromUtf8("\"Diferença de peso maior que o limite permitido\""));
    QCOMPARE(valores.mid(0, 2), (QStringList{QStringLiteral("27.000 Kg"), QStringLiteral("24.050,000 Kg")}));
    QCOMPARE(valores.at(2), diferenca);
    QCOMPARE(valores.mid(3).join(QLatin1Char('|')), limites);
    // The release on load list 3 carries the supervisor's user and the typed justification.
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT usuario_liberacao_peso || '|' || justificativa_liberacao_peso"
                                           " FROM valmo_ven.romaneio WHERE sequencial_romaneio = 3"))
                 .toString(),
             testdb::supervisorUser() + QStringLiteral("|carga conferida na doca"));
    QVERIFY(vaiPara(104));
    // Read again after the release, 104 is no longer divergent, and the button is disabled.
    QCOMPARE(janela_->MainTable->value(QStringLiteral("EXISTE_DIVERGENCIA")).toInt(), 0);
    QVERIFY(!janela_->btnLiberarDivergencia->isEnabled());
}

// The whole road with the real mail library: the release e-mail reaches an SMTP server, from the
// company's account to the supervisor's superiors, with the body the database made.
void TestBalanca::liberacaoChegaAosSuperiores()
{
    // Temporary folder where the sink writes each received message as a JSON file.
    QTemporaryDir caixa;
    QProcess sink;
    // Starts the SMTP sink; its first output line gives the port it listens on.
    sink.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SMTP_SINK), QStringLiteral("--dir"), caixa.path()});
    // Stops the sink when the test ends, also on failure, waiting up to five seconds.
    auto para = qScopeGuard([&] {
        sink.terminate();
        sink.waitForFinished(5000);
    });
    QVERIFY(sink.waitForReadyRead(20000));
    // The line is "PORT " followed by the number; mid(5) below takes the number after that prefix.
    const QByteArray linha = sink.readLine().trimmed();
    QVERIFY2(linha.startsWith("PORT "), linha.constData());
    // Employee 91 is the superior of supervisor 90, with a 'PE' address on entity 9191. Company 1
    // sends through the sink without SSL or authentication, and only one load list per weighing is
    // allowed.
    db_->exec(QStringLiteral(
        "DELETE FROM valmo_rh.funcionario_subordinado; DELETE FROM valmo_rh.funcionario WHERE codigo_funcionario IN (90, 91);"
        "INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade, libera_carregamento_divergente)"
        " VALUES (90, '%1', 'Supervisor', 9090, 1), (91, NULL, 'Gerente', 9191, NULL);"
        "INSERT INTO valmo_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado) VALUES (91, 90);"
        "INSERT INTO valmo_ven.entidade_email (id_entidade, email, tipo_mail) VALUES (9191, 'gerente@frigorifico.example', 'PE');"
        "UPDATE valmo_ven.romaneio SET data_liberacao_peso = NULL, usuario_liberacao_peso = NULL, justificativa_liberacao_peso = NULL;"
        "UPDATE valmo_ven.parametros SET permite_pesagem_mult_romaneio = 0;"
        "UPDATE valmo_fis.empresa SET smtp = '127.0.0.1', porta = %2, mail_faturamento_saida = 'balanca@frigorifico.example',"
        " possui_conexao_segura_ssl = 0, utiliza_autenticacao_servidor = 0 WHERE codigo_empresa = 1;")
                  .arg(testdb::supervisorUser(), QString::fromLatin1(linha.mid(5))));
    abre();
    escolheCategoria(1);
    janela_->PageControl1->setCurrentIndex(int(regras::Aba::Fechadas));
    QVERIFY(vaiPara(104));
    ui::ScriptedMessages mostradas;
    const auto login = testui::respondeLoginSupervisor(true);
    ui::WhenShown justifica(QStringLiteral("F_PesagemJustificativaDivergenciaCarregamento"), [&](QWidget* w) {
        auto* d = static_cast<TF_PesagemJustificativaDivergenciaCarregamento*>(w);
        QTest::keyClicks(d->memoJustificativa, QStringLiteral("carga conferida na doca"));
        d->btnGravar->click();
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
    QStringList erros;
    // Exceptions go into erros instead of being logged, so the test can show them in its failure
    // message.
    ui::setErrorHandler([&](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    // Puts back the logging handler of initTestCase when the test ends.
    auto volta = qScopeGuard([] { ui::setErrorHandler([](const std::exception& e) { qCritical("unexpected error: %s", e.what()); }); });
    // by keyboard: Ctrl+L anywhere in the register
    janela_->activateWindow();
    QTRY_VERIFY(janela_->isActiveWindow());
    // Ctrl+L starts the release from the closed grid, as the button does.
    QTest::keyClick(janela_->cxGridDBFechadas, Qt::Key_L, Qt::ControlModifier);
    // No exception was raised on the way, sending included.
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
    QVERIFY(justifica.fired());
    // The sink numbers the files from 1, so the first message is 1.json; sending can take up to
    // ten seconds.
    const QString arquivo = caixa.filePath(QStringLiteral("1.json"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(arquivo), 10000);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject m = QJsonDocument::fromJson(f.readAll()).object();
    // The sender is the company's billing-out address, and the receiver is the superior's address.
    QCOMPARE(m.value(QStringLiteral("mail_from")).toString(), QStringLiteral("balanca@frigorifico.example"));
    QCOMPARE(m.value(QStringLiteral("to")).toString(), QStringLiteral("gerente@frigorifico.example"));
    QCOMPARE(m.value(QStringLiteral("subject")).toString(), QString::fromUtf8("Liberação Romaneio 3 com divergência de peso"));
    const QString corpo = m.value(QStringLiteral("body")).toString();
    // The body comes from the database; only the release sentence and the justification line,
    // ending in CRLF, are checked.
    QVERIFY2(corpo.contains(QString::fromUtf8("o usuário %1, liberou para faturamento o romaneio 3").arg(testdb::supervisorUser()))
                 && corpo.contains(QString::fromUtf8("Justificativa da liberação: carga conferida na doca\r\n")),
             qPrintable(corpo));
}

// QTEST_MAIN builds the application the widgets need and runs every private slot in declaration
// order, with init and cleanup around each test.
QTEST_MAIN(TestBalanca)
#include "tst_balanca.moc"

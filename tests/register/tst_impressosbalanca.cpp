// The register's paper and files, end to end on fixture weighings: the ticket in each layout
// through the preview to a PDF, the dot-matrix ticket to a file through the printer choice, the
// weighing list report with its filter lines, and the grid export to .xlsx and .xls read back by
// independent readers.
#include "FixturePesagens.h"
#include "dialogs/EscolhaImpressora.h"
#include "framework/U_Preview.h"
#include "framework/U_Relatorio_Default5.h"
#include "host/U_Datamodule_Library.h"
#include "host/U_VALMO.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TestHooks.h"
#include "register/TicketMatricial.h"
#include "register/TicketsBalanca.h"
#include "register/U_Balanca.h"
#include "register/U_BalancaRelatorio.h"
#include "support/Pdf.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads a spreadsheet back with openpyxl (.xlsx) or xlrd (.xls): the first sheet's rows, each cell
// as [type, value] with type "s" text, "n" number, "d" date (ISO text), "" empty.
const char* const kLeitor = R"PY(
import sys, json, datetime
arquivo = sys.argv[1]
linhas = []
if arquivo.lower().endswith('.xlsx'):
    import openpyxl
    ws = openpyxl.load_workbook(arquivo).worksheets[0]
    for row in ws.iter_rows():
        cel = []
        for c in row:
            if c.value is None: cel.append(['', ''])
            elif isinstance(c.value, datetime.datetime): cel.append(['d', c.value.isoformat()])
            elif isinstance(c.value, (int, float)): cel.append(['n', c.value])
            else: cel.append(['s', str(c.value)])
        linhas.append(cel)
else:
    import xlrd
    wb = xlrd.open_workbook(arquivo)
    sh = wb.sheet_by_index(0)
    for r in range(sh.nrows):
        cel = []
        for c in sh.row(r):
            if c.ctype == xlrd.XL_CELL_EMPTY: cel.append(['', ''])
            elif c.ctype == xlrd.XL_CELL_DATE: cel.append(['d', xlrd.xldate.xldate_as_datetime(c.value, wb.datemode).isoformat()])
            elif c.ctype == xlrd.XL_CELL_NUMBER: cel.append(['n', c.value])
            else: cel.append(['s', c.value])
        linhas.append(cel)
print(json.dumps(linhas))
)PY";

// Runs kLeitor under /usr/bin/python3 with the spreadsheet path as its argv[1] and parses the JSON
// array it prints. A timeout after 60 s or a nonzero exit logs stderr and returns an empty array.
// Callers then see a sheet of zero rows and fail on the row count.
QJsonArray lePlanilha(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kLeitor), arquivo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("reader failed: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Answers the next save dialog of that name with a path (the dialog adds its default suffix to a
// name without one).
struct RespondeArquivo {
    ui::WhenShown quando;
    RespondeArquivo(const QString& nome, const QString& caminho)
        : quando(nome, [caminho](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            // If the widget with that name is not a QFileDialog, the check fails and the handler
            // returns before selecting anything, so quando.fired() is the callers' proof that the
            // dialog was reached and answered.
            QVERIFY(d);
            d->selectFile(caminho);
            QMetaObject::invokeMethod(d, "accept");
        })
    {
    }
};

} // namespace

// Drives TF_Balanca against one test database and one operator connection for the whole run. Each
// test gets a fresh window from abre, which cleanup deletes. dir_ holds every output file and the
// settings file, and QTemporaryDir removes them all when it is destroyed.
class TestImpressosBalanca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void ticketDePagina_data();
    void ticketDePagina();
    void ticketMatricial();
    void ticketMatricialCancelado();
    void relatorioDaLista_data();
    void relatorioDaLista();
    void exportaGrade_data();
    void exportaGrade();
    void exportacaoRecusada();

private:
    // aba is the page control index, which the data rows use as 0 pending, 1 closed and 2
    // cancelled; the default 1 opens the closed tab, where weighing 104 is looked for.
    void abre(int aba = 1);
    bool vaiPara(int id) const;
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    TF_Balanca* janela_ = nullptr;
    QTemporaryDir dir_;
};

void TestImpressosBalanca::initTestCase()
{
    // The locale is set before anything formats numbers, which is why the expected texts read
    // 27.000,00, with dots grouping thousands and a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The window's settings go to a file in the temporary directory, so the printer choice saved
    // by ticketMatricial is read back from there and is not kept between runs.
    qputenv("BALANCA_SETTINGS", dir_.filePath(QStringLiteral("balanca.ini")).toUtf8());
    db_ = std::make_unique<testdb::TestDatabase>(testdb::Empresas::ComoCadastradas);
    db_->exec(QString::fromUtf8(fixture::kPesagens));
    // Links the operator to company 1 and creates the single config row that cleanup resets after
    // each test. The updates give weighing 104 a tare earlier than its gross, plus the remark and
    // carrier texts the page tickets search for, and give load list 3 the seal that layout D
    // prints.
    db_->exec(QStringLiteral("INSERT INTO valmo.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1);"
                             "INSERT INTO valmo.config_valmo (id) VALUES (1);"
                             "INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca)"
                             "     VALUES (1, 'ESTACAO1', 1, 'FILIZOLA');"
                             // weighing 104: captured tare first, remark with accents, two load lists with seals
                             "UPDATE valmo_pec.pesagem SET data_tara = current_date + TIME '07:10', data_peso_bruto = current_date + TIME '09:20',"
                             "       observacao = 'Carga de miúdos, conferida', transportadora = 'Transportes Andes', motorista = 'Pedro Ñandú',"
                             "       uf_placa = 'SC' WHERE id_pesagem = 104;"
                             "UPDATE valmo_ven.romaneio SET lacre_navio = 'NAV-1' WHERE sequencial_romaneio = 3;")
                  .arg(testdb::operatorUser()));
    // The host data module is attached to the operator's connection handle, so the window's
    // queries run as that user and under the company set in init.
    conn_ = db_->connect(testdb::operatorUser());
    DataModule_Library = new TDataModule_Library();
    DataModule_Library->Database1->attachHandle(conn_->handle());
    setNomeComputador([] { return QStringLiteral("estacao1"); });
    // Both logo readers return an empty image, so the report and the page ticket render without
    // any logo file.
    TF_Relatorio_Default5::leitorLogotipo() = [] { return QImage(); };
    ticket::TicketPagina::leitorLogotipo() = [] { return QImage(); };
    // Any exception reported through the UI fails the current test; exportacaoRecusada swaps in a
    // collecting handler and puts this one back on exit.
    ui::setErrorHandler([](const std::exception& e) { QFAIL(e.what()); });
}

void TestImpressosBalanca::cleanupTestCase()
{
    // The data module is deleted first because its database holds the connection's handle; the
    // connection goes next and the database last.
    delete DataModule_Library;
    DataModule_Library = nullptr;
    conn_.reset();
    db_.reset();
}

void TestImpressosBalanca::init()
{
    conn_->exec(QStringLiteral("SELECT pkg_valmo.set_empresa(1)"));
}

void TestImpressosBalanca::cleanup()
{
    delete janela_;
    janela_ = nullptr;
    // Resetting the layout returns every test to the state with no ticket layout, which
    // ticketMatricial and ticketMatricialCancelado rely on to get the printer choice instead of
    // the preview.
    db_->exec(QStringLiteral("UPDATE valmo.config_valmo SET layout_ticket_balancao = NULL, calculo_faturamento = NULL"));
}

void TestImpressosBalanca::abre(int aba)
{
    janela_ = new TF_Balanca();
    F_Balanca = janela_;
    janela_->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela_));
    // Selecting company 1 and clicking the search button loads MainTable. The emptiness check
    // comes after the tab change, so the tab shown must hold rows.
    janela_->DBLookupComboBox2->setKeyValue(1);
    QTest::mouseClick(janela_->B_Localiza, Qt::LeftButton);
    janela_->PageControl1->setCurrentIndex(aba);
    QVERIFY(!janela_->MainTable->isEmpty());
}

bool TestImpressosBalanca::vaiPara(int id) const
{
    // Linear scan for the record whose "Número Pesagem" equals id. A match moves the dataset
    // cursor there, and that record is the one the ticket button prints. The result is false when
    // no row of the tab has that number.
    data::Dataset* ds = janela_->MainTable;
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->value(r, ds->fieldIndex(QStringLiteral("Número Pesagem"))).toInt() == id) {
            ds->moveTo(r);
            return true;
        }
    return false;
}

// Each page layout opens the preview; the ticket saved from there holds the layout's fields.
void TestImpressosBalanca::ticketDePagina_data()
{
    // paginas is the page count expected both in the preview and in the saved PDF; textos are
    // fragments that must all appear in the PDF's running text.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("paginas");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("B") << "LAYOUT_B" << 1
                       << QStringList{"PESAJES GENERALES", "MATRICULA DEF 1111", "EMPRESA Transportes Andes", "CHOFER Pedro Ñandú",
                                      "LIQUIDO 27.000,00", "Carga de miúdos, conferida"};
    // the tare came first: it is the entry, the gross the exit
    QTest::newRow("C") << "LAYOUT_C" << 1
                       << QStringList{"Frigorífico Um", "PESO ENTRADA 14.000,00 KG", "PESO SAIDA 41.000,00 KG", "Nº PESAGEM 104",
                                      "OPERADOR", "BALANÇA"};
    // one ticket per load list
    QTest::newRow("D") << "LAYOUT_D" << 1 << QStringList{"CHAPA DEF 1111", "PRECINTO NAVIERA NAV-1", "FIRMA DEL CHOFER"};
}

void TestImpressosBalanca::ticketDePagina()
{
    QFETCH(QString, layout);
    QFETCH(int, paginas);
    QFETCH(QStringList, textos);
    // The layout is written before the window opens; cleanup sets it back to NULL.
    db_->exec(QStringLiteral("UPDATE valmo.config_valmo SET layout_ticket_balancao = '%1'").arg(layout));
    abre();
    QVERIFY(vaiPara(104));
    QVERIFY(janela_->SpeedButton11->isEnabled());
    const QString pdf = dir_.filePath(QStringLiteral("ticket_%1.pdf").arg(layout));
    bool visto = false;
    // The scope guard closes the preview on every way out, including a failed check that returns
    // early. visto is set only at the end, so checking it after the click proves that the preview
    // appeared and that every check inside passed.
    ui::WhenShown preview(QStringLiteral("F_Preview"), [&](QWidget* w) {
        auto* p = qobject_cast<TF_Preview*>(w);
        QVERIFY(p);
        auto fecha = qScopeGuard([p] { p->close(); });
        // The check polls until the preview reaches the expected page count, since layout may
        // finish after the window is shown.
        QTRY_COMPARE(p->paginas(), paginas);
        // The PDF button's save dialog is answered with a path per layout, such as
        // ticket_LAYOUT_C.pdf in dir_.
        RespondeArquivo arquivo(QStringLiteral("dlgSalvaPdf"), pdf);
        p->B_SalvaPdf->click();
        QVERIFY(arquivo.quando.fired());
        visto = true;
    });
    QTest::mouseClick(janela_->SpeedButton11, Qt::LeftButton);
    QVERIFY(visto);
    // The saved file is checked on its own: the same page count, and each expected text in the
    // extracted text, with the whole text printed when one is missing.
    QCOMPARE(testpdf::paginas(pdf), paginas);
    const QString texto = testpdf::textoCorrido(pdf);
    for (const QString& t : textos)
        QVERIFY2(texto.contains(t), qPrintable(t + QStringLiteral(" missing in\n") + texto));
}

// No layout configured: the printer is asked, and the job reaches the chosen file byte for byte;
// the choice is kept for the next ticket.
void TestImpressosBalanca::ticketMatricial()
{
    abre();
    QVERIFY(vaiPara(104));
    const QString saida = dir_.filePath(QStringLiteral("ticket.prn"));
    ui::WhenShown escolha(QStringLiteral("F_EscolhaImpressora"), [&](QWidget* w) {
        auto* d = qobject_cast<TF_EscolhaImpressora*>(w);
        QVERIFY(d);
        // File output with this path sends the dot-matrix job to ticket.prn; btnOkClick confirms
        // the way the OK button would.
        d->rbArquivo->setChecked(true);
        d->edtCaminho->setText(saida);
        d->btnOkClick();
    });
    QTest::mouseClick(janela_->SpeedButton11, Qt::LeftButton);
    // The job can land after the click returns, so the file's appearance is awaited.
    QTRY_VERIFY(QFile::exists(saida));
    QFile f(saida);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The expected bytes are rebuilt from the same record with ticket::ticketMatricial, so the
    // file must match the generator exactly. The map is filled from the last field to the first,
    // so that when two fields share a name the first field's value is the one kept.
    QCOMPARE(bytes, ticket::ticketMatricial(ticket::Matricial{[&] {
                                                                 QVariantMap m;
                                                                 data::Dataset* ds = janela_->MainTable;
                                                                 for (int c = ds->fieldCount() - 1; c >= 0; --c)
                                                                     m.insert(ds->fieldName(c), ds->value(c));
                                                                 return m;
                                                             }(),
                                                             {}, false, false}));
    // The remark is expected without its accents, with miúdos written as miudos, and the weight
    // 27.000,00 is expected after a blank.
    QVERIFY(bytes.contains("Carga de miudos, conferida"));
    QVERIFY(bytes.contains(" 27.000,00"));
    // The chosen path is stored under Ticket/impressora in the BALANCA_SETTINGS file, which is how
    // the choice carries over to the next ticket.
    QSettings ini(qEnvironmentVariable("BALANCA_SETTINGS"), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Ticket/impressora")).toString(), saida);
}

void TestImpressosBalanca::ticketMatricialCancelado()
{
    abre();
    QVERIFY(vaiPara(104));
    const QString saida = dir_.filePath(QStringLiteral("cancelado.prn"));
    ui::WhenShown escolha(QStringLiteral("F_EscolhaImpressora"), [&](QWidget* w) {
        auto* d = qobject_cast<TF_EscolhaImpressora*>(w);
        d->rbArquivo->setChecked(true);
        d->edtCaminho->setText(saida);
        // Escape closes the choice after file output and a path are already filled in, so the
        // missing file shows that cancelling prints nothing.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(janela_->SpeedButton11, Qt::LeftButton);
    // fired() proves the dialog appeared, so the missing file is due to the cancel and not to the
    // dialog never showing.
    QVERIFY(escolha.fired());
    QVERIFY(!QFile::exists(saida));
}

// The list report prints the rows of the tab shown under the filter lines; on the cancelled tab
// neither state is marked.
void TestImpressosBalanca::relatorioDaLista_data()
{
    // situacao is the exact status line expected for the tab; linha is a weighing number that must
    // appear in the PDF, for example 105 on the cancelled tab.
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("linha");
    QTest::newRow("pendentes") << 0 << "Situação: ( X ) Pendentes        (   ) Fechadas" << "101";
    QTest::newRow("fechadas") << 1 << "Situação: (   ) Pendentes        ( X ) Fechadas" << "104";
    QTest::newRow("canceladas") << 2 << "Situação: (   ) Pendentes        (   ) Fechadas" << "105";
}

void TestImpressosBalanca::relatorioDaLista()
{
    QFETCH(int, aba);
    QFETCH(QString, situacao);
    QFETCH(QString, linha);
    abre(aba);
    TF_BalancaRelatorio r(*janela_);
    const QString pdf = dir_.filePath(QStringLiteral("lista%1.pdf").arg(aba));
    // Saving to PDF renders the report once. Its filter labels are then compared with the window:
    // the company text, a category starting with Expedi, and the date field followed by two
    // blanks.
    impressao::salvaPdf(r, pdf);
    QCOMPARE(r.lbSituacao, situacao);
    QCOMPARE(r.lbEmpresa, QStringLiteral("Empresa: ") + janela_->DBLookupComboBox1->text());
    QVERIFY(r.lbCategoria.startsWith(QStringLiteral("Categoria: Expedi")));
    QVERIFY(r.lbData.startsWith(QStringLiteral("Data: ") + janela_->AdrockDateTimeEdit1->text() + QStringLiteral("  ")));
    const QString texto = testpdf::textoCorrido(pdf);
    for (const QString& t : {QStringLiteral("Balança"), QStringLiteral("Nº Pesagem"), QStringLiteral("Observação"), QStringLiteral("Peso"),
                             QStringLiteral("NORVALIA - Sistemas Corporativos"), linha})
        QVERIFY2(texto.contains(t), qPrintable(t + QStringLiteral(" missing in\n") + texto));
    // the print command shows it in the preview
    bool visto = false;
    ui::WhenShown preview(QStringLiteral("F_Preview"), [&](QWidget* w) {
        auto* p = qobject_cast<TF_Preview*>(w);
        auto fecha = qScopeGuard([p] { p->close(); });
        QTRY_COMPARE(p->paginas(), 1);
        visto = true;
    });
    // Ctrl+P on the window is the print command, and it must open the preview with a single page.
    QTest::keyClick(janela_, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(visto);
}

// The export writes the shown columns and every row of the tab, numbers as numbers and dates as
// dates; the cancelled tab goes out through the closed tab's grid.
void TestImpressosBalanca::exportaGrade_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<QString>("primeiraColuna");
    QTest::addColumn<int>("linhas");
    // linhas counts the data rows below the header. The "XLS" row checks that the export accepts a
    // capitalized extension; the reader's lower() sends that file to xlrd as well.
    QTest::newRow("fechadas xlsx") << 1 << "xlsx" << "Nº Pesagem" << 3;
    QTest::newRow("fechadas xls") << 1 << "xls" << "Nº Pesagem" << 3;
    QTest::newRow("pendentes xls") << 0 << "XLS" << "Nº Pesagem" << 2;
    QTest::newRow("canceladas xlsx") << 2 << "xlsx" << "Nº Pesagem" << 2;
}

void TestImpressosBalanca::exportaGrade()
{
    QFETCH(int, aba);
    QFETCH(QString, extensao);
    QFETCH(QString, primeiraColuna);
    QFETCH(int, linhas);
    abre(aba);
    const QString arquivo = dir_.filePath(QStringLiteral("grade%1.%2").arg(aba).arg(extensao));
    // The message boxes shown during the export are recorded; exactly one is expected, the
    // completion notice.
    ui::ScriptedMessages mensagens;
    RespondeArquivo resposta(QStringLiteral("dlgExportacao"), arquivo);
    QTest::mouseClick(janela_->b_excel, Qt::LeftButton);
    QVERIFY(resposta.quando.fired());
    QCOMPARE(mensagens.shown().size(), 1);
    QCOMPARE(mensagens.shown()[0].text, QStringLiteral("Exportação do grid concluída."));
    const QJsonArray planilha = lePlanilha(arquivo);
    // One header row plus linhas data rows; the empty array from a failed read fails here.
    QCOMPARE(planilha.size(), linhas + 1);
    const QJsonArray titulos = planilha[0].toArray();
    QCOMPARE(titulos[0].toArray().at(1).toString(), primeiraColuna);
    // the grid whose columns went out: the pending one, or the closed one for both other tabs
    ui::DbGrid* grade = aba == 0 ? janela_->cxGridPendentesDBPendentes : janela_->cxGridDBFechadas;
    // The visible columns of the grid must equal the header cells in number, so hidden columns are
    // left out of the export.
    int visiveis = 0;
    for (int i = 0; i < int(grade->columns().size()); ++i)
        if (!grade->isColumnHidden(i))
            ++visiveis;
    QCOMPARE(titulos.size(), visiveis);
    QVERIFY(titulos.contains(QJsonArray{"s", "Criação Data"}));
    // rows in the list's order; the number and the weights as numbers, the creation as a date
    data::Dataset* ds = janela_->MainTable;
    // Finds the position of the "Criação Data" header; -1 is never returned here, because the
    // header was just checked to contain that title.
    const int colData = [&] {
        for (int c = 0; c < titulos.size(); ++c)
            if (titulos[c].toArray().at(1).toString() == QStringLiteral("Criação Data"))
                return c;
        return -1;
    }();
    // Sheet row r is compared with MainTable record r, so the export must keep the dataset's
    // order. Column 0 holds the weighing number and column 2 the gross weight, both typed as
    // numbers, and column 1 holds the plate.
    for (int r = 0; r < linhas; ++r) {
        const QJsonArray linha = planilha[r + 1].toArray();
        QCOMPARE(linha[0].toArray().at(0).toString(), QStringLiteral("n"));
        QCOMPARE(linha[0].toArray().at(1).toDouble(), ds->value(r, ds->fieldIndex(QStringLiteral("Número Pesagem"))).toDouble());
        QCOMPARE(linha[1].toArray().at(1).toString(), ds->value(r, ds->fieldIndex(QStringLiteral("Placa"))).toString());
        QCOMPARE(linha[2].toArray().at(0).toString(), QStringLiteral("n"));
        QCOMPARE(linha[2].toArray().at(1).toDouble(), ds->value(r, ds->fieldIndex(QStringLiteral("Peso Bruto (Kg)"))).toDouble());
        // The creation cell must be typed as a date, and its ISO text must give back the
        // DATA_CRIACAO date-time; on failure the whole row is printed as compact JSON.
        QVERIFY2(linha[colData].toArray().at(0).toString() == QLatin1String("d"), QJsonDocument(linha).toJson(QJsonDocument::Compact).constData());
        QCOMPARE(QDateTime::fromString(linha[colData].toArray().at(1).toString(), Qt::ISODate),
                 ds->value(r, ds->fieldIndex(QStringLiteral("DATA_CRIACAO"))).toDateTime());
    }
}

// A name without a known extension gets ".Null" and is refused, leaving no file; answering No to
// replacing a file writes nothing.
void TestImpressosBalanca::exportacaoRecusada()
{
    abre();
    QStringList erros;
    // Errors raised during the export are collected instead of failing the test; the guard
    // restores the failing handler however the test ends.
    ui::setErrorHandler([&](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    auto restaura = qScopeGuard([] { ui::setErrorHandler([](const std::exception& e) { QFAIL(e.what()); }); });
    {
        // This answer lives only inside the block, so just one answer for dlgExportacao exists at
        // a time.
        RespondeArquivo resposta(QStringLiteral("dlgExportacao"), dir_.filePath(QStringLiteral("semextensao")));
        QTest::mouseClick(janela_->b_excel, Qt::LeftButton);
        QVERIFY(resposta.quando.fired());
    }
    QCOMPARE(erros, QStringList{QStringLiteral("Extensão de arquivo não suportada!")});
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("semextensao.Null"))));

    // An existing .xlsx is seeded with the bytes "antigo", so that any write would change its
    // content.
    const QString existente = dir_.filePath(QStringLiteral("existente.xlsx"));
    {
        QFile f(existente);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    ui::ScriptedMessages mensagens;
    // The overwrite question is answered No. The test then expects exactly that one question and
    // the file's bytes unchanged.
    mensagens.answer(ui::Button::No);
    RespondeArquivo resposta(QStringLiteral("dlgExportacao"), existente);
    QTest::mouseClick(janela_->b_excel, Qt::LeftButton);
    QCOMPARE(mensagens.shown().size(), 1);
    QCOMPARE(mensagens.shown()[0].text, QStringLiteral("Arquivo já existe. Deseja substituí-lo?"));
    QFile f(existente);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("antigo"));
}

// QTEST_MAIN creates a full application object, which the window, dialogs and previews need.
QTEST_MAIN(TestImpressosBalanca)
#include "tst_impressosbalanca.moc"

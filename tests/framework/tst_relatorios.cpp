// The list report built from a grid and the print preview, through real PDF files read back by
// poppler: which columns a page holds, when the page turns, the preview's pages, keys and zoom,
// printing and saving.

#include "FixtureClientes.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "platform/data/Dataset.h"
#include "platform/print/Pintor.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/NumEdit.h"
#include "platform/widgets/TestHooks.h"
#include "support/Pdf.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QFileDialog>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A report of n pages, each saying its number.
class Paginas : public impressao::Relatorio {
public:
    // The count of pages desenha draws; with 3 it draws three pages, and with zero or less it
    // draws none.
    explicit Paginas(int n)
        : n_(n)
    {
    }
    QString titulo() const override { return QStringLiteral("Três páginas"); }
    // Calls novaPagina before every page but the first, so n pages take n-1 page turns. Each page
    // gets "Folha i" in 24-point bold at the same spot, which lets the tests find a given page's
    // text, such as "Folha 3" in a saved PDF.
    void desenha(QPainter& painter, QPagedPaintDevice& device) override
    {
        impressao::Pintor p(painter, device);
        for (int i = 1; i <= n_; ++i) {
            if (i > 1)
                p.novaPagina();
            p.texto(20, 20, 150, 20, QStringLiteral("Folha %1").arg(i), impressao::Pintor::fonte(24, true));
        }
    }

private:
    int n_;
};

} // namespace

// QtTest runs initTestCase first and then the slots in declared order. The database, connection,
// dataset and data source stay open for all of them, while janela_ is replaced on each call to
// grade.
class TestRelatorios : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void colunasDaGrade_data();
    void colunasDaGrade();
    void alinhamentoPorTipo_data();
    void alinhamentoPorTipo();
    void semLogotipoImprimeMesmoAssim();
    void previewAbreNaPrimeiraPagina();
    void previewTeclas();
    void previewZoom();
    void previewImprimeESalva();

private:
    // Builds a grid over the shared data source with the given columns. Each call replaces the
    // previous window and so destroys the earlier grid.
    ui::DbGrid* grade(const std::vector<ui::GridColumn>& colunas);
    // Saves the report as a new PDF in the temporary directory and returns the file's path.
    QString pdf(TF_Listagem5& r);
    // Members are destroyed in reverse order. So janela_ and its grid go before src_, src_ before
    // ds_, ds_ before conn_, and conn_ before db_, and nothing outlives what it points to.
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    std::unique_ptr<data::Dataset> ds_;
    std::unique_ptr<data::DataSource> src_;
    std::unique_ptr<QWidget> janela_;
    // Every PDF written by the tests goes here, and QTemporaryDir removes the directory with its
    // contents when it is destroyed.
    QTemporaryDir dir_;
};

void TestRelatorios::initTestCase()
{
    // The Brazilian Portuguese locale becomes the default before any dataset or report is made, so
    // every later QLocale() uses it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(fixture::sqlTabela());
    db_->exec(fixture::sqlDados());
    conn_ = db_->connect(testdb::operatorUser());
    ds_ = std::make_unique<data::Dataset>(*conn_);
    // ORDER BY id fixes the row order. These five fields are the ones colunasDaGrade cycles
    // through.
    ds_->setSql(QStringLiteral("SELECT id, nome, valor, nascimento, obs FROM fixture.cliente ORDER BY id"));
    ds_->open();
    src_ = std::make_unique<data::DataSource>(ds_.get());
    // Every report gets a reader that returns a null image. semLogotipoImprimeMesmoAssim restores
    // this same reader when it ends.
    TF_Relatorio_Default5::leitorLogotipo() = [] { return QImage(); };
}

ui::DbGrid* TestRelatorios::grade(const std::vector<ui::GridColumn>& colunas)
{
    // Assigning a new window destroys the old one together with its child grid.
    janela_ = std::make_unique<QWidget>();
    auto* g = new ui::DbGrid(janela_.get());
    g->setDataSource(src_.get());
    g->setColumns(colunas);
    // The window and the grid get the same 1600 by 400 size in every test, so each report reads
    // the grid at one known size.
    janela_->resize(1600, 400);
    g->resize(1600, 400);
    return g;
}

QString TestRelatorios::pdf(TF_Listagem5& r)
{
    // The counter lives across all test functions, so names run lista1.pdf, lista2.pdf and on. No
    // save overwrites an earlier one, including the two saves of one report in
    // semLogotipoImprimeMesmoAssim.
    static int n = 0;
    const QString arquivo = dir_.filePath(QStringLiteral("lista%1.pdf").arg(++n));
    impressao::salvaPdf(r, arquivo);
    return arquivo;
}

// Columns of 180 px (47.6 mm, 1 mm apart): three fit a portrait page, the fourth turns it to
// landscape, the fifth fits there, later ones are left out; a narrow one after them still fits.
void TestRelatorios::colunasDaGrade_data()
{
    // larguras and visiveis are parallel per-column lists. variante is cast to
    // TF_Listagem5::Variante, and impressas and ausentes hold captions expected in and out of the
    // PDF text.
    QTest::addColumn<QList<int>>("larguras");
    QTest::addColumn<QList<bool>>("visiveis");
    QTest::addColumn<int>("variante");
    QTest::addColumn<bool>("paisagem");
    QTest::addColumn<QStringList>("impressas");
    QTest::addColumn<QStringList>("ausentes");

    QTest::newRow("cabem no retrato") << QList<int>{100, 100, 100} << QList<bool>{true, true, true} << 0 << false
                                      << QStringList{"C1", "C2", "C3"} << QStringList{};
    QTest::newRow("vira paisagem e deixa as que sobram")
        << QList<int>{180, 180, 180, 180, 180, 180, 180} << QList<bool>{true, true, true, true, true, true, true} << 0 << true
        << QStringList{"C1", "C2", "C3", "C4", "C5"} << QStringList{"C6", "C7"};
    // Only a sample of captions is listed here (C1, C5, C7), because C2 to C4 are already checked
    // by the row before.
    QTest::newRow("estreita depois das que sobram") << QList<int>{180, 180, 180, 180, 180, 180, 60}
                                                    << QList<bool>{true, true, true, true, true, true, true} << 0 << true
                                                    << QStringList{"C1", "C5", "C7"} << QStringList{"C6"};
    // The same three columns with the middle one hidden: variant 2 drops the hidden one, while
    // variant 1 in the next row prints it anyway.
    QTest::newRow("bandas: só as visíveis") << QList<int>{100, 100, 100} << QList<bool>{true, false, true} << 2 << false
                                            << QStringList{"C1", "C3"} << QStringList{"C2"};
    QTest::newRow("tabela: ocultas também") << QList<int>{100, 100, 100} << QList<bool>{true, false, true} << 1 << false
                                            << QStringList{"C1", "C2", "C3"} << QStringList{};
}

void TestRelatorios::colunasDaGrade()
{
    QFETCH(QList<int>, larguras);
    QFETCH(QList<bool>, visiveis);
    QFETCH(int, variante);
    QFETCH(bool, paisagem);
    QFETCH(QStringList, impressas);
    QFETCH(QStringList, ausentes);
    // Fields repeat every five columns. With seven columns, C6 binds "id" again and C7 binds
    // "nome".
    static const char* campos[] = {"id", "nome", "valor", "nascimento", "obs"};
    std::vector<ui::GridColumn> colunas;
    for (int i = 0; i < larguras.size(); ++i) {
        ui::GridColumn c;
        c.field = QString::fromLatin1(campos[i % 5]);
        // The captions C1, C2 and on are the words the PDF checks below look for.
        c.caption = QStringLiteral("C%1").arg(i + 1);
        c.width = larguras[i];
        c.visible = visiveis[i];
        colunas.push_back(c);
    }
    ui::DbGrid* g = grade(colunas);
    TF_Listagem5 r;
    r.CriaRelatorio(g, TF_Listagem5::Variante(variante));
    // The title is set after CriaRelatorio and must then appear in the PDF text.
    r.QRLabel1 = QStringLiteral("Listagem Clientes");
    // The orientation is checked twice: first on the report object, then on the page read back
    // from the PDF.
    QCOMPARE(r.paisagem(), paisagem);
    const QString arquivo = pdf(r);
    QCOMPARE(testpdf::paisagem(arquivo), paisagem);
    const QString texto = testpdf::texto(arquivo);
    QVERIFY2(texto.contains(QStringLiteral("Listagem Clientes")), qPrintable(texto));
    // the rows' values come in the printed columns only ("nome" is every fifth from the second)
    bool nome = false;
    // In the row "vira paisagem", C2 binds "nome" and is printed, so "Carlos" must appear. A
    // report whose chosen columns have no "nome" field must not show it.
    for (const TF_Listagem5::Coluna& c : r.colunas())
        nome = nome || c.campo == QLatin1String("nome");
    QCOMPARE(texto.contains(QStringLiteral("Carlos")), nome);
    // Word boundaries stop a caption from matching inside a longer token, such as "C1" inside
    // "C12".
    for (const QString& c : impressas)
        QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c))), qPrintable(c + QStringLiteral(" missing\n") + texto));
    for (const QString& c : ausentes)
        QVERIFY2(!texto.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c))), qPrintable(c + QStringLiteral(" printed\n") + texto));
    // columns are laid out left to right and stay inside the band
    for (const TF_Listagem5::Coluna& c : r.colunas())
        QVERIFY(c.esquerda + c.largura <= r.larguraBanda());
}

void TestRelatorios::alinhamentoPorTipo_data()
{
    QTest::addColumn<int>("variante");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("direita");
    // These rows expect variant 0 to right-align only numbers, and variants 1 and 2 to right-align
    // text and dates as well.
    QTest::newRow("grade número") << 0 << "valor" << true;
    QTest::newRow("grade texto") << 0 << "nome" << false;
    QTest::newRow("grade data") << 0 << "nascimento" << false;
    QTest::newRow("tabela texto") << 1 << "nome" << true;
    QTest::newRow("bandas data") << 2 << "nascimento" << true;
    QTest::newRow("bandas número") << 2 << "id" << true;
}

void TestRelatorios::alinhamentoPorTipo()
{
    QFETCH(int, variante);
    QFETCH(QString, campo);
    QFETCH(bool, direita);
    // A single column with no caption and a width of 80 px is enough to read the alignment the
    // report chose.
    ui::GridColumn c;
    c.field = campo;
    c.width = 80;
    ui::DbGrid* g = grade({c});
    TF_Listagem5 r;
    r.CriaRelatorio(g, TF_Listagem5::Variante(variante));
    // size_t(1) gives QCOMPARE the same type on both sides as colunas().size().
    QCOMPARE(r.colunas().size(), size_t(1));
    // Masking with AlignRight means vertical or other alignment flags do not affect the result.
    QCOMPARE(bool(r.colunas()[0].alinhamento & Qt::AlignRight), direita);
}

// A logo that cannot be read leaves the report without one; the report still prints, with its
// footer on every page.
void TestRelatorios::semLogotipoImprimeMesmoAssim()
{
    // The guard puts the null-image reader back on every exit, including the early return of a
    // failed check, so later tests never get the throwing reader.
    auto restaura = qScopeGuard([] { TF_Relatorio_Default5::leitorLogotipo() = [] { return QImage(); }; });
    int leituras = 0;
    // Counts its calls and throws on each one, standing in for a logo file that cannot be read.
    TF_Relatorio_Default5::leitorLogotipo() = [&]() -> QImage {
        ++leituras;
        throw std::runtime_error("imagem corrompida");
    };
    ui::GridColumn c;
    c.field = QStringLiteral("nome");
    c.caption = QStringLiteral("Nome");
    c.width = 100;
    ui::DbGrid* g = grade({c});
    TF_Listagem5 r;
    r.CriaRelatorio(g);
    const QString a = pdf(r);
    // A second save of the same report must not read the logo again, so leituras stays at 1. The
    // second file is also checked to hold one page.
    const QString b = pdf(r);
    QCOMPARE(leituras, 1);   // once per report
    const QString texto = testpdf::textoCorrido(a);
    QVERIFY2(texto.contains(QStringLiteral("VALMO - Sistemas Corporativos")), qPrintable(texto));
    // The footer's page number must still be printed without the logo.
    QVERIFY2(texto.contains(QStringLiteral("Página: 1")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Emissão:")));
    QCOMPARE(testpdf::paginas(b), 1);
}

// Activates the widget and polls until it really is the active window, so later focus checks and
// key clicks reach it.
static void ativa(QWidget* w)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTRY_VERIFY(w->isActiveWindow());
}

void TestRelatorios::previewAbreNaPrimeiraPagina()
{
    Paginas rel(3);
    TF_Preview p;
    bool visto = false;
    // The callback runs once a widget with the preview's object name is shown, while Execute is
    // still running. Execute only returns after the callback closes the preview.
    ui::WhenShown quando(p.objectName(), [&](QWidget*) {
        ativa(&p);
        QTRY_COMPARE(p.paginas(), 3);
        QCOMPARE(p.paginaAtual(), 1);
        QTRY_VERIFY(p.NumEdit1->hasFocus());
        QCOMPARE(p.AdrockComboBox1->currentIndex(), 0);
        QCOMPARE(p.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        QCOMPARE(p.NumEdit1->Value(), 1.0);
        QCOMPARE(p.L_Status->text(), QStringLiteral("Página 1 de 3"));
        QCOMPARE(p.windowTitle(), QStringLiteral("Visualização"));
        QVERIFY(p.windowState() & Qt::WindowMaximized);
        visto = true;
        // Escape in the page edit closes the preview. After Execute returns, the test checks that
        // it is hidden.
        QTest::keyClick(p.NumEdit1, Qt::Key_Escape);
    });
    p.Execute(rel);
    QVERIFY(visto);
    QVERIFY(!p.isVisible());
}

void TestRelatorios::previewTeclas()
{
    Paginas rel(3);
    TF_Preview p;
    ui::WhenShown quando(p.objectName(), [&](QWidget*) {
        ativa(&p);
        QTRY_COMPARE(p.paginas(), 3);
        QTRY_VERIFY(p.NumEdit1->hasFocus());
        // a zoom where the page is taller than the view, so it scrolls inside the page
        p.AdrockComboBox1->setCurrentIndex(7);   // 100%
        p.AdrockComboBox1Change();
        QTRY_VERIFY(p.NumEdit1->hasFocus());
        // The scroll bar belongs to the graphics view inside ppViewer1. A maximum above zero
        // proves the page is taller than the view.
        QScrollBar* v = p.ppViewer1->findChild<QGraphicsView*>()->verticalScrollBar();
        QVERIFY(v->maximum() > 0);

        // Page Up at the top of page 1: no prior page, so page 1 at its bottom
        QTest::keyClick(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(p.paginaAtual(), 1);
        // topo1 is the scroll position at the top of page 1, reached through Ctrl+Home.
        const int topo1 = v->value();
        QTest::keyClick(p.NumEdit1, Qt::Key_PageUp);
        QCOMPARE(p.paginaAtual(), 1);
        QVERIFY2(v->value() > topo1, qPrintable(QString::number(v->value())));
        // at the bottom, Page Down turns to the next page's top
        QTest::keyClick(p.NumEdit1, Qt::Key_PageDown);
        QTRY_COMPARE(p.paginaAtual(), 2);
        QCOMPARE(p.NumEdit1->Value(), 2.0);
        // Ctrl+End: last page; Ctrl+Home: first
        QTest::keyClick(p.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(p.paginaAtual(), 3);
        QTest::keyClick(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        QTRY_COMPARE(p.paginaAtual(), 1);
        // End alone: the bottom of the same page
        QTest::keyClick(p.NumEdit1, Qt::Key_End);
        QCOMPARE(p.paginaAtual(), 1);
        QVERIFY(v->value() > topo1);
        // a typed page and Enter
        p.NumEdit1->selectAll();
        QTest::keyClicks(p.NumEdit1, QStringLiteral("3"));
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        QTRY_COMPARE(p.paginaAtual(), 3);
        QCOMPARE(p.L_Status->text(), QStringLiteral("Página 3 de 3"));
        // beyond the last page: the last
        p.NumEdit1->selectAll();
        // 9 is past the three pages, and the result must be clamped to page 3.
        QTest::keyClicks(p.NumEdit1, QStringLiteral("9"));
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        QTRY_COMPARE(p.paginaAtual(), 3);
        // the page buttons
        p.SpeedButton3->click();
        QTRY_COMPARE(p.paginaAtual(), 1);
        p.SpeedButton5->click();
        QTRY_COMPARE(p.paginaAtual(), 2);
        p.SpeedButton4->click();
        QTRY_COMPARE(p.paginaAtual(), 1);
        p.SpeedButton6->click();
        QTRY_COMPARE(p.paginaAtual(), 3);
        // Closing the preview lets Execute return, and fired() confirms the callback ran.
        p.close();
    });
    p.Execute(rel);
    QVERIFY(quando.fired());
}

void TestRelatorios::previewZoom()
{
    Paginas rel(2);
    TF_Preview p;
    ui::WhenShown quando(p.objectName(), [&](QWidget*) {
        ativa(&p);
        QTRY_COMPARE(p.paginas(), 2);
        // indice is the zoom list entry, and modo and fator are what the viewer must then report.
        // A fator of 0 skips the factor check for the fit modes.
        struct Caso {
            int indice;
            QPrintPreviewWidget::ZoomMode modo;
            double fator;
        };
        // The list ends at index 0, "Largura da Página", the mode the preview opens in according
        // to previewAbreNaPrimeiraPagina.
        for (const Caso& c : {Caso{1, QPrintPreviewWidget::FitInView, 0}, Caso{2, QPrintPreviewWidget::CustomZoom, 1.0},
                              Caso{3, QPrintPreviewWidget::CustomZoom, 0.10}, Caso{8, QPrintPreviewWidget::CustomZoom, 1.5},
                              Caso{0, QPrintPreviewWidget::FitToWidth, 0}}) {
            p.AdrockComboBox1->setCurrentIndex(c.indice);
            p.AdrockComboBox1Change();
            QCOMPARE(p.ppViewer1->zoomMode(), c.modo);
            if (c.fator > 0)
                QCOMPARE(p.ppViewer1->zoomFactor(), c.fator);
            QTRY_VERIFY(p.NumEdit1->hasFocus());   // the focus goes back to the page edit
        }
        // Ctrl+Z takes the keyboard to the zoom list, Ctrl+G back to the page edit
        QTest::keyClick(&p, Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(p.AdrockComboBox1->hasFocus());
        QTest::keyClick(&p, Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(p.NumEdit1->hasFocus());
        p.close();
    });
    p.Execute(rel);
    QVERIFY(quando.fired());
}

// Ctrl+P prints through the print dialog's printer (here a PDF file), Ctrl+S saves a PDF where
// the save dialog says; both hold every page.
void TestRelatorios::previewImprimeESalva()
{
    const QString impresso = dir_.filePath(QStringLiteral("impresso.pdf"));
    const QString salvo = dir_.filePath(QStringLiteral("salvo.pdf"));
    // The init-capture keeps the current dialog function by value and puts it back on any exit.
    auto restaura = qScopeGuard([dialogo = TF_Preview::dialogoImpressao()] { TF_Preview::dialogoImpressao() = dialogo; });
    int perguntas = 0;
    // Instead of showing a dialog, this points the printer at a PDF file and reports acceptance,
    // so Ctrl+P writes impresso. perguntas counts how many times the dialog was asked for.
    TF_Preview::dialogoImpressao() = [&](QPrinter& printer, QWidget*) {
        ++perguntas;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(impresso);
        return true;
    };
    Paginas rel(3);
    TF_Preview p;
    ui::WhenShown quando(p.objectName(), [&](QWidget*) {
        ativa(&p);
        QTRY_COMPARE(p.paginas(), 3);
        QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(perguntas, 1);
        // The watcher for the save dialog is created before Ctrl+S, so it is in place when the
        // dialog shows.
        ui::WhenShown arquivo(QStringLiteral("dlgSalvaPdf"), [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            QVERIFY(d);
            QCOMPARE(d->defaultSuffix(), QStringLiteral("pdf"));
            // chopped(4) removes ".pdf". The file salvo then exists only if the dialog adds its
            // default suffix back.
            d->selectFile(salvo.chopped(4));   // the suffix comes from the dialog
            // Calling accept by name closes the dialog as if it had been confirmed.
            QMetaObject::invokeMethod(d, "accept");
        });
        QTest::keyClick(&p, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(arquivo.fired());
        p.close();
    });
    p.Execute(rel);
    QVERIFY(quando.fired());
    // Both files are read only after Execute returns, when printing and saving are done. "Folha 3"
    // proves the last page's content was written.
    QCOMPARE(testpdf::paginas(impresso), 3);
    QCOMPARE(testpdf::paginas(salvo), 3);
    QVERIFY(testpdf::texto(salvo).contains(QStringLiteral("Folha 3")));
}

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRelatorios)
#include "tst_relatorios.moc"

// TF_PesquisaGlobal with a caller's own statement and its :WordSearch parameter: the search
// modes, Results, the alternating title-click sort and its recovery from a statement that fails.
#include "PesquisaFixture.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "search/C_PesquisaGlobal.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using pesquisafixture::digita;
using pesquisafixture::Roteiro;

namespace {

// The caller's own statement. :WordSearch receives the pattern built from the word, and the
// upper() call makes the driver comparison case-blind for a to z.
const QString kSql = QStringLiteral("SELECT id \"Código\", placa \"Placa\", motorista \"Motorista\"\n"
                                    "  FROM public.pesquisa_veiculo\n"
                                    " WHERE upper(motorista) LIKE :WordSearch\n"
                                    " ORDER BY id");

// This reads column 0 of every record, which holds the id in all the statements used here.
QList<int> codigos(data::Dataset& q)
{
    QList<int> lista;
    for (int r = 0; r < q.recordCount(); ++r)
        lista << q.value(r, 0).toInt();
    return lista;
}

} // namespace

class TestPesquisaGlobal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void searchModes_data();
    void searchModes();
    void resultsOnOkKeptOnCancel();
    void titleClicksAlternate();
    void failingSortPutsTheStatementBack();
    void withoutWordSearch();
    void refusedStatementReportedFromTheShow();

private:
    std::unique_ptr<pesquisafixture::Sessao> sessao_;
    std::unique_ptr<TF_PesquisaGlobal> dialogo_;
    QStringList erros_;
};

void TestPesquisaGlobal::initTestCase()
{
    // One session serves every test in the file. Each test gets its own dialog from init().
    sessao_ = std::make_unique<pesquisafixture::Sessao>();
    // Errors that the dialog code routes to the global handler are collected rather than shown, so
    // tests can assert that none occurred or that exactly one did.
    ui::setErrorHandler([this](const std::exception& e) { erros_ << QString::fromUtf8(e.what()); });
}

void TestPesquisaGlobal::cleanupTestCase()
{
    // The dialog goes before the session because its query runs on the session's connection. The
    // handler is cleared because it captures this.
    dialogo_.reset();
    sessao_.reset();
    ui::setErrorHandler(nullptr);
}

void TestPesquisaGlobal::init()
{
    erros_.clear();
    // A fresh dialog per test keeps the word, the sort and Results from leaking between tests.
    // WordSearch and ResultField 1 make Open return the id column.
    dialogo_ = std::make_unique<TF_PesquisaGlobal>();
    dialogo_->Query().setSql(kSql);
    dialogo_->WordSearch = true;
    dialogo_->ResultField = 1;
}

// Shown with an empty word, every row with a driver is listed; the word is upper-cased (a to z)
// and trimmed, and the mode places the percent signs.
void TestPesquisaGlobal::searchModes_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<QList<int>>("linhas");
    // "silva" becomes "%SILVA%", so only row 1 matches.
    QTest::newRow("Conteúdo") << "RadioConteudo" << "silva" << QList<int>{1};
    // " jo " is trimmed and upper-cased to "JO%", which matches the drivers of rows 1 and 3.
    QTest::newRow("Iniciado por, trimmed") << "RadioIniciado" << " jo " << QList<int>{1, 3};
    // "costa" becomes "%COSTA", which matches row 5 only.
    QTest::newRow("Finalizado por") << "RadioFinalizado" << "costa" << QList<int>{5};
    // Only a to z are upper-cased, so "á" stays lower-case and cannot match the stored capital.
    QTest::newRow("lower-case accent stays lower-case") << "RadioConteudo" << "álvaro" << QList<int>{};
    // The quote reaches the statement inside the bound parameter, so it matches row 4's driver
    // literally.
    QTest::newRow("a quote") << "RadioConteudo" << "o'b" << QList<int>{4};
}

void TestPesquisaGlobal::searchModes()
{
    QFETCH(QString, modo);
    QFETCH(QString, palavra);
    QFETCH(QList<int>, linhas);
    TF_PesquisaGlobal& d = *dialogo_;
    QList<int> aoAbrir, achadas;
    bool focoNaPalavra = false, focoNaGrade = false;
    // The script runs inside Open's modal loop. It never accepts, so the Roteiro's guard rejects
    // the window and Open returns a null QVariant.
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
        aoAbrir = codigos(d.Query());
        focoNaPalavra = d.focusWidget() == d.Word_Search;
        d.findChild<QRadioButton*>(modo)->click();
        d.Word_Search->setFocus();
        digita(d.Word_Search, palavra);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        achadas = codigos(d.Query());
        focoNaGrade = d.focusWidget() == d.DBGrid1;
    });
    QCOMPARE(d.Open(), QVariant());
    QCOMPARE(erros_, QStringList());
    // Row 6 is absent on opening: its driver is NULL, and upper(NULL) LIKE anything is not true.
    QCOMPARE(aoAbrir, (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(focoNaPalavra);
    QCOMPARE(achadas, linhas);
    QVERIFY(focoNaGrade);
}

// OK: the value of ResultField and every value of the row in Results; Cancel: Null, and Results
// as it was. The word is emptied at every show.
void TestPesquisaGlobal::resultsOnOkKeptOnCancel()
{
    TF_PesquisaGlobal& d = *dialogo_;
    d.ResultField = 3;
    {
        // Down moves from the first listed row to the second, and Enter in the grid accepts that
        // row.
        Roteiro roteiro(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
            digita(d.Word_Search, QStringLiteral("a"));
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        });
        // With ResultField 3, the returned value is the third column, the driver of row 2.
        QCOMPARE(d.Open(), QVariant(QStringLiteral("MARIA SOUZA")));
    }
    const QVariantList esperado{2, QStringLiteral("ABC9Z99"), QStringLiteral("MARIA SOUZA")};
    QCOMPARE(d.Results, esperado);
    // GetResults counts from 1: index 1 gives the id and index 3 the driver.
    QCOMPARE(d.GetResults(1), QVariant(2));
    QCOMPARE(d.GetResults(3), QVariant(QStringLiteral("MARIA SOUZA")));

    QString palavra = QStringLiteral("?");
    // Escape cancels. The word read at show time proves the word was emptied, and Results keeps
    // the row from the earlier accept.
    Roteiro cancela(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
        palavra = d.Word_Search->text();
        QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
    });
    QCOMPARE(d.Open(), QVariant());
    QCOMPARE(palavra, QString());
    QCOMPARE(d.Results, esperado);
}

// Repeated clicks on one title alternate ascending and descending; another title starts
// ascending; the typed filter and its parameter stay.
void TestPesquisaGlobal::titleClicksAlternate()
{
    TF_PesquisaGlobal& d = *dialogo_;
    QList<QList<int>> vistas;
    QString ultima;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
        // "r" matches the drivers of rows 2, 3, 4 and 5. B_Pesquisa applies the filter before any
        // title is clicked.
        digita(d.Word_Search, QStringLiteral("r"));
        d.B_Pesquisa->click();
        vistas << codigos(d.Query());
        QHeaderView* titulos = d.DBGrid1->horizontalHeader();
        for (int coluna : {0, 0, 0, 1}) {
            // The click lands 5 pixels inside the section's left edge on the header viewport, the
            // way a user clicks a title.
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(titulos->sectionViewportPosition(coluna) + 5, 5));
            vistas << codigos(d.Query());
        }
        ultima = d.Query().sql();
    });
    d.Open();
    QCOMPARE(erros_, QStringList());
    // Column 0 goes ascending, descending, then ascending again. Column 1 starts ascending by
    // plate, with row 5's NULL plate last.
    QCOMPARE(vistas, (QList<QList<int>>{{2, 3, 4, 5}, {2, 3, 4, 5}, {5, 4, 3, 2}, {2, 3, 4, 5}, {2, 4, 3, 5}}));
    QVERIFY2(ultima.contains(QLatin1String(" where upper(motorista) LIKE :WordSearch order by \"Placa\" ASC /* ORDER ASC */")),
             qPrintable(ultima));
}

// A sort whose statement fails ("where" inside a literal cuts it): the message, the statement
// back as it was with its rows, and the dialog still open; nothing reaches the error handler.
void TestPesquisaGlobal::failingSortPutsTheStatementBack()
{
    TF_PesquisaGlobal& d = *dialogo_;
    const QString sql = QStringLiteral("SELECT id \"Código\", 'somewhere' \"Onde\" FROM public.pesquisa_veiculo\n"
                                       " WHERE upper(motorista) LIKE :WordSearch ORDER BY id");
    d.Query().setSql(sql);
    // The scripted messages capture the message box, so the error shows up in texts() and no
    // dialog blocks the test.
    ui::ScriptedMessages mensagens;
    QString depois;
    QList<int> linhas;
    bool aberta = false;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
        // The signal is emitted directly to start the sort without a mouse click. The literal
        // 'somewhere' in the statement carries "where", which makes the rebuilt statement fail.
        d.DBGrid1->horizontalHeader()->sectionClicked(0);
        depois = d.Query().sql();
        linhas = codigos(d.Query());
        aberta = d.isVisible();
    });
    d.Open();
    QCOMPARE(mensagens.texts(), QStringList{"Erro no filtro!"});
    QCOMPARE(mensagens.shown().front().icon, ui::Icon::Error);
    QCOMPARE(erros_, QStringList());
    // After the failure, the statement is back character for character, and its rows are still
    // listed as before the click.
    QCOMPARE(depois, sql);
    QCOMPARE(linhas, (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(aberta);
}

void TestPesquisaGlobal::withoutWordSearch()
{
    TF_PesquisaGlobal& d = *dialogo_;
    d.WordSearch = false;
    // Without WordSearch, the statement needs no parameter.
    d.Query().setSql(QStringLiteral("SELECT id \"Código\" FROM public.pesquisa_veiculo ORDER BY id"));
    bool painel = true, item = true, focoNaGrade = false;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
        painel = d.Panel1->isVisible();
        item = d.Localizar1->isEnabled();
        focoNaGrade = d.focusWidget() == d.DBGrid1;
        // Ctrl+End moves to the last row, id 6. Enter accepts it, and ResultField 1 returns 6.
        QTest::keyClick(d.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(d.Open(), QVariant(6));
    QVERIFY(!painel);
    QVERIFY(!item);
    QVERIFY(focoNaGrade);
}

// The statement runs when the dialog shows: a refusal reaches the error handler from there, and
// the dialog shows without rows.
void TestPesquisaGlobal::refusedStatementReportedFromTheShow()
{
    TF_PesquisaGlobal& d = *dialogo_;
    // The table does not exist, so running the statement at show time fails.
    d.Query().setSql(QStringLiteral("SELECT nada FROM public.nao_existe WHERE x LIKE :WordSearch"));
    bool aberta = false;
    int linhas = -1;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal"), [&](QWidget*) {
        aberta = d.isVisible();
        linhas = d.DBGrid1->model()->rowCount();
    });
    QCOMPARE(d.Open(), QVariant());
    // The failure reaches the handler exactly once. Open itself does not throw, and it returns
    // null after the guard rejects.
    QCOMPARE(erros_.size(), 1);
    QVERIFY2(erros_.front().contains(QLatin1String("nao_existe")), qPrintable(erros_.front()));
    QVERIFY(aberta);
    QCOMPARE(linhas, 0);
}

QTEST_MAIN(TestPesquisaGlobal)
#include "tst_pesquisaglobal.moc"

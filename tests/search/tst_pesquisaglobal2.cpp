// TF_PesquisaGlobal2 where it differs from TF_PesquisaGlobal5: its operator list, a search that
// only filters (one row is not accepted), a ROWID column still offered, B_Pesquisa in the panel.
#include "PesquisaFixture.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "search/C_PesquisaGlobal2.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using pesquisafixture::digita;
using pesquisafixture::Roteiro;

namespace {
// The id column is looked up by its name "Código", because a rowid column can come before it.
QList<int> codigos(data::Dataset& q)
{
    QList<int> lista;
    const int c = q.fieldIndex(QStringLiteral("Código"));
    for (int r = 0; r < q.recordCount(); ++r)
        lista << q.value(r, c).toInt();
    return lista;
}
} // namespace

class TestPesquisaGlobal2 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void searchOnlyFilters();
    void rowidOfferedButHidden();
    void titleClickTwiceStaysAscendingWithTheFilter();
    void gridOnlyStyle();

private:
    std::unique_ptr<pesquisafixture::Sessao> sessao_;
    QStringList erros_;
};

void TestPesquisaGlobal2::initTestCase()
{
    // One session is shared by the whole file. Each test builds its own TF_PesquisaGlobal2 on the
    // stack.
    sessao_ = std::make_unique<pesquisafixture::Sessao>();
    ui::setErrorHandler([this](const std::exception& e) { erros_ << QString::fromUtf8(e.what()); });
}

void TestPesquisaGlobal2::cleanupTestCase()
{
    // No dialog outlives a test here, so only the session and the handler need tearing down.
    sessao_.reset();
    ui::setErrorHandler(nullptr);
}

// Operator 1 is "Contendo" here. A search that finds one row leaves it in the grid, the dialog
// open and the focus in the grid, where Enter accepts it.
void TestPesquisaGlobal2::searchOnlyFilters()
{
    TF_PesquisaGlobal2 d;
    QString operador, coluna;
    bool aberta = false, focoNaGrade = false, pesquisar = false;
    QList<int> vistas;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal2"), [&](QWidget*) {
        operador = d.ComboBox2->currentText();
        coluna = d.ComboBox1->currentText();
        digita(d.Word_Search, QStringLiteral("souza"));
        pesquisar = d.B_Pesquisa->isEnabled();
        // Enter finds only row 2 and, unlike TF_PesquisaGlobal5, leaves it listed with the dialog
        // still open. The Enter in the grid that follows is what accepts it.
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        aberta = d.isVisible();
        vistas = codigos(d.Query());
        focoNaGrade = d.focusWidget() == d.DBGrid1;
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    // The returned 2500.5 is row 2's Peso, the fourth column. The column offered first is
    // Motorista, the third column.
    const QVariant valor = d.Open(pesquisafixture::sqlVeiculos(), 4, 3, 1, pgWordSearch);
    QCOMPARE(erros_, QStringList());
    QCOMPARE(operador, QStringLiteral("Contendo"));
    QCOMPARE(coluna, QStringLiteral("Motorista"));
    QVERIFY(pesquisar);
    QVERIFY(aberta);
    QCOMPARE(vistas, QList<int>{2});
    QVERIFY(focoNaGrade);
    QCOMPARE(valor, QVariant(2500.5));
    // Once Open returns, the dialog's query is closed.
    QVERIFY(!d.Query().isActive());
}

void TestPesquisaGlobal2::rowidOfferedButHidden()
{
    TF_PesquisaGlobal2 d;
    QStringList colunas;
    QList<bool> ocultas;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal2"), [&](QWidget*) {
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            colunas << d.ComboBox1->itemText(i);
        for (int i = 0; i < d.DBGrid1->model()->columnCount(); ++i)
            ocultas << d.DBGrid1->isColumnHidden(i);
    });
    // The rowid column is listed in ComboBox1 yet hidden in the grid. Compare TF_PesquisaGlobal5,
    // which does not offer it.
    d.Open(QStringLiteral("SELECT ctid::text AS rowid, id \"Código\" FROM public.pesquisa_veiculo"), 2, 2, 1, pgWordSearch);
    QCOMPARE(colunas, (QStringList{"rowid", "Código"}));
    QCOMPARE(ocultas, (QList<bool>{true, false}));
}

void TestPesquisaGlobal2::titleClickTwiceStaysAscendingWithTheFilter()
{
    TF_PesquisaGlobal2 d;
    QList<QList<int>> vistas;
    QStringList linhas;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal2"), [&](QWidget*) {
        // The drivers with an A are those of rows 1, 2, 3 and 5, listed in id order by the
        // statement.
        digita(d.Word_Search, QStringLiteral("a"));   // the drivers with an A
        d.B_Pesquisa->click();
        vistas << codigos(d.Query());
        // Sorting by Peso ascending gives 800, 1000, 2500.5, 3000, which is rows 5, 1, 2, 3. The
        // second click on the same title keeps that order.
        d.DBGrid1->horizontalHeader()->sectionClicked(3);   // "Peso"
        vistas << codigos(d.Query());
        d.DBGrid1->horizontalHeader()->sectionClicked(3);
        vistas << codigos(d.Query());
        linhas = d.Query().lines();
    });
    d.Open(pesquisafixture::sqlVeiculos(), 1, 3, 1, pgWordSearch);
    QCOMPARE(vistas, (QList<QList<int>>{{1, 2, 3, 5}, {5, 1, 2, 3}, {5, 1, 2, 3}}));
    // mid(3) skips the wrapper lines "SELECT * FROM (", the statement and ") T". The WHERE keeps
    // the typed filter, and ORDER BY carries no direction.
    QCOMPARE(linhas.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE Upper(\"Motorista\") LIKE :PESQUISA_PALAVRA",
                                         "/* Clausula ORDER BY */", "ORDER BY \"Peso\""}));
}

void TestPesquisaGlobal2::gridOnlyStyle()
{
    TF_PesquisaGlobal2 d;
    bool painel = true, botao = true, item = true, focoNaGrade = false;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal2"), [&](QWidget*) {
        painel = d.Panel1->isVisible();
        botao = d.B_Pesquisa->isVisible();
        item = d.Localizar1->isEnabled();
        focoNaGrade = d.focusWidget() == d.DBGrid1;
    });
    // pgSingle hides the word panel and B_Pesquisa, disables Localizar1, and puts the focus in the
    // grid.
    d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 1, pgSingle);
    QVERIFY(!painel);
    QVERIFY(!botao);
    QVERIFY(!item);
    QVERIFY(focoNaGrade);
}

QTEST_MAIN(TestPesquisaGlobal2)
#include "tst_pesquisaglobal2.moc"

// TF_PesquisaGlobal5 on a real table: the word search by keyboard (one row accepted at once,
// several kept on the first, none left empty), the case modes, the filter and sort lines, a
// ROWID column, the grid-only style, and the ways out.
#include "PesquisaFixture.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "search/C_PesquisaGlobal5.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QToolButton>
#include <QtTest>

using pesquisafixture::digita;
using pesquisafixture::Roteiro;

namespace {

// This reads column 0 of every record, which is the id in every statement except the rowid one.
QList<int> codigos(data::Dataset& q)
{
    QList<int> lista;
    for (int r = 0; r < q.recordCount(); ++r)
        lista << q.value(r, 0).toInt();
    return lista;
}

// Finds a case-mode radio button by its object name, for example "RadioMaiuscula".
QRadioButton* modo(TF_PesquisaGlobal5& d, const QString& nome)
{
    return d.findChild<QRadioButton*>(nome);
}

} // namespace

class TestPesquisaGlobal5 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void searchOutcome_data();
    void searchOutcome();
    void emptyWordDisablesLocalizarAndTheWordStays();
    void rowidHiddenAndNotOffered();
    void secondSearchReplacesTheFirstAndSortStays();
    void titleClickTwiceStaysAscending();
    void orderFieldSortsFromTheStart();
    void gridOnlyStyle();
    void waysOut_data();
    void waysOut();
    void refusedStatementRaisesOutOfOpen();
    void followsTheLanguage();

private:
    std::unique_ptr<pesquisafixture::Sessao> sessao_;
    std::unique_ptr<TF_PesquisaGlobal5> dialogo_;
    QStringList erros_;
};

void TestPesquisaGlobal5::initTestCase()
{
    // The default locale is set once, before the session and any dialog exist.
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    sessao_ = std::make_unique<pesquisafixture::Sessao>();
    // Errors that reach the global handler are collected. Every test that searches asserts the
    // list is empty.
    ui::setErrorHandler([this](const std::exception& e) { erros_ << QString::fromUtf8(e.what()); });
}

void TestPesquisaGlobal5::cleanupTestCase()
{
    dialogo_.reset();
    sessao_.reset();
    ui::setErrorHandler(nullptr);
}

void TestPesquisaGlobal5::init()
{
    // one instance serves every use, as in the module; a fresh one per test keeps them apart
    dialogo_ = std::make_unique<TF_PesquisaGlobal5>();
    erros_.clear();
}

// The word typed, Enter (or F3) in the word: one row is accepted at once and its first column
// returned, whatever column was searched; more rows keep the dialog open on the first one with
// the focus in the grid; none leaves the grid empty.
void TestPesquisaGlobal5::searchOutcome_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<bool>("f3");
    QTest::addColumn<QVariant>("resultado");
    QTest::addColumn<QList<int>>("linhas");   // rows left when the dialog stays open

    const QVariant nulo;
    // "souza" matches only row 2 in Motorista, so the dialog accepts at once and returns column 1,
    // the id 2.
    QTest::newRow("one row, another column returned") << "Motorista" << "Contendo" << "RadioMaiuscula" << "souza" << false
                                                       << QVariant(2) << QList<int>{};
    // "%ABC%" on Placa matches rows 1 and 2, so the dialog stays open with row 1 current.
    QTest::newRow("two rows stay open") << "Placa" << "Contendo" << "RadioMaiuscula" << "abc" << false << nulo
                                        << QList<int>{1, 2};
    // No plate contains ZZZ, so the grid is empty and recNo is -1.
    QTest::newRow("no row, empty grid") << "Placa" << "Contendo" << "RadioMaiuscula" << "zzz" << false << nulo << QList<int>{};
    QTest::newRow("a quote searched literally") << "Motorista" << "Contendo" << "RadioMaiuscula" << "o'brien" << false
                                                << QVariant(4) << QList<int>{};
    // The whole text is compared as one value, so the quotes find no plate. If they closed the
    // literal, every row would match.
    QTest::newRow("a quote that would end a literal") << "Placa" << "=" << "RadioIdentico" << "x' OR 'a'='a" << false << nulo
                                                      << QList<int>{};
    QTest::newRow("Maiúsculas: lower-case accent does not match") << "Motorista" << "Iniciado" << "RadioMaiuscula"
                                                                  << "álvaro" << false << nulo << QList<int>{};
    QTest::newRow("Maiúsculas: upper-case accent matches") << "Motorista" << "Iniciado" << "RadioMaiuscula" << "ÁLVARO"
                                                           << false << QVariant(5) << QList<int>{};
    // Minúsculas lowers both sides, so "SILVA" ends row 1's driver.
    QTest::newRow("Minúsculas") << "Motorista" << "Finalizado" << "RadioMinuscula" << "SILVA" << false << QVariant(1)
                                << QList<int>{};
    // Idêntico keeps the case, so lower-case "abc" matches no plate, since every stored plate is
    // in capitals.
    QTest::newRow("Idêntico keeps the case") << "Placa" << "Iniciado" << "RadioIdentico" << "abc" << false << nulo
                                             << QList<int>{};
    // An empty word under Contendo matches every non-null plate. Row 5 drops out, and F3 runs the
    // search like Enter.
    QTest::newRow("Contendo with empty word: rows with a plate") << "Placa" << "Contendo" << "RadioMaiuscula" << "" << true
                                                                 << nulo << QList<int>{1, 2, 3, 4, 6};
    // On Peso with "=", "1500" matches only row 4.
    QTest::newRow("a number column compared as a number") << "Peso" << "=" << "RadioIdentico" << "1500" << false
                                                          << QVariant(4) << QList<int>{};
    // Peso is read as text in a LIKE: 2500.5 starts with "25", so row 2 alone matches and is
    // accepted, here through F3.
    QTest::newRow("a number column in a LIKE") << "Peso" << "Iniciado" << "RadioMaiuscula" << "25" << true << QVariant(2)
                                               << QList<int>{};
}

void TestPesquisaGlobal5::searchOutcome()
{
    QFETCH(QString, coluna);
    QFETCH(QString, operador);
    QFETCH(QString, caixa);
    QFETCH(QString, palavra);
    QFETCH(bool, f3);
    QFETCH(QVariant, resultado);
    QFETCH(QList<int>, linhas);

    TF_PesquisaGlobal5& d = *dialogo_;
    bool aberta = false, focoNaGrade = false;
    QList<int> vistas;
    int linhaAtual = -1, naGrade = -1;
    // The column, the operator and the case mode are all set before typing. Focus is moved into
    // the word so the key events reach it.
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        d.ComboBox1->setCurrentText(coluna);
        d.ComboBox2->setCurrentText(operador);
        modo(d, caixa)->click();
        d.Word_Search->setFocus();
        digita(d.Word_Search, palavra);
        QTest::keyClick(d.Word_Search, f3 ? Qt::Key_F3 : Qt::Key_Return);
        aberta = d.isVisible();
        vistas = codigos(d.Query());
        naGrade = d.DBGrid1->model()->rowCount();
        linhaAtual = d.Query().recNo();
        focoNaGrade = d.focusWidget() == d.DBGrid1;
    });
    // Column 1 is returned and column 2 (Placa) is offered first. The empty last argument means no
    // initial sort.
    const QVariant valor = d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QString());
    QVERIFY(roteiro.encontrouAberta());
    QCOMPARE(erros_, QStringList());
    QCOMPARE(valor, resultado);
    // The dialog closes exactly when one row was found, so a non-null result and an open window
    // never happen together.
    QCOMPARE(aberta, resultado.isNull());
    if (aberta) {
        QCOMPARE(vistas, linhas);
        QCOMPARE(naGrade, int(linhas.size()));
        // With rows left, the first row is current (recNo 0). With none, recNo is -1.
        QCOMPARE(linhaAtual, linhas.isEmpty() ? -1 : 0);
        // Focus in the grid is checked only for Enter. The F3 rows do not assert it.
        if (!f3)
            QVERIFY(focoNaGrade);
    }
    // the query is open only while the dialog shows
    QVERIFY(!d.Query().isActive());
}

void TestPesquisaGlobal5::emptyWordDisablesLocalizarAndTheWordStays()
{
    TF_PesquisaGlobal5& d = *dialogo_;
    QList<bool> habilitado;
    Roteiro primeira(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        // B_Localiza follows the word: disabled while the word is empty, enabled after "ab", and
        // disabled again after two backspaces.
        habilitado << d.B_Localiza->isEnabled();
        digita(d.Word_Search, QStringLiteral("ab"));
        habilitado << d.B_Localiza->isEnabled();
        QTest::keyClick(d.Word_Search, Qt::Key_Backspace);
        QTest::keyClick(d.Word_Search, Qt::Key_Backspace);
        habilitado << d.B_Localiza->isEnabled();
        // The script ends without accepting, so the guard rejects the window with "abc" left in
        // the word.
        digita(d.Word_Search, QStringLiteral("abc"));
    });
    d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QString());
    QCOMPARE(habilitado, (QList<bool>{false, true, false}));

    // the next use finds the word, selected, and the search button enabled
    QString selecionado;
    bool focoNaPalavra = false, localizar = false;
    Roteiro segunda(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        // The same dialog instance is opened again. The word kept from the rejected use comes back
        // selected, with the focus on it.
        selecionado = d.Word_Search->selectedText();
        focoNaPalavra = d.focusWidget() == d.Word_Search;
        localizar = d.B_Localiza->isEnabled();
    });
    d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QString());
    QCOMPARE(selecionado, QStringLiteral("abc"));
    QVERIFY(focoNaPalavra);
    QVERIFY(localizar);
}

// A ROWID column is counted by the Open arguments, hidden in the grid and not offered.
void TestPesquisaGlobal5::rowidHiddenAndNotOffered()
{
    TF_PesquisaGlobal5& d = *dialogo_;
    QStringList colunas;
    QString selecionada;
    QList<bool> ocultas;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            colunas << d.ComboBox1->itemText(i);
        selecionada = d.ComboBox1->currentText();
        for (int i = 0; i < d.DBGrid1->model()->columnCount(); ++i)
            ocultas << d.DBGrid1->isColumnHidden(i);
        // "d'av" contains a quote that no plate has, so nothing matches and the dialog stays open
        // for the next search.
        digita(d.Word_Search, QStringLiteral("d'av"));   // no row
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        d.Word_Search->setFocus();
        d.Word_Search->clear();
        // "xyz" matches only row 3, which is accepted. The first Open argument, 2, counts the
        // rowid column, so the id is returned.
        digita(d.Word_Search, QStringLiteral("xyz"));   // one row
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    });
    const QVariant valor = d.Open(QStringLiteral("SELECT ctid::text AS rowid, id \"Código\", placa \"Placa\" FROM public.pesquisa_veiculo"),
                                  2, 3, 3, pgWordSearch, QString());
    QCOMPARE(colunas, (QStringList{"Código", "Placa"}));
    QCOMPARE(selecionada, QStringLiteral("Placa"));
    QCOMPARE(ocultas, (QList<bool>{true, false, false}));
    QCOMPARE(valor, QVariant(3));
}

// A title click before the search: the sort stays through two searches, and the second search's
// filter replaces the first one's.
void TestPesquisaGlobal5::secondSearchReplacesTheFirstAndSortStays()
{
    TF_PesquisaGlobal5& d = *dialogo_;
    QList<QList<int>> vistas;
    QStringList linhas;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        // Sorting by Entrada ascending lists rows 5, 4, 3, 2, 1. Row 6's NULL entry comes last.
        d.DBGrid1->horizontalHeader()->sectionClicked(4);   // "Entrada"
        vistas << codigos(d.Query());
        digita(d.Word_Search, QStringLiteral("abc"));
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        vistas << codigos(d.Query());
        d.Word_Search->setFocus();
        d.Word_Search->clear();
        // "z" replaces the "abc" filter and keeps the Entrada sort, so rows 3 and 2 come back in
        // entry order.
        digita(d.Word_Search, QStringLiteral("z"));
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        vistas << codigos(d.Query());
        linhas = d.Query().lines();
    });
    d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QString());
    QCOMPARE(erros_, QStringList());
    QCOMPARE(vistas, (QList<QList<int>>{{5, 4, 3, 2, 1, 6}, {2, 1}, {3, 2}}));
    // The statement is wrapped in a subquery aliased T. Only the last filter appears, and ORDER BY
    // keeps the title's column.
    QCOMPARE(linhas, (QStringList{"SELECT * FROM (", pesquisafixture::sqlVeiculos(), ") T", "/* Clausula WHERE */",
                                  "WHERE Upper(\"Placa\") LIKE :PESQUISA_PALAVRA", "/* Clausula ORDER BY */",
                                  "ORDER BY \"Entrada\""}));
}

void TestPesquisaGlobal5::titleClickTwiceStaysAscending()
{
    TF_PesquisaGlobal5& d = *dialogo_;
    QList<QList<int>> vistas;
    QStringList linhas;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        // A real mouse click on the Peso title, then the signal emitted directly: both give the
        // ascending order 800, 1000, 1200, 1500, 2500.5, 3000.
        QTest::mouseClick(d.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(d.DBGrid1->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
        vistas << codigos(d.Query());
        d.DBGrid1->horizontalHeader()->sectionClicked(3);
        vistas << codigos(d.Query());
        linhas = d.Query().lines();
    });
    d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QString());
    QCOMPARE(vistas, (QList<QList<int>>{{5, 1, 6, 4, 2, 3}, {5, 1, 6, 4, 2, 3}}));
    // With no search made, the WHERE marker line stands alone, and the sort is added after its own
    // marker.
    QCOMPARE(linhas.mid(3), (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"Peso\""}));
}

void TestPesquisaGlobal5::orderFieldSortsFromTheStart()
{
    TF_PesquisaGlobal5& d = *dialogo_;
    QList<int> vistas;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) { vistas = codigos(d.Query()); });
    // The order field " Entrada " is trimmed and applied before the dialog shows, giving the same
    // order as an Entrada title click.
    d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QStringLiteral(" Entrada "));
    QCOMPARE(vistas, (QList<int>{5, 4, 3, 2, 1, 6}));
}

// pgSingle: no word panel, no search button, F3 does nothing; the grid has the focus and Enter
// takes its row.
void TestPesquisaGlobal5::gridOnlyStyle()
{
    TF_PesquisaGlobal5& d = *dialogo_;
    bool painel = true, botao = true, item = true, focoNaGrade = false;
    QStringList antes, depois;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        painel = d.Panel1->isVisible();
        // botaoVisivel is used here instead of B_Localiza->isVisible().
        botao = d.botaoVisivel(d.B_Localiza);
        item = d.Localizar1->isEnabled();
        focoNaGrade = d.focusWidget() == d.DBGrid1;
        antes = d.Query().lines();
        QTest::keyClick(d.DBGrid1, Qt::Key_F3);
        // F3 in the grid leaves the statement lines unchanged, so no search ran.
        depois = d.Query().lines();
        QTest::keyClick(d.DBGrid1, Qt::Key_Down);
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    // The first argument, 3, returns the third column. Down and Enter pick row 2, whose driver
    // comes back.
    const QVariant valor = d.Open(pesquisafixture::sqlVeiculos(), 3, 2, 3, pgSingle, QString());
    QVERIFY(!painel);
    QVERIFY(!botao);
    QVERIFY(!item);
    QVERIFY(focoNaGrade);
    QCOMPARE(depois, antes);
    QCOMPARE(valor, QVariant(QStringLiteral("MARIA SOUZA")));
}

void TestPesquisaGlobal5::waysOut_data()
{
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QVariant>("resultado");
    // Down moves from row 1 to row 2 before Enter, so the id 2 is returned.
    QTest::newRow("Enter in the grid") << "enter" << QVariant(2);
    // A double click on grid row index 3, which is the fourth row, returns id 4.
    QTest::newRow("double click on a row") << "duplo" << QVariant(4);
    // OK takes the current row, which is the first row when the dialog opens.
    QTest::newRow("OK button") << "ok" << QVariant(1);
    QTest::newRow("Escape") << "esc" << QVariant();
    QTest::newRow("Cancela button") << "cancela" << QVariant();
    // After a search that finds nothing, OK has no row to take and returns null.
    QTest::newRow("OK with no row") << "okvazio" << QVariant();
}

void TestPesquisaGlobal5::waysOut()
{
    QFETCH(QString, saida);
    QFETCH(QVariant, resultado);
    TF_PesquisaGlobal5& d = *dialogo_;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        if (saida == QLatin1String("enter")) {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        } else if (saida == QLatin1String("duplo")) {
            // visualRect of model row 3, column 1 gives a point inside the fourth row for the
            // double click.
            const QRect r = d.DBGrid1->visualRect(d.DBGrid1->model()->index(3, 1));
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        } else if (saida == QLatin1String("ok")) {
            d.B_OK->click();
        } else if (saida == QLatin1String("esc")) {
            QTest::keyClick(d.Word_Search, Qt::Key_Escape);
        } else if (saida == QLatin1String("cancela")) {
            d.B_Cancela->click();
        } else {
            // "nada" is searched in the default column Placa. No plate matches, so the grid is
            // empty before OK is clicked.
            digita(d.Word_Search, QStringLiteral("nada"));
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            d.B_OK->click();
        }
    });
    const QVariant valor = d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QString());
    QVERIFY(roteiro.encontrouAberta());
    QCOMPARE(valor, resultado);
    // Every way out ends the modal loop, so the window is hidden when Open returns.
    QVERIFY(!d.isVisible());
}

void TestPesquisaGlobal5::refusedStatementRaisesOutOfOpen()
{
    TF_PesquisaGlobal5& d = *dialogo_;
    // The script is empty. What matters is whether the window ever showed.
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [](QWidget*) {});
    // Unlike TF_PesquisaGlobal, the statement error propagates out of Open as data::DbError rather
    // than reaching the handler.
    QVERIFY_THROWS_EXCEPTION(data::DbError, d.Open(QStringLiteral("SELECT nada FROM public.nao_existe"), 1, 1, 3,
                                                   pgWordSearch, QString()));
    // The statement fails before the window shows, so the hook never fires and the query is left
    // closed.
    QVERIFY(!roteiro.executou());
    QVERIFY(!d.Query().isActive());
}

// A translator installed while the dialog lives: captions and operator names change; the search
// still knows its operator.
void TestPesquisaGlobal5::followsTheLanguage()
{
    class Tradutor : public QTranslator {
    public:
        // Qt posts the language change only for a non-empty translator, so isEmpty is overridden
        // to return false.
        bool isEmpty() const override { return false; }
        QString translate(const char*, const char* texto, const char*, int) const override
        {
            // Any text not listed maps to an empty string, which Qt treats as untranslated, so the
            // source text stays. The keys must match exactly, including the trailing space in
            // "Pesquisa ".
            static const QHash<QString, QString> es{{"Pesquisa ", "Búsqueda "}, {"Contendo", "Contiene"},
                                                    {"&Localizar", "&Buscar"}, {"Palavra a pesquisar", "Palabra a buscar"}};
            return es.value(QString::fromUtf8(texto));
        }
    } tradutor;
    QVERIFY(QCoreApplication::installTranslator(&tradutor));
    // The guard is declared after the translator, so it removes the translator before the
    // translator is destroyed.
    auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&tradutor); });
    // The dialog was created in init() before the translator existed, so its captions change only
    // when the posted LanguageChange event is delivered here.
    QCoreApplication::processEvents();   // the language change is posted
    TF_PesquisaGlobal5& d = *dialogo_;
    QCOMPARE(d.windowTitle(), QStringLiteral("Búsqueda "));
    QCOMPARE(d.B_Localiza->text(), QStringLiteral("&Buscar"));
    QCOMPARE(d.Word_Search->accessibleName(), QStringLiteral("Palabra a buscar"));
    QString operador;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5"), [&](QWidget*) {
        operador = d.ComboBox2->currentText();
        d.ComboBox1->setCurrentText(QStringLiteral("Motorista"));
        digita(d.Word_Search, QStringLiteral("souza"));
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    });
    // The operator shows its translated name, yet the search still applies Contendo: "souza" finds
    // row 2 alone, and its id is returned.
    QCOMPARE(d.Open(pesquisafixture::sqlVeiculos(), 1, 2, 3, pgWordSearch, QString()), QVariant(2));
    QCOMPARE(operador, QStringLiteral("Contiene"));
    QCOMPARE(erros_, QStringList());
}

QTEST_MAIN(TestPesquisaGlobal5)
#include "tst_pesquisaglobal5.moc"

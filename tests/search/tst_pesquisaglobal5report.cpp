// TF_PesquisaGlobal5Report on a real table: the list it hands back in multi-select mode (nothing
// ticked, one row, a double click, the tick buttons), the activity boxes, single mode, and the
// uses that give no list.
#include "PesquisaFixture.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "search/C_PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using pesquisafixture::Roteiro;

namespace {

const QString kMultipla = QStringLiteral("SELECT 0 SEL, id \"Código\", placa \"Placa\", motorista \"Motorista\"\n"
                                         "  FROM public.pesquisa_veiculo ORDER BY id");
const QString kComAtivo = QStringLiteral("SELECT 0 SEL, id \"Código\", placa \"Placa\", ativo\n"
                                         "  FROM public.pesquisa_veiculo ORDER BY id");

QList<int> codigos(data::Dataset& q)
{
    QList<int> lista;
    const int c = q.fieldIndex(QStringLiteral("Código"));
    for (int r = 0; r < q.recordCount(); ++r)
        lista << q.value(r, c).toInt();
    return lista;
}

QList<int> marcas(data::Dataset& q)
{
    QList<int> lista;
    for (int r = 0; r < q.recordCount(); ++r)
        lista << q.value(r, 0).toInt();
    return lista;
}

QPoint centro(ui::DbGrid* grade, int linha, int coluna)
{
    return grade->visualRect(grade->model()->index(linha, coluna)).center();
}

} // namespace

class TestPesquisaGlobal5Report : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void okWithNothingTickedGivesAnEmptyList();
    void exactlyOneRowIsTakenUnticked();
    void doubleClickTicksAndAccepts();
    void tickButtons();
    void activityBoxes();
    void singleMode();
    void noList_data();
    void noList();

private:
    std::unique_ptr<pesquisafixture::Sessao> sessao_;
    std::unique_ptr<TF_PesquisaGlobal5Report> dialogo_;
    QStringList erros_;
};

void TestPesquisaGlobal5Report::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    sessao_ = std::make_unique<pesquisafixture::Sessao>();
    ui::setErrorHandler([this](const std::exception& e) { erros_ << QString::fromUtf8(e.what()); });
}

void TestPesquisaGlobal5Report::cleanupTestCase()
{
    dialogo_.reset();
    sessao_.reset();
    ui::setErrorHandler(nullptr);
}

void TestPesquisaGlobal5Report::init()
{
    erros_.clear();
    dialogo_ = std::make_unique<TF_PesquisaGlobal5Report>();
}

// Several rows and no tick: an empty list, not the absence of one; the settings go back to
// their defaults afterwards.
void TestPesquisaGlobal5Report::okWithNothingTickedGivesAnEmptyList()
{
    TF_PesquisaGlobal5Report& d = *dialogo_;
    d.parametrosPesquisa.Sql = kMultipla;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    d.parametrosPesquisa.ResultField = 3;
    QList<int> vistas;
    QStringList colunas;
    QString coluna, titulo;
    bool botoes = false;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
        vistas = codigos(d.Query());
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            colunas << d.ComboBox1->itemText(i);
        coluna = d.ComboBox1->currentText();
        titulo = d.cxGrid1DBTableView1->model()->headerData(0, Qt::Horizontal).toString().trimmed();
        botoes = d.pnlMultiplasSelecao->isVisible();
        d.B_OK->click();
    });
    const std::optional<QStringList> lista = d.Open();
    QCOMPARE(erros_, QStringList());
    QCOMPARE(vistas, (QList<int>{1, 2, 3, 4, 6}));   // the empty word: every row with a plate
    QCOMPARE(colunas, (QStringList{"Código", "Placa", "Motorista"}));
    QCOMPARE(coluna, QStringLiteral("Placa"));
    QCOMPARE(titulo, QString());
    QVERIFY(botoes);
    QVERIFY(lista.has_value());
    QCOMPARE(*lista, QStringList());
    QCOMPARE(d.parametrosPesquisa.Sql, QString());
    QCOMPARE(d.parametrosPesquisa.ResultField, QVariant(1));
    QVERIFY(!d.parametrosPesquisa.utilizaMultiplasSelecao);
    QVERIFY(!d.Query().isActive());
}

// The word left from the last use finds one row as the dialog shows: it is accepted at once and
// its value returned although it was never ticked.
void TestPesquisaGlobal5Report::exactlyOneRowIsTakenUnticked()
{
    TF_PesquisaGlobal5Report& d = *dialogo_;
    d.Word_Search->setText(QStringLiteral("xyz"));
    d.parametrosPesquisa.Sql = kMultipla;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    d.parametrosPesquisa.ResultField = 3;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5Report"), [](QWidget*) {});
    const std::optional<QStringList> lista = d.Open();
    QCOMPARE(erros_, QStringList());
    QVERIFY(!roteiro.encontrouAberta());
    QCOMPARE(lista, std::optional<QStringList>(QStringList{"JOSÉ PEREIRA"}));
}

// A tick by a click on the tick column, one set and taken back with the space bar, then a double
// click on another row: both ticked rows, in row order.
void TestPesquisaGlobal5Report::doubleClickTicksAndAccepts()
{
    TF_PesquisaGlobal5Report& d = *dialogo_;
    d.parametrosPesquisa.Sql = kMultipla;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    QList<int> antes;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
        ui::DbGrid* g = d.cxGrid1DBTableView1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, 3, 0));
        g->setFocus();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, 1, 2));
        QTest::keyClick(g, Qt::Key_Space);
        antes = marcas(d.Query());
        QTest::keyClick(g, Qt::Key_Space);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(g, 0, 2));
    });
    const std::optional<QStringList> lista = d.Open();
    QCOMPARE(erros_, QStringList());
    QCOMPARE(antes, (QList<int>{0, 1, 0, 1, 0}));
    QCOMPARE(lista, std::optional<QStringList>(QStringList{"1", "4"}));
}

void TestPesquisaGlobal5Report::tickButtons()
{
    TF_PesquisaGlobal5Report& d = *dialogo_;
    d.parametrosPesquisa.Sql = kMultipla;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    QList<QList<int>> passos;
    int linha = -1;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
        d.Query().moveTo(2);
        d.b_SelecionarTodos->click();
        passos << marcas(d.Query());
        linha = d.Query().recNo();
        d.b_DesmarcarTodos->click();
        passos << marcas(d.Query());
        QTest::mouseClick(d.cxGrid1DBTableView1->viewport(), Qt::LeftButton, {}, centro(d.cxGrid1DBTableView1, 1, 0));
        d.b_InverterSelecao->click();
        passos << marcas(d.Query());
        d.B_OK->click();
    });
    const std::optional<QStringList> lista = d.Open();
    QCOMPARE(passos, (QList<QList<int>>{{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {1, 0, 1, 1, 1}}));
    QCOMPARE(linha, 2);
    QCOMPARE(lista, std::optional<QStringList>(QStringList{"1", "3", "4", "6"}));
}

// The statement holds ATIVO: the boxes restrict the rows (the show ticks "Ativos" only), both
// boxes lift the restriction, neither gives the message and no search. The activity column is
// neither shown nor offered; inactive rows are red.
void TestPesquisaGlobal5Report::activityBoxes()
{
    TF_PesquisaGlobal5Report& d = *dialogo_;
    d.chkInativos->setChecked(true);   // a show ticks "Ativos" only
    d.chkAtivos->setChecked(false);
    d.parametrosPesquisa.Sql = kComAtivo;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    d.parametrosPesquisa.DefaultField = 1;   // "Código": no row has none
    ui::ScriptedMessages mensagens;
    QList<QList<int>> vistas;
    QStringList colunas, visiveis, ultimaLinha;
    bool painel = false;
    QVariant vermelho, preto, selecionada, fundo;
    QStringList antes, depois;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
        painel = d.pnlAtivo->isVisible();
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            colunas << d.ComboBox1->itemText(i);
        const auto& grade = d.cxGrid1DBTableView1->columns();
        for (int i = 0; i < int(grade.size()); ++i)
            if (!d.cxGrid1DBTableView1->isColumnHidden(i))
                visiveis << grade[size_t(i)].field;
        vistas << codigos(d.Query());
        ultimaLinha << d.Query().lines().last();
        d.chkInativos->click();   // both
        vistas << codigos(d.Query());
        ultimaLinha << d.Query().lines().last();
        QAbstractItemModel* m = d.cxGrid1DBTableView1->model();
        vermelho = m->data(m->index(2, 1), Qt::ForegroundRole);
        preto = m->data(m->index(1, 1), Qt::ForegroundRole);
        selecionada = m->data(m->index(0, 1), Qt::ForegroundRole);
        fundo = m->data(m->index(0, 1), Qt::BackgroundRole);
        d.chkAtivos->click();   // only inactive
        vistas << codigos(d.Query());
        ultimaLinha << d.Query().lines().last();
        antes = d.Query().lines();
        d.chkInativos->click();   // neither
        depois = d.Query().lines();
        vistas << codigos(d.Query());
    });
    d.Open();
    QCOMPARE(erros_, QStringList());
    QVERIFY(painel);
    QCOMPARE(colunas, (QStringList{"Código", "Placa"}));
    QCOMPARE(visiveis, (QStringList{"sel", "Código", "Placa"}));
    QCOMPARE(vistas, (QList<QList<int>>{{1, 2, 4, 6}, {1, 2, 3, 4, 5, 6}, {3, 5}, {3, 5}}));
    QCOMPARE(ultimaLinha, (QStringList{" AND \"ativo\" = 1 ", "", " AND \"ativo\" = 0 "}));
    QCOMPARE(vermelho, QVariant(QColor(Qt::red)));
    QCOMPARE(preto, QVariant(QColor(Qt::black)));
    QCOMPARE(selecionada, QVariant(QColor(Qt::white)));
    QCOMPARE(fundo, QVariant(QColor(10, 36, 106)));
    QCOMPARE(mensagens.texts(), QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
    QCOMPARE(mensagens.shown().front().icon, ui::Icon::Information);
    QCOMPARE(depois, antes);
}

// Single mode: no tick column; ResultField counts the statement's columns from 1.
void TestPesquisaGlobal5Report::singleMode()
{
    TF_PesquisaGlobal5Report& d = *dialogo_;
    d.parametrosPesquisa.Sql = QStringLiteral("SELECT id \"Código\", placa \"Placa\" FROM public.pesquisa_veiculo ORDER BY id");
    d.parametrosPesquisa.ResultField = 2;
    bool marca = true, botoes = true, painelAtivo = true;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) {
        marca = !d.cxGrid1DBTableView1->isColumnHidden(0);
        botoes = d.pnlMultiplasSelecao->isVisible();
        painelAtivo = d.pnlAtivo->isVisible();
        d.cxGrid1DBTableView1->setFocus();
        QTest::keyClick(d.cxGrid1DBTableView1, Qt::Key_Down);
        QTest::keyClick(d.cxGrid1DBTableView1, Qt::Key_Return);
    });
    const std::optional<QStringList> lista = d.Open();
    QVERIFY(!marca);
    QVERIFY(!botoes);
    QVERIFY(!painelAtivo);
    QCOMPARE(lista, std::optional<QStringList>(QStringList{"ABC9Z99"}));
}

// No list, silently (no message, no error, no window), and the settings back to their defaults:
// Cancel, a second Open with the defaults left by the first (an empty statement), a statement
// the database refuses, more data columns than the grid has.
void TestPesquisaGlobal5Report::noList_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("abre");
    QTest::newRow("Cancel") << kMultipla << true;
    QTest::newRow("the defaults: no statement") << QString() << false;
    QTest::newRow("refused statement") << "SELECT 0 SEL, nada FROM public.nao_existe" << false;
    QTest::newRow("ten data columns") << "SELECT 0 SEL, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j" << false;
}

void TestPesquisaGlobal5Report::noList()
{
    QFETCH(QString, sql);
    QFETCH(bool, abre);
    TF_PesquisaGlobal5Report& d = *dialogo_;
    if (!sql.isEmpty()) {
        d.parametrosPesquisa.Sql = sql;
        d.parametrosPesquisa.utilizaMultiplasSelecao = true;
        d.parametrosPesquisa.DefaultField = 1;
    }
    ui::ScriptedMessages mensagens;
    Roteiro roteiro(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget*) { QTest::keyClick(d.Word_Search, Qt::Key_Escape); });
    QCOMPARE(d.Open(), std::nullopt);
    QCOMPARE(roteiro.executou(), abre);
    QVERIFY(mensagens.shown().empty());
    QCOMPARE(erros_, QStringList());
    QCOMPARE(d.parametrosPesquisa.Sql, QString());
    QCOMPARE(d.parametrosPesquisa.DefaultField, QVariant(2));
    QVERIFY(!d.parametrosPesquisa.utilizaMultiplasSelecao);
    QVERIFY(!d.Query().isActive());
}

QTEST_MAIN(TestPesquisaGlobal5Report)
#include "tst_pesquisaglobal5report.moc"

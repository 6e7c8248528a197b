/*
 * Provides a fixture table, its sample rows and two forms that exercise the entry-grid framework
 * on it. sqlTabela creates the schema once and sqlDados resets the rows. TF_Clients reads
 * fixture.cliente through MainTable under quoted column aliases, and UPD_MainTable writes back
 * with parameters named after the same aliases. The detail form's editors are bound to
 * DS_MainTable by those alias names. Each button handler runs the base-class step first, then the
 * matching detail-form step.
 */
#include "FixtureClientes.h"

#include "platform/data/Query.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace fixture {

// CREATE SCHEMA has no IF NOT EXISTS, so this script fails on a database where it has already run;
// sqlDados, which deletes first, can be rerun.
QString sqlTabela()
{
    return QStringLiteral(
        "CREATE SCHEMA fixture; GRANT USAGE ON SCHEMA fixture TO valmo_user;"
        "CREATE TABLE fixture.cliente (id numeric PRIMARY KEY, nome varchar(60) NOT NULL, valor numeric(15,2),"
        "                      nascimento timestamp(0), obs text);"
        "GRANT SELECT, INSERT, UPDATE, DELETE ON fixture.cliente TO valmo_user;");
}

QString sqlDados()
{
    // Each row leaves a different column NULL: Carlos has no note, Ana has no birth date, Bruno
    // has no value and a birth date that carries a time.
    return QStringLiteral(
        "DELETE FROM fixture.cliente;"
        "INSERT INTO fixture.cliente VALUES (1, 'Carlos', 1500.5, '1980-05-02', NULL), (2, 'Ana', 250, NULL, 'cliente antiga'),"
        "                                   (3, 'Bruno', NULL, '1991-12-24 10:30', NULL);");
}

TF_ClienteDetalhe::TF_ClienteDetalhe(QWidget* parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_ClienteDetalhe"));
    setWindowTitle(QStringLiteral("Cliente"));
    auto* form = new QFormLayout(corpo());
    edtNome = new ui::DbEdit(corpo());
    edtNome->setObjectName(QStringLiteral("edtNome"));
    // The data-field names are the column aliases of TF_Clientes' query, not the table's columns.
    edtNome->setDataField(QStringLiteral("Nome"));
    edtValor = new ui::DbEdit(corpo());
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setDataField(QStringLiteral("Valor"));
    edtNascimento = new ui::DbDateEdit(corpo());
    edtNascimento->setObjectName(QStringLiteral("edtNascimento"));
    edtNascimento->setDataField(QStringLiteral("Nascimento"));
    memoObs = new ui::DbMemo(corpo());
    memoObs->setObjectName(QStringLiteral("memoObs"));
    memoObs->setDataField(QStringLiteral("Observação"));
    form->addRow(QStringLiteral("Nome"), edtNome);
    form->addRow(QStringLiteral("Valor"), edtValor);
    form->addRow(QStringLiteral("Nascimento"), edtNascimento);
    form->addRow(QStringLiteral("Observação"), memoObs);
    FirstTabField = edtNome;
    resize(420, 260);
}

// Must be called before the form edits a record; TF_Clientes calls it right after creating the
// form.
void TF_ClienteDetalhe::bind(data::DataSource* source)
{
    edtNome->setDataSource(source);
    edtValor->setDataSource(source);
    edtNascimento->setDataSource(source);
    memoObs->setDataSource(source);
}

TF_Clientes::TF_Clientes(QWidget* parent)
    : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_Clientes"));
    setWindowTitle(QStringLiteral("Clientes"));
    setKeyPreview(true);
    resize(640, 360);
    // The inner select renames the columns with quoted aliases, and wrapping it as T makes those
    // aliases the column names that the outer lines refer to. The final ORDER BY sorts by the key.
    MainTable->setLines({QStringLiteral("SELECT * FROM ("),
                         QStringLiteral("SELECT id \"Código\", nome \"Nome\", valor \"Valor\", nascimento \"Nascimento\", obs \"Observação\""),
                         QStringLiteral("  FROM fixture.cliente WHERE nome LIKE :PREFIXO"),
                         QStringLiteral(") T"),
                         QStringLiteral("/* Clausula WHERE */"),
                         QStringLiteral("/* Clausula ORDER BY */"),
                         QStringLiteral("ORDER BY \"Código\"")});
    // '%' matches every name; nome is NOT NULL, so all rows are listed.
    MainTable->setParam(QStringLiteral("PREFIXO"), QStringLiteral("%"));
    MainTable->setDisplayFormat(QStringLiteral("Valor"), QStringLiteral("#,0.00"));
    // Parameters carry the alias names. OLD_Código is the key as it was before editing, so an
    // update or delete finds the row even after Código is changed.
    UPD_MainTable->setInsertSql({QStringLiteral("INSERT INTO fixture.cliente (id, nome, valor, nascimento, obs)"),
                                 QStringLiteral("VALUES (:\"Código\", :\"Nome\", :\"Valor\", :\"Nascimento\", :\"Observação\")")});
    UPD_MainTable->setModifySql({QStringLiteral("UPDATE fixture.cliente SET nome = :\"Nome\", valor = :\"Valor\", nascimento = :\"Nascimento\","),
                                 QStringLiteral("       obs = :\"Observação\" WHERE id = :\"OLD_Código\"")});
    UPD_MainTable->setDeleteSql({QStringLiteral("DELETE FROM fixture.cliente WHERE id = :\"OLD_Código\"")});

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(4, 4, 4, 4);
    cxGridClientes = new ui::DbGrid(corpo());
    cxGridClientes->setObjectName(QStringLiteral("cxGridClientes"));
    cxGridClientes->setDataSource(DS_MainTable);
    // Observação has no grid column; it is edited only in the detail form.
    cxGridClientes->setColumns({{QStringLiteral("Código"), QStringLiteral("Código"), true, 0},
                                {QStringLiteral("Nome"), QString(), true, 0},
                                {QStringLiteral("Valor"), QString(), true, 1, 0, true},
                                {QStringLiteral("Nascimento"), QString(), true, 1}},
                               {{QString()}, {QStringLiteral("Dados")}});
    layout->addWidget(cxGridClientes);
    cxGridBandTV = cxGridClientes;
    // A title click goes to CliqueTitulo for this grid, and a double click on a row acts as the
    // Alter button.
    ui::onSignal(cxGridClientes, &ui::DbGrid::titleClicked, this, [this](int column) { CliqueTitulo(cxGridClientes, column); });
    ui::onSignal(cxGridClientes, &ui::DbGrid::rowDoubleClicked, this, [this] { B_AlteraClick(); });

    F_ClienteDetalhe = new TF_ClienteDetalhe(this);
    F_ClienteDetalhe->bind(DS_MainTable);
}

void TF_Clientes::B_NovoClick()
{
    // Unlike the other handlers, this one does not call the base-class step. It refreshes through
    // B_LocalizaClick after the detail form returns.
    F_ClienteDetalhe->NovoRegistro(*MainTable);
    B_LocalizaClick();
}

void TF_Clientes::B_AlteraClick()
{
    // Base-class step first, then the detail form on the current row.
    TF_EntryGrid5::B_AlteraClick();
    F_ClienteDetalhe->AlteraRegistro(*MainTable);
}

void TF_Clientes::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    F_ClienteDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_Clientes::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    // Reopens so the grid shows the rows as stored after the base-class step.
    MainTable->reopen();
}

void TF_Clientes::MainTableAfterInsert()
{
    // The next key is the largest id plus one: with rows 1, 2 and 3 it is 4, and on an empty table
    // coalesce makes it 0 + 1 = 1.
    data::Query q(MainTable->connection());
    q.setSql(QStringLiteral("SELECT coalesce(max(id), 0) + 1 FROM fixture.cliente"));
    q.open();
    MainTable->setValue(QStringLiteral("Código"), q.value(0));
}

} // namespace fixture

/*
 * Edits the filter criteria and applies them to a list query. The constructor builds a criteria
 * editor over a query that keeps its rows only in its cache. Filtro gathers the list's fields and
 * parameter values and runs the dialog modally. On OK it turns the posted rows into a statement
 * with filtro::montaFiltro, test-runs that statement through valida on QryTeste, then gives it to
 * the list and reopens the list, going back to the previous lines if that open fails. Whether the
 * value edits are read-only, and their hint, follow the current row's operator through the data
 * source's signals, the operator combo and the edits' event filter.
 */
#include "framework/C_FiltroGlobal2.h"

#include "framework/FiltroSql.h"
#include "host/U_Datamodule_Library.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Together with kAlturaLinha this sets the grid's minimum height: header plus 8 × 29 = 232 pixels
// of rows plus both frame borders.
constexpr int kLinhasVisiveis = 8;
constexpr int kAlturaLinha = 29;

// The saved parameter values go back by position: the filter lines add no parameter.
template <typename Define>
void restauraParametros(const QStringList& nomes, const QVariantList& valores, Define define)
{
    // Names and values are paired by index up to the shorter list. For example, names {A, B, C}
    // with values {1, 2} set A=1 and B=2 and leave C untouched; extra values are dropped.
    for (qsizetype i = 0; i < nomes.size() && i < valores.size(); ++i)
        define(nomes[i], valores[i]);
}

} // namespace

// Both the criteria query and the test query run on the library data module's connection, the one
// the list window's query is expected to use as well.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : QDialog(parent)
    , Q_Criterio(DataModule_Library->Database1->connection())
    , DS_Criterio(new data::DataSource(&Q_Criterio, this))
    , QryTeste(DataModule_Library->Database1->connection())
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));

    // the criteria rows: five blank columns, no row, changes kept in the cache only
    Q_Criterio.setSql(QStringLiteral("SELECT rpad(' ', 2) conector, rpad(' ', 30) campo, rpad(' ', 15) operador, "
                                     "rpad(' ', 40) valor1, rpad(' ', 40) valor2 WHERE 1 = 0"));
    // All three statements are set so the dataset accepts updates, inserts and deletes into its
    // cache; their text is only a comment.
    Upd_Criterio.setModifySql({QStringLiteral("/* inserido para permitir alterar */")});
    Upd_Criterio.setInsertSql({QStringLiteral("/* inserido para permitir inserir */")});
    Upd_Criterio.setDeleteSql({QStringLiteral("/* inserido para permitir excluir */")});
    Q_Criterio.setUpdateObject(&Upd_Criterio);
    // Every appended row gets its connector, operator and possibly its field filled in here.
    Q_Criterio.afterInsert = [this](data::Dataset& ds) { Q_CriterioAfterInsert(ds); };

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(Panel2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(Panel2);
    Label4->setObjectName(QStringLiteral("Label4"));
    // A copy of the label's own font, made bold, for the heading only.
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);

    // Each combo is bound to one column of the current criteria row through DS_Criterio.
    auto combo = [this](const char* nome, const char* campo) {
        auto* c = new ui::DbComboBox(Panel2);
        c->setObjectName(QLatin1String(nome));
        c->setDataSource(DS_Criterio);
        c->setDataField(QLatin1String(campo));
        return c;
    };
    DBComboBox3 = combo("DBComboBox3", "CONECTOR");
    DBComboBox3->setItems(filtro::conectores());
    DBComboBox1 = combo("DBComboBox1", "CAMPO");
    // The field list widens to its longest name, but never below 20 characters.
    DBComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DBComboBox1->setMinimumContentsLength(20);
    DBComboBox2 = combo("DBComboBox2", "OPERADOR");
    DBComboBox2->setItems(filtro::operadores());

    auto edit = [this](const char* nome, const char* campo) {
        auto* e = new ui::DbEdit(Panel2);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(DS_Criterio);
        e->setDataField(QLatin1String(campo));
        e->setMaxLength(40);
        e->setMinimumWidth(140);
        // The filter lets focus and clicks re-evaluate whether the edit is read-only before it
        // takes input (see eventFilter).
        e->installEventFilter(this);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "VALOR1");
    DBEdit2 = edit("DBEdit2", "VALOR2");

    auto* painel = new QGridLayout(Panel2);
    painel->addWidget(Label1, 0, 0, 1, 5);
    painel->addWidget(Label2, 1, 1);
    painel->addWidget(Label3, 1, 2);
    painel->addWidget(Label4, 1, 3, 1, 2);
    painel->addWidget(DBComboBox3, 2, 0);
    painel->addWidget(DBComboBox1, 2, 1);
    painel->addWidget(DBComboBox2, 2, 2);
    painel->addWidget(DBEdit1, 2, 3);
    painel->addWidget(DBEdit2, 2, 4);
    // The field column gets twice the extra width of each value column; the connector and operator
    // columns do not grow.
    painel->setColumnStretch(1, 2);
    painel->setColumnStretch(3, 1);
    painel->setColumnStretch(4, 1);

    DBCtrlGrid1 = new ui::DbGrid(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setDataSource(DS_Criterio);
    DBCtrlGrid1->verticalHeader()->hide();
    DBCtrlGrid1->verticalHeader()->setDefaultSectionSize(kAlturaLinha);
    DBCtrlGrid1->horizontalHeader()->setStretchLastSection(true);
    DBCtrlGrid1->installEventFilter(this);

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    NavInsere = new QToolButton(DBNavigator1);
    NavInsere->setObjectName(QStringLiteral("NavInsere"));
    NavInsere->setText(QStringLiteral("+"));
    // With no focus, a click on the navigator leaves the focus on the control being edited.
    NavInsere->setFocusPolicy(Qt::NoFocus);
    NavExclui = new QToolButton(DBNavigator1);
    NavExclui->setObjectName(QStringLiteral("NavExclui"));
    NavExclui->setText(QStringLiteral("-"));
    NavExclui->setFocusPolicy(Qt::NoFocus);
    auto* navegador = new QHBoxLayout(DBNavigator1);
    navegador->setContentsMargins(0, 0, 0, 0);
    navegador->addWidget(NavInsere);
    navegador->addWidget(NavExclui);
    ui::onSignal(NavInsere, &QToolButton::clicked, this, [this] { InsereCriterio(); });
    ui::onSignal(NavExclui, &QToolButton::clicked, this, [this] { ExcluiCriterio(); });

    B_OK = new QPushButton(this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    // With auto-default off, Enter is not taken by a button; keyPressEvent handles it instead.
    B_OK->setAutoDefault(false);
    B_Cancela = new QPushButton(this);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Cancela->setAutoDefault(false);
    ui::onSignal(B_OK, &QPushButton::clicked, this, [this] { B_OK1Click(); });
    ui::onSignal(B_Cancela, &QPushButton::clicked, this, [this] { B_Cancela1Click(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(DBNavigator1);
    botoes->addStretch(1);
    botoes->addWidget(B_OK);
    botoes->addWidget(B_Cancela);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel2);
    layout->addWidget(DBCtrlGrid1, 1);
    layout->addLayout(botoes);

    // Insert and Ctrl+Delete anywhere in the dialog (an edit has no use of its own for them)
    auto* insere = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    ui::onSignal(insere, &QShortcut::activated, this, [this] { InsereCriterio(); });
    auto* exclui = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this);
    ui::onSignal(exclui, &QShortcut::activated, this, [this] { ExcluiCriterio(); });

    // A change of operator may clear the value columns that the new operator does not use.
    ui::onSignal(DBComboBox2, &ui::DbComboBox::changed, this, [this] { DBComboBox2Change(); });
    // the value edits follow the operator of the row shown
    ui::onSignal(DS_Criterio, &data::DataSource::scrolled, this, [this] { ajustaValores(); });
    ui::onSignal(DS_Criterio, &data::DataSource::datasetChanged, this, [this] { ajustaValores(); });
    ui::onSignal(DS_Criterio, &data::DataSource::activeChanged, this, [this] { ajustaValores(); });
    // A change in the record only refreshes the hint, since the field of the row may have changed.
    ui::onSignal(DS_Criterio, &data::DataSource::recordChanged, this, [this] { dicaValores(); });

    // The order follows the row's columns, then the buttons, then the grid; Enter walks this order
    // through focusNextChild.
    setTabOrder(DBComboBox3, DBComboBox1);
    setTabOrder(DBComboBox1, DBComboBox2);
    setTabOrder(DBComboBox2, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, B_OK);
    setTabOrder(B_OK, B_Cancela);
    setTabOrder(B_Cancela, DBCtrlGrid1);

    // Runs before sizing, so the captions and column widths it sets count in the size hints below.
    traduz();
    // eight rows of criteria in sight
    DBCtrlGrid1->setMinimumHeight(DBCtrlGrid1->horizontalHeader()->sizeHint().height() + kLinhasVisiveis * kAlturaLinha
                                  + 2 * DBCtrlGrid1->frameWidth());
    resize(sizeHint().width() + 160, sizeHint().height());
}

// Members such as Q_Criterio are destroyed before the QObject base deletes child objects like
// DS_Criterio and the controls.
TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // the controls let go of the criteria before the dataset goes
    DS_Criterio->setDataset(nullptr);
}

void TF_FiltroGlobal2::traduz()
{
    setWindowTitle(tr("Filtro"));
    Label1->setText(tr("Critério de Seleção"));
    Label2->setText(tr("Campo"));
    Label3->setText(tr("Operador"));
    Label4->setText(tr("Valor"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    NavInsere->setToolTip(tr("Insere um critério (Insert)"));
    NavExclui->setToolTip(tr("Exclui o critério (Ctrl+Delete)"));
    // VALOR2 has no width given; the grid's last-section stretch gives it the rest of the width.
    DBCtrlGrid1->setColumns({
        {QStringLiteral("CONECTOR"), QStringLiteral("E/OU"), true, -1, 50},
        {QStringLiteral("CAMPO"), tr("Campo"), true, -1, 220},
        {QStringLiteral("OPERADOR"), tr("Operador"), true, -1, 120},
        {QStringLiteral("VALOR1"), tr("Valor"), true, -1, 180},
        {QStringLiteral("VALOR2"), tr("Valor")},
    });
}

void TF_FiltroGlobal2::changeEvent(QEvent* e)
{
    // A language change sets every caption again, the grid's column list included.
    if (e->type() == QEvent::LanguageChange)
        traduz();
    QDialog::changeEvent(e);
}

void TF_FiltroGlobal2::abreCriterios()
{
    // The query is opened only when closed, so rows already typed or copied in stay in its cache.
    if (!Q_Criterio.isActive())
        Q_Criterio.open();
}

void TF_FiltroGlobal2::Filtro(data::Dataset& MTable)
{
    // Cleared first, so every way out except the final line leaves it false.
    OK = false;

    // the fields of the list, each once (the first of two with one name is the one found)
    QStringList campos;
    // Case-insensitive de-duplication: fields "Nome", "NOME" and "Id" give {"Nome", "Id"}.
    for (int i = 0; i < MTable.fieldCount(); ++i)
        if (!campos.contains(MTable.fieldName(i), Qt::CaseInsensitive))
            campos << MTable.fieldName(i);
    DBComboBox1->setItems(campos);
    // An empty string when the list has no fields, so Q_CriterioAfterInsert then sets no field.
    CampoDefault = campos.value(0);

    // The values are taken by parameter name before the statement changes; they are later put back
    // by position.
    const QStringList nomes = MTable.paramNames();
    ParametersValues.clear();
    for (const QString& nome : nomes)
        ParametersValues << MTable.param(nome);
    // The guard empties the values on any exit, including the abort thrown below.
    struct Limpa {
        QVariantList& valores;
        ~Limpa() { valores.clear(); }
    } limpa{ParametersValues};

    // The list's statement before filtering; montaFiltro writes the WHERE clause into a copy of
    // these lines.
    const QStringList trabalho = MTable.lines();

    // the fields of the list as the criteria name them (the value's hint and the statement)
    busca_ = [&MTable](const QString& nome) -> std::optional<filtro::Campo> {
        const int c = nome.isEmpty() ? -1 : MTable.fieldIndex(nome);
        if (c < 0)
            return std::nullopt;
        return filtro::Campo{MTable.fieldName(c), filtro::classeDoTipo(MTable.fieldType(c))};
    };
    struct SemLista {
        filtro::BuscaCampo& busca;
        ~SemLista() { busca = nullptr; }
    } semLista{busca_};

    // The edits are set for the first row before the dialog shows.
    abreCriterios();
    Q_Criterio.first();
    ajustaValores();
    DBComboBox1->setFocus();
    // A rejected dialog leaves the list untouched and OK false.
    if (exec() != QDialog::Accepted)
        return;

    // what is being typed belongs to its row, a new row with its defaults too
    if (Q_Criterio.isEditing())
        Q_Criterio.post();

    std::vector<filtro::Criterio> criterios;
    // Column indexes are looked up once; each cached row is then read by its index.
    const int cConector = Q_Criterio.fieldIndex(QStringLiteral("CONECTOR"));
    const int cCampo = Q_Criterio.fieldIndex(QStringLiteral("CAMPO"));
    const int cOperador = Q_Criterio.fieldIndex(QStringLiteral("OPERADOR"));
    const int cValor1 = Q_Criterio.fieldIndex(QStringLiteral("VALOR1"));
    const int cValor2 = Q_Criterio.fieldIndex(QStringLiteral("VALOR2"));
    for (int r = 0; r < Q_Criterio.recordCount(); ++r)
        criterios.push_back({Q_Criterio.value(r, cConector).toString(), Q_Criterio.value(r, cCampo).toString(),
                             Q_Criterio.value(r, cOperador).toString(), Q_Criterio.value(r, cValor1).toString(),
                             Q_Criterio.value(r, cValor2).toString()});

    filtro::ComandoFiltrado comando;
    // Up to this point the list has not changed, so an invalid filter only needs its message and
    // the abort.
    try {
        comando = filtro::montaFiltro(trabalho, criterios, busca_);
    } catch (const filtro::FiltroInvalido& e) {
        if (e.motivo() == filtro::FiltroInvalido::Motivo::DataInvalida)
            ui::error(tr("Data Inválida!") + QStringLiteral("\n\r") + tr("Formato válido : DD/MM/AAAA"));
        else if (e.motivo() == filtro::FiltroInvalido::Motivo::ListaAmbigua)
            ui::error(tr("Lista de números ambígua! Separe os números com ponto e vírgula (;), por exemplo: 1,5; 2,5"));
        else
            ui::error(tr("Erro no Critério de Seleção!"));
        // Throws, so the lines below run only for a valid filter.
        ui::abort();
    }

    // The test statement carries the always-false condition, so only whether it runs matters here,
    // not its rows.
    if (!valida(comando.sqlTeste())) {
        ui::error(tr("Erro no Critério de Seleção!"));
        ui::abort();
    }

    // The previous lines are kept so a failed open can bring the list back.
    const QStringList anteriores = MTable.lines();
    auto defineNaLista = [&MTable](const QString& nome, const QVariant& valor) { MTable.setParam(nome, valor); };
    // Parameters are set again after each setLines, by the new statement's parameter names taken
    // in order.
    MTable.setLines(comando.sqlFinal());
    restauraParametros(MTable.paramNames(), ParametersValues, defineNaLista);
    try {
        // If the filtered statement fails here, the list is reopened on its previous lines and
        // parameters before the message and the abort.
        MTable.open();
    } catch (const std::exception&) {
        // the list as it was
        MTable.setLines(anteriores);
        restauraParametros(MTable.paramNames(), ParametersValues, defineNaLista);
        MTable.open();
        ui::error(tr("Erro no Critério de Seleção!"));
        ui::abort();
    }
    // Reached only after montaFiltro, valida and the open have all succeeded.
    OK = true;
}

// Runs the statement once with its always-false line; any error is a failure. Inside an open
// transaction the run goes under a savepoint, so a failure does not spoil it.
bool TF_FiltroGlobal2::valida(const QStringList& linhas)
{
    // The test query gets the same lines and the same parameter values, by position, that the list
    // will get.
    QryTeste.setLines(linhas);
    restauraParametros(QryTeste.paramNames(), ParametersValues,
                       [this](const QString& nome, const QVariant& valor) { QryTeste.setParam(nome, valor); });
    data::Connection& db = QryTeste.connection();
    // Outside a transaction the test runs without a savepoint.
    const bool emTransacao = db.inTransaction();
    if (emTransacao)
        db.exec(QStringLiteral("SAVEPOINT filtro_validacao"));
    bool ok = true;
    try {
        QryTeste.open();
    } catch (const std::exception&) {
        ok = false;
    }
    // Closed whether or not the open succeeded, so the next test starts from a closed query.
    QryTeste.close();
    if (emTransacao) {
        // On failure, ROLLBACK TO undoes the failed run inside the transaction; RELEASE then drops
        // the savepoint in both cases.
        if (!ok)
            db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT filtro_validacao"));
        db.exec(QStringLiteral("RELEASE SAVEPOINT filtro_validacao"));
    }
    return ok;
}

// Defaults for a new row: connector "E" and operator "IGUAL". The field is filled with the list's
// first field only when the field combo has no selection and that field exists.
void TF_FiltroGlobal2::Q_CriterioAfterInsert(data::Dataset& DataSet)
{
    DataSet.setValue(QStringLiteral("CONECTOR"), QStringLiteral("E"));
    DataSet.setValue(QStringLiteral("OPERADOR"), QStringLiteral("IGUAL"));
    if (DBComboBox1->currentIndex() < 0 && !CampoDefault.isEmpty())
        DataSet.setValue(QStringLiteral("CAMPO"), CampoDefault);
}

namespace {
// Empty when the query is closed or has no current row. The columns are rpad-padded to a fixed
// width, so the value is trimmed before it is compared.
QString operadorDaLinha(const data::Dataset& ds)
{
    if (!ds.isActive() || ds.recNo() < 0)
        return {};
    return ds.value(QStringLiteral("OPERADOR")).toString().trimmed();
}

void somenteLeitura(QLineEdit* edit, bool leitura)
{
    // Read-only is changed only when it differs; the cursor is set every time.
    if (edit->isReadOnly() != leitura)
        edit->setReadOnly(leitura);
    edit->setCursor(leitura ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}
} // namespace

void TF_FiltroGlobal2::DBEdit1Click()
{
    // VALOR1 is read-only only for "NULO". With "IGUAL", VALOR1 is editable and VALOR2 is
    // read-only.
    somenteLeitura(DBEdit1, operadorDaLinha(Q_Criterio) == QLatin1String("NULO"));
}

void TF_FiltroGlobal2::DBEdit2Click()
{
    // VALOR2 is editable only for "ENTRE", the one operator that uses two values.
    somenteLeitura(DBEdit2, operadorDaLinha(Q_Criterio) != QLatin1String("ENTRE"));
}

void TF_FiltroGlobal2::ajustaValores()
{
    DBEdit1Click();
    DBEdit2Click();
    dicaValores();
}

// A hint appears only for "DENTRO". The field is looked up through busca_, so the lookup works
// only while Filtro runs; an unknown field counts as text, and a ";" separator picks the numbers
// hint. The tooltip is set only when it changes.
void TF_FiltroGlobal2::dicaValores()
{
    QString dica;
    if (operadorDaLinha(Q_Criterio) == QLatin1String("DENTRO")) {
        const std::optional<filtro::Campo> campo
            = busca_ ? busca_(Q_Criterio.value(QStringLiteral("CAMPO")).toString().trimmed()) : std::nullopt;
        const filtro::Classe classe = campo ? campo->classe : filtro::Classe::Texto;
        dica = filtro::separadorLista(classe) == QLatin1String(";")
            ? tr("Lista de números separados por ponto e vírgula (;), por exemplo: 1,5; 2,5")
            : tr("Lista de valores separados por vírgula (,)");
    }
    if (DBEdit1->toolTip() != dica)
        DBEdit1->setToolTip(dica);
}

void TF_FiltroGlobal2::DBComboBox2Change()
{
    // Reads the combo's text, which the row may not have received yet.
    const QString operador = DBComboBox2->currentText();
    // Values are cleared only while a row is being edited: "NULO" clears both, and any operator
    // but "ENTRE" clears VALOR2. Changing "ENTRE" to "IGUAL" keeps VALOR1 and empties VALOR2.
    if (Q_Criterio.isEditing()) {
        if (operador == QLatin1String("NULO")) {
            Q_Criterio.setValue(QStringLiteral("VALOR1"), QVariant());
            Q_Criterio.setValue(QStringLiteral("VALOR2"), QVariant());
        } else if (operador != QLatin1String("ENTRE")) {
            Q_Criterio.setValue(QStringLiteral("VALOR2"), QVariant());
        }
    }
    ajustaValores();
}

void TF_FiltroGlobal2::B_OK1Click()
{
    accept();
}

void TF_FiltroGlobal2::B_Cancela1Click()
{
    reject();
}

void TF_FiltroGlobal2::InsereCriterio()
{
    abreCriterios();
    // Opens the query when needed, then adds the row at the end; the afterInsert hook fills in its
    // defaults.
    Q_Criterio.append();
    // the connector matters from the second row on
    (Q_Criterio.recordCount() > 1 ? static_cast<QWidget*>(DBComboBox3) : DBComboBox1)->setFocus();
}

void TF_FiltroGlobal2::ExcluiCriterio()
{
    // Nothing is deleted when the query is closed, or when it is empty and no row is being edited;
    // the edits are set again in every case.
    if (Q_Criterio.isActive() && (Q_Criterio.isEditing() || !Q_Criterio.isEmpty()))
        Q_Criterio.deleteRecord();
    ajustaValores();
}

void TF_FiltroGlobal2::keyPressEvent(QKeyEvent* e)
{
    // The keypad flag is ignored, so the keypad's Enter and arrows count as plain keys.
    const bool semModificador = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && semModificador) {
        ui::guarded([&] {
            // A focused button is pressed, so Enter on OK or Cancela acts as a click; on any other
            // control it moves to the next one in tab order.
            if (auto* botao = qobject_cast<QAbstractButton*>(focusWidget()))
                botao->click();
            else
                focusNextChild();
        });
        e->accept();
        return;
    }
    // Only the value edits turn Up and Down into row moves; elsewhere the keys take their usual
    // path.
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && semModificador
        && (focusWidget() == DBEdit1 || focusWidget() == DBEdit2)) {
        ui::guarded([&] {
            if (!Q_Criterio.isActive())
                return;
            if (e->key() == Qt::Key_Up)
                Q_Criterio.prior();
            else
                Q_Criterio.next();
        });
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event)
{
    // Focus-in, press and double-click on either value edit set its read-only state. The event is
    // always passed on, never eaten.
    if (watched == DBEdit1 || watched == DBEdit2) {
        const QEvent::Type t = event->type();
        if (t == QEvent::FocusIn || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
            ui::guarded([&] { watched == DBEdit1 ? DBEdit1Click() : DBEdit2Click(); });
    }
    return QDialog::eventFilter(watched, event);
}

// Field counts may differ: with 5 source and 6 target columns, only the first 5 are copied. The
// source cursor ends past its last row.
void copiaCriterios(data::Dataset& origem, data::Dataset& destino)
{
    destino.close();
    destino.open();
    origem.first();
    while (!origem.eof()) {
        destino.append();
        const int n = std::min(origem.fieldCount(), destino.fieldCount());
        for (int i = 0; i < n; ++i)
            destino.setValue(i, origem.value(i));
        origem.next();
        destino.post();
    }
}

// The data-aware controls on a real dataset: when typed text reaches its field, what a focused
// and an unfocused control show, refused keystrokes, Escape, the lookup combo's list, the
// nullable date editor, the grid and the fixed-item combo.
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbControls.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupCombo.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Guard.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

using data::Dataset;

namespace {

// The category table feeds the lookup combo. pesagem has one column per control kind: text,
// numeric(12,1), a numeric(1) flag, free text, a timestamp(0) without fractional seconds, a date,
// a type text and an integer key into the categories.
const char* const kSchema =
    "CREATE SCHEMA ctl;"
    "CREATE TABLE ctl.categoria (id int PRIMARY KEY, descricao varchar(30) NOT NULL);"
    "CREATE TABLE ctl.pesagem (id int PRIMARY KEY, placa varchar(8), peso numeric(12,1), ativo numeric(1), obs text,"
    "                          data_pesagem timestamp(0), dia date, tipo varchar(20), categoria int);";

// Row 0 has every field, row 1 a few, row 2 only its key and plate.
const char* const kRows =
    "DELETE FROM ctl.pesagem; DELETE FROM ctl.categoria;"
    "INSERT INTO ctl.categoria VALUES (1, 'Bovinos'), (2, 'Suínos'), (3, 'Aves');"
    "INSERT INTO ctl.pesagem VALUES"
    " (1, 'AAA1111', 28000, 1, 'primeira', '2024-03-05 14:30', '2024-03-05', 'Entrada', 1),"
    " (2, 'BBB2222', 1500.5, 0, NULL, '2024-03-06', NULL, ' saída ', 3),"
    " (3, 'CCC3333', NULL, NULL, NULL, NULL, NULL, NULL, NULL);";

// The window: records the keys that its controls leave to it.
class Janela : public QWidget {
public:
    // The key names of each key press that reaches the window, as QKeySequence writes them (for
    // example "Return" or "Esc"). enterAndEscapeReachTheWindow compares the whole list.
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Accepting the event stops it here, so each key shows up once in keys.
        keys << QKeySequence(e->key()).toString();
        e->accept();
    }
};

// Types text into w, the way a keyboard does (non-ASCII characters as key events carrying them).
void digita(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // ASCII characters go through QTest::keyClick, which derives the key code and text from
        // the char. Other characters are sent as a KeyPress/KeyRelease pair with Key_unknown and
        // the character as the event's text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

QString describe(const QVariant& v)
{
    // For failure messages: "<null>" for a null variant, otherwise the value's text and its type
    // name, so a value of the wrong type shows what came back.
    return v.isNull() ? QStringLiteral("<null>") : QStringLiteral("%1 (%2)").arg(v.toString(), QString::fromLatin1(v.typeName()));
}

} // namespace

class TestDbControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // DbEdit
    void editShowsDisplayTextUnlessFocused_data();
    void editShowsDisplayTextUnlessFocused();
    void typedTextReachesTheField_data();
    void typedTextReachesTheField();
    void keystrokeRefused_data();
    void keystrokeRefused();
    void inputMethodTextIsAnEdit_data();
    void inputMethodTextIsAnEdit();
    void escapeReloadsAndIsConsumed_data();
    void escapeReloadsAndIsConsumed();
    void upperCase_data();
    void upperCase();
    void invalidNumberKeepsTextAndRefusesPost();
    void disabledSourceShowsNothing();
    // DbEdit, masked
    void maskedClickThenType_data();
    void maskedClickThenType();
    void maskedShowsTheStoredValue_data();
    void maskedShowsTheStoredValue();
    void maskChangeShowsTheStoredValue_data();
    void maskChangeShowsTheStoredValue();
    void maskComesBackAndTypedTextStays();
    // DbEdit, numeric
    void numericTakesOnlyANumber_data();
    void numericTakesOnlyANumber();
    void emptyNumberIsZero_data();
    void emptyNumberIsZero();
    // DbMemo
    void memoEnterMakesNewLine();
    // DbCheckBox
    void checkBoxWritesItsValues_data();
    void checkBoxWritesItsValues();
    void checkBoxFollowsTheRow();
    // DbLookupCombo
    void lookupChoice_data();
    void lookupChoice();
    void lookupKeyWithoutRow();
    void lookupFollowsTheField();
    void lookupUnboundKeepsItsKey();
    void enterAndEscapeReachTheWindow_data();
    void enterAndEscapeReachTheWindow();
    // DbDateEdit, DateEdit
    void dateTyped_data();
    void dateTyped();
    void dateClearedIsNull_data();
    void dateClearedIsNull();
    void incompleteDateRefused_data();
    void incompleteDateRefused();
    void dateEditTyped_data();
    void dateEditTyped();
    void dateEditValue_data();
    void dateEditValue();
    // DbGrid
    void gridRowsFollowTheDataset();
    void datasetFollowsTheGrid_data();
    void datasetFollowsTheGrid();
    void gridMoveWithPendingText_data();
    void gridMoveWithPendingText();
    void gridCells();
    void gridCellStyle();
    void doubleClickOnARow();
    void advanceColumn_data();
    void advanceColumn();
    void bandsAndTitleClicks();
    // DbComboBox
    void comboShowsTheFieldsItem();
    void comboWritesItsItem_data();
    void comboWritesItsItem();

private:
    template <typename T>
    T* add(const QString& field);
    ui::DbGrid* addGrid(std::vector<ui::GridColumn> columns, std::vector<ui::GridBand> bands = {});
    ui::DbLookupCombo* addLookup(bool bound);
    bool foca(QWidget* w, Qt::FocusReason reason = Qt::OtherFocusReason);
    void guardaObs(const QString& obs);
    QStringList takeErrors();

    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
    std::unique_ptr<Dataset> ds_;
    std::unique_ptr<Dataset> list_;
    std::unique_ptr<data::DataSource> src_;
    std::unique_ptr<data::DataSource> listSrc_;
    Janela* win_ = nullptr;
    QLineEdit* other_ = nullptr;   // somewhere else to put the focus
    QStringList errors_;           // errors that reached an entry point
};

void TestDbControls::initTestCase()
{
    // The Brazilian default locale is set before any control exists, so edits, display formats and
    // number parsing all use the comma as decimal separator.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QString::fromUtf8(kSchema));
    conn_ = db_->connect();
    // The text of every exception handed to the ui error handler is collected in errors_. Tests
    // that expect one drain it with takeErrors, and cleanup fails the test on any that remain.
    ui::setErrorHandler([this](const std::exception& e) { errors_ << QString::fromUtf8(e.what()); });
}

void TestDbControls::cleanupTestCase()
{
    // The handler is cleared before the fixture goes, as its lambda captures this.
    ui::setErrorHandler({});
    conn_.reset();
    db_.reset();
}

void TestDbControls::init()
{
    // Every test starts from the same data: kRows deletes and re-inserts the rows, both datasets
    // are opened again and a new window is built.
    errors_.clear();
    db_->exec(QString::fromUtf8(kRows));
    ds_ = std::make_unique<Dataset>(*conn_);
    // ORDER BY id makes row positions fixed: moveTo(0) is id 1 and moveTo(2) is id 3, the row with
    // only key and plate.
    ds_->setSql(QStringLiteral("SELECT id, placa, peso, ativo, obs, data_pesagem, dia, tipo, categoria FROM ctl.pesagem ORDER BY id"));
    ds_->open();
    list_ = std::make_unique<Dataset>(*conn_);
    list_->setSql(QStringLiteral("SELECT id, descricao FROM ctl.categoria ORDER BY id"));
    list_->open();
    src_ = std::make_unique<data::DataSource>(ds_.get());
    listSrc_ = std::make_unique<data::DataSource>(list_.get());

    win_ = new Janela();
    win_->resize(640, 480);
    auto* layout = new QVBoxLayout(win_);
    // The window starts with this plain edit alone in its layout. add() puts each control before
    // it, so Tab and clicks have somewhere else to go.
    other_ = new QLineEdit(win_);
    other_->setObjectName(QStringLiteral("other"));
    layout->addWidget(other_);
    win_->show();
    win_->activateWindow();
    // Focus and key clicks only reach the widgets of the active window, so each test waits until
    // the window really is active.
    QApplication::setActiveWindow(win_);
    QVERIFY(QTest::qWaitForWindowActive(win_));
}

void TestDbControls::cleanup()
{
    // The window, and with it every control, is deleted before the data sources and datasets the
    // controls were given, and each source before its dataset.
    delete win_;
    win_ = nullptr;
    src_.reset();
    listSrc_.reset();
    ds_.reset();
    list_.reset();
    // an error nobody expected fails the test that caused it
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1String(" | "))));
}

template <typename T>
T* TestDbControls::add(const QString& field)
{
    // Makes a T owned by the window and binds it to src_ and the given field.
    auto* c = new T(win_);
    c->setDataSource(src_.get());
    c->setDataField(field);
    // before the plain edit in the tab order, so Tab leaves the control for it
    static_cast<QVBoxLayout*>(win_->layout())->insertWidget(win_->layout()->count() - 1, c);
    QWidget::setTabOrder(c, other_);
    c->show();
    return c;
}

ui::DbGrid* TestDbControls::addGrid(std::vector<ui::GridColumn> columns, std::vector<ui::GridBand> bands)
{
    // Grids go to the top of the layout with stretch 1 so they get the spare height. Activating
    // the layout gives them real geometry before tests ask for visualRect or click on cells.
    auto* grid = new ui::DbGrid(win_);
    grid->setDataSource(src_.get());
    grid->setColumns(std::move(columns), std::move(bands));
    static_cast<QVBoxLayout*>(win_->layout())->insertWidget(0, grid, 1);
    grid->show();
    win_->layout()->activate();
    return grid;
}

ui::DbLookupCombo* TestDbControls::addLookup(bool bound)
{
    // The list comes from listSrc_, keyed by id and showing descricao. Only a bound combo ties its
    // key to ds_'s categoria; an unbound one takes its key from setKeyValue alone.
    auto* combo = new ui::DbLookupCombo(win_);
    combo->setListSource(listSrc_.get());
    combo->setKeyField(QStringLiteral("id"));
    combo->setListField(QStringLiteral("descricao"));
    if (bound) {
        combo->setDataSource(src_.get());
        combo->setDataField(QStringLiteral("categoria"));
    }
    static_cast<QVBoxLayout*>(win_->layout())->insertWidget(0, combo);
    combo->show();
    return combo;
}

bool TestDbControls::foca(QWidget* w, Qt::FocusReason reason)
{
    // Returns whether the focus really arrived, so callers can QVERIFY it. It can fail if the
    // window is not active or the widget takes no focus.
    w->setFocus(reason);
    return w->hasFocus();
}

// The last row's obs, as stored (the dataset read again, on that row).
void TestDbControls::guardaObs(const QString& obs)
{
    // The value is written in the database directly, then close and open read the dataset again.
    // The control therefore gets it the way a stored value loads, not from a setValue. moveTo(2)
    // is the row with id 3.
    db_->exec(QStringLiteral("UPDATE ctl.pesagem SET obs = '%1' WHERE id = 3").arg(obs));
    ds_->close();
    ds_->open();
    ds_->moveTo(2);
}

QStringList TestDbControls::takeErrors()
{
    // Hands back the errors so far and clears them, so cleanup only sees errors a test did not
    // expect.
    const QStringList e = errors_;
    errors_.clear();
    return e;
}

// ---------------------------------------------------------------------------------------------
// DbEdit

void TestDbControls::editShowsDisplayTextUnlessFocused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("unfocused");
    QTest::addColumn<QString>("focused");
    // The unfocused text goes through the display format; the focused text is the raw edit text.
    // 28000 with "###,##0.0" shows "28.000,0" unfocused and "28000" focused. A null shows empty
    // both ways.
    QTest::newRow("number with a mask") << "peso" << "###,##0.0" << 0 << "28.000,0" << "28000";
    QTest::newRow("decimals with a mask") << "peso" << ",0.00" << 1 << "1.500,50" << "1500,5";
    QTest::newRow("number without a mask") << "peso" << "" << 1 << "1500,5" << "1500,5";
    // The focused edit text of a date-time carries seconds even though the display format has
    // none.
    QTest::newRow("date-time with a format") << "data_pesagem" << "dd/MM/yyyy HH:mm" << 0 << "05/03/2024 14:30" << "05/03/2024 14:30:00";
    QTest::newRow("null number") << "peso" << "###,##0.0" << 2 << "" << "";
}

void TestDbControls::editShowsDisplayTextUnlessFocused()
{
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(int, row);
    QFETCH(QString, unfocused);
    QFETCH(QString, focused);
    // The display format is set before the controls exist, so their first text already uses it.
    ds_->setDisplayFormat(field, format);
    ds_->moveTo(row);
    auto* e = add<ui::DbEdit>(field);
    // A DbText on the same field shows the display text and is compared in both states alongside
    // the edit.
    auto* label = add<ui::DbText>(field);
    QCOMPARE(e->text(), unfocused);
    QCOMPARE(label->text(), unfocused);

    // Tab into the edit: the edit text, all of it selected so that typing replaces it
    QVERIFY(foca(e, Qt::TabFocusReason));
    QCOMPARE(e->text(), focused);
    QCOMPARE(e->selectedText(), focused);
    // Focusing alone is not an edit: the dataset stays in Browse.
    QCOMPARE(ds_->state(), Dataset::State::Browse);

    // the row moves under the focused edit: still the edit text
    ds_->moveTo(row == 0 ? 1 : 0);
    ds_->moveTo(row);
    QCOMPARE(e->text(), focused);

    QVERIFY(foca(other_, Qt::TabFocusReason));
    // Leaving the edit brings the display text back, and nothing was written: the dataset is still
    // in Browse.
    QCOMPARE(e->text(), unfocused);
    QCOMPARE(label->text(), unfocused);
    QCOMPARE(ds_->state(), Dataset::State::Browse);
}

void TestDbControls::typedTextReachesTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("value");
    // shown is only checked when the edit has lost focus. In the post and source rows the edit
    // keeps its focus, so those rows leave it empty.
    QTest::addColumn<QString>("shown");   // unfocused, afterwards
    QTest::newRow("text, Tab") << "placa" << "XYZ9876" << "tab" << QVariant(QStringLiteral("XYZ9876")) << "XYZ9876";
    // "1234,5" is read under the Brazilian locale as the double 1234.5, and once unfocused shows
    // through the mask as "1.234,5".
    QTest::newRow("number, Tab") << "peso" << "1234,5" << "tab" << QVariant(1234.5) << "1.234,5";
    QTest::newRow("text, Enter") << "placa" << "XYZ9876" << "enter" << QVariant(QStringLiteral("XYZ9876")) << "XYZ9876";
    QTest::newRow("date-time, click elsewhere") << "data_pesagem" << "01/02/2024 08:15" << "click"
                                                << QVariant(QDateTime(QDate(2024, 2, 1), QTime(8, 15))) << "01/02/2024 08:15:00";
    QTest::newRow("text, post") << "placa" << "XYZ9876" << "post" << QVariant(QStringLiteral("XYZ9876")) << "";
    QTest::newRow("number, post") << "peso" << "-0,5" << "post" << QVariant(-0.5) << "";
    QTest::newRow("number, the source asks") << "peso" << "7" << "source" << QVariant(7.0) << "";
    // Emptied text writes a null, not 0, into the numeric field.
    QTest::newRow("empty text is null") << "peso" << "" << "post" << QVariant() << "";
}

void TestDbControls::typedTextReachesTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    ds_->setDisplayFormat(QStringLiteral("peso"), QStringLiteral("###,##0.0"));
    // With it installed, the "enter" row ends with other_ focused, just like the "tab" row.
    new ui::EnterAsTab(win_, true);   // the windows' Enter: on to the next control
    // Kept to show that typing alone has not yet written the field.
    const QVariant before = ds_->value(field);
    auto* e = add<ui::DbEdit>(field);
    QVERIFY(foca(e));
    e->selectAll();
    // digita cannot type an empty text, so the empty row deletes the selected text instead.
    if (typed.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        digita(e, typed);
    // the first keystroke put the dataset into Edit; the field has not changed yet
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    QVERIFY(e->hasPendingText());
    QCOMPARE(e->text(), typed);
    QCOMPARE(ds_->value(field), before);

    if (how == QLatin1String("tab"))
        QTest::keyClick(e, Qt::Key_Tab);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(e, Qt::Key_Return);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(other_, Qt::LeftButton);
    else if (how == QLatin1String("post"))
        ds_->post();
    else
        src_->updateData();

    // Each of the five ways writes the pending text, so none is left afterwards.
    QVERIFY(!e->hasPendingText());
    if (how == QLatin1String("enter") || how == QLatin1String("tab") || how == QLatin1String("click"))
        QVERIFY(other_->hasFocus());
    const QVariant got = ds_->value(field);
    if (value.isValid()) {
        // The meta types are compared first, so a number must arrive as a double and a date-time
        // as a QDateTime, not as a string that merely compares equal.
        QCOMPARE(got.metaType(), value.metaType());
        QCOMPARE(got, value);
    } else {
        QVERIFY2(got.isNull(), qPrintable(describe(got)));
    }
    // Only post leaves Edit and marks the row Modified. Tab, Enter, the click and updateData write
    // the field but leave the row in Edit.
    if (how == QLatin1String("post")) {
        QCOMPARE(ds_->state(), Dataset::State::Browse);
        QCOMPARE(ds_->rowStatus(), Dataset::RowStatus::Modified);
    } else {
        QCOMPARE(ds_->state(), Dataset::State::Edit);
    }
    if (!e->hasFocus())
        QCOMPARE(e->text(), shown);
}

void TestDbControls::keystrokeRefused_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("autoEdit");
    QTest::addColumn<bool>("editing");    // the dataset is in Edit before the key
    QTest::addColumn<bool>("accepted");
    // A key is accepted when the field is writable and either the source has autoEdit or the
    // dataset is already in Edit. A read-only field refuses it even in Edit.
    QTest::newRow("editable") << false << true << false << true;
    QTest::newRow("read-only field") << true << true << false << false;
    QTest::newRow("read-only field in Edit") << true << true << true << false;
    QTest::newRow("source without autoEdit") << false << false << false << false;
    QTest::newRow("without autoEdit, already in Edit") << false << false << true << true;
}

void TestDbControls::keystrokeRefused()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, autoEdit);
    QFETCH(bool, editing);
    QFETCH(bool, accepted);
    ds_->setReadOnly(QStringLiteral("placa"), readOnly);
    src_->setAutoEdit(autoEdit);
    if (editing)
        ds_->edit();
    auto* e = add<ui::DbEdit>(QStringLiteral("placa"));
    QVERIFY(foca(e));
    // End puts the caret after "AAA1111", so the keys that follow append or delete at the end of
    // the plate.
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, 'X');
    // When keys are refused, each key is checked on its own: X does not append, and Backspace does
    // not delete the last character.
    if (!accepted)
        QCOMPARE(e->text(), QStringLiteral("AAA1111"));
    QTest::keyClick(e, Qt::Key_Backspace);
    if (!accepted)
        QCOMPARE(e->text(), QStringLiteral("AAA1111"));
    QTest::keyClick(e, 'Y');
    // Accepted: "AAA1111X", then Backspace gives "AAA1111", then "AAA1111Y". Refused: every step
    // leaves "AAA1111".
    QCOMPARE(e->text(), accepted ? QStringLiteral("AAA1111Y") : QStringLiteral("AAA1111"));
    QCOMPARE(e->hasPendingText(), accepted);
    // A refused key does not leave Edit if the dataset was already there, and does not enter it if
    // it was not.
    QCOMPARE(ds_->state(), accepted || editing ? Dataset::State::Edit : Dataset::State::Browse);
    QTest::keyClick(e, Qt::Key_Tab);
    // Tab writes the pending text; in refused rows the stored plate is unchanged.
    QCOMPARE(ds_->value(QStringLiteral("placa")).toString(), accepted ? QStringLiteral("AAA1111Y") : QStringLiteral("AAA1111"));
}

void TestDbControls::inputMethodTextIsAnEdit_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("readOnly");
    // Each control kind runs once on a writable field and once on a read-only one.
    QTest::newRow("edit") << "edit" << false;
    QTest::newRow("edit, read-only field") << "edit" << true;
    QTest::newRow("memo") << "memo" << false;
    QTest::newRow("memo, read-only field") << "memo" << true;
}

// Accented letters composed with dead keys arrive as input method text, not as key presses.
void TestDbControls::inputMethodTextIsAnEdit()
{
    QFETCH(QString, control);
    QFETCH(bool, readOnly);
    ds_->setReadOnly(QStringLiteral("obs"), readOnly);
    QWidget* w = nullptr;
    std::function<QString()> textOf;
    if (control == QLatin1String("edit")) {
        auto* e = add<ui::DbEdit>(QStringLiteral("obs"));
        w = e;
        textOf = [e] { return e->text(); };
    } else {
        auto* m = add<ui::DbMemo>(QStringLiteral("obs"));
        w = m;
        textOf = [m] { return m->toPlainText(); };
    }
    QVERIFY(foca(w));
    // The memo is sent Ctrl+End so that the caret reaches the end of its text; plain End does this
    // for the one-line edit.
    QTest::keyClick(w, Qt::Key_End, control == QLatin1String("memo") ? Qt::ControlModifier : Qt::NoModifier);
    // An event with no preedit text and no attributes, carrying only a commit string, is how a
    // finished composition arrives.
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(QStringLiteral("ã"));
    QApplication::sendEvent(w, &composed);
    QCOMPARE(textOf(), readOnly ? QStringLiteral("primeira") : QStringLiteral("primeiraã"));
    // Composed text on a read-only field changes neither the text nor the dataset state.
    QCOMPARE(ds_->state(), readOnly ? Dataset::State::Browse : Dataset::State::Edit);
    QTest::keyClick(w, Qt::Key_Tab);
    QCOMPARE(ds_->value(QStringLiteral("obs")).toString(), readOnly ? QStringLiteral("primeira") : QStringLiteral("primeiraã"));
    // After Tab the control shows exactly what is stored.
    QCOMPARE(textOf(), ds_->value(QStringLiteral("obs")).toString());
}

void TestDbControls::escapeReloadsAndIsConsumed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");   // the field's text, shown again after Escape
    QTest::newRow("edit") << "edit" << "placa" << "ZZZ" << "AAA1111";
    QTest::newRow("memo") << "memo" << "obs" << "outra" << "primeira";
    // A date is typed as eight digits, day, month and year, with no separators.
    QTest::newRow("date edit") << "date" << "dia" << "01012020" << "05/03/2024";
}

void TestDbControls::escapeReloadsAndIsConsumed()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QWidget* w = nullptr;
    std::function<QString()> textOf;
    if (control == QLatin1String("edit")) {
        auto* e = add<ui::DbEdit>(field);
        w = e;
        textOf = [e] { return e->text(); };
    } else if (control == QLatin1String("memo")) {
        auto* m = add<ui::DbMemo>(field);
        w = m;
        textOf = [m] { return m->toPlainText(); };
    } else {
        auto* d = add<ui::DbDateEdit>(field);
        w = d;
        textOf = [d] { return d->text(); };
    }
    // The QShortcut stands for a window action bound to Escape; closes counts how often Escape got
    // through to it.
    int closes = 0;
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), win_);
    connect(close, &QShortcut::activated, this, [&closes] { ++closes; });

    QVERIFY(foca(w));
    // Ctrl+A selects everything, so the typed text replaces the field's text.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    digita(w, typed);
    QVERIFY(textOf() != text);
    QCOMPARE(ds_->state(), Dataset::State::Edit);

    // the first Escape belongs to the control: the field's text again, the window stays
    QTest::keyClick(win_->windowHandle(), Qt::Key_Escape);
    QCOMPARE(closes, 0);
    QCOMPARE(textOf(), text);
    QVERIFY(w->hasFocus());

    // nothing pending: leaving the control writes nothing, and Escape is the window's again
    QTest::keyClick(win_->windowHandle(), Qt::Key_Escape);
    QCOMPARE(closes, 1);
    QTest::keyClick(w, Qt::Key_Tab);
    QVERIFY(!w->hasFocus());
    QCOMPARE(textOf(), text);
    // After Escape and Tab the row holds no change, although the dataset entered Edit while
    // typing.
    QVERIFY(!ds_->isModified());
}

void TestDbControls::upperCase_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    // ç is not ASCII, so digita sends it as a key event carrying the character, and upper case
    // must apply to it as well.
    QTest::newRow("upper case") << true << "abç 1d23" << "ABÇ 1D23";
    QTest::newRow("as typed") << false << "abç 1d23" << "abç 1d23";
}

void TestDbControls::upperCase()
{
    QFETCH(bool, upper);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    auto* e = add<ui::DbEdit>(QStringLiteral("placa"));
    e->setUpperCase(upper);
    QVERIFY(foca(e));
    e->selectAll();
    // The first typing skips two characters: "abç 1d23" less "1d" is "abç 23".
    digita(e, typed.left(4) + typed.mid(6));
    // typing in the middle keeps the cursor there
    QTest::keyClick(e, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(e, Qt::Key_Right);
    // "1d" is then typed after the fourth character, giving "abç 1d23", or "ABÇ 1D23" in upper
    // case, with the caret left at 6.
    digita(e, typed.mid(4, 2));
    QCOMPARE(e->text(), value);
    // Caret at 6: upper-casing the text did not move the caret to the end.
    QCOMPARE(e->cursorPosition(), 6);
    QTest::keyClick(e, Qt::Key_Tab);
    QCOMPARE(ds_->value(QStringLiteral("placa")).toString(), value);
}

void TestDbControls::invalidNumberKeepsTextAndRefusesPost()
{
    auto* e = add<ui::DbEdit>(QStringLiteral("peso"));
    QVERIFY(foca(e));
    e->selectAll();
    // "12x" is typed as keys into an edit with no numeric setting, so the x stays in the text and
    // the number is only judged when the edit is left.
    digita(e, QStringLiteral("12x"));
    QTest::keyClick(e, Qt::Key_Tab);
    // Leaving the edit reports the error once, through the error handler, with the typed text
    // quoted.
    QCOMPARE(takeErrors(), QStringList{QStringLiteral("'12x' não é um valor numérico válido")});
    // the text stays, and so does the focus
    QCoreApplication::processEvents();   // the edit takes the focus back once the Tab is over
    QVERIFY(e->hasFocus());
    QCOMPARE(e->text(), QStringLiteral("12x"));
    QVERIFY(e->hasPendingText());
    // The stored weight is still row 0's 28000.
    QCOMPARE(ds_->value(QStringLiteral("peso")), QVariant(28000.0));

    // a post (a save shortcut) stops on it and leaves the row in Edit
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds_->post());
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    QCOMPARE(ds_->value(QStringLiteral("peso")), QVariant(28000.0));
    QCOMPARE(e->text(), QStringLiteral("12x"));

    // corrected, it posts
    e->selectAll();
    digita(e, QStringLiteral("12,5"));
    ds_->post();
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    // Once corrected, the same post writes 12.5 and returns to Browse. The edit, still focused,
    // keeps showing its edit text.
    QCOMPARE(ds_->value(QStringLiteral("peso")), QVariant(12.5));
    QCOMPARE(e->text(), QStringLiteral("12,5"));
}

void TestDbControls::disabledSourceShowsNothing()
{
    auto* e = add<ui::DbEdit>(QStringLiteral("placa"));
    auto* cb = add<ui::DbCheckBox>(QStringLiteral("ativo"));
    auto* combo = addLookup(true);
    auto* fixed = add<ui::DbComboBox>(QStringLiteral("tipo"));
    fixed->setItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
    auto* grid = addGrid({{QStringLiteral("placa")}});
    // With the source disabled every control shows nothing: no text, unchecked, an empty lookup,
    // combo index -1 and no grid rows.
    src_->setEnabled(false);
    QCOMPARE(e->text(), QString());
    QVERIFY(!cb->isChecked());
    QCOMPARE(combo->text(), QString());
    QCOMPARE(fixed->currentIndex(), -1);
    QCOMPARE(grid->gridModel()->rowCount(), 0);
    // and takes no edit
    QVERIFY(foca(e));
    QTest::keyClick(e, 'X');
    QCOMPARE(e->text(), QString());
    cb->click();
    QVERIFY(!cb->isChecked());
    QCOMPARE(ds_->state(), Dataset::State::Browse);

    // Enabled again, every control shows row 0 at once.
    src_->setEnabled(true);
    QCOMPARE(e->text(), QStringLiteral("AAA1111"));
    QVERIFY(cb->isChecked());
    QCOMPARE(combo->text(), QStringLiteral("Bovinos"));
    QCOMPARE(fixed->currentIndex(), 0);
    QCOMPARE(grid->gridModel()->rowCount(), 3);

    // the same when the dataset closes
    ds_->close();
    QCOMPARE(e->text(), QString());
    QCOMPARE(combo->text(), QString());
    QCOMPARE(fixed->currentIndex(), -1);
    ds_->open();
    QCOMPARE(combo->text(), QStringLiteral("Bovinos"));
    QCOMPARE(combo->keyValue().toInt(), 1);
}

// ---------------------------------------------------------------------------------------------
// DbEdit, masked

void TestDbControls::maskedClickThenType_data()
{
    // In QLineEdit input-mask syntax, A and a are a required and an optional letter, 9 and 0 a
    // digit, N and n a letter or digit, > turns the rest to upper case, and the space is a
    // literal.
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<bool>("clique");      // into the edit by clicks at its right edge, or by Tab
    QTest::addColumn<QString>("antes");    // typed first (then a second click)
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("valor");
    // The typed "BRA2E19" becomes "BRA 2E19": no key is typed for the literal space, since the
    // mask steps over it.
    QTest::newRow("empty, required positions") << "AAA 9N99" << false << true << "" << "BRA2E19" << "BRA 2E19";
    QTest::newRow("empty, upper-case mask") << ">AAA 9N99" << false << true << "" << "bra2e19" << "BRA 2E19";
    // Here the mask does not change case; the edit's own upper case turns "bra2e19" into "BRA
    // 2E19".
    QTest::newRow("empty, optional positions, upper-case edit") << "aaa 0n00" << true << true << "" << "bra2e19" << "BRA 2E19";
    QTest::newRow("typed up to the literal") << "AAA 9N99" << false << true << "BRA" << "2E19" << "BRA 2E19";
    // Typing stops part way, the second click lands at the right edge again, and typing must go on
    // from the caret that click leaves.
    QTest::newRow("typed past the literal") << "aaa 0n00" << true << true << "bra2" << "e19" << "BRA 2E19";
    QTest::newRow("empty, Tab") << "aaa 0n00" << true << false << "" << "bra2e19" << "BRA 2E19";
}

// Into a masked edit and type: a click past its blanks leaves the caret where typing goes on.
void TestDbControls::maskedClickThenType()
{
    QFETCH(QString, mascara);
    QFETCH(bool, upper);
    QFETCH(bool, clique);
    QFETCH(QString, antes);
    QFETCH(QString, digitado);
    QFETCH(QString, valor);
    ds_->moveTo(1);   // obs is null
    auto* e = add<ui::DbEdit>(QStringLiteral("obs"));
    e->setMascara(mascara);
    e->setUpperCase(upper);
    // A point 3 pixels from the right edge, at half height, lies past the mask's blank positions.
    const QPoint direita(e->width() - 3, e->height() / 2);
    if (clique)
        QTest::mouseClick(e, Qt::LeftButton, {}, direita);
    else
        QVERIFY(foca(e, Qt::TabFocusReason));
    QVERIFY(e->hasFocus());
    digita(e, antes);
    // The second click only comes in click rows, after the first part has been typed.
    if (clique)
        QTest::mouseClick(e, Qt::LeftButton, {}, direita);
    digita(e, digitado);
    QCOMPARE(e->text(), valor);
    QTest::keyClick(e, Qt::Key_Tab);
    // The value written keeps the mask's literal, "BRA 2E19".
    QCOMPARE(ds_->value(QStringLiteral("obs")).toString(), valor);
}

void TestDbControls::maskedShowsTheStoredValue_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("mascarado");   // shown through the mask
    // A stored value without the literal still shows through the mask. A value that does not fit
    // (too long, a letter where a digit goes, lower case under >) is shown as stored, and the mask
    // is taken off.
    QTest::newRow("stored without the literal") << "AAA 9N99" << "QAB1C23" << "QAB 1C23" << true;
    QTest::newRow("digit in the letter-or-digit place") << "AAA 9N99" << "ABC1234" << "ABC 1234" << true;
    QTest::newRow("stored with the literal") << "AAA 9N99" << "QAB 1C23" << "QAB 1C23" << true;
    QTest::newRow("too long: as stored") << "AAA 9N99" << "QAB1C2345" << "QAB1C2345" << false;
    QTest::newRow("letter where a digit goes: as stored") << "AAA 9N99" << "QABXC23" << "QABXC23" << false;
    QTest::newRow("lower case under an upper-case mask: as stored") << ">AAA 9N99" << "qab1c23" << "qab1c23" << false;
}

// What the edit shows is the stored value, focused or not, and showing it writes nothing.
void TestDbControls::maskedShowsTheStoredValue()
{
    QFETCH(QString, mascara);
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    QFETCH(bool, mascarado);
    auto* e = add<ui::DbEdit>(QStringLiteral("obs"));
    e->setMascara(mascara);
    // guardaObs runs after the edit is bound, so the value arrives through the dataset reopening
    // on row 2.
    guardaObs(valor);   // loaded into the masked edit
    QCOMPARE(e->text(), texto);
    // mascarado says whether a mask is in place, not just what the text looks like.
    QCOMPARE(!e->inputMask().isEmpty(), mascarado);
    QVERIFY(foca(e, Qt::TabFocusReason));
    QCOMPARE(e->text(), texto);
    QVERIFY(foca(other_, Qt::TabFocusReason));
    QCOMPARE(e->text(), texto);
    // Showing the value wrote nothing: the dataset is in Browse, not modified, and holds the value
    // exactly as stored.
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    QVERIFY(!ds_->isModified());
    QCOMPARE(ds_->value(QStringLiteral("obs")).toString(), valor);
}

void TestDbControls::maskChangeShowsTheStoredValue_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("segunda");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("mascarado");
    // The text comes from the stored value and the second mask only. "BRA 2E19" stored with its
    // space has no place in "aaa0n00", so it shows as stored, unmasked. "BRA2E19" under "aaa 0n00"
    // shows "BRA 2E19" however the first mask had shown it.
    QTest::newRow("to a mask without the literal") << "BRA 2E19" << "aaa 0n00" << "aaa0n00" << "BRA 2E19" << false;
    QTest::newRow("to a mask with the literal") << "BRA2E19" << "aaa0n00" << "aaa 0n00" << "BRA 2E19" << true;
    QTest::newRow("mask taken off") << "BRA2E19" << "aaa 0n00" << "" << "BRA2E19" << false;
    // A mask the value cannot fill, such as three digits, is not applied and the value shows as
    // stored. The next row shows that a later mask which fits comes back into use.
    QTest::newRow("to a mask the value does not fit") << "BRA2E19" << "aaa 0n00" << "999" << "BRA2E19" << false;
    QTest::newRow("from a mask the value did not fit") << "BRA2E19" << "999" << "aaa 0n00" << "BRA 2E19" << true;
}

// The window changes the mask (the vehicle's state changed): the stored value again, through the
// new mask, not the old text passed through both. setInputMask is what the windows call.
void TestDbControls::maskChangeShowsTheStoredValue()
{
    QFETCH(QString, valor);
    QFETCH(QString, primeira);
    QFETCH(QString, segunda);
    QFETCH(QString, texto);
    QFETCH(bool, mascarado);
    // Here the stored value is in place on row 2 before the edit exists, so the edit loads it when
    // it is bound.
    guardaObs(valor);
    auto* e = add<ui::DbEdit>(QStringLiteral("obs"));
    e->setInputMask(primeira);
    e->setInputMask(segunda);
    QCOMPARE(e->text(), texto);
    QCOMPARE(!e->inputMask().isEmpty(), mascarado);
    QVERIFY(foca(e, Qt::TabFocusReason));
    QVERIFY(foca(other_, Qt::TabFocusReason));
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    QCOMPARE(ds_->value(QStringLiteral("obs")).toString(), valor);
}

void TestDbControls::maskComesBackAndTypedTextStays()
{
    auto* e = add<ui::DbEdit>(QStringLiteral("obs"));
    e->setMascara(QStringLiteral("AAA 9N99"));
    // "primeira" has no place in the mask: shown as stored, no mask
    QCOMPARE(e->text(), QStringLiteral("primeira"));
    QVERIFY(e->inputMask().isEmpty());

    // an empty value brings the mask back
    ds_->moveTo(1);
    QVERIFY(!e->inputMask().isEmpty());
    QVERIFY(foca(e, Qt::TabFocusReason));
    digita(e, QStringLiteral("QAB1C23"));
    // The seven typed characters fill the mask, which adds its literal space.
    QCOMPARE(e->text(), QStringLiteral("QAB 1C23"));

    // a new mask keeps what was typed, pending and unchanged (the new mask has no blank for it)
    e->setMascara(QStringLiteral("AAA9N99"));
    QCOMPARE(e->text(), QStringLiteral("QAB 1C23"));
    QVERIFY(e->hasPendingText());
    QTest::keyClick(e, Qt::Key_Tab);
    // Tab writes the pending text as it stands, literal space included.
    QCOMPARE(ds_->value(QStringLiteral("obs")).toString(), QStringLiteral("QAB 1C23"));
}

// ---------------------------------------------------------------------------------------------
// DbEdit, numeric

void TestDbControls::numericTakesOnlyANumber_data()
{
    QTest::addColumn<bool>("negativo");
    QTest::addColumn<QString>("como");   // keys, paste, composed
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("edita");     // the dataset went into Edit
    // peso is numeric(12,1): 11 integer digits, 1 decimal
    QTest::newRow("letters refused") << false << "keys" << "abc12x0" << "120" << QVariant(120.0) << true;
    // When every key is refused nothing was edited: the dataset stays in Browse and the weight
    // stays 28000.
    QTest::newRow("letters only: no edit") << false << "keys" << "abc" << "28000" << QVariant(28000.0) << false;
    QTest::newRow("one decimal") << false << "keys" << "12,34" << "12,3" << QVariant(12.3) << true;
    QTest::newRow("second separator refused") << false << "keys" << "1,,5" << "1,5" << QVariant(1.5) << true;
    // A typed full stop becomes the Brazilian decimal comma, so "12.5" shows "12,5".
    QTest::newRow("full stop is the decimal separator") << false << "keys" << "12.5" << "12,5" << QVariant(12.5) << true;
    // The twelfth integer digit has no place under 11 integer digits and is dropped.
    QTest::newRow("integer digits") << false << "keys" << "123456789012" << "12345678901" << QVariant(12345678901.0) << true;
    QTest::newRow("minus refused") << false << "keys" << "-5" << "5" << QVariant(5.0) << true;
    QTest::newRow("minus taken") << true << "keys" << "-5" << "-5" << QVariant(-5.0) << true;
    // Pasted text is judged as a whole: "1a2" is refused entirely, not filtered down to "12",
    // while "1234,5" is taken.
    QTest::newRow("paste refused") << false << "paste" << "1a2" << "28000" << QVariant(28000.0) << false;
    QTest::newRow("paste taken") << false << "paste" << "1234,5" << "1234,5" << QVariant(1234.5) << true;
    QTest::newRow("composed text refused") << false << "composed" << "é" << "28000" << QVariant(28000.0) << false;
}

void TestDbControls::numericTakesOnlyANumber()
{
    QFETCH(bool, negativo);
    QFETCH(QString, como);
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    QFETCH(QVariant, valor);
    QFETCH(bool, edita);
    auto* e = add<ui::DbEdit>(QStringLiteral("peso"));
    // 11 integer and 1 decimal digits, as numeric(12,1) allows. negativo decides whether a minus
    // sign is taken.
    e->setNumerico(11, 1, negativo);
    QVERIFY(foca(e));
    // The selection makes the first accepted key replace "28000".
    e->selectAll();
    if (como == QLatin1String("keys")) {
        digita(e, digitado);
    } else if (como == QLatin1String("paste")) {
        QApplication::clipboard()->setText(digitado);
        // Ctrl+V pastes the clipboard text set just before.
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    } else {
        QInputMethodEvent composed(QString(), {});
        composed.setCommitString(digitado);
        QApplication::sendEvent(e, &composed);
    }
    QCOMPARE(e->text(), texto);
    QCOMPARE(ds_->state(), edita ? Dataset::State::Edit : Dataset::State::Browse);
    QTest::keyClick(e, Qt::Key_Tab);
    // Tab moves on whether or not anything was typed.
    QVERIFY(other_->hasFocus());
    QCOMPARE(ds_->value(QStringLiteral("peso")), valor);
}

void TestDbControls::emptyNumberIsZero_data()
{
    QTest::addColumn<bool>("zero");
    QTest::addColumn<QVariant>("valor");
    // With setVazioComoZero on, an emptied weight is written as 0.0; with it off, as null.
    QTest::newRow("empty weight is 0") << true << QVariant(0.0);
    QTest::newRow("empty is null") << false << QVariant();
}

void TestDbControls::emptyNumberIsZero()
{
    QFETCH(bool, zero);
    QFETCH(QVariant, valor);
    auto* e = add<ui::DbEdit>(QStringLiteral("peso"));
    e->setNumerico(11, 1, false);
    e->setVazioComoZero(zero);
    QVERIFY(foca(e));
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_Tab);
    const QVariant got = ds_->value(QStringLiteral("peso"));
    // Passes when both are null, or when neither is and they are equal, so a null is never taken
    // for 0.
    QVERIFY2(got.isNull() == valor.isNull() && (valor.isNull() || got == valor), qPrintable(describe(got)));
    // The Delete key put the dataset in Edit; Tab writes the field but does not post.
    QCOMPARE(ds_->state(), Dataset::State::Edit);
}

// ---------------------------------------------------------------------------------------------
// DbMemo

void TestDbControls::memoEnterMakesNewLine()
{
    ds_->moveTo(1);   // obs is null
    auto* m = add<ui::DbMemo>(QStringLiteral("obs"));
    QCOMPARE(m->toPlainText(), QString());
    QVERIFY(foca(m));
    // Enter as the first key is an edit too
    QTest::keyClick(m, Qt::Key_Return);
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    digita(m, QStringLiteral("linha 1"));
    // Return inserts a line break and the memo keeps the focus.
    QTest::keyClick(m, Qt::Key_Return);
    digita(m, QStringLiteral("linha 2"));
    QVERIFY(m->hasFocus());
    QCOMPARE(m->toPlainText(), QStringLiteral("\nlinha 1\nlinha 2"));
    // The text is still pending: the field stays null until the memo is left.
    QVERIFY(ds_->isNull(QStringLiteral("obs")));

    QTest::keyClick(m, Qt::Key_Tab);
    QVERIFY(other_->hasFocus());
    // The leading line break from the first Return is stored too.
    QCOMPARE(ds_->value(QStringLiteral("obs")).toString(), QStringLiteral("\nlinha 1\nlinha 2"));

    // emptied, the field is null again (written by the post)
    QVERIFY(foca(m));
    QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m, Qt::Key_Delete);
    QVERIFY(m->hasPendingText());
    // post writes the pending empty text, and empty text is stored as null.
    ds_->post();
    QVERIFY(!m->hasPendingText());
    QVERIFY(ds_->isNull(QStringLiteral("obs")));
}

// ---------------------------------------------------------------------------------------------
// DbCheckBox

void TestDbControls::checkBoxWritesItsValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("checkedValue");     // invalid: the default 1/0
    QTest::addColumn<QVariant>("uncheckedValue");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QVariant>("written");   // by the first toggle
    QTest::addColumn<QVariant>("back");      // by the second
    const QVariant aaa(QStringLiteral("AAA1111")), nenhuma(QStringLiteral("NENHUMA"));
    // ativo is numeric, so the default values arrive as the doubles 1.0 and 0.0. A null field
    // shows unchecked and the first toggle writes 1.
    QTest::newRow("1 unchecks to 0") << "ativo" << QVariant() << QVariant() << 0 << true << QVariant(0.0) << QVariant(1.0);
    QTest::newRow("0 checks to 1") << "ativo" << QVariant() << QVariant() << 1 << false << QVariant(1.0) << QVariant(0.0);
    QTest::newRow("null checks to 1") << "ativo" << QVariant() << QVariant() << 2 << false << QVariant(1.0) << QVariant(0.0);
    // With setValues, the box is checked only when the field equals the checked value. Row 1's
    // "BBB2222" matches neither value, so it shows unchecked and checking writes "AAA1111".
    QTest::newRow("own texts") << "placa" << aaa << nenhuma << 0 << true << nenhuma << aaa;
    QTest::newRow("own texts, other value") << "placa" << aaa << nenhuma << 1 << false << aaa << nenhuma;
}

void TestDbControls::checkBoxWritesItsValues()
{
    QFETCH(QString, field);
    QFETCH(QVariant, checkedValue);
    QFETCH(QVariant, uncheckedValue);
    QFETCH(int, row);
    QFETCH(bool, checked);
    QFETCH(QVariant, written);
    QFETCH(QVariant, back);
    ds_->moveTo(row);
    auto* cb = add<ui::DbCheckBox>(field);
    // setValues is only called in rows that give their own values; the others keep the defaults.
    if (checkedValue.isValid())
        cb->setValues(checkedValue, uncheckedValue);
    QCOMPARE(cb->isChecked(), checked);
    QVERIFY(foca(cb));
    // Space toggles the box and puts the dataset in Edit straight away, with the value already
    // written.
    QTest::keyClick(cb, Qt::Key_Space);
    QCOMPARE(cb->isChecked(), !checked);
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    const QVariant got = ds_->value(field);
    // The type must match as well, for example double for ativo rather than int or bool.
    QCOMPARE(got.metaType(), written.metaType());
    QCOMPARE(got, written);
    // and back, by a click
    cb->click();
    QCOMPARE(cb->isChecked(), checked);
    QCOMPARE(ds_->value(field), back);
}

void TestDbControls::checkBoxFollowsTheRow()
{
    auto* cb = add<ui::DbCheckBox>(QStringLiteral("ativo"));
    // Row 0 has ativo 1, row 1 has 0 and row 2 null, which shows unchecked like 0.
    QVERIFY(cb->isChecked());
    ds_->next();
    QVERIFY(!cb->isChecked());
    ds_->next();
    QVERIFY(!cb->isChecked());
    ds_->first();
    QVERIFY(cb->isChecked());
    // a value set by code shows at once
    ds_->edit();
    // A setValue from code shows at once, and cancel brings back the stored 1.
    ds_->setValue(QStringLiteral("ativo"), 0);
    QVERIFY(!cb->isChecked());
    ds_->cancel();
    QVERIFY(cb->isChecked());

    // a field that cannot change keeps its value
    ds_->setReadOnly(QStringLiteral("ativo"), true);
    cb->click();
    // A click on the read-only field neither toggles the box nor enters Edit.
    QVERIFY(cb->isChecked());
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    QCOMPARE(ds_->value(QStringLiteral("ativo")), QVariant(1.0));
}

// ---------------------------------------------------------------------------------------------
// DbLookupCombo

void TestDbControls::lookupChoice_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // Each way of choosing runs on a bound and on an unbound combo.
    for (bool bound : {true, false}) {
        const char* b = bound ? "bound" : "unbound";
        // Down moves from Bovinos to the next item, Suínos (key 2). 'A' goes to Aves (key 3).
        // Activating index 2 also gives Aves.
        QTest::addRow("%s, arrow key", b) << "down" << bound << 2 << "Suínos";
        QTest::addRow("%s, first letter", b) << "letter" << bound << 3 << "Aves";
        QTest::addRow("%s, from the list", b) << "activated" << bound << 3 << "Aves";
    }
}

void TestDbControls::lookupChoice()
{
    QFETCH(QString, how);
    QFETCH(bool, bound);
    QFETCH(int, key);
    QFETCH(QString, text);
    auto* combo = addLookup(bound);
    // The unbound combo is given key 1, so both kinds start on Bovinos, like row 0's categoria.
    if (!bound)
        combo->setKeyValue(1);
    QCOMPARE(combo->text(), QStringLiteral("Bovinos"));
    QCOMPARE(combo->keyValue().toInt(), 1);
    QCOMPARE(list_->recNo(), 0);
    // Each choice made by the user must emit closeUp exactly once.
    QSignalSpy closeUp(combo, &ui::DbLookupCombo::closeUp);

    QVERIFY(foca(combo));
    if (how == QLatin1String("down")) {
        QTest::keyClick(combo, Qt::Key_Down);
    } else if (how == QLatin1String("letter")) {
        QTest::keyClick(combo, Qt::Key_A);
    } else {
        // what the list does when an item is clicked: the item becomes current, then activated
        combo->setCurrentIndex(2);
        emit combo->activated(2);
    }
    QCOMPARE(closeUp.count(), 1);
    QCOMPARE(combo->text(), text);
    QCOMPARE(combo->keyValue().toInt(), key);
    // The categories are ordered by id from 1, so the list dataset's row is the key less one: it
    // follows the choice.
    QCOMPARE(list_->recNo(), key - 1);
    QCOMPARE(list_->value(QStringLiteral("id")).toInt(), key);
    // A bound combo writes the key into categoria and puts the dataset in Edit. An unbound one
    // leaves ds_ in Browse with categoria still 1.
    if (bound) {
        QCOMPARE(ds_->state(), Dataset::State::Edit);
        QCOMPARE(ds_->value(QStringLiteral("categoria")), QVariant(key));
    } else {
        QCOMPARE(ds_->state(), Dataset::State::Browse);
        QCOMPARE(ds_->value(QStringLiteral("categoria")), QVariant(1));
    }
}

void TestDbControls::lookupKeyWithoutRow()
{
    auto* combo = addLookup(false);
    QSignalSpy closeUp(combo, &ui::DbLookupCombo::closeUp);
    combo->setKeyValue(2);
    QCOMPARE(combo->text(), QStringLiteral("Suínos"));
    QCOMPARE(list_->recNo(), 1);
    // A key with no row in the list shows nothing, with index -1, and leaves the list dataset on
    // the row it was on. A null key does the same.
    combo->setKeyValue(99);
    QCOMPARE(combo->text(), QString());
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(list_->recNo(), 1);
    combo->setKeyValue(QVariant());
    QCOMPARE(combo->text(), QString());
    QCOMPARE(list_->recNo(), 1);
    // a key of another type that names the same number
    combo->setKeyValue(QStringLiteral("3"));
    QCOMPARE(combo->text(), QStringLiteral("Aves"));
    QCOMPARE(list_->recNo(), 2);
    // setKeyValue from code never emits closeUp.
    QCOMPARE(closeUp.count(), 0);
}

void TestDbControls::lookupFollowsTheField()
{
    auto* combo = addLookup(true);
    QCOMPARE(combo->text(), QStringLiteral("Bovinos"));
    // Row 1's categoria is 3, so the combo shows Aves and the list moves to row 2.
    ds_->moveTo(1);   // categoria 3
    QCOMPARE(combo->text(), QStringLiteral("Aves"));
    QCOMPARE(list_->recNo(), 2);
    ds_->moveTo(2);   // no category: nothing shown, the list stays
    QCOMPARE(combo->text(), QString());
    QCOMPARE(list_->recNo(), 2);
    ds_->edit();
    // A setValue from code shows at once, and cancel brings back row 2's null, shown as empty.
    ds_->setValue(QStringLiteral("categoria"), 2);
    QCOMPARE(combo->text(), QStringLiteral("Suínos"));
    QCOMPARE(combo->keyValue().toInt(), 2);
    ds_->cancel();
    QCOMPARE(combo->text(), QString());

    // a field that cannot change refuses the choice and keeps showing its value
    ds_->first();
    ds_->setReadOnly(QStringLiteral("categoria"), true);
    QSignalSpy closeUp(combo, &ui::DbLookupCombo::closeUp);
    QVERIFY(foca(combo));
    QTest::keyClick(combo, Qt::Key_Down);
    // The refused choice emits no closeUp, the text stays Bovinos and nothing is written.
    QCOMPARE(closeUp.count(), 0);
    QCOMPARE(combo->text(), QStringLiteral("Bovinos"));
    QCOMPARE(ds_->state(), Dataset::State::Browse);
    QCOMPARE(ds_->value(QStringLiteral("categoria")), QVariant(1));
}

void TestDbControls::lookupUnboundKeepsItsKey()
{
    auto* combo = addLookup(false);
    combo->setKeyValue(3);
    QCOMPARE(combo->text(), QStringLiteral("Aves"));
    // the list reads again: the key and its text stay
    db_->exec(QStringLiteral("INSERT INTO ctl.categoria VALUES (0, 'Caprinos')"));
    // Caprinos has id 0 and now comes first, so Aves moves from index 2 to 3. The combo keeps the
    // key, not the index, and still shows Aves.
    list_->reopen();
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->keyValue().toInt(), 3);
    QCOMPARE(combo->text(), QStringLiteral("Aves"));
    // the list closes: nothing to show, the key is kept for when it opens again
    list_->close();
    // A closed list leaves no items and no text, but the key 3 is kept and shows Aves again once
    // the list opens.
    QCOMPARE(combo->count(), 0);
    QCOMPARE(combo->text(), QString());
    QCOMPARE(combo->keyValue().toInt(), 3);
    list_->open();
    QCOMPARE(combo->text(), QStringLiteral("Aves"));
    // a source on the main dataset without a data field changes nothing of that
    combo->setDataSource(src_.get());
    ds_->next();
    QCOMPARE(combo->keyValue().toInt(), 3);
    QCOMPARE(combo->text(), QStringLiteral("Aves"));
}

void TestDbControls::enterAndEscapeReachTheWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("lookup combo") << "lookup";
    QTest::newRow("combo box") << "combo";
    QTest::newRow("grid") << "grid";
}

void TestDbControls::enterAndEscapeReachTheWindow()
{
    QFETCH(QString, control);
    QWidget* w = nullptr;
    if (control == QLatin1String("lookup")) {
        w = addLookup(true);
    } else if (control == QLatin1String("combo")) {
        auto* combo = add<ui::DbComboBox>(QStringLiteral("tipo"));
        combo->setItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
        w = combo;
    } else {
        // A two-column grid on ds_.
        w = addGrid({{QStringLiteral("id")}, {QStringLiteral("placa")}});
    }
    QVERIFY(foca(w));
    QTest::keyClick(w, Qt::Key_Return);
    // Keypad Enter sends Key_Enter; Janela records only the key, so the modifier does not appear
    // in keys.
    QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w, Qt::Key_Escape);
    // None of the three controls keeps Return, keypad Enter or Escape: each reaches the window, in
    // order, and nothing is edited.
    QCOMPARE(win_->keys, (QStringList{QStringLiteral("Return"), QStringLiteral("Enter"), QStringLiteral("Esc")}));
    QCOMPARE(ds_->state(), Dataset::State::Browse);
}

// ---------------------------------------------------------------------------------------------
// DbDateEdit, DateEdit

void TestDbControls::dateTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariant>("value");
    // Keys are digits only: ddMMyyyy, followed by HHmm when the time part is on. A date field
    // receives a QDate, a date-time field a QDateTime.
    QTest::newRow("date field") << "dia" << false << 0 << "31122023" << QVariant(QDate(2023, 12, 31));
    QTest::newRow("date field that was null") << "dia" << false << 1 << "01022024" << QVariant(QDate(2024, 2, 1));
    // A date-time field edited without the time part is written at midnight.
    QTest::newRow("date-time field, date only") << "data_pesagem" << false << 0 << "01022024"
                                                << QVariant(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    QTest::newRow("date-time field with time") << "data_pesagem" << true << 2 << "010220240815"
                                               << QVariant(QDateTime(QDate(2024, 2, 1), QTime(8, 15)));
}

void TestDbControls::dateTyped()
{
    QFETCH(QString, field);
    QFETCH(bool, withTime);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QVariant, value);
    ds_->moveTo(row);
    auto* d = add<ui::DbDateEdit>(field);
    d->setWithTime(withTime);
    QVERIFY(foca(d));
    // The selection makes the typed digits replace the shown date.
    d->selectAll();
    digita(d, keys);
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    QTest::keyClick(d, Qt::Key_Tab);
    QVERIFY(!d->hasFocus());
    const QVariant got = ds_->value(field);
    QCOMPARE(got.metaType(), value.metaType());
    QCOMPARE(got, value);
    // value() returns a QDateTime even for a date field, so a QDate is compared as the start of
    // its day.
    QCOMPARE(d->value().toDateTime(), value.metaType() == QMetaType::fromType<QDate>() ? value.toDate().startOfDay() : value.toDateTime());
}

void TestDbControls::dateClearedIsNull_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<int>("key");
    // Delete or Backspace on the whole selection empties the editor. On a date-time editor with
    // time, Delete alone does it as well.
    QTest::newRow("date, Delete") << "dia" << false << int(Qt::Key_Delete);
    QTest::newRow("date, Backspace") << "dia" << false << int(Qt::Key_Backspace);
    QTest::newRow("date-time with time") << "data_pesagem" << true << int(Qt::Key_Delete);
}

void TestDbControls::dateClearedIsNull()
{
    QFETCH(QString, field);
    QFETCH(bool, withTime);
    QFETCH(int, key);
    auto* d = add<ui::DbDateEdit>(field);
    d->setWithTime(withTime);
    QVERIFY(!d->isEmpty());
    QVERIFY(foca(d));
    d->selectAll();
    QTest::keyClick(d, Qt::Key(key));
    QVERIFY(d->isEmpty());
    QVERIFY(d->value().isNull());
    QTest::keyClick(d, Qt::Key_Tab);
    // Tab writes a null into the field, not a zero or default date.
    QVERIFY2(ds_->isNull(field), qPrintable(describe(ds_->value(field))));
    ds_->post();
    QVERIFY(ds_->isNull(field));
    // The post keeps the null and marks the row Modified, and the editor still shows empty.
    QCOMPARE(ds_->rowStatus(), Dataset::RowStatus::Modified);
    QVERIFY(d->isEmpty());
}

void TestDbControls::incompleteDateRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariant>("before");
    const QVariant day(QDate(2024, 3, 5)), moment(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    // "0503" lacks the year, the 31st of February does not exist, "14" has no minutes and hour 25
    // does not exist.
    QTest::newRow("day and month only") << "dia" << false << "0503" << day;
    QTest::newRow("no such day") << "dia" << false << "31022024" << day;
    QTest::newRow("hour without minutes") << "data_pesagem" << true << "0503202414" << moment;
    QTest::newRow("no such hour") << "data_pesagem" << true << "050320242530" << moment;
}

void TestDbControls::incompleteDateRefused()
{
    QFETCH(QString, field);
    QFETCH(bool, withTime);
    QFETCH(QString, keys);
    QFETCH(QVariant, before);
    auto* d = add<ui::DbDateEdit>(field);
    d->setWithTime(withTime);
    QVERIFY(foca(d));
    d->selectAll();
    digita(d, keys);
    // The text shown, with the editor's separators, is taken before Tab, because the error quotes
    // that text and not the raw digits.
    const QString typed = d->text();
    QTest::keyClick(d, Qt::Key_Tab);
    // Leaving the editor reports the error once, through the error handler.
    QCOMPARE(takeErrors(), QStringList{QStringLiteral("'%1' não é uma data válida").arg(typed)});
    QCoreApplication::processEvents();   // the editor takes the focus back once the Tab is over
    QVERIFY(d->hasFocus());
    QCOMPARE(d->text(), typed);
    QCOMPARE(ds_->value(field), before);
    // a post (a save shortcut) stops on it too
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds_->post());
    QCOMPARE(ds_->state(), Dataset::State::Edit);
    QCOMPARE(ds_->value(field), before);
    QCOMPARE(d->text(), typed);
}

void TestDbControls::dateEditTyped_data()
{
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QString>("keys");
    // A DateEdit with no dataset: value() is null when nothing was typed, an invalid QDateTime
    // when the text is not a whole date or time, and a QDateTime otherwise.
    QTest::addColumn<QString>("read");   // "null", "invalid" or the date-time read, ISO
    QTest::newRow("nothing") << false << "" << "null";
    QTest::newRow("date") << false << "05032024" << "2024-03-05T00:00:00";
    QTest::newRow("day and month only") << false << "0503" << "invalid";
    QTest::newRow("no such day") << false << "31022024" << "invalid";
    QTest::newRow("date and time") << true << "050320241430" << "2024-03-05T14:30:00";
    // With the time part on, a time left blank is read as midnight; "14", or a single hour digit,
    // is invalid.
    QTest::newRow("time left blank") << true << "05032024" << "2024-03-05T00:00:00";
    QTest::newRow("hour only") << true << "0503202414" << "invalid";
    QTest::newRow("half an hour") << true << "050320241" << "invalid";
    QTest::newRow("no such hour") << true << "050320242530" << "invalid";
}

void TestDbControls::dateEditTyped()
{
    QFETCH(bool, withTime);
    QFETCH(QString, keys);
    QFETCH(QString, read);
    auto* d = new ui::DateEdit(win_);
    win_->layout()->addWidget(d);
    d->show();
    d->setWithTime(withTime);
    QSignalSpy edited(d, &ui::DateEdit::valueEdited);
    QVERIFY(foca(d));
    // The caret starts at 0, so the digits fill the editor from its first position.
    d->setCursorPosition(0);
    digita(d, keys);
    // valueEdited is emitted once for every key typed, whether the text is valid yet or not.
    QCOMPARE(edited.count(), int(keys.size()));
    const QVariant v = d->value();
    QString got;
    if (v.isNull())
        got = QStringLiteral("null");
    else if (!v.toDateTime().isValid())
        got = QStringLiteral("invalid");
    else
        got = v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));   // the wall-clock reading
    QVERIFY2(got == read, qPrintable(QStringLiteral("'%1' read as %2").arg(d->text(), got)));
    // Only an editor with nothing typed is empty; a part-typed date is not.
    QCOMPARE(d->isEmpty(), keys.isEmpty());
}

void TestDbControls::dateEditValue_data()
{
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("read");   // value(): null or a QDateTime
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 30));
    // setValue takes a QDate or a QDateTime. value() always gives a QDateTime, and without the
    // time part the time is dropped, so a mid-afternoon time reads back as midnight.
    QTest::newRow("date") << false << QVariant(QDate(2024, 3, 5)) << "05/03/2024" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    QTest::newRow("date-time without time shown") << false << QVariant(afternoon) << "05/03/2024" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    QTest::newRow("date-time with time") << true << QVariant(afternoon) << "05/03/2024 14:30" << QVariant(afternoon);
    QTest::newRow("date with time") << true << QVariant(QDate(2024, 3, 5)) << "05/03/2024 00:00" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    QTest::newRow("null") << false << QVariant() << "" << QVariant();
    // A QVariant holding a null QDate clears the editor just as an empty QVariant does.
    QTest::newRow("null date") << true << QVariant(QMetaType::fromType<QDate>()) << "" << QVariant();
}

void TestDbControls::dateEditValue()
{
    QFETCH(bool, withTime);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(QVariant, read);
    ui::DateEdit d;
    d.setWithTime(withTime);
    // A date is set first, so each row also checks that setValue replaces it, and that a null
    // clears it.
    d.setValue(QDate(2000, 1, 1));   // something before
    d.setValue(value);
    QCOMPARE(d.isEmpty(), !read.isValid());
    if (read.isValid()) {
        QCOMPARE(d.text(), text);
        QCOMPARE(d.value(), read);
        QCOMPARE(d.date(), read.toDateTime().date());
    } else {
        QVERIFY(d.value().isNull());
        QVERIFY(!d.date().isValid());
    }
    // switching the time part on or off keeps the date
    d.setWithTime(!withTime);
    QCOMPARE(d.isEmpty(), !read.isValid());
    // In the null rows read.toDateTime() is invalid, so date() must be an invalid QDate.
    QCOMPARE(d.date(), read.toDateTime().date());
}

// ---------------------------------------------------------------------------------------------
// DbGrid

void TestDbControls::gridRowsFollowTheDataset()
{
    // The third GridColumn value false goes with the peso column, which is checked to be hidden
    // after the reopen.
    auto* grid = addGrid({{QStringLiteral("id")}, {QStringLiteral("placa")}, {QStringLiteral("peso"), QString(), false}});
    auto* model = grid->gridModel();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(grid->currentIndex().row(), 0);

    // append adds model row 3 and makes it current. A value set there shows in its cell, and
    // cancel takes the row out again.
    ds_->append();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(grid->currentIndex().row(), 3);
    ds_->setValue(QStringLiteral("placa"), QStringLiteral("NOV0001"));
    QCOMPARE(model->index(3, 1).data().toString(), QStringLiteral("NOV0001"));
    ds_->cancel();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(grid->currentIndex().row(), ds_->recNo());

    ds_->moveTo(1);
    QCOMPARE(grid->currentIndex().row(), 1);
    // Deleting row 1 leaves two rows: "CCC3333" moves up to row 1 and the current row stays at 1.
    ds_->deleteRecord();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("CCC3333"));
    QCOMPARE(grid->currentIndex().row(), 1);

    // reopened: the rows the database has now (the cached delete is gone); hidden stays hidden
    db_->exec(QStringLiteral("INSERT INTO ctl.pesagem (id, placa) VALUES (4, 'DDD4444')"));
    ds_->reopen();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(3, 1).data().toString(), QStringLiteral("DDD4444"));
    // After a reopen the current row is back at 0.
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->isColumnHidden(2));
    ds_->close();
    QCOMPARE(model->rowCount(), 0);
}

void TestDbControls::datasetFollowsTheGrid_data()
{
    QTest::addColumn<QString>("how");
    // A click, Down keys and setCurrentIndex must each move the dataset to row 2.
    QTest::newRow("click") << "click";
    QTest::newRow("arrow keys") << "keys";
    QTest::newRow("current index") << "index";
}

void TestDbControls::datasetFollowsTheGrid()
{
    QFETCH(QString, how);
    auto* grid = addGrid({{QStringLiteral("id")}, {QStringLiteral("placa")}});
    auto* model = grid->gridModel();
    QVERIFY(foca(grid));
    if (how == QLatin1String("click")) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(2, 1)).center());
    } else if (how == QLatin1String("keys")) {
        QTest::keyClick(grid, Qt::Key_Down);
        // Each Down moves the dataset one row.
        QCOMPARE(ds_->recNo(), 1);
        QTest::keyClick(grid, Qt::Key_Down);
    } else {
        grid->setCurrentIndex(model->index(2, 0));
    }
    QCOMPARE(ds_->recNo(), 2);
    QCOMPARE(ds_->value(QStringLiteral("placa")).toString(), QStringLiteral("CCC3333"));
    // and the other way round
    ds_->first();
    QCOMPARE(grid->currentIndex().row(), 0);
}

void TestDbControls::gridMoveWithPendingText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid number: posted, then the move") << "12,5" << true;
    QTest::newRow("no number: the row stays") << "12x" << false;
}

// A click on another row of the grid while an edit holds typed text.
void TestDbControls::gridMoveWithPendingText()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    auto* grid = addGrid({{QStringLiteral("id")}, {QStringLiteral("placa")}});
    auto* model = grid->gridModel();
    std::vector<int> focused;
    // Records each row the model asks to style as focused. At the end only the dataset's row may
    // be.
    model->setCellStyle([&focused](int row, int, bool isFocused) {
        if (isFocused)
            focused.push_back(row);
        return ui::CellStyle{};
    });
    auto* e = add<ui::DbEdit>(QStringLiteral("peso"));
    QVERIFY(foca(e));
    e->selectAll();
    digita(e, typed);
    // The click on row 2 comes while the edit still holds "typed" for row 0.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(2, 1)).center());
    const int row = valid ? 2 : 0;
    if (valid) {
        // A valid number is written and posted on row 0 before the move, so the dataset reaches
        // row 2 in Browse.
        QCOMPARE(ds_->state(), Dataset::State::Browse);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("1"));
        // Going back with first() checks row 0; setCurrentIndex then returns to row 2 for the
        // common checks below.
        ds_->first();
        QCOMPARE(ds_->value(QStringLiteral("peso")), QVariant(12.5));
        QCOMPARE(ds_->rowStatus(), Dataset::RowStatus::Modified);
        grid->setCurrentIndex(model->index(2, 1));
        QCOMPARE(ds_->recNo(), 2);
        QCOMPARE(e->text(), QString());   // row 2 has no weight
    } else {
        // reported once, as the edit lost the focus; the refused move says nothing more
        QCOMPARE(takeErrors(), QStringList{QStringLiteral("'12x' não é um valor numérico válido")});
        // An invalid number keeps the row: the dataset stays on row 0 in Edit, with the text kept
        // and the old weight stored.
        QCOMPARE(ds_->state(), Dataset::State::Edit);
        QCOMPARE(e->text(), typed);
        QCOMPARE(ds_->value(QStringLiteral("peso")), QVariant(28000.0));
    }
    // the grid shows the row the dataset is on
    QCOMPARE(ds_->recNo(), row);
    QCOMPARE(grid->currentIndex().row(), row);
    focused.clear();
    // Asking every row for its background runs the style callback. Only the dataset's current row
    // may be passed as focused.
    for (int r = 0; r < model->rowCount(); ++r)
        model->index(r, 0).data(Qt::BackgroundRole);
    QCOMPARE(focused, std::vector<int>{row});
}

void TestDbControls::gridCells()
{
    ds_->setDisplayFormat(QStringLiteral("peso"), QStringLiteral("###,##0.0"));
    ds_->setDisplayFormat(QStringLiteral("data_pesagem"), QStringLiteral("dd/MM/yyyy"));
    // The last column names no field of the dataset and shows an empty cell.
    auto* grid = addGrid({{QStringLiteral("placa"), QStringLiteral("Placa")},
                          {QStringLiteral("peso"), QStringLiteral("Peso (Kg)")},
                          {QStringLiteral("data_pesagem")},
                          {QStringLiteral("sem_campo"), QStringLiteral("Nada")}});
    auto* model = grid->gridModel();
    auto cell = [model](int row, int column) { return model->index(row, column).data().toString(); };
    QCOMPARE(cell(0, 0), QStringLiteral("AAA1111"));
    // Cells use the dataset's display formats, and a null weight is an empty cell.
    QCOMPARE(cell(0, 1), QStringLiteral("28.000,0"));
    QCOMPARE(cell(1, 1), QStringLiteral("1.500,5"));
    QCOMPARE(cell(2, 1), QString());
    QCOMPARE(cell(0, 2), QStringLiteral("05/03/2024"));
    QCOMPARE(cell(0, 3), QString());
    // A column's title is its header; a column with no title shows its field name.
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Peso (Kg)"));
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("data_pesagem"));
    const auto align = [model](int column) { return model->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask; };
    // Number columns are aligned right and text columns left.
    QCOMPARE(align(1), Qt::AlignRight);
    QCOMPARE(align(0), Qt::AlignLeft);
    // columnOf ignores case ("PESO" finds column 1) and gives -1 for a field the grid does not
    // show.
    QCOMPARE(model->columnOf(QStringLiteral("PESO")), 1);
    QCOMPARE(model->columnOf(QStringLiteral("obs")), -1);

    // an edit of the current row shows at once
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    ds_->edit();
    ds_->setValue(QStringLiteral("peso"), 10);
    // An edit of the current row emits dataChanged and shows at once; cancel brings back the
    // stored value.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(cell(0, 1), QStringLiteral("10,0"));
    ds_->cancel();
    QCOMPARE(cell(0, 1), QStringLiteral("28.000,0"));
}

void TestDbControls::gridCellStyle()
{
    const QColor yellow(Qt::yellow), red(Qt::red), blue(Qt::blue), white(Qt::white);
    ui::GridColumn placa{QStringLiteral("placa")};
    placa.background = yellow;
    placa.foreground = white;
    auto* grid = addGrid({{QStringLiteral("id")}, placa, {QStringLiteral("peso")}});
    auto* model = grid->gridModel();
    QStringList calls;
    // Each call is recorded as "row,column,focused", with focused written as 1 or 0. Row 1 gets a
    // red background, and focused cells outside column 1 get a blue foreground.
    model->setCellStyle([&calls, red, blue](int row, int column, bool focused) {
        calls << QStringLiteral("%1,%2,%3").arg(row).arg(column).arg(focused);
        ui::CellStyle s;
        if (row == 1)
            s.background = red;
        if (focused && column != 1)
            s.foreground = blue;
        return s;
    });
    auto color = [model](int row, int column, int role) { return model->index(row, column).data(role); };

    // row 0 is the focused one
    QCOMPARE(color(0, 0, Qt::ForegroundRole), QVariant(blue));
    QCOMPARE(calls.last(), QStringLiteral("0,0,1"));
    // Neither the style nor the column gives row 0, column 0 a background, so the role is an
    // invalid QVariant.
    QCOMPARE(color(0, 0, Qt::BackgroundRole), QVariant());
    QCOMPARE(color(0, 1, Qt::BackgroundRole), QVariant(yellow));   // the column's own colour
    QCOMPARE(color(0, 1, Qt::ForegroundRole), QVariant(white));
    QCOMPARE(color(1, 1, Qt::BackgroundRole), QVariant(red));      // the style wins over the column
    // The style gives row 1, column 1 only a background, so the column's white foreground remains.
    QCOMPARE(color(1, 1, Qt::ForegroundRole), QVariant(white));
    QCOMPARE(calls.last(), QStringLiteral("1,1,0"));
    QCOMPARE(color(2, 2, Qt::ForegroundRole), QVariant());

    // the focused row moves with the dataset, and the view is told about both rows
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // Moving the dataset makes row 2 the focused one. The dataChanged ranges must cover both the
    // old row 0 and the new row 2, so the view repaints both.
    ds_->moveTo(2);
    QSet<int> rows;
    for (const QList<QVariant>& args : changed)
        for (int r = args[0].toModelIndex().row(); r <= args[1].toModelIndex().row(); ++r)
            rows.insert(r);
    QVERIFY(rows.contains(0) && rows.contains(2));
    QCOMPARE(color(2, 2, Qt::ForegroundRole), QVariant(blue));
    QCOMPARE(color(0, 0, Qt::ForegroundRole), QVariant());
}

void TestDbControls::doubleClickOnARow()
{
    auto* grid = addGrid({{QStringLiteral("id")}, {QStringLiteral("placa")}});
    auto* model = grid->gridModel();
    QSignalSpy opened(grid, &ui::DbGrid::rowDoubleClicked);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(1, 1)).center());
    // A double click on a row emits rowDoubleClicked once and moves the dataset to that row first.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(ds_->recNo(), 1);
    // below the last row: no row to open
    const QRect last = grid->visualRect(model->index(2, 0));
    // Checks that the point 10 pixels below the last row is still inside the viewport, so the
    // second double click really lands on empty space.
    QVERIFY(last.bottom() + 10 < grid->viewport()->height());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 10));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(ds_->recNo(), 1);
}

void TestDbControls::advanceColumn_data()
{
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("steps");
    // advanceColumn moves to the next visible column and wraps to the first. With column 3 hidden
    // and a start at 1: 2, then 3 is skipped and 0 follows, then 1 and 2.
    QTest::newRow("all visible") << QList<int>{} << 1 << QList<int>{2, 3, 0, 1};
    QTest::newRow("last hidden") << QList<int>{3} << 1 << QList<int>{2, 0, 1, 2};
    QTest::newRow("middle and last hidden") << QList<int>{1, 3} << 0 << QList<int>{2, 0, 2, 0};
    QTest::newRow("first hidden") << QList<int>{0} << 2 << QList<int>{3, 1, 2, 3};
    // With a single visible column, each advance stays on it.
    QTest::newRow("one visible") << QList<int>{0, 1, 3} << 2 << QList<int>{2, 2};
}

void TestDbControls::advanceColumn()
{
    QFETCH(QList<int>, hidden);
    QFETCH(int, start);
    QFETCH(QList<int>, steps);
    std::vector<ui::GridColumn> columns{{QStringLiteral("id")}, {QStringLiteral("placa")}, {QStringLiteral("peso")}, {QStringLiteral("obs")}};
    for (int h : hidden)
        columns[size_t(h)].visible = false;
    auto* grid = addGrid(columns);
    ds_->moveTo(1);
    grid->setSelectedColumn(start);
    QCOMPARE(grid->currentIndex().column(), start);
    QList<int> got;
    // Each step must move the current index to the selected column while staying on row 1.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        grid->advanceColumn();
        got << grid->selectedColumn();
        QCOMPARE(grid->currentIndex().column(), grid->selectedColumn());
        QCOMPARE(grid->currentIndex().row(), 1);
    }
    QCOMPARE(got, steps);
    QCOMPARE(ds_->recNo(), 1);
    // the column is kept when the dataset moves or reopens
    ds_->reopen();
    QCOMPARE(grid->currentIndex().column(), steps.last());
}

void TestDbControls::bandsAndTitleClicks()
{
    std::vector<ui::GridColumn> columns{{QStringLiteral("id")}, {QStringLiteral("placa")}, {QStringLiteral("peso")}, {QStringLiteral("ativo")}};
    // Columns 1 and 2 share band 0 and column 3 is in band 1.
    columns[1].band = columns[2].band = 0;
    columns[3].band = 1;
    auto* plain = addGrid(columns);
    auto* banded = addGrid(columns, {{QStringLiteral("Veículo e peso")}, {QStringLiteral("Situação")}});
    auto* blank = addGrid(columns, {{QString()}, {QString()}});
    // With bands, the header is twice as tall as the plain one.
    QCOMPARE(banded->horizontalHeader()->sizeHint().height(), 2 * plain->horizontalHeader()->sizeHint().height());
    for (auto* g : {plain, banded, blank}) {
        // All three grids and headers get the same fixed sizes, so their grabbed header images can
        // be compared pixel by pixel.
        g->setFixedHeight(120);
        g->horizontalHeader()->setFixedHeight(g->horizontalHeader()->sizeHint().height());
    }
    win_->layout()->activate();

    // the band captions are drawn in the upper half, the column captions stay in the lower one
    const QImage withCaptions = banded->horizontalHeader()->grab().toImage();
    const QImage without = blank->horizontalHeader()->grab().toImage();
    QCOMPARE(withCaptions.size(), without.size());
    const int half = withCaptions.height() / 2;
    // Band captions change the upper half of the header; the lower half, with the column captions,
    // is identical to the header whose bands have empty captions.
    QVERIFY(withCaptions.copy(0, 0, withCaptions.width(), half) != without.copy(0, 0, without.width(), half));
    QCOMPARE(withCaptions.copy(0, half, withCaptions.width(), withCaptions.height() - half),
             without.copy(0, half, without.width(), without.height() - half));

    // a click on a column caption, in either header
    for (auto* g : {plain, banded}) {
        QSignalSpy titles(g, &ui::DbGrid::titleClicked);
        auto* header = g->horizontalHeader();
        // The point is the middle of section 2 at three quarters of the header's height, inside
        // the column-caption half of the banded header.
        const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() * 3 / 4);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(titles.count(), 1);
        // titleClicked carries the column, 2 in both headers.
        QCOMPARE(titles.first().first().toInt(), 2);
    }
}

// ---------------------------------------------------------------------------------------------
// DbComboBox

void TestDbControls::comboShowsTheFieldsItem()
{
    auto* combo = add<ui::DbComboBox>(QStringLiteral("tipo"));
    combo->setItems({QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Transferência")});
    // Row 0's "Entrada" is item 0.
    QCOMPARE(combo->currentIndex(), 0);
    ds_->next();   // " saída ": blanks and case do not count
    QCOMPARE(combo->currentIndex(), 1);
    ds_->next();   // null
    // A null field selects no item.
    QCOMPARE(combo->currentIndex(), -1);
}

void TestDbControls::comboWritesItsItem_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changed");
    // Each row gives the starting row (-1 for an emptied dataset), whether tipo is read-only, the
    // action, the expected stored value and whether changed is emitted.
    QTest::newRow("arrow key") << 0 << false << "down" << QVariant(QStringLiteral("Saída")) << true;
    // Down on an emptied dataset inserts a new row and writes the first item.
    QTest::newRow("empty dataset: a new row") << -1 << false << "down" << QVariant(QStringLiteral("Entrada")) << true;
    QTest::newRow("from the list") << 0 << false << "activate 2" << QVariant(QStringLiteral("Transferência")) << true;
    QTest::newRow("first letter") << 0 << false << "letter" << QVariant(QStringLiteral("Transferência")) << true;
    // Activating the item already shown writes nothing and emits no changed. With " saída " on row
    // 1 the stored text is left as it was.
    QTest::newRow("the item it shows") << 0 << false << "activate 0" << QVariant(QStringLiteral("Entrada")) << false;
    QTest::newRow("the item it matches") << 1 << false << "activate 1" << QVariant(QStringLiteral(" saída ")) << false;
    // A null field selects no item, so Down goes to the first item.
    QTest::newRow("null field") << 2 << false << "down" << QVariant(QStringLiteral("Entrada")) << true;
    QTest::newRow("read-only field") << 0 << true << "down" << QVariant(QStringLiteral("Entrada")) << false;
}

void TestDbControls::comboWritesItsItem()
{
    QFETCH(int, row);
    QFETCH(bool, readOnly);
    QFETCH(QString, how);
    QFETCH(QVariant, value);
    QFETCH(bool, changed);
    if (row < 0) {
        while (!ds_->isEmpty())
            ds_->deleteRecord();
    } else {
        ds_->moveTo(row);
    }
    ds_->setReadOnly(QStringLiteral("tipo"), readOnly);
    auto* combo = add<ui::DbComboBox>(QStringLiteral("tipo"));
    combo->setItems({QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Transferência")});
    QSignalSpy spy(combo, &ui::DbComboBox::changed);
    QVERIFY(foca(combo));
    if (how == QLatin1String("down")) {
        QTest::keyClick(combo, Qt::Key_Down);
    } else if (how == QLatin1String("letter")) {
        QTest::keyClick(combo, Qt::Key_T);
    } else {
        // The index is the number after "activate ".
        const int index = how.section(QLatin1Char(' '), 1).toInt();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    QCOMPARE(ds_->value(QStringLiteral("tipo")), value);
    QCOMPARE(spy.count(), changed ? 1 : 0);
    // Browse when nothing changed, Insert for the emptied-dataset row, Edit otherwise.
    QCOMPARE(ds_->state(), !changed ? Dataset::State::Browse : row < 0 ? Dataset::State::Insert : Dataset::State::Edit);
    // Trimmed and lower-cased, so the stored " saída " matches the shown "Saída".
    QCOMPARE(combo->currentText().trimmed().toLower(), value.toString().trimmed().toLower());
}

// QTEST_MAIN creates a QApplication, which the widgets, focus and clipboard need.
QTEST_MAIN(TestDbControls)
#include "tst_dbcontrols.moc"

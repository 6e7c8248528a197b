#pragma once

#include "framework/FiltroSql.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

#include <QDialog>
#include <QVariantList>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace ui {
class DbComboBox;
class DbEdit;
class DbGrid;
}

// The filter dialog of the list windows: criteria rows (connector, field, operator, values)
// become a WHERE clause written into the list statement at its "/* Clausula WHERE */" marker.
// The new statement is first run once with an always-false condition; only when it runs does
// the list take it and open again, with its parameter values.
//
// The list window creates the dialog for one use: copies its kept criteria into Q_Criterio
// (copiaCriterios), calls Filtro(MainTable), and when OK is true copies the criteria back.
// Filtro shows its message and throws the silent abort (ui::Abort) when the criteria hold a bad
// date or do not make a statement that runs; the list is then as it was and OK stays false.
//
// With "DENTRO", the value's hint tells how the list is separated for the row's field: ";"
// between numbers where the decimal separator is a comma (a list of numbers separated by commas
// there is refused with its message), "," otherwise.
//
// Keyboard: Enter moves to the next control (and presses a focused button), Escape cancels,
// Insert adds a criteria row at the end, Ctrl+Delete deletes the current one (no question), Up
// and Down in the value edits move between rows.
class TF_FiltroGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // Runs the dialog on the list query and, on OK, filters it; sets OK.
    void Filtro(data::Dataset& MTable);

    // The filter was applied.
    bool OK = false;

    // Components. The criteria rows live in the cache only: Upd_Criterio's statements are
    // comments and are never applied.
    data::Dataset Q_Criterio;
    data::DataSource* DS_Criterio;
    data::UpdateSql Upd_Criterio;
    data::Query QryTeste;

    QFrame* Panel2;
    QLabel* Label1;   // "Critério de Seleção"
    QLabel* Label2;   // "Campo"
    QLabel* Label3;   // "Operador"
    QLabel* Label4;   // "Valor"
    ui::DbComboBox* DBComboBox3;   // CONECTOR
    ui::DbComboBox* DBComboBox1;   // CAMPO
    ui::DbComboBox* DBComboBox2;   // OPERADOR
    ui::DbEdit* DBEdit1;           // VALOR1
    ui::DbEdit* DBEdit2;           // VALOR2
    ui::DbGrid* DBCtrlGrid1;       // the rows, 8 shown
    QWidget* DBNavigator1;
    QToolButton* NavInsere;
    QToolButton* NavExclui;
    QPushButton* B_OK;
    QPushButton* B_Cancela;

    // Handlers.
    void Q_CriterioAfterInsert(data::Dataset& DataSet);
    void DBEdit1Click();
    void DBEdit2Click();
    void DBComboBox2Change();
    void B_OK1Click();
    void B_Cancela1Click();

    // The navigator's buttons (Insert, Ctrl+Delete).
    void InsereCriterio();
    void ExcluiCriterio();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void traduz();
    void abreCriterios();
    void ajustaValores();
    void dicaValores();
    bool valida(const QStringList& linhas);

    QVariantList ParametersValues;
    QString CampoDefault;
    filtro::BuscaCampo busca_;   // the list's fields, while Filtro runs
};

// Copies criteria rows from one query to another with the same columns: the target is closed
// and opened again (its cache empties), then every source row, from the first, is appended to
// the target field by field, by position, and posted.
void copiaCriterios(data::Dataset& origem, data::Dataset& destino);

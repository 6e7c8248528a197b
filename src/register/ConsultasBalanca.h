#pragma once

#include <QStringList>

// The statements of the weighing register, each in one place and named after the component that
// runs it. Texts only: no database and no widgets here (the register window and the rules load
// them into their queries; the tests run them against the database).
//
// Every value is a ":NAME" parameter. Numbers are cast to numeric where they meet a numeric
// column, so a parameter sent as a double still lets the planner use the column's index.
namespace consultas {

// The register's list (MainTable): weighings of one company, category and creation-date range,
// for one tab. Parameters SITUACAO ('P' pending, 'F' closed, 'C' cancelled), CODIGO_EMPRESA,
// DATA_INICIAL, DATA_FINAL (dates), CATEGORIA_PESAGEM. Ends with the WHERE and ORDER BY markers
// of the filter and the title-click sorts. The last column, VERSAO_LINHA, is the row version
// the update and delete statements check.
QStringList mainTable();

// Name of the hidden row-version column.
inline const QString kVersaoLinha = QStringLiteral("VERSAO_LINHA");

// UPD_MainTable: insert, update and delete of one weighing from the list's row. The update and
// the delete touch the row only when its version is still the one listed; the insert and the
// update give the new version back (RETURNING), so a second save of the row checks against it.
QStringList updMainTableInsert();
QStringList updMainTableModify();
QStringList updMainTableDelete();

QStringList qEmpresa();          // companies the session's user may see, in code order
QStringList qCategoria();        // every weighing category
QStringList qBalancaPec();       // :codigo_empresa -> the company's scale model
QStringList qParametrosVenda();  // :CODIGO_EMPRESA -> sales parameters and the notice template
QStringList qParametros();       // :CODIGO_EMPRESA -> weighing parameters
QStringList qPesoTipoFrota();    // :ID_PESAGEM -> fleet-type divergence limits
QStringList qPesoRomaneio();     // :ID_PESAGEM -> shipped weight per load list and in total
QStringList qRomaneio();         // :ID_PESAGEM -> load lists joined, divergence, release
QStringList qFuncionario();      // :USERNAME -> may release a divergent loading
QStringList qTicket();           // :ID_PESAGEM -> the weighing and its load lists' seals
QStringList qRecepcaoProduto();  // :ID_PESAGEM -> goods receipts of the weighing
QStringList qNotaSaida();        // :ID_PESAGEM -> outgoing invoices of the weighing

} // namespace consultas

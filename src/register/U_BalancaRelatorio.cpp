/*
 * Fills the header labels of the register's weighing list report from the register's live filter
 * widgets, after the base report's own before-print step has run.
 */
#include "register/U_BalancaRelatorio.h"

#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbLookupCombo.h"
#include "register/U_Balanca.h"

#include <QCoreApplication>

TF_BalancaRelatorio::TF_BalancaRelatorio(TF_Balanca& balanca)
    : TCF_BalancaRelatorio(*balanca.MainTable)
    , balanca_(balanca)
{
}

void TF_BalancaRelatorio::QuickRepBeforePrint()
{
    // The base step runs first, so the labels set below are not overwritten by it.
    TCF_BalancaRelatorio::QuickRepBeforePrint();
    auto tr = [](const char* s) { return QCoreApplication::translate("TF_BalancaRelatorio", s); };
    lbEmpresa = tr("Empresa: ") + balanca_.DBLookupComboBox1->text();
    lbData = tr("Data: ") + balanca_.AdrockDateTimeEdit1->text() + QStringLiteral("  ") + balanca_.AdrockDateTimeEdit2->text();
    lbCategoria = tr("Categoria: ") + balanca_.DBLookupComboBox2->text();
    const regras::Aba aba = balanca_.abaAtiva();
    // Both tab boxes are always printed and only the active tab's box gets the X, so any other tab
    // leaves both boxes empty.
    lbSituacao = tr("Situação: ") + (aba == regras::Aba::Pendentes ? tr("( X ) Pendentes") : tr("(   ) Pendentes"))
                 + (aba == regras::Aba::Fechadas ? tr("        ( X ) Fechadas") : tr("        (   ) Fechadas"));
}

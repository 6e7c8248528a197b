#pragma once

#include "register/C_BalancaRelatorio.h"

class TF_Balanca;

// The register's weighing list report (its print command): the rows of the register's
// MainTable, headed by the filter the register shows (company, dates, category, tab).
class TF_BalancaRelatorio : public TCF_BalancaRelatorio {
public:
    explicit TF_BalancaRelatorio(TF_Balanca& balanca);

    // The frame's logo, then the filter lines from the register.
    void QuickRepBeforePrint() override;

private:
    TF_Balanca& balanca_;
};

#pragma once

#include "framework/C_Form5.h"

#include <QVariant>

class QTableWidget;
namespace data {
class Connection;
}

// A weighing's capture trail, read-only: every weight that entered it (and its trips), oldest
// first, with where it came from, the station, the login and the server time. The weighing
// windows open it with Ctrl+H, the register for its current row. Escape closes it.
class TF_TrilhaCaptura : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_TrilhaCaptura(data::Connection& db, const QVariant& idPesagem, QWidget* parent = nullptr);

    QTableWidget* grdTrilha;

    // Shows the trail of the weighing modally (nothing for a weighing not saved yet).
    static void mostra(QWidget* parent, data::Connection& db, const QVariant& idPesagem);

protected:
    void retranslateUi() override;

private:
    void carrega();
    data::Connection& db_;
    QVariant idPesagem_;
};

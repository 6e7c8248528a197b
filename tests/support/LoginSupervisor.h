#pragma once

#include "dialogs/U_LoginOrdemCompra.h"
#include "platform/widgets/TestHooks.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace testui {

// Answers the next supervisor login: the test cluster's supervisor and password and Enter, or
// Escape when confirma is false. Lives as long as the returned hook.
inline std::unique_ptr<ui::WhenShown> respondeLoginSupervisor(bool confirma = true)
{
    return std::make_unique<ui::WhenShown>(QStringLiteral("F_LoginOrdemCompra"), [confirma](QWidget* w) {
        auto* login = static_cast<TF_LoginOrdemCompra*>(w);
        login->activateWindow();
        QTRY_VERIFY(login->isActiveWindow());
        if (!confirma) {
            QTest::keyClick(login->Edit2, Qt::Key_Escape);
            return;
        }
        login->Edit1->setText(testdb::supervisorUser());
        QTest::keyClicks(login->Edit2, testdb::supervisorPassword());
        QTest::keyClick(login->Edit2, Qt::Key_Return);
        if (login->isVisible())
            login->done(QDialog::Rejected);
    });
}

} // namespace testui

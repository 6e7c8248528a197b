#pragma once

#include "platform/widgets/TestHooks.h"

#include <QDialog>
#include <QtTest>

#include <functional>

namespace testui {

// Shows the dialog modally (exec) and runs acao once it is up and active; a dialog still open
// afterwards is closed (rejected), so a failed check never leaves the test waiting.
template <typename D>
void rodaModal(D& d, const std::function<void(D&)>& acao)
{
    ui::WhenShown quando(d.objectName(), [&](QWidget*) {
        d.activateWindow();
        QTRY_VERIFY(d.isActiveWindow());
        acao(d);
        if (d.isVisible())
            d.done(QDialog::Rejected);
    });
    d.exec();
    QVERIFY(quando.fired());
}

} // namespace testui

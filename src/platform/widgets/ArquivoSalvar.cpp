/*
 * Shows a save dialog and returns the chosen path. The folder of the last accepted choice is kept
 * in a function-local static, shared by every call for the life of the process. The folder is
 * checked before each dialog and reset to the documents or home folder when it is gone. The
 * dialog's own overwrite prompt is off, and the question is asked afterwards through the program's
 * message box.
 */
#include "platform/widgets/ArquivoSalvar.h"

#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {
QString& ultimaPasta()
{
    static QString pasta;
    return pasta;
}
} // namespace

QString arquivoParaSalvar(QWidget* parent, const QString& objectName, const QString& titulo, const QStringList& filtros,
                          const QString& sufixoPadrao, const QString& nomeSugerido)
{
    // The folder is reset when none is kept yet or when the kept one has since been removed.
    if (ultimaPasta().isEmpty() || !QDir(ultimaPasta()).exists()) {
        ultimaPasta() = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QDir(ultimaPasta()).exists())   // a missing folder would be taken as a file name
            ultimaPasta() = QDir::homePath();
    }
    QFileDialog dialogo(parent, titulo, ultimaPasta());
    dialogo.setObjectName(objectName);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog on every desktop: the same keys everywhere, and tests can drive it
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    // The overwrite question is asked below, after the dialog closes.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialogo.setNameFilters(filtros);
    dialogo.setDefaultSuffix(sufixoPadrao);
    if (!nomeSugerido.isEmpty())
        dialogo.selectFile(nomeSugerido);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    const QString arquivo = dialogo.selectedFiles().constFirst();
    if (arquivo.isEmpty())
        return QString();
    // The folder is remembered even when the user then declines to overwrite.
    ultimaPasta() = QFileInfo(arquivo).absolutePath();
    if (QFileInfo::exists(arquivo)
        && message(QCoreApplication::translate("ui", "Arquivo já existe. Deseja substituí-lo?"), Icon::Confirmation,
                   Button::Yes | Button::No)
               != Button::Yes)
        return QString();
    return arquivo;
}

} // namespace ui

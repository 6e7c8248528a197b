#include "platform/print/Relatorio.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <stdexcept>

namespace impressao {

QPageLayout Relatorio::layoutPagina() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void imprime(Relatorio& relatorio, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(relatorio.layoutPagina());
    if (printer.docName().isEmpty())
        printer.setDocName(relatorio.titulo());
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error(QCoreApplication::translate("impressao", "Não foi possível abrir a impressora.").toStdString());
    relatorio.desenha(painter, printer);
    painter.end();
}

void salvaPdf(Relatorio& relatorio, const QString& arquivo)
{
    QPdfWriter writer(arquivo);
    writer.setResolution(600);
    writer.setTitle(relatorio.titulo());
    writer.setCreator(QStringLiteral("balanca"));
    writer.setPageLayout(relatorio.layoutPagina());
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error(QCoreApplication::translate("impressao", "Não foi possível gravar o arquivo %1.").arg(arquivo).toStdString());
    relatorio.desenha(painter, writer);
    if (!painter.end())
        throw std::runtime_error(QCoreApplication::translate("impressao", "Não foi possível gravar o arquivo %1.").arg(arquivo).toStdString());
}

} // namespace impressao

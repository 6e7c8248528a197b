#include "platform/print/Relatorio.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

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

// The PDF is written beside the target and takes its place only when complete: a failure (a full
// disk, a folder that cannot be written) says why and leaves the old file as it was.
void salvaPdf(Relatorio& relatorio, const QString& arquivo)
{
    auto falha = [&](const QString& motivo) {
        return std::runtime_error(QCoreApplication::translate("impressao", "Não foi possível gravar o arquivo %1: %2")
                                      .arg(arquivo, motivo)
                                      .toStdString());
    };
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw falha(saida.errorString());
    {
        QPdfWriter writer(&saida);
        writer.setResolution(600);
        writer.setTitle(relatorio.titulo());
        writer.setCreator(QStringLiteral("balanca"));
        writer.setPageLayout(relatorio.layoutPagina());
        QPainter painter;
        if (!painter.begin(&writer))
            throw falha(saida.errorString());
        relatorio.desenha(painter, writer);
        painter.end();
    }
    if (saida.error() != QFileDevice::NoError || !saida.commit())
        throw falha(saida.errorString());
}

} // namespace impressao

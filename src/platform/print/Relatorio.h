#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace impressao {

// A page report: something that paints its pages on a paged device (the preview's printer, a
// real printer, a PDF writer). It is painted again for every device, so painting must not
// change the report's data. Pages are measured in millimetres; fonts in points.
class Relatorio {
public:
    virtual ~Relatorio() = default;
    // Page size and orientation (A4 portrait unless the report says otherwise); read before
    // every painting.
    virtual QPageLayout layoutPagina() const;
    // Paints every page: the painter is active on the device, the first page is open; the
    // report calls device.newPage() between pages.
    virtual void desenha(QPainter& painter, QPagedPaintDevice& device) = 0;
    // The title offered as a file name or print job name.
    virtual QString titulo() const { return QString(); }
};

// Paints the report on a printer already set up (the printer takes the report's page layout).
void imprime(Relatorio& relatorio, QPrinter& printer);
// Writes the report as a PDF file, beside the target first and over it only when complete; an
// error (a full disk, a folder that cannot be written) is thrown with its reason and the old file
// stays as it was.
void salvaPdf(Relatorio& relatorio, const QString& arquivo);

} // namespace impressao

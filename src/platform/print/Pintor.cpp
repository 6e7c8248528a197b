/*
 * Draws on a paged device in millimetres measured from the paper's top-left corner. The
 * constructor derives the scale from the device's dpi and shifts the painter's origin from the
 * paintable area to the paper corner. Every drawing method converts millimetres with px() and
 * wraps its pen, font and clip changes in save/restore.
 */
#include "platform/print/Pintor.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace impressao {

Pintor::Pintor(QPainter& painter, QPagedPaintDevice& device)
    : p_(painter)
    , device_(device)
    , escala_(device.logicalDpiX() / 25.4)
{
    const QRectF papel = device.pageLayout().fullRect(QPageLayout::Millimeter);
    largura_ = papel.width();
    altura_ = papel.height();
    // the painter's origin is the paintable area's corner: move it to the paper's corner
    const QRectF margens = device.pageLayout().paintRect(QPageLayout::Millimeter);
    p_.resetTransform();
    // resetTransform drops any earlier transform. Moving the origin back by the margins means x =
    // 0 mm lies on the paper's edge, not on the paintable edge.
    p_.translate(-px(margens.left()), -px(margens.top()));
}

void Pintor::novaPagina()
{
    device_.newPage();
}

QRectF Pintor::ret(double x, double y, double largura, double altura) const
{
    return QRectF(px(x), px(y), px(largura), px(altura));
}

void Pintor::texto(double x, double y, double largura, double altura, const QString& texto, const QFont& fonte, int flags)
{
    // The save/restore pair keeps the font, pen and clip from leaking into the next drawing call.
    p_.save();
    p_.setFont(fonte);
    p_.setPen(Qt::black);
    const QRectF r = ret(x, y, largura, altura);
    p_.setClipRect(r);
    p_.drawText(r, flags, texto);
    p_.restore();
}

double Pintor::alturaTexto(double largura, const QString& texto, const QFont& fonte) const
{
    const QFontMetricsF fm(fonte, &device_);
    const double linha = fm.height();
    // The very tall box keeps the measurement from being cut. The result is in device units and is
    // divided back to millimetres.
    QRectF r = fm.boundingRect(QRectF(0, 0, px(largura), 1e9), Qt::TextWordWrap | Qt::AlignLeft, texto);
    // An empty text still measures one line's height.
    return std::max(r.height(), linha) / escala_;
}

double Pintor::larguraTexto(const QString& texto, const QFont& fonte) const
{
    return QFontMetricsF(fonte, &device_).horizontalAdvance(texto) / escala_;
}

void Pintor::linha(double x1, double y1, double x2, double y2, double espessura)
{
    p_.save();
    // The pen width is converted too, so 0.2 mm is equally thick on every resolution.
    p_.setPen(QPen(Qt::black, px(espessura)));
    p_.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
    p_.restore();
}

void Pintor::retangulo(double x, double y, double largura, double altura, double espessura)
{
    p_.save();
    p_.setPen(QPen(Qt::black, px(espessura)));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(ret(x, y, largura, altura));
    p_.restore();
}

void Pintor::imagem(double x, double y, double largura, double altura, const QImage& imagem)
{
    // A null image returns before any painter state is touched.
    if (imagem.isNull())
        return;
    p_.drawImage(ret(x, y, largura, altura), imagem);
}

QFont Pintor::fonte(double pontos, bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // The family list lets Qt fall back in this order when Arial is not installed.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    // no ligatures: "fi" stays two letters, so the text of a PDF reads and searches as written
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    return f;
}

} // namespace impressao

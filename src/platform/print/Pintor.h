#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace impressao {

// Paints on a page in millimetres from the paper's top-left corner, whatever the device's
// resolution (a 600 dpi PDF writer, a printer, the preview). Fonts are given in points and keep
// their size on every device.
class Pintor {
public:
    Pintor(QPainter& painter, QPagedPaintDevice& device);

    QPainter& painter() const { return p_; }
    // The page's size in millimetres.
    double larguraPagina() const { return largura_; }
    double alturaPagina() const { return altura_; }
    // Opens the next page.
    void novaPagina();

    // Device units of a length in millimetres, and the rectangle of one given in millimetres.
    double px(double mm) const { return mm * escala_; }
    QRectF ret(double x, double y, double largura, double altura) const;

    // Text in a box: one line clipped to the box, or wrapped over as many lines as the box holds
    // (Qt::TextWordWrap in the flags).
    void texto(double x, double y, double largura, double altura, const QString& texto, const QFont& fonte,
               int flags = Qt::AlignLeft | Qt::AlignVCenter);
    // The height in millimetres a wrapped text needs in that width (at least one line).
    double alturaTexto(double largura, const QString& texto, const QFont& fonte) const;
    // The width in millimetres of a one-line text.
    double larguraTexto(const QString& texto, const QFont& fonte) const;
    // Lines and frames, in millimetres; the pen is 0.2 mm unless given.
    void linha(double x1, double y1, double x2, double y2, double espessura = 0.2);
    void retangulo(double x, double y, double largura, double altura, double espessura = 0.2);
    // An image stretched into the box; a null image draws nothing.
    void imagem(double x, double y, double largura, double altura, const QImage& imagem);

    // A font of the family the reports use (Arial's metrics, DejaVu Sans or Liberation Sans where
    // Arial is missing).
    static QFont fonte(double pontos, bool negrito = false);

private:
    QPainter& p_;
    QPagedPaintDevice& device_;
    double escala_;
    double largura_;
    double altura_;
};

} // namespace impressao

/*
 * Sets a widget's text or background colour by copying its palette, changing both the label role
 * and the edit role, and assigning the palette back.
 */
#include "platform/widgets/Cores.h"

#include <QPalette>
#include <QWidget>

namespace ui {

void corTexto(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
}

void corFundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

} // namespace ui

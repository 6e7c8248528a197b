#pragma once

class QColor;
class QWidget;

namespace ui {

// A control's text colour (labels and edits alike) and its background (panels and edits alike),
// through its palette.
void corTexto(QWidget* w, const QColor& cor);
void corFundo(QWidget* w, const QColor& cor);

} // namespace ui

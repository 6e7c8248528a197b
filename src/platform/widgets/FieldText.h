#pragma once

#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QVariant>

// How data-aware controls show a field's value as text and read typed text back. No widgets
// here: the rules are tested without a display.
namespace ui {

// The module's short date format.
inline const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
inline const QString kFormatoDataHora = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Whether a field of this type holds a number (integers and decimals).
bool tipoNumerico(QMetaType type);

// The text of a value: for display (the field's display format: a number mask, or a Qt date
// format for dates) or for editing (plain: general number format, dd/mm/yyyy dates). Null is
// empty. Date-times whose time is midnight show the date alone.
QString textoDoValor(const QVariant& value, QMetaType type, const QString& displayFormat, bool forEdit,
                     const QLocale& locale = QLocale());

// Reads typed text as a value of the field's type: empty text is null; numbers with the
// regional decimal character; dates as dd/mm/yyyy (with an optional hh:mm or hh:mm:ss).
// Throws std::invalid_argument with a Portuguese message when the text is no such value.
QVariant valorDoTexto(const QString& text, QMetaType type, const QLocale& locale = QLocale());

} // namespace ui

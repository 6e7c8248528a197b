#pragma once

// What a numeric edit takes while it is typed into (a field such as numeric(15,3): 12 integer
// digits, 3 decimals), without a widget.

#include <QLocale>
#include <QString>
#include <QStringView>

namespace text {

enum class Digitado {
    Recusado,     // no such number can start like this: the edit refuses the change
    Incompleto,   // may still become a number ("-", the separator alone)
    Numero,       // a number, or empty
};

// The text of a numeric edit: an optional leading minus (the locale's) when `negativo`, at most
// `inteiros` digits 0-9, at most one decimal separator (the locale's, none when `decimais` is 0)
// and at most `decimais` digits after it. Nothing else: no blanks, no thousands separators, no
// exponent. A text with some digit is a number ("12," and ",5" too); empty text is a number.
Digitado numeroDigitado(QStringView texto, int inteiros, int decimais, bool negativo,
                        const QLocale& locale = QLocale());

// A typed "." or "," (main keyboard or numeric keypad) as the locale's decimal separator; any
// other typed text as it is.
QString separadorDigitado(const QString& digitado, const QLocale& locale = QLocale());

} // namespace text

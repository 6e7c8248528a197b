#pragma once

// Number formatting with the old FormatFloat / FloatToStrF rules, in the regional characters of
// a QLocale. One implementation for every window, report and the scale display.

#include <QLocale>
#include <QString>

namespace text {

// Formats value with a display mask ("###,###,##0.0", ",0", "#,0.00;-#,0.00", "0.00 'kg'").
//
// Mask rules:
// - "0" is a digit that is always shown, "#" a digit shown only when significant. Every
//   placeholder to the right of the first "0" of the integer part is shown too.
// - The first "." marks the decimal point; the placeholders after it give the number of
//   decimals (rounded half away from zero). Fraction digits up to the last "0" are always
//   shown, later ones only when they are not trailing zeros. Further "." are ignored.
// - Any "," turns thousands grouping on; "," prints nothing by itself.
// - "E+", "E-", "e+", "e-" followed by "0"s: scientific notation; "+" prints the exponent's
//   sign always, "-" only when negative; the "0"s give the minimum exponent digits (up to 4).
// - Text between single or double quotes, and every other character, is printed as it stands.
// - Up to three sections separated by ";": positive;negative;zero. The negative section prints
//   the absolute value with its own text; a missing or empty section falls back to the first.
//   With the first section, a negative value gets a leading "-" (unless it rounds to zero).
// - An empty mask gives the general number format (formatGeneral).
// The output uses the locale's decimal and thousands characters. Infinities and NaN print as
// "INF", "-INF" and "NAN".
QString formatFloat(double value, const QString& mask, const QLocale& locale = QLocale());

// The general number format: up to `precision` (1..15) significant digits, no thousands
// separator, no trailing zeros, the locale's decimal character ("400", "9500,5" in pt_BR).
// Scientific notation ("1,5E20", "1E-7") when the number has more than `precision` integer
// digits or is below 0.00001.
QString formatGeneral(double value, const QLocale& locale = QLocale(), int precision = 15);

// FloatToStrF: the fixed styles with a precision (significant digits, 1..15) and a number of
// decimals (0..18).
enum class FloatFormat {
    General,   // formatGeneral(value, precision); digits unused
    Exponent,  // "d.ddd" with precision digits, "E", sign, at least `digits` exponent digits
    Fixed,     // "dddd.dd" with exactly `digits` decimals
    Number,    // as Fixed, with thousands separators
};
// A Fixed or Number value with more integer digits than `precision` is written in the
// general format. Rounding is half away from zero.
QString formatFloatF(double value, FloatFormat format, int precision, int digits, const QLocale& locale = QLocale());

} // namespace text

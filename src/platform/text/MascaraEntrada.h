#pragma once

// Qt input masks (the QLineEdit::inputMask syntax) read without a widget: how a stored value is
// shown through a mask, and where typing goes on in a masked text.
//
// Mask syntax, as Qt reads it: input positions A a (letter), N n (letter or digit), X x (any
// printable character), 9 0 (digit), D d (digit 1-9), # (digit or sign), H h (hexadecimal digit),
// B b (binary digit), the upper-case letter required and the lower-case one optional; ">" and "<"
// turn what is typed to upper or lower case from there on, "!" switches that off; "\" makes the
// next character a literal; "{", "}", "[" and "]" are reserved and take no position; every other
// character is a literal. ";c" at the end names the blank character c (a space by default).

#include <QString>

#include <optional>

namespace text {

// The stored value as the masked text that shows it unchanged. The value's characters fill the
// mask's input positions in order, with the mask's literals in between; a literal the value
// carries at its place is taken as the mask's: under "AAA 9N99" both "QAB1C23" and "QAB 1C23"
// give "QAB 1C23", and a short value leaves the remaining positions blank ("QAB" gives "QAB").
// Nothing when the mask cannot show the value as it is: more characters than input positions, a
// character its position does not take (a letter where a digit goes, a blank where the mask has
// no blank: "BRA 2E19" under "aaa0n00"), a letter of the other case under ">" or "<", the mask's
// blank character in the value. No mask, or an empty value: the
// value itself.
std::optional<QString> encaixaNaMascara(const QString& mascara, const QString& valor);

// The position just after the last input position of a masked text that holds a character (the
// text as the edit shows it, the blank character where nothing was typed); 0 when none does.
int aposUltimoDigitado(const QString& mascara, const QString& exibido);

} // namespace text

#pragma once

// Reading numbers typed or received as text, with the regional decimal character.

#include <QLocale>
#include <QStringView>

#include <optional>

namespace text {

// The old StrToFloat rules: optional blanks (spaces and tabs) around the number, an optional
// sign, digits with at most one decimal character of the locale (digits may be missing on
// one side of it, not on both), an optional exponent ("E" or "e", optional sign, digits). No
// thousands separators, no other characters. Empty text, anything else or a value beyond the
// range of a double gives nothing.
std::optional<double> parseNumber(QStringView text, const QLocale& locale = QLocale());

// parseNumber, with a fallback value.
double parseNumberOr(QStringView text, double fallback, const QLocale& locale = QLocale());

} // namespace text

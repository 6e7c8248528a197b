/*
 * Converts text to a double by rewriting it in C notation (a sign, digits, ".", then an "e"
 * exponent) into a std::string and parsing that with std::from_chars. The parse therefore uses the
 * given QLocale only for the decimal character and never the C locale. Each grammar step advances
 * i; any leftover character means failure.
 */
#include "platform/text/ParseNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace text {

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

std::optional<double> parseNumber(QStringView text, const QLocale& locale)
{
    qsizetype i = 0;
    qsizetype n = text.size();
    // Blanks are trimmed at both ends, and n becomes the end of the content.
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    const QString decimalPoint = locale.decimalPoint();

    std::string ascii;   // the number in C notation, for from_chars
    ascii.reserve(size_t(n - i) + 1);
    // "+" is dropped; only "-" is copied.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            ascii.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        ascii.push_back(char(text[i].unicode()));
        ++mantissaDigits;
        ++i;
    }
    // The locale's decimal point is matched as a whole string: "1,5" in pt_BR becomes "1.5".
    if (!decimalPoint.isEmpty() && text.mid(i).startsWith(decimalPoint)) {
        ascii.push_back('.');
        i += decimalPoint.size();
        while (i < n && isDigit(text[i])) {
            ascii.push_back(char(text[i].unicode()));
            ++mantissaDigits;
            ++i;
        }
    }
    // A text with digits on neither side, such as "," or "-", gives nothing.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ascii.push_back('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            ascii.push_back(char(text[i].unicode()));
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && isDigit(text[i])) {
            ascii.push_back(char(text[i].unicode()));
            ++exponentDigits;
            ++i;
        }
        // "1E" and "1e+" are refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Any other character is refused here. In pt_BR, "1.234,5" stops at the "." and gives nothing.
    if (i != n)
        return std::nullopt;

    double value = 0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    const auto res = std::from_chars(first, last, value);
    // A value out of the double range fails either in from_chars or in the finiteness check, so
    // "1e999" gives nothing.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double parseNumberOr(QStringView text, double fallback, const QLocale& locale)
{
    return parseNumber(text, locale).value_or(fallback);
}

} // namespace text

/*
 * Formats doubles as locale-aware text in three ways: a general shortest form that switches to
 * scientific notation, fixed/number/exponent styles with a precision and a digit count, and
 * spreadsheet-like display masks. Each path first turns |value| into a Decimal, a digit string
 * with a decimal exponent read from std::to_chars at 15 significant digits, and then rounds that
 * digit string half away from zero, so results follow the decimal text rather than the binary
 * value. A mask is split at ';', the first three sections serve positive, negative and zero
 * values, the chosen one is parsed into a MaskSection, and applySection walks its items. NaN and
 * infinities are returned as text before any of this.
 */
#include "platform/text/FormatFloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace text {

namespace {

// Every public function clamps its precision to 1..kMaxPrecision.
constexpr int kMaxPrecision = 15;   // significant digits a double holds reliably
constexpr int kMaxDecimals = 18;

// A non-negative decimal number: 0.digits x 10^exponent. No leading or trailing zero digits;
// no digits at all means zero.
struct Decimal {
    std::string digits;
    // 123.45 is digits "12345" with exponent 3; 0.00123 is digits "123" with exponent -2.
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    int integerDigits() const { return isZero() ? 0 : std::max(0, exponent); }
    // Digit at place p of the integer part (1 = units).
    char integerDigit(int p) const { return at(exponent - p); }
    // Digit k of the fraction (1 = tenths).
    char fractionDigit(int k) const { return at(exponent + k - 1); }
    // Number of fraction digits up to the last non-zero one.
    int fractionLength() const { return isZero() ? 0 : std::max(0, int(digits.size()) - exponent); }

private:
    // Places outside the stored digits read as '0': for "12345" with exponent 3, fractionDigit(5)
    // is at(7), which is '0'.
    char at(int index) const { return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0'; }
};

void stripTrailingZeros(Decimal& d)
{
    // Keeps the invariant of no trailing zero digits; an all-zero result becomes the canonical
    // zero with exponent 0.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// |value| with `precision` significant digits as the shortest correct rounding gives them
// (finite values only).
Decimal decomposeRaw(double value, int precision)
{
    Decimal d;
    value = std::fabs(value);
    if (value == 0)
        return d;
    char buf[64];
    // At precision 15, 1234.5 gives "1.23450000000000e+03"; the digit loop skips the point, the
    // exponent becomes 3 + 1 = 4, and stripping leaves "12345".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    const std::string_view s(buf, size_t(res.ptr - buf));
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            d.digits.push_back(s[i]);
    int exp = 0;
    const char* first = s.data() + e + 1;
    // std::from_chars does not accept a leading '+', so it is skipped.
    if (*first == '+')
        ++first;
    std::from_chars(first, s.data() + s.size(), exp);
    d.exponent = exp + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps `keep` significant digits (keep may be <= 0), rounding half away from zero.
void roundToDigits(Decimal& d, int keep)
{
    if (d.isZero() || keep >= int(d.digits.size()))
        return;
    // A negative keep puts the rounding place above the first digit, so the value rounds to zero.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // With keep 0 a leading digit of 5 or more still rounds up: 0.6 at 0 decimals has exponent 0
    // and digits "6", becomes empty, then the carry inserts '1' with exponent 1, which is 1.
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        // Carry through nines: "9995" kept to 3 digits becomes "999", which rounds up to "000";
        // the '1' is then inserted and the exponent raised, and stripping leaves "1".
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[size_t(i)] += 1;
        }
    }
    stripTrailingZeros(d);
}

// |value| rounded half away from zero to `precision` significant digits, from its 15-digit form
// (so 1234.5 at four digits is 1235, and 2.675 at three digits is 2.68).
Decimal decompose(double value, int precision)
{
    Decimal d = decomposeRaw(value, kMaxPrecision);
    roundToDigits(d, precision);
    return d;
}

void roundDecimals(Decimal& d, int decimals)
{
    // The count of digits kept is the integer digits plus the decimals: 3.14159 (exponent 1) at 2
    // decimals keeps 3 digits, giving 3.14; 0.004 (exponent -2) keeps 0 digits and rounds to zero.
    if (!d.isZero())
        roundToDigits(d, d.exponent + decimals);
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString digitsText(const std::string& digits)
{
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

// The integer part with optional grouping; "0" when there is none.
QString integerText(const Decimal& d, bool grouping, const QLocale& locale)
{
    const int n = d.integerDigits();
    if (n == 0)
        return QStringLiteral("0");
    QString out;
    const QString group = locale.groupSeparator();
    for (int p = n; p >= 1; --p) {
        out += QLatin1Char(d.integerDigit(p));
        // A separator follows places 4, 7, 10 and so on, so 1234567 becomes "1,234,567" where the
        // group separator is a comma.
        if (grouping && p > 1 && (p - 1) % 3 == 0)
            out += group;
    }
    return out;
}

QString exponentText(int exponent, bool alwaysSign, int minDigits)
{
    QString out;
    if (exponent < 0)
        out += QLatin1Char('-');
    else if (alwaysSign)
        out += QLatin1Char('+');
    // The digits are padded to minDigits: an exponent of -5 with minDigits 2 gives "-05".
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), QLatin1Char('0')));
    return out + digits;
}

// ---- display masks ----------------------------------------------------------------------

struct MaskItem {
    enum Kind { Literal, IntegerDigit, FractionDigit, Exponent } kind;
    QString text;     // Literal: the text; Exponent: the "E" or "e"
};

// integerPlaces and fractionPlaces count the '0' and '#' before and after the point; the forced
// counts are the places that show even when the number has no digit there.
struct MaskSection {
    std::vector<MaskItem> items;
    int integerPlaces = 0;
    int fractionPlaces = 0;
    int forcedInteger = 0;    // integer places (from the units up) always shown
    int forcedFraction = 0;   // fraction places always shown
    bool grouping = false;
    bool scientific = false;
    bool exponentSign = false;
    int exponentDigits = 0;
};

// Splits a mask at the ";" that are not inside quotes.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    // Quote characters stay in the section text, so `0;"a;b"` splits into `0` and `"a;b"`.
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

MaskSection parseSection(const QString& text)
{
    MaskSection s;
    bool afterPoint = false;
    bool afterExponent = false;
    int firstZero = -1;   // index of the first integer "0", from the left
    auto literal = [&](const QString& t) {
        if (!s.items.empty() && s.items.back().kind == MaskItem::Literal)
            s.items.back().text += t;
        else
            s.items.push_back({MaskItem::Literal, t});
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            // An unterminated quote takes the rest of the section as literal text.
            literal(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (afterExponent) {
            // Everything after the exponent digits is literal, so a '0' there is not a digit
            // place.
            literal(QString(c));
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++s.fractionPlaces;
                if (c == QLatin1Char('0'))
                    s.forcedFraction = s.fractionPlaces;
                s.items.push_back({MaskItem::FractionDigit, {}});
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = s.integerPlaces;
                ++s.integerPlaces;
                s.items.push_back({MaskItem::IntegerDigit, {}});
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;   // later points are ignored
        } else if (c == QLatin1Char(',')) {
            s.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < n
                   && (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-'))) {
            s.scientific = true;
            s.exponentSign = text.at(i + 1) == QLatin1Char('+');
            // This skips the E and its sign and counts the zeros that follow; the step back undoes
            // the loop's own ++i. The clamp means "E+" with no zeros still shows one digit.
            i += 2;
            while (i < n && text.at(i) == QLatin1Char('0')) {
                ++s.exponentDigits;
                ++i;
            }
            --i;
            s.exponentDigits = std::clamp(s.exponentDigits, 1, 4);
            s.items.push_back({MaskItem::Exponent, QString(c)});
            afterExponent = true;
        } else {
            literal(QString(c));
        }
    }
    if (firstZero >= 0)
        s.forcedInteger = s.integerPlaces - firstZero;
    return s;
}

QString applySection(const MaskSection& s, const Decimal& number, bool minus, int exponent, const QLocale& locale)
{
    const QString decimalPoint = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const int integerDigits = number.integerDigits();
    // 1.5 shows as "1.5" with "0.0##" and as "1.50" with "0.00".
    const int fractionShown = std::max(s.forcedFraction, std::min(number.fractionLength(), s.fractionPlaces));

    QString out;
    if (minus)
        out += QLatin1Char('-');

    bool integerStarted = false;   // the digits beyond the mask's places went out
    int integerIndex = 0;
    int fractionIndex = 0;
    auto putInteger = [&](int place) {
        QChar digit;
        if (place <= integerDigits)
            digit = QLatin1Char(number.integerDigit(place));
        else if (place <= s.forcedInteger)
            digit = QLatin1Char('0');
        else
            return;
        out += digit;
        if (s.grouping && place > 1 && (place - 1) % 3 == 0)
            out += group;
    };
    auto putExtraInteger = [&] {
        if (integerStarted)
            return;
        integerStarted = true;
        // Digits above the mask's places go out before the first digit item: 12345 with "#,##0" (4
        // places) writes place 5 first, then places 4 to 1, giving "12,345".
        for (int place = integerDigits; place > s.integerPlaces; --place)
            putInteger(place);
    };

    for (const MaskItem& item : s.items) {
        switch (item.kind) {
        case MaskItem::Literal:
            out += item.text;
            break;
        case MaskItem::IntegerDigit:
            putExtraInteger();
            putInteger(s.integerPlaces - integerIndex);
            ++integerIndex;
            break;
        case MaskItem::FractionDigit:
            putExtraInteger();
            ++fractionIndex;
            if (fractionIndex <= fractionShown) {
                // The decimal point is written with the first fraction digit shown, so 3 with
                // "0.##" is "3", with no point.
                if (fractionIndex == 1)
                    out += decimalPoint;
                out += QLatin1Char(number.fractionDigit(fractionIndex));
            }
            break;
        case MaskItem::Exponent:
            putExtraInteger();
            out += item.text + exponentText(exponent, s.exponentSign, s.exponentDigits);
            break;
        }
    }
    return out;
}

} // namespace

QString formatGeneral(double value, const QLocale& locale, int precision)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    precision = std::clamp(precision, 1, kMaxPrecision);
    const Decimal d = decompose(value, precision);
    if (d.isZero())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const QString decimalPoint = locale.decimalPoint();
    // 1e-6 (exponent -5) goes scientific as "1E-6", while 1e-5 (exponent -4) stays "0.00001"; at
    // precision 5, 123456 rounds to "12346" with exponent 6 and gives "1.2346E5".
    if (d.exponent > precision || d.exponent < -4) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            out += decimalPoint + digitsText(d.digits.substr(1));
        return out + QLatin1Char('E') + exponentText(d.exponent - 1, false, 1);
    }
    if (d.exponent <= 0)
        return out + QLatin1Char('0') + decimalPoint + QString(-d.exponent, QLatin1Char('0')) + digitsText(d.digits);
    out += integerText(d, false, locale);
    if (d.fractionLength() > 0)
        out += decimalPoint + digitsText(d.digits.substr(size_t(d.exponent)));
    return out;
}

QString formatFloatF(double value, FloatFormat format, int precision, int digits, const QLocale& locale)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    precision = std::clamp(precision, 1, kMaxPrecision);
    switch (format) {
    case FloatFormat::General:
        return formatGeneral(value, locale, precision);
    case FloatFormat::Exponent: {
        const Decimal d = decompose(value, precision);
        std::string mantissa = d.digits;
        // The mantissa is padded to `precision` digits: 1.5 at precision 3 with digits 2 gives
        // "1.50E+00".
        mantissa.resize(size_t(precision), '0');
        QString out = value < 0 && !d.isZero() ? QStringLiteral("-") : QString();
        out += QLatin1Char(mantissa[0]);
        if (precision > 1)
            out += locale.decimalPoint() + digitsText(mantissa.substr(1));
        return out + QLatin1Char('E') + exponentText(d.isZero() ? 0 : d.exponent - 1, true, std::clamp(digits, 0, 4));
    }
    case FloatFormat::Fixed:
    case FloatFormat::Number:
        break;
    }
    digits = std::clamp(digits, 0, kMaxDecimals);
    Decimal d = decompose(value, precision);
    // A value whose integer part needs more than `precision` digits, such as 1e20 at 15, falls
    // back to the general form.
    if (d.exponent > precision)
        return formatGeneral(value, locale, precision);
    roundDecimals(d, digits);
    // The sign is written only when the rounded result is nonzero, so -0.001 at 2 decimals is
    // "0.00".
    QString out = value < 0 && !d.isZero() ? QStringLiteral("-") : QString();
    out += integerText(d, format == FloatFormat::Number, locale);
    if (digits > 0) {
        out += locale.decimalPoint();
        for (int k = 1; k <= digits; ++k)
            out += QLatin1Char(d.fractionDigit(k));
    }
    return out;
}

QString formatFloat(double value, const QString& mask, const QLocale& locale)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const QStringList sections = splitSections(mask);
    if (sections.first().isEmpty() && sections.size() == 1)
        return formatGeneral(value, locale);

    const Decimal raw = decompose(value, kMaxPrecision);
    // Zero uses the third section and a negative value the second; a missing or empty section
    // falls back to the first, and an empty first section means the general form.
    int index = raw.isZero() ? 2 : (value < 0 ? 1 : 0);
    if (index >= sections.size() || sections.at(index).isEmpty())
        index = 0;
    if (sections.at(index).isEmpty())
        return formatGeneral(value, locale);

    const MaskSection s = parseSection(sections.at(index));
    Decimal number = raw;
    int exponent = 0;
    if (s.scientific) {
        // 12345 with "0.00E+00" keeps 1 + 2 = 3 digits, "123" with exponent 5; shifting the point
        // leaves one integer digit and an exponent of 4, giving "1.23E+04".
        roundToDigits(number, std::max(1, s.integerPlaces + s.fractionPlaces));
        if (!number.isZero()) {
            exponent = number.exponent - s.integerPlaces;
            number.exponent = s.integerPlaces;
        }
    } else {
        roundDecimals(number, s.fractionPlaces);
    }
    // Only the first section gets a minus sign, so a negative section shows whatever sign its own
    // literals carry; a value that rounds to zero gets no sign.
    const bool minus = index == 0 && value < 0 && !number.isZero();
    return applySection(s, number, minus, exponent, locale);
}

} // namespace text

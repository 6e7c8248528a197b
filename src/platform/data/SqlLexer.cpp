/*
 * Finds where a non-SQL piece that opens at a given position ends, following PostgreSQL's quoting
 * rules. Callers walk the text by jumping to each span's end. An unterminated piece throws
 * DataError, or in lenient mode runs to the end of the text.
 */
#include "platform/data/SqlLexer.h"

#include "platform/data/DbError.h"

namespace data::sql {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isTagChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

[[noreturn]] void unterminated(const QString& what)
{
    throw DataError(QStringLiteral("SQL com %1 sem fechamento").arg(what));
}

qsizetype endOfQuoted(const QString& s, qsizetype i, QChar quote, bool escapes, bool lenient)
{
    const qsizetype n = s.size();
    // Example: 'it''s' starting at 0 passes over the doubled quote and ends at 7.
    for (qsizetype j = i + 1; j < n; ++j) {
        const QChar c = s[j];
        if (escapes && c == QLatin1Char('\\')) {
            // With E-string escapes a backslash skips the next character, so \' does not close the
            // string.
            ++j;
        } else if (c == quote) {
            if (j + 1 < n && s[j + 1] == quote)
                ++j; // doubled quote
            else
                return j + 1;
        }
    }
    if (!lenient)
        unterminated(quote == QLatin1Char('"') ? QStringLiteral("identificador") : QStringLiteral("texto"));
    return n;
}

qsizetype endOfBlockComment(const QString& s, qsizetype i, bool lenient)
{
    const qsizetype n = s.size();
    int depth = 0;
    for (qsizetype j = i; j + 1 < n; ++j) {
        if (s[j] == QLatin1Char('/') && s[j + 1] == QLatin1Char('*')) {
            ++depth;
            ++j;
        } else if (s[j] == QLatin1Char('*') && s[j + 1] == QLatin1Char('/')) {
            ++j;
            if (--depth == 0)
                return j + 1;
        }
    }
    if (!lenient)
        unterminated(QStringLiteral("comentário"));
    return n;
}

// The tag of a dollar quote opening at i ("$$" or "$tag$", both dollars included); empty when none.
QString dollarTag(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && s[j] == QLatin1Char('$'))
        return QStringLiteral("$$");
    // A tag has to start like an identifier, so $1 has no tag and stays ordinary SQL.
    if (j >= n || !isIdentStart(s[j]))
        return {};
    while (j < n && isTagChar(s[j]))
        ++j;
    if (j < n && s[j] == QLatin1Char('$'))
        return s.mid(i, j - i + 1);
    return {};
}

} // namespace

Span pieceAt(const QString& sql, qsizetype i, bool lenient)
{
    const qsizetype n = sql.size();
    // A position out of range counts as ordinary SQL one character long.
    if (i < 0 || i >= n)
        return {Piece::None, i + 1};
    const QChar c = sql[i];
    const QChar prev = i > 0 ? sql[i - 1] : QChar();
    const QChar next = i + 1 < n ? sql[i + 1] : QChar();
    if (c == QLatin1Char('\'')) {
        // An E or e before the quote turns on escapes only when it is not the end of a longer
        // word.
        const bool escapes = (prev == QLatin1Char('E') || prev == QLatin1Char('e')) && (i < 2 || !isIdentChar(sql[i - 2]));
        return {Piece::String, endOfQuoted(sql, i, c, escapes, lenient)};
    }
    if (c == QLatin1Char('"'))
        return {Piece::Identifier, endOfQuoted(sql, i, c, false, lenient)};
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        // The span stops at the newline itself, leaving it to the caller as ordinary text.
        return {Piece::LineComment, end < 0 ? n : end};
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*'))
        return {Piece::BlockComment, endOfBlockComment(sql, i, lenient)};
    // A dollar that follows an identifier character belongs to that identifier.
    if (c == QLatin1Char('$') && !isIdentChar(prev)) {
        const QString tag = dollarTag(sql, i);
        if (!tag.isEmpty()) {
            // The closing tag is looked for after the opening one, so a $$ cannot close itself.
            const qsizetype close = sql.indexOf(tag, i + tag.size());
            if (close < 0 && !lenient)
                unterminated(QStringLiteral("bloco ") + tag);
            return {Piece::DollarBody, close < 0 ? n : close + tag.size()};
        }
    }
    return {Piece::None, i + 1};
}

} // namespace data::sql

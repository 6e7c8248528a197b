#include "platform/data/NamedParams.h"

#include "platform/data/DbError.h"

namespace data {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool isSpecial(QChar c)
{
    switch (c.unicode()) {
    case '\'': case '"': case '-': case '/': case '$': case ':':
        return true;
    default:
        return false;
    }
}

// Index just past a '...' literal that opens at i; backslash escapes when escapes is set.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote, bool escapes)
{
    const qsizetype n = s.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        const QChar c = s[j];
        if (escapes && c == QLatin1Char('\\')) {
            ++j;
        } else if (c == quote) {
            if (j + 1 < n && s[j + 1] == quote)
                ++j; // doubled quote
            else
                return j + 1;
        }
    }
    throw DataError(QStringLiteral("SQL com %1 sem fechamento").arg(quote == QLatin1Char('"') ? QStringLiteral("identificador") : QStringLiteral("texto")));
}

qsizetype skipBlockComment(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    int depth = 0;
    for (qsizetype j = i; j < n; ++j) {
        if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) {
            ++depth;
            ++j;
        } else if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
            ++j;
            if (--depth == 0)
                return j + 1;
        }
    }
    throw DataError(QStringLiteral("SQL com comentário sem fechamento"));
}

// When a dollar quote opens at i ("$$" or "$tag$"), returns its tag including both dollars.
QString dollarTag(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && s[j] == QLatin1Char('$'))
        return QStringLiteral("$$");
    if (j >= n || !isIdentStart(s[j]))
        return {};
    while (j < n && isNameChar(s[j]))
        ++j;
    if (j < n && s[j] == QLatin1Char('$'))
        return s.mid(i, j - i + 1);
    return {};
}

} // namespace

NamedSql translateNamedParameters(const QString& sql)
{
    NamedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyTo = [&](qsizetype end) {
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    };
    // replaces sql[i, end) by the $n of the name
    auto addName = [&](const QString& name, qsizetype end) {
        const QString upper = name.toUpper();
        qsizetype index = out.names.indexOf(upper);
        if (index < 0) {
            out.names.append(upper);
            index = out.names.size() - 1;
        }
        out.text += QLatin1Char('$') + QString::number(index + 1);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar prev = i > 0 ? sql[i - 1] : QChar();
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            const bool escapes = (prev == QLatin1Char('E') || prev == QLatin1Char('e'))
                && (i < 2 || !isIdentChar(sql[i - 2]));
            copyTo(skipQuoted(sql, i, c, escapes));
        } else if (c == QLatin1Char('"')) {
            copyTo(skipQuoted(sql, i, c, false));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            copyTo(end < 0 ? n : end);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            copyTo(skipBlockComment(sql, i));
        } else if (c == QLatin1Char('$') && !isIdentChar(prev)) {
            const QString tag = dollarTag(sql, i);
            if (tag.isEmpty()) {
                copyTo(i + 1);
            } else {
                const qsizetype close = sql.indexOf(tag, i + tag.size());
                if (close < 0)
                    throw DataError(QStringLiteral("SQL com bloco %1 sem fechamento").arg(tag));
                copyTo(close + tag.size());
            }
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            copyTo(i + 2);
        } else if (c == QLatin1Char(':') && next == QLatin1Char('"') && !isNameChar(prev) && prev != QLatin1Char(']')) {
            // a quoted name: any text up to the closing quote, a doubled quote standing for one
            const qsizetype end = skipQuoted(sql, i + 1, next, false);
            QString name = sql.mid(i + 2, end - i - 3);
            if (name.isEmpty()) {
                copyTo(end);
                continue;
            }
            addName(name.replace(QLatin1String("\"\""), QLatin1String("\"")), end);
        } else if (c == QLatin1Char(':') && isNameChar(next) && !isNameChar(prev) && prev != QLatin1Char(']')) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            addName(sql.mid(i + 1, end - i - 1), end);
        } else {
            // a run of characters that start nothing
            qsizetype end = i + 1;
            while (end < n && !isSpecial(sql[end]))
                ++end;
            copyTo(end);
        }
    }
    return out;
}

} // namespace data

/*
 * Rewrites a statement's :NAME marks into PostgreSQL's $n placeholders in one left-to-right pass.
 * At each position it asks the lexer whether a literal, quoted identifier, comment or dollar body
 * opens there, and if so copies it whole. Otherwise it takes a name, a :: cast or a plain run.
 * Names are collected upper-cased in order of first use, so a name's index plus one is its $n.
 */
#include "platform/data/NamedParams.h"

#include "platform/data/DbError.h"
#include "platform/data/SqlLexer.h"

namespace data {

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool isSpecial(QChar c)
{
    switch (c.unicode()) {
    // These are the only characters at which a piece or a name can begin, so the plain-run branch
    // copies everything up to the next one in a single append.
    case '\'': case '"': case '-': case '/': case '$': case ':':
        return true;
    default:
        return false;
    }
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
        // A repeated name reuses its slot: in "WHERE A = :x OR B = :X" both marks become $1.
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
        if (const sql::Span piece = sql::pieceAt(sql, i); piece.piece != sql::Piece::None) {
            copyTo(piece.end);   // nothing inside a literal, identifier, comment or body is a name
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Both colons are copied together so the second is never taken as the start of a name.
            copyTo(i + 2);
        } else if (c == QLatin1Char(':') && next == QLatin1Char('"') && !isNameChar(prev) && prev != QLatin1Char(']')) {
            // a quoted name: any text up to the closing quote, a doubled quote standing for one
            const qsizetype end = sql::pieceAt(sql, i + 1).end;
            // Example: for ':"A"' at i = 0 the closing quote leaves end at 4, so the name is the
            // one character from position 2.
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

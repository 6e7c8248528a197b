#pragma once

#include <QString>

namespace data::sql {

// The pieces of SQL text inside which nothing is SQL: a string ('...', E'...' with backslash
// escapes, a doubled quote standing for one), a quoted identifier ("..."), a comment (-- to the
// end of the line, /* */ nested) and a dollar-quoted body ($$...$$, $tag$...$tag$). Whoever reads
// SQL text for its own marks (":NAME" parameters, the list's marker comments) skips these the way
// PostgreSQL reads them.
enum class Piece { None, String, Identifier, LineComment, BlockComment, DollarBody };

struct Span {
    Piece piece = Piece::None;
    qsizetype end = 0;   // just past the piece
};

// The piece that opens at i, and where it ends; Piece::None when ordinary SQL goes on at i. An
// unterminated piece throws DataError, or when lenient runs to the end of the text.
Span pieceAt(const QString& sql, qsizetype i, bool lenient = false);

// Whether a character may continue an unquoted identifier (letters, digits, '_' and '$').
inline bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace data::sql

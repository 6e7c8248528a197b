#pragma once

#include <QString>
#include <QStringList>

namespace data {

// SQL text with ":NAME" parameters turned into PostgreSQL's "$n".
struct NamedSql {
    QString text;        // the statement with $1, $2, ... in place of the names
    QStringList names;   // names[n - 1] is the name behind $n, upper-cased (names are case-insensitive)
};

// Finds the ":NAME" parameters of a statement. A name is letters, digits and underscores
// (":1" is a name too), or any text in double quotes right after the colon, a doubled quote
// standing for one: ':"Peso Bruto (Kg)"' and ':"OLD_Número Pesagem"' name the dataset fields with
// those aliases (an empty pair of quotes is no name). Skipped: string literals ('...', E'...' with backslash escapes),
// quoted identifiers, -- and nested /* */ comments, dollar-quoted bodies ($$...$$, $tag$...$tag$),
// "::" casts, ":=" and a colon that follows a letter, digit, underscore or "]" (array slices).
// A name used several times maps to one $n. Throws DataError on an unterminated literal,
// identifier, comment or dollar body.
NamedSql translateNamedParameters(const QString& sql);

} // namespace data

#pragma once

// Positional text operations the readers are written in: 1-based positions, fields that run
// past the end shortened to what exists, character codes as in the station parameters.

#include <QChar>
#include <QString>

#include <algorithm>

namespace scale {

// The count characters of s from the 1-based position index. A position below 1 counts from
// the first character; a field beyond the end is shortened (or empty).
inline QString copia(const QString& s, qint64 index, qint64 count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size() - (index - 1))));
}

// 1-based position of the first sub in s, 0 when there is none (also for an empty sub).
inline qint64 posicao(const QString& sub, const QString& s)
{
    return sub.isEmpty() ? 0 : s.indexOf(sub) + 1;
}

// s without carriage returns and line feeds.
inline QString semQuebras(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// Removes the first occurrence of c from s.
inline void removePrimeiro(QString& s, QChar c)
{
    const qsizetype i = s.indexOf(c);
    if (i >= 0)
        s.remove(i, 1);
}

// The character of a parameter code (received bytes are read as Latin-1, one character per
// byte, so only the low byte of the code counts).
inline QChar caracterDoCodigo(qint64 codigo)
{
    return QChar(char16_t(quint64(codigo) & 0xFFu));
}

} // namespace scale

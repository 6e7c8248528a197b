#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates and times as the module carries them: wall-clock times in no zone, the way a timestamp
// column stores them and the operator types them. They are held as QDateTime in Qt::UTC,
// which Qt treats as a plain calendar without gaps or repeats: no lookup in the workstation's
// zone file on the way, and a time that does not exist, or exists twice, under the workstation's
// daylight-saving rules is still exactly itself. Every QDateTime the module makes comes from
// here, so that any two compare as wall-clock times.
namespace text {

inline QDateTime dataHora(const QDate& data, const QTime& hora = QTime(0, 0))
{
    return QDateTime(data, hora, Qt::UTC);
}

// The same wall-clock reading (its date and time fields), whatever zone setting it came with.
inline QDateTime dataHora(const QDateTime& dt)
{
    return dt.isValid() ? QDateTime(dt.date(), dt.time(), Qt::UTC) : QDateTime();
}

// A text in a format of QDate/QTime letters, a date part and an optional time part after a blank
// or a 'T' ("dd/MM/yyyy HH:mm", "yyyy-MM-ddTHH:mm:ss"); invalid when the text is not one.
inline QDateTime dataHoraDeTexto(const QString& texto, const QString& formato)
{
    auto separa = [](const QString& s) {
        for (qsizetype i = 0; i < s.size(); ++i)
            if (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('T'))
                return i;
        return qsizetype(-1);
    };
    const qsizetype f = separa(formato);
    const qsizetype t = separa(texto);
    if ((f < 0) != (t < 0))
        return {};
    const QDate data = QDate::fromString(f < 0 ? texto : texto.left(t), f < 0 ? formato : formato.left(f));
    const QTime hora = f < 0 ? QTime(0, 0) : QTime::fromString(texto.mid(t + 1), formato.mid(f + 1));
    if (!data.isValid() || !hora.isValid())
        return {};
    return dataHora(data, hora);
}

} // namespace text

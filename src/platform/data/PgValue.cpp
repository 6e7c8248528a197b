#include "platform/data/PgValue.h"

#include "platform/data/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <charconv>
#include <cmath>

namespace data::pg {

namespace {

int digits(const char* p, int count, bool* ok)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD" at p (ISO output; DateStyle ISO is what the session routine sets).
QDate parseDate(const char* p, int len, int* used)
{
    bool ok = true;
    // years may have more than four digits
    int y = 0, i = 0;
    while (i < len && p[i] >= '0' && p[i] <= '9')
        y = y * 10 + (p[i++] - '0');
    if (i < 4 || i + 6 > len || p[i] != '-' || p[i + 3] != '-')
        return {};
    const int m = digits(p + i + 1, 2, &ok);
    const int d = digits(p + i + 4, 2, &ok);
    if (!ok)
        return {};
    *used = i + 6;
    QDate date(y, m, d);
    if (len >= *used + 3 && std::string_view(p + len - 3, 3) == " BC")
        date = QDate(1 - y, m, d);
    return date;
}

// "HH:MM:SS[.ffffff]" at p; *used gets the length read.
QTime parseTime(const char* p, int len, int* used)
{
    bool ok = true;
    if (len < 8 || p[2] != ':' || p[5] != ':')
        return {};
    const int h = digits(p, 2, &ok), m = digits(p + 3, 2, &ok), s = digits(p + 6, 2, &ok);
    // fractions below the millisecond are cut off
    int i = 8, ms = 0, scale = 100;
    if (i < len && p[i] == '.') {
        ++i;
        for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i, scale /= 10)
            ms += (p[i] - '0') * scale;
    }
    if (!ok)
        return {};
    *used = i;
    if (h == 24) // 24:00:00 is valid in PostgreSQL
        return QTime(23, 59, 59, 999);
    return QTime(h, m, s, ms);
}

QVariant badValue(Oid type, const char* text)
{
    throw DataError(QStringLiteral("Valor inesperado do banco de dados (tipo %1): %2. O formato de datas da sessão deve ser ISO.")
                        .arg(type)
                        .arg(QString::fromUtf8(text)));
}

QByteArray formatDouble(double v)
{
    if (std::isnan(v))
        return QByteArrayLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back exactly
    return QByteArray(buf, int(res.ptr - buf));
}

QByteArray formatDate(const QDate& d)
{
    if (d.year() <= 0)
        return QByteArray::number(1 - d.year()).rightJustified(4, '0') + d.toString(QStringLiteral("-MM-dd")).toLatin1() + " BC";
    return QByteArray::number(d.year()).rightJustified(4, '0') + d.toString(QStringLiteral("-MM-dd")).toLatin1();
}

QByteArray formatTime(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
}

} // namespace

QMetaType metaTypeFor(Oid type)
{
    switch (type) {
    case kBool: return QMetaType::fromType<bool>();
    case kBytea: return QMetaType::fromType<QByteArray>();
    case kInt2:
    case kInt4: return QMetaType::fromType<int>();
    case kInt8: return QMetaType::fromType<qint64>();
    case kFloat4:
    case kFloat8:
    case kNumeric: return QMetaType::fromType<double>();
    case kDate: return QMetaType::fromType<QDate>();
    case kTime: return QMetaType::fromType<QTime>();
    case kTimestamp:
    case kTimestamptz: return QMetaType::fromType<QDateTime>();
    default: return QMetaType::fromType<QString>();
    }
}

QVariant fromText(Oid type, const char* text, int length, const ClientEncoding& encoding)
{
    switch (type) {
    case kBool:
        return QVariant(length > 0 && text[0] == 't');
    case kInt2:
    case kInt4: {
        int v = 0;
        auto res = std::from_chars(text, text + length, v);
        if (res.ec != std::errc())
            return badValue(type, text);
        return QVariant(v);
    }
    case kInt8: {
        qint64 v = 0;
        auto res = std::from_chars(text, text + length, v);
        if (res.ec != std::errc())
            return badValue(type, text);
        return QVariant(v);
    }
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        double v = 0;
        std::string_view sv(text, length);
        if (sv == "NaN")
            return QVariant(std::nan(""));
        if (sv == "Infinity" || sv == "-Infinity")
            return QVariant(sv[0] == '-' ? -HUGE_VAL : HUGE_VAL);
        auto res = std::from_chars(text, text + length, v);
        if (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)
            return badValue(type, text);
        return QVariant(v);
    }
    case kBytea: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        if (!raw)
            throw std::bad_alloc();
        QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return QVariant(bytes);
    }
    case kDate: {
        int used = 0;
        const QDate d = parseDate(text, length, &used);
        if (!d.isValid())
            return badValue(type, text);
        return QVariant(d);
    }
    case kTime: {
        int used = 0;
        const QTime t = parseTime(text, length, &used);
        if (!t.isValid())
            return badValue(type, text);
        return QVariant(t);
    }
    case kTimestamp:
    case kTimestamptz: {
        int used = 0;
        const QDate d = parseDate(text, length, &used);
        if (!d.isValid() || used >= length || text[used] != ' ')
            return badValue(type, text);
        int timeUsed = 0;
        const QTime t = parseTime(text + used + 1, length - used - 1, &timeUsed);
        if (!t.isValid())
            return badValue(type, text);
        if (type == kTimestamp)
            return QVariant(QDateTime(d, t, Qt::LocalTime));
        // offset "+HH", "+HH:MM" or "+HH:MM:SS" after the time
        const char* off = text + used + 1 + timeUsed;
        const int offLen = length - int(off - text);
        if (offLen < 3 || (off[0] != '+' && off[0] != '-'))
            return badValue(type, text);
        bool ok = true;
        int seconds = digits(off + 1, 2, &ok) * 3600;
        if (offLen >= 6 && off[3] == ':')
            seconds += digits(off + 4, 2, &ok) * 60;
        if (offLen >= 9 && off[6] == ':')
            seconds += digits(off + 7, 2, &ok);
        if (!ok)
            return badValue(type, text);
        if (off[0] == '-')
            seconds = -seconds;
        return QVariant(QDateTime(d, t, Qt::OffsetFromUTC, seconds).toLocalTime());
    }
    default:
        return QVariant(encoding.decode(text, length));
    }
}

bool isNullValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QDate: return !value.toDate().isValid();
    case QMetaType::QTime: return !value.toTime().isValid();
    case QMetaType::QDateTime: return !value.toDateTime().isValid();
    default: return false;
    }
}

Param toParam(const QVariant& value, const ClientEncoding& encoding)
{
    Param p;
    if (isNullValue(value))
        return p;
    p.isNull = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        p.type = kBool;
        p.value = value.toBool() ? "true" : "false";
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        p.type = kInt8;
        p.value = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        p.type = kNumeric;
        p.value = QByteArray::number(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p.type = kNumeric;
        p.value = formatDouble(value.toDouble());
        break;
    case QMetaType::QDate:
        p.type = kDate;
        p.value = formatDate(value.toDate());
        break;
    case QMetaType::QTime:
        p.type = kTime;
        p.value = formatTime(value.toTime());
        break;
    case QMetaType::QDateTime: {
        // the wall-clock time of the local zone, as the database keeps it
        const QDateTime local = value.toDateTime().toLocalTime();
        p.type = kTimestamp;
        p.value = formatDate(local.date()) + ' ' + formatTime(local.time());
        break;
    }
    case QMetaType::QByteArray:
        p.type = kBytea;
        p.value = value.toByteArray();
        p.binary = true;
        break;
    default:
        p.type = 0;
        p.value = encoding.encode(value.toString());
        break;
    }
    return p;
}

} // namespace data::pg

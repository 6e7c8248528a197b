/*
 * Converts PostgreSQL binary result values into QVariants and QVariants into parameters for
 * PQexecParams. fromBinary checks each fixed-width value's length, assembles its bytes most
 * significant first and reinterprets them as the column's type. Numeric is rebuilt from its
 * base-10000 digit groups through decimal text, and dates and timestamps are counted from
 * PostgreSQL's epoch. toParam writes values as text that does not depend on session settings,
 * except byte arrays, which go in binary.
 */
#include "platform/data/PgValue.h"

#include "platform/text/DataHora.h"

#include "platform/data/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace data::pg {

namespace {

// Binary result values are in network byte order.
quint64 bigEndian(const char* p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

[[noreturn]] void badValue(Oid type, int length)
{
    throw DataError(QStringLiteral("Valor inesperado do banco de dados (tipo %1, %2 bytes)").arg(type).arg(length));
}

template <typename T>
T fixed(Oid type, const char* p, int length)
{
    // A length that differs from the type's width means the value is not in the expected binary
    // form, so it is refused rather than read short or past its end.
    if (length != int(sizeof(T)))
        badValue(type, length);
    return static_cast<T>(bigEndian(p, int(sizeof(T))));
}

// PostgreSQL's epoch for dates and timestamps.
const QDate kEpoch(2000, 1, 1);
constexpr qint64 kMicrosPerDay = Q_INT64_C(86400000000);

[[noreturn]] void infinite(Oid type)
{
    throw DataError(QStringLiteral("Data infinita do banco de dados (tipo %1) não tem valor de data").arg(type));
}

// numeric: digit count, weight (in base-10000 digits), sign, display scale, the digits
double numericValue(const char* p, int length)
{
    if (length < 8)
        badValue(kNumeric, length);
    // Header: number of base-10000 digit groups, the first group's weight as a power of 10000, the
    // sign word and the display scale (not used here); the groups follow.
    const int count = qint16(bigEndian(p, 2));
    const int weight = qint16(bigEndian(p + 2, 2));
    const quint16 sign = quint16(bigEndian(p + 4, 2));
    // These sign words mark NaN, positive and negative infinity, which carry no digits.
    if (sign == 0xC000)
        return std::nan("");
    if (sign == 0xD000)
        return HUGE_VAL;
    if (sign == 0xF000)
        return -HUGE_VAL;
    // Once the special values are out of the way, the length must be exactly the 8-byte header
    // plus two bytes per group.
    if (count < 0 || length != 8 + 2 * count)
        badValue(kNumeric, length);
    if (count == 0)
        return 0.0;
    // the digits as one decimal integer and a power of ten: the double nearest to the exact value
    std::string text;
    text.reserve(size_t(4 * count + 16));
    if (sign == 0x4000)
        text += '-';
    // Example: count 2, weight 0 and groups 12 and 3400 give the text "00123400e-4", which reads
    // as 12.34. Each group is written as four digits so that the exponent 4 * (weight - count + 1)
    // places the last group's units.
    for (int i = 0; i < count; ++i) {
        const int group = int(bigEndian(p + 8 + 2 * i, 2));
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04d", group);
        text += buf;
    }
    text += 'e';
    text += std::to_string(4 * (weight - count + 1));
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)
        badValue(kNumeric, length);
    return v;
}

// microseconds since the epoch: whole days and the time of day, milliseconds kept
std::pair<QDate, QTime> splitMicros(qint64 micros)
{
    qint64 days = micros / kMicrosPerDay;
    qint64 rest = micros % kMicrosPerDay;
    // Division truncates toward zero, so a negative remainder is moved up by one day: -1
    // microsecond gives the day before the epoch at 23:59:59.999.
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    return {kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest / 1000))};
}

QByteArray formatDouble(double v)
{
    // NaN and infinities are written as the words the server reads for them.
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
    // Years are padded to at least four digits, so year 33 is written 0033; non-positive years get
    // the BC suffix.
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
    // This mapping has to match what fromBinary returns for each type; any type not listed here is
    // reported as QString.
    switch (type) {
    case kBool: return QMetaType::fromType<bool>();
    case kBytea: return QMetaType::fromType<QByteArray>();
    case kInt2:
    case kInt4: return QMetaType::fromType<int>();
    case kInt8:
    case kOid:
    case kXid:
    case kXid8:
    case kRegproc:
    case kRegclass:
    case kRegtype:
    case kRegrole:
    // The unsigned 32-bit identifiers go in qint64, because values in their upper half would turn
    // negative in int.
    case kRegnamespace: return QMetaType::fromType<qint64>();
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

QVariant fromBinary(Oid type, const char* p, int length, const ClientEncoding& encoding)
{
    switch (type) {
    case kBool:
        if (length != 1)
            badValue(type, length);
        // The value is one byte, and any nonzero byte reads as true.
        return QVariant(p[0] != 0);
    case kInt2:
        return QVariant(int(fixed<qint16>(type, p, length)));
    case kInt4:
        return QVariant(int(fixed<qint32>(type, p, length)));
    case kInt8:
        return QVariant(qint64(fixed<qint64>(type, p, length)));
    case kOid:
    case kXid:
    case kRegproc:
    case kRegclass:
    case kRegtype:
    case kRegrole:
    case kRegnamespace:
        // Read as unsigned 32-bit and then widened, so an oid above 2147483647 stays positive.
        return QVariant(qint64(fixed<quint32>(type, p, length)));
    case kXid8:
        return QVariant(qint64(fixed<quint64>(type, p, length)));
    case kFloat4: {
        const quint32 bits = fixed<quint32>(type, p, length);
        float f;
        // The assembled bits are copied into the float, not cast, because a cast would convert the
        // integer's value instead of reinterpreting its bits.
        std::memcpy(&f, &bits, sizeof f);
        return QVariant(double(f));
    }
    case kFloat8: {
        const quint64 bits = fixed<quint64>(type, p, length);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return QVariant(d);
    }
    case kNumeric:
        return QVariant(numericValue(p, length));
    case kBytea:
        return QVariant(QByteArray(p, length));
    case kDate: {
        const qint32 days = fixed<qint32>(type, p, length);
        // The smallest and largest int32 are the server's infinite dates, for which QDate has no
        // value.
        if (days == std::numeric_limits<qint32>::min() || days == std::numeric_limits<qint32>::max())
            infinite(type);
        return QVariant(kEpoch.addDays(days));
    }
    case kTime: {
        const qint64 micros = fixed<qint64>(type, p, length);
        // A time of day lies between zero and exactly one day of microseconds; any other value is
        // malformed.
        if (micros < 0 || micros > kMicrosPerDay)
            badValue(type, length);
        if (micros == kMicrosPerDay)   // 24:00:00 is valid in PostgreSQL
            return QVariant(QTime(23, 59, 59, 999));
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(micros / 1000)));
    }
    case kTimestamp:
    case kTimestamptz: {
        const qint64 micros = fixed<qint64>(type, p, length);
        if (micros == std::numeric_limits<qint64>::min() || micros == std::numeric_limits<qint64>::max())
            infinite(type);
        const auto [date, time] = splitMicros(micros);
        // a timestamp is the stored wall-clock time, exactly (text/DataHora.h); a timestamptz an
        // instant, read as the workstation's wall-clock time of it
        if (type == kTimestamp)
            return QVariant(text::dataHora(date, time));
        return QVariant(text::dataHora(QDateTime(date, time, Qt::UTC).toLocalTime()));
    }
    case kVoid:
        return QVariant(QString(QLatin1String("")));
    case kChar:
    case kName:
    case kText:
    case kUnknown:
    case kBpchar:
    case kVarchar:
    case kJson:
    case kCstring:
        // Binary text values are the raw bytes in the session's client encoding with no
        // terminator, so the length is passed along with them.
        return QVariant(encoding.decode(p, length));
    default:
        throw DataError(QStringLiteral("O módulo não lê colunas do tipo %1 do banco de dados").arg(type));
    }
}

bool isNullValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // Only the date and time types have an invalid value that is not a null variant; a value of
    // any other type counts as present.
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
        // Unsigned 64-bit values can exceed the int8 range, so they go as numeric.
        p.type = kNumeric;
        p.value = QByteArray::number(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p.type = kNumeric;
        // Doubles go as numeric text: 0.1 is written 0.1, the shortest digits that read back as
        // the same double.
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
        // the wall-clock reading, as the database keeps it: its fields, never moved to a zone
        const QDateTime dt = value.toDateTime();
        p.type = kTimestamp;
        // Date and time are joined by a space with no offset, so the server stores the fields as
        // they read.
        p.value = formatDate(dt.date()) + ' ' + formatTime(dt.time());
        break;
    }
    case QMetaType::QByteArray:
        p.type = kBytea;
        p.value = value.toByteArray();
        // Only bytea goes in binary; as text its raw bytes would need escaping.
        p.binary = true;
        break;
    default:
        // Type 0 leaves the server to infer the type from where the parameter is used; the text is
        // in the client encoding.
        p.type = 0;
        p.value = encoding.encode(value.toString());
        break;
    }
    return p;
}

} // namespace data::pg

#pragma once

#include "platform/data/ClientEncoding.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

#include <vector>

namespace data {

// Conversions between QVariant values and PostgreSQL's wire formats.
//
// Reading (binary results, so that nothing depends on the session's DateStyle, IntervalStyle,
// extra_float_digits or bytea_output): numeric, float4 and float8 as double; int2 and int4 as int;
// int8, oid, xid, xid8 and the reg* types as qint64; bool; bytea as QByteArray; date as QDate;
// time as QTime; timestamp as a local QDateTime with the stored wall-clock time (no time-zone
// shift); timestamptz converted to local time; the text types (text, varchar, bpchar, char, name,
// json, unknown) as QString in the session's client encoding; void as an empty QString. Any other
// type is refused (DataError). NULL reads as an invalid QVariant (isNull() true).
namespace pg {

constexpr Oid kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23,
              kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043,
              kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestamptz = 1184, kNumeric = 1700,
              kRegproc = 24, kXid = 28, kJson = 114, kUnknown = 705, kRegclass = 2205, kRegtype = 2206,
              kCstring = 2275, kVoid = 2278, kRegnamespace = 4089, kRegrole = 4096, kXid8 = 5069;

// The Qt type a column of this type reads as.
QMetaType metaTypeFor(Oid type);

// Converts one value of a binary-format result to its QVariant.
QVariant fromBinary(Oid type, const char* value, int length, const ClientEncoding& encoding = {});

// A parameter ready for PQexecParams.
struct Param {
    Oid type = 0;          // 0 lets the server infer the type (texts)
    QByteArray value;
    bool isNull = true;
    bool binary = false;   // byte arrays go in binary form
};

// Numbers go as numeric (so indexes on numeric columns serve), integers as int8, dates, times
// and date-times as date, time and timestamp (wall-clock fields of the local time), texts
// untyped (in the session's client encoding), byte arrays as bytea. Null variants, and invalid
// dates, times and date-times (what an empty date editor gives), are NULL.
Param toParam(const QVariant& value, const ClientEncoding& encoding = {});

// True for what the database stores as NULL: an invalid or null variant, or an invalid date,
// time or date-time.
bool isNullValue(const QVariant& value);

} // namespace pg
} // namespace data

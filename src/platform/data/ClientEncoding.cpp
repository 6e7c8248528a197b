/*
 * Converts text between QString and the bytes of a PostgreSQL session's client encoding. UTF-8
 * goes through Qt's own codec. The three single-byte sets keep bytes below 0x80 as ASCII and
 * convert the upper half through decodeByte and encodeChar: Latin1 maps each byte to the same code
 * point, Latin9 overrides eight bytes, and Win1252 looks up 0x80–0x9F in a table. Decoding never
 * fails, while encoding throws DataError on the first character the set lacks.
 */
#include "platform/data/ClientEncoding.h"

#include "platform/data/DbError.h"

#include <cstring>

namespace data {

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr char16_t kWin1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// ISO 8859-15 differs from ISO 8859-1 in these eight places.
struct Troca {
    unsigned char byte;
    char16_t latin1, latin9;
};
constexpr Troca kLatin9[8] = {
    {0xA4, 0x00A4, 0x20AC}, {0xA6, 0x00A6, 0x0160}, {0xA8, 0x00A8, 0x0161}, {0xB4, 0x00B4, 0x017D},
    {0xB8, 0x00B8, 0x017E}, {0xBC, 0x00BC, 0x0152}, {0xBD, 0x00BD, 0x0153}, {0xBE, 0x00BE, 0x0178},
};

// Latin1 falls to the default, where each byte is its own code point, so 0xE9 decodes to U+00E9.
char16_t decodeByte(ClientEncoding::Kind kind, unsigned char b)
{
    if (b < 0x80)
        return b;
    switch (kind) {
    case ClientEncoding::Kind::Win1252:
        if (b < 0xA0)
            return kWin1252[b - 0x80] ? kWin1252[b - 0x80] : char16_t(0xFFFD);
        return b;
    case ClientEncoding::Kind::Latin9:
        for (const Troca& t : kLatin9)
            if (t.byte == b)
                return t.latin9;
        return b;
    default:
        return b;
    }
}

// The byte of a character in a single-byte set; -1 when the set has none.
int encodeChar(ClientEncoding::Kind kind, char16_t c)
{
    if (c < 0x80)
        return c;
    switch (kind) {
    case ClientEncoding::Kind::Win1252:
        // Win1252 agrees with Latin-1 from 0xA0 up, so only the characters of 0x80–0x9F need the
        // table search below.
        if (c >= 0xA0 && c <= 0xFF)
            return c;
        for (int i = 0; i < 32; ++i)
            if (kWin1252[i] == c)
                return 0x80 + i;
        return -1;
    case ClientEncoding::Kind::Latin9:
        // Within each row the Latin9 character is tested first, so a character that Latin9 moved
        // onto a byte is found before the Latin-1 character it displaced.
        for (const Troca& t : kLatin9) {
            if (t.latin9 == c)
                return t.byte;
            if (t.latin1 == c)
                return -1;   // its byte holds another character here
        }
        // Any other character up to U+00FF keeps its own byte, and anything above it has no byte.
        return c <= 0xFF ? int(c) : -1;
    default:
        return c <= 0xFF ? int(c) : -1;
    }
}

} // namespace

std::optional<ClientEncoding> ClientEncoding::fromName(const char* pgName)
{
    if (!pgName)
        return std::nullopt;
    struct Nome {
        const char* name;
        Kind kind;
    };
    static const Nome nomes[] = {
        {"UTF8", Kind::Utf8}, {"LATIN1", Kind::Latin1}, {"LATIN9", Kind::Latin9}, {"WIN1252", Kind::Win1252},
    };
    // Names must match exactly and case-sensitively; a null pointer or any other name gives
    // nothing.
    for (const Nome& n : nomes)
        if (std::strcmp(pgName, n.name) == 0)
            return ClientEncoding(n.kind);
    return std::nullopt;
}

QString ClientEncoding::supportedNames()
{
    return QStringLiteral("UTF8, LATIN1, LATIN9, WIN1252");
}

const char* ClientEncoding::name() const
{
    switch (kind_) {
    case Kind::Latin1: return "LATIN1";
    case Kind::Latin9: return "LATIN9";
    case Kind::Win1252: return "WIN1252";
    default: return "UTF8";
    }
}

QByteArray ClientEncoding::encode(const QString& text) const
{
    if (kind_ == Kind::Utf8)
        return text.toUtf8();
    QByteArray out;
    // Single-byte output has exactly one byte per UTF-16 unit, so this reservation is the final
    // size on success.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const int b = encodeChar(kind_, c);
        if (b < 0) {
            // A surrogate is above 0xFF and so always fails here; quoting the whole pair keeps the
            // named character readable, while the text itself is cut to 60 units.
            const bool par = QChar::isHighSurrogate(c) && i + 1 < text.size();
            const QString caractere = par ? text.mid(i, 2) : QString(QChar(c));
            throw DataError(QStringLiteral("O texto \"%1\" tem o caractere \"%2\", que a codificação %3 da conexão "
                                           "com o banco de dados não representa.")
                                .arg(text.left(60), caractere, QLatin1String(name())));
        }
        out.append(char(b));
    }
    return out;
}

QString ClientEncoding::decode(const char* bytes, qsizetype length) const
{
    if (kind_ == Kind::Utf8)
        return QString::fromUtf8(bytes, length);
    QString out(length, Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < length; ++i)
        p[i] = QChar(decodeByte(kind_, static_cast<unsigned char>(bytes[i])));
    return out;
}

QString ClientEncoding::decode(const char* bytes) const
{
    // A null pointer decodes to a null QString rather than an empty one.
    return bytes ? decode(bytes, qsizetype(std::strlen(bytes))) : QString();
}

} // namespace data

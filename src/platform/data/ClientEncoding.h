#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace data {

// The character set of the text a PostgreSQL session exchanges with its client (the session's
// client_encoding). Our own connections speak UTF-8; a host's borrowed handle may speak the
// single-byte sets ERP hosts use (LATIN1, LATIN9, WIN1252). Every text that crosses libpq goes
// through one of these, both ways, so an accented name is stored and read as it is.
class ClientEncoding {
public:
    enum class Kind { Utf8, Latin1, Latin9, Win1252 };

    ClientEncoding() = default;
    explicit ClientEncoding(Kind kind) : kind_(kind) {}

    // The encoding of a PostgreSQL name ("UTF8", "LATIN1", "WIN1252", ...); nothing for a set
    // this module does not convert.
    static std::optional<ClientEncoding> fromName(const char* pgName);
    // The names accepted by fromName, for messages.
    static QString supportedNames();

    Kind kind() const { return kind_; }
    const char* name() const;

    // A character the set cannot hold is refused (DataError naming it), never replaced.
    QByteArray encode(const QString& text) const;
    QString decode(const char* bytes, qsizetype length) const;
    QString decode(const char* bytes) const;

private:
    Kind kind_ = Kind::Utf8;
};

} // namespace data

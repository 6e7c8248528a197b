#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// A failure reported by the database server or by libpq. Carries the server's SQLSTATE,
// primary message, detail and hint. what() is the primary message, followed by the detail
// on a line of its own when there is one.
class DbError : public std::runtime_error {
public:
    DbError(QString sqlState, QString message, QString detail = {}, QString hint = {});

    const QString& sqlState() const { return sqlState_; }
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }
    const QString& hint() const { return hint_; }

    // The whole text: "SQLSTATE: message" and the detail and hint lines.
    QString fullText() const;

    // SQLSTATE classes worth telling apart.
    bool isConnectionLost() const { return sqlState_.startsWith(QLatin1String("08")) || sqlState_ == QLatin1String("57P01"); }

private:
    QString sqlState_;
    QString message_;
    QString detail_;
    QString hint_;
};

// Misuse of the data layer itself (a field name that does not exist, reading a closed query).
class DataError : public std::logic_error {
public:
    explicit DataError(const QString& message);
};

} // namespace data

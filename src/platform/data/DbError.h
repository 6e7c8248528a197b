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

    // A refusal of one of the database's own rules (SQLSTATE BL000): its message is the
    // operator's text.
    bool isRuleRefusal() const { return sqlState_ == QLatin1String("BL000"); }
    // The rules' refusal of a write on a record that is not as it was read (changed, removed or
    // cancelled at another station): a conflict.
    bool isRuleConflict() const { return isRuleRefusal() && detail_ == QLatin1String("conflito_versao"); }

    // SQLSTATE classes worth telling apart.
    bool isConnectionLost() const { return sqlState_.startsWith(QLatin1String("08")) || sqlState_ == QLatin1String("57P01"); }

private:
    QString sqlState_;
    QString message_;
    QString detail_;
    QString hint_;
};

// The database's rules write their refusals in Portuguese; this gives the one fixed text in the
// user's language (context "banco"), any other text as it stands.
QString textoDaRegra(const QString& mensagem);

// Misuse of the data layer itself (a field name that does not exist, reading a closed query).
class DataError : public std::logic_error {
public:
    explicit DataError(const QString& message);
};

} // namespace data

#include "platform/data/DbError.h"

namespace data {

namespace {
std::string composeWhat(const QString& message, const QString& detail)
{
    QString text = message;
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text.toStdString();
}
} // namespace

DbError::DbError(QString sqlState, QString message, QString detail, QString hint)
    : std::runtime_error(composeWhat(message, detail))
    , sqlState_(std::move(sqlState))
    , message_(std::move(message))
    , detail_(std::move(detail))
    , hint_(std::move(hint))
{
}

QString DbError::fullText() const
{
    QString text = sqlState_.isEmpty() ? message_ : sqlState_ + QLatin1String(": ") + message_;
    if (!detail_.isEmpty())
        text += QLatin1Char('\n') + detail_;
    if (!hint_.isEmpty())
        text += QLatin1Char('\n') + hint_;
    return text;
}

DataError::DataError(const QString& message)
    : std::logic_error(message.toStdString())
{
}

} // namespace data

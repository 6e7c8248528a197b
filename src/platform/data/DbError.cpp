/*
 * Builds the data layer's exceptions and looks up rule messages for translation. DbError keeps the
 * server's SQL state, message, detail and hint: what() joins message and detail, and fullText()
 * also adds the state prefix and the hint. DataError carries a single message as a logic_error.
 * textoDaRegra translates a message in the "banco" context, where the listed refusal texts are
 * registered.
 */
#include "platform/data/DbError.h"

#include <QCoreApplication>

namespace data {

namespace {
// The newline goes in only when there is a detail, so message "X" with an empty detail gives just
// "X".
std::string composeWhat(const QString& message, const QString& detail)
{
    QString text = message;
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text.toStdString();
}
} // namespace

// The base is built before any member, so message and detail are still intact when composeWhat
// reads them, even though they are moved into the members afterwards.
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
    // An empty state leaves just the message; state "23505" with message "M" gives "23505: M".
    QString text = sqlState_.isEmpty() ? message_ : sqlState_ + QLatin1String(": ") + message_;
    if (!detail_.isEmpty())
        text += QLatin1Char('\n') + detail_;
    if (!hint_.isEmpty())
        text += QLatin1Char('\n') + hint_;
    return text;
}

// The fixed refusals of the database's rules (db/regras.sql) and the data layer's own fixed
// messages, for the translators.
[[maybe_unused]] const char* const kRecusasDoBanco[] = {
    QT_TRANSLATE_NOOP("banco", "A liberação não foi confirmada por um usuário com permissão, ou a confirmação expirou. "
                               "Confirme o login do supervisor novamente."),
    QT_TRANSLATE_NOOP("banco", "A Pesagem foi alterada ou cancelada em outra estação depois de listada. Consulte os dados novamente."),
    QT_TRANSLATE_NOOP("banco", "Usuário sem permissão para a empresa desta pesagem."),
    QT_TRANSLATE_NOOP("banco", "A justificativa da liberação deve ter de 10 a 1020 caracteres."),
    QT_TRANSLATE_NOOP("banco", "A empresa da pesagem não tem modelo de aviso de divergência de tara."),
    QT_TRANSLATE_NOOP("banco", "Usuário sem permissão para digitar o peso nesta categoria de pesagem."),
    QT_TRANSLATE_NOOP("banco", "Usuário sem permissão para incluir registros."),
    QT_TRANSLATE_NOOP("banco", "Usuário sem permissão para alterar registros."),
    QT_TRANSLATE_NOOP("banco", "Usuário sem permissão para excluir registros."),
    QT_TRANSLATE_NOOP("banco", "Operação não Permitida! Já existe uma pesagem aberta para este caminhão!"),
    QT_TRANSLATE_NOOP("banco", "Somente o técnico (valmo_admin) pode alterar a porta da balança."),
    // the data layer's own (UpdateConflict)
    QT_TRANSLATE_NOOP("banco", "O registro foi alterado ou excluído em outra estação. Consulte os dados novamente."),
};

QString textoDaRegra(const QString& mensagem)
{
    // The lookup uses the message's own UTF-8 text as the key; with no translation loaded, Qt
    // returns that same text.
    return QCoreApplication::translate("banco", mensagem.toUtf8().constData());
}

DataError::DataError(const QString& message)
    : std::logic_error(message.toStdString())
{
}

} // namespace data

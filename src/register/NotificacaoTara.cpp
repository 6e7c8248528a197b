#include "register/NotificacaoTara.h"

#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/text/FormatFloat.h"

#include <QCoreApplication>

namespace notificacao {
namespace {

// The sender: the database's rule, the one the queue writes with (the process's default sender
// first, then the addresses of the user's entity).
const char* const kSqlRemetente =
    "SELECT pkg_pesagem.remetente_notificacao(CAST(:ID_PROCESSO AS numeric), CAST(:USUARIO AS text)) AS REMETENTE_DEFAULT";

// The queue takes the module's notices only through its routine, which fills in the process,
// the sender (by the rule above), the company's addresses and subject, the login and the day,
// and the key (the weighing number as text, without decimals: "104"); the module gives the
// weighing and the message.
const char* const kSqlInserirNotificacao =
    "SELECT pkg_pesagem.enfileira_aviso_tara(CAST(:chave AS numeric), CAST(:codigo_empresa AS numeric), CAST(:mensagem AS text))";

} // namespace

QString montaMensagem(const QString& modelo, double diferenca, double taraVeiculo, double taraPesagem,
                      const QString& placa, const QString& motivo, const QLocale& locale)
{
    QString m = modelo;
    m.replace(QLatin1String("<DIFERENCA_TARA>"), text::formatGeneral(diferenca, locale), Qt::CaseInsensitive);
    m.replace(QLatin1String("<TARA_VEICULO>"), text::formatGeneral(taraVeiculo, locale), Qt::CaseInsensitive);
    m.replace(QLatin1String("<TARA_PESAGEM>"), text::formatGeneral(taraPesagem, locale), Qt::CaseInsensitive);
    m.replace(QLatin1String("<PLACA_VEICULO>"), placa, Qt::CaseInsensitive);
    m.replace(QLatin1String("<MOTIVO_LIBERACAO>"), motivo, Qt::CaseInsensitive);
    return m;
}

QVariant remetente(data::Connection& db, int idProcesso, const QString& usuario)
{
    data::Query q(db);
    q.setSql(QString::fromLatin1(kSqlRemetente));
    q.setParam(QStringLiteral("ID_PROCESSO"), idProcesso);
    q.setParam(QStringLiteral("USUARIO"), usuario.trimmed());
    q.open();
    return q.isEmpty() ? QVariant() : q.value(QStringLiteral("REMETENTE_DEFAULT"));
}

Resultado gerarNotify(data::Connection& db, const Dados& d, const QString& usuario)
{
    if (d.idAutoTexto.isNull() || d.idAutoTexto.toDouble() == 0)
        return Resultado::NadaAFazer;

    const QVariant de = remetente(db, kProcessoTara, usuario);
    if (de.isNull())
        return Resultado::SemRemetente;

    const QString mensagem = montaMensagem(d.modelo.toString(), d.diferenca, d.taraVeiculo, d.taraPesagem,
                                           d.placa, d.justificativa.toString());

    data::Transaction t(db);   // a savepoint inside the save's transaction
    data::Query q(db);
    q.setSql(QString::fromLatin1(kSqlInserirNotificacao));
    q.setParam(QStringLiteral("mensagem"), mensagem);
    q.setParam(QStringLiteral("chave"), d.idPesagem);
    q.setParam(QStringLiteral("codigo_empresa"), d.codigoEmpresa);
    try {
        q.exec();
        t.commit();
    } catch (const data::DbError& e) {
        if (e.isConnectionLost())
            throw;
        t.rollback();
        return Resultado::FalhaEnvio;
    }
    return Resultado::Enfileirada;
}

QString mensagemSemRemetente()
{
    return QCoreApplication::translate(
        "notificacao",
        "Email do Remetente não configurado para envio das Divergências de Taras, verifique as configurações no \"Notify\"!");
}

QString mensagemFalhaEnvio()
{
    return QCoreApplication::translate("notificacao", "Erro no Envio de Email!");
}

} // namespace notificacao

/*
 * Server-side steps for releasing a weighing with a divergence and for mailing its justification.
 * gravaLiberacao checks that a romaneio exists and records the release with its consent in one
 * transaction, while apresentaConsentimento submits a consent on its own. The mail helpers read
 * the company's account, collect the superiors' addresses and build the subject, and the server
 * renders the body from one of two SQL templates with bound values. argumentosEnviar then maps the
 * account and texts onto the library's argument list.
 */
#include "dialogs/JustificativaLiberacao.h"

#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

#include <QCoreApplication>

namespace justificativa {

bool justificativaValida(const QString& texto, int minimo)
{
    // The count is of UTF-16 units after trimming: "  ok  " with minimo 3 has 2 and fails.
    return texto.trimmed().size() >= minimo;
}

void gravaLiberacao(data::Connection& db, double idPesagem, const QVariant& versao, const QString& consentimento,
                    const QString& justificativa)
{
    // Both the romaneio check and the release run inside this transaction, and commit is reached
    // only when neither throws.
    data::Transaction transacao(db);
    data::Query listas(db);
    listas.setSql(QStringLiteral("SELECT 1 FROM VALMO_VEN.ROMANEIO WHERE ID_PESAGEM = CAST(:ID_PESAGEM AS numeric) LIMIT 1"));
    listas.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    listas.open();
    // A weighing with no romaneio is refused before the routine runs. The id is printed with no
    // decimals, so 1234.0 reads 1234.
    if (listas.isEmpty())
        throw data::DbError(QString(), QCoreApplication::translate("justificativa", "Nenhum romaneio está vinculado à Pesagem %1.")
                                           .arg(QString::number(idPesagem, 'f', 0)));
    data::Query q(db);
    q.setSql(QStringLiteral("SELECT /*PRG#8978*/ pkg_pesagem.libera_divergencia(CAST(:ID_PESAGEM AS numeric),"
                            " CAST(:VERSAO AS bigint), CAST(:JUSTIFICATIVA AS varchar), CAST(:CONSENTIMENTO AS uuid))"));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.setParam(QStringLiteral("VERSAO"), versao);
    q.setParam(QStringLiteral("JUSTIFICATIVA"), justificativa);
    // An empty consent is bound as NULL rather than as an empty string, which the uuid cast could
    // not convert.
    q.setParam(QStringLiteral("CONSENTIMENTO"), consentimento.isEmpty() ? QVariant() : QVariant(consentimento));
    // the routine holds the weighing as it was read (versao) until the commit
    try {
        q.exec();
    } catch (const data::DbError& e) {
        // A rule conflict from the routine means the weighing changed since versao was read. It
        // becomes an UpdateConflict of kind Modify, so the caller handles it like a concurrent
        // edit.
        if (e.isRuleConflict())
            throw data::UpdateConflict(data::UpdateSql::Kind::Modify, 0);
        throw;
    }
    transacao.commit();
}

void apresentaConsentimento(data::Connection& db, const QString& consentimento)
{
    data::Query q(db);
    q.setSql(QStringLiteral("SELECT pkg_pesagem.apresenta_consentimento(CAST(:CONSENTIMENTO AS uuid))"));
    // The same NULL mapping applies to an empty consent. The call runs on the connection as it is,
    // without a transaction of its own.
    q.setParam(QStringLiteral("CONSENTIMENTO"), consentimento.isEmpty() ? QVariant() : QVariant(consentimento));
    q.exec();
}

std::optional<ContaEmail> contaEmail(data::Connection& db, double codigoEmpresa)
{
    data::Query q(db);
    q.setSql(QStringLiteral("select codigo_empresa, host_pop, porta_pop, email, senha, host_smtp, porta_smtp,"
                            "       possui_conexao_segura_ssl, utiliza_autenticacao_servidor, gravar_senha_autenticacao"
                            "  from valmo.conta_email_empresa(CAST(:codigo_empresa AS numeric))"));
    q.setParam(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.open();
    // No account row for the company gives nothing, so a missing account is told apart from one
    // with empty fields.
    if (q.isEmpty())
        return std::nullopt;
    ContaEmail c;
    c.hostPop = q.value(QStringLiteral("host_pop")).toString();
    // toInt turns a NULL or non-numeric port into 0.
    c.portaPop = q.value(QStringLiteral("porta_pop")).toInt();
    c.email = q.value(QStringLiteral("email")).toString();
    c.senha = q.value(QStringLiteral("senha")).toString();
    c.hostSmtp = q.value(QStringLiteral("host_smtp")).toString();
    c.portaSmtp = q.value(QStringLiteral("porta_smtp")).toInt();
    c.sslSeguro = q.value(QStringLiteral("possui_conexao_segura_ssl")).toInt();
    c.autenticacao = q.value(QStringLiteral("utiliza_autenticacao_servidor")).toInt();
    return c;
}

QString destinatarios(data::Connection& db, const QString& usuario)
{
    data::Query q(db);
    // each address once, however many ways its entity is a superior of the user and however many
    // superiors share it (addresses compared without case and blanks), in the order first written
    q.setSql(QStringLiteral("select t.email from ("
                            "select distinct on (lower(replace(ee.email, ' ', ''))) trim(ee.email) as email, ee.id_entidade_email"
                            "  from valmo_ven.entidade_email ee"
                            " where ee.tipo_mail = 'PE'"
                            "   and trim(ee.email) <> ''"
                            "   and ee.id_entidade in (select s.id_entidade"
                            "                            from valmo_rh.funcionario s"
                            "                            join valmo_rh.funcionario_subordinado fs on fs.codigo_funcionario = s.codigo_funcionario"
                            "                            join valmo_rh.funcionario f on f.codigo_funcionario = fs.codigo_subordinado"
                            "                           where f.username = trim(:usuario))"
                            " order by lower(replace(ee.email, ' ', '')), ee.id_entidade_email) t"
                            " order by t.id_entidade_email"));
    q.setParam(QStringLiteral("usuario"), usuario);
    q.open();
    QString lista;
    // Every address is followed by ';', so a list that fits whole ends with ';'. left(255) may cut
    // it mid-address, and argumentosEnviar trims that back.
    for (q.first(); !q.eof(); q.next())
        lista += q.value(0).toString() + QLatin1Char(';');
    return lista.left(255);
}

QString assunto(const TDadosJustificativa& d)
{
    // Type 'T' is a tare divergence, named by the truck's plate; any other type is a romaneio
    // weight divergence.
    if (d.tipo == QLatin1Char('T'))
        return QString::fromUtf8("Divergência de Tara do caminhão ") + d.placa;
    return QString::fromUtf8("Liberação Romaneio ") + d.romaneio + QString::fromUtf8(" com divergência de peso");
}

// Oracle's '||' skips NULLs; concat() does the same here, so a missing value leaves a gap, not an
// empty body. Every value is a bound parameter.
QString modeloCorpoPeso()
{
    // The server renders the text: to_char formats each number, translate swaps the period it
    // writes for the :decimal character, and chr(13) breaks the lines.
    return QString::fromUtf8(
        "concat('Em ', to_char(CAST(:data AS timestamp), 'dd/mm/yyyy hh24:mi:ss'), ' o usuário ', CAST(:usuario AS text),\n"
        "       ', liberou para faturamento o romaneio ', CAST(:romaneio AS text),\n"
        "       ' que apresenta uma diferença de pesagem no Balanção de ',\n"
        "       translate(to_char(CAST(:diferenca AS numeric), '999999.999'), '.', CAST(:decimal AS text)),\n"
        "       ' kg. ', chr(13),\n"
        "       chr(13),\n"
        "       'Peso Balanção:     ', to_char(CAST(:balancao AS numeric), '999999'), ' kg ', chr(13),\n"
        "       'Peso Carregamento: ', translate(to_char(CAST(:carregamento AS numeric), '999999.999'), '.', CAST(:decimal AS text)),\n"
        "       ' kg ', chr(13),\n"
        "       chr(13),\n"
        "       'Justificativa da liberação: ', CAST(:justificativa AS text), chr(13),\n"
        "       chr(13),\n"
        "       'Para maiores detalhes sobre as diferenças apresentadas, utilizar o  ',\n"
        "       '\"Relatório de Divergências Balanção X Carregamento\"')");
}

QString modeloCorpoTara()
{
    // The tare template has no :decimal parameter, since its numbers are formatted without
    // decimals.
    return QString::fromUtf8(
        "concat('Em ', to_char(CAST(:data AS timestamp), 'dd/mm/yyyy hh24:mi:ss'), ' o usuário ', CAST(:usuario AS text),\n"
        "       ', pesou o caminhão ', CAST(:placa AS text), ' com diferença de tara referente a última pesagem.', chr(13),\n"
        "       chr(13),\n"
        "       'Tara Anterior:  ', to_char(CAST(:tara_anterior AS numeric), '99999'), ' kg ', chr(13),\n"
        "       'Data Pesagem:   ', to_char(CAST(:data_anterior AS timestamp), 'dd/mm/yyyy'), chr(13),\n"
        "       'Tara Atual:     ', to_char(CAST(:tara_atual AS numeric), '99999'), ' kg ', chr(13),\n"
        "       'Diferença:      ', to_char(CAST(:diferenca AS numeric), '99999'), ' kg ', chr(13),\n"
        "       'Limite Maior:   ', to_char(CAST(:limite_maior AS numeric), '99999'), ' kg ', chr(13),\n"
        "       'Limite Menor:   ', to_char(CAST(:limite_menor AS numeric), '99999'), ' kg ', chr(13),\n"
        "       chr(13),\n"
        "       'Justificativa da diferença: ', CAST(:justificativa AS text), chr(13),\n"
        "       chr(13),\n"
        "       'Para maiores detalhes sobre as diferenças apresentadas, utilizar o  ',\n"
        "       '\"Relatório de Divergências Tara de Caminhões\"')");
}

QString corpoEmail(data::Connection& db, const QString& modelo, const TDadosJustificativa& d, const QDateTime& data,
                   const QLocale& locale)
{
    data::Query q(db);
    // The template is spliced into the SQL as an expression named corpo. Only the values are
    // parameters; the template text itself is not.
    q.setSql(QStringLiteral("select ") + modelo + QStringLiteral(" corpo"));
    // :decimal is bound only when the template uses it, as the weight template does and the tare
    // one does not.
    if (modelo.contains(QLatin1String(":decimal"), Qt::CaseInsensitive))
        q.setParam(QStringLiteral("decimal"), locale.decimalPoint());
    q.setParam(QStringLiteral("data"), data);
    q.setParam(QStringLiteral("usuario"), d.usuario);
    q.setParam(QStringLiteral("diferenca"), d.diferenca);
    q.setParam(QStringLiteral("justificativa"), d.strJustificativa);
    if (d.tipo == QLatin1Char('T')) {
        q.setParam(QStringLiteral("placa"), d.placa);
        q.setParam(QStringLiteral("tara_anterior"), d.pesagem1);
        // An invalid date for the last weighing goes as NULL, leaving a gap in the tare body
        // instead of a date.
        q.setParam(QStringLiteral("data_anterior"), d.ultimaPesagem.isValid() ? QVariant(d.ultimaPesagem) : QVariant());
        q.setParam(QStringLiteral("tara_atual"), d.pesagem2);
        q.setParam(QStringLiteral("limite_maior"), d.limiteMaior);
        q.setParam(QStringLiteral("limite_menor"), d.limiteMenor);
    } else {
        q.setParam(QStringLiteral("romaneio"), d.romaneio);
        q.setParam(QStringLiteral("balancao"), d.pesagem1);
        q.setParam(QStringLiteral("carregamento"), d.pesagem2);
    }
    q.open();
    // No row gives an empty body.
    return q.isEmpty() ? QString() : q.value(QStringLiteral("corpo")).toString();
}

} // namespace justificativa

namespace justificativa {

envio::ArgumentosEnviar argumentosEnviar(const ContaEmail& conta, const QString& destinatarios, const QString& assunto,
                                         const QString& corpo)
{
    envio::ArgumentosEnviar a;
    a.hostPop = conta.hostPop;
    a.portaPop = conta.portaPop;
    a.usuarioPop = conta.email;
    a.senhaPop = conta.senha;
    a.hostSmtp = conta.hostSmtp;
    a.portaSmtp = conta.portaSmtp;
    a.usuarioSmtp = conta.email;
    a.senhaSmtp = conta.senha;
    a.remetente = conta.email;
    a.nomeRemetente = QString();
    // a list cut at 255 characters may end inside an address: only whole addresses are sent, so
    // a fragment (maria@valmo.com of maria@valmo.com.br) never receives the release
    a.destinatarios = destinatarios.endsWith(QLatin1Char(';')) ? destinatarios
                                                                : destinatarios.left(destinatarios.lastIndexOf(QLatin1Char(';')) + 1);
    a.assunto = assunto;
    a.copia = QString();
    a.corpo = corpo;
    a.autenticacao = conta.autenticacao;
    a.ssl = conta.sslSeguro;
    // Plain text suits the body's chr(13) line breaks. Read confirmation is off and the
    // certificate check is on.
    a.tipoConteudo = QStringLiteral("text/plain");
    a.confirmacaoLeitura = 0;
    a.verificaCertificado = 1;
    return a;
}

} // namespace justificativa

#pragma once

#include "platform/data/Connection.h"

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// The divergence justification: what the release dialog shows, writes and mails. No widgets here:
// the dialogs call these, and the tests run them against the database.
namespace justificativa {

// The dialog's input, filled by the caller before showing it; strJustificativa is the dialog's answer.
struct TDadosJustificativa {
    double codigoEmpresa = 0;
    QChar tipo = QLatin1Char('P');   // 'P' load-list weight divergence, 'T' truck tare divergence
    double idPesagem = 0;
    double pesagem1 = 0;             // P: net weight on the scale; T: previous tare (kg)
    double pesagem2 = 0;             // P: shipped weight of the load lists; T: current tare (kg)
    double diferenca = 0;
    double limiteMenor = 0;
    double limiteMaior = 0;
    QString romaneio;                // P: the weighing's load-list numbers
    QDateTime ultimaPesagem;         // T: date of the previous weighing
    QString placa;
    QString strMensagem;             // shown across the top of the dialog
    QString usuario;                 // the confirmed supervisor
    QString consentimento;           // P: the supervisor's consent, from the login dialog
    QString strJustificativa;
    QVariant versaoPesagem;          // P: the weighing's row version as it was listed (VERSAO_LINHA)
};

// Shortest justifications accepted (trimmed text): an item's and a release's.
inline constexpr int kMinimoItem = 15;
inline constexpr int kMinimoLiberacao = 10;
// Longest release justification (the load list's column).
inline constexpr int kMaximoLiberacao = 1020;

// The trimmed text has at least minimo characters (blanks inside count, around it they do not).
bool justificativaValida(const QString& texto, int minimo);

// Stamps the release on every load list of the weighing (date from the server, the supervisor
// who consented, the justification as typed) through pkg_pesagem.libera_divergencia, in one
// transaction, only while the weighing is as it was read (versao, its row version): a weighing
// saved again at another station meanwhile (its difference rewritten) raises
// data::UpdateConflict and nothing is released. The database names the supervisor from the
// consent (the login dialog's), and refuses a missing, spent or expired one. Raises DbError when
// the weighing has no load list left to stamp: a release written nowhere is not reported as done.
void gravaLiberacao(data::Connection& db, double idPesagem, const QVariant& versao, const QString& consentimento,
                    const QString& justificativa);

// Presents the supervisor's consent (the login dialog's) to this session: the next trip
// justified in this session spends it (the database refuses a justification without one).
void apresentaConsentimento(data::Connection& db, const QString& consentimento);

// The company's outgoing mail account, read through valmo.conta_email_empresa (only the
// session's company, only for a login that may work with it). None: no e-mail.
struct ContaEmail {
    QString hostPop;
    int portaPop = 0;
    QString email;
    QString senha;
    QString hostSmtp;
    int portaSmtp = 0;
    int sslSeguro = 0;        // possui_conexao_segura_ssl
    int autenticacao = 0;     // utiliza_autenticacao_servidor
};
std::optional<ContaEmail> contaEmail(data::Connection& db, double codigoEmpresa);

// The 'PE' addresses of the releasing user's superiors, each followed by ";", cut at 255
// characters; empty when there is none.
QString destinatarios(data::Connection& db, const QString& usuario);

// The subject of the mode's message.
QString assunto(const TDadosJustificativa& d);

// The body templates (SQL expressions over the mode's parameters) that the dialog keeps in its
// hidden memos, and the body the database makes of one: "select " + template + " corpo".
// Lines end with CR alone. Decimal numbers are written with the decimal character of the locale
// (:decimal), as the windows show them: a Brazilian reader takes "700.000 kg" for 700 tonnes.
QString modeloCorpoPeso();
QString modeloCorpoTara();
QString corpoEmail(data::Connection& db, const QString& modelo, const TDadosJustificativa& d, const QDateTime& data,
                   const QLocale& locale = QLocale());

} // namespace justificativa

#include "dialogs/EnvioEmail.h"

namespace justificativa {

// Enviar's arguments for the release e-mail: the account for the POP and SMTP logins and as the
// sender, the recipients (the whole addresses of a list cut at 255 characters), subject and
// body; plain text, no read receipt, the server's certificate checked.
envio::ArgumentosEnviar argumentosEnviar(const ContaEmail& conta, const QString& destinatarios, const QString& assunto,
                                         const QString& corpo);

} // namespace justificativa

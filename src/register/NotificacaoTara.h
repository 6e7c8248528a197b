#pragma once

#include "platform/data/Connection.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// The tare divergence notice: one row queued in valmo.notificacao for the logistics staff when a
// weighing is saved with a weighed tare off the vehicle's registered tare. A separate sender
// process delivers the queue; nothing here sends mail or talks to the user. The register's
// after-post rule calls gerarNotify inside the save's transaction and shows the messages below.
namespace notificacao {

// The notices of this kind belong to notification process 5.
inline constexpr int kProcessoTara = 5;

// Replaces the placeholders <DIFERENCA_TARA>, <TARA_VEICULO>, <TARA_PESAGEM>, <PLACA_VEICULO>,
// <MOTIVO_LIBERACAO> everywhere, case-insensitively; numbers in general number format.
QString montaMensagem(const QString& modelo, double diferenca, double taraVeiculo, double taraPesagem,
                      const QString& placa, const QString& motivo, const QLocale& locale = QLocale());

// The sender: the process's default sender, else an address of the user's entity (user names
// compared trimmed); Null when there is none. A NULL default counts as none.
QVariant remetente(data::Connection& db, int idProcesso, const QString& usuario);

struct Dados {
    QVariant idAutoTexto;       // Q_ParametrosVenda ID_AUTO_TEXTO_TARA_LOGISTICA
    QVariant destinatario;      // EMAIL_DEST_TARA_LOGISTICA
    QVariant assunto, modelo;   // ASSUNTO, MENSAGEM of the template
    QVariant idPesagem, codigoEmpresa;
    QString placa;
    QVariant justificativa;     // JUSTIFICATIVA_TARA
    double taraVeiculo = 0, taraPesagem = 0, diferenca = 0;
};

enum class Resultado { NadaAFazer, SemRemetente, Enfileirada, FalhaEnvio };

// Queues the notice:
// - NadaAFazer when the company has no template (idAutoTexto 0 or NULL): nothing is read or written;
// - SemRemetente when no sender is configured (the caller warns and stops the save);
// - Enfileirada: one row in valmo.notificacao written by pkg_pesagem.enfileira_aviso_tara (a key
//   from valmo.sq_notificacao, the creation date of the server without time, the session user,
//   type 'E', process 5, the sender, the company's addresses and the template's subject, not
//   sent, table NULL, the weighing number as key); the module gives only the message;
// - FalhaEnvio when the queue refuses it (the caller only warns).
// Works in a savepoint of the caller's open transaction (the save's: the notice goes or stays
// with it), or in a transaction of its own when none is open. A refused notice is undone alone
// and leaves the caller's transaction usable; a lost connection propagates.
Resultado gerarNotify(data::Connection& db, const Dados& d, const QString& usuario);

QString mensagemSemRemetente();   // "Email do Remetente não configurado ... \"Notify\"!"
QString mensagemFalhaEnvio();     // "Erro no Envio de Email!"

} // namespace notificacao

#pragma once

// The register's notice of weighings that other stations saved, cancelled or deleted while the
// operator looks at the list: it counts the changed weighings of one company and says how many
// (alteracoes); the window shows textoAviso(n) in its status area and calls zera() right before
// it reads the list again. It never touches the list itself. No widget code.
//
// - It listens on a connection of its own (PostgreSQL LISTEN on the channel the weighing table's
//   trigger notifies, db/notify.sql), opened with the session's own parameters (PQconninfo: host,
//   port, database, user, password when the session was given one, else the PG environment or
//   the password file). The session's handle, which its owner reads, is never used to listen.
// - Nothing blocks: the connection is made, LISTEN is sent and notifications are read as the
//   socket becomes ready (QSocketNotifier); every read runs through the error guard.
// - A notification sent by one of "our" backends (the session's, see liga and
//   adicionaPidProprio) is a change of this station and is not counted; neither is one of
//   another company. A weighing changed several times counts once until zera().
// - No listening connection (cannot be made, refused, dropped): no notice, no message, no error;
//   the count so far stays. A dropped or refused connection is tried again every
//   intervaloReconexao ms (30 s by default; 0: never); changes made meanwhile are not heard.

#include "platform/data/Connection.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

class QSocketNotifier;

namespace registro {

class AvisoOutrasEstacoes : public QObject {
    Q_OBJECT
public:
    // Desligado: no listening connection; Conectando: being made (LISTEN not confirmed yet);
    // Ativo: listening.
    enum class Estado { Desligado, Conectando, Ativo };
    Q_ENUM(Estado)

    static constexpr const char* kCanal = "valmo_pesagem";
    static constexpr int kIntervaloReconexaoPadrao = 30000;

    explicit AvisoOutrasEstacoes(QObject* parent = nullptr);
    ~AvisoOutrasEstacoes() override;

    // Starts listening (again) on a new connection made with the parameters of the session's
    // handle; the handle is only read here, never kept. The session's backend becomes the one
    // "ours" (the pids given before are forgotten). A null handle, or a session without a bound
    // handle, leaves the notice off.
    void liga(PGconn* sessao);
    void liga(data::Connection& sessao);
    // Closes the listening connection and forgets its parameters; the count stays.
    void desliga();

    // The company whose weighings are counted; a new company starts the count anew.
    void setEmpresa(int codigoEmpresa);
    std::optional<int> empresa() const { return empresa_; }

    // Backends whose changes are this station's own (PQbackendPID of each session that saves).
    void adicionaPidProprio(int pid);
    void setPidsProprios(const QSet<int>& pids);
    const QSet<int>& pidsProprios() const { return pidsProprios_; }

    void setIntervaloReconexao(int ms);
    int intervaloReconexao() const { return intervaloReconexao_; }

    // Forgets the changes heard so far, also those already received and not yet read: call it
    // right before the list is read again.
    void zera();
    int contagem() const { return int(alteradas_.size()); }
    // The numbers (id_pesagem) of the weighings counted.
    const QSet<QString>& pesagens() const { return alteradas_; }

    Estado estado() const { return estado_; }
    // The listening connection's backend pid; 0 while there is none.
    int pidEscuta() const;

    // The status area's text for n changed weighings.
    static QString textoAviso(int n);

signals:
    // The number of changed weighings, whenever it changes (0 after zera or a new company).
    void alteracoes(int n);
    void estadoMudou(registro::AvisoOutrasEstacoes::Estado estado);

private:
    enum class Fase { Nenhuma, Conectando, Enviando, Escutando, Ativa };

    void conecta();
    void passo();
    void avancaConexao();
    void vigia(bool escrita);
    void envia();
    void le(bool descarta);
    bool conta(const PGnotify& aviso);
    void perde();
    void fecha();
    void setEstado(Estado estado);
    void zeraContagem();

    std::vector<QByteArray> chaves_, valores_;
    PGconn* conn_ = nullptr;
    Fase fase_ = Fase::Nenhuma;
    Estado estado_ = Estado::Desligado;
    QSocketNotifier* vigia_ = nullptr;   // child of this object
    QTimer reconexao_;
    int intervaloReconexao_ = kIntervaloReconexaoPadrao;
    std::optional<int> empresa_;
    QSet<int> pidsProprios_;
    QSet<QString> alteradas_;
};

} // namespace registro

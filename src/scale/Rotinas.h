#pragma once

// The scale routines unit: station parameters, the model-specific reader, the serial and TCP
// link to the indicator, the port file and the text helpers. Including this header gives all
// of it; the pieces live in their own headers.
//
// No routine here blocks the event loop. Where the link waits (250 ms before a TCP socket
// reopens, 300 + 300 ms before a TCP connection is judged, up to 31 polls of 4 ms per serial
// port probed) the routine returns at once and goes on from a timer, keeping the order and
// timing of the waits; what the caller did after the wait goes into a continuation
// (`concluido`), which runs from the event loop through the error guard. The timers belong to
// the port or socket, so closing or destroying the component ends a pending wait.

#include "scale/LeituraBalanca.h"
#include "scale/LeituraPeso.h"
#include "scale/Parametros.h"
#include "scale/PortaSerial.h"
#include "scale/SocketCliente.h"
#include "scale/Texto.h"
#include "scale/U_RotinaBalanca.h"

#include <QObject>
#include <QString>

#include <functional>

namespace data {
class Connection;
}

namespace scale {

// Caption of the link's message boxes.
QString captionAdvertencia();   // ".:: Advertência ::.", in the active language

// The module's temporary folder: QDir::tempPath() + "/NORVALIA/", created with its parents.
QString pastaTemporariaModulo();

// Stores the port's settings into the INI file pasta + arquivo (an empty or blank pasta means
// the module's temporary folder). Writing errors are ignored.
void salvaConfiguracaoPorta(const ComPort& porta, const QString& pasta, const QString& arquivo);
// Loads the port's settings from that INI file (missing file or keys keep the settings).
void carregaConfiguracaoPorta(ComPort& porta, const QString& pasta, const QString& arquivo);

// Serial port: closes it, applies the station's settings (or "PORT.INI" of the temporary folder
// when the station has no parameters) and opens it when PortaComunicacao names a port that
// exists. True when it opened. An absent or busy port shows "Porta de Comunicação
// parametrizada "NAME" não existe ou está indisponível."; other serial errors are swallowed.
bool abrePortaBalanca(ComPort& porta, const TParametrizacaoPeriferico& parametros);
// TCP socket: closes it and, 250 ms later, starts connecting to balancaIP:balancaIpPorta (the
// read framing follows CaracterInicio/CaracterFim). Always false; the caller judges the
// connection with verificaConexaoBalanca. An open that fails shows "Não foi possível abrir a
// porta de comunicação "HOST:PORT" and the error's text on a second line.
bool abrePortaBalanca(ClientSocket& socket, const TParametrizacaoPeriferico& parametros);
// Either of the above, by the component's kind; any other component (or none) shows
// "Dispositivo desconhecido." / "Entre em contato com o suporte técnico!" and gives false.
bool abrePortaBalanca(QObject* componente, const TParametrizacaoPeriferico& parametros);

// Serial port that is open: stores "PORT.INI" in the temporary folder, clears the buffers and
// closes it (a port probe in progress ends too); a lost port is no longer lost. TCP socket:
// disconnects and closes it (a pending open is dropped). Anything else: nothing. Never throws.
void fechaPortaBalanca(QObject* componente);

// After the port was lost (ComPort::linkLost): opens it again, with the name and settings it
// had (a name found by detection included), when its device is back. Quiet: no message, true
// when the port is open afterwards, false while the device is still away (try again later).
bool reabrePortaBalanca(ComPort& porta);

// The device the name resolves to exists and can be opened for reading and writing, exclusively
// (the existence test; the component is not configured by it).
bool portaSerialExiste(const QString& nome);

// Judges the TCP connection 300 ms + 300 ms after its open started (after a pending open of
// abrePortaBalanca runs): active gives true; otherwise the message "Porta de Comunicação
// parametrizada "HOST:PORT" não existe ou está indisponível." and false. The result goes to
// concluido. A socket closed before the judgement (its window closed) is not judged: no message,
// concluido does not run.
void verificaConexaoBalanca(ClientSocket& socket, std::function<void(bool)> concluido = {});

// Automatic port search, only when detectar_porta_serial = 1 (otherwise concluido runs at
// once): probes the port the component has now, then COM1 to COM20 until one answers. None:
// the warning "Atenção! Balança não localizada! ..." and the port stays on COM20. A "COM" name
// that answered and differs from PortaComunicacao is written to the station's item
// (gravaPortaSerialParametro). The port stays open on the name that answered. db must outlive
// the search; concluido runs when it ends normally (a database error goes to the error guard).
void detectaPortaSerialBalanca(data::Connection& db, const TParametrizacaoPeriferico& parametros, ComPort& porta,
                               std::function<void()> concluido = {});

// Closes the port, names it nome and opens it; then up to 31 times waits 4 ms and reads up to
// 1024 characters, stopping at the first text. resultado receives what was read (empty when
// nothing came or the port failed). The port is left open.
void testaPortaSerial(ComPort& porta, const QString& nome, std::function<void(const QString&)> resultado);

// Writes the port name into the station's parameter item (nothing for a blank name). Only a
// technician's login may change a station's port: at another login's station the database
// refuses, and the port found serves this opening alone (false, nothing written). Any other
// database error propagates.
bool gravaPortaSerialParametro(data::Connection& db, const TParametrizacaoPeriferico& parametros, const QString& porta);

// The message texts of the link.
QString mensagemPortaIndisponivel(const QString& porta);
QString mensagemSocketIndisponivel(const QString& host, int porta);
QString mensagemFalhaAbertura(const QString& host, int porta, const QString& erro);
QString mensagemDispositivoDesconhecido();
QString mensagemBalancaNaoLocalizada();

} // namespace scale

#pragma once

#include <libpq-fe.h>

#include <QString>

// The module's life as the host drives it: loaded (startup), bound to the host's session
// (DBSync), the register opened (Ex_F_Balancao), released (LibExit). The exported C functions
// call these; tests call them directly.
namespace modulo {

// Creates the module-wide instances; creates a QApplication first when the host has none,
// leaving the process's C locale as the host had it. Where Qt could not open a window (no
// display), creates nothing, tells the host on its standard error and returns false: the entry
// points then do nothing.
bool startup();

// Why Qt could not open windows in this process (empty when it can).
QString motivoSemTela();

// Binds the session database to the host's handle, takes the host's parameters and language,
// and installs the error window as the handler of every error that reaches an entry point.
void dbSync(PGconn* hostHandle);

// Opens the weighing register: modally after the clock check, or non-modally.
void exibeBalanca(bool modal);

// Frees the module-wide instances (and the QApplication the module created, if any).
void libExit();

// The window shown when the clocks differ by more than 3 hours.
inline constexpr const char* kMensagemRelogio = "Data/hora do servidor é muito diferente do computador local.";

} // namespace modulo

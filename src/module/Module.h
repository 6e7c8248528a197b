#pragma once

#include <libpq-fe.h>

// The module's life as the host drives it: loaded (startup), bound to the host's session
// (DBSync), the register opened (Ex_F_Balancao), released (LibExit). The exported C functions
// call these; tests call them directly.
namespace modulo {

// Creates the module-wide instances; creates a QApplication first when the host has none.
void startup();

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

// The library's exported entry points, with C linkage, as the host calls them. No exception
// leaves them: failures go to the module's error window (or an error box before binding).
#include "module/Module.h"

#include "platform/widgets/Guard.h"

#define BALANCA_EXPORT extern "C" __attribute__((visibility("default")))

// Runs when the library is loaded.
__attribute__((constructor)) static void balancaCarregada()
{
    ui::guarded([] { modulo::startup(); });
}

// DBSync(ignored, host database handle, ignored)
BALANCA_EXPORT void DBSync(void*, PGconn* handle, void*)
{
    ui::guarded([&] { modulo::dbSync(handle); });
}

// Ex_F_Balancao(ignored, flag): only the low byte of the flag counts; non-zero means modal.
BALANCA_EXPORT void Ex_F_Balancao(void*, unsigned int flag)
{
    ui::guarded([&] { modulo::exibeBalanca((flag & 0xFF) != 0); });
}

BALANCA_EXPORT void LibExit()
{
    ui::guarded([] { modulo::libExit(); });
}

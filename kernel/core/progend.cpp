// The end of the program.
#include "kernel/core/progend.h"

#include <cstdlib>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/basic/timer.h"

namespace {
void (*gRelease)() = nullptr;
}  // namespace

void SetAtExitRelease(void (*release)()) { gRelease = release; }

void QuitProgram(int32_t status)
{
    BlockScreenUpdate();
    RunQuitCallbacksToEnd();
    ZrPumpMessages(nullptr);
    if (status != 0) std::exit(status);
    // The windows go before the tables: their destroy handlers still find everything they use.
    ZrQuit();
    if (IsDeveloper()) FreeAllAtExit();
    FreeEnvValues();
    FreeHomeDirs();
    std::exit(0);
}

void FreeAllAtExit()
{
    if (gRelease) gRelease();
}

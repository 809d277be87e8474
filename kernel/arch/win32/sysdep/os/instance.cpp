// The program's module handle and show command as the entry received them.
#include "kernel/arch/win32/sysdep/os/instance.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

namespace {

HINSTANCE gInstance;
int gShowCommand = SW_SHOWDEFAULT;

}  // namespace

void ZrSetProgramInstance(ZrInstance instance, int showCommand)
{
    gInstance = reinterpret_cast<HINSTANCE>(instance);
    gShowCommand = showCommand;
}

ZrInstance ZrGetProgramInstance() { return reinterpret_cast<ZrInstance>(gInstance); }
int ZrGetShowCommand() { return gShowCommand; }

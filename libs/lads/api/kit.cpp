// Entry points: start and end of the kit, journal, version, memory, controls, callbacks, files and
// pictures.
#include <cstdlib>

#include "libs/lads/api/guard.h"
#include "libs/lads/core/controls.h"
#include "libs/lads/core/files.h"
#include "libs/lads/core/handles.h"
#include "libs/lads/core/image.h"
#include "libs/lads/core/journal.h"
#include "libs/lads/core/progress.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/lads.h"
#include "libs/lads/render/crew.h"
#include "libs/lads/scene/store.h"

using namespace lads;

LADS_API void LiInstallModules(unsigned char)
{
    Quietly([&] {
        // A repeated call ends here, so a running session and its scene are not started a second
        // time. The entry returns nothing, and Quietly swallows what is thrown, so the program
        // gets no word of a failure from it.
        if (IsInstalled()) return;
        InstallSession();
        StartScene();
    });
}

LADS_API LtStatus LiZrTerminate(void)
{
    return Status([&] {
        // Ending a kit that is not installed touches nothing and says so in the status.
        if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
        // The drivers' hook is optional. It runs first, while session, scene, controls and images
        // still stand, so a driver can still reach them as it shuts down.
        if (const DriverHooks& d = GetDriverHooks(); d.terminate) d.terminate();
        // The workers go before the session and the scene do; keep this order, as the later steps
        // take away what rendering works on. Something thrown at one step skips the steps after
        // it, and the answer is then LI_STATUS_MEMORY.
        Crew::ReleaseWorkers();
        TerminateSession();
        EndScene();
        ResetControls();
        ResetCallbacks();
        ClearImages();
        return LI_STATUS_OK;
    });
}

LADS_API void LiJournalText(const char* text)
{
    Quietly([&] { JournalText(text); });
}

LADS_API void LiJournalEnd(void)
{
    Quietly([&] { JournalEnd(); });
}

LADS_API const char* LiVersionString(uint32_t)
{
    // The text is a literal that lasts as long as the program: the caller neither frees it nor
    // passes it to LiDeallocate.
    return "Dravik lads 1.0 (LightWorks kit interface 7.5, our own rendering kit)";
}

// malloc(0) may answer null, which a caller would take for a lack of memory. Asking for 1 byte
// instead of 0 leaves null with that one meaning.
LADS_API void* LiAllocate(uint32_t bytes) { return std::malloc(bytes ? bytes : 1); }

// Takes blocks from LiAllocate, so that malloc and free come from the same C runtime even if the
// program uses another. Null does nothing.
LADS_API void LiDeallocate(void* block) { std::free(block); }

LADS_API LtStatus LiControlSet(uint32_t control, const LiTypedValue* value)
{
    return Status([&] {
        return IsInstalled() ? SetControl(control, value) : LtStatus(LI_STATUS_NOT_INITIALISED);
    });
}

LADS_API LtStatus LiControlGet(uint32_t control, LiTypedValue* value)
{
    return Status([&] {
        // Without an installed kit GetControl is not called, so `value` keeps what the caller had
        // in it.
        return IsInstalled() ? GetControl(control, value) : LtStatus(LI_STATUS_NOT_INITIALISED);
    });
}

LADS_API LtStatus LiCallBackSet(uint32_t kind, LtFunc function)
{
    return Status([&] {
        return IsInstalled() ? SetCallBack(kind, function) : LtStatus(LI_STATUS_NOT_INITIALISED);
    });
}

LADS_API LtStatus LiProgressControlSet(uint32_t module, uint32_t control, const LiTypedValue* value)
{
    return Status([&] {
        return IsInstalled() ? SetProgressControl(module, control, value)
                             : LtStatus(LI_STATUS_NOT_INITIALISED);
    });
}

LADS_API const char* LiModuleString(uint32_t module) { return ModuleText(module); }

LADS_API const char* LiProgressGetProcessString(uint32_t module, uint32_t process)
{
    return ProcessText(module, process);
}

LADS_API LtHandle LiFileOpen(const char* name, uint32_t mode)
{
    // Handle 0 is the answer when something is thrown, so it cannot serve as a valid file.
    return Answer([&] { return OpenFile(name, mode); });
}

LADS_API LtStatus LiFileClose(LtHandle file)
{
    return Status([&] { return CloseFile(file); });
}

LADS_API LtHandle LiImageRead(const char* name)
{
    return Answer([&] { return ReadImageHandle(name); });
}

LADS_API LtStatus LiImageDestroy(LtHandle image)
{
    return Status([&] { return DestroyImageHandle(image); });
}

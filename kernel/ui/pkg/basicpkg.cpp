// The package base class's defaults of the kernel's middle.
#include "kernel/ui/pkg/basicpkg.h"

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/core/io.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/prefs.h"

ZR_SOURCE_NAME("kernel/class/pkg/basicpkg");

namespace {

// The title slot is handed a bare pointer without a size, so whoever calls it must pass a buffer
// of at least this many characters.
constexpr int32_t kTitleBuffer = 260;

// Answers 0 for a command that was not registered. The slots below fetch the command table at each
// call, so a command registered after the class was filled still takes effect.
intptr_t Run(intptr_t (*command)()) { return command ? command() : 0; }

intptr_t OpenSlot(PkgObject*) { return Run(GetKernelPkgCommands().open); }
intptr_t SaveSlot(PkgObject*) { return Run(GetKernelPkgCommands().save); }
intptr_t SaveAsSlot(PkgObject*) { return Run(GetKernelPkgCommands().saveAs); }
intptr_t NewSlot(PkgObject*) { return Run(GetKernelPkgCommands().newDrawing); }
intptr_t ArchiveSlot(PkgObject*) { return Run(GetKernelPkgCommands().createArchive); }
// Without a chooser the folder buffer stays untouched and the answer is 0.
intptr_t UnpackSlot(PkgObject*, char* folder)
{
    auto choose = GetKernelPkgCommands().chooseUnpackFolder;
    return choose ? choose(folder) : 0;
}
intptr_t StatusTextSlot(PkgObject*)
{
    if (auto set = GetKernelPkgCommands().setPackageStatusText) set("");
    return 0;
}

char* TitleSlot(PkgObject*, char* buffer) { return FormatMainTitle(buffer, kTitleBuffer); }

intptr_t LanguagesSlot(PkgObject*)
{
    OfferStandardLanguages();
    return 0;
}

intptr_t FileLocationsSlot(PkgObject*)
{
    RegisterDefaultFileLocations();
    return 0;
}

// Each function must keep the parameters its slot is called with: unpacking and the title take a
// buffer besides the package.
void FillKernelPkgSlots(PkgClass* c)
{
    SetPkgSlot(c, kSlotOpen, &OpenSlot);
    SetPkgSlot(c, kSlotSave, &SaveSlot);
    SetPkgSlot(c, kSlotSaveAs, &SaveAsSlot);
    SetPkgSlot(c, kSlotCreateArchive, &ArchiveSlot);
    SetPkgSlot(c, kSlotUnpackArchive, &UnpackSlot);
    SetPkgSlot(c, kSlotStatusText, &StatusTextSlot);
    SetPkgSlot(c, kSlotTitle, &TitleSlot);
    SetPkgSlot(c, kSlotLanguages, &LanguagesSlot);
    SetPkgSlot(c, kSlotNew, &NewSlot);
    SetPkgSlot(c, kSlotUserPathPrefs, &FileLocationsSlot);
}

}  // namespace

void RegisterKernelPkgDefaults()
{
    // Only hands over the two functions; the pages and slots are filled when the package layer
    // makes its class.
    SetBasicPkgCompletion({&RegisterKernelControlPanelTabs, &FillKernelPkgSlots});
}

char* FormatMainTitle(char* buffer, int32_t size)
{
    const char* title = GetRs("ZR", "MainTitle");
    // The version is held in hundredths, so 1234 reads "12.34"; dividing by 100.0 rather than 100
    // keeps the fraction.
    mSafeSPrintfN(buffer, size, "%s %.2f", title ? title : "", GetDrawingFileVersion() / 100.0);
    return buffer;
}

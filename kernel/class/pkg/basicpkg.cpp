// The package base class's defaults of the class layer.
#include "kernel/class/pkg/basicpkg.h"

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

constexpr int32_t kTitleBuffer = 260;

KernelPkgCommands gCommands {};

intptr_t Run(intptr_t (*command)()) { return command ? command() : 0; }

intptr_t OpenSlot(PkgObject*) { return Run(gCommands.open); }
intptr_t SaveSlot(PkgObject*) { return Run(gCommands.save); }
intptr_t SaveAsSlot(PkgObject*) { return Run(gCommands.saveAs); }
intptr_t NewSlot(PkgObject*) { return Run(gCommands.newDrawing); }
intptr_t ArchiveSlot(PkgObject*) { return Run(gCommands.createArchive); }
intptr_t UnpackSlot(PkgObject*, char* folder)
{
    return gCommands.chooseUnpackFolder ? gCommands.chooseUnpackFolder(folder) : 0;
}
intptr_t StatusTextSlot(PkgObject*)
{
    if (gCommands.setPackageStatusText) gCommands.setPackageStatusText("");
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

void SetKernelPkgCommands(const KernelPkgCommands& c)
{
    if (c.open) gCommands.open = c.open;
    if (c.save) gCommands.save = c.save;
    if (c.saveAs) gCommands.saveAs = c.saveAs;
    if (c.newDrawing) gCommands.newDrawing = c.newDrawing;
    if (c.createArchive) gCommands.createArchive = c.createArchive;
    if (c.chooseUnpackFolder) gCommands.chooseUnpackFolder = c.chooseUnpackFolder;
    if (c.setPackageStatusText) gCommands.setPackageStatusText = c.setPackageStatusText;
}

void ClearKernelPkgCommands() { gCommands = KernelPkgCommands {}; }

void RegisterKernelPkgDefaults()
{
    SetBasicPkgCompletion({&RegisterKernelControlPanelTabs, &FillKernelPkgSlots});
}

char* FormatMainTitle(char* buffer, int32_t size)
{
    const char* title = GetRs("ZR", "MainTitle");
    mSafeSPrintfN(buffer, size, "%s %.2f", title ? title : "", GetDrawingFileVersion() / 100.0);
    return buffer;
}

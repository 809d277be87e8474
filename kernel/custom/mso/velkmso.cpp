#include "kernel/custom/mso/velkmso.h"

#include <set>
#include <string>

#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"

ZR_SOURCE_NAME("kernel/custom/mso/velkmso");

namespace {
std::string& LibraryFile()
{
    static std::string file = "velkmso.dll";
    return file;
}

// A library taken once stays loaded until the program ends: each unload left a thread slot
// behind, and after about a thousand price-list imports the next load ended the program.
void PinLibrary()
{
    static std::set<std::string>* pinned = new std::set<std::string>;
    if (!pinned->insert(LibraryFile()).second) return;
    if (!ZrLoadProgramLibrary(LibraryFile().c_str())) pinned->erase(LibraryFile());
}
}  // namespace

void SetVelkMsoLibraryFile(const char* fileName)
{
    LibraryFile() = fileName ? fileName : "velkmso.dll";
}

// The library hands back a vector of its strings as a pointer to a null-ended array of texts.
void CVelkMso::CopyStringVector(void* vectorAddress, strseq* out)
{
    if (!vectorAddress || !out) return;
    char** const* vector = static_cast<char** const*>(vectorAddress);
    if (!*vector) return;
    for (char** text = *vector; *text; ++text) AppendStrSeq(out, *text);
}

CVelkMso::CVelkMso()
{
    ZrClearLastError();
    // Only the program's own copy: a file of that name in the current folder is never taken.
    module_ = ZrLoadProgramLibrary(LibraryFile().c_str());
    if (!module_) {
        ZrLogLastError("CVelkMso - LoadLibrary failed for velkmso.dll\n");
        ok_ = 0;
        return;
    }
    GetDllVersion_ = ZrGetFunction<decltype(GetDllVersion_)>(module_, "GetDllVersion");
    SetMainWindowHandle_ =
        ZrGetFunction<decltype(SetMainWindowHandle_)>(module_, "SetMainWindowHandle");
    SetIsDeveloper_ = ZrGetFunction<decltype(SetIsDeveloper_)>(module_, "SetIsDeveloper");
    SetUserHome_ = ZrGetFunction<decltype(SetUserHome_)>(module_, "SetUserHome");
    DeleteStringVector_ =
        ZrGetFunction<decltype(DeleteStringVector_)>(module_, "DeleteStringVector");
    DeleteFloatVector_ = ZrGetFunction<decltype(DeleteFloatVector_)>(module_, "DeleteFloatVector");
    ok_ = GetDllVersion_ && SetMainWindowHandle_ && SetIsDeveloper_ && SetUserHome_ &&
          DeleteStringVector_ && DeleteFloatVector_;
    if (!ok_) {
        ZrFreeLibrary(module_);
        module_ = nullptr;
        ZrLogLine(kZrSourceName, 52, "CVelkMso - ZrGetFunctionAddress failed\n");
        return;
    }
    int32_t version = GetDllVersion_();
    if (version / 100 == kVelkMsoVersion / 100) {
        SetMainWindowHandle_(ZrGetWidgetExact("ZR", "Main", "Window"));
        if (IsDeveloper()) SetIsDeveloper_();
        SetUserHome_(GetUserDataDir());
        PinLibrary();
        return;
    }
    ZrFreeLibrary(module_);
    module_ = nullptr;
    ok_ = 0;
    ZrLogLine(kZrSourceName, 75,
              ZrFormat("CVelkMso - major version conflict! Dll version %d, CVelkMso version %d\n",
                       version, kVelkMsoVersion)
                  .c_str());
}

CVelkMso::~CVelkMso()
{
    if (module_) ZrFreeLibrary(module_);
    module_ = nullptr;
}

void* CVelkMso::GetProc(const char* name)
{
    return module_ ? ZrGetFunctionAddress(module_, name) : nullptr;
}

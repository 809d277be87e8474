// Language locales and shell links.
#include "kernel/arch/win32/sysdep/os/shellsvc.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shlobj.h>

#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/shelllink");

namespace {

struct LanguageLocale {
    const char* language;
    uint32_t locale;
};

// English is British English; the default language is American English.
constexpr LanguageLocale kLocales[] = {
    {"danish", 1030},     {"default", 1033},
    {"dutch", 1043},      {"english", 2057},
    {"estonian", 1061},   {"finnish", 1035},
    {"french", 1036},     {"german", 1031},
    {"italian", 1040},    {"neutral", 1024},
    {"norweg", 1044},     {"polish", 1045},
    {"portuguese", 1046}, {"portuguese_brazilian", 1046},
    {"spanish", 1034},    {"swedish", 1053},
    {"czech", 1029},      {"hungarian", 1038},
    {"latvian", 1062},    {"lithuanian", 1063},
    {"russian", 1049},    {"slovak", 1051},
    {"slovene", 1060},    {"turkish", 1055},
};

bool gComStarted = false;

}  // namespace

uint32_t ZrLanguageLocale(const char* language)
{
    if (language)
        for (const LanguageLocale& row : kLocales)
            if (strcmp(row.language, language) == 0) return row.locale;
    return 1024;
}

int ZrInitShellLink()
{
    if (gComStarted) return 1;
    if (FAILED(CoInitialize(nullptr))) {
        zprintf("ZrInitShellLink: CoInitialize failed\n");
        return 0;
    }
    gComStarted = true;
    return 1;
}

void ZrExitShellLink()
{
    if (!gComStarted) return;
    gComStarted = false;
    CoUninitialize();
}

int ZrResolveShellLink(ZrWidget owner, const char* linkPath, char* out, int size)
{
    if (linkPath == nullptr || out == nullptr) {
        ZR_NIL_PTR("ZrResolveShellLink");
        return 0;
    }
    if (size <= 0) return 0;
    out[0] = '\0';
    if (!ZrInitShellLink()) return 0;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return 0;
    int resolved = 0;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        WCHAR wide[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide, MAX_PATH) > 0 &&
            SUCCEEDED(file->Load(wide, STGM_READ))) {
            HWND window = reinterpret_cast<HWND>(owner);
            // Without a window to own it no search dialog may come up.
            DWORD flags = SLR_ANY_MATCH | (window ? 0 : SLR_NO_UI);
            WIN32_FIND_DATAA found;
            // Only a whole path (a full buffer may hold a cut one) to a target that is there
            // counts: a shell that does not search for a moved
            // target still answers with the old path.
            if (link->Resolve(window, flags) == S_OK &&
                link->GetPath(out, size, &found, 0) == S_OK && out[0] &&
                static_cast<int>(strlen(out)) < size - 1 &&
                GetFileAttributesA(out) != INVALID_FILE_ATTRIBUTES)
                resolved = 1;
        }
        file->Release();
    }
    link->Release();
    if (!resolved) out[0] = '\0';
    return resolved;
}

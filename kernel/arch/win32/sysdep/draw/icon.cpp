// Icons.
#include "kernel/arch/win32/sysdep/draw/icon.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <shellapi.h>

#include <cstdlib>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/icon");

namespace {

const char kProgramIconNames[2][10] = {"zr", "zrconsole"};

struct ProgramIcons {
    bool tried = false;
    HICON large = nullptr;
    HICON small = nullptr;
};
ProgramIcons gIcons[2];

ProgramIcons& Icons(int index)
{
    ProgramIcons& icons = gIcons[index - 1];
    if (!icons.tried) {
        icons.tried = true;
        ZrLoadProgramIcon(index, &icons.large, &icons.small);
    }
    return icons;
}

HICON LoadIconFile(const char* path, int width, int height)
{
    return static_cast<HICON>(
        LoadImageA(nullptr, path, IMAGE_ICON, width, height, LR_LOADFROMFILE));
}

}  // namespace

int ZrLoadProgramIcon(int index, HICON__** large, HICON__** small)
{
    if (large) *large = nullptr;
    if (small) *small = nullptr;
    if (index != 1 && index != 2) return 0;
    char file[260];
    mSafeSPrintf(file, "%s/res/draw/icon/win32/%s.ico", GetHomeDir(), kProgramIconNames[index - 1]);
    HICON big = nullptr, little = nullptr;
    UINT got = ExtractIconExA(file, 0, large ? &big : nullptr, small ? &little : nullptr, 1);
    // The count of icons in the file comes back when both outs are null; a missing file gives 0.
    if (got == 0 || got == UINT(-1) || (large && !big && small && !little)) {
        if (big) DestroyIcon(big);
        if (little) DestroyIcon(little);
        zprintf("No icon found: %s\n", file);
        return 0;
    }
    if (large) *large = big;
    if (small) *small = little;
    return 1;
}

HICON__* ZrProgramIconLarge() { return Icons(1).large; }
HICON__* ZrProgramIconSmall() { return Icons(1).small; }
HICON__* ZrConsoleIconLarge() { return Icons(2).large; }
HICON__* ZrConsoleIconSmall() { return Icons(2).small; }

void ZrFreeProgramIcons()
{
    for (ProgramIcons& icons : gIcons) {
        if (icons.large) DestroyIcon(icons.large);
        if (icons.small) DestroyIcon(icons.small);
        icons = ProgramIcons {};
    }
}

void ZrLoadIconFiles(const char* fileName, int width, int height, HICON__** icon,
                     HICON__** disabled)
{
    if (icon) *icon = nullptr;
    if (disabled) *disabled = nullptr;
    if (fileName == nullptr || icon == nullptr) {
        ZR_NIL_PTR("ZrLoadIconFiles");
        return;
    }
    char expanded[260];
    ExpandPathVars(expanded, fileName);
    char path[260];
    mSafeStrCpy(path, MakeAbsolutePath(expanded));
    *icon = LoadIconFile(path, width, height);
    if (!disabled) return;
    char root[260], extension[260], variant[260];
    ModifyFileName(root, path, "r");
    ModifyFileName(extension, path, "e");
    mSafeStrCpy(variant, root);
    mSafeStrCat(variant, "Disabled");
    // A cut name would name another file: no variant then.
    if (mSafeStrCat(variant, extension) + 1 >= static_cast<int>(sizeof variant)) return;
    if (CanReadFile(variant)) *disabled = LoadIconFile(variant, width, height);
}

ZrIcon* ZrNewIcon(const char* fileName, int width, int height)
{
    auto* icon = static_cast<ZrIcon*>(calloc(1, sizeof(ZrIcon)));
    if (!icon) return nullptr;
    ZrLoadIconFiles(fileName, width, height, &icon->icon, nullptr);
    return icon;
}

void ZrDeleteIcon(ZrIcon* icon)
{
    if (!icon) return;
    if (icon->icon) DestroyIcon(icon->icon);
    free(icon);
}

void ZrDrawResourceIcon(PixWindowRec* px, int resourceId, double x, double y, float width,
                        float height, int enabled)
{
    if (!px) {
        ZR_NIL_PTR("ZrDrawResourceIcon");
        return;
    }
    ZrAcquirePxDC(px);
    HDC dc = px->dc;
    // Shared: the system keeps the resource's icon, nothing is destroyed here.
    HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                             static_cast<int>(width), static_cast<int>(height), LR_SHARED);
    if (dc && icon) {
        SetMapMode(dc, MM_TEXT);
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, static_cast<int>(x),
                   static_cast<int>(y), 0, 0, DST_ICON | (enabled ? 0 : DSS_DISABLED));
    }
    ZrReleasePxDC(px);
}

PixWindowRec* ZrOpenMetaPixWindow(PixWindowRec* px, PixWindowRec* reference, const char* fileName,
                                  const char* description, const RectValue* rect)
{
    if (!px) {
        ZR_NIL_PTR("ZrOpenMetaPixWindow");
        return nullptr;
    }
    ZrReinitEmfPixWindow(px, reference, fileName, description, rect);
    return px;
}

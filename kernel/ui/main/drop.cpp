/*
 * Takes a file dropped on the canvas, finds its kind from the extension and passes it to whichever
 * handler wants it. HandleDroppedFile drives the work: it follows a shortcut once, then tries the
 * route registered in gRoutes, then the main package, then the drawing reader, and shows a message
 * if none applies. Routes are put in place beforehand through PutDropRoute. Separately, the stored
 * gamma preferences are checked and sent to the screen drawing.
 */
#include "kernel/ui/main/drop.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/shellsvc.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/main/menus.h"

ZR_SOURCE_NAME("kernel/ui/main/drop");

namespace {

// Indexed by DropKind. Slots 0 and 1 stay null, because PutDropRoute refuses kDropOther and
// kDropLink.
DropRouteFn gRoutes[5] = {};

struct Tail {
    const char* extension;
    DropKind kind;
};
const Tail kTails[] = {
    {".lnk", kDropLink},     {".bmp", kDropPicture}, {".jpg", kDropPicture},
    {".jpeg", kDropPicture}, {".tga", kDropPicture}, {".tiff", kDropPicture},
    {".lwi", kDropPicture},  {".tif", kDropPicture}, {".3ds", kDropModel3D},
    {".3d", kDropModel3D},   {".3dc", kDropModel3D}, {".stl", kDropModel3D},
    {".dwg", kDropAcad},     {".dxf", kDropAcad},
};

void Lower(char* text)
{
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

PointValue DropPoint(ZrWidget widget)
{
    PointValue p {};
    if (widget) ZrGetMouseWidgetPos(&p, widget);
    View* view = GetCurView();
    return view ? ScreenToModel(view, p) : p;
}

}  // namespace

DropKind ClassifyDroppedFile(const char* path)
{
    if (!path) return kDropOther;
    const size_t n = std::strlen(path);
    for (const Tail& t : kTails) {
        const size_t m = std::strlen(t.extension);
        // Compares the end of the path: "a.dxf" has 5 characters against 4, so the comparison
        // starts at index 1. The bare name ".dxf" fails n > m and is kDropOther. The table is in
        // lower case, so the caller must lower the path first.
        if (n > m && std::strcmp(path + n - m, t.extension) == 0) return t.kind;
    }
    return kDropOther;
}

void PutDropRoute(DropKind kind, DropRouteFn route)
{
    if (kind > kDropLink && kind <= kDropAcad) gRoutes[kind] = route;
}

DropRouteFn GetDropRoute(DropKind kind)
{
    return kind > kDropLink && kind <= kDropAcad ? gRoutes[kind] : nullptr;
}

void FreeDropRoutes()
{
    for (DropRouteFn& r : gRoutes) r = nullptr;
}

int32_t HandleDroppedFile(ZrWidget widget, const char* dropped)
{
    if (int32_t blocked = IsInputBlocked()) return blocked;
    if (!dropped) return 0;
    // Read before a shortcut is resolved or a file loaded, since the mouse may move meanwhile.
    const PointValue at = DropPoint(widget);
    char path[260], named[260];
    // named keeps the spelling for the message, while path is lowered for the classification and
    // the handlers.
    mSafeStrCpy(named, dropped);
    mSafeStrCpy(path, named);
    Lower(path);
    DropKind kind = ClassifyDroppedFile(path);
    // One level only: a shortcut whose target is again a shortcut is not followed further and goes
    // on to the main package and the drawing test.
    if (kind == kDropLink) {
        if (!ZrResolveShellLink(ZrGetWidget("ZR", "Main", "Window"), path, named, sizeof named))
            return 0;
        mSafeStrCpy(path, named);
        Lower(path);
        kind = ClassifyDroppedFile(path);
    }
    // A picture, model or DWG file without a registered route also falls through to the main
    // package.
    if (kind != kDropOther && kind != kDropLink && gRoutes[kind]) {
        ZrPushCursor(static_cast<CursorKind>(2));
        gRoutes[kind](path, at);
        ZrPopCursor();
    } else if (const char* main = GetMainPkgName(); !main || !DropPkgFile(main, path)) {
        // Only a file whose header says drawing reaches the drawing reader, in every run mode.
        if (IsDrawingFile(path))
            OpenDrawingFile(path);
        else
            ShowFileMessage("NotZrFile", MakeAbsolutePath(named), kNoticeIconWarning);
    }
    // A drop is a command: its update step shows what it placed and closes its undo step.
    return FlushUpdates();
}

void OnFileDropped(ZrWidget widget, const char* path) { HandleDroppedFile(widget, path); }

void ApplyGammaPreferences()
{
    const char* names[] = {"GammaRed", "GammaGreen", "GammaBlue"};
    void (*set[])(double) = {SetGammaRed, SetGammaGreen, SetGammaBlue};
    for (int channel = 0; channel < 3; ++channel) {
        double g = GetPrefREAL("ZR", names[channel]);
        // A damaged preference file could give any number: the screen takes 0.1 to 10 only.
        if (!std::isfinite(g) || std::fabs(g) < 1e-10) g = 1.0;
        set[channel](std::clamp(g, 0.1, 10.0));
    }
}

// Sizing a window to its children.
#include "kernel/arch/win32/sysdep/widget/autosize.h"

#include <algorithm>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"

void ZrFittedSize(ZrWidget widget, int margin, int frame, double* width, double* height)
{
    double w = 0, h = 0;
    // The tree holds descendants at every depth; only the direct children count.
    HashSet* descendants = ZrGatherDescendants(widget);
    for (int b = 0; b <= descendants->mask; b++)
        for (auto* link = static_cast<HashLink*>(descendants->buckets[b]); link;
             link = link->next) {
            ZrWidget child = reinterpret_cast<ZrWidget>(link->key);
            if (GetParent(ToHwnd(child)) != ToHwnd(widget)) continue;
            w = std::max<double>(w, ZrGetWidgetRight(child));
            h = std::max<double>(h, ZrGetWidgetDown(child));
        }
    DeleteHash(descendants);
    w += margin + 2 * GetSystemMetrics(SM_CXBORDER);
    h += margin + GetSystemMetrics(SM_CYBORDER);
    if (frame) {
        h += GetSystemMetrics(SM_CYCAPTION);
        if (ZrHasMenuBar(widget)) h += GetSystemMetrics(SM_CYMENU);
        if (ZrHasPopupStatusBar(widget)) h += ZrGetPopupStatusBarHeight(widget);
    }
    int32_t kind = ZrGetWidgetKind(widget);
    if (kind == ZR_WK_WINDOW || kind == ZR_WK_POPUP) {
        char title[201] = "";
        ZrWindowTitle(widget, title, sizeof title);
        int titleWidth = 0;
        ZrSysTextExt(widget, title, 1, &titleWidth, nullptr, nullptr);
        w = std::max<double>(w, titleWidth + 48);
    }
    *width = w;
    *height = h;
}

namespace {

int ResizeToFit(ZrWidget widget, int margin, int frame, UINT extraFlags)
{
    double width = 0, height = 0;
    ZrFittedSize(widget, margin, frame, &width, &height);
    return SetWindowPos(ToHwnd(widget), nullptr, 0, 0, RoundToInt(width), RoundToInt(height),
                        SWP_NOMOVE | SWP_NOZORDER | extraFlags);
}

}  // namespace

int ZrAutoSizeWidget(ZrWidget widget, int margin)
{
    if (!widget) return 0;
    return ResizeToFit(widget, margin, 0, 0);
}

void ZrAutoSizePopup(ZrWidget popup)
{
    if (!popup) return;
    // Sized and placed, not activated: a hidden popup taking the activation would take it from
    // the window the user works in.
    ResizeToFit(popup, 5, 1, SWP_NOACTIVATE);
    ZrWidget parent = ToWidget(GetParent(ToHwnd(popup)));
    if (!parent) parent = ToWidget(GetWindow(ToHwnd(popup), GW_OWNER));
    if (!parent) return;
    // A second sizing must not move the popup on along the cascade.
    ZrUndoPopupCascade(popup);
    PointValue at = ZrPopupPosition(parent, popup, ZrGetPopupMode(popup));
    SetWindowPos(ToHwnd(popup), nullptr, RoundToInt(at.x), RoundToInt(at.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZrFitPopupToChildren(ZrWidget popup)
{
    if (popup) ResizeToFit(popup, 5, 1, SWP_NOACTIVATE);
}

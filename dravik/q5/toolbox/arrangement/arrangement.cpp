// The arrangement page: the name of the arrangements file in use, a button that opens
// DravikMain's arrangement popup to choose another, and the entry that inserts the arrangement.
#include <cstring>

#include "dravik/main/dravikmain.h"
#include "dravik/main/extra.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/place.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/rswidget/popup.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbfield.h"

ZR_SOURCE_NAME("dravik/q5/toolbox/arrangement");

namespace {

constexpr const char kPkg[] = "DravikQ5Arrangement";
// The file name label; the title has a name of its own, so that both stay reachable.
constexpr const char kFileLabel[] = "ArrangementLabel";
constexpr const char kTitleLabel[] = "ArrangementTitleLabel";

PixWindowRec* ToolboxPx()
{
    CanvasWindow* w = GetCurToolboxWindow();
    return w ? w->pixWin : nullptr;
}

// The popup's answer: the label and the entry follow the file chosen (also the same one again).
void OnArrangementChosen(void*, PopupCallArgs*)
{
    UpdateArrangementLabel();
    RefreshQ5Page(kPkg);
    FlushUpdates();
}

}  // namespace

void ArrangementLabelText(const char* path, char* out, size_t size)
{
    if (!size) return;
    out[0] = 0;
    if (!path || !*path) return;
    char name[260];
    ModifyFileName(name, path, "tr");
    mSafeSPrintfN(out, size, "%s", name);
}

void UpdateArrangementLabel()
{
    auto* label = static_cast<Label*>(GetToolboxChoice(kPkg, kFileLabel));
    if (!label) return;
    char text[260];
    ArrangementLabelText(GetPrefSTR("DravikMain", "ArrangementsFile"), text, sizeof text);
    EraseLabel(label);
    SetLabelText(label, text);
    DrawLabel(label);
}

// Articles that no drawn product stands for, under a divider of their own: the product's extra
// articles object, whose dialog picks them from the catalogue.
void ExtraArticles(Q5Page page)
{
    if (!Q5Offers(page, "ExtraComponents", "DravikMain")) return;
    page.dividerW = GetRsReal(kPkg, "DividerW");
    NewToolboxRow();
    MoveToolboxCursorY(6);
    Q5Divider(page, "ExtraComponentsTb", "ExtraComponentsTbLabel");
    NewToolboxRow();
    DravikInitMainPkg();
    InitPkg("DravikMain");
    DravikExtraComponentsSelect(kPkg, 1, 0);
}

int BrowseArrangements(ZrWidget)
{
    UpdateArrangementLabel();
    const Q5ArrangementHooks& hooks = GetQ5ArrangementHooks();
    if (!hooks.showPopup) return 1;
    PutPopupCaller("DravikMain", "Arrangement", &OnArrangementChosen, NewPopupCallArgs(nullptr));
    hooks.showPopup();
    RunPopupCallback("DravikMain", "Arrangement");
    return 1;
}

intptr_t BuildArrangementToolbox(PkgObject*)
{
    const Q5Page page = StartQ5Page(kPkg, false);
    const double x0 = GetToolboxCursorX();
    Label* title =
        CreateFontLabel(ToolboxPx(), GetRs(kPkg, "ArrangementLabel"), Q5Units(11), 1, 0, 0, 0);
    PlaceToolboxItem(title, kPkg, kTitleLabel, 0);
    const int y1 = static_cast<int>(GetToolboxCursorY());
    ZrWidget button =
        ZrCreateButton(page.control, static_cast<int>(GetToolboxCursorX()) - 3, y1,
                       GetRs(kPkg, "BrowseArrangement"), nullptr, 0, 0, &BrowseArrangements);
    if (button) {
        ShowToolboxWidget(button, 1);
        PutToolboxWidget(kPkg, "Defaults", button);
        // Greyed while DravikMain offers no arrangement popup.
        if (!GetQ5ArrangementHooks().showPopup) ZrEnableWidget(button, 0);
    }
    // The chosen arrangement's name on a row of its own under the title and its button: beside
    // them it was drawn over the title.
    SetToolboxCursorY(y1 + (button ? ZrGetWidgetHeight(button) : 0) + 2);
    SetToolboxCursorX(x0);
    ClearToolboxRowHeight();
    Label* file =
        CreateFontLabel(ToolboxPx(), GetRs(kPkg, "ArrangementTbLabel"), Q5Units(14), 1, 1, 0, 0);
    PlaceToolboxItem(file, kPkg, kFileLabel, 0);
    UpdateArrangementLabel();
    if (Q5Offers(page, "Arrangement", "DravikMain")) {
        NewToolboxRow();
        Q5Entry(page, "Arrangement", 0, "DravikMain");
    }
    ExtraArticles(page);
    Q5DeveloperLabel(page);
    return 0;
}

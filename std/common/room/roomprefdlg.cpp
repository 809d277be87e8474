// The room preferences dialog.
#include "std/common/room/roomprefdlg.h"

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/popup/areadlg.h"
#include "std/common/room/components.h"
#include "std/common/room/room.h"
#include "std/common/room/roompopup.h"

namespace {

// Edits the level preferences in a popup of its own and redraws the rooms with them. Shown fills
// the widgets from the preferences, the change callbacks raise gChanged, which lights OK and
// Apply, and Apply hands the widgets' values to ApplyRoomPrefs. The dialog is tied to the Room
// dialog both ways: the level count pending there decides which lists are enabled here, and
// applying here refills that dialog.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "RoomPref";
// This array and the next two run in parallel: index i stands for level i + 1 in each, so their
// order must stay the same.
const char* const kLevelPrefs[] = {"RoomLev1", "RoomLev2", "RoomLev3"};
const char* const kLists[] = {"Lev1DropList", "Lev2DropList", "Lev3DropList"};
const char* const kMessages[] = {"Level1Message", "Level2Message", "Level3Message"};

// Set while Shown fills the widgets, so that the check box callbacks do not take the fill for a
// change by the user.
bool gLoading = false;
bool gChanged = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

bool Checked(const char* name) { return ZrIsCheckBoxWidgetSelected2(W(name), "1") != 0; }

void UpdateButtons()
{
    ZrEnableWidget(W("OKButton"), gChanged);
    ZrEnableWidget(W("ApplyButton"), gChanged);
}

// Also reached from the Room dialog, when this one may be unbuilt or hidden, hence the checks.
// With NoHeaders ticked all lists stay grey whatever the count. A count of 2 greys level 1 only;
// level 3 is left alone.
void EnableLevelWidgetsNow()
{
    if (!W("Window") || !ZrIsPopupVisible(W("Window")) || Checked("NoHeaders")) return;
    const int32_t n = GetDialogNrRoomLevels();
    ZrEnableWidget(W("Level1Message"), n > 2);
    ZrEnableWidget(W("Lev1DropList"), n > 2);
    ZrEnableWidget(W("Level2Message"), n > 1);
    ZrEnableWidget(W("Lev2DropList"), n > 1);
}

void EnableByHeaders(bool headers)
{
    ZrEnableWidget(W("Lev3AutoNr"), headers);
    for (int i = 0; i < 3; i++) {
        ZrEnableWidget(W(kLists[i]), headers);
        ZrEnableWidget(W(kMessages[i]), headers);
    }
    // These two stay usable without headers; otherwise the box could not be cleared again.
    ZrEnableWidget(W("NoHeaders"), 1);
    ZrEnableWidget(W("CancelButton"), 1);
    // Comes last, since the loop has enabled every level and the unused ones must be greyed again.
    if (headers) EnableLevelWidgetsNow();
}

void Fill()
{
    for (int i = 0; i < 3; i++)
        ZrSelectDropDownListBoxStr2(W(kLists[i]), GetPrefSTR(kPkg, kLevelPrefs[i]));
    ZrSetNonXCheckBoxWidget2(W("Lev3AutoNr"), "1", GetPrefINT(kPkg, "RoomAutoNr3"), 0);
    ZrSetNonXCheckBoxWidget2(W("NoHeaders"), "1", GetPrefINT(kPkg, "NoRoomHeaders"), 0);
    EnableByHeaders(GetPrefINT(kPkg, "NoRoomHeaders") == 0);
    UpdateButtons();
}

// Needs no gLoading test: it compares with the stored preference, and selecting the stored value
// is no change. Going back to that value does not lower a flag already raised.
void ListChosen(ZrWidget list, const char*, const char* key)
{
    for (int i = 0; i < 3; i++)
        if (list == W(kLists[i]) && key && std::string(key) != GetPrefSTR(kPkg, kLevelPrefs[i]))
            gChanged = true;
    UpdateButtons();
}

void AutoNrChanged(ZrWidget, const char*, const char*)
{
    if (!gLoading) gChanged = true;
    UpdateButtons();
}

void HeadersChanged(ZrWidget, const char*, const char*)
{
    if (!gLoading) gChanged = true;
    EnableByHeaders(!Checked("NoHeaders"));
    UpdateButtons();
}

void Apply()
{
    RoomPrefValues v;
    for (int i = 0; i < 3; i++) {
        const char* key = ZrGetDropDownListBoxSelection2(W(kLists[i]));
        // A list without a selection gives an empty string, for which ApplyRoomPrefs keeps the
        // stored preference.
        v.level[i] = key ? key : "";
    }
    v.autoNumber = Checked("Lev3AutoNr");
    v.noHeaders = Checked("NoHeaders");
    ApplyRoomPrefs(v);
    // Only the flag is lowered here; PressApply has to call UpdateButtons itself, as its dialog
    // stays open.
    gChanged = false;
}

int PressOk(ZrWidget)
{
    Apply();
    return 1;
}

int PressApply(ZrWidget)
{
    Apply();
    UpdateButtons();
    return 0;
}

int PressCancel(ZrWidget)
{
    // Nothing has been stored, so lowering the flag is enough: the next showing fills the widgets
    // from the preferences again, with OK and Apply grey.
    gChanged = false;
    return 1;
}

void Shown(ZrWidget)
{
    gLoading = true;
    ZrEnableWidget(W("ApplyButton"), 0);
    Fill();
    gLoading = false;
}

void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

template <class Make> void Create(const char* name, Make make)
{
    ResetRSWidgetProps();
    Put(name, make(name));
}

void Build()
{
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/roompref.res", &Reopen, &Shown);
    ZrWidget window = frame.window, control = frame.control;
    Create("LevelContainer",
           [&](const char* n) { return CreateRSContainer(kPkg, kPopup, n, control, nullptr); });
    ZrWidget levels = W("LevelContainer");
    for (int i = 0; i < 3; i++) {
        Create(kMessages[i],
               [&](const char* n) { return CreateRSMessage(kPkg, kPopup, n, levels); });
        Create(kLists[i], [&](const char* n) {
            return CreateRSDropDownListBox(kPkg, kPopup, n, levels, &ListChosen);
        });
    }
    Create("Lev3AutoNr", [&](const char* n) {
        return CreateRSCheckBox(kPkg, kPopup, n, levels, &AutoNrChanged);
    });
    Create("NoHeaders", [&](const char* n) {
        return CreateRSCheckBox(kPkg, kPopup, n, levels, &HeadersChanged);
    });
    Create("OKButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressOk); });
    Create("CancelButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressCancel); });
    Create("ApplyButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressApply); });
    ClearForthDict();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

// The preferences are stored before the Room dialog and the rooms are brought up to date, because
// the dialog's captions are read from them. UpdateRoomDialog returns at once when that dialog is
// closed.
void ApplyRoomPrefs(const RoomPrefValues& values)
{
    for (int i = 0; i < 3; i++)
        if (!values.level[i].empty()) PutPrefSTR(kPkg, kLevelPrefs[i], values.level[i].c_str());
    PutPrefINT(kPkg, "RoomAutoNr3", values.autoNumber ? 1 : 0);
    PutPrefINT(kPkg, "NoRoomHeaders", values.noHeaders ? 1 : 0);
    SavePrefs();
    UpdateRoomDialog();
    for (Snapper* room : GetWindowRooms()) RebuildAnyRoom(room);
    FlushUpdates();
}

void ShowRoomPrefDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

// Lets the Room dialog pass on a newly chosen level count before it is applied.
void EnableRoomLevelWidgets() { EnableLevelWidgetsNow(); }

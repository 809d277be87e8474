// The Room dialog.
#include "std/common/room/roompopup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/popup/areadlg.h"
#include "std/common/room/components.h"
#include "std/common/room/grouping.h"
#include "std/common/room/room.h"
#include "std/common/room/roomnumber.h"
#include "std/common/room/roomprefdlg.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

// Shows the values of one room in a popup and stores them on OK or Apply. Build creates the
// widgets and installs the selection hooks, UpdateRoomDialog fills the widgets from the room that
// Target finds, and the edit callbacks light OK and Apply through SetEdited. Apply gathers the
// widgets into RoomDialogValues and hands them to ApplyRoomValues, which checks before it stores.
// The callbacks share the pending level count, the filling flag and the room just placed, and each
// asks Target again because the selection may have changed in between.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Room";

// Level count picked in the dialog but not stored yet; 0 means none, and the preference counts.
// Applying, cancelling and showing the dialog all reset it.
int32_t gPendingLevels = 0;
// Set while UpdateRoomDialog writes the widgets, so that a change callback arriving then is not
// taken for an edit by the user.
bool gFilling = false;
// A polygonal room just closed: the next line is already in hand, so the room is not selected,
// and the dialog works on it until another object is chosen or the dialog closes.
Snapper* gPlaced = nullptr;

// The placed room wins over the selection while it is alive and still a room. Otherwise it is
// forgotten for good, so asking can change gPlaced. The answer may be null.
Snapper* Target()
{
    if (gPlaced && IsFullyAlive(gPlaced) && IsAnyRoom(gPlaced)) return gPlaced;
    gPlaced = nullptr;
    return GetSelectedRoom();
}

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

// Registers the widget in both tables; W looks it up by package, popup and name, so a widget must
// be put before W can be asked for it.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

bool Checked(const char* name) { return ZrIsCheckBoxWidgetSelected2(W(name), "1") != 0; }

void SetEdited(bool edited)
{
    // Grouping draws the drawing package's connectors: without them its buttons stay greyed.
    // Nor is a room grouped or ungrouped over edits not yet applied.
    Snapper* room = Target();
    const bool any = room && IsAnyRoom(room) && !edited;
    const bool connectors = GetClass("StdCommonDraw", "Connector") != nullptr;
    ZrEnableWidget(W("GroupButton"), any && connectors);
    ZrEnableWidget(W("UngroupButton"), any && IsRoomGrouped(room));
    ZrEnableWidget(W("OKButton"), edited);
    ZrEnableWidget(W("ApplyButton"), edited);
}

// Levels drop out from the top: with 1 only level 3 can be edited, with 2 also level 2, with 3 all
// of them. Level 3 is therefore never touched here.
void EnableLevels(int32_t n)
{
    ZrEnableWidget(W("Level1Label"), n > 2);
    ZrEnableWidget(W("Level1Text"), n > 2);
    ZrEnableWidget(W("Level2Label"), n > 1);
    ZrEnableWidget(W("Level2Text"), n > 1);
}

// Keeps the box and the number field in step, since a main room has no alternative number to type.
void SetMainAlt(bool main)
{
    ZrSetNonXCheckBoxWidget2(W("MainAltCheck"), "1", main, 0);
    ZrEnableWidget(W("AltNrNF"), !main);
}

// Takes i from 0 to 3, the last being the description. Without headers the text keys are fixed;
// with them the preference of the level names the key and the caption gets its number in front. A
// key without a text stands for itself, so a RoomLev2 of "Floor" with no resource gives "2.
// Floor".
std::string Caption(int i)
{
    static const char* const kKeys[] = {"PosLevel1", "PosLevel2", "PosLevel3", "PosLevel4"};
    const bool plain = GetPrefINT(kPkg, "NoRoomHeaders") == 1;
    const char* key = plain ? kKeys[i] : nullptr;
    if (!plain) {
        static const char* const kPrefs[] = {"RoomLev1", "RoomLev2", "RoomLev3"};
        key = i < 3 ? GetPrefSTR(kPkg, kPrefs[i]) : "Description";
    }
    const char* text = key ? GetRs(kPkg, key) : nullptr;
    std::string caption = text ? text : (key ? key : "");
    if (!plain && i < 3) caption = std::to_string(i + 1) + ". " + caption;
    if (caption.size() > 99) caption.resize(99);
    return caption;
}

void Edited()
{
    if (!gFilling) SetEdited(true);
}
void TextEdited(ZrWidget, const void*) { Edited(); }
void CheckEdited(ZrWidget, const char*, const char*) { Edited(); }

void LevelsChosen(ZrWidget, const char*, const char* name)
{
    Edited();
    const int n = name ? std::atoi(name) : 0;
    if (n < 1 || n > 3) return;
    // Must be set before EnableRoomLevelWidgets, because the preferences dialog reads the count
    // back through GetDialogNrRoomLevels.
    gPendingLevels = n;
    EnableLevels(n);
    EnableRoomLevelWidgets();
}

void MainAltChanged(ZrWidget, const char*, const char*)
{
    Edited();
    const bool main = Checked("MainAltCheck");
    SetMainAlt(main);
    // Offers a fresh number at each change of the box, replacing whatever the field held.
    if (Snapper* room = Target(); room && IsAnyRoom(room))
        ZrSetNumericFieldInput(W("AltNrNF"), GetNextAltNr(room));
}

void QuantityChanged(ZrWidget, const char*, const char*)
{
    Edited();
    ZrEnableWidget(W("RoomQuantityNF"), Checked("UseRoomQuantityCheck"));
}

// Collects the widgets as they stand; trimming and checking are left to ApplyRoomValues.
RoomDialogValues ReadValues()
{
    RoomDialogValues v;
    for (int i = 0; i < 4; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "Level%dText", i + 1);
        const char* text = ZrTextFieldInput(W(name));
        v.level[i] = text ? text : "";
    }
    v.main = Checked("MainAltCheck");
    v.alt = ZrNumericFieldInput(W("AltNrNF"));
    v.quantity = ZrNumericFieldInput(W("RoomQuantityNF"));
    v.useQuantity = Checked("UseRoomQuantityCheck");
    const char* levels = ZrCheckBoxWidgetSelected2(W("NrLevelsSetting"));
    // With no level count chosen this gives 0, which ApplyRoomValues takes as leaving the
    // preference alone.
    v.levels = levels ? std::atoi(levels) : 0;
    v.printLines = Checked("PrintRoomLineCheck");
    return v;
}

// Answers 1 when the dialog may close, which includes having no room to store into, and 0 when the
// values were refused. After a refusal the edits and the lit buttons stay, so the user can correct
// the number.
int32_t Apply()
{
    Snapper* room = Target();
    if (!room || !IsAnyRoom(room)) return 1;
    if (!ApplyRoomValues(room, ReadValues(), IsRoomQuantityActive() != 0)) return 0;
    gPendingLevels = 0;
    SetEdited(false);
    return 1;
}

int PressOk(ZrWidget)
{
    const int32_t closes = Apply();
    // After a refusal the dialog stays open and still needs the placed room, which is why it is
    // let go only on closing.
    if (closes) gPlaced = nullptr;
    return closes;
}

int PressApply(ZrWidget)
{
    Apply();
    return 0;
}

// Cancel drops the unapplied edits and changes no room.
int PressCancel(ZrWidget)
{
    gPlaced = nullptr;
    gPendingLevels = 0;
    SetEdited(false);
    return 1;
}

int PressGroup(ZrWidget)
{
    Snapper* room = Target();
    if (!room || !IsAnyRoom(room)) return 0;
    ZrPushCursor(ZR_CURSOR_WAIT);
    GroupRoomComponents(room);
    ZrPopCursor();
    EndUndoStep();
    // Besides greying OK and Apply this looks again at whether the room is grouped, so it has to
    // come after the grouping for Ungroup to be offered.
    SetEdited(false);
    return 0;
}

int PressUngroup(ZrWidget)
{
    Snapper* room = Target();
    if (!room || !IsAnyRoom(room)) return 0;
    UngroupRoomComponents(room);
    SetSelectObj(room, nullptr);
    EndUndoStep();
    SetEdited(false);
    return 0;
}

int PressPreferences(ZrWidget)
{
    ShowRoomPrefDialog();
    return 0;
}

// Cancel stays enabled so the dialog can be left when no room is selected. Switching on also
// reaches the buttons placed directly in the control, so callers follow with UpdateRoomDialog and
// SetEdited(false) to restore the finer states.
void EnableAll(bool on)
{
    ZrEnableChildren(W("Control"), on);
    ZrEnableWidget(W("CancelButton"), 1);
}

void Shown(ZrWidget)
{
    EnableAll(true);
    // Cleared before the fill, which would otherwise show a count left over from the last time
    // instead of the preference.
    gPendingLevels = 0;
    UpdateRoomDialog();
    SetEdited(false);
}

// Runs after each selection and moves the dialog to the newly chosen room, dropping edits not
// applied. It does nothing while the dialog is hidden or during automatic insertion.
void AfterSelected(Snapper* obj, Snapper*)
{
    if (!IsShown() || IsAutoInsert()) return;
    // The line that closed the loop, chosen after its drop, and the next line taken into the
    // hand are no choice of the user's.
    if (gPlaced && obj != gPlaced && IsFullyAlive(gPlaced) && obj &&
        (!IsDropped(obj) ||
         reinterpret_cast<Snapper*>(GetPropOrNil(obj, &StdCommonProp::OwnerRoom)) == gPlaced))
        return;
    if (gPlaced && obj != gPlaced) gPlaced = nullptr;
    // A label of an area room counts too, as the dialog then works on the room it belongs to.
    if (IsAnyRoom(obj) || IsAreaRoomTextField(obj)) {
        EnableAll(true);
        UpdateRoomDialog();
        SetEdited(false);
    } else {
        EnableAll(false);
    }
}

void AfterDeselected(Snapper*, Snapper*)
{
    // A placed room is edited without being selected, so a deselection must not grey the dialog
    // for it.
    if (IsShown() && !IsAutoInsert() && !(gPlaced && Target() == gPlaced)) EnableAll(false);
}

// Declared ahead because Build passes Reopen on and Reopen calls Build.
void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

// Creates one widget and registers it under its name. The shared widget properties are reset
// first, so each widget starts from a clean set.
template <class Make> void Create(const char* name, Make make)
{
    ResetRSWidgetProps();
    Put(name, make(name));
}

void Build()
{
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/room.res", &Reopen, &Shown);
    ZrWidget window = frame.window, control = frame.control;
    // The containers come first: the widgets below take them as parents, and W finds them only
    // once they are registered.
    for (const char* c :
         {"SettingContainer", "AltContainer", "QuantityContainer", "PrintOutContainer"})
        Create(c,
               [&](const char* n) { return CreateRSContainer(kPkg, kPopup, n, control, nullptr); });
    ZrWidget setting = W("SettingContainer");
    Create("NrLevelsSettingMessage",
           [&](const char* n) { return CreateRSMessage(kPkg, kPopup, n, setting); });
    Create("NrLevelsSetting", [&](const char* n) {
        return CreateRSCheckBox(kPkg, kPopup, n, setting, &LevelsChosen);
    });
    Create("PrefButton", [&](const char* n) {
        return CreateRSButton(kPkg, kPopup, n, setting, &PressPreferences);
    });
    for (int i = 1; i <= 4; i++) {
        char label[16], text[16];
        std::snprintf(label, sizeof label, "Level%dLabel", i);
        std::snprintf(text, sizeof text, "Level%dText", i);
        Create(label, [&](const char* n) { return CreateRSMessage(kPkg, kPopup, n, setting); });
        Create(text, [&](const char* n) {
            return CreateRSTxtField(kPkg, kPopup, n, setting, nullptr, &TextEdited, nullptr);
        });
    }
    ZrWidget alt = W("AltContainer");
    Create("MainAltCheck",
           [&](const char* n) { return CreateRSCheckBox(kPkg, kPopup, n, alt, &MainAltChanged); });
    Create("AltNrNFLabel", [&](const char* n) { return CreateRSMessage(kPkg, kPopup, n, alt); });
    Create("AltNrNF", [&](const char* n) {
        return CreateRSNumField(kPkg, kPopup, n, alt, nullptr, &TextEdited, nullptr);
    });
    ZrWidget quantity = W("QuantityContainer");
    Create("UseRoomQuantityCheck", [&](const char* n) {
        return CreateRSCheckBox(kPkg, kPopup, n, quantity, &QuantityChanged);
    });
    Create("RoomQuantityNFLabel",
           [&](const char* n) { return CreateRSMessage(kPkg, kPopup, n, quantity); });
    Create("RoomQuantityNF", [&](const char* n) {
        return CreateRSNumField(kPkg, kPopup, n, quantity, nullptr, &TextEdited, nullptr);
    });
    ZrWidget print = W("PrintOutContainer");
    Create("PrintRoomLineCheck",
           [&](const char* n) { return CreateRSCheckBox(kPkg, kPopup, n, print, &CheckEdited); });
    Create("GroupButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressGroup); });
    Create("UngroupButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressUngroup); });
    Create("OKButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressOk); });
    Create("CancelButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressCancel); });
    Create("ApplyButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressApply); });
    ClearForthDict();
    // The quantity widgets are created in any case, so lookups by name keep working; an inactive
    // quantity only folds its container to height 0. This must precede the autosizing, which would
    // otherwise leave room for it.
    if (!IsRoomQuantityActive()) ZrSetWidgetHeight(W("QuantityContainer"), 0);
    // The control is sized before the window that encloses it.
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    PutSelectedHook(&AfterSelected);
    PutDeselectedHook(&AfterDeselected);
}

}  // namespace

// Answers 0 as well when there is no main package or its name is empty.
int32_t IsRoomQuantityActive()
{
    const char* main = GetMainPkgName();
    PkgObject* pkg = main && *main ? GetPkg(main) : nullptr;
    return pkg && GetPropOrNil(pkg, &cCurPkgSym::RoomQuantityActivation) ? 1 : 0;
}

int32_t ApplyRoomValues(Snapper* room, const RoomDialogValues& values, bool quantityActive)
{
    if (!room || !IsAnyRoom(room)) return 0;
    std::string t[4];
    // Trimming comes before the check and the store, so that texts differing only in outer blanks
    // count as the same level. It also matters for numbering: "12 " would not be read as a number,
    // "12" is.
    for (int i = 0; i < 4; i++) t[i] = TrimRoomText(values.level[i].c_str());
    // The greyed number field of a main room still shows a suggestion, which must not be taken for
    // its number.
    const int32_t alt = values.main ? 0 : values.alt;
    // Tested with the new texts, not the stored ones, since the room may be moving to other
    // levels. It stands before BeginUndoStep, so a refusal leaves no step open.
    if (CheckAltNrs(room, t[0].c_str(), t[1].c_str(), t[2].c_str(), alt) < 0) return 0;
    BeginUndoStep();
    // Records the room for undo and therefore has to precede the changes to its properties.
    UndoChangeObj(room);
    PutPrefINT(kPkg, "ShowRoomLinesInPrintout", values.printLines ? 1 : 0);
    for (const char* name : {"RectRoom", "PolyRoom"})
        if (auto* klass = GetClass(kPkg, name))
            PutProp(klass, &zp::DTNotOnPrinter, values.printLines ? 0 : 1);
    // The printing flag is kept on the two classes; a flag on an area room itself is removed so
    // that the setting is the same for all of them.
    for (Snapper* r : GetWindowRooms())
        if (IsAreaRoom(r)) RemovePropIfAny(r, &zp::DTNotOnPrinter);
    if (values.levels >= 1 && values.levels <= 3) PutPrefINT(kPkg, "NrRoomLevels", values.levels);
    static EnumSym const kSymbols[] = {&zp::RoomLev1, &zp::RoomLev2, &zp::RoomLev3, &zp::RoomName};
    for (int i = 0; i < 4; i++) PutStrProp(room, kSymbols[i], t[i].c_str());
    if (values.main)
        RemovePropIfAny(room, &zp::AltNr);
    else if (alt > 0)
        PutProp(room, &zp::AltNr, alt);
    // The price is invalidated only when the quantity or its use differs from what the room holds;
    // pressing Apply after changing just a text leaves it valid.
    if (quantityActive &&
        (values.quantity != GetPropOrNil(room, &StdCommonProp::RoomQuantity) ||
         values.useQuantity != (GetPropOrNil(room, &StdCommonProp::UseRoomQuantity) != 0))) {
        PutProp(room, &StdCommonProp::RoomQuantity, values.quantity);
        PutProp(room, &StdCommonProp::UseRoomQuantity, values.useQuantity ? 1 : 0);
        InvalidatePrice();
    }
    // Every room is rebuilt, not just this one, because the level count and the printing of
    // outlines are shared by all.
    for (Snapper* r : GetWindowRooms()) RebuildAnyRoom(r);
    EndUndoStep();
    SetDrawingModified(1);
    return 1;
}

void OpenRoomDialogOf(Snapper*, PointValue) { OpenStdCommonDialog("Room"); }

intptr_t AppendRoomMenuItem(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    // The entry captures no room: the dialog works on whatever Target finds at the time of the
    // click.
    AppendPSeq(items, ZrNewMenuItem(
                          nullptr, "RoomPopupMenuItem", GetRs(kPkg, "RoomPopupMenuItem"), "", "", 1,
                          0, 0, [] { OpenStdCommonDialog("Room"); }, nullptr));
    return 0;
}

// Builds the popup on first use and afterwards shows the existing one again.
void ShowRoomDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void OpenRoomDialog()
{
    ShowRoomDialog();
    UpdateRoomDialog();
    SetEdited(false);
}

void OpenRoomDialogOn(Snapper* room)
{
    // Set before opening, because the fill on showing already asks Target for the room.
    gPlaced = room;
    OpenStdCommonDialog("Room");
    // Nothing is filled when the dialog did not open or the room is no longer a valid target.
    if (!IsShown() || Target() != room) return;
    EnableAll(true);
    UpdateRoomDialog();
    SetEdited(false);
}

int32_t GetDialogNrRoomLevels() { return gPendingLevels ? gPendingLevels : GetNrRoomLevels(); }

// Does nothing when the dialog is hidden or has no room, so the preferences dialog can call it at
// any time.
void UpdateRoomDialog()
{
    Snapper* room = Target();
    if (!IsShown() || !room || !IsFullyAlive(room) || !IsAnyRoom(room)) return;
    // No return may be added between here and the reset at the end: a flag left set would make
    // Edited ignore all later edits.
    gFilling = true;
    for (int i = 0; i < 4; i++) {
        char label[16], text[16];
        std::snprintf(label, sizeof label, "Level%dLabel", i + 1);
        std::snprintf(text, sizeof text, "Level%dText", i + 1);
        // The captions are renewed with the texts because the preferences can change the level
        // names while the dialog is open.
        ZrSetMessageLabelStr(W(label), Caption(i).c_str());
        ZrSetTextFieldInput(W(text), GetRoomLevel(room, i + 1));
    }
    const int32_t n = GetDialogNrRoomLevels();
    EnableLevels(n);
    if (n >= 1 && n <= 3)
        ZrSelectCheckBoxWidget2(W("NrLevelsSetting"), std::to_string(n).c_str(), 0);
    const int32_t alt = GetRoomAltNr(room);
    SetMainAlt(alt < 1);
    // An alternative shows its own number, so 3 shows 3. A main room shows the next free one in
    // the greyed field, ready for when the box is cleared.
    ZrSetNumericFieldInput(W("AltNrNF"), alt < 1 ? GetNextAltNr(room) : alt);
    if (IsRoomQuantityActive()) {
        const bool use = GetPropOrNil(room, &StdCommonProp::UseRoomQuantity) != 0;
        ZrSetNonXCheckBoxWidget2(W("UseRoomQuantityCheck"), "1", use, 0);
        ZrSetNumericFieldInput(W("RoomQuantityNF"), static_cast<int32_t>(GetPropOrNil(
                                                        room, &StdCommonProp::RoomQuantity)));
        ZrEnableWidget(W("RoomQuantityNF"), use);
    }
    ZrSetNonXCheckBoxWidget2(W("PrintRoomLineCheck"), "1", GetShowRoomLinesInPrintout(), 0);
    gFilling = false;
}

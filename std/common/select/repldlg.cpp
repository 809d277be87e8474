// The Replicate dialog: four pages, one per pattern (Line, Circle, Arc, Theater), each filled from
// and saved to the user's preferences; it follows the selection while it is open and starts one
// layout per OK or Apply. Built in code.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/popup.h"
#include "std/common/select/dialogs.h"
#include "std/common/select/replicate.h"

namespace {

// Builds the Replicate popup, keeps its fields and the preferences in step, and turns the page in
// front into a call of the matching replicate function. Widgets are not held in variables: the
// builders register them under names, and the readers, the layout and the callbacks look them up
// again, so the name strings tie the parts together. Control runs from building to showing, where
// preferences are filled in and the spacing is recalculated, then through field callbacks that
// enable Apply, to a button that saves the preferences and starts the layout. The functions
// outside the namespace do the angle and spacing arithmetic and open the window.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Replicate";
constexpr double kPi = 3.141592653589793;
constexpr double kMaxDistance = 10000;
constexpr int32_t kFieldMax = 1000000;  // a distance field's limit in thousandths of a metre

// True until the first build has written the starting values; a later rebuild in the same run does
// not write them again.
bool gFirstValues = true;
// The selection hooks are registered once per run, not once per window. Without this flag every
// rebuild would add them again and each selection change would refresh the dialog several times.
bool gHooksAdded = false;

// Null for a name that is not registered. W("Window") therefore doubles as the test for whether
// the dialog exists at all.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }
bool HasSelection() { return GetSelectObj() != nullptr; }

int X(ZrWidget w) { return ZrGetWidgetX(w); }
int Y(ZrWidget w) { return ZrGetWidgetY(w); }
int Wd(ZrWidget w) { return ZrGetWidgetWidth(w); }
int Ht(ZrWidget w) { return ZrGetWidgetHeight(w); }
int Right(ZrWidget w) { return ZrGetWidgetRight(w); }
int Bottom(ZrWidget w) { return Y(w) + Ht(w); }

void EnableApply(bool on) { ZrEnableWidget(W("ApplyButton"), on ? 1 : 0); }

// ---- Preferences ----

struct TextPref {
    const char* pref;
    const char* widget;
};
// Whole-number fields are kept as their text, distance fields as values.
constexpr TextPref kNumberPrefs[] = {
    {"StdReplicateDirectionField", "DirectionField"},
    {"StdReplicateCountField", "CountField"},
    {"StdReplicateCircleCountField", "CircleCountField"},
    {"StdReplicateArcAngleField", "ArcAngleField"},
    {"StdReplicateArcCountField", "ArcCountField"},
    {"StdReplicateTheaterAngleField", "TheaterAngleField"},
};
// Of the Line page's three spacings only the to-next distance is kept; edge-to-edge and total
// length have no preference.
constexpr TextPref kDistancePrefs[] = {
    {"StdReplicateToNextField", "ToNextFieldDF"},
    {"StdReplicateCircleRadiusField", "CircleRadiusFieldDF"},
    {"StdReplicateArcRadiusField", "ArcRadiusFieldDF"},
    {"StdReplicateTheaterBackRadiusField", "TheaterBackRadiusFieldDF"},
    {"StdReplicateTheaterStageRadiusField", "TheaterStageRadiusFieldDF"},
    {"StdReplicateTheaterEdgeToEdgeField", "TheaterEdgeToEdgeFieldDF"},
    {"StdReplicateTheaterRowGapField", "TheaterRowGapFieldDF"},
};
// What is stored is the item string of the checked choice ("90", "EdgeToEdge", "Up"), not its
// index or its label, so changing an item string in the builders orphans stored preferences.
constexpr TextPref kChoicePrefs[] = {
    {"StdReplicateDirectionCheckBox", "DirectionCheckBox"},
    {"StdReplicateDistanceCheckBox", "DistanceCheckBox"},
    {"StdReplicateArcBendCheckBox", "ArcBendCheckBox"},
};

// Turns a missing preference into an empty string, so callers can test the first character without
// a null check.
const char* Pref(const char* name)
{
    const char* text = GetPrefSTR(kPkg, name);
    return text ? text : "";
}

// Runs on OK, Apply and Cancel alike, before any field has been validated. It therefore has to
// cope with half-typed input, and does so differently for texts and for distances.
void SaveReplicatePrefs()
{
    if (const char* tab = ZrGetTabControlSelection2(W("TabCtrl")))
        PutPrefSTR(kPkg, "StdReplicateTab", tab);
    for (const TextPref& p : kChoicePrefs)
        if (const char* name = ZrCheckBoxWidgetSelected2(W(p.widget)))
            PutPrefSTR(kPkg, p.pref, name);
    for (const TextPref& p : kNumberPrefs) {
        const char* text = ZrTextFieldInput(W(p.widget));
        // Stored even when blank; RefreshReplicateDialog skips an empty text, so a blank field
        // leaves the widget's content alone next time.
        PutPrefSTR(kPkg, p.pref, text ? text : "");
    }
    for (const TextPref& p : kDistancePrefs) {
        const double v = ZrDistFieldInput(W(p.widget));
        // The error state belongs to the read just before it, so no other distance field may be
        // read in between. A distance that does not read keeps its earlier preference.
        if (!ZrDistFieldInputError()) PutPrefREAL(kPkg, p.pref, v);
    }
    SavePrefs();
}

// ---- Reading the fields ----

// A distance that reads and is at most 10000 m; the focus goes to the field otherwise.
bool ReadDistance(const char* name, double* out)
{
    ZrWidget field = W(name);
    const double v = ZrDistFieldInput(field);
    if (ZrDistFieldInputError() || v > kMaxDistance) {
        ZrSetWidgetFocus(field);
        return false;
    }
    *out = v;
    return true;
}

// Exactly one whole number.
bool ReadCount(const char* name, int32_t* out)
{
    ZrWidget field = W(name);
    const char* text = ZrTextFieldInput(field);
    int n = 0;
    char extra = 0;
    // The trailing %c catches whatever follows the number: "5" converts one item and passes, "5 x"
    // and "5.5" convert two and are refused, and an empty text converts none.
    if (!text || std::sscanf(text, " %d %c", &n, &extra) != 1) {
        ZrSetWidgetFocus(field);
        return false;
    }
    *out = n;
    return true;
}

bool ReadDecimal(const char* name, double* out)
{
    ZrWidget field = W(name);
    const char* text = ZrTextFieldInput(field);
    if (!text || !ParseDecimal(text, out, 1)) {
        ZrSetWidgetFocus(field);
        return false;
    }
    return true;
}

// Falls back to "0", the item of the rightward direction, so callers never handle null.
const char* CheckedDirection()
{
    const char* item = ZrCheckBoxWidgetSelected2(W("DirectionCheckBox"));
    return item ? item : "0";
}

// Gives 0 to 3, or -1 with the focus on the field. The failure can come only from the typed angle,
// since the fixed items are plain numbers.
int32_t GetReplicateQuadrant()
{
    const int32_t q =
        ReplicateQuadrantOfText(CheckedDirection(), ZrTextFieldInput(W("DirectionField")));
    if (q < 0) ZrSetWidgetFocus(W("DirectionField"));
    return q;
}

// The direction in degrees, or false with the focus on the field.
bool ReadDirection(double* degrees)
{
    const char* item = CheckedDirection();
    if (std::strcmp(item, "Other") == 0) return ReadDecimal("DirectionField", degrees);
    *degrees = std::atof(item);
    return true;
}

// Quadrants 1 and 3 are up and down, where the copies are spaced along the height; everything
// else, including -1, takes the width.
double ExtentAlong(RectValue box, int32_t quadrant)
{
    return quadrant == 1 || quadrant == 3 ? box.height : box.width;
}

// ---- The Line page's spacing ----

void Recalc(int32_t mode, const char* given)
{
    Snapper* sel = GetSelectObj();
    if (!sel) return;
    const int32_t quadrant = GetReplicateQuadrant();
    // The box is invalidated before it is read, so that the extent is not taken from an outdated
    // one.
    InvalidateBoundBox(sel);
    const double ext = quadrant < 0 ? 0 : ExtentAlong(GetObjBoundBox(sel), quadrant);
    double value = 0;
    int32_t n = 0;
    if (!ReadDistance(given, &value) || !ReadCount("CountField", &n)) return;
    ReplicateSpacing s {ZrDistFieldInput(W("ToNextFieldDF")),
                        ZrDistFieldInput(W("EdgeToEdgeFieldDF")),
                        ZrDistFieldInput(W("TotalLengthFieldDF"))};
    if (ComputeReplicateSpacing(mode, value, ext, n, quadrant, &s)) {
        // The given field is left out of the writing, so the user's own input is not replaced by a
        // reformatted copy.
        if (mode != 0) ZrSetDistFieldInput(W("ToNextFieldDF"), s.toNext);
        if (mode != 1) ZrSetDistFieldInput(W("EdgeToEdgeFieldDF"), s.gap);
        if (mode != 2) ZrSetDistFieldInput(W("TotalLengthFieldDF"), s.total);
    }
    // Indexed by mode, so the order must stay that of the modes in ComputeReplicateSpacing. The
    // choice is ticked even when nothing could be computed, which makes the field last accepted
    // the one that RecalcReplicateDistances starts from.
    static const char* const kItems[] = {"ToNext", "EdgeToEdge", "TotalLength"};
    ZrSelectCheckBoxWidget2(W("DistanceCheckBox"), kItems[mode], 1);
    EnableApply(true);
}

void ToNextAccepted(ZrWidget, const void*) { Recalc(0, "ToNextFieldDF"); }
void EdgeToEdgeAccepted(ZrWidget, const void*) { Recalc(1, "EdgeToEdgeFieldDF"); }
void TotalLengthAccepted(ZrWidget, const void*) { Recalc(2, "TotalLengthFieldDF"); }

// Repeats the calculation from whichever distance is ticked, after the count or the direction has
// changed. With nothing ticked it works from the total length.
void RecalcReplicateDistances()
{
    const char* mode = ZrCheckBoxWidgetSelected2(W("DistanceCheckBox"));
    if (mode && std::strcmp(mode, "ToNext") == 0)
        ToNextAccepted(nullptr, nullptr);
    else if (mode && std::strcmp(mode, "EdgeToEdge") == 0)
        EdgeToEdgeAccepted(nullptr, nullptr);
    else
        TotalLengthAccepted(nullptr, nullptr);
}

void FieldChanged(ZrWidget, const void*)
{
    if (HasSelection()) EnableApply(true);
}
void ChoiceChanged(ZrWidget, const char*, const char*) { FieldChanged(nullptr, nullptr); }

// The spacing follows the count as it is typed; a count not yet whole changes nothing.
void CountChanged(ZrWidget field, const void*)
{
    FieldChanged(nullptr, nullptr);
    int32_t n = 0;
    const char* text = ZrTextFieldInput(field);
    // Text that is blank or a count below 1 is passed over while typing, because Recalc would
    // otherwise pull the focus or compute with a meaningless count.
    if (HasSelection() && text && ZrReadNumericText(text, &n) && n >= 1) RecalcReplicateDistances();
}

// Edge-to-edge and total length depend on the selection's width or height, so they are offered for
// the four fixed directions and switched off for a typed angle. It also serves as a general
// resynchronising step: the arguments are unused, and other functions call it with nulls.
void DirectionChanged(ZrWidget, const char*, const char*)
{
    const bool other = ZrIsCheckBoxWidgetSelected2(W("DirectionCheckBox"), "Other") != 0;
    const bool selected = HasSelection();
    ZrEnableWidget(W("DirectionField"), other ? 1 : 0);
    const int spacing = !other && selected ? 1 : 0;
    ZrActivateCheckBoxWidget(W("DistanceCheckBox"), "EdgeToEdge", spacing);
    ZrActivateCheckBoxWidget(W("DistanceCheckBox"), "TotalLength", spacing);
    ZrEnableWidget(W("EdgeToEdgeFieldDF"), spacing);
    ZrEnableWidget(W("TotalLengthFieldDF"), spacing);
    if (selected) EnableApply(true);
    // Has to come before the recalculation, which reads the ticked choice; otherwise it would
    // start from a distance that has just been disabled.
    if (other) ZrSelectCheckBoxWidget2(W("DistanceCheckBox"), "ToNext", 1);
    RecalcReplicateDistances();
}

// ---- Filling from the preferences ----

void RefreshReplicateDialog()
{
    if (IsReplicating() || !IsShown() || IsAutoInsert()) return;
    const bool selected = HasSelection();
    // Switches everything inside the control together, so the exceptions must follow: Cancel stays
    // usable without a selection, and DirectionChanged disables again what the chosen direction
    // rules out.
    ZrEnableChildren(W("Control"), selected ? 1 : 0);
    ZrEnableWidget(W("CancelButton"), 1);
    if (selected) DirectionChanged(nullptr, nullptr, nullptr);
    if (*Pref("StdReplicateTab")) ZrSelectTabControlTabStr(W("TabCtrl"), Pref("StdReplicateTab"));
    for (const TextPref& p : kChoicePrefs)
        if (*Pref(p.pref)) ZrSelectCheckBoxWidget2(W(p.widget), Pref(p.pref), 1);
    for (const TextPref& p : kNumberPrefs)
        if (*Pref(p.pref)) ZrSetNumericFieldInput(W(p.widget), std::atoi(Pref(p.pref)));
    for (const TextPref& p : kDistancePrefs) {
        // Asked separately because a number cannot show by itself that nothing was stored, as an
        // empty text can.
        if (!HasPref(kPkg, p.pref)) continue;
        const double v = GetPrefREAL(kPkg, p.pref);
        // A stored distance is used only when its magnitude lies clearly below 10000: 9999.5 is
        // filled in, while 10000 is skipped and the field keeps its content.
        if (kMaxDistance - std::fabs(v) > 1e-10) ZrSetDistFieldInput(W(p.widget), v);
    }
}

// ---- Layout ----

// Label left of its field, the field at the column; answers the row's bottom.
int Row(const char* label, const char* field, int column, int y)
{
    ZrWidget f = W(field);
    ZrWidget l = W(label);
    ZrSetWidgetPos(f, column, y);
    ZrSetWidgetPos(l, column - 8 - Wd(l), y + Ht(f) / 2 - Ht(l) / 2);
    return Bottom(f);
}

// The inverse of the label placement in Row, so the widest label starts at x 10. With a widest
// label of 80 the column is 98; a label of 50 then starts at 40, and the labels align on the
// right.
int LabelColumn(std::initializer_list<const char*> labels)
{
    int width = 0;
    for (const char* l : labels) width = std::max(width, Wd(W(l)));
    return 10 + width + 8;
}

// Places the count row below the box, as its sibling on the page. The label is moved first because
// the field's position is read from the label's right edge.
void CountRow(const char* label, const char* field, const char* container)
{
    const int y = Bottom(W(container)) + 10;
    ZrSetWidgetPos(W(label), X(W(container)), y + 3);
    ZrSetWidgetPos(W(field), Right(W(label)) + 8, y);
}

// Works from the inside out: widgets are placed, their box is sized around them, then the page,
// the tab control, the button row and finally the window. Each step reads sizes set by the one
// before, so a container must not be sized before its content is in place.
void LayoutReplicateDialog()
{
    // Line page.
    ZrWidget dirBox = W("DirectionContainer");
    ZrSetWidgetPos(W("DirectionCheckBox"), 8, 16);
    ZrWidget dirs = W("DirectionCheckBox");
    ZrWidget dirField = W("DirectionField");
    // Puts the angle field to the right of the check boxes and level with the bottom of the group,
    // where the last item, "Other", stands.
    ZrSetWidgetPos(dirField, Right(dirs) + 4, Bottom(dirs) - 8 - Ht(dirField) + 4);
    ZrAutoSizeContainer(dirBox, 8);
    ZrWidget distBox = W("DistanceContainer");
    ZrSetWidgetPos(distBox, Right(dirBox) + 6, Y(dirBox));
    ZrWidget dists = W("DistanceCheckBox");
    ZrSetWidgetPos(dists, 8, 16);
    const int column = Right(dists) + 5;
    // The three fields are set against the three choices by dividing the group's height. With a
    // group 60 high at y 16 an item is 20 high, so fields 24 high go to y 14, 34 and 54.
    const int itemHeight = std::max(1, Ht(dists) / 3);
    int y = Y(dists);
    for (const char* f : {"ToNextFieldDF", "EdgeToEdgeFieldDF", "TotalLengthFieldDF"}) {
        ZrSetWidgetPos(W(f), column, y + itemHeight / 2 - Ht(W(f)) / 2);
        y += itemHeight;
    }
    ZrAutoSizeContainer(distBox, 8);
    // Both boxes get the greater height only after each has been sized to its own content, so
    // neither cuts anything off.
    const int h = std::max(Ht(dirBox), Ht(distBox));
    ZrSetWidgetSize(dirBox, Wd(dirBox), h);
    ZrSetWidgetSize(distBox, Wd(distBox), h);
    CountRow("LineCountLabel", "CountField", "DirectionContainer");
    ZrAutoSizeWidget(W("LineTab"), 6);

    // Circle and Arc pages.
    ZrSetWidgetPos(W("CircleDirectionMsg"), 10, 18);
    int col = LabelColumn({"CircleRadiusLabel"});
    Row("CircleRadiusLabel", "CircleRadiusFieldDF", col, Bottom(W("CircleDirectionMsg")) + 8);
    ZrAutoSizeContainer(W("CircleDirectionContainer"), 8);
    CountRow("CircleCountLabel", "CircleCountField", "CircleDirectionContainer");
    ZrAutoSizeWidget(W("CircleTab"), 6);

    ZrSetWidgetPos(W("ArcDirectionMsg"), 10, 18);
    col = LabelColumn({"ArcRadiusLabel", "ArcAngleLabel", "ArcBendMsg"});
    int bottom = Row("ArcRadiusLabel", "ArcRadiusFieldDF", col, Bottom(W("ArcDirectionMsg")) + 8);
    bottom = Row("ArcAngleLabel", "ArcAngleField", col, bottom + 6);
    ZrSetWidgetPos(W("ArcBendCheckBox"), col, bottom + 6);
    ZrSetWidgetPos(W("ArcBendMsg"), col - 8 - Wd(W("ArcBendMsg")),
                   Y(W("ArcBendCheckBox")) + Ht(W("ArcBendCheckBox")) / 2 -
                       Ht(W("ArcBendMsg")) / 2);
    ZrAutoSizeContainer(W("ArcContainer"), 8);
    CountRow("ArcCountLabel", "ArcCountField", "ArcContainer");
    ZrAutoSizeWidget(W("ArcTab"), 6);

    // Theater page.
    ZrSetWidgetPos(W("TheaterDirectionMsg"), 10, 18);
    col = LabelColumn({"TheaterBackRadiusFieldLabel", "TheaterStageRadiusFieldLabel",
                       "TheaterEdgeToEdgeFieldLabel", "TheaterRowGapFieldLabel",
                       "TheaterAngleLabel"});
    // The 2 here and the 6 added in the loop make the same gap of 8 below the message as on the
    // Circle and Arc pages.
    bottom = Bottom(W("TheaterDirectionMsg")) + 2;
    for (auto [label, field] :
         {std::pair {"TheaterBackRadiusFieldLabel", "TheaterBackRadiusFieldDF"},
          std::pair {"TheaterStageRadiusFieldLabel", "TheaterStageRadiusFieldDF"},
          std::pair {"TheaterEdgeToEdgeFieldLabel", "TheaterEdgeToEdgeFieldDF"},
          std::pair {"TheaterRowGapFieldLabel", "TheaterRowGapFieldDF"},
          std::pair {"TheaterAngleLabel", "TheaterAngleField"}})
        bottom = Row(label, field, col, bottom + 6);
    ZrAutoSizeContainer(W("TheaterDirectionContainer"), 8);
    ZrAutoSizeWidget(W("TheaterTab"), 6);

    ZrWidget tabs = W("TabCtrl");
    ZrAutoSizeTabControl(tabs, 400, 100);
    const int below = Bottom(tabs) + 12;
    // The buttons are placed from the right, Apply first, because each next one is measured from
    // its neighbour's left edge.
    ZrSetWidgetPos(W("ApplyButton"), Right(tabs) - Wd(W("ApplyButton")), below);
    ZrSetWidgetPos(W("CancelButton"), X(W("ApplyButton")) - 6 - Wd(W("CancelButton")), below);
    ZrSetWidgetPos(W("OKButton"), X(W("CancelButton")) - 6 - Wd(W("OKButton")), below);
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

// ---- Buttons ----

int32_t ApplyReplicateLine()
{
    double degrees = 0, d = 0;
    int32_t n = 0;
    if (!ReadDirection(&degrees) || !ReadDistance("ToNextFieldDF", &d) ||
        !ReadCount("CountField", &n))
        return 0;
    if (ZrIsCheckBoxWidgetSelected2(W("DistanceCheckBox"), "EdgeToEdge")) {
        double gap = 0;
        if (!ReadDistance("EdgeToEdgeFieldDF", &gap)) return 0;
        Snapper* sel = GetSelectObj();
        const int32_t quadrant = GetReplicateQuadrant();
        if (!sel || quadrant < 0) return 0;
        InvalidateBoundBox(sel);
        // With edge-to-edge ticked the distance is worked out afresh from the gap: a gap of 1.5
        // and an extent of 0.5 give a step of 2. For a total length the to-next field is used as
        // it stands.
        d = gap + ExtentAlong(GetGroupBoundBox(sel), quadrant);
    }
    // The dialog's angle is turned the other way round and into radians: up, 90 degrees, becomes
    // 3/2 pi (about 4.712), and 0 becomes 2 pi.
    const double angle = 2 * kPi - degrees * kPi / 180;
    return RunReplicateLayout([=] { return ReplicateLine(angle, d, n); }, 0);
}

int32_t ApplyReplicateCircle()
{
    double r = 0;
    int32_t n = 0;
    if (!ReadDistance("CircleRadiusFieldDF", &r) || !ReadCount("CircleCountField", &n)) return 0;
    return RunReplicateLayout([=] { return ReplicateCircle(r, n); }, 0);
}

int32_t ApplyReplicateArc()
{
    double r = 0, b = 0;
    int32_t n = 0;
    if (!ReadDistance("ArcRadiusFieldDF", &r) || !ReadDecimal("ArcAngleField", &b) ||
        !ReadCount("ArcCountField", &n))
        return 0;
    // Whatever is not "Up" counts as down, including no choice at all. The arc's angle is passed
    // on in degrees, unlike those of the Line and Theater pages.
    const int32_t up = ZrIsCheckBoxWidgetSelected2(W("ArcBendCheckBox"), "Up") ? 1 : 0;
    return RunReplicateLayout([=] { return ReplicateArc(up, r, b, n); }, 0);
}

int32_t ApplyReplicateTheater()
{
    double back = 0, stage = 0, gap = 0, rowGap = 0, a = 0;
    if (!ReadDistance("TheaterBackRadiusFieldDF", &back) ||
        !ReadDistance("TheaterStageRadiusFieldDF", &stage) ||
        !ReadDistance("TheaterEdgeToEdgeFieldDF", &gap) ||
        !ReadDistance("TheaterRowGapFieldDF", &rowGap) || !ReadDecimal("TheaterAngleField", &a))
        return 0;
    // The range is checked again here because ReadDecimal only establishes that the text is a
    // number. Both 0 and 360 are accepted.
    if (a < 0 || a > 360) {
        ZrSetWidgetFocus(W("TheaterAngleField"));
        return 0;
    }
    // Converted to radians without the reversal used on the Line page: 30 degrees becomes about
    // 0.524.
    const double angle = a * kPi / 180;
    return RunReplicateLayout([=] { return ReplicateTheater(back, stage, gap, rowGap, angle); }, 1);
}

// Chooses the layout by the page's registered name and hands its result back, 0 when a field was
// refused. The preferences are saved before the fields are checked, so input survives a refused
// layout as well.
int ReplicateOk(ZrWidget)
{
    const char* page = ZrGetTabControlSelection2(W("TabCtrl"));
    const std::string name = page ? page : "";
    SaveReplicatePrefs();
    int32_t result = 0;
    if (name == "LineTab")
        result = ApplyReplicateLine();
    else if (name == "CircleTab")
        result = ApplyReplicateCircle();
    else if (name == "ArcTab")
        result = ApplyReplicateArc();
    else if (name == "TheaterTab")
        result = ApplyReplicateTheater();
    FlushUpdates();
    return result;
}

// Discards the layout's result and gives 0, the value OK gives for a refused field, whereas Cancel
// gives 1. Apply then goes grey until a field, a choice or a direction changes.
int ReplicateApply(ZrWidget button)
{
    if (HasSelection()) {
        ReplicateOk(button);
        EnableApply(false);
    }
    return 0;
}

int ReplicateCancel(ZrWidget)
{
    SaveReplicatePrefs();
    return 1;
}

// Writes the preference at each page change, also when the build itself applies the callback;
// OpenReplicateDialog has to allow for that.
void ReplicateTabSelected(ZrWidget, const char*, const char* name)
{
    if (name) PutPrefSTR(kPkg, "StdReplicateTab", name);
}

// The order matters: the preferences are filled in first, then the layout measures the widgets,
// then DirectionChanged derives the enabled state and the spacing from the restored values. Apply
// is disabled last because DirectionChanged enables it when something is selected.
void ReplicateDialogShown(ZrWidget)
{
    RefreshReplicateDialog();
    LayoutReplicateDialog();
    DirectionChanged(nullptr, nullptr, nullptr);
    EnableApply(false);
}

// Registered for both selecting and deselecting, and still called after the window is gone, hence
// the test for its name. Apply is disabled after the refresh, which may have enabled it; during a
// running layout the button is left alone.
void ReplicateSelectionChanged(Snapper*, Snapper*)
{
    if (!W("Window")) return;
    RefreshReplicateDialog();
    if (!IsReplicating() && IsShown()) EnableApply(false);
}

// ---- Building ----

ZrWidget Page(ZrWidget tabs, const char* name, const char* label)
{
    ZrWidget page =
        ZrCreateControl(ZrGetTabControl(tabs), 0, 0, 150, 150, "", 0, 0, nullptr, nullptr);
    Put(name, page);
    ZrAppendTabControl(tabs, page, Rs(label), name);
    return page;
}

ZrWidget Box(ZrWidget parent, const char* name, const char* title)
{
    ZrWidget box = ZrCreateContainerWidget(parent, Rs(title), 10, 10, 200, 100, 15, nullptr);
    Put(name, box);
    return box;
}

void Message(ZrWidget parent, const char* name, const char* key)
{
    Put(name, ZrCreateFittedMessage(parent, 0, 0, Rs(key), nullptr));
}

// Takes two callbacks: the Line page uses the accepted one, so its other distances are
// recalculated on a finished value, while the other pages use the typed one merely to enable
// Apply.
void Dist(ZrWidget parent, const char* name, int width, ZrTextFieldCB typed, ZrTextFieldCB accepted)
{
    Put(name, ZrCreateDistField(parent, 0, 0, width, "", 0, 0, 0, kFieldMax, nullptr, typed,
                                accepted, nullptr));
}

void Number(ZrWidget parent, const char* name, int width, int32_t lo, int32_t hi)
{
    Put(name, ZrCreateNumericField(parent, 0, 0, width, "", 0, 0, lo, hi, nullptr, &FieldChanged,
                                   nullptr, nullptr));
}

// Each pair holds the resource key of the label and the item string by which the code and the
// preferences know the choice. The first item is ticked from the start, so the group has a choice
// before any preference is loaded.
ZrWidget Choices(ZrWidget parent, const char* name, int vertical, ZrCheckBoxSelectCB changed,
                 std::initializer_list<std::pair<const char*, const char*>> items)
{
    ZrWidget group = ZrCreateCheckBoxWidget(parent, 0, 0, "", 1, vertical, 0, nullptr, changed);
    for (auto [key, item] : items) ZrAppendCheckBox(group, Rs(key), item);
    ZrSelectCheckBoxWidgetIndex2(group, 0, 0);
    Put(name, group);
    return group;
}

void BuildLinePage(ZrWidget tabs)
{
    ZrWidget page = Page(tabs, "LineTab", "Line");
    ZrWidget dir = Box(page, "DirectionContainer", "Direction");
    Choices(dir, "DirectionCheckBox", 1, &DirectionChanged,
            {{"RightDir", "0"},
             {"UpDir", "90"},
             {"LeftDir", "180"},
             {"DownDir", "270"},
             {"Other", "Other"}});
    Put("DirectionField", ZrCreateNumericField(dir, 0, 0, 3, "", 0, 0, 0, 360, nullptr,
                                               &FieldChanged, nullptr, nullptr));
    ZrWidget dist = Box(page, "DistanceContainer", "Distance");
    Choices(dist, "DistanceCheckBox", 1, &ChoiceChanged,
            {{"ToNext", "ToNext"}, {"EdgeToEdge", "EdgeToEdge"}, {"TotalLength", "TotalLength"}});
    Dist(dist, "ToNextFieldDF", 10, nullptr, &ToNextAccepted);
    Dist(dist, "EdgeToEdgeFieldDF", 10, nullptr, &EdgeToEdgeAccepted);
    Dist(dist, "TotalLengthFieldDF", 10, nullptr, &TotalLengthAccepted);
    Message(page, "LineCountLabel", "Count");
    // Created directly rather than through Number because typing here must also recalculate the
    // spacing, not just enable Apply.
    Put("CountField", ZrCreateNumericField(page, 0, 0, 5, "", 0, 0, 1, 10000, nullptr,
                                           &CountChanged, nullptr, nullptr));
}

// The circle's and the arc's box: where the centre lies and the radius; below it, the count.
ZrWidget RingBox(ZrWidget page, const std::string& ring, const char* container, const char* title)
{
    ZrWidget box = Box(page, container, title);
    Message(box, (ring + "DirectionMsg").c_str(), (ring + "Center").c_str());
    Message(box, (ring + "RadiusLabel").c_str(), "Radius");
    Dist(box, (ring + "RadiusFieldDF").c_str(), 8, &FieldChanged, nullptr);
    Message(page, (ring + "CountLabel").c_str(), "Count");
    Number(page, (ring + "CountField").c_str(), 5, 1, 10000);
    return box;
}

void BuildCirclePage(ZrWidget tabs)
{
    RingBox(Page(tabs, "CircleTab", "Circle"), "Circle", "CircleDirectionContainer", "Direction");
}

void BuildArcPage(ZrWidget tabs)
{
    ZrWidget box = RingBox(Page(tabs, "ArcTab", "Arc"), "Arc", "ArcContainer", "Arc");
    Message(box, "ArcAngleLabel", "Other");
    Number(box, "ArcAngleField", 8, 0, 360);
    Message(box, "ArcBendMsg", "Bend");
    Choices(box, "ArcBendCheckBox", 0, &ChoiceChanged, {{"Up", "Up"}, {"Down", "Down"}});
}

void BuildTheaterPage(ZrWidget tabs)
{
    ZrWidget page = Page(tabs, "TheaterTab", "Theater");
    ZrWidget box = Box(page, "TheaterDirectionContainer", "Theater");
    Message(box, "TheaterDirectionMsg", "TheaterStage");
    for (auto [name, key] : {std::pair {"TheaterBackRadiusField", "BackRadius"},
                             std::pair {"TheaterStageRadiusField", "StageRadius"},
                             std::pair {"TheaterEdgeToEdgeField", "EdgeToEdge"},
                             std::pair {"TheaterRowGapField", "RowGap"}}) {
        Message(box, (std::string(name) + "Label").c_str(), key);
        Dist(box, (std::string(name) + "DF").c_str(), 9, &FieldChanged, nullptr);
    }
    Message(box, "TheaterAngleLabel", "Other");
    Number(box, "TheaterAngleField", 9, 0, 360);
}

// Starting values for a user without stored preferences; showing the dialog overwrites those that
// have one. Edge-to-edge and total length are missing because they are calculated from the step of
// 2, the count of 5 and the selection.
void WriteFirstValues()
{
    ZrSetNumericFieldInput(W("DirectionField"), 0);
    ZrSetDistFieldInput(W("ToNextFieldDF"), 2);
    ZrSetNumericFieldInput(W("CountField"), 5);
    ZrSetDistFieldInput(W("CircleRadiusFieldDF"), 2);
    ZrSetNumericFieldInput(W("CircleCountField"), 8);
    ZrSetDistFieldInput(W("ArcRadiusFieldDF"), 2);
    ZrSetNumericFieldInput(W("ArcAngleField"), 90);
    ZrSetNumericFieldInput(W("ArcCountField"), 4);
    ZrSetDistFieldInput(W("TheaterBackRadiusFieldDF"), 10);
    ZrSetDistFieldInput(W("TheaterStageRadiusFieldDF"), 3);
    ZrSetDistFieldInput(W("TheaterEdgeToEdgeFieldDF"), 0);
    ZrSetDistFieldInput(W("TheaterRowGapFieldDF"), 1);
    ZrSetNumericFieldInput(W("TheaterAngleField"), 30);
}

// Forgetting the name is what marks the dialog as closed for good: the next ShowReplicateDialog
// builds a new one, and the hooks do not touch a destroyed window.
void Destroyed(ZrWidget) { ZrRemoveWidget(kPkg, kPopup, "Window"); }

void BuildReplicateDialog();

// Called by the reload mechanism that BuildReplicateDialog registers it with: builds the window
// anew and puts it back at the given position. The last two arguments are not used.
void ReopenReplicateDialog(double x, double y, float, float)
{
    BuildReplicateDialog();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void BuildReplicateDialog()
{
    PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenReplicateDialog);
    ZrWidget window = ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100,
                                    Rs("ReplicateHeaderLabel"), 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                    &ReplicateDialogShown, nullptr, &Destroyed, nullptr, nullptr);
    // Registered before the pages are built and the layout runs, since everything later finds its
    // widgets by name.
    Put("Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put("Control", control);
    ZrWidget tabs = ZrCreateTabControl(control, 10, 10, 200, 200, &ReplicateTabSelected);
    Put("TabCtrl", tabs);
    BuildLinePage(tabs);
    BuildCirclePage(tabs);
    BuildArcPage(tabs);
    BuildTheaterPage(tabs);
    Put("OKButton",
        ZrCreateButton(control, 0, 0, Rs("OkButtonLabel"), nullptr, 1, 0, &ReplicateOk));
    Put("CancelButton",
        ZrCreateButton(control, 0, 0, Rs("Cancel"), nullptr, 0, 1, &ReplicateCancel));
    Put("ApplyButton", ZrCreateButton(control, 0, 0, Rs("Apply"), nullptr, 0, 0, &ReplicateApply));
    ZrAutoSizeTabControl(tabs, 100, 100);
    ZrUpdateTabControl(tabs);
    // Applies the tab callback for the initial page, which overwrites the stored page name through
    // ReplicateTabSelected.
    ZrApplyTabControlSelectCB(tabs);
    if (gFirstValues) {
        gFirstValues = false;
        WriteFirstValues();
    }
    if (!gHooksAdded) {
        gHooksAdded = true;
        PutSelectedHook(&ReplicateSelectionChanged);
        PutDeselectedHook(&ReplicateSelectionChanged);
    }
    LayoutReplicateDialog();
}

}  // namespace

// Adding 2880, eight full turns, keeps the remainder from being negative for angles down to -2880:
// -90 becomes 2790, which leaves 270 and gives quadrant 3. The ranges share their borders and the
// first match wins, so 45 gives 0, 135 gives 1, 225 gives 2 and 315 gives 0.
int32_t ReplicateQuadrantOf(double degrees)
{
    const double v = std::fmod(degrees + 2880, 360);
    if ((v >= 315 && v <= 360) || (v >= 0 && v <= 45)) return 0;
    if (v >= 45 && v <= 135) return 1;
    if (v >= 135 && v <= 225) return 2;
    return 3;
}

// A null item is treated like "Other", so the typed text decides. Gives -1 when the deciding text
// is not a number.
int32_t ReplicateQuadrantOfText(const char* item, const char* otherText)
{
    double value = 0;
    if (item && std::strcmp(item, "Other") != 0) {
        if (std::sscanf(item, "%lf", &value) != 1) return -1;
    } else if (!otherText || !ParseDecimal(otherText, &value, 1)) {
        return -1;
    }
    return ReplicateQuadrantOf(value);
}

// The three distances hang together by gap = toNext - extent and total = (count - 1) * toNext +
// extent. With an extent of 0.5 and a count of 5, a step of 2 gives a gap of 1.5 and a total of
// 8.5. Gives 0, with the result untouched, when the total cannot determine the spacing.
int32_t ComputeReplicateSpacing(int32_t mode, double value, double extent, int32_t count,
                                int32_t quadrant, ReplicateSpacing* s)
{
    const double n = count;
    switch (mode) {
    case 0:
        s->toNext = value;
        s->total = (n - 1) * value + extent;
        s->gap = value - extent;
        break;
    case 1:
        s->gap = value;
        s->toNext = value + extent;
        s->total = extent + (n - 1) * s->toNext;
        break;
    default:
        // With one copy in all a total length says nothing about the spacing.
        if (count == 1) return 0;
        s->total = value;
        // The last copy's own extent is taken off before dividing by the number of steps: (8.5 -
        // 0.5) / 4 = 2. A count of 1 would divide by zero, which is why it has been turned away
        // above.
        s->toNext = (value - extent) / (n - 1);
        s->gap = s->toNext - extent;
        break;
    }
    // Without a readable direction the extent means nothing, so only the given distance is kept
    // and the derived ones are zeroed.
    if (quadrant < 0) {
        if (mode != 0) s->toNext = 0;
        if (mode != 1) s->gap = 0;
        if (mode != 2) s->total = 0;
    }
    return 1;
}

void OpenReplicateDialog()
{
    const bool first = !W("Window");
    // Copied before the window is built, because building overwrites this preference with the
    // initial page. The copy is selected again at the end; a window that already exists keeps its
    // current page.
    const std::string tab = first ? Pref("StdReplicateTab") : "";
    ShowReplicateDialog();
    RunPopupCallback(kPkg, kPopup);
    if (first && !tab.empty()) ZrSelectTabControlTabStr(W("TabCtrl"), tab.c_str());
}

// An existing window is shown again with its widgets, so hiding the dialog does not cause a
// rebuild.
void ShowReplicateDialog()
{
    if (!W("Window")) BuildReplicateDialog();
    ZrPopupShow(W("Window"));
}

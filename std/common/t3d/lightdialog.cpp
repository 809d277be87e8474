// The Spotlight and Sun dialogs: one frame of widgets, callbacks and apply rules for both, told
// apart by what each light has (heights and a cone edge, or a sun angle).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/surfaceSelectRGB.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/height3d.h"
#include "std/common/t3d/setup/cameraheight.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/spot/popup.h"
#include "std/common/t3d/sun/class.h"
#include "std/common/t3d/sun/popup.h"

// Copies the selected light's properties into named widgets and, on OK or Apply, writes the widget
// values back to the lights of a chosen area. Build registers the widgets under package, popup and
// name, and layout, fill and apply find them again by those names alone. Showing the window lays
// it out and then fills it; a fill raises gFilling so that callbacks ignore its selections, and it
// ends with Apply switched off. An apply is one undo step and one refresh batch, asks a field's
// window at most once through gReads, and skips lights whose values already match.
ZR_SOURCE_NAME("std/common/t3d/spot/popup");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr double kPi = 3.141592653589793;
// Tolerance for heights and the sun angle when an apply decides whether a light differs from the
// dialog; integers, texts and colours are compared exactly.
constexpr double kEps = 1e-10;

namespace sp = StdCommonProp;

// What tells the two dialogs apart.
struct Kind {
    // Middle part of the key under which widgets are stored. Both dialogs use names such as
    // "ColorDropDown", and this part keeps them apart.
    const char* popup;
    // Resource package for the labels. Build gives it kPkg as parent if it has none yet.
    const char* rsPkg;
    const char* titleKey;
    // Selects the sun branches in Build, Layout, Shown and the button callbacks. It also decides
    // which object test IsOfKind runs.
    bool sun;
};
// The callbacks get no user data that names their dialog, so they are templates on a reference to
// one of these two objects. Such an argument needs static storage, so both must stay at namespace
// scope.
const Kind kSpot {"Spotlight", "StdCommonSpotlight", "SpotlightSetup", false};
const Kind kSun {"Sun", "StdCommonSun", "SunSetupLabel", true};

// The same word is the resource key of the label and the item text that is stored in the light.
// ReadCommon maps the first five to colour indexes; a name it does not list, such as "Custom",
// gets index 0.
const char* const kColours[] = {"White", "Red", "Green", "Blue", "Yellow", "Custom"};
// An item is its own label and also the number: the fill prints the brightness with "%d" to find
// its item, and the apply turns the item back with atoi. Entries must therefore stay plain
// decimals without leading zeros or units.
const char* const kWatts[] = {"5",   "10",  "20",  "30",  "40",   "50",   "60",   "75",   "80",
                              "90",  "100", "125", "150", "175",  "200",  "250",  "300",  "350",
                              "400", "450", "500", "750", "1000", "1500", "2000", "3000", "4000"};
const char* const kSunLevels[] = {"Daylight", "Dusk", "Moonlight"};
// In these three tables the name is what the drop-down returns, while the label is just a resource
// key. For shadows and edges the name is also the text stored in the light, so renaming one would
// no longer match lights that hold the old text.
const struct {
    const char* name;
    const char* label;
} kShadows[] = {{"ShadowOff", "ShadowOff"}, {"VeryLow", "VeryLow"}, {"Low", "Low"},
                {"Normal", "Normal"},       {"High", "High"},       {"VeryHigh", "VeryHigh"},
                {"Sharp", "SharpShadow"}},
  kEdges[] = {{"VerySharp", "LightEdgeVerySharp"},
              {"Sharp", "LightEdgeSharp"},
              {"Normal", "Normal"},
              {"Blurred", "LightEdgeBlurred"},
              {"VeryBlurred", "LightEdgeVeryBlurred"}},
  kAreas[] = {{"SelectObj", "SelectObj"},
              {"Group", "SelectGroup"},
              {"Room", "SelectRoom"},
              {"All", "SelectAll"}};

// While a dialog is filled its selections are not the user's.
bool gFilling = false;
// Chosen by the user since the last fill: a brightness item, a move of the sun angle slider.
bool gBrightnessChosen = false;
// Like gBrightnessChosen, it lasts until FillCommon clears it, so an apply does not reset it. Both
// dialogs share the two flags, and a fill of either one clears them.
bool gSunAngleMoved = false;

// Build registers a widget only if its dialog has it, so callers also use a null result as the
// test for presence: Open for the window, Layout for the cone edge row.
ZrWidget W(const Kind& k, const char* name) { return ZrGetWidgetExact(kPkg, k.popup, name); }
void Put(const Kind& k, const char* name, ZrWidget w) { ZrPutWidget(kPkg, k.popup, name, w); }
const char* Rs(const Kind& k, const char* key) { return GetRs(k.rsPkg, key); }
// Null matches nothing, not even another null. A comparison with a missing text therefore counts
// as a difference.
bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
// Int and Str read the same kind of property word, one as a number and the other as a pointer.
// Nothing checks the choice, so the caller must pass a symbol whose property really holds that
// type.
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(obj, symbol));
}
const char* Str(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const char*>(GetPropOrNil(obj, symbol));
}

bool Visible(const Kind& k)
{
    ZrWidget window = W(k, "Window");
    return window && ZrIsPopupVisible(window);
}

bool IsOfKind(const Kind& k, const Snapper* obj)
{
    return obj && (k.sun ? IsSun(obj) : IsSpotlight(obj));
}

void EnableApply(const Kind& k, int on) { ZrEnableWidget(W(k, "ApplyButton"), on); }

// Greys out everything under the control, then gives Cancel back so that the dialog can still be
// closed.
void Disable(const Kind& k)
{
    if (!Visible(k)) return;
    ZrEnableChildren(W(k, "Control"), 0);
    ZrEnableWidget(W(k, "CancelButton"), 1);
}

// Sets the three number fields from the colour table row called name. If name is null or has no
// row, the fields keep their numbers, which is how a fill preserves a custom colour.
void PutRGB(const Kind& k, const char* name)
{
    if (!name) return;
    const char* pkg = FindTuplePkg(kPkg, "SurfaceRGBColor", name);
    if (!pkg) return;
    ZrSetNumericFieldInput(W(k, "RedNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "r"));
    ZrSetNumericFieldInput(W(k, "GreenNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "g"));
    ZrSetNumericFieldInput(W(k, "BlueNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "b"));
}

// Greys out the settings of a light that is off. The status box is enabled last because it holds
// the check box that turns the light on again.
void SwitchedOff(const Kind& k)
{
    // "HeightContainer" exists in both dialogs: it holds the lamp and target heights for a
    // spotlight and the angle slider for a sun, so one list serves both.
    for (const char* box : {"LightContainer", "HeightContainer", "ColorContainer"})
        ZrEnableChildren(W(k, box), 0), ZrEnableWidget(W(k, box), 0);
    ZrEnableWidget(W(k, "StatusContainer"), 1);
    ZrEnableChildren(W(k, "StatusContainer"), 1);
}

// Acts on the current selection, not on an object handed in, and does nothing if that is not a
// light of this kind. Any item other than "On", null included, counts as off.
void OnOff(const Kind& k, const char* item)
{
    if (!IsOfKind(k, GetSelectObj())) return;
    if (Same(item, "On")) {
        // This enables all children of the control, the Apply button among them, so the Apply
        // state has to be set after it.
        ZrEnableChildren(W(k, "Control"), 1);
    } else {
        SwitchedOff(k);
    }
    // A fill passes through here too. It must leave Apply off, while a click by the user turns it
    // on.
    EnableApply(k, gFilling ? 0 : 1);
}

// ---- callbacks ----

template <const Kind& K> void OnOffChanged(ZrWidget, const char*, const char* name)
{
    OnOff(K, name);
}
// The fields follow the chosen colour during a fill as well; just the Apply button is left alone
// then.
template <const Kind& K> void ColourChanged(ZrWidget, const char*, const char* name)
{
    PutRGB(K, name);
    if (!gFilling) EnableApply(K, 1);
}
template <const Kind& K> void Changed(ZrWidget, const char*, const char*)
{
    if (!gFilling) EnableApply(K, 1);
}
// Besides enabling Apply, this notes that the user picked an item. The apply functions need that
// to tell a real choice from a list that merely could not show the stored value.
template <const Kind& K> void BrightnessChanged(ZrWidget, const char*, const char*)
{
    if (gFilling) return;
    gBrightnessChosen = true;
    EnableApply(K, 1);
}
// Typed numbers no longer stand for a named colour, so the list goes to "Custom". During a fill
// that would overwrite the colour name just selected, hence the early return.
template <const Kind& K> void RGBEdited(ZrWidget, const void*)
{
    if (gFilling) return;
    ZrSelectDropDownListBoxStr2(W(K, "ColorDropDown"), "Custom");
    EnableApply(K, 1);
}
template <const Kind& K> void RGBChosen(void*, PopupCallArgs* args)
{
    // The framework owns the arguments' copies; nothing of them is freed here.
    if (!args || args->cancelled) return;
    // These keys must match the ones BrowseRGB puts in. An argument that comes back null leaves
    // its field as it was.
    const char* names[] = {"r", "g", "b"};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    for (int i = 0; i < 3; i++)
        if (auto* v = static_cast<int32_t*>(GetPopupArg(args, names[i])))
            ZrSetNumericFieldInput(W(K, fields[i]), *v);
    ZrSelectDropDownListBoxStr2(W(K, "ColorDropDown"), "Custom");
    EnableApply(K, 1);
}
// Hands the current numbers to the colour popup as its starting point, with RGBChosen to take the
// answer. The caller is registered before the popup is opened and its callback run.
template <const Kind& K> int BrowseRGB(ZrWidget)
{
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "category", "");
    PutPopupArgStr(args, "name", "");
    PutPopupArgInt(args, "r", ZrNumericFieldInput(W(K, "RedNF")));
    PutPopupArgInt(args, "g", ZrNumericFieldInput(W(K, "GreenNF")));
    PutPopupArgInt(args, "b", ZrNumericFieldInput(W(K, "BlueNF")));
    PutPopupCaller("ZR", "SurfaceSelectRGB", &RGBChosen<K>, args);
    OpenSurfaceSelectRGB();
    RunPopupCallback("ZR", "SurfaceSelectRGB");
    return 0;
}

// Moves the slider to match a typed height. The height is clamped to the current range first, so
// that the slider position is worked out from a height inside it. The slider is a second view: the
// apply reads the height from the field.
void HeightFieldAccepted(const char* field, const char* slider)
{
    const double h = ClampHeight3D(ZrDistFieldInput(W(kSpot, field)));
    ZrSetSliderWidgetValue(W(kSpot, slider), HeightToSlider3D(h));
    EnableApply(kSpot, 1);
}
void LampFieldAccept(ZrWidget, const void*)
{
    HeightFieldAccepted("SpotlightHeightDF", "SpotlightHeight");
}
void TargetFieldAccept(ZrWidget, const void*)
{
    HeightFieldAccepted("TargetHeightDF", "TargetHeight");
}
// Runs during a drag and keeps the field in step with the slider. Apply is left for the release,
// which repeats the move with the final position.
void LampSliderMove(ZrWidget, int v)
{
    ZrSetDistFieldInput(W(kSpot, "SpotlightHeightDF"), SliderToHeight3D(v));
}
void TargetSliderMove(ZrWidget, int v)
{
    ZrSetDistFieldInput(W(kSpot, "TargetHeightDF"), SliderToHeight3D(v));
}
void LampSliderRelease(ZrWidget s, int v)
{
    LampSliderMove(s, v);
    if (!gFilling) EnableApply(kSpot, 1);
}
void TargetSliderRelease(ZrWidget s, int v)
{
    TargetSliderMove(s, v);
    if (!gFilling) EnableApply(kSpot, 1);
}
// The slider has no move callback, so this is the one place where a user's change of the angle is
// noticed. The flag lets the apply replace an angle that the whole-degree slider can show only
// rounded.
void SunAngleReleased(ZrWidget, int)
{
    if (gFilling) return;
    gSunAngleMoved = true;
    EnableApply(kSun, 1);
}

// ---- fill and apply ----

void FillCommon(const Kind& k, Snapper* obj, EnumSym colourStr, EnumSym shadow, EnumSym on,
                EnumSym custom)
{
    // Fills the parts both dialogs share. The four symbols must belong to the kind of light in k.
    // Callers set gFilling first, since the selections here can reach the change callbacks.
    ZrSelectDropDownListBoxStr2(W(k, "ColorDropDown"), Str(obj, colourStr));
    ZrSelectDropDownListBoxStr2(W(k, "ShadowResolutionDropDown"), Str(obj, shadow));
    if (Int(obj, on)) {
        ZrSelectCheckBoxWidget2(W(k, "OnOffCheckBox"), "On", 0);
        OnOff(k, "On");
    } else {
        ZrSelectCheckBoxWidget2(W(k, "OnOffCheckBox"), "Off", 0);
        OnOff(k, "Off");
    }
    // The stored custom colour goes in first and PutRGB then overwrites it if the colour name has
    // a table row. In the other order a named colour would show the custom numbers.
    const rgb c = GetRgbProp(obj, custom);
    ZrSetNumericFieldInput(W(k, "RedNF"), GetRgbRed(c));
    ZrSetNumericFieldInput(W(k, "GreenNF"), GetRgbGreen(c));
    ZrSetNumericFieldInput(W(k, "BlueNF"), GetRgbBlue(c));
    PutRGB(k, Str(obj, colourStr));
    // Apply goes off and the flags are cleared last, after all selections, so the dialog starts
    // out as unchanged. Callers therefore fill their own widgets before calling this.
    EnableApply(k, 0);
    gBrightnessChosen = false;
    gSunAngleMoved = false;
}

// While an apply walks many objects the dialog is read once: each read of a field asks its
// window. The texts are kept here for the walk.
struct ApplyReads {
    // True only while a ReadOnce lives. Outside of it reads go straight to the widgets.
    bool on = false;
    // The optional tells a widget that answered null from one not asked yet, so a null answer is
    // also asked for just once. The key is the widget name without its dialog, which is enough
    // because one apply reads one dialog.
    std::map<std::string, std::optional<std::string>> texts;
    std::map<std::string, double> numbers;
};
ApplyReads gReads;

// Returns the widget's text, from the cache during an apply. A cached pointer stays valid until
// the ReadOnce ends: map entries do not move when others are added, and an entry is not changed
// once stored. The pointer must not be kept beyond that.
template <class Ask> const char* ReadText(const Kind& k, const char* name, Ask ask)
{
    if (!gReads.on) return ask(W(k, name));
    auto it = gReads.texts.find(name);
    if (it == gReads.texts.end()) {
        const char* text = ask(W(k, name));
        it = gReads.texts.emplace(name, text ? std::optional<std::string>(text) : std::nullopt)
                 .first;
    }
    return it->second ? it->second->c_str() : nullptr;
}
// Works like ReadText for numbers. Integers travel as double, which holds every 32-bit integer
// exactly, so the casts back in Number and SliderPosition lose nothing.
template <class Ask> double ReadNumber(const Kind& k, const char* name, Ask ask)
{
    if (!gReads.on) return ask(W(k, name));
    auto it = gReads.numbers.find(name);
    if (it == gReads.numbers.end()) it = gReads.numbers.emplace(name, ask(W(k, name))).first;
    return it->second;
}
const char* Selection(const Kind& k, const char* name)
{
    return ReadText(k, name, [](ZrWidget w) { return ZrGetDropDownListBoxSelection2(w); });
}
const char* Checked(const Kind& k, const char* name)
{
    return ReadText(k, name, [](ZrWidget w) { return ZrCheckBoxWidgetSelected2(w); });
}
int32_t Number(const Kind& k, const char* name)
{
    return static_cast<int32_t>(
        ReadNumber(k, name, [](ZrWidget w) { return double(ZrNumericFieldInput(w)); }));
}
double Distance(const Kind& k, const char* name)
{
    return ReadNumber(k, name, [](ZrWidget w) { return ZrDistFieldInput(w); });
}
int32_t SliderPosition(const Kind& k, const char* name)
{
    return static_cast<int32_t>(
        ReadNumber(k, name, [](ZrWidget w) { return double(ZrSliderWidgetValue(w)); }));
}

// The reads of one apply, forgotten on every way out.
class ReadOnce {
public:
    // These do not nest: the inner one's end would switch the cache off and free texts the outer
    // one may still point to.
    ReadOnce() { gReads.on = true; }
    // Assigning a fresh value drops both maps and sets on back to false, so the next apply sees
    // what the widgets hold by then.
    ~ReadOnce() { gReads = {}; }
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;
};

struct Read {
    int32_t on, index;
    // Neither text is owned here. Both point to what Selection returned, and either may be null.
    const char* colour;
    const char* shadow;
    rgb custom;
};

// Collects the dialog values both lights share, for one object. The object matters only for the
// top byte of its custom colour.
Read ReadCommon(const Kind& k, const Snapper* obj, EnumSym custom, bool sun)
{
    Read r {};
    r.on = Same(Checked(k, "OnOffCheckBox"), "On") ? 1 : 0;
    r.colour = Selection(k, "ColorDropDown");
    static const char* const kNames[] = {"White", "Red", "Green", "Blue", "Yellow"};
    // The two kinds number their colours differently: "White" is 3 for a spotlight and 24 for a
    // sun, while "Red" is 4 for both. The order must follow kNames.
    const int32_t spotIndex[] = {3, 4, 5, 6, 0}, sunIndex[] = {24, 4, 5, 6, 7};
    r.index = 0;
    for (int i = 0; i < 5; i++)
        if (Same(r.colour, kNames[i])) r.index = sun ? sunIndex[i] : spotIndex[i];
    r.shadow = Selection(k, "ShadowResolutionDropDown");
    const int red = Number(k, "RedNF"), green = Number(k, "GreenNF"), blue = Number(k, "BlueNF");
    const rgb old = GetRgbProp(obj, custom);
    // The dialog knows three channels only, so the top byte is carried over from the light. An old
    // 0x02000000 with the fields at 255, whose channels pack to 0xFFFFFF, gives 0x02FFFFFF.
    r.custom = (old & 0xFF000000u) | (MakeRgb(red, green, blue) & 0x00FFFFFFu);
    return r;
}

// Compares the three channels and ignores the top byte.
bool SameRGB(rgb a, rgb b) { return (a & 0x00FFFFFFu) == (b & 0x00FFFFFFu); }

// Tells whether the brightness list can show this value: 75 is an item, 65 is not.
bool IsWattItem(int32_t value)
{
    // Twelve characters hold the longest 32-bit number, "-2147483648", with its end mark.
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    for (const char* item : kWatts)
        if (std::strcmp(item, text) == 0) return true;
    return false;
}

// Runs fn over the lights of the chosen area. fn must do its own check of the object's kind and
// record the undo state itself. The dialog is not filled again, so it keeps the values just
// applied.
void ApplyBy(const Kind& k, void (*fn)(Snapper*))
{
    BeginApplyUndo();
    const char* area = ZrGetDropDownListBoxSelection2(W(k, "AreaListDropDown"));
    {
        // The lights changed come back on the screen together, in one update step.
        const ReadOnce reads;
        BeginRefreshBatch();
        ApplyToArea(area, fn);
        EndRefreshBatch();
    }
    // Apply goes off once the dialog's values are in the lights; the next change by the user turns
    // it on again. The updates are flushed before the price is invalidated, and all of it happens
    // inside the undo step.
    EnableApply(k, 0);
    FlushUpdates();
    InvalidatePrice();
    EndApplyUndo();
}

// ---- building ----

ZrWidget DropDown(const Kind& k, ZrWidget parent, const char* name, ZrComboBoxSelectCB cb,
                  int width)
{
    ZrWidget box = CreateDropDownListBox(parent, cb, 10, 10, width, 88);
    Put(k, name, box);
    return box;
}

ZrWidget Label(const Kind& k, ZrWidget parent, const char* name, const char* key)
{
    ZrWidget label = ZrCreateFittedMessage(parent, 10, 10, Rs(k, key), nullptr);
    Put(k, name, label);
    return label;
}

ZrWidget Box(const Kind& k, ZrWidget control, const char* name, const char* key)
{
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 100, 40, Rs(k, key));
    Put(k, name, box);
    return box;
}

int Right(ZrWidget w) { return ZrGetWidgetRight(w); }
int Down(ZrWidget w) { return ZrGetWidgetDown(w); }

// A label left of its drop-down, centred on it.
void Row(ZrWidget label, ZrWidget box, int x, int y)
{
    // The box is placed first and the label measured against it. With a box 24 high and a label 16
    // high, the label sits 4 below y, and it ends 5 left of the box.
    ZrSetWidgetPos(box, x, y);
    ZrSetWidgetPos(label, x - 5 - ZrGetWidgetWidth(label),
                   y + (ZrGetWidgetHeight(box) - ZrGetWidgetHeight(label)) / 2);
}

// Places everything from measured sizes, because the texts come from resources and differ in
// width. The order matters: a box gets its size before its neighbours are placed against its
// edges. It runs once after building and again each time the window is shown with something
// selected.
void Layout(const Kind& k)
{
    for (const char* name : {"AreaListDropDown", "ColorDropDown", "ShadowResolutionDropDown",
                             "BrightnessDropDown", "LightConeDeltaAngleDropDown"})
        if (ZrWidget box = W(k, name)) ZrAutoSizeDropDownListBox(box, 0);
    ZrWidget status = W(k, "StatusContainer"), colour = W(k, "ColorContainer");
    ZrWidget height = W(k, "HeightContainer"), light = W(k, "LightContainer");
    // Width needed by the bottom row, which holds the area list with its label and three buttons.
    // It is a lower bound for the right edge of the height box: widths of 60, 60, 60, 130 and 70
    // give 425, so a box ending at 380 is stretched to 425.
    const int buttons =
        ZrGetWidgetWidth(W(k, "ApplyButton")) + ZrGetWidgetWidth(W(k, "CancelButton")) +
        ZrGetWidgetWidth(W(k, "OKButton")) + ZrGetWidgetWidth(W(k, "AreaListDropDown")) +
        ZrGetWidgetWidth(W(k, "AreaListMessage")) + 45;
    // The status box.
    ZrSetWidgetPos(status, 10, 10);
    ZrSetWidgetPos(W(k, "OnOffCheckBox"), 7, 9);
    ZrSetWidgetHeight(status, Down(W(k, "OnOffCheckBox")) + 5);
    // The colour box.
    ZrWidget drop = W(k, "ColorDropDown"), browse = W(k, "BrowseRGBButton");
    ZrSetWidgetPos(browse, 12 + ZrGetWidgetWidth(drop) + 6, 12);
    ZrSetWidgetPos(drop, 12, 12 + (ZrGetWidgetHeight(browse) - ZrGetWidgetHeight(drop)) / 2);
    // The labels are aligned at their right ends by the widest one. With widths 20, 30 and 25 they
    // start at 22, 12 and 17, and the fields all start at 47.
    int labels = 0;
    for (const char* name : {"RedLabel", "GreenLabel", "BlueLabel"})
        labels = std::max(labels, ZrGetWidgetWidth(W(k, name)));
    int y = std::max(Down(drop), Down(browse)) + 9;
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    const char* names[] = {"RedLabel", "GreenLabel", "BlueLabel"};
    for (int i = 0; i < 3; i++) {
        ZrWidget field = W(k, fields[i]), label = W(k, names[i]);
        ZrSetWidgetPos(field, 12 + labels + 5, y);
        ZrSetWidgetPos(label, 12 + labels - ZrGetWidgetWidth(label), y + 2);
        y = Down(field) + 9;
    }
    ZrSetWidgetWidth(colour, Right(browse) + 13);
    ZrSetWidgetHeight(colour, Down(W(k, "BlueNF")) + 12);
    // The light box.
    const char* rows[][2] = {{"BrightnessMSG", "BrightnessDropDown"},
                             {"ShadowResolutionMSG", "ShadowResolutionDropDown"},
                             {"LightConeDeltaAngleMSG", "LightConeDeltaAngleDropDown"}};
    // The first pass finds the widest label and the widest list, the second places the rows. Both
    // skip a row whose list does not exist, which drops the cone edge from the sun dialog.
    int labelWidth = 0, boxWidth = 0;
    for (const auto& row : rows)
        if (W(k, row[1])) {
            labelWidth = std::max(labelWidth, ZrGetWidgetWidth(W(k, row[0])));
            boxWidth = std::max(boxWidth, ZrGetWidgetWidth(W(k, row[1])));
        }
    y = 18;
    for (const auto& row : rows)
        if (ZrWidget box = W(k, row[1])) {
            ZrSetWidgetWidth(box, boxWidth);
            Row(W(k, row[0]), box, 12 + labelWidth + 20, y);
            y = Down(box) + 12;
        }
    ZrSetWidgetWidth(light, 12 + labelWidth + 20 + boxWidth + 12);
    // After the last row y already includes the 12 of space below it, so it serves as the height
    // of the box.
    ZrSetWidgetHeight(light, y);
    // The height box: the lamp and target rows with their sliders, or the sun angle.
    if (!k.sun) {
        ZrWidget lampMsg = W(k, "SpotlightHeightMSG"), targetMsg = W(k, "TargetHeightMSG");
        ZrWidget lamp = W(k, "SpotlightHeightDF"), target = W(k, "TargetHeightDF");
        ZrWidget lampSlider = W(k, "SpotlightHeight"), targetSlider = W(k, "TargetHeight");
        const int fx = 12 + std::max(ZrGetWidgetWidth(lampMsg), ZrGetWidgetWidth(targetMsg)) + 5;
        ZrSetWidgetPos(lampMsg, 12, 22);
        ZrSetWidgetPos(lamp, fx, 20);
        ZrSetWidgetPos(targetMsg, 12, Down(lamp) + 14);
        ZrSetWidgetPos(target, fx, Down(lamp) + 12);
        ZrSetWidgetPos(W(k, "HeightLimitBTN"), 15, Down(target) + 12);
        ZrSetWidgetPos(lampSlider, Right(lamp) + 12, 14);
        ZrSetWidgetPos(targetSlider, Right(lampSlider) + 8, 14);
        // Sizing comes after the fields, sliders and button are in place. The box is stretched
        // further down, to end level with the light box.
        ZrAutoSizeContainer(height, 5);
        ZrSetWidgetPos(colour, 10, Down(status) + 12);
        ZrSetWidgetPos(light, 10, Down(colour) + 12);
        const int width =
            std::max({ZrGetWidgetWidth(light), ZrGetWidgetWidth(colour), ZrGetWidgetWidth(status)});
        // The three boxes stacked on the left get one common width. The height box is placed after
        // that, because it starts at their right edge.
        for (ZrWidget box : {status, colour, light}) ZrSetWidgetWidth(box, width);
        ZrSetWidgetPos(height, Right(status) + 6, 10);
        ZrSetWidgetDown(height, Down(light));
        ZrSetWidgetRight(height, std::max(Right(height), buttons));
    } else {
        ZrSetWidgetPos(W(k, "SunAngle"), 14, 10 + 12);
        ZrSetWidgetWidth(height, Right(W(k, "SunAngle")) + 14);
        ZrSetWidgetHeight(height, Down(W(k, "SunAngle")) + 10);
        ZrSetWidgetPos(light, 10, Down(status) + 12);
        ZrSetWidgetWidth(status, ZrGetWidgetWidth(light));
        ZrSetWidgetPos(colour, Right(status) + 6, 10);
        // The top at 0 is temporary: the box needs its left edge now for its width to be set, but
        // its row is known only when the light box has its final bottom. The colour box takes its
        // right edge from this one in between.
        ZrSetWidgetPos(height, 10, 0);
        ZrSetWidgetRight(height, std::max(Right(colour), buttons));
        ZrSetWidgetRight(colour, Right(height));
        ZrSetWidgetDown(light, Down(colour));
        ZrSetWidgetPos(height, 10, Down(light) + 12);
    }
    ZrWidget reset = W(k, "ResetDefaultsButton");
    // From here on things hang from the height box, which reaches the right edge in both dialogs.
    // The buttons are set from right to left, each placed against the one before.
    ZrSetWidgetPos(reset, Right(height) - ZrGetWidgetWidth(reset), Down(height) + 12);
    ZrWidget areaMsg = W(k, "AreaListMessage"), area = W(k, "AreaListDropDown");
    ZrSetWidgetPos(area, ZrGetWidgetX(light) + ZrGetWidgetWidth(areaMsg) + 5, Down(reset) + 12);
    ZrSetWidgetPos(areaMsg, ZrGetWidgetX(light),
                   ZrGetWidgetY(area) + (ZrGetWidgetHeight(area) - ZrGetWidgetHeight(areaMsg)) / 2);
    ZrWidget apply = W(k, "ApplyButton"), cancel = W(k, "CancelButton"), ok = W(k, "OKButton");
    ZrSetWidgetPos(apply, Right(reset) - ZrGetWidgetWidth(apply), Down(reset) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    // Every layout puts the area back to the selected object, so a wider area chosen earlier does
    // not carry over to the next time the window is shown.
    ZrSelectDropDownListBoxStr2(area, "SelectObj");
    // The control is fitted around its children first, then the window around the control.
    ZrAutoSizeWidget(W(k, "Control"), 6);
    ZrFitPopupToChildren(W(k, "Window"));
}

// Runs when the window is shown. The layout comes before the fill because it selects an area item,
// which can enable Apply; the fill then turns it off again.
template <const Kind& K> void Shown(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    if (!obj) return;
    Layout(K);
    if (IsOfKind(K, obj)) {
        if (K.sun)
            FillSunDialog(obj);
        else
            FillSpotlightDialog(obj);
    } else {
        ZrEnableChildren(W(K, "Control"), 0);
    }
}

template <const Kind& K> int Ok(ZrWidget)
{
    return K.sun ? SunDialogOK(nullptr) : SpotlightDialogOK(nullptr);
}
template <const Kind& K> int Apply(ZrWidget)
{
    return K.sun ? SunDialogApply(nullptr) : SpotlightDialogApply(nullptr);
}
template <const Kind& K> int Reset(ZrWidget)
{
    return K.sun ? ResetSunDefaults(nullptr) : ResetSpotlightDefaults(nullptr);
}

// Creates the window and all widgets, but shows nothing and fills in no light. gFilling stays up
// throughout, because appending and selecting items can reach the callbacks, and it must come down
// on the early return as well.
template <const Kind& K> void Build(void (*reopen)(double, double, float, float))
{
    gFilling = true;
    // A reopen runs this function again, so the parent is set just the first time.
    if (!GetRSPkgParent(K.rsPkg)) PutRSPkg(K.rsPkg, kPkg);
    PutReloadPopup(kPkg, K.popup, "Window", reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget(kPkg, "Main", "Window"), &Shown<K>, nullptr, 1, nullptr, nullptr,
                    100, 100, Rs(K, K.titleKey), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (!window) {
        gFilling = false;
        return;
    }
    Put(K, "Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put(K, "Control", control);
    ZrWidget status = Box(K, control, "StatusContainer", "StatusContainerLabel");
    ZrWidget onOff = CreateCheckBox(status, &OnOffChanged<K>, 7, 9, "", 1, 0, 0, nullptr);
    ZrAppendCheckBox(onOff, Rs(K, "SpotlightOn"), "On");
    ZrAppendCheckBox(onOff, Rs(K, "SpotlightOff"), "Off");
    Put(K, "OnOffCheckBox", onOff);
    ZrWidget colour = Box(K, control, "ColorContainer", "Color");
    ZrWidget drop = DropDown(K, colour, "ColorDropDown", &ColourChanged<K>, 100);
    for (const char* name : kColours) ZrAppendDropDownListBox(drop, Rs(K, name), name);
    const char* letters[] = {"R", "G", "B"};
    const char* labels[] = {"RedLabel", "GreenLabel", "BlueLabel"};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    for (int i = 0; i < 3; i++) {
        Put(K, labels[i], ZrCreateFittedMessage(colour, 10, 10, letters[i], nullptr));
        Put(K, fields[i],
            ZrCreateNumericField(colour, 10, 10, 5, "", 0, 0, 0, 255, nullptr, &RGBEdited<K>,
                                 &RGBEdited<K>, nullptr));
    }
    Put(K, "BrowseRGBButton",
        CreateButton(colour, &BrowseRGB<K>, 10, 10, Rs(K, "BrowseLabel"), 0, 0, nullptr));
    if (!K.sun) {
        ZrWidget height = Box(K, control, "HeightContainer", "Height");
        Label(K, height, "SpotlightHeightMSG", "SpotlightHeightLabel");
        Label(K, height, "TargetHeightMSG", "TargetHeightLabel");
        // The wide limits are a start only. HeightsOnRange replaces them with the current height
        // range at every fill.
        Put(K, "SpotlightHeightDF",
            ZrCreateDistField(height, 10, 10, 12, "", 0, 0, -100000, 100000, nullptr, nullptr,
                              &LampFieldAccept, nullptr));
        Put(K, "SpotlightHeight",
            CreateSlider(height, &LampSliderMove, &LampSliderRelease, 10, 10, "", 0, 100, 0, 140,
                         10, nullptr, 1, 0, 0));
        Put(K, "TargetHeightDF",
            ZrCreateDistField(height, 10, 10, 12, "", 0, 0, -100000, 100000, nullptr, nullptr,
                              &TargetFieldAccept, nullptr));
        Put(K, "TargetHeight",
            CreateSlider(height, &TargetSliderMove, &TargetSliderRelease, 10, 10, "", 1, 100, 1,
                         140, 10, nullptr, 1, 0, 0));
        ZrWidget limit = CreateButton(height, &PressHeightLimit, 10, 10, Rs(K, "HeightLimitLabel"),
                                      0, 0, nullptr);
        Put(K, "HeightLimitBTN", limit);
    } else {
        ZrWidget height = Box(K, control, "HeightContainer", "SunAngleLabel");
        // The slider works in whole degrees from 0 to 90, while the light stores radians;
        // FillSunDialog and ApplySunDialogTo convert between them.
        Put(K, "SunAngle",
            CreateSlider(height, nullptr, &SunAngleReleased, 14, 10, "", 0, 90, 45, 130, 5, nullptr,
                         0, 1, 0));
    }
    ZrWidget light = Box(K, control, "LightContainer", "LightLabel");
    Label(K, light, "BrightnessMSG", "BrightnessWattTXT");
    ZrWidget watts = DropDown(K, light, "BrightnessDropDown", &BrightnessChanged<K>, 100);
    if (K.sun)
        for (const char* name : kSunLevels) ZrAppendDropDownListBox(watts, Rs(K, name), name);
    else
        for (const char* name : kWatts) ZrAppendDropDownListBox(watts, name, name);
    Label(K, light, "ShadowResolutionMSG", "ShadowResolutionTXT");
    ZrWidget shadow = DropDown(K, light, "ShadowResolutionDropDown", &Changed<K>, 100);
    for (const auto& item : kShadows) ZrAppendDropDownListBox(shadow, Rs(K, item.label), item.name);
    if (!K.sun) {
        Label(K, light, "LightConeDeltaAngleMSG", "LightConeDeltaAngleTXT");
        ZrWidget edge = DropDown(K, light, "LightConeDeltaAngleDropDown", &Changed<K>, 100);
        for (const auto& item : kEdges) ZrAppendDropDownListBox(edge, Rs(K, item.label), item.name);
    }
    for (const char* box :
         {"StatusContainer", "ColorContainer", "HeightContainer", "LightContainer"})
        ZrAutoSizeContainer(W(K, box), 5);
    Put(K, "ResetDefaultsButton",
        CreateButton(control, &Reset<K>, 10, 10, Rs(K, "ResetToDefaultValues"), 0, 0, nullptr));
    Label(K, control, "AreaListMessage", "AreaListLabel");
    ZrWidget area = DropDown(K, control, "AreaListDropDown", &Changed<K>, 130);
    for (const auto& item : kAreas) ZrAppendDropDownListBox(area, Rs(K, item.label), item.name);
    Put(K, "OKButton",
        CreateButton(control, &Ok<K>, 10, 10, Rs(K, "OkButtonLabel"), 1, 0, nullptr));
    Put(K, "CancelButton",
        CreateButton(control, &ZrAllowPopupClose, 10, 10, Rs(K, "Cancel"), 0, 1, nullptr));
    Put(K, "ApplyButton", CreateButton(control, &Apply<K>, 10, 10, Rs(K, "Apply"), 0, 0, nullptr));
    // The layout needs all widgets to exist, and it selects an area item, so it runs last but
    // before gFilling is lowered.
    Layout(K);
    gFilling = false;
}

// Builds the dialog the first time and afterwards shows the same window. If building failed there
// is still no window, and nothing happens.
template <const Kind& K> void Open(void (*build)())
{
    if (!W(K, "Window")) build();
    if (ZrWidget window = W(K, "Window")) ZrPopupShow(window);
}

// Builds anew even if a window is registered, then puts the new one where the old one was. The two
// size values handed to the callers are not used, since Layout works out the size.
template <const Kind& K> void Reopen(void (*build)(), double x, double y)
{
    build();
    if (ZrWidget window = W(K, "Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

// The height fields' limits and the sliders' positions on the current height range.
void HeightsOnRange(const Snapper* spot)
{
    // Sets the limits of both fields but not their contents. The sliders are placed from the
    // stored heights, as their positions depend on the range.
    for (const char* field : {"SpotlightHeightDF", "TargetHeightDF"}) {
        ZrSetDistFieldMax(W(kSpot, field), GetMaxHeight3D());
        ZrSetDistFieldMin(W(kSpot, field), GetMinHeight3D());
    }
    ZrSetSliderWidgetValue(W(kSpot, "SpotlightHeight"),
                           HeightToSlider3D(Real(spot, &sp::SpotlightHeight)));
    ZrSetSliderWidgetValue(W(kSpot, "TargetHeight"),
                           HeightToSlider3D(Real(spot, &sp::SpotlightTargetHeight)));
}

}  // namespace

// ---- Spotlight ----

void OpenSpotlightDialog() { Open<kSpot>(&BuildSpotlightDialog); }
void BuildSpotlightDialog() { Build<kSpot>(&ReopenSpotlightDialog); }
void ReopenSpotlightDialog(double x, double y, float, float)
{
    Reopen<kSpot>(&BuildSpotlightDialog, x, y);
}
void DisableSpotlightDialog() { Disable(kSpot); }
void PutSpotlightDialogRGB(const char* name) { PutRGB(kSpot, name); }

// A hidden dialog is not touched, as showing it fills it anyway.
void RefreshSpotlightDialog(Snapper* spot)
{
    if (Visible(kSpot) && spot) FillSpotlightDialog(spot);
}

// Brings an open dialog onto a changed height range without a full fill, so other unsaved settings
// stay. Heights already typed are left in the fields, while the sliders go to the light's stored
// heights. Without a selected spotlight the window is hidden.
void SpotlightDialogTakesHeightRange()
{
    if (!Visible(kSpot)) return;
    Snapper* spot = GetSelectObj();
    if (!IsSpotlight(spot)) {
        ZrPopupHide(W(kSpot, "Window"));
        return;
    }
    HeightsOnRange(spot);
}

void FillSpotlightDialog(Snapper* spot)
{
    if (!W(kSpot, "Window")) return;
    gFilling = true;
    const double h = Real(spot, &sp::SpotlightHeight), th = Real(spot, &sp::SpotlightTargetHeight);
    // The range goes in before the heights, so that the fields already have their new limits when
    // they receive the values.
    HeightsOnRange(spot);
    ZrSetDistFieldInput(W(kSpot, "SpotlightHeightDF"), h);
    ZrSetDistFieldInput(W(kSpot, "TargetHeightDF"), th);
    char watts[12];
    std::snprintf(watts, sizeof watts, "%d", Int(spot, &sp::SpotlightBrightness));
    ZrSelectDropDownListBoxStr2(W(kSpot, "BrightnessDropDown"), watts);
    ZrSelectDropDownListBoxStr2(W(kSpot, "LightConeDeltaAngleDropDown"),
                                Str(spot, &sp::SpotlightConeDeltaAngle));
    // Has to come after the spotlight's own widgets, because it ends by switching Apply off and
    // clearing the flags that the selections above may have touched.
    FillCommon(kSpot, spot, &sp::SpotlightColorStr, &sp::SpotlightShadowResolution,
               &sp::SpotlightOn, &sp::SpotlightCustomRGB);
    gFilling = false;
}

// Called for each object of the area; others than spotlights pass through unchanged. A light that
// already matches gets neither an undo record nor a redraw.
void ApplySpotlightDialogTo(Snapper* obj)
{
    if (IsSpotlight(obj)) {
        const Read r = ReadCommon(kSpot, obj, &sp::SpotlightCustomRGB, false);
        // With 65 W stored and nothing chosen, the light keeps 65. A light with 60 W in the same
        // area takes the listed item, because its own value is one the list can show.
        const int32_t own = Int(obj, &sp::SpotlightBrightness);
        // A brightness that is no item of the list stays unless an item was chosen.
        const int32_t brightness = gBrightnessChosen || IsWattItem(own)
                                       ? std::atoi(Selection(kSpot, "BrightnessDropDown") ?: "0")
                                       : own;
        const char* edge = Selection(kSpot, "LightConeDeltaAngleDropDown");
        const double h = Distance(kSpot, "SpotlightHeightDF");
        const double th = Distance(kSpot, "TargetHeightDF");
        const bool same = r.on == Int(obj, &sp::SpotlightOn) &&
                          r.index == Int(obj, &sp::SpotlightColor) && brightness == own &&
                          std::fabs(h - Real(obj, &sp::SpotlightHeight)) < kEps &&
                          std::fabs(th - Real(obj, &sp::SpotlightTargetHeight)) < kEps &&
                          Same(r.shadow, Str(obj, &sp::SpotlightShadowResolution)) &&
                          Same(edge, Str(obj, &sp::SpotlightConeDeltaAngle)) &&
                          SameRGB(r.custom, GetRgbProp(obj, &sp::SpotlightCustomRGB));
        if (!same) {
            // Only the switch and the colour show in the plan.
            const bool switched = r.on != Int(obj, &sp::SpotlightOn);
            // Both flags are taken before the puts below, which overwrite the old values they
            // compare with. RecordApplyUndo also comes first, while the light still has its old
            // properties.
            const bool recoloured = !SameRGB(r.custom, GetRgbProp(obj, &sp::SpotlightCustomRGB));
            RecordApplyUndo(obj);
            PutProp(obj, &sp::SpotlightOn, r.on);
            PutProp(obj, &sp::SpotlightColor, r.index);
            PutStrProp(obj, &sp::SpotlightColorStr, r.colour ? r.colour : "");
            PutProp(obj, &sp::SpotlightBrightness, brightness);
            PutRealProp(obj, &sp::SpotlightHeight, h);
            PutRealProp(obj, &sp::SpotlightTargetHeight, th);
            PutStrProp(obj, &sp::SpotlightShadowResolution, r.shadow ? r.shadow : "");
            PutStrProp(obj, &sp::SpotlightConeDeltaAngle, edge ? edge : "");
            PutProp(obj, &sp::SpotlightCustomRGB, static_cast<intptr_t>(r.custom));
            // A changed switch needs the full refresh. A changed colour alone tries
            // RecolourSpotlight first and falls back to the full refresh if that returns false. A
            // change of height or brightness is stored without either.
            if (switched || (recoloured && !RecolourSpotlight(obj))) RefreshSpotlight(obj);
        }
    }
}

// OK and Apply do the same work and differ only in the value they return to the button.
int SpotlightDialogOK(void*)
{
    ApplyBy(kSpot, &ApplySpotlightDialogTo);
    return 1;
}

int SpotlightDialogApply(void*)
{
    ApplyBy(kSpot, &ApplySpotlightDialogTo);
    return 0;
}

int ResetSpotlightDefaults(void*)
{
    // Only a spotlight takes a spotlight's defaults, as one undo step, redrawn at once.
    Snapper* spot = GetSelectObj();
    if (!IsSpotlight(spot)) return 0;
    BeginApplyUndo();
    RecordApplyUndo(spot);
    // The defaults go straight into the light, not just into the widgets. The dialog is then
    // filled from the light, so both show the same values.
    PutRealProp(spot, &sp::SpotlightHeight, 3.0);
    PutRealProp(spot, &sp::SpotlightTargetHeight, 1.2);
    PutProp(spot, &sp::SpotlightBrightness, 75);
    PutStrProp(spot, &sp::SpotlightShadowResolution, "Normal");
    PutStrProp(spot, &sp::SpotlightConeDeltaAngle, "Normal");
    PutProp(spot, &sp::SpotlightOn, 1);
    PutProp(spot, &sp::SpotlightCustomRGB, static_cast<intptr_t>(GetIndexColor(3)));
    PutStrProp(spot, &sp::SpotlightColorStr, "White");
    RedrawSpotlight(spot);
    EndApplyUndo();
    FillSpotlightDialog(spot);
    // The fill has just switched Apply off, so it is turned on after it. That lets the defaults be
    // applied to a wider area too.
    EnableApply(kSpot, 1);
    return 0;
}

// ---- Sun ----

void OpenSunDialog() { Open<kSun>(&BuildSunDialog); }
void BuildSunDialog() { Build<kSun>(&ReopenSunDialog); }
void ReopenSunDialog(double x, double y, float, float) { Reopen<kSun>(&BuildSunDialog, x, y); }
void DisableSunDialog() { Disable(kSun); }
void PutSunDialogRGB(const char* name) { PutRGB(kSun, name); }

void RefreshSunDialog(Snapper* sun)
{
    if (Visible(kSun) && sun) FillSunDialog(sun);
}

// Fills the sun's own widgets first and the shared ones last, for the same reason as in the
// spotlight dialog.
void FillSunDialog(Snapper* sun)
{
    if (!W(kSun, "Window")) return;
    gFilling = true;
    // The stored angle is in radians and is rounded to a whole degree for the slider: pi / 4 gives
    // 45, and 0.8 is about 45.84 and gives 46.
    ZrSetSliderWidgetValue(W(kSun, "SunAngle"), RoundToInt(Real(sun, &sp::SunAngle) * 180 / kPi));
    ZrSelectDropDownListBoxStr2(W(kSun, "BrightnessDropDown"), Str(sun, &sp::SunBrightness));
    FillCommon(kSun, sun, &sp::SunColorStr, &sp::SunShadowResolution, &sp::SunOn,
               &sp::SunCustomRGB);
    gFilling = false;
}

// Writes the dialog into one sun and passes over other objects. Unlike a spotlight, a sun is
// refreshed after any change.
void ApplySunDialogTo(Snapper* obj)
{
    if (IsSun(obj)) {
        const Read r = ReadCommon(kSun, obj, &sp::SunCustomRGB, true);
        const int32_t degrees = SliderPosition(kSun, "SunAngle");
        // An unmoved slider at 46 leaves a sun at 0.8 radians alone, where 46 degrees would make
        // it about 0.8029. Another sun in the area at 30 degrees rounds to a different position,
        // so it does take the 46.
        const double own = Real(obj, &sp::SunAngle);
        // An angle that is no whole degree stays unless the slider moved.
        const double angle =
            !gSunAngleMoved && RoundToInt(own * 180 / kPi) == degrees ? own : degrees * kPi / 180;
        const int32_t ownValue = Int(obj, &sp::SunBrightnessVal);
        const char* level = Selection(kSun, "BrightnessDropDown");
        // If the stored level gives the value 0 and the user chose none, both the level text and
        // its number stay as they are. Otherwise the number is derived from the selected level.
        const bool keepLevel =
            !gBrightnessChosen && !SunBrightnessValue(Str(obj, &sp::SunBrightness));
        const int32_t value = keepLevel ? ownValue : SunBrightnessValue(level);
        const bool same = r.on == Int(obj, &sp::SunOn) && r.index == Int(obj, &sp::SunColor) &&
                          value == ownValue && std::fabs(angle - own) < kEps &&
                          Same(r.shadow, Str(obj, &sp::SunShadowResolution)) &&
                          SameRGB(r.custom, GetRgbProp(obj, &sp::SunCustomRGB));
        if (!same) {
            RecordApplyUndo(obj);
            PutProp(obj, &sp::SunOn, r.on);
            PutProp(obj, &sp::SunColor, r.index);
            PutStrProp(obj, &sp::SunColorStr, r.colour ? r.colour : "");
            // The level text is written under the same condition that decided the number, so the
            // two change together or not at all.
            if (!keepLevel) PutStrProp(obj, &sp::SunBrightness, level ? level : "");
            PutProp(obj, &sp::SunBrightnessVal, value);
            PutRealProp(obj, &sp::SunAngle, angle);
            PutStrProp(obj, &sp::SunShadowResolution, r.shadow ? r.shadow : "");
            PutProp(obj, &sp::SunCustomRGB, static_cast<intptr_t>(r.custom));
            RefreshSun(obj);
        }
    }
}

int SunDialogOK(void*)
{
    ApplyBy(kSun, &ApplySunDialogTo);
    return 1;
}

int SunDialogApply(void*)
{
    ApplyBy(kSun, &ApplySunDialogTo);
    return 0;
}

// Follows the same order as the spotlight reset: record, put, redraw, close the undo step, fill,
// and only then enable Apply. It changes the selected sun alone, whatever the area list says.
int ResetSunDefaults(void*)
{
    Snapper* sun = GetSelectObj();
    if (!IsSun(sun)) return 0;
    BeginApplyUndo();
    RecordApplyUndo(sun);
    // In radians; the fill shows it as 45 on the slider.
    PutRealProp(sun, &sp::SunAngle, kPi / 4);
    PutStrProp(sun, &sp::SunBrightness, "Daylight");
    PutProp(sun, &sp::SunBrightnessVal, 150);
    PutStrProp(sun, &sp::SunShadowResolution, "Normal");
    PutProp(sun, &sp::SunOn, 1);
    PutProp(sun, &sp::SunCustomRGB, static_cast<intptr_t>(GetIndexColor(3)));
    PutStrProp(sun, &sp::SunColorStr, "White");
    RedrawSun(sun);
    EndApplyUndo();
    FillSunDialog(sun);
    EnableApply(kSun, 1);
    return 0;
}

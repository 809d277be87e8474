// The 3D tab of the control panel and the automatic camera's settings record.
#include "kernel/ui/popup/controlpanel/tab3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/piccache.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"

// Builds, lays out, fills and stores the 3D tab, and converts between the automatic camera's
// preferences and an AutoCameraSettings record. BuildThreeDTab creates the widgets and registers
// them by name, and the other functions find them again by that name. RefreshThreeDTab then copies
// the preferences into the widgets, and ApplyThreeDTab copies the widgets back into the
// preferences. The camera angle has no value widget: it lives in gCell, which a press on the map
// changes and the highlight drawing reads. User edits only mark the panel as changed, so nothing
// is stored until the tab is applied.
ZR_SOURCE_NAME("kernel/ui/popup/controlpanel/tab3d");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kWindow = "TabbedControlPanel";
constexpr const char* kPrefPkg = "StdCommon";
constexpr double kMaxHeight = 17;
constexpr double kTolerance = 1e-10;

// The map's cells in regular thirds of its 100 by 100 pixels; the angles as stored.
struct Cell {
    int32_t x0, x1, y0, y1, angle;
};
// Stored row by row from the top, so the index is row * 3 + column, which DrawCameraAngleSlot
// relies on. Bounds are inclusive: x 33 is in the left column and x 34 in the middle one. All nine
// angles differ, the centre's 91 from the 90 below it included, so CameraAngleCellFor can find a
// cell by its angle.
constexpr Cell kCells[kAngleCells] = {
    {0, 33, 0, 33, 225},   {34, 66, 0, 33, 270},  {67, 100, 0, 33, 315},
    {0, 33, 34, 66, 180},  {34, 66, 34, 66, 91},  {67, 100, 34, 66, 0},
    {0, 33, 67, 100, 135}, {34, 66, 67, 100, 90}, {67, 100, 67, 100, 45},
};

// Index into kCells, or -1 until an angle has been selected or a cell pressed. At -1 no highlight
// is drawn.
int32_t gCell = -1;
// Set while the tab fills its own widgets, so that their hooks do not answer each other.
int gSetting = 0;
CanvasWindow* gMapWindow = nullptr;
bool gQuitHookPut = false;
// Path of the highlighted map picture. It is emptied when the picture can't be loaded, which turns
// highlighting off in DrawCameraAngleSlot.
char gHighlight[260] = "";
void (*gShowSurfaceSelectRGB)() = nullptr;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kWindow, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kWindow, name, widget); }

// Gives back a heap copy that the caller has to free. Null becomes an empty string, so the text
// fields of a settings record can be freed without a special case.
char* Copy(const char* text) { return strdup(text ? text : ""); }

// The widget is invalidated first and the highlight then drawn through the map window. Before that
// window exists only the invalidation takes place.
void RedrawMap()
{
    if (ZrWidget map = Find("CameraAngle")) ZrInvalidateWidget(map, 0);
    if (gMapWindow) DrawCameraAngleSlot(gMapWindow);
}

void SetHeightWidgets(double metres)
{
    ZrSetDistFieldInput(Find("CameraHeightDF"), metres);
    ZrSetSliderWidgetValue(Find("CameraHeightSlider"), CameraHeightSliderPos(metres));
}

// The distance can be edited only while "Auto" is unchecked. It reads the box's current state, so
// call it again after setting the box from code.
void EnableHeight()
{
    const int on = ZrGetNonXCheckBoxWidget(Find("AutoCameraHeightCheckBox"), "Auto") ? 0 : 1;
    ZrEnableWidget(Find("CameraHeightDF"), on);
    ZrEnableWidget(Find("CameraHeightSlider"), on);
}

void AutoHeightChanged(ZrWidget, const char*, const char*)
{
    EnableHeight();
    MarkControlPanelChanged();
}

// Moves the slider to match the typed distance, so 20 m puts it at 100. The field keeps what was
// typed; ApplyThreeDTab clamps it when storing.
void HeightEntered(ZrWidget field, const void*)
{
    if (gSetting) return;
    const double h = ClampCameraHeight(ZrDistFieldInput(field));
    ZrSetSliderWidgetValue(Find("CameraHeightSlider"), CameraHeightSliderPos(h));
    MarkControlPanelChanged();
}

void HeightSlid(ZrWidget, int value)
{
    if (gSetting) return;
    ZrSetDistFieldInput(Find("CameraHeightDF"), value * kMaxHeight / 100);
    MarkControlPanelChanged();
}

void ColourChosen(ZrWidget, const char*, const char* name)
{
    // Reading the fields puts right what is not a number or too large.
    for (const char* f : {"RedNF", "GreenNF", "BlueNF"}) ZrNumericFieldInput(Find(f));
    if (name && *name) {
        // The colour's name is looked up among the SurfaceRGBColor tuples. When no package has it,
        // the three fields keep their numbers.
        if (const char* pkg = FindTuplePkg(kPrefPkg, "SurfaceRGBColor", name)) {
            ZrSetNumericFieldInput(Find("RedNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "r"));
            ZrSetNumericFieldInput(Find("GreenNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "g"));
            ZrSetNumericFieldInput(Find("BlueNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "b"));
        }
    }
    MarkControlPanelChanged();
}

// Hand-typed components no longer stand for a named colour, so the drop-down goes to "Custom".
// While the tab fills its own fields this must not happen, or the stored colour name would be
// replaced.
void RgbTyped(ZrWidget, const void*)
{
    if (gSetting) return;
    ZrSelectDropDownListBoxStr2(Find("ColorDropDown"), "Custom");
    MarkControlPanelChanged();
}

// Takes over the colour picked in the popup. A cancelled call changes nothing, and a component
// missing from the arguments leaves its field as it was.
void RgbReturned(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled) return;
    const char* names[] = {"r", "g", "b"};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    for (int i = 0; i < 3; ++i)
        if (auto* v = static_cast<int32_t*>(GetPopupArg(args, names[i])))
            ZrSetNumericFieldInput(Find(fields[i]), *v);
    ZrSelectDropDownListBoxStr2(Find("ColorDropDown"), "Custom");
    MarkControlPanelChanged();
}

// Hands the current components to the colour popup as its starting values. The caller and its
// arguments are registered before the popup is shown, and RgbReturned receives the result through
// the same arguments.
int BrowseRgb(ZrWidget)
{
    if (!gShowSurfaceSelectRGB) return 0;
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "category", "");
    PutPopupArgStr(args, "name", "");
    PutPopupArgInt(args, "r", ZrNumericFieldInput(Find("RedNF")));
    PutPopupArgInt(args, "g", ZrNumericFieldInput(Find("GreenNF")));
    PutPopupArgInt(args, "b", ZrNumericFieldInput(Find("BlueNF")));
    PutPopupCaller(kPkg, "SurfaceSelectRGB", &RgbReturned, args);
    gShowSurfaceSelectRGB();
    RunPopupCallback(kPkg, "SurfaceSelectRGB");
    return 0;
}

void Changed(ZrWidget, const char*, const char*) { MarkControlPanelChanged(); }
void SliderChanged(ZrWidget, int) { MarkControlPanelChanged(); }

ZrWidget DropDown(ZrWidget box, const char* name, ZrComboBoxSelectCB select, int height)
{
    ZrWidget drop = CreateDropDownListBox(box, select, 15, 15, 100, height);
    Put(name, drop);
    return drop;
}

// A label's top on the row's widget, its right 5 left of it; the widget centred on it.
void CentreOn(ZrWidget widget, ZrWidget on)
{
    // An odd height is rounded up before halving. With a row widget at y 30 and 21 high, and a
    // widget 15 high, the result is 30 + 11 - 7 = 34.
    int32_t h = ZrGetWidgetHeight(on);
    h += h & 1;
    ZrSetWidgetY(widget, ZrGetWidgetY(on) + h / 2 - ZrGetWidgetHeight(widget) / 2);
}

// The row of a message and a drop-down at y 15, the drop-down x at the message's width + 20.
void PlaceMessageRow(ZrWidget msg, ZrWidget drop)
{
    // The message ends up at x 15 whatever its width: 80 wide puts the drop-down at 100 and the
    // message at 100 - 5 - 80 = 15. Longer translated text therefore pushes the drop-down to the
    // right.
    ZrSetWidgetPos(drop, ZrGetWidgetWidth(msg) + 20, 15);
    ZrSetWidgetPos(msg, ZrGetWidgetX(drop) - 5 - ZrGetWidgetWidth(msg), ZrGetWidgetY(drop));
    CentreOn(drop, msg);
}

// Places every group from the measured sizes of its neighbours, so translated texts of different
// length still fit. The order of the steps matters, because each position is read from widgets
// that were placed earlier. It is run after building and again after each refresh.
void LayOut()
{
    const char* needed[] = {"CameraContainer", "LightContainer", "SpotlightContainer",
                            "EnvironmentContainer", "ResetDefaultsButton3D"};
    for (const char* name : needed)
        if (!Find(name)) return;
    // These widths feed the positions and container sizes below, so the drop-downs are sized
    // first.
    ZrAutoSizeDropDownListBox(Find("ColorDropDown"), 0);
    ZrAutoSizeDropDownListBox(Find("BrightnessDropDown"), 0);
    ZrAutoSizeDropDownListBox(Find("BGroundTypeDropDown"), 0);

    ZrWidget camera = Find("CameraContainer");
    ZrWidget angleMsg = Find("CameraAngleMsg");
    ZrWidget map = Find("CameraAngle");
    ZrWidget autoBox = Find("AutoCameraHeightCheckBox");
    ZrWidget heightMsg = Find("CameraHeightMsg");
    ZrWidget field = Find("CameraHeightDF");
    ZrWidget slider = Find("CameraHeightSlider");
    ZrSetWidgetPos(angleMsg, 16, 11);
    ZrSetWidgetPos(map, ZrGetWidgetX(angleMsg) - 2, ZrGetWidgetDown(angleMsg) + 2);
    ZrSetWidgetPos(autoBox, ZrGetWidgetRight(map) + 5, ZrGetWidgetY(map) - 2);
    ZrSetWidgetPos(heightMsg, ZrGetWidgetRight(autoBox), 11);
    ZrSetWidgetPos(field, ZrGetWidgetX(heightMsg), ZrGetWidgetDown(heightMsg) + 2);
    ZrSetWidgetPos(slider,
                   ZrGetWidgetX(field) + (ZrGetWidgetWidth(field) - ZrGetWidgetWidth(slider)) / 2,
                   ZrGetWidgetDown(field));
    ZrSetWidgetSize(camera, ZrGetWidgetRight(field) + 12, ZrGetWidgetDown(slider) + 12);

    ZrWidget light = Find("LightContainer");
    ZrSetWidgetPos(light, ZrGetWidgetRight(camera) + 6, ZrGetWidgetY(camera));
    ZrWidget colourMsg = Find("ColorMsg");
    ZrWidget colour = Find("ColorDropDown");
    ZrWidget browse = Find("BrowseRGBButton");
    ZrSetWidgetY(colourMsg, 11);
    ZrSetWidgetPos(colour, 15, ZrGetWidgetDown(colourMsg) + 1);
    ZrSetWidgetX(colourMsg, ZrGetWidgetX(colour));
    ZrSetWidgetPos(browse, ZrGetWidgetRight(colour) + 10, ZrGetWidgetY(colour));
    CentreOn(colour, browse);
    const char* letters[] = {"RedMsg", "GreenMsg", "BlueMsg"};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    int32_t w = 0;
    // The widest letter decides where all three fields start: with the drop-down at x 15 and a
    // width of 12, they stand at x 32. Each letter then ends 5 to the left of its field.
    for (const char* l : letters) w = std::max(w, ZrGetWidgetWidth(Find(l)));
    int32_t y = ZrGetWidgetDown(colour) + 9;
    for (int i = 0; i < 3; ++i) {
        ZrWidget nf = Find(fields[i]);
        ZrSetWidgetPos(nf, ZrGetWidgetX(colour) + w + 5, y);
        ZrWidget letter = Find(letters[i]);
        ZrSetWidgetPos(letter, ZrGetWidgetX(nf) - 5 - ZrGetWidgetWidth(letter), y + 2);
        y = ZrGetWidgetDown(nf) + 9;
    }
    ZrWidget brightMsg = Find("BrightnessMsg");
    ZrWidget bright = Find("BrightnessSlider");
    ZrSetWidgetPos(brightMsg, ZrGetWidgetX(Find("BlueMsg")), ZrGetWidgetDown(Find("BlueMsg")) + 10);
    ZrSetWidgetPos(bright, ZrGetWidgetX(brightMsg) - 2, ZrGetWidgetDown(brightMsg) + 2);
    ZrSetWidgetSize(light, std::max(ZrGetWidgetRight(bright) + 12, ZrGetWidgetRight(browse) + 13),
                    ZrGetWidgetDown(bright) + 12);

    ZrWidget spot = Find("SpotlightContainer");
    ZrSetWidgetPos(spot, ZrGetWidgetX(light), ZrGetWidgetDown(light) + 12);
    ZrWidget spotDrop = Find("BrightnessDropDown");
    PlaceMessageRow(Find("SpotlightBrightnessMsg"), spotDrop);
    ZrSetWidgetSize(spot, ZrGetWidgetRight(spotDrop) + 12, ZrGetWidgetDown(spotDrop) + 12);
    // Both containers in the right column take the larger width, so their right edges line up.
    const int32_t wide = std::max(ZrGetWidgetWidth(light), ZrGetWidgetWidth(spot));
    ZrSetWidgetWidth(light, wide);
    ZrSetWidgetWidth(spot, wide);
    // The camera box starts at the same y as the light box, so equal heights make their bottoms
    // level. The environment box is placed from this new bottom and therefore starts level with
    // the spotlight box.
    ZrSetWidgetHeight(camera, ZrGetWidgetHeight(light));

    ZrWidget env = Find("EnvironmentContainer");
    ZrSetWidgetPos(env, ZrGetWidgetX(camera), ZrGetWidgetDown(camera) + 12);
    ZrWidget bgDrop = Find("BGroundTypeDropDown");
    PlaceMessageRow(Find("BGroundTypeMSG"), bgDrop);
    ZrWidget floor = Find("RoofFloorCheckBox");
    ZrSetWidgetX(floor, ZrGetWidgetRight(bgDrop));
    CentreOn(floor, bgDrop);
    ZrSetWidgetSize(env, ZrGetWidgetWidth(camera), ZrGetWidgetDown(bgDrop) + 12);
    ZrSetWidgetPos(Find("ResetDefaultsButton3D"), ZrGetWidgetX(env), ZrGetWidgetDown(env) + 12);
}

// The picture path: "#<n>" names a bitmap of the program, anything else is made a full path.
void PicturePath(char* out, size_t size)
{
    // A missing text gives an empty path. If expanding fails, the path is used as the resource
    // gives it.
    const char* path = GetRs(kPkg, "CameraAngleDibPath");
    if (!path || path[0] == '#') {
        snprintf(out, size, "%s", path ? path : "");
        return;
    }
    const char* full = ExpandFullPath(path);
    snprintf(out, size, "%s", full ? full : path);
}

void MakeMapWindow(ZrWidget map)
{
    // The class is created once and found by name on later builds. The basic slots are inherited
    // first, then the press and draw slots are set for the map.
    WindowClass* klass = FindWindowClass("ZRAuto3DWinClass");
    if (!klass) {
        klass = NewWindowClass("ZRAuto3DWinClass", 0);
        InheritWindowSlots(klass, FindWindowClass("BasicWindowClass"));
        SetWindowSlot(klass, kWinOnPress, &CameraAnglePressSlot);
        SetWindowSlot(klass, kWinDrawRect, &DrawCameraAngleSlot);
    }
    // The record needs a drawing to hang on; without one the map still takes the tab's presses.
    CurDrawing* drawing = GetCurDrawing();
    // At most one map window exists at a time. DeleteCameraAngleWindow clears the pointer, which
    // lets a later build create a new one.
    if (!drawing || gMapWindow) return;
    gMapWindow = NewCanvasWindow(klass, drawing, PixWindow(nullptr, map));
    gMapWindow->view = NewView(gMapWindow);
    PutCanvasWindow(gMapWindow);
}

// Works because the entries' second strings are plain numbers: "75" gives 75. No selection gives
// 0.
int32_t ReadSelectedInt(const char* name)
{
    const char* text = ZrGetDropDownListBoxSelection2(Find(name));
    return text ? atoi(text) : 0;
}

}  // namespace

// Has to be called before BuildThreeDTab, which disables the browse button when no opener is set.
void SetSurfaceSelectRGBOpener(void (*show)()) { gShowSurfaceSelectRGB = show; }

namespace {

struct IntDefault {
    const char* name;
    int32_t value;
};
// Used both for writing missing preferences and for reading absent ones, so the two can't
// disagree. ResetThreeDTab has its own values and does not follow a change made here.
const IntDefault kIntDefaults[] = {{"AutoCameraAmbientBrightness", 600},
                                   {"AutoCameraSpotlightBrightness", 40},
                                   {"AutoCameraAngle", 45},
                                   {"AutoCameraHeightActive", 1},
                                   {"AutoCameraAmbientRGB_R", 255},
                                   {"AutoCameraAmbientRGB_G", 255},
                                   {"AutoCameraAmbientRGB_B", 255},
                                   {"AutoCameraFloor", 1}};
const char* const kTextPrefs[] = {"AutoCameraAmbientColor", "AutoCameraBackground"};
constexpr double kHeightDefault = 2;
constexpr const char* kTextDefault = "White";

// A stored value wins even when it is 0. A name that is neither stored nor in the table gives 0.
int32_t IntOrDefault(const char* name)
{
    if (HasPref(kPrefPkg, name)) return GetPrefINT(kPrefPkg, name);
    for (const IntDefault& d : kIntDefaults)
        if (strcmp(d.name, name) == 0) return d.value;
    return 0;
}

char* TextOrDefault(const char* name)
{
    return Copy(HasPref(kPrefPkg, name) ? GetPrefSTR(kPrefPkg, name) : kTextDefault);
}

}  // namespace

// Writes only what is missing, so a user's values survive, and saves once at the end instead of
// after each preference. When everything is present the preferences are not saved.
void EnsureAutoCameraDefaults()
{
    bool changed = false;
    for (const IntDefault& p : kIntDefaults)
        if (!HasPref(kPrefPkg, p.name)) {
            PutPrefINT(kPrefPkg, p.name, p.value);
            changed = true;
        }
    if (!HasPref(kPrefPkg, "AutoCameraHeight")) {
        PutPrefREAL(kPrefPkg, "AutoCameraHeight", kHeightDefault);
        changed = true;
    }
    for (const char* name : kTextPrefs)
        if (!HasPref(kPrefPkg, name)) {
            PutPrefSTR(kPrefPkg, name, kTextDefault);
            changed = true;
        }
    if (changed) SavePrefs();
}

// The record and its two texts are on the heap and belong to the caller, who passes them to
// FreeAutoCameraSettings.
AutoCameraSettings* GetAutoCameraSettings()
{
    // An absent preference reads as its default: reading stores nothing.
    auto* s = static_cast<AutoCameraSettings*>(calloc(1, sizeof(AutoCameraSettings)));
    s->ambientBrightness = IntOrDefault("AutoCameraAmbientBrightness");
    s->ambientColor = TextOrDefault("AutoCameraAmbientColor");
    s->spotlightBrightness = IntOrDefault("AutoCameraSpotlightBrightness");
    s->angle = IntOrDefault("AutoCameraAngle");
    s->height = HasPref(kPrefPkg, "AutoCameraHeight") ? GetPrefREAL(kPrefPkg, "AutoCameraHeight")
                                                      : kHeightDefault;
    s->autoHeight = IntOrDefault("AutoCameraHeightActive");
    s->red = IntOrDefault("AutoCameraAmbientRGB_R");
    s->green = IntOrDefault("AutoCameraAmbientRGB_G");
    s->blue = IntOrDefault("AutoCameraAmbientRGB_B");
    s->floor = IntOrDefault("AutoCameraFloor");
    s->background = TextOrDefault("AutoCameraBackground");
    return s;
}

// Writes every field and saves the preferences at once. The record stays the caller's; null texts
// are stored as empty ones.
void PutAutoCameraSettings(const AutoCameraSettings* s)
{
    PutPrefINT(kPrefPkg, "AutoCameraAmbientBrightness", s->ambientBrightness);
    PutPrefSTR(kPrefPkg, "AutoCameraAmbientColor", s->ambientColor ? s->ambientColor : "");
    PutPrefINT(kPrefPkg, "AutoCameraSpotlightBrightness", s->spotlightBrightness);
    PutPrefINT(kPrefPkg, "AutoCameraAngle", s->angle);
    PutPrefREAL(kPrefPkg, "AutoCameraHeight", s->height);
    PutPrefINT(kPrefPkg, "AutoCameraHeightActive", s->autoHeight);
    PutPrefINT(kPrefPkg, "AutoCameraAmbientRGB_R", s->red);
    PutPrefINT(kPrefPkg, "AutoCameraAmbientRGB_G", s->green);
    PutPrefINT(kPrefPkg, "AutoCameraAmbientRGB_B", s->blue);
    PutPrefINT(kPrefPkg, "AutoCameraFloor", s->floor);
    PutPrefSTR(kPrefPkg, "AutoCameraBackground", s->background ? s->background : "");
    SavePrefs();
}

// Only for records from GetAutoCameraSettings, since it frees the record itself. ApplyThreeDTab
// keeps its record on the stack and frees just the texts.
void FreeAutoCameraSettings(AutoCameraSettings* s)
{
    if (!s) return;
    free(s->ambientColor);
    free(s->background);
    free(s);
}

// An index outside the table gives the angle of cell 0, which is 225.
int32_t CameraAngleOfCell(int32_t cell)
{
    return cell >= 0 && cell < kAngleCells ? kCells[cell].angle : kCells[0].angle;
}

// Tests the cells in table order. The point (50, 80) lies in the middle column and bottom row, so
// it gives 7, whose angle is 90. A point outside every cell gives -1.
int32_t CameraAngleCellAt(PointValue p)
{
    for (int32_t i = 0; i < kAngleCells; ++i) {
        const Cell& c = kCells[i];
        if (p.x >= c.x0 && p.x <= c.x1 && p.y >= c.y0 && p.y <= c.y1) return i;
    }
    return -1;
}

// Needs an exact match: 45 gives cell 8, while an angle not on the map, such as 50, gives cell 0.
int32_t CameraAngleCellFor(int32_t angle)
{
    for (int32_t i = 0; i < kAngleCells; ++i)
        if (kCells[i].angle == angle) return i;
    return 0;
}

int32_t GetCameraAngleCell() { return gCell; }

// Changes the selection without marking the panel as changed, so RefreshThreeDTab can use it while
// loading stored values.
void SelectCameraAngle(int32_t angle)
{
    gCell = CameraAngleCellFor(angle);
    RedrawMap();
}

intptr_t CameraAnglePressSlot(CanvasWindow*, PointValue p)
{
    const int32_t cell = CameraAngleCellAt(p);
    // A press outside the cells keeps the previous selection, so gCell never goes back to -1 once
    // it is set.
    if (cell >= 0) gCell = cell;
    RedrawMap();
    MarkControlPanelChanged();
    return 0;
}

intptr_t DrawCameraAngleSlot(CanvasWindow* w)
{
    // Nothing is drawn without a selected cell, a highlight picture or a window to draw in.
    if (gCell < 0 || !gHighlight[0] || !w || !w->pixWin) return 0;
    DibHandle dib = GetPicture(gHighlight, 1);
    if (!dib) return 0;
    RectValue size = ZrGetDIBRect(dib);
    const double W = size.width;
    const double H = size.height;
    const int32_t c = gCell % 3;
    const int32_t r = gCell / 3;
    // Only the selected ninth is copied, to the same place on the map. The source y is counted
    // from the bottom and the destination y from the top: with H 99 and cell 1, the source starts
    // at 99 - 33 = 66 and the destination at 0.
    const RectValue source = MakeRect(W * c / 3, H - H * (r + 1) / 3, W / 3, H / 3);
    const RectValue dest = MakeRect(W * c / 3, H * r / 3, W / 3, H / 3);
    ZrDrawDIBHalftone(w->pixWin, source, dest, dib);
    return 0;
}

// Clearing the pointer keeps RedrawMap from drawing into a deleted window and makes a second call
// harmless.
void DeleteCameraAngleWindow()
{
    if (gMapWindow) DeleteCanvasWindow(gMapWindow);
    gMapWindow = nullptr;
}

// Limits the distance to 0 to 17 m. The finiteness test comes first because NaN would fail both
// comparisons and pass through; infinity gives 0 as well, not the maximum.
double ClampCameraHeight(double metres)
{
    if (!std::isfinite(metres) || metres < kTolerance) return 0;
    if (metres > kMaxHeight - kTolerance) return kMaxHeight;
    return metres;
}

// The fraction is cut off, not rounded: 2 m gives 200 / 17 = 11.76, so position 11. Sliding back
// from 11 would give 1.87 m, which is why the exact distance is read from the field.
int32_t CameraHeightSliderPos(double metres)
{
    return static_cast<int32_t>(ClampCameraHeight(metres) * 100 / kMaxHeight);
}

// The coordinates given here are provisional, since LayOut moves the widgets once all of them
// exist. The names passed to Put have to match those used by Find elsewhere in the tab.
void BuildThreeDTab(const char*, const char*, ZrWidget page)
{
    ZrWidget box = CreateContainer(page, nullptr, 15, 15, 100, 20, GetRs(kPkg, "CameraPosition"));
    Put("CameraContainer", box);
    Put("CameraAngleMsg", CreateMessage(box, 16, 11, GetRs(kPkg, "Angle"), nullptr));
    char path[260];
    PicturePath(path, sizeof path);
    ZrWidget map = CreatePicture(0, 0, box, nullptr, nullptr, nullptr, path, 14, 30, 106, 105);
    Put("CameraAngle", map);
    ZrWidget autoBox = CreateCheckBox(box, &AutoHeightChanged, 130, 20, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(autoBox, GetRs(kPkg, "Auto"), "Auto");
    Put("AutoCameraHeightCheckBox", autoBox);
    Put("CameraHeightMsg", CreateMessage(box, 130, 11, GetRs(kPkg, "Distance"), nullptr));
    Put("NoneLabel", CreateMessage(box, 130, 30, "", nullptr));
    Put("CameraHeightDF", CreateDistField(box, &HeightEntered, &HeightEntered, nullptr, 130, 30, 0,
                                          8, "", 0, 0, 0, 17000, nullptr));
    Put("CameraHeightSlider", CreateSlider(box, nullptr, &HeightSlid, 130, 50, "", 0, 100, 18, 120,
                                           10, nullptr, 0, 0, 0));
    ZrAutoSizeContainer(box, 5);

    box = CreateContainer(page, nullptr, 15, 15, 100, 20, GetRs(kPkg, "AmbientLight"));
    Put("LightContainer", box);
    Put("ColorMsg", CreateMessage(box, 15, 11, GetRs(kPkg, "Color"), nullptr));
    ZrWidget colour = DropDown(box, "ColorDropDown", &ColourChosen, 88);
    const char* colours[] = {"White", "Red", "Green", "Blue", "Yellow", "Custom"};
    // Each entry shows a translated label but carries the fixed English name, which is what gets
    // stored. Saved settings therefore survive a change of language.
    for (const char* c : colours) ZrAppendDropDownListBox(colour, GetRs(kPkg, c), c);
    ZrFitDropDownListBoxHeight(colour);
    ZrWidget browse =
        CreateButton(box, &BrowseRgb, 130, 15, GetRs(kPkg, "BrowseLabel"), 0, 0, nullptr);
    Put("BrowseRGBButton", browse);
    if (!gShowSurfaceSelectRGB) ZrEnableWidget(browse, 0);
    const char* letters[][2] = {{"RedMsg", "R"}, {"GreenMsg", "G"}, {"BlueMsg", "B"}};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    for (int i = 0; i < 3; ++i) {
        Put(letters[i][0], CreateMessage(box, 15, 50 + 25 * i, letters[i][1], nullptr));
        Put(fields[i], CreateNumField(box, &RgbTyped, &RgbTyped, nullptr, 30, 50 + 25 * i, 0, 5, "",
                                      0, 0, 0, 255, nullptr));
    }
    Put("BrightnessMsg", CreateMessage(box, 15, 130, GetRs(kPkg, "BrightnessText"), nullptr));
    Put("BrightnessSlider", CreateSlider(box, nullptr, &SliderChanged, 15, 150, "", 0, 2000, 600,
                                         75, 10, nullptr, 0, 1, 1));
    ZrAutoSizeContainer(box, 5);

    box = CreateContainer(page, nullptr, 15, 15, 100, 20, GetRs(kPkg, "DirectLight"));
    Put("SpotlightContainer", box);
    Put("SpotlightBrightnessMsg",
        CreateMessage(box, 15, 15, GetRs(kPkg, "BrightnessWattTXT"), nullptr));
    ZrWidget spot = DropDown(box, "BrightnessDropDown", &Changed, 150);
    // ApplyThreeDTab reads the selection as a number and RefreshThreeDTab prints the number to
    // find its entry, so the entries have to be plain decimal digits.
    const char* watts[] = {"5",   "10",  "20",  "30",  "40",   "50",   "60",   "75",   "100",
                           "150", "250", "350", "500", "1000", "1500", "2000", "3000", "4000"};
    for (const char* wt : watts) ZrAppendDropDownListBox(spot, wt, wt);
    ZrAutoSizeContainer(box, 5);

    box = CreateContainer(page, nullptr, 15, 15, 100, 20, GetRs(kPkg, "Environment"));
    Put("EnvironmentContainer", box);
    Put("BGroundTypeMSG", CreateMessage(box, 15, 15, GetRs(kPkg, "BgLbl"), nullptr));
    ZrWidget bg = DropDown(box, "BGroundTypeDropDown", &Changed, 88);
    for (const char* b : {"White", "LightGrey", "ClearSky", "Clouds", "GraduatedSky"})
        ZrAppendDropDownListBox(bg, GetRs(kPkg, b), b);
    // Shown as black but stored as "None"; code that reads the background preference has to expect
    // that name.
    ZrAppendDropDownListBox(bg, GetRs(kPkg, "Black"), "None");
    ZrFitDropDownListBoxHeight(bg);
    ZrWidget floor = CreateCheckBox(box, &Changed, 130, 15, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(floor, GetRs(kPkg, "Floor"), "Floor");
    Put("RoofFloorCheckBox", floor);
    ZrAutoSizeContainer(box, 5);

    Put("ResetDefaultsButton3D", CreateButton(page, &ResetThreeDTab, 15, 300,
                                              GetRs(kPkg, "JpgDefaultLabel"), 0, 0, nullptr));

    snprintf(gHighlight, sizeof gHighlight, "%s/res/draw/zrdib/arrows/anglemapselected.bmp",
             GetHomeDir());
    // Tried once here, so a missing picture costs only the highlight and the tab is still built.
    if (!LoadPicture(gHighlight, 0)) gHighlight[0] = '\0';
    LayOut();
    MakeMapWindow(map);
    // The tab may be built more than once, but the quit callback is registered a single time.
    if (!gQuitHookPut) {
        PutQuitCallback(&DeleteCameraAngleWindow);
        gQuitHookPut = true;
    }
}

// Loads the stored settings into the widgets. gSetting is raised throughout so that the field and
// slider hooks that test it neither overwrite the loaded values nor mark the panel as changed. It
// is a counter, so every increment needs its decrement on the way out.
void RefreshThreeDTab(ZrWidget)
{
    EnsureAutoCameraDefaults();
    ++gSetting;
    EnableHeight();
    AutoCameraSettings* s = GetAutoCameraSettings();
    ZrSetSliderWidgetValue(Find("BrightnessSlider"), s->ambientBrightness);
    ZrWidget colour = Find("ColorDropDown");
    // A stored name that is not in the list clears the selection, so no wrong colour is shown as
    // chosen.
    if (ZrIsMemberDropDownListBoxStr2(colour, s->ambientColor))
        ZrSelectDropDownListBoxStr2(colour, s->ambientColor);
    else
        ZrSelectDropDownListBox(colour, -1);
    char watts[16];
    snprintf(watts, sizeof watts, "%d", static_cast<int>(s->spotlightBrightness));
    ZrSelectDropDownListBoxStr2(Find("BrightnessDropDown"), watts);
    SetHeightWidgets(s->height);
    ZrSetNonXCheckBoxWidget(Find("AutoCameraHeightCheckBox"), "Auto", s->autoHeight ? 1 : 0);
    // Needed again because the box has only now received its stored state.
    EnableHeight();
    ZrSetNumericFieldInput(Find("RedNF"), s->red);
    ZrSetNumericFieldInput(Find("GreenNF"), s->green);
    ZrSetNumericFieldInput(Find("BlueNF"), s->blue);
    ZrSetNonXCheckBoxWidget(Find("RoofFloorCheckBox"), "Floor", s->floor ? 1 : 0);
    ZrWidget bg = Find("BGroundTypeDropDown");
    if (ZrIsMemberDropDownListBoxStr2(bg, s->background))
        ZrSelectDropDownListBoxStr2(bg, s->background);
    else
        ZrSelectDropDownListBox(bg, -1);
    SelectCameraAngle(s->angle);
    FreeAutoCameraSettings(s);
    --gSetting;
    LayOut();
}

// Collects the widgets into a record and stores it. The distance comes from the field and is
// clamped here, because HeightEntered leaves an excessive value in the field.
int32_t ApplyThreeDTab(ZrWidget)
{
    AutoCameraSettings s {};
    s.ambientBrightness = ZrSliderWidgetValue(Find("BrightnessSlider"));
    const char* colour = ZrGetDropDownListBoxSelection2(Find("ColorDropDown"));
    s.ambientColor = Copy(colour);
    s.spotlightBrightness = ReadSelectedInt("BrightnessDropDown");
    // With no cell selected yet, cell 0 is used and 225 is stored.
    s.angle = CameraAngleOfCell(gCell < 0 ? 0 : gCell);
    s.height = ClampCameraHeight(ZrDistFieldInput(Find("CameraHeightDF")));
    s.autoHeight = ZrGetNonXCheckBoxWidget(Find("AutoCameraHeightCheckBox"), "Auto") ? 1 : 0;
    s.red = ZrNumericFieldInput(Find("RedNF"));
    s.green = ZrNumericFieldInput(Find("GreenNF"));
    s.blue = ZrNumericFieldInput(Find("BlueNF"));
    s.floor = ZrGetNonXCheckBoxWidget(Find("RoofFloorCheckBox"), "Floor") ? 1 : 0;
    s.background = Copy(ZrGetDropDownListBoxSelection2(Find("BGroundTypeDropDown")));
    PutAutoCameraSettings(&s);
    // PutAutoCameraSettings has finished with the texts, and these copies belong to this function.
    free(s.ambientColor);
    free(s.background);
    return 1;
}

// Puts the defaults into the widgets only; the preferences change when the tab is applied. The
// hooks are held off while the values are set, so the panel is marked as changed explicitly at the
// end.
int ResetThreeDTab(ZrWidget)
{
    ++gSetting;
    ZrSetSliderWidgetValue(Find("BrightnessSlider"), 600);
    ZrSelectDropDownListBoxStr2(Find("ColorDropDown"), "White");
    ZrSelectDropDownListBoxStr2(Find("BrightnessDropDown"), "40");
    SetHeightWidgets(2.007);
    ZrSetNonXCheckBoxWidget(Find("AutoCameraHeightCheckBox"), "Auto", 1);
    // Follows the setting of "Auto" above, so the distance field and slider become disabled along
    // with it.
    EnableHeight();
    for (const char* f : {"RedNF", "GreenNF", "BlueNF"}) ZrSetNumericFieldInput(Find(f), 255);
    ZrSetNonXCheckBoxWidget(Find("RoofFloorCheckBox"), "Floor", 1);
    ZrSelectDropDownListBoxStr2(Find("BGroundTypeDropDown"), "White");
    SelectCameraAngle(45);
    --gSetting;
    MarkControlPanelChanged();
    return 0;
}

// The texture space dialog.
#include "kernel/ui/popup/texturespace.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/surface.h"

// Shows the texture-space record of the current surface as a dialog and writes the edits back into
// that record. The tables kKinds, kPanelOrder and kFields drive building, layout, loading and
// storing, so a number is described once and handled by loops. Widgets are reached by name through
// the popup's registry, not through kept pointers. When the popup is shown, the list and fields
// are filled from the record; OK and Apply read them back and report gChanged as the argument
// "use", while Cancel reports 0. The build has to register the widgets before the layout can
// measure them.
ZR_SOURCE_NAME("kernel/ui/popup/texturespace");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "SurfaceTextureSpace";

// The kinds in the order of the list: item name, label and panel title key, panel widget.
struct Kind {
    const char* item;
    const char* key;
    const char* panel;
};
// The item text is what the list hands back and what goes to SetTextureSpaceKind, so it is data
// and not a label; the visible label comes from the resource key. Each panel name here must also
// stand in kPanelOrder, which is what creates the panels.
constexpr Kind kKinds[] = {
    {"local auto axis", "AutoAxis", "AutoAxisContainer"},
    {"arbitrary plane", "ArbitraryPlane", "ArbitraryContainer"},
    {"cylindrical", "Cylindrical", "CylindricalContainer"},
    {"spherical", "Spherical", "SphericalContainer"},
    {"x plane", "XPlane", "XPlaneContainer"},
    {"y plane", "YPlane", "YPlaneContainer"},
    {"z plane", "ZPlane", "ZPlaneContainer"},
    {"uv", "UVPlane", "UVContainer"},
};
// The panels in the order they are made.
constexpr const char* kPanelOrder[] = {
    "ArbitraryContainer", "CylindricalContainer", "SphericalContainer", "XPlaneContainer",
    "YPlaneContainer",    "ZPlaneContainer",      "AutoAxisContainer",  "UVContainer"};

// A number field: its panel, the label beside it (a scale) or the row it starts (a vector),
// and the record field it shows: a double, or one component of a float triple.
struct Field {
    const char* name;
    const char* panel;
    const char* labelWidget;  // null: the second or third field of a row
    const char* labelKey;
    double TextureSpace::*scalar;
    FloatTriple TextureSpace::*triple;
    int component;
};
#define SCALE(name, panel, label, key, member)                     \
    {                                                              \
        name, panel, label, key, &TextureSpace::member, nullptr, 0 \
    }
// Makes three table entries from one vector. The names are joined from adjacent literals, so
// "ArOrigin" with "X" gives "ArOriginX". Only the first entry carries a label, which is how
// LayoutPanel knows where a new row starts.
#define ROW(prefix, s0, s1, s2, panel, label, key, member)                       \
    {prefix s0, panel, label, key, nullptr, &TextureSpace::member, 0},           \
        {prefix s1, panel, nullptr, nullptr, nullptr, &TextureSpace::member, 1}, \
    {                                                                            \
        prefix s2, panel, nullptr, nullptr, nullptr, &TextureSpace::member, 2    \
    }
// Order matters within a panel: fields are laid out from top to bottom as listed, and the three
// entries of a row must stay together with the labelled one first.
const Field kFields[] = {
    SCALE("ArScale", "ArbitraryContainer", "ArScleLabel", "Scale", arbScale),
    SCALE("ArAspectRatio", "ArbitraryContainer", "ArAspectRatioLabel", "AspectRatio",
          arbAspectRatio),
    ROW("ArOrigin", "X", "Y", "Z", "ArbitraryContainer", "ArOriginMSG", "Origin", arbOrigin),
    ROW("ArNormalVector", "0", "1", "2", "ArbitraryContainer", "ArNormalVectorMSG", "NormalVector",
        arbNormal),
    ROW("ArUpVector", "0", "1", "2", "ArbitraryContainer", "ArUpVectorMSG", "UpVector", arbUp),
    SCALE("CyScaleAround", "CylindricalContainer", "CyScaleLabel", "ScaleAround", cylScaleAround),
    SCALE("CyScaleAlong", "CylindricalContainer", "CyScaleAlongLabel", "ScaleAlong", cylScaleAlong),
    ROW("CyCenter", "X", "Y", "Z", "CylindricalContainer", "CyCenterMSG", "Center", cylCentre),
    ROW("CyOrigin", "X", "Y", "Z", "CylindricalContainer", "CyOriginMSG", "Origin", cylOrigin),
    ROW("CyAxisDir", "0", "1", "2", "CylindricalContainer", "CyAxisDirMSG", "AxisDirection",
        cylAxis),
    SCALE("SpLatidudeScale", "SphericalContainer", "SpLatidudeScaleLabel", "LatitudeScale",
          sphLatitudeScale),
    SCALE("SpLongitudeScale", "SphericalContainer", "SpLongitudeScaleLabel", "LongitudeScale",
          sphLongitudeScale),
    ROW("SpCenter", "X", "Y", "Z", "SphericalContainer", "SpCenterMSG", "Center", sphCentre),
    ROW("SpOrigin", "X", "Y", "Z", "SphericalContainer", "SpOriginMSG", "Origin", sphOrigin),
    ROW("SpAxisDir", "0", "1", "2", "SphericalContainer", "SpAxisDirMSG", "AxisDirection", sphAxis),
    SCALE("XScale", "XPlaneContainer", "XScaleLabel", "Scale", xPlaneScale),
    SCALE("YScale", "YPlaneContainer", "YScaleLabel", "Scale", yPlaneScale),
    SCALE("ZScale", "ZPlaneContainer", "ZScaleLabel", "Scale", zPlaneScale),
    SCALE("AutoScale", "AutoAxisContainer", "AutoScaleLabel", "Scale", autoAxisScale),
    SCALE("UScale", "UVContainer", "UScaleLabel", "UScale", uScale),
    SCALE("VScale", "UVContainer", "VScaleLabel", "VScale", vScale),
};
#undef SCALE
#undef ROW
// 12 single scales and 9 rows of three give 12 + 27 = 39. A field added to the table has to be
// counted here too, or the build stops.
static_assert(std::size(kFields) == 39, "the record has 39 numbers");

// Set when a kind is picked, the default box is toggled or a field is accepted. Loading the
// record, handing the result over and Cancel put it back to 0.
int32_t gChanged = 0;
// The last text that FilterNumber let through; one string serves all the number fields.
std::string gRemembered;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }
void EnableApply(int on) { ZrEnableWidget(Find("ApplyButton"), on); }

// Null when there is no current surface or the surface has no texture space, so callers test the
// result. It is fetched anew for each operation because the current surface may be another one by
// the next call.
TextureSpace* Record()
{
    SurfaceRecord* s = GetCurrentSurface();
    return s ? s->textureSpace : nullptr;
}

double ValueOf(const TextureSpace* t, const Field& f)
{
    if (f.scalar) return t->*f.scalar;
    const FloatTriple& v = t->*f.triple;
    return f.component == 0 ? v.x : f.component == 1 ? v.y : v.z;
}

// The counterpart of ValueOf. Vector components are floats, so a typed 0.1 is rounded to the
// nearest float there, while a scale keeps the full double.
void Store(TextureSpace* t, const Field& f, double value)
{
    if (f.scalar) {
        t->*f.scalar = value;
        return;
    }
    FloatTriple& v = t->*f.triple;
    float& c = f.component == 0 ? v.x : f.component == 1 ? v.y : v.z;
    c = static_cast<float>(value);
}

bool IsDefaultChecked()
{
    return ZrGetNonXCheckBoxWidget(Find("UseDefaultCheckBox"), "default") == 1;
}

void FillTextureSpaceKinds();
void LoadTextureSpaceFields();
void UpdateTextureSpaceEnabling();
void ShowTextureSpacePanel();
void LayoutTextureSpaceDialog();

// ---- Handlers ----

void TextureSpaceShown(ZrWidget)
{
    FillTextureSpaceKinds();
    LoadTextureSpaceFields();
    UpdateTextureSpaceEnabling();
    EnableApply(0);
}

void KindSelected(ZrWidget, const char*, const char*)
{
    ShowTextureSpacePanel();
    gChanged = 1;
    EnableApply(1);
}

void DefaultToggled(ZrWidget, const char*, const char*)
{
    gChanged = 1;
    UpdateTextureSpaceEnabling();
}

// Runs on the text while it is being typed. An empty field and a lone "-" are let through although
// they are not numbers yet, since otherwise a negative value could not be started. For other text
// that does not parse, the last accepted text is put back.
void FilterNumber(ZrWidget, const void* value)
{
    const char* text = static_cast<const char*>(value);
    double number = 0;
    if (!text || !*text || std::strcmp(text, "-") == 0 || ParseDecimal(text, &number, 1))
        gRemembered = text ? text : "";
    else
        // The field being typed in is the one with the focus; its text comes back selected.
        ZrSetFocusTextFieldInput(gRemembered.c_str());
    EnableApply(1);
}

void FieldAccepted(ZrWidget, const void*)
{
    gChanged = 1;
    EnableApply(1);
}

// Writes all 39 numbers, whether or not they were edited. An empty field stores 0, while a text
// that does not parse leaves the record's value as it was.
void StoreTextureSpaceFields()
{
    TextureSpace* t = Record();
    if (!t) return;
    for (const Field& f : kFields) {
        const char* text = ZrTextFieldInput(Find(f.name));
        double value = 0;
        if (!text || !*text)
            Store(t, f, 0);
        else if (ParseDecimal(text, &value, 1))
            Store(t, f, value);
    }
    // The box and the record have opposite senses: a ticked box means ownMapping 0.
    t->ownMapping = IsDefaultChecked() ? 0 : 1;
    // Without a chosen kind the record keeps its own: it must stay a valid text.
    if (const char* kind = ZrGetDropDownListBoxSelection2(Find("TxtSpcDropDown")))
        SetTextureSpaceKind(t, kind);
}

// Shared by OK and Apply. The record is filled before the caller's argument is set, and the flag
// is cleared afterwards, so the next hand-over reports only changes made since this one.
void ReturnTextureSpace()
{
    StoreTextureSpaceFields();
    if (PopupCallArgs* args = FindPopupCallArgs(kPkg, kPopup))
        PutPopupArgBool(args, "use", gChanged);
    gChanged = 0;
}

int OkPressed(ZrWidget)
{
    ReturnTextureSpace();
    ReturnPopup(kPkg, kPopup, 1);
    return 1;
}

// Leaves the record untouched by this press: the fields are not read, and the caller is told 0
// whatever gChanged held.
int CancelPressed(ZrWidget)
{
    if (PopupCallArgs* args = FindPopupCallArgs(kPkg, kPopup)) PutPopupArgBool(args, "use", 0);
    gChanged = 0;
    ReturnPopup(kPkg, kPopup, 1);
    return 1;
}

int ApplyPressed(ZrWidget)
{
    ReturnTextureSpace();
    ReturnPopup(kPkg, kPopup, 0);
    EnableApply(0);
    return 0;
}

// ---- Filling, loading, enabling ----

void FillTextureSpaceKinds()
{
    ZrWidget list = Find("TxtSpcDropDown");
    ZrClearDropDownListBox(list);
    for (const Kind& k : kKinds) ZrAppendDropDownListBox(list, Text(k.key), k.item);
    if (TextureSpace* t = Record())
        if (t->kindName) ZrSelectDropDownListBoxStr2(list, t->kindName);
}

// Vector components are formatted as single floats, so a stored 0.1f shows as 0.1 with its padding
// and not as the longer double it widens to. The change flag is cleared last, after the widgets
// have been set.
void LoadTextureSpaceFields()
{
    TextureSpace* t = Record();
    if (!t) return;
    for (const Field& f : kFields)
        ZrSetTextFieldInput(Find(f.name),
                            TextureSpaceNumberText(ValueOf(t, f), f.triple != nullptr).c_str());
    if (t->ownMapping == 0)
        ZrSetNonXCheckBoxWidget2(Find("UseDefaultCheckBox"), "default", 1, 1);
    else
        ZrSetNonXCheckBoxWidget2(Find("UseDefaultCheckBox"), "default", 0, 0);
    gChanged = 0;
}

// Switches all eight panels and not just the visible one, so choosing another kind later needs no
// further enabling.
void UpdateTextureSpaceEnabling()
{
    const int on = IsDefaultChecked() ? 0 : 1;
    ZrEnableWidget(Find("TxtSpcDropDown"), on);
    for (const char* panel : kPanelOrder) ZrEnableWidget(Find(panel), on);
}

// Both the chosen item and the table items go through TextureSpaceKindOf and are compared as
// numbers. The extra test on kind keeps 0 from matching, so with no recognised selection all
// panels stay hidden.
void ShowTextureSpacePanel()
{
    for (const char* panel : kPanelOrder) ZrHideWidget(Find(panel));
    const int32_t kind = TextureSpaceKindOf(ZrGetDropDownListBoxSelection2(Find("TxtSpcDropDown")));
    for (const Kind& k : kKinds)
        if (TextureSpaceKindOf(k.item) == kind && kind) ZrShowWidget(Find(k.panel));
    LayoutTextureSpaceDialog();
}

// ---- Layout ----

void LayoutPanel(const char* panel)
{
    // The first field of every row in one column right of the widest label.
    int32_t labels = 0;
    for (const Field& f : kFields)
        if (std::strcmp(f.panel, panel) == 0 && f.labelWidget)
            labels = std::max(labels, ZrGetWidgetWidth(Find(f.labelWidget)));
    // With a widest label of 40 the fields start at 10 + 40 + 5 = 55. A label 30 wide is then put
    // at 55 - 5 - 30 = 20 and ends at 50, so the labels are flush right.
    const int32_t column = 10 + labels + 5;
    int32_t y = 18;
    ZrWidget previous = nullptr;
    for (const Field& f : kFields) {
        if (std::strcmp(f.panel, panel) != 0) continue;
        ZrWidget field = Find(f.name);
        if (f.labelWidget) {
            if (previous) y = ZrGetWidgetDown(previous) + 6;
            ZrSetWidgetPos(field, column, y);
            ZrWidget label = Find(f.labelWidget);
            ZrSetWidgetPos(label, column - 5 - ZrGetWidgetWidth(label), y + 2);
        } else {
            ZrSetWidgetPos(field, ZrGetWidgetRight(previous) + 4, y);
        }
        previous = field;
    }
    ZrAutoSizeContainer(Find(panel), 10);
}

void LayoutTextureSpaceDialog()
{
    // Apply is the last widget the build registers. Without it the others may not exist yet, and
    // there would be nothing dependable to measure.
    if (!Find("ApplyButton")) return;
    ZrSetWidgetPos(Find("UseDefaultCheckBox"), 10, 10);
    ZrAutoSizeDropDownListBox(Find("TxtSpcDropDown"), 0);
    ZrSetWidgetPos(Find("TxtSpcDropDown"), 10, ZrGetWidgetDown(Find("UseDefaultCheckBox")) + 8);
    const int32_t top = ZrGetWidgetDown(Find("TxtSpcDropDown")) + 10;
    int32_t width = 0, height = 0;
    // First pass: each panel is fitted to its own fields and the largest width and height are
    // collected. The second pass gives all panels that size and the same place, so the dialog does
    // not change size with the kind.
    for (const char* panel : kPanelOrder) {
        LayoutPanel(panel);
        width = std::max(width, ZrGetWidgetWidth(Find(panel)));
        height = std::max(height, ZrGetWidgetHeight(Find(panel)));
    }
    const char* buttons[] = {"OkButton", "CancelButton", "ApplyButton"};
    // The 12 stands for the two gaps of 6 between three buttons. Buttons of 60 each need 12 + 180
    // = 192, and the panels are widened to that if they are narrower.
    int32_t row = 12;
    for (const char* b : buttons) row += ZrGetWidgetWidth(Find(b));
    width = std::max(width, row);
    for (const char* panel : kPanelOrder) {
        ZrSetWidgetPos(Find(panel), 10, top);
        ZrSetWidgetSize(Find(panel), width, height);
    }
    const int32_t y = top + height + 12;
    int32_t right = 10 + width;
    // Works from the right edge inwards. With width 200 and buttons of 60, right starts at 210, so
    // Apply lands at 150, Cancel at 84 and OK at 18.
    for (int i = 2; i >= 0; --i) {
        ZrWidget b = Find(buttons[i]);
        right -= ZrGetWidgetWidth(b);
        ZrSetWidgetPos(b, right, y);
        right -= 6;
    }
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrFitPopupToChildren(Find("Window"));
}

// Creates and registers the widgets without showing the window. The positions given here are
// provisional, because the layout replaces them once label and button widths can be measured. It
// does not test for an existing window; OpenTextureSpaceDialog does that.
void BuildTextureSpaceDialog()
{
    if (!GetRSPkgParent("ZRSurfaceTextureSpace")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenTextureSpaceDialog);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &TextureSpaceShown, nullptr, 1, nullptr,
                    nullptr, 100, 100, Text("TextureSpaceLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget useDefault = CreateCheckBox(control, &DefaultToggled, 10, 10, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(useDefault, Text("UseDefaultLabel"), "default");
    Put("UseDefaultCheckBox", useDefault);
    Put("TxtSpcDropDown", CreateDropDownListBox(control, &KindSelected, 10, 40, 100, 180));
    for (const char* panel : kPanelOrder) {
        const char* title = "";
        // kPanelOrder differs from the order of kKinds, so the title is looked up by panel name
        // and not by index.
        for (const Kind& k : kKinds)
            if (std::strcmp(k.panel, panel) == 0) title = Text(k.key);
        ZrWidget box = CreateContainer(control, nullptr, 10, 70, 100, 20, title);
        Put(panel, box);
        for (const Field& f : kFields) {
            if (std::strcmp(f.panel, panel) != 0) continue;
            if (f.labelWidget)
                Put(f.labelWidget, CreateMessage(box, 10, 20, Text(f.labelKey), nullptr));
            Put(f.name, CreateTxtField(box, &FieldAccepted, &FilterNumber, nullptr, 60, 20, 0, 7,
                                       "", 0, 0, nullptr, 1));
        }
    }
    Put("OkButton",
        CreateButton(control, &OkPressed, 10, 300, Text("OkButtonLabel"), 1, 0, nullptr));
    Put("CancelButton",
        CreateButton(control, &CancelPressed, 80, 300, Text("Cancel"), 0, 1, nullptr));
    Put("ApplyButton",
        CreateButton(control, &ApplyPressed, 160, 300, Text("Apply"), 0, 0, nullptr));
    FillTextureSpaceKinds();
    LayoutTextureSpaceDialog();
    LoadTextureSpaceFields();
    ShowTextureSpacePanel();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

std::string TextureSpaceNumberText(double value, bool single)
{
    char text[128] = "";
    for (int decimals = 2; decimals <= 17; ++decimals) {
        if (SNPrintDecimal(text, sizeof text, value, 0, 0, decimals) < 0) break;
        double back = 0;
        if (!ParseDecimal(text, &back, 1)) continue;
        if (single ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
    }
    return text;
}

void OpenTextureSpaceDialog()
{
    if (!Find("Window")) BuildTextureSpaceDialog();
    ZrPopupShow(Find("Window"));
}

// Registered as the reload function, so it builds anew even when a window is already registered,
// then puts the new one at the given position. The size arguments are ignored.
void ReopenTextureSpaceDialog(double x, double y, float, float)
{
    BuildTextureSpaceDialog();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

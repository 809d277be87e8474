// The render setup dialog's frame: building, showing, closing and reopening, the enablement, the
// layout, the tab switch, the Render command and the thumbnail's menu.
#include "std/common/t3d/setup/popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/measure.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/stdui.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/openglscene.h"
#include "std/common/t3d/camera/setup.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/render/render.h"
#include "std/common/t3d/render/renderwin.h"
#include "std/common/t3d/setup/cameraheight.h"
#include "std/common/t3d/setup/internal.h"

namespace rsetup {

// Also set while a page shown for the first time is filled. UpdateImageWidgets and
// StoreRenderChoices run under it even when the window is not visible yet, and
// NotifyRenderSetupCamera does nothing.
int32_t gFilling = 0;
int32_t gMovieReplaceConfirmed = 0;
// Null except during the fill in BuildRenderSetupPage; FW then applies just its test for shown
// pages.
const char* gFillPage = nullptr;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
const char* Rs(const char* key) { return GetRs(kRsPkg, key); }

bool Shown()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

bool Checked(const char* group, const char* item)
{
    ZrWidget g = W(group);
    return g && ZrIsCheckBoxWidgetSelected2(g, item);
}

const char* Chosen(const char* list)
{
    ZrWidget box = W(list);
    return box ? ZrGetDropDownListBoxSelection2(box) : nullptr;
}

}  // namespace rsetup

using namespace rsetup;

namespace {

// A null name matches nothing, not even another null, so the selection of a missing widget can be
// compared without a check.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// ---- Pages built when first shown ----

// The pages in their order on the tab control.
constexpr const char* kPages[] = {"CameraTab", "EnvironmentTab", "LightTab", "ImageTab",
                                  "QuickTimeTab"};

// The page each widget was built on ("" for the frame and the render area), the pages whose
// widgets exist, and the page being built.
std::map<std::string, std::string>* gPageOf = new std::map<std::string, std::string>;
// A page enters this set when its widgets are made and gShownPages when it is first reached. Pages
// in this set alone are those made ahead in idle time.
std::set<std::string>* gBuilt = new std::set<std::string>;
// The pages shown since the dialog was built: only their widgets are filled and read back. A page
// built in idle time is not among them until it is shown.
std::set<std::string>* gShownPages = new std::set<std::string>;
// Put files each widget under this page, so it must be set before a page's widgets are made and
// emptied before widgets of the frame follow.
std::string gBuilding;

// A page not yet built is laid out as rectangles: the sizes its widgets' creators would give
// them, placed by the page's own layout. One window on the page holds the extent found, so that
// the tab control and the dialog take the size they have with every page built.
struct Box {
    std::string name;
    int parent;  // a box, or -1 for the page
    // Relative to the parent, as a widget's position is to its container. The values are whole
    // pixels: SetPos and SetSize cut fractions off.
    double x, y, w, h;
    std::vector<std::string> labels;  // a drop-down list's items
};
// While set, the widget functions below make boxes instead of windows and L finds those boxes. The
// same PageWidgets and ArrangePage thus serve both for measuring a page and for building it.
bool gMeasuring = false;
ZrWidget gMeasuredPage = nullptr;
std::vector<Box>* gBoxes = new std::vector<Box>;
// From a widget's name to its index in gBoxes. A name used twice, such as NoneLabel, leads to the
// last box made; the earlier one stays in the list.
std::map<std::string, int>* gBoxOf = new std::map<std::string, int>;
// The placeholder window of each measured page. MakePageWidgets hides it and shrinks it to nothing
// before the real widgets take its place.
std::map<std::string, ZrWidget>* gKeepers = new std::map<std::string, ZrWidget>;
// The height of a drop-down list box by the height its script gives, asked once per build.
std::map<int, int>* gListHeights = new std::map<int, int>;

// A widget of the layout: a window, or a box while a page is measured.
struct G {
    G() = default;
    G(ZrWidget widget, int b = -1) : w(widget), box(b) { }
    // One of the two is in use: box counts when it is 0 or more, otherwise w does, and w may then
    // be null if no widget of that name exists.
    ZrWidget w = nullptr;
    int box = -1;
};
// The pointer holds until the next AddBox, which may move the vector's storage. That is why G
// carries an index and not a pointer.
Box* BoxOf(G g) { return g.box >= 0 ? &(*gBoxes)[g.box] : nullptr; }

// The layout functions find widgets through this. While a page is measured its boxes come first; a
// name without a box falls back to the real widget.
G L(const char* name)
{
    if (gMeasuring) {
        auto it = gBoxOf->find(name);
        if (it != gBoxOf->end()) return {nullptr, it->second};
    }
    return {W(name), -1};
}

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
    (*gPageOf)[name] = gBuilding;
}

// ---- Building ----

// The items of the widget's choices, as its script gives them.
std::vector<std::string> ChoiceLabels()
{
    std::vector<std::string> labels;
    pseq* list = GetRSList("choices");
    if (!list) return labels;
    for (int i = list->first; i <= list->last; ++i) {
        // A choice is either a plain string or a pair whose first part is the label. An entry
        // whose label is not a string is left out. The bounds first and last are both inclusive.
        const ForthValue& v = *static_cast<ForthValue*>(list->cells[i]);
        const ForthValue* label =
            v.kind == kForthPair ? &reinterpret_cast<ForthPair*>(v.value)->first : &v;
        if (label->kind == kForthString)
            labels.push_back(reinterpret_cast<const char*>(label->value));
    }
    return labels;
}

// The pointers reach into the strings given, so the caller must keep that vector alive and
// unchanged while it uses them.
std::vector<const char*> Texts(const std::vector<std::string>& labels)
{
    std::vector<const char*> texts;
    for (const std::string& l : labels) texts.push_back(l.c_str());
    return texts;
}

const char* RsLabel()
{
    const char* label = GetRSStr("label");
    return label ? label : "";
}

// A box for the widget of the script just read, at its place and of the size given.
G AddBox(const char* name, G parent, int w, int h)
{
    // The place comes from the script just evaluated; ArrangePage later moves the widgets it
    // names, and the others keep the script's place. A parent that is a real window has box -1,
    // which marks the new box as lying directly on the page.
    Box box {name,      parent.box, double(GetRSInt("x")), double(GetRSInt("y")), double(w),
             double(h), {}};
    gBoxes->push_back(box);
    const int index = static_cast<int>(gBoxes->size()) - 1;
    (*gBoxOf)[name] = index;
    return {nullptr, index};
}

// While a page is measured: the widget's script read, and its box with the size its creator gives.
enum class Kind {
    Control,
    Container,
    Message,
    Field,
    MultiLine,
    Check,
    Drop,
    Slider,
    Button,
    Canvas
};
// Evaluates the widget's script, as the real creator would, and asks the toolkit for the size that
// label, choices and lengths lead to. Controls, containers and canvases take the script's own
// width and height. No window of the page is made.
G Measure(const char* name, G parent, Kind kind)
{
    ResetRSWidgetProps();
    EvalRSScript(kPkg, kPopup, name);
    int w = GetRSInt("w"), h = GetRSInt("h");
    const int length = FieldLengthFor(GetRSInt("w"), GetRSInt("text-length"));
    switch (kind) {
    case Kind::Control:
    case Kind::Container:
    case Kind::Canvas:
        break;
    case Kind::Message:
        ZrMeasureFittedMessage(RsLabel(), &w, &h);
        break;
    case Kind::Field:
        ZrMeasureTextField(length, 1, &w, &h);
        break;
    case Kind::MultiLine:
        ZrMeasureTextField(length, -GetRSInt("h"), &w, &h);
        break;
    case Kind::Check: {
        const std::vector<std::string> labels = ChoiceLabels();
        const std::vector<const char*> texts = Texts(labels);
        ZrMeasureCheckBoxGroup(RsLabel(), GetRSFlag("exclusive"), GetRSFlag("vertical"),
                               GetRSFlag("above"), texts.data(), static_cast<int>(texts.size()), &w,
                               &h);
        break;
    }
    case Kind::Drop: {
        // Keyed by the height in the script, not the measured one: lists whose scripts give the
        // same height share one answer, and h is replaced by that answer before the box is made.
        auto known = gListHeights->find(h);
        if (known == gListHeights->end())
            known =
                gListHeights->emplace(h, ZrMeasureDropDownListBoxHeight(gMeasuredPage, h)).first;
        h = known->second;
        G g = AddBox(name, parent, w, h);
        // The items are kept because FitList works out the list's width from them later, when the
        // script's properties have already been replaced by another widget's.
        BoxOf(g)->labels = ChoiceLabels();
        return g;
    }
    case Kind::Slider:
        ZrMeasureSlider(RsLabel(), GetRSInt("slider-min"), GetRSInt("slider-max"), GetRSInt("w"),
                        GetRSFlag("vertical"), GetRSFlag("show-value"), GetRSFlag("show-max-min"),
                        &w, &h);
        break;
    case Kind::Button:
        ZrMeasureButton(RsLabel(), &w, &h);
        break;
    }
    return AddBox(name, parent, w, h);
}

// Like the functions after it, this one has two modes: a box while a page is measured, otherwise
// the real widget, filed by Put. Control and Container hand back a G because other widgets are
// placed inside them.
G Control(const char* name, G parent)
{
    if (gMeasuring) return Measure(name, parent, Kind::Control);
    ResetRSWidgetProps();
    ZrWidget w = CreateRSControl(kPkg, kPopup, name, parent.w, nullptr, nullptr);
    Put(name, w);
    return {w};
}
G Container(const char* name, G parent)
{
    if (gMeasuring) return Measure(name, parent, Kind::Container);
    ResetRSWidgetProps();
    ZrWidget w = CreateRSContainer(kPkg, kPopup, name, parent.w, nullptr);
    Put(name, w);
    return {w};
}
// The box Measure returns can be dropped here, since the layout finds it by name through L.
void Message(const char* name, G parent)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Message);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSMessage(kPkg, kPopup, name, parent.w));
}
// The first callback is for an accepted entry, the second for a change while typing; either may be
// null.
void Num(const char* name, G parent, ZrTextFieldCB accept, ZrTextFieldCB change)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Field);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSNumField(kPkg, kPopup, name, parent.w, accept, change, nullptr));
}
void Dist(const char* name, G parent, ZrTextFieldCB accept)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Field);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSDistField(kPkg, kPopup, name, parent.w, accept, nullptr, nullptr));
}
void Text(const char* name, G parent, ZrTextFieldCB accept)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Field);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSTxtField(kPkg, kPopup, name, parent.w, accept, nullptr, nullptr));
}
void MultiLine(const char* name, G parent)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::MultiLine);
        return;
    }
    ResetRSWidgetProps();
    Put(name,
        CreateRSMultiLineTxtField(kPkg, kPopup, name, parent.w, 0, 0, nullptr, nullptr, nullptr));
}
// A field with an empty label: the empty message NoneLabel in front of it.
void NoneLabel(G parent) { Message("NoneLabel", parent); }
void Check(const char* name, G parent, ZrCheckBoxSelectCB change)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Check);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSCheckBox(kPkg, kPopup, name, parent.w, change));
}
void Drop(const char* name, G parent, ZrComboBoxSelectCB select)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Drop);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSDropDownListBox(kPkg, kPopup, name, parent.w, select));
}
void Slider(const char* name, G parent, ZrSliderCB drag, ZrSliderCB change)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Slider);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSSlider(kPkg, kPopup, name, parent.w, drag, change));
}
void Button(const char* name, G parent, ZrButtonCB press)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Button);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSButton(kPkg, kPopup, name, parent.w, press));
}
void Canvas(const char* name, G parent, ZrRenderContextMenuFn menu)
{
    if (gMeasuring) {
        Measure(name, parent, Kind::Canvas);
        return;
    }
    ResetRSWidgetProps();
    Put(name, CreateRSRenderCanvas(kPkg, kPopup, name, parent.w, nullptr, nullptr, menu));
}
// gBuilding stays on this page after the return, so the tab page counts as one of its own widgets.
// The caller must set it anew before it makes something that belongs elsewhere.
void Page(ZrWidget tabs, const char* name, const char* labelKey)
{
    gBuilding = name;
    ZrWidget page = Control(name, {ZrGetTabControl(tabs)}).w;
    ZrAppendTabControl(tabs, page, Rs(labelKey), name);
}

// Widgets are made inside the container they are laid out in, and their names must match those
// ArrangeCameraTab looks up. The same holds for the four pages below and their layouts.
void CameraWidgets(G page)
{
    G box = Container("CameraContainer", page);
    Message("CameraHeightMSG", box);
    Message("TargetHeightMSG", box);
    Dist("CameraHeightDF", box, &CameraHeightAccepted);
    Dist("TargetHeightDF", box, &TargetHeightAccepted);
    Slider("CameraHeight", box, &CameraSliderDragged, &CameraSliderReleased);
    Slider("TargetHeight", box, &TargetSliderDragged, &TargetSliderReleased);
    Button("HeightLimitBTN", box, &PressHeightLimit);
    Check("ContentCheckBox", page, &ContentsChanged);
    Button("AdvancedCameraBTN", page, &PressAdvancedCamera);
}

void EnvironmentWidgets(G page)
{
    G box = Container("CeilingAndFloorContainer", page);
    Check("RoofCheckBox", box, &FloorRoofChanged);
    Message("RoofHeightMSG", box);
    Drop("RoofHeightDropDown", box, &RoofHeightChosen);
    NoneLabel(box);
    Dist("RoofHeightDF", box, &RoofHeightEntered);
    Check("FloorCheckBox", box, &FloorRoofChanged);
    Message("BoundMSG", box);
    Drop("BoundDropDown", box, &BoundChosen);
    Button("ColorButton", box, &EditEnvironmentSurfaces);
    G bg = Container("BackgroundContainer", page);
    Drop("BGroundTypeDropDown", bg, &BackgroundKindChosen);
    // The colour fields and the image widgets lie in the same container and share its space, so
    // the layout sizes the container for the taller group.
    for (const char* name : {"BgRedNF", "BgGreenNF", "BgBlueNF"})
        Num(name, bg, &BgRGBEdited, &BgRGBEdited);
    for (const char* name : {"BgRedMsg", "BgGreenMsg", "BgBlueMsg"}) Message(name, bg);
    Button("BrowseBgRGBButton", bg, &PickBgRGB);
    Check("BGroundImageApplyCheckBox", bg, &BgImageModeChanged);
    NoneLabel(bg);
    Text("BGroundImageFileNameTF", bg, nullptr);
    Button("BGroundImageBrowseButton", bg, &BrowseBgImage);
    Button("BGroundImagePreviewButton", bg, &PreviewBgImage);
    Button("AdvancedEnvButton", page, &PressAdvancedEnvironment);
}

void LightWidgets(G page)
{
    G box = Container("LightContainer", page);
    Message("ColorMsg", box);
    Drop("AmbientColorDropDown", box, &AmbientColorChosen);
    Button("BrowseRGBButton", box, &PickAmbientRGB);
    for (const char* name : {"RedNF", "GreenNF", "BlueNF"})
        Num(name, box, &AmbientRGBEdited, &AmbientRGBEdited);
    for (const char* name : {"RedMsg", "GreenMsg", "BlueMsg"}) Message(name, box);
    Message("BrightnessMsg", box);
    Slider("BrightnessSlider", box, nullptr, nullptr);
    G help = Container("HelpLightContainer", page);
    Check("HelpLightCheckBox", help, &HelpLightsChanged);
}

void ImageWidgets(G page)
{
    G box = Container("ImageTargetContainer", page);
    Check("PaperOrientationCheckBox", box, &OrientationChanged);
    Message("ImageSizeMSG", box);
    Drop("PaperSizeDropDown", box, &PaperSizeChosen);
    Num("PaperSizeCustomWidthNF", box, &PaperCustomAccepted, &PaperCustomChanged);
    Num("PaperSizeCustomHeightNF", box, &PaperCustomAccepted, &PaperCustomChanged);
    Message("PaperSizeCustomWidthMSG", box);
    Message("PaperSizeCustomHeightMSG", box);
    Message("ResolutionMSG", box);
    Drop("ResolutionDropDown", box, &ResolutionChosen);
    Message("FileSizeMSG", box);
    G view = Container("ImageViewContainer", page);
    Message("ImageViewMSG", view);
    Drop("ImageViewDropDown", view, &ImageViewChosen);
    Num("ImageViewCustomWidthNF", view, nullptr, &ViewWidthChanged);
    Num("ImageViewCustomHeightNF", view, nullptr, &ViewHeightChanged);
    Message("ImageViewCustomWidthMSG", view);
    Message("ImageViewCustomHeightMSG", view);
    Check("AspectRatioCheckBox", view, &AspectChanged);
    Button("ShowRenderPictureBTN", page, &ShowRenderPicture);
}

void QuickTimeWidgets(G page)
{
    // This canvas is given a size of 1 by 1 in the layout and is hidden by ArrangeRenderSetup.
    Canvas("QTImage", page, nullptr);
    G off = Container("QTDisabledContainer", page);
    MultiLine("QTDisabledMsg", off);
    G info = Container("QTFileInfoContainer", page);
    for (const char* name : {"QTCopyrightTF", "QTCreditsTF", "QTInfoTF"})
        Text(name, info, &QtTextsEdited);
    for (const char* name : {"QTCopyrightMSG", "QTCreditsMSG", "QTInfoMSG"}) Message(name, info);
    G save = Container("QTSaveContainer", page);
    NoneLabel(save);
    Text("QTFileNameTextField", save, nullptr);
    Button("QTBrowseButton", save, &BrowseQuickTimeFile);
    G type = Container("QTTypeContainer", page);
    Check("QTTypeCheckBox", type, &MovieKindChanged);
    // The movie kind is the user's choice each time: none is checked at first.
    if (!gMeasuring)
        if (ZrWidget kinds = W("QTTypeCheckBox")) ZrSelectCheckBoxWidgetIndex2(kinds, -1, 0);
    Button("QTAdvancedButton", type, &PressQuickTimeAdvanced);
    Button("QTEqualizeButton", type, &LevelCamera);
    Button("QTCreateButton", page, &CreateQuickTimeMovie);
}

// The one place that ties a page's name to its widgets; ArrangePage does the same for the layout.
// A new page needs an entry in both and in kPages, and one in PageLists if it has drop-down lists.
// An unknown name makes nothing.
void PageWidgets(const std::string& page, G at)
{
    if (page == "CameraTab") CameraWidgets(at);
    if (page == "EnvironmentTab") EnvironmentWidgets(at);
    if (page == "LightTab") LightWidgets(at);
    if (page == "ImageTab") ImageWidgets(at);
    if (page == "QuickTimeTab") QuickTimeWidgets(at);
}

// The drop-down lists of each page, sized to their items before the layout.
std::vector<const char*> PageLists(const std::string& page)
{
    if (page == "EnvironmentTab")
        return {"RoofHeightDropDown", "BoundDropDown", "BGroundTypeDropDown"};
    if (page == "LightTab") return {"AmbientColorDropDown"};
    if (page == "ImageTab") return {"PaperSizeDropDown", "ResolutionDropDown", "ImageViewDropDown"};
    return {};
}

// The mode decides about resolution, printing and the size message, so the widgets are brought up
// to date first and the choice is then stored in the settings.
void RenderModeChanged(ZrWidget, const char*, const char*)
{
    UpdateImageWidgets();
    StoreRenderChoices();
}

int RenderPressed(ZrWidget)
{
    RenderFromDialog();
    return 0;
}

int RestorePressed(ZrWidget)
{
    RestoreRenderDefaults();
    return 0;
}

// The page is made and filled before the updates, which reach its widgets by name and would pass
// over those that do not exist yet.
void TabChanged(ZrWidget, const char*, const char* name)
{
    if (name) BuildRenderSetupPage(name);
    UpdateImageWidgets();
    UpdateEnvironmentWidgets();
    UpdateQuickTimeTab();
}

void RenderSetupShown(ZrWidget) { RenderSetupShowSteps(); }

// The window's place is remembered before the settings are saved. The advanced dialogs are hidden
// along with this one, and a failed save leads to a notice but does not stop the closing.
int RenderSetupClosing(ZrWidget window)
{
    RememberCameraWindowRect(window);
    HideAdvancedDialogs();
    NoticeIfPrefsUnsaved(SaveCameraSettingsPrefs());
    return 1;
}

// A camera selected while the dialog is shown fills the Camera tab.
void CameraSelectedHook(Snapper* obj, Snapper*)
{
    if (!Shown() || !obj) return;
    // The class is looked up until it is found and then kept, so later selections cost no lookup.
    // As long as it is not found, selections are ignored.
    static ClassRecord* camera = nullptr;
    if (!camera) camera = GetClass(kPkg, "Olympus_OM1");
    if (!camera || !IsInstanceOf(camera, obj)) return;
    UpdateEnvironmentWidgets();
    FillCameraTab(obj);
    UpdateQuickTimeTab();
}

// Deselecting does nothing: the Camera tab keeps the values it shows.
void NoDeselect(Snapper*, Snapper*) { }

// ---- Layout helpers ----

int32_t X(G g) { return g.box >= 0 ? int32_t(BoxOf(g)->x) : ZrGetWidgetX(g.w); }
int32_t Y(G g) { return g.box >= 0 ? int32_t(BoxOf(g)->y) : ZrGetWidgetY(g.w); }
int32_t Width(G g) { return g.box >= 0 ? int32_t(BoxOf(g)->w) : ZrGetWidgetWidth(g.w); }
int32_t Height(G g) { return g.box >= 0 ? int32_t(BoxOf(g)->h) : ZrGetWidgetHeight(g.w); }
int32_t Right(G g) { return X(g) + Width(g); }
int32_t Bottom(G g) { return Y(g) + Height(g); }
// A box takes the position as numbers with fractions cut off; a real widget is moved. Together
// with the readers above, this lets the layouts work alike on boxes and windows.
void SetPos(G g, double x, double y)
{
    if (Box* b = BoxOf(g)) {
        b->x = int32_t(x);
        b->y = int32_t(y);
    } else {
        ZrSetWidgetPos(g.w, x, y);
    }
}
void SetSize(G g, double w, double h)
{
    if (Box* b = BoxOf(g)) {
        b->w = int32_t(w);
        b->h = int32_t(h);
    } else {
        ZrSetWidgetSize(g.w, w, h);
    }
}
void SetX(G g, double x) { SetPos(g, x, Y(g)); }
void SetY(G g, double y) { SetPos(g, X(g), y); }
void SetWidth(G g, double w)
{
    if (Box* b = BoxOf(g))
        b->w = int32_t(w);
    else
        ZrSetWidgetWidth(g.w, w);
}
void SetHeight(G g, double h)
{
    if (Box* b = BoxOf(g))
        b->h = int32_t(h);
    else
        ZrSetWidgetHeight(g.w, h);
}
// A drop-down list as wide as its widest item needs.
void FitList(G g)
{
    // A box is measured from the labels it kept, a real list sizes itself from its items. A list
    // that does not exist is passed over.
    if (Box* b = BoxOf(g)) {
        const std::vector<const char*> texts = Texts(b->labels);
        b->w = ZrMeasureDropDownListBoxWidth(texts.data(), static_cast<int>(texts.size()), 0);
    } else if (g.w) {
        ZrAutoSizeDropDownListBox(g.w, 0);
    }
}

// The message before its field: fields 2 pixels lower, drop-down lists level and then centred.
void LabelBefore(G label, G field, bool list)
{
    // A label 40 wide before a field at 100, 50 lands at 55, 52. For a list it lands at 55, 50,
    // and the caller then moves the list with CentreOn while the label stays.
    SetPos(label, X(field) - Width(label) - 5, Y(field) + (list ? 0 : 2));
}
// Moves w up or down until its middle meets that of on, and leaves its x alone. An odd height is
// rounded up first: for a label 13 high at y 50 the middle is 57, so a list 21 high goes to y 47.
void CentreOn(G w, G on)
{
    int32_t h = Height(on);
    if (h % 2) ++h;
    SetY(w, Y(on) + h / 2 - Height(w) / 2);
}
int32_t Widest(std::initializer_list<const char*> names)
{
    int32_t widest = 0;
    for (const char* n : names) widest = std::max(widest, Width(L(n)));
    return widest;
}
// The width is taken before the first widget is changed, so all of them get the widest original
// width.
void SameWidth(std::initializer_list<const char*> names)
{
    const int32_t w = Widest(names);
    for (const char* n : names) SetWidth(L(n), w);
}
// A column of three colour fields under the list, their labels before them.
void ColourColumn(G list, const char* const fields[3], const char* const labels[3])
{
    const int32_t c = Widest({labels[0], labels[1], labels[2]});
    int32_t y = Bottom(list) + 9;
    for (int i = 0; i < 3; ++i) {
        G f = L(fields[i]);
        SetPos(f, X(list) + c + 5, y);
        LabelBefore(L(labels[i]), f, false);
        y = Bottom(f) + 9;
    }
}

// Each position is worked out from widgets already placed, so the order of the calls matters:
// fields under their messages, sliders under the fields, the button under the slider, then the
// container around them.
void ArrangeCameraTab()
{
    G box = L("CameraContainer"), cmsg = L("CameraHeightMSG"), tmsg = L("TargetHeightMSG");
    G cdf = L("CameraHeightDF"), tdf = L("TargetHeightDF");
    G cs = L("CameraHeight"), ts = L("TargetHeight");
    G limit = L("HeightLimitBTN"), content = L("ContentCheckBox"), adv = L("AdvancedCameraBTN");
    SetPos(box, 15, 15);
    // Both fields get the same width, 30 more than the wider message: messages of 80 and 90 give
    // fields of 120.
    const int32_t fieldW = std::max(Width(cmsg), Width(tmsg)) + 30;
    SetWidth(cdf, fieldW);
    SetWidth(tdf, fieldW);
    SetPos(cmsg, 16, 11);
    SetPos(cdf, X(cmsg), Bottom(cmsg));
    SetPos(tdf, Right(cdf) + 7, Y(cdf));
    SetPos(tmsg, X(tdf), 11);
    // The slider starts 10 pixels left of the field's middle: a field at 16 that is 120 wide puts
    // it at 66.
    SetPos(cs, X(cdf) + Width(cdf) / 2 - 10, Bottom(cdf) + 8);
    SetPos(ts, X(tdf) + Width(tdf) / 2 - 10, Bottom(tdf) + 8);
    SetPos(limit, X(cdf), Bottom(cs) + 5);
    SameWidth({"HeightLimitBTN", "AdvancedCameraBTN"});
    SetSize(box, Right(tdf) + 15, Bottom(limit) + 12);
    // The contents group stands beside the container and takes its height, so this must follow the
    // container's sizing. The advanced button then lines up with the group's right edge.
    SetPos(content, X(box) + Width(box) + 6, Y(box));
    SetHeight(content, Height(box));
    SetPos(adv, X(content) + Width(content) - Width(adv), Y(content) + Height(content) + 12);
}

void ArrangeEnvironmentTab()
{
    G roof = L("RoofCheckBox"), roofList = L("RoofHeightDropDown"), roofMsg = L("RoofHeightMSG");
    G roofDF = L("RoofHeightDF"), floor = L("FloorCheckBox"), bound = L("BoundDropDown");
    G boundMsg = L("BoundMSG"), colour = L("ColorButton"), cf = L("CeilingAndFloorContainer");
    // Room for the wider of the two messages plus 20. The bounds list takes its x from the roof
    // list, so both lists and both messages line up.
    const int32_t l = std::max(Width(roofMsg), Width(boundMsg)) + 20;
    SetPos(cf, 15, 15);
    SetPos(roof, 9, 12);
    SetPos(roofList, Right(roof) + l + 5, Y(roof) + 2);
    LabelBefore(roofMsg, roofList, true);
    CentreOn(roofList, roofMsg);
    SetPos(roofDF, X(roofList) + Width(roofList) + 6, Y(roofList) + 1);
    SetPos(floor, X(roof), Bottom(roofList) + 6);
    SetPos(bound, X(roofList), Bottom(floor) + 5);
    LabelBefore(boundMsg, bound, true);
    CentreOn(bound, boundMsg);
    SetPos(colour, 15, Bottom(bound) + 10);
    SetSize(cf, std::max(Right(bound), Right(roofDF)) + 12, Bottom(colour) + 12);

    G bg = L("BackgroundContainer"), kind = L("BGroundTypeDropDown"), pick = L("BrowseBgRGBButton");
    SetPos(bg, X(cf), Y(cf) + Height(cf) + 12);
    SetPos(kind, 15, 15);
    SetPos(pick, X(kind) + Width(kind) + 6, Y(kind));
    CentreOn(kind, pick);
    static const char* const fields[3] = {"BgRedNF", "BgGreenNF", "BgBlueNF"};
    static const char* const labels[3] = {"BgRedMsg", "BgGreenMsg", "BgBlueMsg"};
    ColourColumn(kind, fields, labels);
    G apply = L("BGroundImageApplyCheckBox"), file = L("BGroundImageFileNameTF");
    G browse = L("BGroundImageBrowseButton"), preview = L("BGroundImagePreviewButton");
    SetPos(apply, 7, Bottom(kind) + 5);
    SetPos(file, 14, Bottom(apply) + 4);
    SameWidth({"BGroundImageBrowseButton", "BGroundImagePreviewButton"});
    SetPos(browse, X(file) + Width(file) + 6, Y(file) - 2);
    SetPos(preview, X(browse), Y(browse) + Height(browse) + 12);
    // The image widgets share the colour fields' place; the taller group decides the height.
    SetSize(bg, Right(browse) + 13, std::max(Bottom(L("BgBlueNF")), Bottom(preview)) + 12);
    // Both containers get the width of the wider one, which can be known only after each has been
    // sized around its contents. The other layouts with stacked containers do the same.
    const int32_t both = std::max(Width(cf), Width(bg));
    SetWidth(cf, both);
    SetWidth(bg, both);
    SetPos(L("AdvancedEnvButton"), X(bg), Y(bg) + Height(bg) + 12);
}

void ArrangeLightTab()
{
    G msg = L("ColorMsg"), list = L("AmbientColorDropDown"), pick = L("BrowseRGBButton");
    SetPos(L("LightContainer"), 15, 15);
    // The message and the list depend on each other: the list's y needs the message's bottom, and
    // the message's x needs the list. So the y of the message is set first and its x after the
    // list is placed.
    SetY(msg, 11);
    SetPos(list, 15, Bottom(msg) + 1);
    SetX(msg, X(list));
    SetPos(pick, Right(list) + 10, Y(list));
    CentreOn(list, pick);
    static const char* const fields[3] = {"RedNF", "GreenNF", "BlueNF"};
    static const char* const labels[3] = {"RedMsg", "GreenMsg", "BlueMsg"};
    ColourColumn(list, fields, labels);
    G bmsg = L("BrightnessMsg"), slider = L("BrightnessSlider"), box = L("LightContainer");
    SetPos(bmsg, X(L("BlueMsg")), Bottom(L("BlueMsg")) + 10);
    SetPos(slider, X(bmsg) - 2, Bottom(bmsg) + 2);
    SetSize(box, std::max(Right(slider), Right(pick)) + 12, Bottom(slider) + 12);
    G help = L("HelpLightContainer"), check = L("HelpLightCheckBox");
    SetPos(help, X(box), Y(box) + Height(box) + 12);
    SetPos(check, 9, 10);
    SetSize(help, Right(check) + 10, Bottom(check) + 6);
    const int32_t both = std::max(Width(box), Width(help));
    SetWidth(box, both);
    SetWidth(help, both);
}

void ArrangeImageTab()
{
    const int32_t l =
        std::max({Width(L("ImageSizeMSG")), Width(L("ResolutionMSG")), Width(L("ImageViewMSG"))}) +
        20;
    G orient = L("PaperOrientationCheckBox"), paper = L("PaperSizeDropDown");
    SetPos(L("ImageTargetContainer"), 15, 15);
    SetY(orient, 10);
    SetPos(paper, l + 5, Bottom(orient) + 5);
    LabelBefore(L("ImageSizeMSG"), paper, true);
    CentreOn(paper, L("ImageSizeMSG"));
    SetX(orient, X(paper) - 7);
    G cw = L("PaperSizeCustomWidthNF"), ch = L("PaperSizeCustomHeightNF");
    const int32_t m = Widest({"PaperSizeCustomWidthMSG", "PaperSizeCustomHeightMSG"}) + 10;
    // Leaves room for the wider of the two size messages between the paper list and the fields.
    // With a list ending at 200 and a widest message of 50, m is 60 and the fields start at 268.
    SetPos(cw, Right(paper) + 3 + m + 5, Y(paper) + 1);
    SetPos(ch, X(cw), Bottom(cw) + 9);
    LabelBefore(L("PaperSizeCustomWidthMSG"), cw, false);
    LabelBefore(L("PaperSizeCustomHeightMSG"), ch, false);
    G dpi = L("ResolutionDropDown"), size = L("FileSizeMSG"), box = L("ImageTargetContainer");
    SetPos(dpi, l + 5, Bottom(paper) + 12);
    LabelBefore(L("ResolutionMSG"), dpi, true);
    CentreOn(dpi, L("ResolutionMSG"));
    SetPos(size, 16, Bottom(dpi) + 8);
    SetSize(box, Right(ch) + 12, Bottom(size) + 10);
    G view = L("ImageViewContainer"), list = L("ImageViewDropDown");
    G vw = L("ImageViewCustomWidthNF"), vh = L("ImageViewCustomHeightNF"),
      aspect = L("AspectRatioCheckBox");
    SetPos(view, X(box), Y(box) + Height(box) + 12);
    SetPos(list, l + 5, 15);
    LabelBefore(L("ImageViewMSG"), list, true);
    CentreOn(list, L("ImageViewMSG"));
    SetPos(vw, l + 5, Bottom(list) + 9);
    SetPos(vh, l + 5, Bottom(vw) + 9);
    LabelBefore(L("ImageViewCustomWidthMSG"), vw, false);
    LabelBefore(L("ImageViewCustomHeightMSG"), vh, false);
    SetPos(aspect, X(vh) - 6, Bottom(vh) + 7);
    SetSize(view, std::max({Right(vw), Right(vh), Right(list), Right(aspect)}) + 12,
            Bottom(aspect) + 6);
    const int32_t both = std::max(Width(box), Width(view));
    SetWidth(box, both);
    SetWidth(view, both);
    SetPos(L("ShowRenderPictureBTN"), X(view), Y(view) + Height(view) + 12);
}

// The three text fields set the measure: their container's width is worked out first, and the file
// name row is then fitted to it.
void ArrangeQuickTimeTab()
{
    const int32_t c = Widest({"QTCopyrightMSG", "QTCreditsMSG", "QTInfoMSG"});
    G copy = L("QTCopyrightTF"), credits = L("QTCreditsTF"), info = L("QTInfoTF");
    SetPos(copy, c + 5, 12);
    SetPos(credits, c + 5, Bottom(copy) + 9);
    SetPos(info, c + 5, Bottom(credits) + 9);
    LabelBefore(L("QTCopyrightMSG"), copy, false);
    LabelBefore(L("QTCreditsMSG"), credits, false);
    LabelBefore(L("QTInfoMSG"), info, false);
    G infoBox = L("QTFileInfoContainer"), save = L("QTSaveContainer");
    SetPos(infoBox, 15, 15);
    SetSize(infoBox, Right(info) + 12, Bottom(info) + 12);
    SetPos(save, X(infoBox), Y(infoBox) + Height(infoBox) + 12);
    G file = L("QTFileNameTextField"), browse = L("QTBrowseButton");
    SetPos(file, 14, 14);
    // Chosen so that this container ends up as wide as the one above. If the info field ends at
    // 300 and the button is 70 wide, the file field gets 209, the button spans 229 to 299 and both
    // containers come to 312. The width does not drop below 40.
    SetWidth(file, std::max(40, Right(info) - Width(browse) - 7 - 14));
    SetPos(browse, X(file) + Width(file) + 6, Y(file) - 2);
    SetSize(save, Right(browse) + 13, Bottom(browse) + 12);
    G typeBox = L("QTTypeContainer"), type = L("QTTypeCheckBox");
    G adv = L("QTAdvancedButton"), level = L("QTEqualizeButton");
    SetPos(typeBox, X(save), Y(save) + Height(save) + 12);
    SetPos(type, 9, 10);
    SetPos(adv, 15, Bottom(type) + 4);
    SetPos(level, X(adv) + Width(adv) + 6, Y(adv));
    SetSize(typeBox, std::max(Right(type), Right(level)) + 10, Bottom(level) + 12);
    const int32_t w = std::max({Width(save), Width(infoBox), Width(typeBox)});
    for (G box : {save, infoBox, typeBox}) SetWidth(box, w);
    SetPos(L("QTCreateButton"), X(typeBox), Y(typeBox) + Height(typeBox) + 12);
    SetSize(L("QTImage"), 1, 1);
    G off = L("QTDisabledContainer"), msg = L("QTDisabledMsg");
    SetPos(off, 15, 15);
    // The container with the message for a disabled page lies at the same place as the usual ones
    // and takes their common width. The message keeps 14 pixels free at its left and 12 at its
    // right, and its bottom gives the height.
    SetWidth(off, w);
    SetPos(msg, 14, 14);
    SetWidth(msg, w - 12 - 14);
    SetHeight(off, Bottom(msg) + 12);
}

void ArrangePage(const std::string& page)
{
    // The lists take their final width before the layout, because the widgets beside them and the
    // containers around them are placed by it.
    for (const char* list : PageLists(page)) FitList(L(list));
    if (page == "CameraTab") ArrangeCameraTab();
    if (page == "EnvironmentTab") ArrangeEnvironmentTab();
    if (page == "LightTab") ArrangeLightTab();
    if (page == "ImageTab") ArrangeImageTab();
    if (page == "QuickTimeTab") ArrangeQuickTimeTab();
}

// A page not yet built: its widgets laid out as boxes, and one window as large as they are.
void MeasurePage(const char* page)
{
    ZrWidget at = W(page);
    if (!at) return;
    gMeasuring = true;
    gMeasuredPage = at;
    gBoxes->clear();
    gBoxOf->clear();
    // The page itself is passed as a real window, so its direct children get parent -1.
    PageWidgets(page, {at});
    ArrangePage(page);
    double right = 0, bottom = 0;
    // Just the boxes lying directly on the page count. The coordinates of the others are relative
    // to their container, whose own box already encloses them.
    for (const Box& b : *gBoxes)
        if (b.parent < 0) {
            right = std::max(right, b.x + b.w);
            bottom = std::max(bottom, b.y + b.h);
        }
    // Measuring must be off before anything else is made, or the widget functions would go on
    // adding boxes. The boxes have done their work once the extent is known.
    gMeasuring = false;
    gMeasuredPage = nullptr;
    gBoxes->clear();
    gBoxOf->clear();
    (*gKeepers)[page] =
        ZrCreateControl(at, 0, 0, int(right), int(bottom), nullptr, 0, 0, nullptr, nullptr);
}

// The tab control sized to its pages, the render area beside it and the dialog around both.
void ArrangeFrame()
{
    ZrWidget tabs = W("TabCtrl");
    // Comes first, because the render area and the defaults button are placed by the tab control's
    // size.
    ZrAutoSizeTabControl(tabs, 100, 100);
    ZrWidget area = W("RenderContainer"), modes = W("ImageQualityCheckBox"),
             print = W("PrintCheckBox");
    ZrWidget render = W("RenderButton"), thumb = W("CameraThumbNail");
    ZrSetWidgetPos(area, ZrGetWidgetX(tabs) + Width(tabs) + 6, ZrGetWidgetY(tabs) + 20);
    ZrSetWidgetPos(modes, 7, 9);
    ZrSetWidgetPos(print, ZrGetWidgetX(modes) + 1, Bottom(modes) + 8);
    ZrSetWidgetPos(render, 15, Bottom(print) + 10);
    ZrSetWidgetPos(thumb, ZrGetWidgetX(render) - 1, Bottom(render) + 15);
    const int32_t width = std::max({Right(thumb), Right(print) + 10, Right(modes) + 8});
    ZrSetWidgetSize(thumb, 64, 64);
    // The area starts 20 pixels below the tab control's top and gets the height that makes both
    // end on the same line.
    ZrSetWidgetSize(area, width, Bottom(tabs) - ZrGetWidgetY(area));
    ZrSetWidgetPos(W("RestoreDefaultsButton"), ZrGetWidgetX(tabs),
                   ZrGetWidgetY(tabs) + Height(tabs) + 12);
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

// Reading the dialog's scripts: its texts' package and a fresh dictionary, cleared again after.
struct ScriptScope {
    // Needed when a page is made after the dialog was built, since BuildRenderSetupDialog has
    // cleared the dictionary by then. Being a scope, it clears the dictionary again however the
    // block is left.
    ScriptScope()
    {
        PutPopupRSPkg(kPkg, kPopup);
        InitForth();
    }
    ~ScriptScope() { ClearForthDict(); }
};

// False when the group does not exist or nothing is selected in it.
bool RenderModeIs(std::initializer_list<const char*> modes)
{
    ZrWidget group = W("ImageQualityCheckBox");
    const char* mode = group ? ZrCheckBoxWidgetSelected2(group) : nullptr;
    for (const char* m : modes)
        if (Is(mode, m)) return true;
    return false;
}

void Enable(const char* name, bool on)
{
    if (ZrWidget w = W(name)) ZrEnableWidget(w, on ? 1 : 0);
}
void Show(const char* name, bool on)
{
    if (ZrWidget w = W(name)) on ? ZrShowWidget(w) : ZrHideWidget(w);
}

void EnableAll()
{
    // This also enables widgets that the current choices rule out, so the three updates have to
    // follow and switch those off again.
    ZrEnableChildren(W("Control"), 1);
    for (const char* name : {"TabCtrl", "ImageQualityCheckBox", "PrintCheckBox", "RenderButton",
                             "RestoreDefaultsButton"})
        Enable(name, true);
    UpdateImageWidgets();
    UpdateEnvironmentWidgets();
    UpdateQuickTimeTab();
}

}  // namespace

namespace rsetup {

bool Built(const char* page) { return page && gBuilt->count(page) != 0; }

bool Live(const char* page) { return Built(page) && gShownPages->count(page) != 0; }

// Two tests decide. During a page's fill, a widget of another page or of the frame is withheld, so
// what the user set there stays. At other times a page's widget is given out once its page has
// been shown, and frame widgets are always let through.
ZrWidget FW(const char* name)
{
    auto it = gPageOf->find(name);
    if (gFillPage && (it == gPageOf->end() || it->second != gFillPage)) return nullptr;
    // A page built ahead of its showing is filled when it is shown.
    if (it != gPageOf->end() && !it->second.empty() && !Live(it->second.c_str())) return nullptr;
    return W(name);
}

}  // namespace rsetup

// ---- Registration ----

void RegisterRenderSetupDialog()
{
    // Nothing is built here. The hooks and the two dialog names are the ways in, and both dialogs
    // are built when they are first opened.
    SetRenderSetupHooks(
        {&OpenRenderSetup, &RefreshCameraTab, &EnableRenderSetupControls, &HideRenderSetup});
    PutStdCommonDialog(kPopup, &OpenRenderSetup);
    PutStdCommonDialog("CameraHeight", &ShowCameraHeight);
}

// Gives a widget that is ready for use. One on a page made in idle time has that page filled
// first; a name not found has the missing pages built in tab order until it turns up. An unknown
// name therefore builds all remaining pages before the answer is null. Without a window nothing is
// built.
ZrWidget RenderSetupWidget(const char* name)
{
    ZrWidget widget = W(name);
    if (!W("Window")) return widget;
    if (widget) {
        // A page built in idle time is shown-ready only when it is reached.
        auto it = gPageOf->find(name);
        if (it != gPageOf->end() && !it->second.empty()) BuildRenderSetupPage(it->second.c_str());
        return W(name);
    }
    for (const char* page : kPages) {
        if (rsetup::Built(page)) continue;
        BuildRenderSetupPage(page);
        if ((widget = W(name))) return widget;
    }
    return nullptr;
}

namespace {

// The page's widgets made and laid out, not yet filled.
void MakePageWidgets(const char* page)
{
    ZrWidget at = W(page);
    // Both callers may ask for a page that already exists; a second set of widgets under the same
    // names would displace the first.
    if (!at || rsetup::Built(page)) return;
    // The placeholder has to give up its extent before the page is sized, or the page would still
    // be measured by it.
    if (ZrWidget keeper = (*gKeepers)[page]) {
        ZrHideWidget(keeper);
        ZrSetWidgetSize(keeper, 0, 0);
    }
    {
        ScriptScope scripts;
        gBuilding = page;
        PageWidgets(page, {at});
        gBuilding.clear();
    }
    // The page counts as built but not as shown, so FW withholds its widgets and the settings go
    // on standing for them until BuildRenderSetupPage reaches it.
    gBuilt->insert(page);
    ZrAutoSizeContainerDefault(at);
    ArrangePage(page);
    ArrangeFrame();
}

// One idle step: the next page not yet built is made, so that its first showing finds it.
int32_t BuildNextPageInIdle()
{
    // A hidden dialog ends the work; the show steps put it in the idle queue again at the next
    // showing.
    if (!Shown()) return 0;
    bool made = false;
    for (const char* page : kPages) {
        if (rsetup::Built(page)) continue;
        // Answers 1 when another page still waits. With just the Camera page built, the first step
        // makes EnvironmentTab and answers 1, and the fourth makes QuickTimeTab and answers 0.
        if (made) return 1;
        MakePageWidgets(page);
        made = true;
    }
    return 0;
}

}  // namespace

void BuildRenderSetupPage(const char* page)
{
    // A page already shown is left alone, so going back to a tab does not overwrite what the user
    // entered there.
    if (!W(page) || rsetup::Live(page)) return;
    MakePageWidgets(page);
    if (!rsetup::Built(page)) return;
    // Must come before the fill: FW gives out no widget of a page that is not in this set.
    gShownPages->insert(page);
    // Filled from the settings as the show steps fill every page, the other pages left as they are.
    const int32_t filling = gFilling;
    gFilling = 1;
    gFillPage = page;
    FillRenderSetupWidgets();
    gFillPage = nullptr;
    UpdateEnvironmentWidgets();
    UpdateImageWidgets();
    UpdateQuickTimeTab();
    // The former value is put back rather than 0, because the page may be asked for while an outer
    // fill is still under way.
    gFilling = filling;
}

void OpenRenderSetup()
{
    if (!W("Window")) BuildRenderSetupDialog();
    if (ZrWidget window = W("Window")) ZrPopupShow(window);
}

int32_t IsRenderSetupDialogOpen() { return Shown() ? 1 : 0; }

void HideRenderSetup()
{
    if (Shown()) ZrPopupHide(W("Window"));
}

void BuildRenderSetupDialog()
{
    // The dialog can be built again by ReopenRenderSetup. What was noted about the former widgets,
    // pages and placeholders must go first, or new pages would be taken for built ones.
    gPageOf->clear();
    gBuilt->clear();
    gShownPages->clear();
    gKeepers->clear();
    gListHeights->clear();
    gBuilding.clear();
    ScriptDialogWindow look;
    look.closing = &RenderSetupClosing;
    look.positionMode = 4;
    look.ownerPkg = kPkg;
    // The window and its control belong to no page.
    const ScriptDialogFrame frame = BeginScriptDialog(kPkg, kPopup, "popup3d/camera2.res",
                                                      &ReopenRenderSetup, &RenderSetupShown, look);
    ZrWidget window = frame.window, control = frame.control;
    ResetRSWidgetProps();
    ZrWidget tabs = CreateRSTabControl(kPkg, kPopup, "TabCtrl", control, &TabChanged);
    Put("TabCtrl", tabs);
    // The five tab pages are made at once, even those without contents, because MeasurePage and
    // MakePageWidgets put their widgets into them.
    Page(tabs, "CameraTab", "Camera");
    Page(tabs, "EnvironmentTab", "Environment");
    Page(tabs, "LightTab", "Light");
    Page(tabs, "ImageTab", "ImageLabel");
    Page(tabs, "QuickTimeTab", "QTVRPanLabel");
    // The page shown first is built now; each other page when it is first shown, laid out now
    // only as far as the dialog's size needs it.
    gBuilding = "CameraTab";
    PageWidgets("CameraTab", {W("CameraTab")});
    gBuilt->insert("CameraTab");
    gShownPages->insert("CameraTab");
    gBuilding.clear();
    // Measuring evaluates the widgets' scripts, so it has to happen before the dictionary is
    // cleared below. It also comes before the tab control is sized, which then allows for the
    // largest page.
    for (const char* page : kPages)
        if (!rsetup::Built(page)) MeasurePage(page);
    for (const char* page : kPages) ZrAutoSizeContainerDefault(W(page));
    ZrAutoSizeTabControl(tabs, 100, 100);
    ZrUpdateTabControl(tabs);
    ZrApplyTabControlSelectCB(tabs);
    Button("RestoreDefaultsButton", {control}, &RestorePressed);
    G area = Container("RenderContainer", {control});
    Check("ImageQualityCheckBox", area, &RenderModeChanged);
    Check("PrintCheckBox", area, nullptr);
    Button("RenderButton", area, &RenderPressed);
    Canvas("CameraThumbNail", area, &ThumbNailContextMenu);
    ClearForthDict();
    static bool hooked = false;
    // The hooks belong to the program run, not to one window, so building the dialog again does
    // not register them a second time.
    if (!hooked) {
        hooked = true;
        PutSelectedHook(&CameraSelectedHook);
        PutDeselectedHook(&NoDeselect);
    }
    ArrangeRenderSetup();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// The former place is kept and the former size ignored, since the layout sets it. The pages start
// over as unbuilt, except for the Camera page.
void ReopenRenderSetup(double x, double y, float, float)
{
    BuildRenderSetupDialog();
    if (ZrWidget window = W("Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

// The full fill at each showing and after the defaults are restored. gFilling is set before the
// first widget is touched, so that handlers set off by the fill do not reach the camera through
// NotifyRenderSetupCamera.
void RenderSetupShowSteps()
{
    gFilling = 1;
    if (ZrWidget tabs = W("TabCtrl")) ZrSelectTabControlTabStr(tabs, "CameraTab");
    if (ZrWidget window = W("Window")) KeepCameraWindowOnScreen(window);
    EnableAll();
    FillRenderSetupWidgets();
    if (!GetCameraEnvSurfaces()) ResetCameraEnv(1);
    UpdateEnvironmentWidgets();
    UpdateImageWidgets();
    UpdateQuickTimeTab();
    // A confirmation to replace the movie file holds for one showing of the dialog; after this the
    // user is asked again.
    gMovieReplaceConfirmed = 0;
    gFilling = 0;
    // The other pages are made while the user looks at this one.
    ZrPutIdleWork(&BuildNextPageInIdle, 1, "RenderSetupPages");
}

void NotifyRenderSetupCamera()
{
    if (gFilling) return;
    NotifyCameraChanged();
    FlushUpdates();
}

// ---- Enablement ----

int32_t RenderModeUsesResolution()
{
    return RenderModeIs({"FastPhoto", "PhotoFull", "PhotoFullRT"}) ? 1 : 0;
}

// The mode is read from the dialog, the paper size from the settings. Thumbnails and the two modes
// named here cannot be printed.
int32_t IsPrintAllowed()
{
    if (RenderModeIs({"GouraudShading", "PhotoPreview"})) return 0;
    return Is(GetCameraPaperSize(), "ThumbNail") ? 0 : 1;
}

// Works out from paper size, render mode and view size which widgets apply. With "Custom" paper,
// resolution and orientation go off and the two size fields come on; with "ThumbNail" those and
// the view settings are off and the thumbnail is shown.
void UpdateImageWidgets()
{
    if (!Shown() && !gFilling) return;
    // Without the Picture page yet, its lists' choices are the settings.
    const bool page = rsetup::Live("ImageTab");
    const char* paper = page ? Chosen("PaperSizeDropDown") : GetCameraPaperSize();
    const bool custom = Is(paper, "Custom"), thumb = Is(paper, "ThumbNail");
    const bool resolution = RenderModeUsesResolution() != 0;
    for (const char* name : {"ResolutionMSG", "ResolutionDropDown"})
        Enable(name, !custom && !thumb && resolution);
    for (const char* name : {"PaperSizeCustomWidthMSG", "PaperSizeCustomHeightMSG",
                             "PaperSizeCustomWidthNF", "PaperSizeCustomHeightNF"})
        Enable(name, custom);
    Enable("PaperOrientationCheckBox", !custom && !thumb);
    Show("CameraThumbNail", thumb);
    // Hidden for a named paper size in a mode that does not use the resolution.
    Show("FileSizeMSG", custom || thumb || resolution);
    Enable("ImageViewContainer", !thumb);
    // The two flags in the settings are turned into the names the list's items have, so that the
    // test below works the same with and without the page.
    const char* screen = page                    ? Chosen("ImageViewDropDown")
                         : IsCameraFullScreen()  ? "Full"
                         : IsCameraSmallScreen() ? "Small"
                                                 : "Custom";
    const bool view = !thumb && Is(screen, "Custom");
    for (const char* name :
         {"ImageViewCustomWidthMSG", "ImageViewCustomHeightMSG", "ImageViewCustomWidthNF",
          "ImageViewCustomHeightNF", "AspectRatioCheckBox"})
        Enable(name, view);
    Enable("ImageViewDropDown", !thumb);
    Enable("ImageViewMSG", !thumb);
    Enable("PrintCheckBox", IsPrintAllowed() != 0);
    UpdateImageSizeMessage();
}

// Switching on does nothing while the dialog is hidden, because the show steps enable everything
// anyway.
void EnableRenderSetupControls(int32_t on)
{
    if (on) {
        if (Shown()) EnableAll();
        return;
    }
    for (const char* name : {"TabCtrl", "ImageQualityCheckBox", "PrintCheckBox", "RenderButton",
                             "RestoreDefaultsButton"})
        Enable(name, false);
    // The thumbnail stays usable while the rest is off, since its menu holds the Cancel entry for
    // a running render.
    Enable("CameraThumbNail", true);
}

void StoreRenderChoices()
{
    if (!Shown() && !gFilling) return;
    // The widgets of a page that was not shown have not been filled, and reading them would
    // overwrite the settings with values nobody chose. The render mode below belongs to the frame
    // and is read regardless.
    if (rsetup::Live("ImageTab")) {
        if (ZrWidget group = W("PaperOrientationCheckBox"))
            if (const char* o = ZrCheckBoxWidgetSelected2(group)) PutCameraPaperOrientation(o);
        if (const char* view = Chosen("ImageViewDropDown")) PutCameraScreen(view);
    }
    if (ZrWidget group = W("ImageQualityCheckBox"))
        if (const char* mode = ZrCheckBoxWidgetSelected2(group)) PutCameraRenderMode(mode);
}

// ---- Layout ----

void ArrangeRenderSetup()
{
    if (ZrWidget image = W("QTImage")) ZrHideWidget(image);
    // Pages not built yet have no widgets to arrange; their placeholder already gives them their
    // extent, which ArrangeFrame then uses.
    for (const char* page : kPages)
        if (rsetup::Built(page)) ArrangePage(page);
    ArrangeFrame();
}

// ---- Render, defaults, thumbnail ----

void RenderFromDialog()
{
    // What the widgets hold is stored in the settings first, since the saving and the render that
    // follow work from those.
    StoreEnvironmentWidgets();
    StoreRenderChoices();
    // The conditions are tested in this order so that the printer is set up only when printing was
    // asked for and is allowed. It happens before the render; if the setup fails, the picture is
    // still rendered but not printed.
    const bool printWanted =
        Checked("PrintCheckBox", "Print") && IsPrintAllowed() && SetupRenderPrinter();
    int32_t failed = SaveCameraEnvPrefs();
    if (ZrWidget w = W("PaperSizeCustomWidthNF"))
        PutCameraCustomPaperSize(std::abs(ZrNumericFieldInput(w)),
                                 std::abs(ZrNumericFieldInput(W("PaperSizeCustomHeightNF"))));
    RememberCameraWindowRect(W("Window"));
    RememberPreviewWindowRect(ZrGetWidgetExact(kPkg, "PreviewRenderWindow", "Window"));
    // A later success must not hide an earlier failure, so the result is replaced only by another
    // failure. The user then gets a single notice for both saves.
    if (int32_t second = SaveCameraSettingsPrefs()) failed = second;
    NoticeIfPrefsUnsaved(failed);
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    {
        // Help lights for a drawing without lights of its own, gone again also when the render
        // is interrupted.
        struct HelpLights {
            // The destructor removes the lights only if they were placed here. The inner block
            // ends right after the render, so they are gone before the cursor changes back and the
            // result is printed.
            bool placed = AddCameraHelpLights() != 0;
            ~HelpLights()
            {
                if (placed) RemoveAutoPhotoObjects();
            }
        } helpLights;
        RenderCamera();
    }
    if (pushed) ZrPopCursor();
    if (printWanted) {
        Print3DResult();
        // The print choice holds for one render: the box is cleared once the result has gone to
        // the printer.
        if (ZrWidget print = W("PrintCheckBox")) ZrSetNonXCheckBoxWidget2(print, "Print", 0, 0);
    }
}

void RestoreRenderDefaults()
{
    const char* answer =
        ZrDoNoticeRsCaption(kRsPkg, nullptr, "RestoreDefaultsTitle", "RestoreDefaultsWarning", 2, 1,
                            "Ok", "Cancel", "_nil");
    // Cancel, or no answer at all, leaves the settings as they are.
    if (!answer || std::strcmp(answer, "Ok") != 0) return;
    ResetCameraEnv(0);
    int32_t failed = SaveCameraEnvPrefs();
    ResetCameraSettings(0);
    if (int32_t second = SaveCameraSettingsPrefs()) failed = second;
    NoticeIfPrefsUnsaved(failed);
    // The settings have changed underneath the widgets, so the dialog is filled as at a showing,
    // which also takes it back to the Camera tab.
    RenderSetupShowSteps();
    ArrangeRenderSetup();
}

void ThumbNailContextMenu(ZrWidget canvas, int x, int y)
{
    ZrWidget menu = ZrGetContextMenu();
    // Copy and Save are offered when no render is running, Cancel only while one is.
    const int32_t busy = IsRenderWindowBusy();
    auto add = [&](const char* name, const char* label, ZrMenuEntryCB command, int32_t on) {
        ZrAppendContextMenuItem(
            ZrNewMenuItem(menu, name, label, "", "", on, 0, 0, command, nullptr));
    };
    add("CopyMenuItem", Rs("CopyMenuItem"), &CopyRenderImage, !busy);
    add("SaveMenuItem", Rs("SaveMenuItem"), &SaveRenderImage, !busy);
    add("_separator", "_separator", nullptr, 1);
    add("CancelMenuItem", Rs("CancelMenuItem"), &CancelRenderMenu, busy);
    ZrTrackContextMenuAt(canvas, menu, 0, x, y);
}

// ---- Values ----

double RenderImageKiloBytes(int32_t width, int32_t height)
{
    // Three bytes for each pixel: 640 x 480 gives 921600 bytes, or 900. The product is formed
    // unsigned and then held in 32 bits, so it stands for the true size as long as it stays below
    // 2^31 bytes.
    const int32_t bytes =
        static_cast<int32_t>(static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3u);
    return bytes / 1024.0;
}

std::string RenderImageSizeText(const char* label, const char* kb, const char* mb, int32_t width,
                                int32_t height, int32_t* red)
{
    const double k = RenderImageKiloBytes(width, height);
    // The unit changes at 1000, but the division is by 1024: 640 x 480 reads 900.0 in the smaller
    // unit, 1024 x 1024 is 3072 and reads 3.0 in the larger one.
    const bool small = k < 1000;
    char text[256];
    std::snprintf(text, sizeof text, "%s: %d x %d (%.1f %s)", label ? label : "", width, height,
                  small ? k : k / 1024, small ? kb : mb);
    // Marks pictures above 60000 kilobytes, such as 5000 x 5000 with about 73242. A caller that
    // does not need the mark passes null.
    if (red) *red = k > 60000 ? 1 : 0;
    return text;
}

// The text is treated as plain characters and not as a format, so a percent sign in the path does
// no harm and a second placeholder stays as it is. Null counts as empty, and the result is cut to
// 255 characters.
std::string ReplaceFirstPlaceholder(const char* text, const char* path)
{
    std::string out = text ? text : "";
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, path ? path : "");
    return out.substr(0, 255);
}

// Gives the other side of the view so that it keeps the paper's proportions. For paper 400 x 300
// with portrait 0, a width of 640 gives 480; with heightDriven set, a height of 480 gives 640.
// With portrait set the ratio is turned over, and a width of 640 gives 854.
int32_t CoupledViewSide(int32_t value, double paperWidth, double paperHeight, int32_t portrait,
                        int32_t heightDriven)
{
    // Without a usable paper size there is no ratio, and a zero would be divided by; the value
    // then comes back unchanged.
    if (paperWidth <= 0 || paperHeight <= 0) return value;
    double r = portrait ? paperWidth / paperHeight : paperHeight / paperWidth;
    if (heightDriven) r = 1 / r;
    // Rounds up to whole pixels. The small amount taken off first keeps a result that is whole but
    // for a rounding error, such as 480.0000000001, from becoming 481.
    return static_cast<int32_t>(std::ceil(value * r - 1e-9));
}

// GetUserDataDir must not answer null here, since a string is made from it directly.
std::string DefaultMoviePath() { return std::string(GetUserDataDir()) + "\\movie.mov"; }

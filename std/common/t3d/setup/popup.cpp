// The render setup dialog's frame: building, showing, closing and reopening, the enablement, the
// layout, the tab switch, the Render command and the thumbnail's menu.
#include "std/common/t3d/setup/popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/stdui.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/openglscene.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/setup.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/render/render.h"
#include "std/common/t3d/render/renderwin.h"
#include "std/common/t3d/setup/cameraheight.h"
#include "std/common/t3d/setup/internal.h"

namespace rsetup {

int32_t gFilling = 0;
int32_t gMovieReplaceConfirmed = 0;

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

bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

// ---- Building ----

ZrWidget Control(const char* name, ZrWidget parent)
{
    ResetRSWidgetProps();
    ZrWidget w = CreateRSControl(kPkg, kPopup, name, parent, nullptr, nullptr);
    Put(name, w);
    return w;
}
ZrWidget Container(const char* name, ZrWidget parent)
{
    ResetRSWidgetProps();
    ZrWidget w = CreateRSContainer(kPkg, kPopup, name, parent, nullptr);
    Put(name, w);
    return w;
}
void Message(const char* name, ZrWidget parent)
{
    ResetRSWidgetProps();
    Put(name, CreateRSMessage(kPkg, kPopup, name, parent));
}
void Num(const char* name, ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change)
{
    ResetRSWidgetProps();
    Put(name, CreateRSNumField(kPkg, kPopup, name, parent, accept, change, nullptr));
}
void Dist(const char* name, ZrWidget parent, ZrTextFieldCB accept)
{
    ResetRSWidgetProps();
    Put(name, CreateRSDistField(kPkg, kPopup, name, parent, accept, nullptr, nullptr));
}
void Text(const char* name, ZrWidget parent, ZrTextFieldCB accept)
{
    ResetRSWidgetProps();
    Put(name, CreateRSTxtField(kPkg, kPopup, name, parent, accept, nullptr, nullptr));
}
// A field with an empty label: the empty message NoneLabel in front of it.
void NoneLabel(ZrWidget parent)
{
    ResetRSWidgetProps();
    Put("NoneLabel", CreateRSMessage(kPkg, kPopup, "NoneLabel", parent));
}
void Check(const char* name, ZrWidget parent, ZrCheckBoxSelectCB change)
{
    ResetRSWidgetProps();
    Put(name, CreateRSCheckBox(kPkg, kPopup, name, parent, change));
}
void Drop(const char* name, ZrWidget parent, ZrComboBoxSelectCB select)
{
    ResetRSWidgetProps();
    Put(name, CreateRSDropDownListBox(kPkg, kPopup, name, parent, select));
}
void Slider(const char* name, ZrWidget parent, ZrSliderCB drag, ZrSliderCB change)
{
    ResetRSWidgetProps();
    Put(name, CreateRSSlider(kPkg, kPopup, name, parent, drag, change));
}
void Button(const char* name, ZrWidget parent, ZrButtonCB press)
{
    ResetRSWidgetProps();
    Put(name, CreateRSButton(kPkg, kPopup, name, parent, press));
}
void Canvas(const char* name, ZrWidget parent, ZrRenderContextMenuFn menu)
{
    ResetRSWidgetProps();
    Put(name, CreateRSRenderCanvas(kPkg, kPopup, name, parent, nullptr, nullptr, menu));
}
ZrWidget Page(ZrWidget tabs, const char* name, const char* labelKey)
{
    ZrWidget page = Control(name, ZrGetTabControl(tabs));
    ZrAppendTabControl(tabs, page, Rs(labelKey), name);
    return page;
}

void BuildCameraTab(ZrWidget tabs)
{
    ZrWidget page = Page(tabs, "CameraTab", "Camera");
    ZrWidget box = Container("CameraContainer", page);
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

void BuildEnvironmentTab(ZrWidget tabs)
{
    ZrWidget page = Page(tabs, "EnvironmentTab", "Environment");
    ZrWidget box = Container("CeilingAndFloorContainer", page);
    Check("RoofCheckBox", box, &FloorRoofChanged);
    Message("RoofHeightMSG", box);
    Drop("RoofHeightDropDown", box, &RoofHeightChosen);
    NoneLabel(box);
    Dist("RoofHeightDF", box, &RoofHeightEntered);
    Check("FloorCheckBox", box, &FloorRoofChanged);
    Message("BoundMSG", box);
    Drop("BoundDropDown", box, &BoundChosen);
    Button("ColorButton", box, &EditEnvironmentSurfaces);
    ZrWidget bg = Container("BackgroundContainer", page);
    Drop("BGroundTypeDropDown", bg, &BackgroundKindChosen);
    for (const char* name : {"BgRedNF", "BgGreenNF", "BgBlueNF"}) Num(name, bg, &BgRGBEdited, &BgRGBEdited);
    for (const char* name : {"BgRedMsg", "BgGreenMsg", "BgBlueMsg"}) Message(name, bg);
    Button("BrowseBgRGBButton", bg, &PickBgRGB);
    Check("BGroundImageApplyCheckBox", bg, &BgImageModeChanged);
    NoneLabel(bg);
    Text("BGroundImageFileNameTF", bg, nullptr);
    Button("BGroundImageBrowseButton", bg, &BrowseBgImage);
    Button("BGroundImagePreviewButton", bg, &PreviewBgImage);
    Button("AdvancedEnvButton", page, &PressAdvancedEnvironment);
}

void BuildLightTab(ZrWidget tabs)
{
    ZrWidget page = Page(tabs, "LightTab", "Light");
    ZrWidget box = Container("LightContainer", page);
    Message("ColorMsg", box);
    Drop("AmbientColorDropDown", box, &AmbientColorChosen);
    Button("BrowseRGBButton", box, &PickAmbientRGB);
    for (const char* name : {"RedNF", "GreenNF", "BlueNF"}) Num(name, box, &AmbientRGBEdited, &AmbientRGBEdited);
    for (const char* name : {"RedMsg", "GreenMsg", "BlueMsg"}) Message(name, box);
    Message("BrightnessMsg", box);
    Slider("BrightnessSlider", box, nullptr, nullptr);
    ZrWidget help = Container("HelpLightContainer", page);
    Check("HelpLightCheckBox", help, &HelpLightsChanged);
}

void BuildImageTab(ZrWidget tabs)
{
    ZrWidget page = Page(tabs, "ImageTab", "ImageLabel");
    ZrWidget box = Container("ImageTargetContainer", page);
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
    ZrWidget view = Container("ImageViewContainer", page);
    Message("ImageViewMSG", view);
    Drop("ImageViewDropDown", view, &ImageViewChosen);
    Num("ImageViewCustomWidthNF", view, nullptr, &ViewWidthChanged);
    Num("ImageViewCustomHeightNF", view, nullptr, &ViewHeightChanged);
    Message("ImageViewCustomWidthMSG", view);
    Message("ImageViewCustomHeightMSG", view);
    Check("AspectRatioCheckBox", view, &AspectChanged);
    Button("ShowRenderPictureBTN", page, &ShowRenderPicture);
}

void BuildQuickTimeTab(ZrWidget tabs)
{
    ZrWidget page = Page(tabs, "QuickTimeTab", "QTVRPanLabel");
    Canvas("QTImage", page, nullptr);
    ZrWidget off = Container("QTDisabledContainer", page);
    ResetRSWidgetProps();
    Put("QTDisabledMsg",
        CreateRSMultiLineTxtField(kPkg, kPopup, "QTDisabledMsg", off, 0, 0, nullptr, nullptr, nullptr));
    ZrWidget info = Container("QTFileInfoContainer", page);
    for (const char* name : {"QTCopyrightTF", "QTCreditsTF", "QTInfoTF"}) Text(name, info, &QtTextsEdited);
    for (const char* name : {"QTCopyrightMSG", "QTCreditsMSG", "QTInfoMSG"}) Message(name, info);
    ZrWidget save = Container("QTSaveContainer", page);
    NoneLabel(save);
    Text("QTFileNameTextField", save, nullptr);
    Button("QTBrowseButton", save, &BrowseQuickTimeFile);
    ZrWidget type = Container("QTTypeContainer", page);
    Check("QTTypeCheckBox", type, &MovieKindChanged);
    // The movie kind is the user's choice each time: none is checked at first.
    if (ZrWidget kinds = W("QTTypeCheckBox")) ZrSelectCheckBoxWidgetIndex2(kinds, -1, 0);
    Button("QTAdvancedButton", type, &PressQuickTimeAdvanced);
    Button("QTEqualizeButton", type, &LevelCamera);
    Button("QTCreateButton", page, &CreateQuickTimeMovie);
}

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

void TabChanged(ZrWidget, const char*, const char*)
{
    UpdateImageWidgets();
    UpdateEnvironmentWidgets();
    UpdateQuickTimeTab();
}

void RenderSetupShown(ZrWidget) { RenderSetupShowSteps(); }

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
    static ClassRecord* camera = nullptr;
    if (!camera) camera = GetClass(kPkg, "Olympus_OM1");
    if (!camera || !IsInstanceOf(camera, obj)) return;
    UpdateEnvironmentWidgets();
    FillCameraTab(obj);
    UpdateQuickTimeTab();
}

void NoDeselect(Snapper*, Snapper*) { }

// ---- Layout helpers ----

int32_t Right(ZrWidget w) { return ZrGetWidgetX(w) + ZrGetWidgetWidth(w); }
int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }
int32_t Width(ZrWidget w) { return ZrGetWidgetWidth(w); }
int32_t Height(ZrWidget w) { return ZrGetWidgetHeight(w); }

// The message before its field: fields 2 pixels lower, drop-down lists level and then centred.
void LabelBefore(ZrWidget label, ZrWidget field, bool list)
{
    ZrSetWidgetPos(label, ZrGetWidgetX(field) - Width(label) - 5, ZrGetWidgetY(field) + (list ? 0 : 2));
}
void CentreOn(ZrWidget w, ZrWidget on)
{
    int32_t h = Height(on);
    if (h % 2) ++h;
    ZrSetWidgetY(w, ZrGetWidgetY(on) + h / 2 - Height(w) / 2);
}
int32_t Widest(std::initializer_list<const char*> names)
{
    int32_t widest = 0;
    for (const char* n : names) widest = std::max(widest, Width(W(n)));
    return widest;
}
void SameWidth(std::initializer_list<const char*> names)
{
    const int32_t w = Widest(names);
    for (const char* n : names) ZrSetWidgetWidth(W(n), w);
}
// A column of three colour fields under the list, their labels before them.
void ColourColumn(ZrWidget list, const char* const fields[3], const char* const labels[3])
{
    const int32_t c = Widest({labels[0], labels[1], labels[2]});
    int32_t y = Bottom(list) + 9;
    for (int i = 0; i < 3; ++i) {
        ZrWidget f = W(fields[i]);
        ZrSetWidgetPos(f, ZrGetWidgetX(list) + c + 5, y);
        LabelBefore(W(labels[i]), f, false);
        y = Bottom(f) + 9;
    }
}

void ArrangeCameraTab()
{
    ZrWidget box = W("CameraContainer"), cmsg = W("CameraHeightMSG"), tmsg = W("TargetHeightMSG");
    ZrWidget cdf = W("CameraHeightDF"), tdf = W("TargetHeightDF");
    ZrWidget cs = W("CameraHeight"), ts = W("TargetHeight");
    ZrWidget limit = W("HeightLimitBTN"), content = W("ContentCheckBox"), adv = W("AdvancedCameraBTN");
    ZrSetWidgetPos(box, 15, 15);
    const int32_t fieldW = std::max(Width(cmsg), Width(tmsg)) + 30;
    ZrSetWidgetWidth(cdf, fieldW);
    ZrSetWidgetWidth(tdf, fieldW);
    ZrSetWidgetPos(cmsg, 16, 11);
    ZrSetWidgetPos(cdf, ZrGetWidgetX(cmsg), Bottom(cmsg));
    ZrSetWidgetPos(tdf, Right(cdf) + 7, ZrGetWidgetY(cdf));
    ZrSetWidgetPos(tmsg, ZrGetWidgetX(tdf), 11);
    ZrSetWidgetPos(cs, ZrGetWidgetX(cdf) + Width(cdf) / 2 - 10, Bottom(cdf) + 8);
    ZrSetWidgetPos(ts, ZrGetWidgetX(tdf) + Width(tdf) / 2 - 10, Bottom(tdf) + 8);
    ZrSetWidgetPos(limit, ZrGetWidgetX(cdf), Bottom(cs) + 5);
    SameWidth({"HeightLimitBTN", "AdvancedCameraBTN"});
    ZrSetWidgetSize(box, Right(tdf) + 15, Bottom(limit) + 12);
    ZrSetWidgetPos(content, ZrGetWidgetX(box) + Width(box) + 6, ZrGetWidgetY(box));
    ZrSetWidgetHeight(content, Height(box));
    ZrSetWidgetPos(adv, ZrGetWidgetX(content) + Width(content) - Width(adv),
                   ZrGetWidgetY(content) + Height(content) + 12);
}

void ArrangeEnvironmentTab()
{
    ZrWidget roof = W("RoofCheckBox"), roofList = W("RoofHeightDropDown"), roofMsg = W("RoofHeightMSG");
    ZrWidget roofDF = W("RoofHeightDF"), floor = W("FloorCheckBox"), bound = W("BoundDropDown");
    ZrWidget boundMsg = W("BoundMSG"), colour = W("ColorButton"), cf = W("CeilingAndFloorContainer");
    const int32_t l = std::max(Width(roofMsg), Width(boundMsg)) + 20;
    ZrSetWidgetPos(cf, 15, 15);
    ZrSetWidgetPos(roof, 9, 12);
    ZrSetWidgetPos(roofList, Right(roof) + l + 5, ZrGetWidgetY(roof) + 2);
    LabelBefore(roofMsg, roofList, true);
    CentreOn(roofList, roofMsg);
    ZrSetWidgetPos(roofDF, ZrGetWidgetX(roofList) + Width(roofList) + 6, ZrGetWidgetY(roofList) + 1);
    ZrSetWidgetPos(floor, ZrGetWidgetX(roof), Bottom(roofList) + 6);
    ZrSetWidgetPos(bound, ZrGetWidgetX(roofList), Bottom(floor) + 5);
    LabelBefore(boundMsg, bound, true);
    CentreOn(bound, boundMsg);
    ZrSetWidgetPos(colour, 15, Bottom(bound) + 10);
    ZrSetWidgetSize(cf, std::max(Right(bound), Right(roofDF)) + 12, Bottom(colour) + 12);

    ZrWidget bg = W("BackgroundContainer"), kind = W("BGroundTypeDropDown"), pick = W("BrowseBgRGBButton");
    ZrSetWidgetPos(bg, ZrGetWidgetX(cf), ZrGetWidgetY(cf) + Height(cf) + 12);
    ZrSetWidgetPos(kind, 15, 15);
    ZrSetWidgetPos(pick, ZrGetWidgetX(kind) + Width(kind) + 6, ZrGetWidgetY(kind));
    CentreOn(kind, pick);
    static const char* const fields[3] = {"BgRedNF", "BgGreenNF", "BgBlueNF"};
    static const char* const labels[3] = {"BgRedMsg", "BgGreenMsg", "BgBlueMsg"};
    ColourColumn(kind, fields, labels);
    ZrWidget apply = W("BGroundImageApplyCheckBox"), file = W("BGroundImageFileNameTF");
    ZrWidget browse = W("BGroundImageBrowseButton"), preview = W("BGroundImagePreviewButton");
    ZrSetWidgetPos(apply, 7, Bottom(kind) + 5);
    ZrSetWidgetPos(file, 14, Bottom(apply) + 4);
    SameWidth({"BGroundImageBrowseButton", "BGroundImagePreviewButton"});
    ZrSetWidgetPos(browse, ZrGetWidgetX(file) + Width(file) + 6, ZrGetWidgetY(file) - 2);
    ZrSetWidgetPos(preview, ZrGetWidgetX(browse), ZrGetWidgetY(browse) + Height(browse) + 12);
    // The image widgets share the colour fields' place; the taller group decides the height.
    ZrSetWidgetSize(bg, Right(browse) + 13, std::max(Bottom(W("BgBlueNF")), Bottom(preview)) + 12);
    const int32_t both = std::max(Width(cf), Width(bg));
    ZrSetWidgetWidth(cf, both);
    ZrSetWidgetWidth(bg, both);
    ZrSetWidgetPos(W("AdvancedEnvButton"), ZrGetWidgetX(bg), ZrGetWidgetY(bg) + Height(bg) + 12);
}

void ArrangeLightTab()
{
    ZrWidget msg = W("ColorMsg"), list = W("AmbientColorDropDown"), pick = W("BrowseRGBButton");
    ZrSetWidgetPos(W("LightContainer"), 15, 15);
    ZrSetWidgetY(msg, 11);
    ZrSetWidgetPos(list, 15, Bottom(msg) + 1);
    ZrSetWidgetX(msg, ZrGetWidgetX(list));
    ZrSetWidgetPos(pick, Right(list) + 10, ZrGetWidgetY(list));
    CentreOn(list, pick);
    static const char* const fields[3] = {"RedNF", "GreenNF", "BlueNF"};
    static const char* const labels[3] = {"RedMsg", "GreenMsg", "BlueMsg"};
    ColourColumn(list, fields, labels);
    ZrWidget bmsg = W("BrightnessMsg"), slider = W("BrightnessSlider"), box = W("LightContainer");
    ZrSetWidgetPos(bmsg, ZrGetWidgetX(W("BlueMsg")), Bottom(W("BlueMsg")) + 10);
    ZrSetWidgetPos(slider, ZrGetWidgetX(bmsg) - 2, Bottom(bmsg) + 2);
    ZrSetWidgetSize(box, std::max(Right(slider), Right(pick)) + 12, Bottom(slider) + 12);
    ZrWidget help = W("HelpLightContainer"), check = W("HelpLightCheckBox");
    ZrSetWidgetPos(help, ZrGetWidgetX(box), ZrGetWidgetY(box) + Height(box) + 12);
    ZrSetWidgetPos(check, 9, 10);
    ZrSetWidgetSize(help, Right(check) + 10, Bottom(check) + 6);
    const int32_t both = std::max(Width(box), Width(help));
    ZrSetWidgetWidth(box, both);
    ZrSetWidgetWidth(help, both);
}

void ArrangeImageTab()
{
    const int32_t l = std::max({Width(W("ImageSizeMSG")), Width(W("ResolutionMSG")), Width(W("ImageViewMSG"))}) + 20;
    ZrWidget orient = W("PaperOrientationCheckBox"), paper = W("PaperSizeDropDown");
    ZrSetWidgetPos(W("ImageTargetContainer"), 15, 15);
    ZrSetWidgetY(orient, 10);
    ZrSetWidgetPos(paper, l + 5, Bottom(orient) + 5);
    LabelBefore(W("ImageSizeMSG"), paper, true);
    CentreOn(paper, W("ImageSizeMSG"));
    ZrSetWidgetX(orient, ZrGetWidgetX(paper) - 7);
    ZrWidget cw = W("PaperSizeCustomWidthNF"), ch = W("PaperSizeCustomHeightNF");
    const int32_t m = Widest({"PaperSizeCustomWidthMSG", "PaperSizeCustomHeightMSG"}) + 10;
    ZrSetWidgetPos(cw, Right(paper) + 3 + m + 5, ZrGetWidgetY(paper) + 1);
    ZrSetWidgetPos(ch, ZrGetWidgetX(cw), Bottom(cw) + 9);
    LabelBefore(W("PaperSizeCustomWidthMSG"), cw, false);
    LabelBefore(W("PaperSizeCustomHeightMSG"), ch, false);
    ZrWidget dpi = W("ResolutionDropDown"), size = W("FileSizeMSG"), box = W("ImageTargetContainer");
    ZrSetWidgetPos(dpi, l + 5, Bottom(paper) + 12);
    LabelBefore(W("ResolutionMSG"), dpi, true);
    CentreOn(dpi, W("ResolutionMSG"));
    ZrSetWidgetPos(size, 16, Bottom(dpi) + 8);
    ZrSetWidgetSize(box, Right(ch) + 12, Bottom(size) + 10);
    ZrWidget view = W("ImageViewContainer"), list = W("ImageViewDropDown");
    ZrWidget vw = W("ImageViewCustomWidthNF"), vh = W("ImageViewCustomHeightNF"), aspect = W("AspectRatioCheckBox");
    ZrSetWidgetPos(view, ZrGetWidgetX(box), ZrGetWidgetY(box) + Height(box) + 12);
    ZrSetWidgetPos(list, l + 5, 15);
    LabelBefore(W("ImageViewMSG"), list, true);
    CentreOn(list, W("ImageViewMSG"));
    ZrSetWidgetPos(vw, l + 5, Bottom(list) + 9);
    ZrSetWidgetPos(vh, l + 5, Bottom(vw) + 9);
    LabelBefore(W("ImageViewCustomWidthMSG"), vw, false);
    LabelBefore(W("ImageViewCustomHeightMSG"), vh, false);
    ZrSetWidgetPos(aspect, ZrGetWidgetX(vh) - 6, Bottom(vh) + 7);
    ZrSetWidgetSize(view, std::max({Right(vw), Right(vh), Right(list), Right(aspect)}) + 12, Bottom(aspect) + 6);
    const int32_t both = std::max(Width(box), Width(view));
    ZrSetWidgetWidth(box, both);
    ZrSetWidgetWidth(view, both);
    ZrSetWidgetPos(W("ShowRenderPictureBTN"), ZrGetWidgetX(view), ZrGetWidgetY(view) + Height(view) + 12);
}

void ArrangeQuickTimeTab()
{
    const int32_t c = Widest({"QTCopyrightMSG", "QTCreditsMSG", "QTInfoMSG"});
    ZrWidget copy = W("QTCopyrightTF"), credits = W("QTCreditsTF"), info = W("QTInfoTF");
    ZrSetWidgetPos(copy, c + 5, 12);
    ZrSetWidgetPos(credits, c + 5, Bottom(copy) + 9);
    ZrSetWidgetPos(info, c + 5, Bottom(credits) + 9);
    LabelBefore(W("QTCopyrightMSG"), copy, false);
    LabelBefore(W("QTCreditsMSG"), credits, false);
    LabelBefore(W("QTInfoMSG"), info, false);
    ZrWidget infoBox = W("QTFileInfoContainer"), save = W("QTSaveContainer");
    ZrSetWidgetPos(infoBox, 15, 15);
    ZrSetWidgetSize(infoBox, Right(info) + 12, Bottom(info) + 12);
    ZrSetWidgetPos(save, ZrGetWidgetX(infoBox), ZrGetWidgetY(infoBox) + Height(infoBox) + 12);
    ZrWidget file = W("QTFileNameTextField"), browse = W("QTBrowseButton");
    ZrSetWidgetPos(file, 14, 14);
    ZrSetWidgetWidth(file, std::max(40, Right(info) - Width(browse) - 7 - 14));
    ZrSetWidgetPos(browse, ZrGetWidgetX(file) + Width(file) + 6, ZrGetWidgetY(file) - 2);
    ZrSetWidgetSize(save, Right(browse) + 13, Bottom(browse) + 12);
    ZrWidget typeBox = W("QTTypeContainer"), type = W("QTTypeCheckBox");
    ZrWidget adv = W("QTAdvancedButton"), level = W("QTEqualizeButton");
    ZrSetWidgetPos(typeBox, ZrGetWidgetX(save), ZrGetWidgetY(save) + Height(save) + 12);
    ZrSetWidgetPos(type, 9, 10);
    ZrSetWidgetPos(adv, 15, Bottom(type) + 4);
    ZrSetWidgetPos(level, ZrGetWidgetX(adv) + Width(adv) + 6, ZrGetWidgetY(adv));
    ZrSetWidgetSize(typeBox, std::max(Right(type), Right(level)) + 10, Bottom(level) + 12);
    const int32_t w = std::max({Width(save), Width(infoBox), Width(typeBox)});
    for (ZrWidget box : {save, infoBox, typeBox}) ZrSetWidgetWidth(box, w);
    ZrSetWidgetPos(W("QTCreateButton"), ZrGetWidgetX(typeBox), ZrGetWidgetY(typeBox) + Height(typeBox) + 12);
    ZrSetWidgetSize(W("QTImage"), 1, 1);
    ZrWidget off = W("QTDisabledContainer"), msg = W("QTDisabledMsg");
    ZrSetWidgetPos(off, 15, 15);
    ZrSetWidgetWidth(off, w);
    ZrSetWidgetPos(msg, 14, 14);
    ZrSetWidgetWidth(msg, w - 12 - 14);
    ZrSetWidgetHeight(off, Bottom(msg) + 12);
}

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
    ZrEnableChildren(W("Control"), 1);
    for (const char* name : {"TabCtrl", "ImageQualityCheckBox", "PrintCheckBox", "RenderButton", "RestoreDefaultsButton"})
        Enable(name, true);
    UpdateImageWidgets();
    UpdateEnvironmentWidgets();
    UpdateQuickTimeTab();
}

}  // namespace

// ---- Registration ----

void RegisterRenderSetupDialog()
{
    SetRenderSetupHooks({&OpenRenderSetup, &RefreshCameraTab, &EnableRenderSetupControls,
                         &HideRenderSetup});
    PutStdCommonDialog(kPopup, &OpenRenderSetup);
    PutStdCommonDialog("CameraHeight", &ShowCameraHeight);
}

ZrWidget RenderSetupWidget(const char* name) { return W(name); }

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
    const int32_t previous = GetResCompile();
    PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenRenderSetup);
    SetResCompile(1);
    LoadPkgResFile(kPkg, "popup3d/camera2.res", nullptr, 0);
    SetResCompile(previous);
    InitForth();
    ResetRSWidgetProps();
    ZrWidget window = CreateRSPopup(kPkg, kPopup, "Window", ZrGetWidget(kPkg, "Main", "Window"),
                                    &RenderSetupShown, &RenderSetupClosing, 4, nullptr, nullptr);
    Put("Window", window);
    ZrWidget control = Control("Control", window);
    ResetRSWidgetProps();
    ZrWidget tabs = CreateRSTabControl(kPkg, kPopup, "TabCtrl", control, &TabChanged);
    Put("TabCtrl", tabs);
    BuildCameraTab(tabs);
    BuildEnvironmentTab(tabs);
    BuildLightTab(tabs);
    BuildImageTab(tabs);
    BuildQuickTimeTab(tabs);
    for (const char* page : {"CameraTab", "EnvironmentTab", "LightTab", "ImageTab", "QuickTimeTab"})
        ZrAutoSizeContainerDefault(W(page));
    ZrAutoSizeTabControl(tabs, 100, 100);
    ZrUpdateTabControl(tabs);
    ZrApplyTabControlSelectCB(tabs);
    Button("RestoreDefaultsButton", control, &RestorePressed);
    ZrWidget area = Container("RenderContainer", control);
    Check("ImageQualityCheckBox", area, &RenderModeChanged);
    Check("PrintCheckBox", area, nullptr);
    Button("RenderButton", area, &RenderPressed);
    Canvas("CameraThumbNail", area, &ThumbNailContextMenu);
    ClearForthDict();
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        PutSelectedHook(&CameraSelectedHook);
        PutDeselectedHook(&NoDeselect);
    }
    ArrangeRenderSetup();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ReopenRenderSetup(double x, double y, float, float)
{
    BuildRenderSetupDialog();
    if (ZrWidget window = W("Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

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
    gMovieReplaceConfirmed = 0;
    gFilling = 0;
}

void NotifyRenderSetupCamera()
{
    if (gFilling) return;
    NotifyCameraChanged();
    FlushUpdates();
}

// ---- Enablement ----

int32_t RenderModeUsesResolution() { return RenderModeIs({"FastPhoto", "PhotoFull", "PhotoFullRT"}) ? 1 : 0; }

int32_t IsPrintAllowed()
{
    if (RenderModeIs({"GouraudShading", "PhotoPreview"})) return 0;
    return Is(GetCameraPaperSize(), "ThumbNail") ? 0 : 1;
}

void UpdateImageWidgets()
{
    if (!Shown() && !gFilling) return;
    const char* paper = Chosen("PaperSizeDropDown");
    const bool custom = Is(paper, "Custom"), thumb = Is(paper, "ThumbNail");
    const bool resolution = RenderModeUsesResolution() != 0;
    for (const char* name : {"ResolutionMSG", "ResolutionDropDown"}) Enable(name, !custom && !thumb && resolution);
    for (const char* name : {"PaperSizeCustomWidthMSG", "PaperSizeCustomHeightMSG", "PaperSizeCustomWidthNF",
                             "PaperSizeCustomHeightNF"})
        Enable(name, custom);
    Enable("PaperOrientationCheckBox", !custom && !thumb);
    Show("CameraThumbNail", thumb);
    Show("FileSizeMSG", custom || thumb || resolution);
    Enable("ImageViewContainer", !thumb);
    const bool view = !thumb && Is(Chosen("ImageViewDropDown"), "Custom");
    for (const char* name : {"ImageViewCustomWidthMSG", "ImageViewCustomHeightMSG", "ImageViewCustomWidthNF",
                             "ImageViewCustomHeightNF", "AspectRatioCheckBox"})
        Enable(name, view);
    Enable("ImageViewDropDown", !thumb);
    Enable("ImageViewMSG", !thumb);
    Enable("PrintCheckBox", IsPrintAllowed() != 0);
    UpdateImageSizeMessage();
}

void EnableRenderSetupControls(int32_t on)
{
    if (on) {
        if (Shown()) EnableAll();
        return;
    }
    for (const char* name : {"TabCtrl", "ImageQualityCheckBox", "PrintCheckBox", "RenderButton", "RestoreDefaultsButton"})
        Enable(name, false);
    Enable("CameraThumbNail", true);
}

void StoreRenderChoices()
{
    if (!Shown() && !gFilling) return;
    if (ZrWidget group = W("PaperOrientationCheckBox"))
        if (const char* o = ZrCheckBoxWidgetSelected2(group)) PutCameraPaperOrientation(o);
    if (const char* view = Chosen("ImageViewDropDown")) PutCameraScreen(view);
    if (ZrWidget group = W("ImageQualityCheckBox"))
        if (const char* mode = ZrCheckBoxWidgetSelected2(group)) PutCameraRenderMode(mode);
}

// ---- Layout ----

void ArrangeRenderSetup()
{
    ZrHideWidget(W("QTImage"));
    for (const char* name : {"RoofHeightDropDown", "BoundDropDown", "BGroundTypeDropDown", "AmbientColorDropDown",
                             "PaperSizeDropDown", "ResolutionDropDown", "ImageViewDropDown"})
        ZrAutoSizeDropDownListBox(W(name), 0);
    ArrangeCameraTab();
    ArrangeEnvironmentTab();
    ArrangeLightTab();
    ArrangeImageTab();
    ArrangeQuickTimeTab();
    ZrWidget tabs = W("TabCtrl");
    ZrAutoSizeTabControl(tabs, 100, 100);
    ZrWidget area = W("RenderContainer"), modes = W("ImageQualityCheckBox"), print = W("PrintCheckBox");
    ZrWidget render = W("RenderButton"), thumb = W("CameraThumbNail");
    ZrSetWidgetPos(area, ZrGetWidgetX(tabs) + Width(tabs) + 6, ZrGetWidgetY(tabs) + 20);
    ZrSetWidgetPos(modes, 7, 9);
    ZrSetWidgetPos(print, ZrGetWidgetX(modes) + 1, Bottom(modes) + 8);
    ZrSetWidgetPos(render, 15, Bottom(print) + 10);
    ZrSetWidgetPos(thumb, ZrGetWidgetX(render) - 1, Bottom(render) + 15);
    const int32_t width = std::max({Right(thumb), Right(print) + 10, Right(modes) + 8});
    ZrSetWidgetSize(thumb, 64, 64);
    ZrSetWidgetSize(area, width, Bottom(tabs) - ZrGetWidgetY(area));
    ZrSetWidgetPos(W("RestoreDefaultsButton"), ZrGetWidgetX(tabs), ZrGetWidgetY(tabs) + Height(tabs) + 12);
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

// ---- Render, defaults, thumbnail ----

void RenderFromDialog()
{
    StoreEnvironmentWidgets();
    StoreRenderChoices();
    const bool printWanted = Checked("PrintCheckBox", "Print") && IsPrintAllowed() && SetupRenderPrinter();
    int32_t failed = SaveCameraEnvPrefs();
    if (ZrWidget w = W("PaperSizeCustomWidthNF"))
        PutCameraCustomPaperSize(std::abs(ZrNumericFieldInput(w)),
                                 std::abs(ZrNumericFieldInput(W("PaperSizeCustomHeightNF"))));
    RememberCameraWindowRect(W("Window"));
    RememberPreviewWindowRect(ZrGetWidgetExact(kPkg, "PreviewRenderWindow", "Window"));
    if (int32_t second = SaveCameraSettingsPrefs()) failed = second;
    NoticeIfPrefsUnsaved(failed);
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    {
        // Help lights for a drawing without lights of its own, gone again also when the render
        // is interrupted.
        struct HelpLights {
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
        if (ZrWidget print = W("PrintCheckBox")) ZrSetNonXCheckBoxWidget2(print, "Print", 0, 0);
    }
}

void RestoreRenderDefaults()
{
    const char* answer = ZrDoNoticeRsCaption(kRsPkg, nullptr, "RestoreDefaultsTitle", "RestoreDefaultsWarning", 2,
                                             1, "Ok", "Cancel", "_nil");
    if (!answer || std::strcmp(answer, "Ok") != 0) return;
    ResetCameraEnv(0);
    int32_t failed = SaveCameraEnvPrefs();
    ResetCameraSettings(0);
    if (int32_t second = SaveCameraSettingsPrefs()) failed = second;
    NoticeIfPrefsUnsaved(failed);
    RenderSetupShowSteps();
    ArrangeRenderSetup();
}

void ThumbNailContextMenu(ZrWidget canvas, int x, int y)
{
    ZrWidget menu = ZrGetContextMenu();
    const int32_t busy = IsRenderWindowBusy();
    auto add = [&](const char* name, const char* label, ZrMenuEntryCB command, int32_t on) {
        ZrAppendContextMenuItem(ZrNewMenuItem(menu, name, label, "", "", on, 0, 0, command, nullptr));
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
    const int32_t bytes = static_cast<int32_t>(static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3u);
    return bytes / 1024.0;
}

std::string RenderImageSizeText(const char* label, const char* kb, const char* mb, int32_t width, int32_t height,
                                int32_t* red)
{
    const double k = RenderImageKiloBytes(width, height);
    const bool small = k < 1000;
    char text[256];
    std::snprintf(text, sizeof text, "%s: %d x %d (%.1f %s)", label ? label : "", width, height,
                  small ? k : k / 1024, small ? kb : mb);
    if (red) *red = k > 60000 ? 1 : 0;
    return text;
}

std::string ReplaceFirstPlaceholder(const char* text, const char* path)
{
    std::string out = text ? text : "";
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, path ? path : "");
    return out.substr(0, 255);
}

int32_t CoupledViewSide(int32_t value, double paperWidth, double paperHeight, int32_t portrait,
                        int32_t heightDriven)
{
    if (paperWidth <= 0 || paperHeight <= 0) return value;
    double r = portrait ? paperWidth / paperHeight : paperHeight / paperWidth;
    if (heightDriven) r = 1 / r;
    return static_cast<int32_t>(std::ceil(value * r - 1e-9));
}

std::string DefaultMoviePath() { return std::string(GetUserDataDir()) + "\\movie.mov"; }

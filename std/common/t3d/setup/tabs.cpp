// The render setup dialog's tabs: the values carried between the widgets and the settings (the
// fill runs in an order that matters, because a list's selection runs its handler, which reads
// other widgets back), and each tab's handlers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/reload.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/qtvr3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/popup/browsetexture.h"
#include "kernel/ui/popup/surface.h"
#include "kernel/ui/popup/surfaceSelectRGB.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/environment.h"
#include "std/common/t3d/camera/height3d.h"
#include "std/common/t3d/render/gather.h"
#include "std/common/t3d/render/notice.h"
#include "std/common/t3d/render/render.h"
#include "std/common/t3d/render/renderwin.h"
#include "std/common/t3d/setup/internal.h"
#include "std/common/t3d/setup/popup.h"

// Carries values both ways between the dialog's widgets and the stored paper, environment, light
// and movie settings. A fill goes from the settings through small name-based helpers to the
// widgets; an edit runs a handler that stores what the page shows, adjusts dependent widgets and,
// where the view is affected, tells the active camera. The Store functions here first check that
// the dialog is shown or their page is live, so an absent widget cannot put a zero over a setting.
// Camera heights and shown handles bypass the settings and live on the active camera. gFilling and
// gFillPage mark a fill in progress, and gMovieReplaceConfirmed carries a consent from the file
// dialog to the next movie run.
ZR_SOURCE_NAME("std/common/t3d/setup/tabs");

namespace sp = StdCommonProp;
using namespace rsetup;

namespace {

// A null on either side never matches, not even another null, so callers can pass a list's missing
// choice straight in.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The setters reach only the page being filled while one is (see FW).
void SetNum(const char* name, int32_t value)
{
    if (ZrWidget w = FW(name)) ZrSetNumericFieldInput(w, value);
}
// A missing widget reads as 0, the same as a typed 0, so code that stores the result has to make
// sure beforehand that the page is there.
int32_t Num(const char* name)
{
    ZrWidget w = W(name);
    return w ? ZrNumericFieldInput(w) : 0;
}
void SetText(const char* name, const char* text)
{
    if (ZrWidget w = FW(name)) ZrSetTextFieldInput(w, text ? text : "");
}
// The result is never null: a missing widget or a missing text reads as the empty string.
const char* TextOf(const char* name)
{
    ZrWidget w = W(name);
    const char* t = w ? ZrTextFieldInput(w) : nullptr;
    return t ? t : "";
}
// A null item leaves the list as it stands. A selection can run the list's handler at once, so any
// widget that handler reads must be filled before this call.
void Select(const char* list, const char* item)
{
    ZrWidget w = FW(list);
    if (w && item) ZrSelectDropDownListBoxStr2(w, item);
}
// Sets one item of a group on or off. With notify 1 the group's handler runs as if the user had
// clicked; with 0 the tick changes silently.
void SetFlag(const char* group, const char* item, int32_t on, int32_t notify)
{
    if (ZrWidget w = FW(group)) ZrSetNonXCheckBoxWidget2(w, item, on ? 1 : 0, notify);
}
void CheckOne(const char* group, const char* item, int32_t notify)
{
    if (ZrWidget w = FW(group)) ZrSelectCheckBoxWidget2(w, item, notify);
}
// A number as the lists' item names write it.
std::string Item3(double v)
{
    char text[200];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}
double NameValue(const char* name) { return name ? std::atof(name) : 0.0; }

// Red sits in the lowest byte: 0x00112233 fills red with 51 (0x33), green with 34 (0x22) and blue
// with 17 (0x11).
void SetRGB(const char* r, const char* g, const char* b, rgb c)
{
    SetNum(r, c & 0xFF);
    SetNum(g, (c >> 8) & 0xFF);
    SetNum(b, (c >> 16) & 0xFF);
}
// Only the low 24 bits of the stored word change.
rgb ReadRGB(const char* r, const char* g, const char* b, rgb stored)
{
    // Each field is cut to its low byte so that it cannot spill into the next colour: a typed 300
    // counts as 44.
    const uint32_t low = (Num(r) & 0xFF) | ((Num(g) & 0xFF) << 8) | ((Num(b) & 0xFF) << 16);
    return (stored & 0xFF000000u) | low;
}

// The paper's two numbers in millimetres (landscape), or the custom pair.
bool PaperPair(double* w, double* h)
{
    const char* paper = GetCameraPaperSize();
    // These two sizes take their numbers from the custom setting, not from a resource, and not
    // from the fields either, so edited fields have to be stored before this is called.
    if (Is(paper, "Custom") || Is(paper, "ThumbNail")) {
        int32_t cw = 0, ch = 0;
        GetCameraCustomPaperSize(&cw, &ch);
        *w = cw;
        *h = ch;
        return true;
    }
    char key[200];
    std::snprintf(key, sizeof key, "PaperSize%s", paper ? paper : "");
    const char* text = GetRs(kPkg, key);
    // The resource text is two numbers parted by white space: "297 210" gives w = 297 and h = 210.
    if (!text || std::sscanf(text, "%lg %lg", w, h) != 2) {
        ZR_ERROR("ERROR", "bad Resource paper size format");
        return false;
    }
    return true;
}

int32_t Portrait() { return Is(GetCameraPaperOrientation(), "Portrait") ? 1 : 0; }

// Stores both view sides and the proportions tick together. A sign is dropped, so a typed -640 is
// stored as 640.
void StoreCustomView()
{
    if (!Live("ImageTab")) return;
    PutCameraCustomScreenSize(std::abs(Num("ImageViewCustomWidthNF")),
                              std::abs(Num("ImageViewCustomHeightNF")));
    PutCameraPreserveAspectRatio(Checked("AspectRatioCheckBox", "AspectRatio") ? 1 : 0);
}

// The view height follows the view width when the proportions are kept.
void CoupleFromWidth()
{
    double w = 0, h = 0;
    // With a 297 x 210 paper in landscape a width of 800 gives ceil(800 x 210 / 297) = 566; in
    // portrait the ratio turns over and gives 1132. Without the tick, or without a usable paper
    // size, the height stays as typed.
    if (Checked("AspectRatioCheckBox", "AspectRatio") && PaperPair(&w, &h))
        SetNum("ImageViewCustomHeightNF",
               CoupledViewSide(Num("ImageViewCustomWidthNF"), w, h, Portrait(), 0));
    // Runs whether or not the height was coupled, because the width itself or the tick may have
    // changed.
    StoreCustomView();
}

void StoreCustomPaper()
{
    if (!Live("ImageTab")) return;
    PutCameraCustomPaperSize(std::abs(Num("PaperSizeCustomWidthNF")),
                             std::abs(Num("PaperSizeCustomHeightNF")));
}

Snapper* Camera() { return GetActiveCamera(); }

void FillHeights(Snapper* camera)
{
    // During a fill the dialog may not count as shown yet, so gFilling lets the values through as
    // well.
    if (!Shown() && !gFilling) return;
    if (!camera) return;
    const double h = GetRealPropOrZero(camera, &sp::CameraHeight);
    const double t = GetRealPropOrZero(camera, &sp::CameraTargetHeight);
    if (ZrWidget w = FW("CameraHeightDF")) ZrSetDistFieldInput(w, h);
    if (ZrWidget w = FW("TargetHeightDF")) ZrSetDistFieldInput(w, t);
    // Sliders work in positions, not lengths; HeightToSlider3D converts here and SliderToHeight3D
    // converts back when the slider is moved.
    if (ZrWidget w = FW("CameraHeight")) ZrSetSliderWidgetValue(w, HeightToSlider3D(h));
    if (ZrWidget w = FW("TargetHeight")) ZrSetSliderWidgetValue(w, HeightToSlider3D(t));
}

void FillContents(Snapper* camera)
{
    if ((!Shown() && !gFilling) || !camera) return;
    // Notify is 0 because the values come from the camera: running ContentsChanged would write the
    // same options back to it and flush the drawing.
    SetFlag("ContentCheckBox", "SelectionArea",
            GetPropOrNil(camera, &sp::CameraDoSelectionArea) ? 1 : 0, 0);
    SetFlag("ContentCheckBox", "VolumeClipping",
            GetPropOrNil(camera, &sp::CameraDoVolumeClipping) ? 1 : 0, 0);
}

// A height typed or slid: field and slider show it, the active camera takes it.
void HeightTo(const char* field, const char* slider, EnumSym property, double h, bool moveSlider)
{
    if (ZrWidget w = W(field)) ZrSetDistFieldInput(w, h);
    if (moveSlider)
        if (ZrWidget w = W(slider)) ZrSetSliderWidgetValue(w, HeightToSlider3D(h));
    if (Snapper* camera = Camera()) {
        PutRealProp(camera, property, h);
        NotifyRenderSetupCamera();
    }
}

// The update step after a slider step: the preview renders its stale view and the drawing
// follows, once for however many steps came in meanwhile.
int32_t FlushAfterSlider()
{
    FlushUpdates();
    return 0;
}

// A slider step tells the camera once; the update step waits for the event queue to drain, so
// that the preview is rendered once per step and not once per notification.
void SliderHeightTo(const char* field, EnumSym property, int position)
{
    const double h = SliderToHeight3D(position);
    if (ZrWidget w = W(field)) ZrSetDistFieldInput(w, h);
    // Filling shows the camera's own heights and never moves it.
    Snapper* camera = Camera();
    if (!camera || gFilling) return;
    PutRealProp(camera, property, h);
    NotifyCameraChanged();
    // Taking the pending timer away before setting a new one leaves at most one waiting, so a
    // burst of slider steps ends in a single flush.
    RemoveTimer(&FlushAfterSlider);
    PutTimer(&FlushAfterSlider, 1);
}

// With the animated view on, each drag step moves the camera. Otherwise a drag only updates the
// number in the field, and the camera waits for SliderReleased.
void SliderDragged(const char* field, EnumSym property, int position)
{
    if (IsCameraViewAnimated())
        SliderHeightTo(field, property, position);
    else if (ZrWidget w = W(field))
        ZrSetDistFieldInput(w, SliderToHeight3D(position));
}

void SliderReleased(const char* field, EnumSym property, int position)
{
    SliderHeightTo(field, property, position);
}

// A name without a row in the SurfaceRGBColor table leaves the three fields as they are, so the
// numbers already shown are kept.
void ShowNamedAmbientColor(const char* name)
{
    if (!name || !FindTuplePkg(kPkg, "SurfaceRGBColor", name)) return;
    SetNum("RedNF", GetTupleINT(kPkg, "SurfaceRGBColor", name, "r"));
    SetNum("GreenNF", GetTupleINT(kPkg, "SurfaceRGBColor", name, "g"));
    SetNum("BlueNF", GetTupleINT(kPkg, "SurfaceRGBColor", name, "b"));
}

// A missing argument reads as 0.
int32_t ArgInt(PopupCallArgs* args, const char* name)
{
    auto* v = static_cast<int32_t*>(GetPopupArg(args, name));
    return v ? *v : 0;
}

// Opens the colour picker with the fields' present numbers as its arguments. The caller and its
// arguments are registered before the picker opens; the picked colour comes back through the
// function passed as back, which gets r, g and b under the same names.
void PickRGB(const char* r, const char* g, const char* b, PopupReturnFn back)
{
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "category", "");
    PutPopupArgStr(args, "name", "");
    PutPopupArgInt(args, "r", Num(r));
    PutPopupArgInt(args, "g", Num(g));
    PutPopupArgInt(args, "b", Num(b));
    PutPopupCaller("ZR", "SurfaceSelectRGB", back, args);
    OpenSurfaceSelectRGB();
    RunPopupCallback("ZR", "SurfaceSelectRGB");
}

void BgRGBPicked(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled) return;
    SetNum("BgRedNF", ArgInt(args, "r"));
    SetNum("BgGreenNF", ArgInt(args, "g"));
    SetNum("BgBlueNF", ArgInt(args, "b"));
}

void AmbientRGBPicked(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled) return;
    const int32_t r = ArgInt(args, "r"), g = ArgInt(args, "g"), b = ArgInt(args, "b");
    // A pick that changes nothing returns here, so a named colour in the list is not turned into
    // "Custom" merely by opening the picker and accepting.
    if (r == Num("RedNF") && g == Num("GreenNF") && b == Num("BlueNF")) return;
    SetNum("RedNF", r);
    SetNum("GreenNF", g);
    SetNum("BlueNF", b);
    // Comes after the three fields, because the list's handler stores the colour by reading them.
    Select("AmbientColorDropDown", "Custom");
}

void BgImagePreviewReturned(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled || !HasPopupArg(args, "path")) return;
    const char* path = static_cast<const char*>(GetPopupArg(args, "path"));
    if (!path) return;
    char folder[260];
    // Keeps only the folder of the picked image. It becomes the texture path, which BrowseBgImage
    // falls back on when the current image cannot be read.
    ModifyFileName(folder, path, "h");
    PutTexturePath(folder);
    PutCameraEnvBgImagePath(path);
    SetText("BGroundImageFileNameTF", path);
}

}  // namespace

// ---- Transfer ----

void FillRenderSetupWidgets()
{
    // May be null. The heights and the shown handles are then left alone, while all the values
    // held in settings are still filled.
    Snapper* camera = Camera();
    int32_t cw = 0, ch = 0;
    GetCameraCustomPaperSize(&cw, &ch);
    // The custom sides go in ahead of the paper list further down: selecting the paper runs
    // PaperSizeChosen, which stores these two fields back and would otherwise store what they held
    // before.
    SetNum("PaperSizeCustomWidthNF", cw);
    SetNum("PaperSizeCustomHeightNF", ch);
    CheckOne("PaperOrientationCheckBox", GetCameraPaperOrientation(), 0);
    int32_t vw = 0, vh = 0;
    GetCameraCustomScreenSize(&vw, &vh);
    SetNum("ImageViewCustomWidthNF", vw);
    SetNum("ImageViewCustomHeightNF", vh);
    // Notifies, so the coupling runs here and reads the view width. Both view sides must already
    // be in their fields, or stale numbers would be written over the stored pair.
    SetFlag("AspectRatioCheckBox", "AspectRatio", IsCameraPreserveAspectRatio(), 1);
    if (camera) FillHeights(camera);
    // The roof and floor ticks precede the roof height list, whose handler reads them to decide
    // which widgets are enabled.
    SetFlag("RoofCheckBox", "Roof", GetCameraEnvHasRoof(), 0);
    SetFlag("FloorCheckBox", "Floor", GetCameraEnvHasFloor(), 0);
    double roofH = 0;
    const int32_t roofAdd = GetCameraEnvRoof(&roofH);
    // The field is set before the list because with "-1.000" chosen the list's handler stores the
    // field's value. A stored pair (1, 2.5) selects "2.500"; a stored pair (0, 2.7) selects
    // "-1.000" and leaves 2.7 to the field.
    if (ZrWidget w = FW("RoofHeightDF")) ZrSetDistFieldInput(w, roofH);
    Select("RoofHeightDropDown", roofAdd == 1 ? Item3(roofH).c_str() : "-1.000");
    Select("BoundDropDown", Item3(GetCameraEnvExtend()).c_str());
    // The colour fields come before the background kind, whose handler stores the kind and these
    // fields together.
    SetRGB("BgRedNF", "BgGreenNF", "BgBlueNF", GetCameraEnvBgRGB());
    Select("BGroundTypeDropDown", GetCameraEnvBg());
    CheckOne("BGroundImageApplyCheckBox", GetCameraEnvBgImageCenter() ? "Center" : "Tile", 1);
    SetText("BGroundImageFileNameTF", GetCameraEnvBgImagePath());
    Select("PaperSizeDropDown", GetCameraPaperSize());
    // The list's selection clears the thumbnail; without the list yet, the settings do.
    if (!gFillPage && !Live("ImageTab")) ClearThumbNailForPaper();
    char dpi[128];
    // The resolution list names its items by the plain whole number, so 300 selects "300";
    // ResolutionChosen turns the name back with atoi.
    std::snprintf(dpi, sizeof dpi, "%d", GetCameraPaperDpi());
    Select("ResolutionDropDown", dpi);
    if (ZrWidget w = FW("BrightnessSlider")) ZrSetSliderWidgetValue(w, GetCameraEnvAmbientSlider());
    const char* ambient = GetCameraEnvAmbientColor();
    // Only a custom colour is read from the stored RGB; a named one gets its numbers from the
    // colour table when the list's handler runs. The fields must be set before the selection,
    // since that handler stores them.
    if (Is(ambient, "Custom")) SetRGB("RedNF", "GreenNF", "BlueNF", GetCameraEnvAmbientRGB());
    if (ambient && *ambient) Select("AmbientColorDropDown", ambient);
    SetFlag("HelpLightCheckBox", "OnOff", GetCameraEnvHelpLightsOn(), 0);
    Select("ImageViewDropDown", IsCameraFullScreen()    ? "Full"
                                : IsCameraSmallScreen() ? "Small"
                                                        : "Custom");
    if (const char* mode = GetCameraRenderMode()) CheckOne("ImageQualityCheckBox", mode, 1);
    FillContents(camera);
    SetText("QTFileNameTextField", GetQtvrPath());
    SetText("QTCopyrightTF", GetQtvrCopyright());
    SetText("QTCreditsTF", GetQtvrCredit());
    SetText("QTInfoTF", GetQtvrInfo());
    SetText("QTDisabledMsg", Rs("QTVRNoQuicktime"));
    // Comes last, when the paper and resolution selections have run their handlers.
    UpdateImageSizeMessage();
}

void StoreRoofHeight()
{
    if (!Live("EnvironmentTab")) return;
    const double v = NameValue(Chosen("RoofHeightDropDown"));
    // Items of zero or more are heights in themselves: "2.500" stores (1, 2.5) and "0.000" stores
    // (1, 0). A negative item such as "-1.000" means that the height is typed, so the field's
    // value is stored with 0 as the first number. The small tolerance lets a zero pass as zero.
    if (v > 0 || std::fabs(v) < 1e-10) {
        PutCameraEnvRoof(1, v);
    } else {
        ZrWidget field = W("RoofHeightDF");
        PutCameraEnvRoof(0, field ? ZrDistFieldInput(field) : 0.0);
    }
}

void StoreFloorAndRoof()
{
    if (!Live("EnvironmentTab")) return;
    PutCameraEnvHasFloor(Checked("FloorCheckBox", "Floor") ? 1 : 0);
    PutCameraEnvHasRoof(Checked("RoofCheckBox", "Roof") ? 1 : 0);
}

void StoreBound()
{
    if (!Live("EnvironmentTab")) return;
    // With nothing chosen the stored extent is kept rather than replaced by 0.
    if (const char* name = Chosen("BoundDropDown")) PutCameraEnvExtend(NameValue(name));
}

void StoreBackground()
{
    if (!Live("EnvironmentTab")) return;
    const char* kind = Chosen("BGroundTypeDropDown");
    // Without a chosen kind the colour is not stored either, so the two never part. With one, the
    // colour is stored whatever the kind, and so survives a switch to "Image" and back.
    if (!kind) return;
    PutCameraEnvBg(kind);
    PutCameraEnvBgRGB(ReadRGB("BgRedNF", "BgGreenNF", "BgBlueNF", GetCameraEnvBgRGB()));
}

void StoreAmbientColor()
{
    if (!Live("LightTab")) return;
    const char* name = Chosen("AmbientColorDropDown");
    // As with the background, no choice in the list means that neither the name nor the numbers
    // are touched.
    if (!name) return;
    PutCameraEnvAmbientColor(name);
    PutCameraEnvAmbientRGB(ReadRGB("RedNF", "GreenNF", "BlueNF", GetCameraEnvAmbientRGB()));
}

void StoreBgImageCenter()
{
    // The setting is one flag for a choice of two: "Center" stores 1, and "Tile" stores 0.
    if (Live("EnvironmentTab"))
        PutCameraEnvBgImageCenter(Checked("BGroundImageApplyCheckBox", "Center") ? 1 : 0);
}

// Reads all environment and light values back in one go. Each Store function checks its own page,
// so one page can be live and the other not yet built.
void StoreEnvironmentWidgets()
{
    if (!Shown()) return;
    StoreRoofHeight();
    StoreFloorAndRoof();
    StoreBound();
    StoreBackground();
    StoreAmbientColor();
    StoreBgImageCenter();
    // A page not yet built shows nothing the settings do not already hold.
    ZrWidget slider = Live("LightTab") ? W("BrightnessSlider") : nullptr;
    if (!slider) return;
    const int32_t v = ZrSliderWidgetValue(slider);
    PutCameraEnvAmbientSlider(v);
    // The light's switch follows the slider: position 0 stores it as off, and 40 stores 40 and on.
    PutCameraEnvAmbientLightOn(v > 0 ? 1 : 0);
}

// ---- Enablement of the environment, the QuickTime page, the size message ----

void UpdateEnvironmentWidgets()
{
    // Works from what the widgets show, not from the settings, so handlers may call it before or
    // after they store.
    const bool floor = Checked("FloorCheckBox", "Floor"), roof = Checked("RoofCheckBox", "Roof");
    auto enable = [](const char* name, bool on) {
        if (ZrWidget w = W(name)) ZrEnableWidget(w, on ? 1 : 0);
    };
    for (const char* name : {"BoundMSG", "BoundDropDown", "ColorButton"})
        enable(name, floor || roof);
    enable("RoofHeightMSG", roof);
    enable("RoofHeightDropDown", roof);
    // The height can be typed only while there is a roof and the list stands at "-1.000"; with any
    // other item the list itself gives the height.
    enable("RoofHeightDF", roof && Is(Chosen("RoofHeightDropDown"), "-1.000"));
    const char* kind = Chosen("BGroundTypeDropDown");
    // At most one of the two widget groups is visible: "Custom" shows the colour fields, "Image"
    // shows the file widgets, and any other kind hides both.
    const bool image = Is(kind, "Image"), colour = Is(kind, "Custom");
    auto show = [](const char* name, bool on) {
        if (ZrWidget w = W(name)) on ? ZrShowWidget(w) : ZrHideWidget(w);
    };
    for (const char* name : {"BgRedMsg", "BgGreenMsg", "BgBlueMsg", "BgRedNF", "BgGreenNF",
                             "BgBlueNF", "BrowseBgRGBButton"})
        show(name, colour);
    for (const char* name : {"BGroundImageFileNameTF", "BGroundImageBrowseButton",
                             "BGroundImagePreviewButton", "BGroundImageApplyCheckBox"})
        show(name, image);
}

void UpdateQuickTimeTab()
{
    if (!Shown() && !gFilling) return;
    // The movie widgets and the disabled message take turns: with OpenGL in use the movie widgets
    // show, without it only the message does.
    const bool on = GetUseOpenGL() != 0;
    for (const char* name :
         {"QTFileInfoContainer", "QTSaveContainer", "QTTypeContainer", "QTCreateButton"})
        if (ZrWidget w = W(name)) on ? ZrShowWidget(w) : ZrHideWidget(w);
    if (ZrWidget w = W("QTDisabledContainer")) on ? ZrHideWidget(w) : ZrShowWidget(w);
}

void UpdateImageSizeMessage()
{
    ZrWidget msg = W("FileSizeMSG");
    if (!msg) return;
    int32_t w = 0, h = 0;
    ComputeRenderImageSize(&w, &h);
    int32_t red = 0;
    const std::string text =
        RenderImageSizeText(Rs("ImageSize2"), Rs("KiloByte"), Rs("MegaByte"), w, h, &red);
    ZrSetMessageLabelStr(msg, text.c_str());
    ZrFitMessageToText(msg, text.c_str());
    // The colour is set on every update, so the text goes back to black once the picture is small
    // enough again. A 5000 x 5000 picture takes 75,000,000 bytes and is shown in red.
    ZrSetMessageTextColor(msg, red ? MakeRgb(255, 0, 0) : MakeRgb(0, 0, 0));
}

// ---- Camera tab ----

void ClearThumbNailForPaper()
{
    if (!Is(GetCameraPaperSize(), "ThumbNail")) return;
    if (ZrWidget thumb = W("CameraThumbNail")) {
        ZrHideWidget(thumb);
        ZrRemoveRenderImage(thumb);
        ZrShowWidget(thumb);
    }
}

void FillCameraTab(Snapper* camera)
{
    FillHeights(camera);
    FillContents(camera);
}

void RefreshCameraTab()
{
    if (Snapper* camera = Camera()) FillCameraTab(camera);
}

namespace rsetup {

// The typed height is clamped and then written back to the field, so an entry out of range is
// replaced by the nearest allowed height before the camera gets it. LevelCamera comes through here
// too.
void CameraHeightAccepted(ZrWidget field, const void*)
{
    HeightTo("CameraHeightDF", "CameraHeight", &sp::CameraHeight,
             ClampHeight3D(ZrDistFieldInput(field)), true);
}
void TargetHeightAccepted(ZrWidget field, const void*)
{
    HeightTo("TargetHeightDF", "TargetHeight", &sp::CameraTargetHeight,
             ClampHeight3D(ZrDistFieldInput(field)), true);
}
void CameraSliderDragged(ZrWidget, int p) { SliderDragged("CameraHeightDF", &sp::CameraHeight, p); }
void CameraSliderReleased(ZrWidget, int p)
{
    SliderReleased("CameraHeightDF", &sp::CameraHeight, p);
}
void TargetSliderDragged(ZrWidget, int p)
{
    SliderDragged("TargetHeightDF", &sp::CameraTargetHeight, p);
}
void TargetSliderReleased(ZrWidget, int p)
{
    SliderReleased("TargetHeightDF", &sp::CameraTargetHeight, p);
}

// Both options are written whichever tick changed, and the drawing is flushed once after the pair.
void ContentsChanged(ZrWidget, const char*, const char*)
{
    Snapper* camera = Camera();
    if (!camera) return;
    SetCameraOption(camera, &sp::CameraDoSelectionArea,
                    Checked("ContentCheckBox", "SelectionArea") ? 1 : 0);
    SetCameraOption(camera, &sp::CameraDoVolumeClipping,
                    Checked("ContentCheckBox", "VolumeClipping") ? 1 : 0);
    FlushUpdates();
}

// ---- Environment tab ----

void FloorRoofChanged(ZrWidget, const char*, const char*)
{
    UpdateEnvironmentWidgets();
    // Stored before the camera is told, so that whatever follows from the notification finds the
    // new floor and roof.
    StoreFloorAndRoof();
    NotifyRenderSetupCamera();
}

void RoofHeightChosen(ZrWidget, const char*, const char*)
{
    // Besides storing, a choice here may turn the height field on or off, as it is enabled only
    // for "-1.000".
    UpdateEnvironmentWidgets();
    StoreRoofHeight();
    NotifyRenderSetupCamera();
}

void RoofHeightEntered(ZrWidget field, const void*)
{
    // Rewrites the field from the value it was read as, so it shows the same number that
    // StoreRoofHeight takes from it.
    ZrSetDistFieldInput(field, ZrDistFieldInput(field));
    StoreRoofHeight();
    NotifyRenderSetupCamera();
}

void BoundChosen(ZrWidget, const char*, const char*)
{
    StoreBound();
    NotifyRenderSetupCamera();
}

void BackgroundKindChosen(ZrWidget, const char*, const char*)
{
    StoreBackground();
    UpdateEnvironmentWidgets();
}

// An edited number makes the background a custom colour. The storing is left to the list's
// handler, BackgroundKindChosen.
void BgRGBEdited(ZrWidget, const void*) { Select("BGroundTypeDropDown", "Custom"); }

int PickBgRGB(ZrWidget)
{
    PickRGB("BgRedNF", "BgGreenNF", "BgBlueNF", &BgRGBPicked);
    return 0;
}

void BgImageModeChanged(ZrWidget, const char*, const char*) { StoreBgImageCenter(); }

int BrowseBgImage(ZrWidget)
{
    int index = GetPrefINT(kPkg, "CameraBGImageFilterIndex");
    char folder[260] = "";
    const char* current = GetCameraEnvBgImagePath();
    // The dialog starts from the current image's folder if that image can still be read, and
    // otherwise from the texture path.
    if (current && *current && CanReadFile(current))
        ModifyFileName(folder, current, "h");
    else
        mSafeStrCpyN(folder, sizeof folder, GetTexturePath());
    mSafeStrCpyN(folder, sizeof folder, GetFileLocation("ZR", "texturepath", folder));
    strpseq* filters = NewStrPSeq(6);
    // Each pair puts a label from the resources and then its patterns into the sequence, so labels
    // and patterns alternate. The remembered filter index depends on this order: moving a pair
    // changes which filter a saved index selects.
    for (auto [key, pattern] : {std::pair<const char*, const char*> {"FilterJPEG", "*.jpg;*.jpeg"},
                                {"FilterTIFF", "*.tif;*.tiff"},
                                {"FilterTGA", "*.tga"},
                                {"FilterDIB", "*.dib;*.bmp"},
                                {"FilterLWI", "*.lwi"},
                                {"FilterAll", "*.*"}})
        AppendStrPSeq(filters, Rs(key), const_cast<char*>(pattern));
    char file[kFileDialogPathSize] = "";
    const char* chosen = SaveFileDialog(file, W("Window"), filters, &index, folder);
    DeleteStrPSeq(filters);
    // A cancelled or empty choice ends here, before the image, the remembered filter or the saved
    // preferences are touched.
    if (!chosen || !*chosen) return 0;
    const std::string path = chosen;
    PutPrefINT(kPkg, "CameraBGImageFilterIndex", index);
    PutPrefSTR(kPkg, "CameraBGImagePath", path.c_str());
    NoticeIfPrefsUnsaved(SavePrefs());
    PutCameraEnvBgImagePath(path.c_str());
    SetText("BGroundImageFileNameTF", path.c_str());
    return 0;
}

int PreviewBgImage(ZrWidget)
{
    // The return function must be registered before the browser opens; BgImagePreviewReturned then
    // takes the picked path into the setting and the text field.
    PutPopupCaller("ZR", "BrowseTexture", &BgImagePreviewReturned, NewPopupCallArgs(nullptr));
    OpenBrowseTexture();
    RunPopupCallback("ZR", "BrowseTexture");
    return 0;
}

// ---- Light tab ----

void AmbientColorChosen(ZrWidget, const char*, const char* name)
{
    StoreAmbientColor();
    ShowNamedAmbientColor(name);
}

// Same path as for the background: the list turns to "Custom" and its handler, AmbientColorChosen,
// stores the numbers.
void AmbientRGBEdited(ZrWidget, const void*) { Select("AmbientColorDropDown", "Custom"); }

int PickAmbientRGB(ZrWidget)
{
    PickRGB("RedNF", "GreenNF", "BlueNF", &AmbientRGBPicked);
    return 0;
}

void HelpLightsChanged(ZrWidget, const char*, const char*)
{
    PutCameraEnvHelpLightsOn(Checked("HelpLightCheckBox", "OnOff") ? 1 : 0);
}

// ---- Image tab ----

void PaperSizeChosen(ZrWidget, const char*, const char* name)
{
    if (name) {
        // The name is stored first because ClearThumbNailForPaper, further down, looks at the
        // stored paper and not at the list. Without a name nothing is stored, but the widgets and
        // the size message are still brought up to date.
        PutCameraPaperSize(name);
        StoreCustomPaper();
        NotifyRenderSetupCamera();
    }
    // A page built later is filled without touching the thumbnail, which shows the last render.
    if (!gFillPage) ClearThumbNailForPaper();
    UpdateImageWidgets();
    UpdateImageSizeMessage();
}

void PaperCustomAccepted(ZrWidget, const void*) { UpdateImageSizeMessage(); }

void PaperCustomChanged(ZrWidget, const void*)
{
    // Must come before the coupling, which takes a custom paper's sides from the settings. After a
    // change to 200 x 100 in landscape, a view width of 800 gives a height of 400; in the other
    // order the old paper's ratio would be used.
    StoreCustomPaper();
    UpdateImageSizeMessage();
    CoupleFromWidth();
    NotifyRenderSetupCamera();
}

void ResolutionChosen(ZrWidget, const char*, const char* name)
{
    if (name) PutCameraPaperDpi(std::atoi(name));
    UpdateImageSizeMessage();
}

void OrientationChanged(ZrWidget, const char*, const char*)
{
    // The coupling reads the orientation from the settings, so the new choice is stored before
    // CoupleFromWidth runs.
    StoreRenderChoices();
    CoupleFromWidth();
    UpdateImageSizeMessage();
    NotifyRenderSetupCamera();
}

void ImageViewChosen(ZrWidget, const char*, const char* name)
{
    if (name) PutCameraScreen(name);
    UpdateImageWidgets();
    NotifyRenderSetupCamera();
}

void ViewWidthChanged(ZrWidget, const void*) { CoupleFromWidth(); }

// The mirror of CoupleFromWidth: here the typed height leads and the width follows. For a 200 x
// 100 paper in landscape, a height of 400 gives a width of 800.
void ViewHeightChanged(ZrWidget, const void*)
{
    double w = 0, h = 0;
    if (Checked("AspectRatioCheckBox", "AspectRatio") && PaperPair(&w, &h))
        SetNum("ImageViewCustomWidthNF",
               CoupledViewSide(Num("ImageViewCustomHeightNF"), w, h, Portrait(), 1));
    StoreCustomView();
}

void AspectChanged(ZrWidget, const char*, const char*) { CoupleFromWidth(); }

int ShowRenderPicture(ZrWidget)
{
    ShowRenderWindow();
    RunPopupCallback(kPkg, "MainRenderWindow");
    return 0;
}

// ---- QuickTime tab ----

void QtTextsEdited(ZrWidget, const void*)
{
    PutQtvrCopyright(TextOf("QTCopyrightTF"));
    PutQtvrInfo(TextOf("QTInfoTF"));
    PutQtvrCredit(TextOf("QTCreditsTF"));
}

// Tells three results of the file dialog apart: a path is taken; an empty text keeps the stored
// path; null, a cancel, changes nothing unless the field is empty, when the default movie path is
// filled in.
int BrowseQuickTimeFile(ZrWidget)
{
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, Rs("FilterMOV"), const_cast<char*>("*.mov"));
    AppendStrPSeq(filters, Rs("FilterAll"), const_cast<char*>("*.*"));
    int index = GetPrefINT("ZR", "WinDlgSaveGroupFilterInx");
    char file[kFileDialogPathSize] = "";
    mSafeStrCpyN(file, sizeof file, MakeAbsolutePath(GetQtvrPath() ? GetQtvrPath() : ""));
    char folder[260] = "";
    ModifyFileName(folder, file, "h");
    const std::string start = MakeAbsolutePath(folder);
    const char* chosen = OpenFileDialog(file, ZrGetWidget(kPkg, "Main", "Window"), filters, &index,
                                        nullptr, start.c_str());
    DeleteStrPSeq(filters);
    std::string taken;
    if (chosen && *chosen) {
        taken = chosen;
        // Choosing a file that exists counts as consent to replace it, so the next
        // ConfirmQuickTimeFile does not ask. For a new file the flag is 0, since there is nothing
        // to replace.
        gMovieReplaceConfirmed = FileExists(chosen) ? 1 : 0;
    } else if (chosen) {
        taken = GetQtvrPath() ? GetQtvrPath() : "";
        gMovieReplaceConfirmed = FileExists(taken.c_str()) ? 1 : 0;
    } else {
        gMovieReplaceConfirmed = 0;
        // The consent has already been cleared, so after a cancel the next run asks again about an
        // existing file.
        if (*TextOf("QTFileNameTextField")) return 0;
        taken = DefaultMoviePath();
    }
    PutQtvrPath(taken.c_str());
    SetText("QTFileNameTextField", taken.c_str());
    NoticeIfPrefsUnsaved(SaveCameraSettingsPrefs());
    return 0;
}

// Returns 1 when the movie may be written to the path and 0 when the run should stop. An empty
// path or a file that does not exist needs no question.
int32_t ConfirmQuickTimeFile(const char* path)
{
    if (!path || !FileExists(path) || gMovieReplaceConfirmed) {
        // The consent is good for one run: it is used up here, so creating the same movie again
        // brings the question back.
        gMovieReplaceConfirmed = 0;
        return 1;
    }
    if (FileWritable(path)) {
        // The text is the user's to edit: its "%s" is replaced as text, never used as a format.
        const std::string text = ReplaceFirstPlaceholder(Rs("ReplaceExistingFile"), path);
        const char* answer =
            ZrDoNoticeText(kRsPkg, nullptr, text.c_str(), 2, 1, "Yes", "No", "_nil");
        // Only an explicit "Yes" goes on; no answer at all counts as "No".
        return answer && std::strcmp(answer, "Yes") == 0 ? 1 : 0;
    }
    ZrDoNoticeRs(kRsPkg, nullptr, "FileNotWritable", 1, 1, "OkButtonLabel", "_nil", "_nil");
    // Lets the user pick another file at once, but still returns 0: the movie is not started until
    // the create button is pressed again.
    BrowseQuickTimeFile(nullptr);
    return 0;
}

// Runs in a fixed order: consent for the file, input blocked, scene gathered, view read from the
// camera, movie begun, camera handed over, frames run. The closing work sits in the destructor of
// restore, so an early return needs no clean-up of its own.
int CreateQuickTimeMovie(ZrWidget)
{
    Snapper* camera = Camera();
    const std::string path = GetQtvrPath() ? GetQtvrPath() : "";
    // Asked before anything is disabled, so the notices and the file dialog come up while the
    // windows still take input.
    if (!ConfirmQuickTimeFile(path.c_str())) return 0;
    ZrWidget type = W("QTTypeCheckBox");
    const char* chosen = type ? ZrCheckBoxWidgetSelected2(type) : nullptr;
    const std::string kind = chosen ? chosen : "";
    EnableRenderSetupControls(0);
    DisablePreviewWindow();
    SetMainWindowEnabled(0);
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    // Remembered so that the camera can be given the same height when the run is over.
    const double height = camera ? GetRealPropOrZero(camera, &sp::CameraHeight) : 0;
    seq* primitives = nullptr;
    seq* lights = nullptr;
    // Starts as 1 so that a run which ends before a movie is begun does not report one that failed
    // to close.
    int32_t closed = 1, cancelled = 0;
    // Whichever way the run ends (finished, cancelled or unwound), the movie is closed, the camera
    // gets its height back and the windows take input again.
    struct Restore {
        std::function<void()> done;
        ~Restore() { done(); }
    } restore {[&] {
        // Null primitives mean that the run stopped before it gathered anything; then only the
        // cursor and the windows are put back.
        if (primitives) {
            // Asked while the progress display is still up, before ZrEndProgress takes it down.
            cancelled = ZrWasProgressCancelled();
            closed = EndQtvr3D(primitives, lights);
            // The sequences are handed to EndQtvr3D first and may be freed only after it; this
            // function owns both.
            DeleteSeq(primitives);
            DeleteSeq(lights);
            ZrSetProgress(100);
            ZrEndProgress();
            if (Snapper* now = Camera()) {
                PutRealProp(now, &sp::CameraHeight, height);
                NotifyCameraChanged();
                FlushUpdates();
            }
        }
        if (pushed) ZrPopCursor();
        EnableRenderSetupControls(1);
        EnablePreviewWindow();
        SetMainWindowEnabled(1);
        // A movie the user cancelled is given up on purpose: no notice for it.
        if (!closed && !cancelled)
            ZrDoNoticeRs(kRsPkg, nullptr, "MovieNotClosed", 1, 1, "OkButtonLabel", "_nil", "_nil");
    }};
    // Stands after restore on purpose: the windows are already disabled here, and its destructor
    // enables them again on this return.
    if (!camera || kind.empty()) return 0;
    HideSurfaceDialogs();
    primitives = NewSeq(500);
    lights = NewSeq(100);
    strseq* lines = NewStrSeq(1);
    AppendStrSeq(lines, "Creating");
    // CancelQtvr3D is handed over as the function for a cancel; the closing work then asks the
    // progress display whether one happened.
    ZrStartProgress(W("Window"), Rs("QTVRPanCreateMovieProgressLabel"), lines, &CancelQtvr3D);
    DeleteStrSeq(lines);
    ZrShowProgressBar();
    GatherRenderScene(1, 4, primitives, lights);
    AddCameraEnvPlanes(primitives, 4);
    ZrWidget modes = W("ImageQualityCheckBox");
    const char* mode = modes ? ZrCheckBoxWidgetSelected2(modes) : nullptr;
    // With no render mode checked, the movie is made with "GouraudShading".
    const std::string method = mode ? mode : "GouraudShading";
    PutQtvrTexts3D(TextOf("QTCopyrightTF"), TextOf("QTCreditsTF"), TextOf("QTInfoTF"));
    // The movie sees what the camera sees: its view as the camera hands it to the 3D kernel.
    CameraChanged(camera);
    // Read after CameraChanged, which brings the kernel's view up to date. Both movie kinds pass
    // these numbers on between their begin and run calls.
    double eye[3] = {}, target[3] = {}, half = 0;
    GetCamera3D(eye, target, &half);
    int32_t w = 0, h = 0;
    GetQtvrOpenSize(&w, &h);
    double panMin = 0, panMax = 0, tiltMin = 0, tiltMax = 0;
    int32_t panFrames = 0, tiltFrames = 0;
    GetQtvrObjectRange(&panMin, &panMax, &panFrames, &tiltMin, &tiltMax, &tiltFrames);
    if (kind == "Panoramic") {
        BeginQtvrPanorama3D(primitives, lights, w, h, method.c_str(), path.c_str(), 64);
        PutQtvrCamera3D(eye[0], eye[1], eye[2], target[0], target[1], target[2], half);
        RunQtvrPanorama3D();
    } else {
        const bool simple = kind == "Simple";
        if (!simple && !GetUseOpenGL()) ToggleUseOpenGLMenu();
        // A "Simple" object movie turns only around: its tilt range is fixed at 0 to 1 in one
        // frame. With 36 pan and 5 tilt frames it runs 36 frames, where the full object movie runs
        // 36 x 5 = 180.
        BeginQtvrObject3D(W("QTImage"), primitives, lights, method.c_str(), path.c_str(), panMin,
                          panMax, panFrames, simple ? 0 : tiltMin, simple ? 1 : tiltMax,
                          simple ? 1 : tiltFrames);
        PutQtvrCamera3D(eye[0], eye[1], eye[2], target[0], target[1], target[2], half);
        RunQtvrObject3D(w, h, simple ? panFrames : panFrames * tiltFrames);
    }
    return 0;
}

// Gives the camera the height of its target, so the line of sight becomes horizontal.
int LevelCamera(ZrWidget)
{
    Snapper* camera = Camera();
    if (!camera) return 0;
    ZrWidget field = W("CameraHeightDF");
    if (!field) return 0;
    ZrSetDistFieldInput(field, GetRealPropOrZero(camera, &sp::CameraTargetHeight));
    // Goes on as if the height had been typed, so clamping, the slider and the notification to the
    // camera all follow from the one handler.
    CameraHeightAccepted(field, nullptr);
    return 0;
}

}  // namespace rsetup

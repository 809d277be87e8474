// The gamma chart and its dialog.
#include "std/common/gamma/gammacorrection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/timer.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Puts a chart of three colour patches and a test picture on the drawing and runs the dialog that
// sets the screen's gamma with it. Entering a chart stores the screen's current gammas in it;
// while the dialog works on it the screen runs at gamma 1 and the chosen gammas change only the
// patch colours. OK applies the slider values to the screen and the preferences, while cancelling
// or deselecting restores the stored ones. The dialog's handlers share no pointer to the chart but
// look it up through the selection. Gammas travel as whole thousandths, so 1800 means 1.8.
ZR_SOURCE_NAME("std/common/gamma/gammacorrection");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "GammaCorrection";
constexpr double kChartWidth = 7.94, kChartDepth = 2.65;
constexpr int32_t kBeforeDraw = 147;

// These tables are indexed by channel, 0 red, 1 green and 2 blue, which is also the byte order
// WithChannel uses. Their order must stay the same in all four.
const char* const kSliders[3] = {"RedColorSlider", "GreenColorSlider", "BlueColorSlider"};
const char* const kFields[3] = {"RedColorTF", "GreenColorTF", "BlueColorTF"};
const char* const kPrefs[3] = {"GammaRed", "GammaGreen", "GammaBlue"};
property* const kProps[3] = {&StdCommonProp::GammaCorrectionRed,
                             &StdCommonProp::GammaCorrectionGreen,
                             &StdCommonProp::GammaCorrectionBlue};

// Owned here: Picture loads it and FreePicture releases it at quit.
DibHandle gPicture = nullptr;
bool gHooked = false;

SnapperClass* Parent() { return GetObjCursorClass(); }

// The cast is unchecked, so Fn must match the slot's real signature. The result can be null when
// the parent leaves the slot empty.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

// The second registration uses the package and popup names that W looks up with; without it the
// handlers would not find the widget.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

// Null when nothing is selected or the selection is another kind of object, so callers must test
// it.
Snapper* SelectedChart()
{
    Snapper* s = GetSelectObj();
    return IsGammaCorrection(s) ? s : nullptr;
}

double Real(const Snapper* obj, property* symbol) { return GetRealPropOrZero(obj, symbol); }

rgb Patches(const Snapper* chart) { return GetRgbProp(chart, &StdCommonProp::GammaCorrectionRGB); }

// Replaces one byte and keeps the others: channel 1 of 0x7F7F7F set to 0xBA gives 0x7FBA7F. The
// mask on byte keeps a larger value from spilling into the next channel.
rgb WithChannel(rgb colour, int32_t channel, int32_t byte)
{
    const int shift = 8 * channel;
    return (colour & ~(0xffu << shift)) | (static_cast<uint32_t>(byte & 0xff) << shift);
}

// ---- Graphs ----

Graph* ChartGraph(Snapper* chart)
{
    // A null chart stands for the class itself and gets just the outline at these sizes.
    double w = kChartWidth, h = kChartDepth;
    bool dragged = true;
    Graph* graph = NewGraph();
    if (chart) {
        const View* view = GetCurView();
        const double n = view ? GetViewScale(view) : 50;
        // The stored size is multiplied by the view's scale over 100: at scale 50 a width of 7.94
        // becomes 3.97 on the drawing. A changed view scale therefore needs a reshape.
        w = n * Real(chart, &zcs::width) / 100;
        h = n * Real(chart, &zcs::depth) / 100;
        dragged = IsAnimating(chart) != 0;
        const rgb colours = Patches(chart);
        for (int c = 0; c < 3; c++) {
            const int byte = static_cast<int>((colours >> (8 * c)) & 0xff);
            // The patches fill the middle third of the height side by side, and each shows its own
            // channel's byte with the other two at 0.
            Graph* patch = AddGRect(graph, c * w / 3, h / 3, w / 3, h / 3, &gd::None);
            SetGraphLineType(patch, 0);
            SetGraphFillColor(patch,
                              MakeRgb(c == 0 ? byte : 0, c == 1 ? byte : 0, c == 2 ? byte : 0));
        }
    }
    Graph* outline = AddGRect(graph, 0, 0, w, h, &gd::None);
    // The outline keeps its line for the class graph and during animation; otherwise it gets line
    // type 0 like the patches.
    if (!dragged) SetGraphLineType(outline, 0);
    return graph;
}

// A single rectangle over the chart's full extent, including the parts above and below the
// patches. Its size formula must stay equal to the one in ChartGraph, or the two graphs would no
// longer cover the same area.
Graph* ChartGraph2(Snapper* chart)
{
    double w = 0.5, h = 0.5;
    if (chart) {
        const View* view = GetCurView();
        const double n = view ? GetViewScale(view) : 50;
        w = n * Real(chart, &zcs::width) / 100;
        h = n * Real(chart, &zcs::depth) / 100;
    }
    Graph* graph = NewGraph();
    SetGraphLineType(AddGRect(graph, 0, 0, w, h, &gd::None), 0);
    return graph;
}

// Replaces both graphs together, then drops the bound box because the size may have changed. It
// doesn't redraw; callers do that or wrap it in RefreshObj.
void Reshape(Snapper* chart)
{
    PutObjGraphs(chart, ChartGraph(chart), ChartGraph2(chart));
    InvalidateBoundBox(chart);
}

Graph* ToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    Graph* row = AddSubGraphScaled(graph, 0, 0, 0, 1, &gd::None);
    const int colours[3] = {16, 19, 22};
    for (int c = 0; c < 3; c++) {
        Graph* patch = AddGRect(row, 0.794 * c, 0.265, 0.794, 0.265, &gd::None);
        SetGraphLineType(patch, 0);
        SetGraphFillColorIndex(patch, colours[c]);
    }
    return graph;
}

void RedrawWindow()
{
    if (CanvasWindow* w = GetCurWindow()) RefreshWindow(w);
}

// The picture is read once; while it cannot be read every drawing tries again.
DibHandle Picture()
{
    if (!gPicture) {
        char path[260];
        mSafeSPrintf(path, "%s/std/res/common/textures/rgb.bmp", GetHomeDir());
        gPicture = ZrLoadDIB(path);
    }
    return gPicture;
}

// ---- Slots ----

void DrawTestPicture(Snapper* chart, RectValue*)
{
    DibHandle picture = Picture();
    View* view = GetObjView(chart);
    PixWindowRec* px = view ? GetViewPixWin(view) : nullptr;
    // Every early return comes before the DC is acquired, so acquire and release stay paired.
    if (IsAnimating(chart) || !picture || !px) return;
    const RectValue size = ZrGetDIBRect(picture);
    const PointValue at = ModelToScreen(view, chart->p);
    ZrAcquirePxDC(px);
    // Source and target have the same pixel size, so the picture is not stretched when the view is
    // zoomed; only its position follows the chart.
    ZrDrawDIB(px, MakeRect(0, 0, size.width, size.height),
              MakeRect(at.x, at.y, size.width, size.height), picture, 0);
    ZrReleasePxDC(px);
}

void Enter(Snapper* chart, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(chart, p);
    rgb colours = Patches(chart);
    for (int c = 0; c < 3; c++) {
        const int32_t g = GetScreenGamma(c);
        // Saves the gamma the screen has now, which is what cancelling or deselecting puts back
        // later.
        PutProp(chart, kProps[c], g);
        colours = WithChannel(colours, c, GammaPatchByte(g));
    }
    PutProp(chart, &StdCommonProp::GammaCorrectionRGB, static_cast<intptr_t>(colours));
    // Replaces the class's 0.5 by 0.5. The sizes and colours must be stored before Reshape, which
    // builds the graphs from them.
    PutRealProp(chart, &zcs::width, kChartWidth);
    PutRealProp(chart, &zcs::depth, kChartDepth);
    Reshape(chart);
    RedrawWindow();
}

void OpenDialog()
{
    ShowGammaCorrectionPopup();
    RunPopupCallback(kPkg, kPopup);
}

void Drop(Snapper* chart, PointValue p)
{
    // Read before the parent's slot runs, so that the dialog opens after the first drop and not
    // after later moves.
    const bool first = !IsDropped(chart);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(chart, p);
    // An automatic test gets no dialog; the chart is removed at once instead.
    if (IsAutoTestRunning()) {
        PutInDeadpool(chart, 1);
        return;
    }
    if (first && IsFullyAlive(chart)) OpenDialog();
}

void Click2(Snapper* chart, PointValue)
{
    if (!IsAnimating(chart)) OpenDialog();
}

void Animate(Snapper* chart, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdAnimate)(chart, p);
    // Rebuilt after the parent's slot so that ChartGraph reads the current animation state, which
    // decides on the outline.
    Reshape(chart);
}

void ChartEndAnimation(Snapper* chart, PointValue moved, double turned)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(chart, moved, turned);
    Reshape(chart);
}

intptr_t NoRotation(Snapper*) { return 0; }

void Scaled(Snapper* chart)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdScaled)) parent(chart);
    // The sizes depend on the view's scale, so scaling has to rebuild the graphs.
    RefreshObj(chart, [&] { Reshape(chart); });
}

// ---- The dialog ----

void ShowGammaText(int32_t channel, int32_t thousandths)
{
    char text[64];
    SafeSPrintDecimal(text, sizeof text, thousandths / 1000.0, 0, 0, 2);
    if (ZrWidget field = W(kFields[channel])) ZrSetTextFieldInput(field, text);
}

// Goes through SetScreenGamma, so a missing or zero property ends up as the lower limit 0.1.
void RestoreScreenGammaFromObj(Snapper* chart)
{
    for (int c = 0; c < 3; c++)
        SetScreenGamma(c, static_cast<int32_t>(GetPropOrNil(chart, kProps[c])) / 1000.0);
    RedrawWindow();
}

// Loads the sliders and patches from the gammas stored in the chart. Also run when a chart is
// selected while the dialog is already visible.
void OnGammaPopupShow(ZrWidget)
{
    Snapper* chart = SelectedChart();
    if (!chart) return;
    for (int c = 0; c < 3; c++) {
        const int32_t g = static_cast<int32_t>(GetPropOrNil(chart, kProps[c]));
        if (ZrWidget slider = W(kSliders[c])) ZrSetSliderWidgetValue(slider, g);
        SetGammaPatch(c, g);
    }
    // With the screen at 1 the patch bytes alone show the effect of a chosen gamma. The earlier
    // values are not lost, as the chart's properties still hold them.
    for (int c = 0; c < 3; c++) SetScreenGamma(c, 1.0);
    RedrawWindow();
    RefreshObj(chart, [&] { Reshape(chart); });
    FlushUpdates();
}

// The callback receives no channel, so the template makes a separate function for each one.
template <int Channel> void SliderMoved(ZrWidget, int value) { SetGammaPatch(Channel, value); }

template <int Channel> void TextChanged(ZrWidget, const void* value)
{
    OnGammaText(Channel, static_cast<const char*>(value));
}

int PressDefault(ZrWidget) { return OnGammaDefault(); }
int PressOk(ZrWidget) { return OnGammaOk(); }
int PressCancel(ZrWidget) { return OnGammaPopupCancel(); }
int Closing(ZrWidget) { return OnGammaPopupCancel(); }

void OnGammaDeselected(Snapper* obj, Snapper*)
{
    ZrWidget window = W("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    // Order matters: cancel is one of the control's children and is disabled here with the rest,
    // then enabled again so the dialog can still be closed.
    if (ZrWidget control = W("Control")) ZrEnableChildren(control, 0);
    if (ZrWidget cancel = W("CancelButton")) ZrEnableWidget(cancel, 1);
    if (IsGammaCorrection(obj)) RestoreScreenGammaFromObj(obj);
}

void OnGammaSelected(Snapper* obj, Snapper* other)
{
    ZrWidget window = W("Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    // Selecting another object counts as leaving the chart: the controls are disabled, but no
    // gamma is restored because obj holds none.
    if (!IsGammaCorrection(obj)) return OnGammaDeselected(obj, other);
    if (ZrWidget control = W("Control")) ZrEnableChildren(control, 1);
    OnGammaPopupShow(window);
}

void LayOut()
{
    // The widest label decides where the sliders start, so labels of different lengths still give
    // one straight column.
    int right = 0;
    for (const char* name : {"RedColorMSG", "GreenColorMSG", "BlueColorMSG"})
        right = std::max(right, ZrGetWidgetRight(W(name)));
    for (int c = 0; c < 3; c++) {
        ZrWidget slider = W(kSliders[c]);
        ZrSetWidgetX(slider, right);
        ZrSetWidgetPos(W(kFields[c]), ZrGetWidgetRight(slider) + 6, ZrGetWidgetY(slider));
    }
    ZrWidget cancel = W("CancelButton"), ok = W("OkButton");
    const int edge = ZrGetWidgetRight(W("RedColorTF"));
    // The buttons move only when they end left of the text fields. With the edge at 300, a cancel
    // button 60 wide goes to 240 and an OK button 50 wide to 184; cancel must move first because
    // OK is placed from it.
    if (ZrGetWidgetRight(cancel) < edge) {
        ZrSetWidgetX(cancel, edge - ZrGetWidgetWidth(cancel));
        ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(cancel));
    }
}

template <class Make> void Create(const char* name, Make make)
{
    // Cleared before every widget so that properties set for one don't carry over to the next.
    ResetRSWidgetProps();
    Put(name, make(name));
}

void Build();

// Builds the dialog anew and shows it at the given place; the two float arguments are not used.
void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void Build()
{
    ScriptDialogWindow look;
    look.closing = &Closing;
    look.positionMode = 3;
    look.loadFlags = static_cast<int32_t>(0x80000000u);
    const ScriptDialogFrame frame = BeginScriptDialog(kPkg, kPopup, "popup/gammacorrection.res",
                                                      &Reopen, &OnGammaPopupShow, look);
    ZrWidget window = frame.window, control = frame.control;
    const char* const messages[3] = {"RedColorMSG", "GreenColorMSG", "BlueColorMSG"};
    const ZrSliderCB moved[3] = {&SliderMoved<0>, &SliderMoved<1>, &SliderMoved<2>};
    const ZrTextFieldCB typed[3] = {&TextChanged<0>, &TextChanged<1>, &TextChanged<2>};
    for (int c = 0; c < 3; c++) {
        Create(messages[c],
               [&](const char* n) { return CreateRSMessage(kPkg, kPopup, n, control); });
        Create(kSliders[c], [&](const char* n) {
            // One handler serves both slider callbacks, so the patch follows through either of
            // them.
            return CreateRSSlider(kPkg, kPopup, n, control, moved[c], moved[c]);
        });
    }
    for (int c = 0; c < 3; c++)
        Create(kFields[c], [&](const char* n) {
            return CreateRSTxtField(kPkg, kPopup, n, control, nullptr, typed[c], nullptr);
        });
    Create("DefaultButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressDefault); });
    Create("OkButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressOk); });
    Create("CancelButton",
           [&](const char* n) { return CreateRSButton(kPkg, kPopup, n, control, &PressCancel); });
    ClearForthDict();
    LayOut();
    // Reopen runs Build again, and without this flag the selection hooks would be installed a
    // second time.
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&OnGammaSelected);
        PutDeselectedHook(&OnGammaDeselected);
    }
    // Sizing follows LayOut because that moves the widgets, and the control comes before the
    // window around it.
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void FreePicture()
{
    if (gPicture) ZrFreeDIB(gPicture);
    gPicture = nullptr;
}

}  // namespace

// Gives 0 for null, for an object that is not alive and while the class is not defined yet, so
// callers can pass the selection unchecked.
int32_t IsGammaCorrection(const Snapper* obj)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "GammaCorrection"));
    return obj && IsAlive(obj) && obj->klass && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

// Infinity and NaN become 1, not a limit; other values are held to 0.1 to 10.
double LimitGamma(double gamma)
{
    if (!std::isfinite(gamma)) return 1.0;
    return std::clamp(gamma, 0.1, 10.0);
}

// The byte grows with gamma: 1000 gives 127, 2000 gives 256 x sqrt(127/256) = 180.3, cut to 180.
// Within the limits it runs from 0 to 238, so it always fits a byte.
int32_t GammaPatchByte(int32_t thousandths)
{
    const double gamma = LimitGamma(thousandths / 1000.0);
    return static_cast<int32_t>(256 * std::pow(127.0 / 256.0, 1 / gamma)) & 0xff;
}

int32_t GetScreenGamma(int32_t channel)
{
    // The screen reports an exponent, the reciprocal of gamma: 0.5 gives 2000. Zero or a negative
    // exponent counts as gamma 1, which also avoids dividing by zero.
    const double e = GetGammaExponent(channel);
    return static_cast<int32_t>(std::lround(LimitGamma(e > 0 ? 1 / e : 1.0) * 1000));
}

void SetScreenGamma(int32_t channel, double gamma)
{
    void (*set[3])(double) = {SetGammaRed, SetGammaGreen, SetGammaBlue};
    // A channel outside 0 to 2 is ignored.
    if (channel >= 0 && channel < 3) set[channel](LimitGamma(gamma));
}

void ShowGammaCorrectionPopup()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

// Changes the text and the patch colour only. The screen and the chart's stored gammas stay as
// they are, which is what makes cancelling possible.
void SetGammaPatch(int32_t channel, int32_t thousandths)
{
    Snapper* chart = SelectedChart();
    if (!chart || channel < 0 || channel > 2) return;
    ShowGammaText(channel, thousandths);
    PutProp(
        chart, &StdCommonProp::GammaCorrectionRGB,
        static_cast<intptr_t>(WithChannel(Patches(chart), channel, GammaPatchByte(thousandths))));
    Reshape(chart);
    RedrawSnapper(chart, 0);
    FlushUpdates();
}

// Text that is rejected leaves the slider and patch untouched; "2.2" sets both to 2200. The
// channel must be 0 to 2, since it indexes the slider table before SetGammaPatch checks it.
void OnGammaText(int32_t channel, const char* text)
{
    double value = 0;
    // Only a whole number that is a gamma the screen takes moves the slider.
    if (!text || !ParseDecimal(text, &value, 1) || !std::isfinite(value) || value < 0.1 ||
        value > 10)
        return;
    const int32_t thousandths = static_cast<int32_t>(std::lround(value * 1000));
    if (ZrWidget slider = W(kSliders[channel])) ZrSetSliderWidgetValue(slider, thousandths);
    SetGammaPatch(channel, thousandths);
}

// Sets the dialog back to gamma 1 without touching the screen or the preferences; OK is still
// needed to apply it.
int32_t OnGammaDefault()
{
    for (int c = 0; c < 3; c++) {
        if (ZrWidget slider = W(kSliders[c])) ZrSetSliderWidgetValue(slider, 1000);
        SetGammaPatch(c, 1000);
    }
    return 0;
}

int32_t OnGammaOk()
{
    Snapper* chart = SelectedChart();
    if (!chart) return 1;
    for (int c = 0; c < 3; c++) {
        ZrWidget slider = W(kSliders[c]);
        // A missing slider counts as gamma 1.
        const double gamma = LimitGamma((slider ? ZrSliderWidgetValue(slider) : 1000) / 1000.0);
        SetScreenGamma(c, gamma);
        PutPrefREAL("ZR", kPrefs[c], gamma);
        // Stores the accepted gamma in the chart too, so a later restore from it gives the new
        // value and not the old one.
        PutProp(chart, kProps[c], static_cast<int32_t>(gamma * 1000 + 0.5));
    }
    // SavePrefs gives 0 once the file is written.
    if (SavePrefs() != 0)
        DoNoticeRs(kPkg, "PrefsNotSaved", kNoticeIconWarning, 1, "Close", "_nil", "_nil");
    RedrawWindow();
    PutInDeadpool(chart, 1);
    FlushUpdates();
    return 1;
}

int32_t OnGammaPopupCancel()
{
    // The gammas must be read from the chart before it is put in the deadpool. With no chart
    // selected there is nothing to restore here.
    if (Snapper* chart = SelectedChart()) {
        RestoreScreenGammaFromObj(chart);
        PutInDeadpool(chart, 1);
    }
    return 1;
}

void DefineGammaCorrectionClass()
{
    if (!Parent()) return;
    SnapperClass* klass = NewSnapperClass("StdCommon", "GammaCorrection", Parent(),
                                          ChartGraph(nullptr), ChartGraph2(nullptr));
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 1, 0, MakePoint(0.1, 0.1));
    PutClassSnaps(klass, nullptr, 0.9, nullptr);
    PutRealProp(klass, &zp::z, 0);
    PutRealProp(klass, &zcs::width, 0.5);
    PutRealProp(klass, &zcs::depth, 0.5);
    PutProp(klass, &StdCommonProp::GammaCorrectionRGB,
            static_cast<intptr_t>(MakeRgb(127, 127, 127)));
    for (property* p : kProps) PutProp(klass, p, 1000);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdAnimate, &Animate);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEndAnimation, &ChartEndAnimation);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kBeforeDraw, &DrawTestPicture);
    SetStdSlot(klass, kStdAllowRot, &NoRotation);
    SetStdSlot(klass, kStdScaled, &Scaled);
    // Defining the class again must not register the quit callback twice.
    static bool registered = false;
    if (!registered) {
        registered = true;
        PutQuitCallback(&FreePicture);
    }
}

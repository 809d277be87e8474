// The print-area frame.
#include "std/common/frame/frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/print.h"
#include "kernel/custom/snaptools.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/common/frame/framegeom.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"
#include "std/common/text/quenbytext.h"

// Implements the rectangle that marks what a print will hold. Its size is not stored but derived
// from three properties, the scale's denominator, the paper's width and the paper's height ratio,
// so dragging a handle changes the scale and leaves the paper alone. Each change ends in Reshape,
// which computes the size once and renews the drawn graph, the margin bands and the handles from
// it. The handles have a snap class of their own, which must be defined before the frame class.
// The centre button moves the frame over the objects inside its printable area without touching
// the scale.
ZR_SOURCE_NAME("std/common/frame/frame");

namespace {

constexpr double kPi = 3.141592653589793;
// Slots addressed by number; the frame class fills them at the end of InitPrintOutFrame, beside
// the named ones.
constexpr int32_t kAnimateShape = 56, kBeginDisplay = 90, kToolTip = 162, kAllowRot = 168,
                  kFirstDropStretch = 170;

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "PrintOutFrameClass", slot);
}

double Real(const Snapper* frame, property* symbol) { return GetRealPropOrZero(frame, symbol); }

// The one place where the properties become a size: w and h in drawing units, the margin d and the
// whole denominator n.
PrintFrameSize SizeOf(const Snapper* frame)
{
    return GetPrintFrameSize(Real(frame, &zcp::FrameScale), Real(frame, &zcp::FramePaperWidth),
                             Real(frame, &zcp::FrameHeightRatio));
}

// The printer's paper: 1 and the printable width and height ratio when it answers.
bool PaperOf(ZRPRINTER* printer, double* width, double* ratio)
{
    double w = 0, h = 0;
    // The outputs are written only on success. The negated comparisons turn down zero and negative
    // sizes and also a value that is not a number. Paper of 0.2 by 0.3 gives the width 0.2 and the
    // ratio 1.5.
    if (!printer || !ZrPrinterPaperSize(printer, &w, &h) || !(w > 0) || !(h > 0)) return false;
    *width = w;
    *ratio = h / w;
    return true;
}

// Width, ratio and the valid mark go together: the mark makes PrintFrameGraph draw the frame in
// colour 1 instead of 4.
void PutPaper(Snapper* frame, double width, double ratio)
{
    PutRealProp(frame, &zcp::FramePaperWidth, width);
    PutRealProp(frame, &zcp::FrameHeightRatio, ratio);
    PutProp(frame, &zcp::ValidPrintOutFramePrinter, 1);
}

// ---- Graphs ----

Graph* Rect(Graph* graph, double x, double y, double w, double h, int colour)
{
    Graph* rect = AddGRect(graph, x, y, w, h, &gd::None);
    SetGraphLineColorIndex(rect, colour);
    return rect;
}

// The button is a square of a twentieth of the frame's width, inside the corner at (w, 0). For a
// width of 4 it reaches from x 3.8 to 4 and from y 0 to 0.2, with a circle of radius 0.05 and a
// cross. The hit test is given the same width, so a change of size or place here has to be made
// there too.
void AddCenterButton(Graph* graph, double w)
{
    Graph* button = AddSubGraph(graph, 0, 0, 0, &gd::Graph);
    const double s = 0.05 * w;
    SetGraphFillColorIndex(Rect(button, w - s, 0, s, s, 1), 10);
    AddGCircle(button, w - s / 2, s / 2, s / 4, &gd::None);
    SetGraphLineWidth(AddGVector(button, w - s, s / 2, w, s / 2, &gd::None), 18);
    SetGraphLineWidth(AddGVector(button, w - s / 2, 0, w - s / 2, s, &gd::None), 18);
}

// The printable area of the frame's page in paper metres, from the main package; null when
// there is no printer or no answer.
Curve* PrintableArea(Snapper* frame, double w, double h, int32_t n)
{
    const char* mainPkg = GetMainPkgName();
    ZRPRINTER* printer = GetPrinterSettings(frame);
    Curve* curve = nullptr;
    if (printer && mainPkg && *mainPkg)
        curve = reinterpret_cast<Curve*>(GetPkgFrameScale(mainPkg, printer, w / n, h / n));
    // The printer from GetPrinterSettings is released by whoever asked for it, here after the
    // package has used it. Dividing by n turns the frame's size into paper size: 4 by 6 at n = 20
    // is 0.2 by 0.3.
    ZrDeletePrinter(printer);
    return curve;
}

// Without a frame there is neither text nor printable area, just the rectangles and the button.
Graph* ClassGraph() { return PrintFrameGraph(nullptr, 0.2, 0.3); }

Graph* ToolboxPicture()
{
    Graph* graph = NewGraph();
    Graph* body = AddGRect(graph, 0.5, 0.05, 0.4, 0.2, &gd::None);
    SetGraphFillColorIndex(body, 14);
    Graph* sheet = AddGRect(graph, 0.58, 0, 0.24, 0.12, &gd::None);
    SetGraphFillColorIndex(sheet, 3);
    Graph* area = AddGRect(graph, 0, 0.33, 0.65, 0.5, &gd::None);
    SetGraphLineType(area, 2);
    SetGraphLineColor(area, MakeRgb(0, 0, 255));
    return graph;
}

// ---- Snaps ----

Snap* FrameSnaps(Snap* previous, double w, double h, double d)
{
    if (previous) BeginSnapReshape(previous);
    auto* basic = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    auto* stretch =
        static_cast<SnapClass*>(GetClass("StdCommon", "PrintFrameWidthDepthStretchClass"));
    Snap* first =
        NewSnapXY("StdCommon", basic, nullptr, w / 2, -d, 3 * kPi / 2, nullptr, &zn::none);
    Snap* s = NewSnapXY("StdCommon", stretch, first, w, h / 2, 0, nullptr, &zn::right);
    PutSnapShowSymbol(s, 1);
    s = NewSnapXY("StdCommon", stretch, s, w / 2, h, kPi / 2, nullptr, &zn::down);
    PutSnapShowSymbol(s, 1);
    // The corner handle scales by width and height at once; StretchDrag recognises it by this
    // name.
    s = NewSnapXY("StdCommon", stretch, s, w, h, kPi / 4, nullptr, &zn::downRight);
    PutSnapShowSymbol(s, 1);
    PutSnapZGroup(s, &zg::downRight);
    return previous ? previous : first;
}

// ---- Slots ----

void Reshape(Snapper* frame)
{
    const PrintFrameSize s = SizeOf(frame);
    PutObjGraphs(frame, PrintFrameGraph(frame, s.w, s.h), PrintFrameBandGraph(s.w, s.h, s.d));
    if (frame->snap) FrameSnaps(frame->snap, s.w, s.h, s.d);
    MakeMultiSelectAttach(frame->attach);
    InvalidateBoundBox(frame);
}

void Select(Snapper* frame, PointValue p)
{
    Parent<void (*)(Snapper*, PointValue)>(kStdSelect)(frame, p);
    // The parent's slot may have deleted the frame, hence the check before the button is tested.
    if (IsAlive(frame) && IsOnPrintFrameCenterButton(frame, p))
        CenterPrintFrameAroundObjects(frame);
}

void OpenDialog() { OpenStdCommonDialog("PrintOutFrame"); }

void Click2(Snapper* frame, PointValue)
{
    // No dialog opens while the frame is still being dragged.
    if (!IsAnimating(frame)) OpenDialog();
}

// Gives a new frame the user's stored scale and printer. The frame is reshaped before the parent's
// slot runs, so that one already meets it at its proper size.
void Enter(Snapper* frame, PointValue p)
{
    ZrPushCursor(static_cast<CursorKind>(2));
    PutRealProp(frame, &zcp::FrameScale,
                FrameScaleFromPref(HasPref("StdCommon", "FrameScale"),
                                   GetPrefSTR("StdCommon", "FrameScale")));
    const char* setting = GetPrefSTR("StdCommon", "FrameScaleSetting");
    // A missing or empty preference falls back to the class default.
    PutStrProp(frame, &zcp::FrameScaleSetting, setting && *setting ? setting : "20");
    if (ZRPRINTER* printer = ZrLoadPrefPrinter("StdCommon", "WindowsPrintOutFramePr")) {
        PutPrinterSettings(frame, printer);
        double width = 0, ratio = 0;
        // If the printer does not answer, the paper properties stay as they were.
        if (PaperOf(printer, &width, &ratio)) PutPaper(frame, width, ratio);
        ZrDeletePrinter(printer);
    }
    Reshape(frame);
    ZrPopCursor();
    Parent<void (*)(Snapper*, PointValue)>(kStdEnter)(frame, p);
}

void Drop(Snapper* frame, PointValue p)
{
    // Must be read before the parent's slot, which performs the drop; afterwards the first drop
    // could not be told from a later move. The dialog therefore opens once, when the frame is
    // first placed.
    const bool first = !IsDroppedObj(frame);
    Parent<void (*)(Snapper*, PointValue)>(kStdDrop)(frame, p);
    if (first && IsAlive(frame)) Click2(frame, p);
}

// The printer stored in the drawing may not exist on this computer, so the valid mark is worked
// out anew. The paper size read here is dropped: the frame keeps the size it was saved with.
void Loaded(Snapper* frame)
{
    ZRPRINTER* printer = GetPrinterSettings(frame);
    double width = 0, ratio = 0;
    const bool valid = printer && ZrPrinterExists(printer) && PaperOf(printer, &width, &ratio);
    PutProp(frame, &zcp::ValidPrintOutFramePrinter, valid ? 1 : 0);
    ZrDeletePrinter(printer);
    Parent<void (*)(Snapper*)>(kStdLoaded)(frame);
}

// The dragged width is turned into a scale for the fixed paper width, so the height follows by the
// ratio.
void AnimateWidth(Snapper* frame, PointValue p, double x)
{
    AnimatePos(frame, p);
    PutRealProp(frame, &zcp::FrameScale,
                PrintFrameStretchScale(x, Real(frame, &zcp::FramePaperWidth)));
    Reshape(frame);
}

void AnimateDepth(Snapper* frame, PointValue p, double x)
{
    AnimatePos(frame, p);
    // The paper's height, for instance 1.5 * 0.2 = 0.3, takes the place the width has in
    // AnimateWidth.
    const double paper = Real(frame, &zcp::FrameHeightRatio) * Real(frame, &zcp::FramePaperWidth);
    PutRealProp(frame, &zcp::FrameScale, PrintFrameStretchScale(x, paper));
    Reshape(frame);
}

Graph* ToolboxShape(Snapper*) { return ToolboxPicture(); }

Graph* AnimateShape(Snapper* frame)
{
    const PrintFrameSize s = SizeOf(frame);
    return PrintFrameGraph(frame, s.w, s.h);
}

void LimitWidth(Snapper* frame, double* value)
{
    // The step limit applies only to a frame that has the step property; the class sets it to
    // 0.001.
    if (HasProp(frame, &zcs::stepWidth)) StepLimitWidth(frame, value);
}

void LimitDepth(Snapper* frame, double* value)
{
    if (HasProp(frame, &zcs::stepDepth)) StepLimitDepth(frame, value);
}

void EndStretch(Snapper* frame, PointValue moved, double turned, void* stretch)
{
    if (auto end = Parent<void (*)(Snapper*, PointValue, double, void*)>(kStdEndStretchAnimation))
        end(frame, moved, turned, stretch);
    // The setting's text, and with it an open dialog, is brought up to date once at the end of the
    // stretch, not at each drag step.
    UpdatePrintFrameScaleSetting(frame);
}

void ShowMessage(Snapper* frame)
{
    // The field written here is the one BeginDisplay creates under the same name; without a
    // display there is nothing to fill.
    if (!HasDisplay(frame)) return;
    char text[40];
    std::snprintf(text, sizeof text, "1:%d", SizeOf(frame).n);
    SetDisplayField(frame, "PrintFrameScale", text);
    InvalidateDisplay(frame);
}

int32_t VerifyLoad(Snapper* frame)
{
    // A loaded frame loses its FrameCopies property before the parent checks it. With no parent
    // slot the load counts as good.
    RemovePropIfAny(frame, &zcp::FrameCopies);
    auto parent = Parent<int32_t (*)(Snapper*)>(kStdVerifyLoad);
    return parent ? parent(frame) : 1;
}

int32_t BeginDisplay(Snapper* frame)
{
    SetDisplayTabs(frame, GetRs("StdCommon", "PrintOutFrameTabs"));
    NewDisplayTextField(frame, "Scale", GetRs("StdCommon", "PrintOutFrameScale"), 1);
    NewDisplayValueField(frame, "PrintFrameScale", 0);
    return 1;
}

void StateChange(Snapper* frame)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(frame);
    // The drawing depends on state as well as size: a dragged frame has another margin line and a
    // shorter text, so a change of state needs new graphs.
    Reshape(frame);
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &OpenDialog, nullptr));
    return 0;
}

void ToolTip(Snapper* frame, PointValue p, char* buffer)
{
    if (!buffer) return;
    // Emptied first, so the frame has no tip anywhere but on the button. The caller's buffer must
    // hold 4000 characters.
    buffer[0] = 0;
    if (IsOnPrintFrameCenterButton(frame, p))
        std::snprintf(buffer, 4000, "%s", GetRs("StdCommon", "PrintFrameCenterAroundObjects"));
}

// A frame stays upright; GetPrintFrameRect and the corner drag both take width and height straight
// along the axes and depend on this.
intptr_t NoRotation(Snapper*) { return 0; }

Snap* FirstDropStretch(Snapper* frame, PointValue) { return FindSnap(frame, &zn::downRight); }

// The second graph is the one with the margin bands; a copy is returned, so the frame keeps its
// own.
Graph* SelectionGraph(Snapper* frame) { return CopyGraph(GetObjGraph2(frame)); }

// ---- The stretch class ----

PointValue gAnchor {0, 0};
// Null until a dialog registers itself; UpdatePrintFrameScaleSetting skips it then.
void (*gDialogRefill)() = nullptr;

// Looks up a slot of the kernel's stretch class, so that the overrides below can call on to it.
template <class Fn> Fn Stretch(int32_t slot)
{
    return reinterpret_cast<Fn>(
        SnapClassSlots(static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass")))[slot]);
}

void OwnerMessage(Snapper* o)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(o, kOwnerShowMessage)) fn(o);
}

void StretchPress(Snap* s, PointValue p)
{
    if (auto parent = Stretch<void (*)(Snap*, PointValue)>(kSnapBeginStretch)) parent(s, p);
    // The frame's origin at the press. It stays fixed during the corner drag, which measures the
    // wanted size from it.
    gAnchor = s->obj->p;
    NewDisplay(s->obj, p);
}

// The corner is handled here because it needs both directions; the other handles go to the
// parent's stretch.
void StretchDrag(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    if (GetSnapName(s) == &zn::downRight) {
        // With the anchor at (10, 5) and the pointer at (14, 12) the wanted size is 4 by 7. The
        // owner's limits may correct both numbers in place before the scale is fitted to them.
        double dx = p.x - gAnchor.x, dy = p.y - gAnchor.y;
        if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(o, kOwnerLimitWidth)) limit(o, &dx);
        if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(o, kOwnerLimitDepth)) limit(o, &dy);
        SetPrintFrameScaleToFit(o, dx, dy);
    } else if (auto parent = Stretch<void (*)(Snap*, PointValue)>(kSnapStretch)) {
        parent(s, p);
    }
    // Sent after the size has changed, so the display shows the new scale.
    OwnerMessage(o);
}

void StretchRelease(Snap* s, PointValue p)
{
    PutProp(s->obj, &StdCommonProp::WidthDepthStretch, 0);
    if (auto parent = Stretch<void (*)(Snap*, PointValue)>(kSnapDragRelease)) parent(s, p);
}

// Handles keep one size on screen: the ordinary size at 1:30.
double StretchHandleSize(Snap* s)
{
    auto parent = Stretch<double (*)(Snap*)>(kSnapHandleScale);
    const View* view = GetCurView();
    const double n = view ? GetViewScale(view) : 30;
    // At 1:60 the factor is 2, so a handle is twice as large in the drawing; without a view the 30
    // cancels out and the parent's size is kept.
    return (parent ? parent(s) : 1) * n / 30;
}

// Tests the class alone, so a deleted frame passes; IsPrintOutFrame adds the check that it is
// alive.
bool IsFrameClassObj(const Snapper* obj)
{
    auto* klass = GetClass("StdCommon", "PrintOutFrame");
    return obj && obj->klass && klass && IsInstanceOf(klass, obj);
}

}  // namespace

// Has to run before InitPrintOutFrame, which defines no frame when this class is missing. Slots
// not set here are the parent's.
void InitPrintFrameWidthDepthStretchClass()
{
    auto* parent = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    if (!parent) return;
    SnapClass* klass = NewSnapClass("StdCommon", "PrintFrameWidthDepthStretchClass", parent);
    SetStdSnapSlot(klass, kSnapBeginStretch, &StretchPress);
    SetStdSnapSlot(klass, kSnapStretch, &StretchDrag);
    SetStdSnapSlot(klass, kSnapDragRelease, &StretchRelease);
    SetStdSnapSlot(klass, kSnapHandleScale, &StretchHandleSize);
}

void InitPrintOutFrame()
{
    // Without the kernel's classes (a program without its class layer) there is no frame.
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "PrintOutFrameClass"));
    if (!parent || !GetClass("ZR", "BasicSnapClass") ||
        !GetClass("StdCommon", "PrintFrameWidthDepthStretchClass"))
        return;
    // The size of the default properties below: scale 20 on paper 0.2 wide with the ratio 1.5. It
    // places the class's snaps.
    const PrintFrameSize s = GetPrintFrameSize(20, 0.2, 1.5);
    SnapperClass* klass = NewSnapperClass("StdCommon", "PrintOutFrame", parent, ClassGraph(),
                                          PrintFrameBandGraph(0.2, 0.3, 0.16));
    SetClassOwnGraphs(klass);
    PutRealProp(klass, &zcp::FrameScale, 20);
    PutStrProp(klass, &zcp::FrameScaleSetting, "20");
    PutRealProp(klass, &zcp::FramePaperWidth, 0.2);
    PutRealProp(klass, &zcp::FrameHeightRatio, 1.5);
    PutProp(klass, &zcp::ValidPrintOutFramePrinter, 0);
    PutRealProp(klass, &zcp::TitleBoxWidth, 0);
    PutRealProp(klass, &zcp::TitleBoxHeight, 0);
    // SizeOf works from scale and paper, not from width and depth, which start at 0. The limits
    // and steps serve the stretching.
    for (auto [symbol, value] : {std::pair<property*, double> {&zcs::width, 0},
                                 {&zcs::depth, 0},
                                 {&zcs::minWidth, 0.3},
                                 {&zcs::minDepth, 0.3},
                                 {&zcs::maxWidth, 25000},
                                 {&zcs::maxDepth, 25000},
                                 {&zcs::stepWidth, 0.001},
                                 {&zcs::stepDepth, 0.001}})
        PutRealProp(klass, symbol, value);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutProp(klass, &zp::IgnoreByLevel, 0);
    PutClassSnaps(klass, FrameSnaps(nullptr, s.w, s.h, s.d), 0.9, MakeMultiSelectAttach(nullptr));
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kOwnerAnimateWidth, &AnimateWidth);
    SetStdSlot(klass, kOwnerAnimateDepth, &AnimateDepth);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
    SetStdSlot(klass, kStdLimitDepth, &LimitDepth);
    SetStdSlot(klass, kStdEndStretchAnimation, &EndStretch);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChange);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kToolTip, &ToolTip);
    SetStdSlot(klass, kAllowRot, &NoRotation);
    SetStdSlot(klass, kFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kStdSelectOutline, &SelectionGraph);
}

int32_t IsPrintOutFrame(const Snapper* obj) { return IsFrameClassObj(obj) && IsAlive(obj) ? 1 : 0; }

// The rectangle runs from the frame's origin and leaves out the margin around it.
void GetPrintFrameRect(RectValue* out, Snapper* frame)
{
    const PrintFrameSize s = SizeOf(frame);
    *out = MakeRect(frame->p.x, frame->p.y, s.w, s.h);
}

void GetObjSetBoundBox(RectValue* out, const std::vector<Snapper*>& set)
{
    // Tells the first box from later ones, so that the null rectangle is not merged into the
    // result; an empty set returns that null rectangle.
    bool any = false;
    RectValue box = NullRect();
    for (Snapper* obj : set) {
        // Reshaped first, so that the box belongs to the object's present properties.
        ReshapeObj(obj);
        const RectValue b = GetObjBoundBox(obj);
        if (any)
            ExtendRect(&box, b);
        else
            box = b;
        any = true;
    }
    *out = box;
}

// Collects the frames into a list of their own, so callers can change them without walking the
// view's list meanwhile. Without a view the result is empty.
std::vector<Snapper*> GetViewPrintFrames()
{
    std::vector<Snapper*> frames;
    View* view = GetCurView();
    if (!view || !view->objects) return frames;
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (IsPrintOutFrame(obj)) frames.push_back(obj);
    }
    return frames;
}

void ClearPrintFramePrinters()
{
    for (Snapper* frame : GetViewPrintFrames()) RemovePrinterSettings(frame);
    // The frame's text names the printer's device, so the graphs must be rebuilt once the settings
    // are gone.
    ReshapePrintFrames();
}

void ReshapePrintFrames()
{
    for (Snapper* frame : GetViewPrintFrames()) {
        Reshape(frame);
        RedrawSnapper(frame, 1);
    }
}

// Fits the scale to a wanted width and height; the frame itself keeps the paper's ratio and so
// need not match both.
void SetPrintFrameScaleToFit(Snapper* frame, double width, double height)
{
    const double pw = Real(frame, &zcp::FramePaperWidth);
    const double ph = Real(frame, &zcp::FrameHeightRatio) * pw;
    PutRealProp(frame, &zcp::FrameScale, PrintFrameFitScale(width, height, pw, ph));
    AnimateReshaped(frame);
    Reshape(frame);
}

void UpdatePrintFrameScaleSetting(Snapper* frame)
{
    PutStrProp(frame, &zcp::FrameScaleSetting,
               PrintFrameScaleSettingFor(Real(frame, &zcp::FrameScale)));
    if (gDialogRefill) gDialogRefill();
}

void SetPrintFrameDialogRefill(void (*refill)()) { gDialogRefill = refill; }

int32_t IsOnPrintFrameCenterButton(Snapper* frame, PointValue p)
{
    // The point is brought into the frame's own coordinates, where the button's place depends on
    // the width alone.
    return IsOnPrintFrameCenterButtonAt(InverseTransformObjPos(frame, p), SizeOf(frame).w);
}

// Moves the frame so that the middle of its printable area meets the middle of the objects found
// in that area. The printable area exists in the graph only when the printer answered; without it
// the frame stays where it is.
void CenterPrintFrameAroundObjects(Snapper* frame)
{
    Graph* area = GetObjGraph(frame) ? FindGraphById(GetObjGraph(frame), &gd::Surface) : nullptr;
    View* view = GetObjView(frame) ? GetObjView(frame) : GetCurView();
    if (!area || !view) return;
    // The bounds walk applies the node's own scale (the frame's n) to the paper-metre curve.
    const RectValue local = GetGraphBoundsAt(area, MakePoint(0, 0), MakePoint(0, 0), 0, 1);
    const PointValue corner = TransformObjPos(frame, MakePoint(local.x, local.y));
    const RectValue at = MakeRect(corner.x, corner.y, local.width, local.height);
    HashTable* found = NewHash(16);
    GetGridObjsInRect(view, found, at);
    std::vector<Snapper*> kept;
    // The mask is the index of the last bucket, hence the inclusive end. The keys are the objects
    // themselves, and those marked as not printed do not count.
    for (int b = 0; b <= found->mask; b++)
        for (auto* e = static_cast<HashLink*>(found->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj && !GetPropOrNil(obj, &zp::DTNotOnPrinter)) kept.push_back(obj);
        }
    DeleteHash(found);
    if (kept.empty()) return;
    RectValue box;
    GetObjSetBoundBox(&box, kept);
    const PointValue centre = GetRectCenter(box);
    // An area at (0, 0) of 4 by 6 has its middle at (2, 3); objects centred on (5, 3) give the
    // offset (3, 0).
    const PointValue offset =
        MakePoint(centre.x - (at.x + at.width / 2), centre.y - (at.y + at.height / 2));
    // A frame already in the middle returns here, before an undo step is recorded.
    if (std::fabs(offset.x) < 1e-10 && std::fabs(offset.y) < 1e-10) return;
    // The order matters: undo must record the old position, and erasing and taking the frame out
    // of the grid must happen where it still stands. After the move it is entered in the grid and
    // drawn at the new place.
    UndoMoveConnected(frame);
    EraseSnapper(frame);
    FlushGridObj(frame);
    InvalidateBoundBox(frame);
    MoveConnected(frame, offset, 0);
    PutInGrid(frame);
    RedrawSnapper(frame, 0);
}

void RedrawPrintFrame(Snapper* frame)
{
    RefreshObj(frame, [&] { Reshape(frame); });
}

// Builds the visible graph, with a null frame for the class's plain version. The caller passes the
// size; scale, colours and text come from the frame.
Graph* PrintFrameGraph(Snapper* frame, double w, double h)
{
    // The margin is 0.018 of the longer side but at least 0.16: a frame of 4 by 6 gives 0.108 and
    // so takes 0.16, one of 10 by 15 gives 0.27. PrintFrameBandGraph gets its margin from the
    // caller, and the two must agree for the bands to cover this one.
    const double d = std::max(0.018 * std::max(w, h), 0.16);
    int32_t n = 1;
    int frameColour = 1, marginColour = 1;
    bool dragging = false;
    std::string textA, textB;
    if (frame) {
        n = SizeOf(frame).n;
        dragging = IsAnimating(frame) != 0;
        frameColour = GetPropOrNil(frame, &zcp::ValidPrintOutFramePrinter) ? 1 : 4;
        marginColour = 6;
        char a[200], b[200];
        const char* label = GetRs("StdCommon", "PrintOutFrameScale");
        mSafeSPrintf(a, "%s 1:%d", label, n);
        ZRPRINTER* printer = GetPrinterSettings(frame);
        // Without a device name the resting text is the same as the one shown while dragging.
        if (printer && printer->device)
            mSafeSPrintf(b, "%s  %s 1:%d", printer->device, label, n);
        else
            mSafeSPrintf(b, "%s", a);
        ZrDeletePrinter(printer);
        textA = a;
        textB = b;
    }
    Curve* area = frame ? PrintableArea(frame, w, h, n) : nullptr;
    Graph* graph = NewGraph();
    Graph* margin = Rect(graph, -d, -d, w + 2 * d, h + 2 * d, marginColour);
    if (!dragging) SetGraphLineType(margin, 2);
    Rect(graph, 0, 0, w, h, frameColour);
    if (frame) {
        const double tw = Real(frame, &zcp::TitleBoxWidth), th = Real(frame, &zcp::TitleBoxHeight);
        // The title box is kept in paper metres and drawn only if both sides are above zero. At n
        // = 20 in a frame of 4 by 6, a box of 0.05 by 0.02 becomes 1 by 0.4 with its corner at
        // (2.92, 5.6), a gap of 0.08 from the right edge.
        if (tw >= 1e-10 && th >= 1e-10)
            Rect(graph, w - n * tw - 0.004 * n, h - n * th, n * tw, n * th, frameColour);
        Graph* text = AddGText(graph, 0.12, (dragging ? textA : textB).c_str(), 0, -0.022, 1, 0, 0,
                               &gd::Text);
        SetGraphLineColorIndex(text, frameColour);
    }
    if (area) {
        // The curve is in paper metres, so its node carries the scale n.
        // CenterPrintFrameAroundObjects finds the area by this node's name.
        Graph* surface = AddSubGraphScaled(graph, 0, 0, 0, n, &gd::Surface);
        if (Graph* path = CurveToGraphNode(area, 1)) {
            SetGraphLineColorIndex(path, marginColour);
            AppendGraph(surface, path);
        }
    }
    AddCenterButton(graph, w);
    return graph;
}

// Four strips around the frame, overlapping at the corners, and the button; the inside is left
// uncovered. For 4 by 6 with margin 0.16 the left strip runs from x -0.16 to 0 and from y -0.16 to
// 6.16.
Graph* PrintFrameBandGraph(double w, double h, double d)
{
    Graph* graph = NewGraph();
    AddGRect(graph, -d, -d, d, h + 2 * d, &gd::None);
    AddGRect(graph, w, -d, d, h + 2 * d, &gd::None);
    AddGRect(graph, -d, -d, w + 2 * d, d, &gd::None);
    AddGRect(graph, -d, h, w + 2 * d, d, &gd::None);
    AddCenterButton(graph, w);
    return graph;
}

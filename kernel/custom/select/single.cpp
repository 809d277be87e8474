/*
 * Builds the toolbox entries from which the user picks an object class. An entry is an object of a
 * class named "_<Class>Select"; that class holds two graphs, the picture (frame, caption and
 * shape) and a plain box around it. DefSelectFromOtherPkg finds or makes the class, and
 * DefineSelectEntry places the object with an outline for a shape and queues a rebuild of the
 * page. RebuildSelectEntry puts the real shape or its smoothed bitmap in, working from the
 * properties stored on the entry. Both get the shape and its availability from a short-lived
 * object of the content class.
 */
#include "kernel/custom/select/single.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/rswidget/construct.h"

ZR_SOURCE_NAME("kernel/custom/select/single");

namespace {

// CopyInto writes up to this many characters, so a buffer handed to it must be this long.
constexpr int32_t kReasonSize = 4000;
constexpr int32_t kCaptionHeight = 12;
constexpr double kButtonMargin = 4;  // pixels around the entry's content
constexpr double kGreyOffset = 0.05;
constexpr double kPictureFactor = 2;  // drawn at twice the resolution, then halved
// A toolbox entry is never larger than this many pixels (before halving) on a side: a shape in
// the wrong units would otherwise ask for a bitmap of gigabytes.
constexpr double kMaxPictureSide = 4096;

// Marks the frame node inside an entry's graph, so that FrameOf can find it again later.
const EnumSym kFrameId = reinterpret_cast<EnumSym>(kSelectFrameId);

// Answers nonzero when the class can be used now, and may write into the buffer why it cannot.
typedef intptr_t (*ActiveMethod)(Snapper*, char*);
typedef Graph* (*ShapeMethod)(Snapper*);

// Null when the object has no class or the slot is empty. The cast is unchecked: Fn must be the
// signature that belongs to the slot.
template <class Fn> Fn Method(const Snapper* obj, int32_t slot)
{
    return obj && obj->klass ? reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]) : nullptr;
}

// The frame starts with no size, because it has to enclose content that is not there yet;
// PutFrameBox gives it its box at the end.
Graph* NewFrameNode()
{
    Graph* frame = NewGFrame(MakePoint(0, 0), 0, 0, 0, 0);
    PutGraphId(frame, kFrameId);
    PutGFrameShown(frame, GetToolboxFrameDefault());
    return frame;
}

Graph* FrameOf(const Graph* graph)
{
    return graph ? FindGraphById(const_cast<Graph*>(graph), kFrameId) : nullptr;
}

// The caption lines as text nodes; answers the caption's height in pixels.
double AddSelectLabel(Graph* entry, const char* text, View* view)
{
    strseq* lines = SplitLines(text);
    int32_t n = lines ? CountSeq(lines) : 0;
    double t = GetToolboxCaptionHeight();
    // Lines are 12 pixels high with 3 between them: two lines make 2 * 12 + 3 = 27 pixels, with
    // their text points at 9 and 24.
    double height = n > 0 ? n * t + 3 * (n - 1) : 0;
    double zoom = SelectViewZoom(view);
    for (int32_t i = 0; i < n; i++) {
        const char* line = GetStrSeq(lines, lines->first + i);
        PointValue p = SelectScreenPoint(view, MakePoint(0, t - 3 + i * (t + 3)));
        AppendGraph(entry, NewGText(p, t / zoom, ToolboxFont(0, 0), line ? line : ""));
    }
    if (lines) DeleteStrSeq(lines);
    return height;
}

// The caption when there is one and room for it; its height in pixels, else 0.
double AddCaption(Graph* entry, const char* text, View* view)
{
    if (!text || !*text || IsToolboxOnSmallScreen()) return 0;
    return AddSelectLabel(entry, text, view);
}

// An active entry without forceFrame keeps the toolbox default that NewFrameNode set.
void SetFrameForState(Graph* frame, int32_t active, int32_t forceFrame)
{
    if (!frame) return;
    if (!active)
        PutGFrameShown(frame, 0);
    else if (forceFrame)
        PutGFrameShown(frame, 1);
}

// Called while the frame still has no size, so the margin is added around the content and not
// around an earlier frame.
RectValue GrownBounds(Graph* entry, View* view)
{
    return GrowRect(GetGraphBounds(entry), SelectPixelsToModel(view, kButtonMargin));
}

void PutFrameBox(Graph* frame, RectValue box)
{
    if (frame) PutGFrameRect(frame, MakePoint(box.x, box.y), box.width, box.height);
}

// A collection with the rectangle as its first member: SameSize looks for it there to resize it.
Graph* NewBoxGraph(double x, double y, double width, double height)
{
    Graph* g = NewGraph();
    AppendGraph(g, NewGRect(x, y, width, height));
    return g;
}

// The class takes the new graphs; the old ones (the second may be the first) are freed.
void ReplaceClassGraphs(SnapperClass* klass, Graph* graph, Graph* graph2)
{
    // The old graphs are read before PutClassGraphs overwrites them, and freed only when the class
    // no longer refers to them.
    Graph* old = klass->graph;
    Graph* old2 = klass->graph2;
    PutClassGraphs(klass, graph, graph2);
    if (old2 && old2 != old) DeleteGraph(old2);
    DeleteGraph(old);
}

void CopyInto(char* reason, const char* text)
{
    if (!reason) return;
    // Ended first, so that without a text the buffer is empty and the later tests of reason[0]
    // hold.
    reason[0] = '\0';
    if (text) mSafeSPrintfN(reason, kReasonSize, "%s", text);
}

}  // namespace

// ---- Shared with the size-select entries ----

const char* SelectEntryText(const PropertyHolder* holder, EnumSym symbol)
{
    return HasProp(holder, symbol) ? reinterpret_cast<const char*>(GetProp(holder, symbol))
                                   : nullptr;
}

// Never zero for a missing view or one without a zoom yet: callers divide by it.
double SelectViewZoom(View* view)
{
    double zoom = view ? GetViewZoom(view) : 0;
    return zoom > 0 ? zoom : GetDevicePixelsPerMeter();
}

double SelectPixelsToModel(View* view, double pixels)
{
    // Without a view the pixels are divided by the device's resolution: 4 pixels at 4000 per metre
    // give 0.001.
    return view ? ScreenToModelDist(view, pixels) : pixels / SelectViewZoom(view);
}

PointValue SelectScreenPoint(View* view, PointValue sp)
{
    if (view) return ScreenToModel(view, sp);
    double zoom = SelectViewZoom(view);
    return MakePoint(sp.x / zoom, sp.y / zoom);
}

// The select class name "_<Class>Select" in 200 characters; a longer one is cut and reported.
std::string SelectClassName(const char* className)
{
    char name[200];
    mSafeSPrintf(name, "_%sSelect", className ? className : "");
    return name;
}

int32_t GetToolboxCaptionHeight() { return kCaptionHeight; }

// Until a source is set, the screen counts as not small and captions are shown.
static int32_t (*gSmallScreen)() = nullptr;
void SetToolboxSmallScreenSource(int32_t (*isSmall)()) { gSmallScreen = isSmall; }
int32_t IsToolboxOnSmallScreen() { return gSmallScreen ? gSmallScreen() : 0; }

// The layout cursor counts pixels while entry boxes are in model units, so the size is converted
// before the cursor moves.
void AdvanceToolboxCursorByModel(View* view, double width, double height)
{
    double zoom = SelectViewZoom(view);
    double w = view ? ModelToScreenDist(view, width) : width * zoom;
    double h = view ? ModelToScreenDist(view, height) : height * zoom;
    AdvanceToolboxCursor(w, h);
}

// The key named by the holder's own property wins; otherwise a class "Wall" gives "WallLabel".
std::string GetSelectLabelKey(const PropertyHolder* holder, const char* className)
{
    EnsureSelectSymbols();
    if (const char* key = holder ? SelectEntryText(holder, &zsp::selectDefaultLabelRes) : nullptr)
        return key;
    return std::string(className ? className : "") + "Label";
}

// Makes a temporary object of the content class, asks it whether it is available and what it looks
// like, and deletes it. The result is never null and belongs to the caller; an unknown class gives
// an empty graph and leaves the entry inactive.
Graph* MakeSelectShape(const char* toolboxPkg, const char* classPkg, const char* className,
                       int32_t* active, char* reason)
{
    EnsureSelectSymbols();
    if (active) *active = 0;
    auto* klass = static_cast<SnapperClass*>(
        LookupClass(classPkg ? classPkg : "", className ? className : ""));
    Snapper* probe = klass ? NewSnapper(klass, 0) : nullptr;
    if (!probe) return NewGraph();
    // Set before the methods are called, so that they can tell a toolbox probe from an object of
    // the drawing and know which toolbox asks.
    PutProp(probe, &zp::IsInToolbox, 1);
    PutStrProp(probe, &zsp::selectPkg, toolboxPkg ? toolboxPkg : "");
    int32_t on = 0;
    // While input is blocked the class is not asked, and the entry stays inactive.
    if (!IsInputBlocked()) {
        auto method = Method<ActiveMethod>(probe, kSelToolboxActive);
        // A class without the method is always available.
        on = method ? (method(probe, reason) != 0) : 1;
    }
    if (active) *active = on;
    auto shapeMethod = Method<ShapeMethod>(probe, kBasicToolboxShape);
    Graph* shape = shapeMethod ? shapeMethod(probe) : nullptr;
    // The shape is used after the probe is gone, so a shape method must hand over a graph that
    // does not depend on the object.
    DeleteSnapper(probe);
    return shape ? shape : NewGraph();
}

// Measures the shape, gives the select class a provisional picture and makes the one object that
// stands for it on the page. The properties put here are what RebuildSelectEntry later works from.
// Null only when there is no select class.
Snapper* DefineSelectEntry(const char* toolboxPkg, const char* classPkg, SnapperClass* selectClass,
                           const char* labelKey, const char* className, const char* infoKey,
                           int32_t layer, int32_t antiAlias, int32_t forceFrame,
                           PointValue position)
{
    EnsureSelectSymbols();
    if (!selectClass) return nullptr;
    View* view = GetCurToolboxView();
    double zoom = SelectViewZoom(view);
    Graph* entry = NewGraph();
    Graph* frame = NewFrameNode();
    AppendGraph(entry, frame);

    char* reason = new char[kReasonSize];
    // The info text is the default reason; the class's method may write a more exact one over it.
    CopyInto(reason, infoKey ? GetRs(classPkg, infoKey) : nullptr);
    int32_t active = 0;
    Graph* shape = MakeSelectShape(toolboxPkg, classPkg, className, &active, reason);
    SetFrameForState(frame, active, forceFrame);
    RectValue box = view ? GetSelectPictureBox(shape, GetViewScale(view)) : GetGraphBounds(shape);

    double captionHeight = AddCaption(entry, labelKey ? GetRs(classPkg, labelKey) : nullptr, view);
    // The shape's lowest corner sits just below the caption; an outline of its box stands in
    // until the page is first shown.
    Graph* holder = NewGCollection(-box.x, -box.y + (captionHeight - 1) / zoom, 0, nullptr);
    Graph* outline = NewGRect(box.x, box.y, box.width, box.height);
    SetGraphLineType(outline, 1);
    AppendGraph(holder, outline);
    // Only the shape's box was needed; RebuildSelectEntry makes the shape again when it is to be
    // drawn.
    DeleteGraph(shape);
    AppendGraph(entry, holder);

    // Taken after the caption and the outline are in, so that the box encloses both.
    RectValue b = GrownBounds(entry, view);
    PutFrameBox(frame, b);
    ReplaceClassGraphs(selectClass, entry, NewBoxGraph(b.x, b.y, b.width, b.height));

    std::string selectName = SelectClassName(className);
    // An entry defined again replaces the old one, which would otherwise stay in the page.
    if (Snapper* old = GetToolboxSelectObj(toolboxPkg, className)) {
        // Taken out of the views before it is deleted, so that no view keeps a pointer to it.
        if (IsAlive(old) && old->klass) {
            RemoveFromAllViews(old);
            DeleteSnapper(old);
        }
    }
    Snapper* obj = NewSnapper(selectClass, 0);
    // Moved in by 4 pixels, the margin that GrownBounds adds, so that the grown box and not its
    // content starts at the given position.
    PointValue p = SelectScreenPoint(view, MakePoint(position.x + 4, position.y + 4));
    PutPointProp(obj, &zp::selectIconPos, p.x, p.y);
    PutStrProp(obj, &zsp::selectToolboxPkg, toolboxPkg ? toolboxPkg : "");
    PutStrProp(obj, &zsp::selectPkg, classPkg ? classPkg : "");
    PutStrProp(obj, &zsp::selectClassName, className ? className : "");
    // The text itself: the tool tip and the status line show it as it is.
    if (infoKey) PutStrProp(obj, &zsp::selectInfo, GetRs(classPkg, infoKey));
    PutProp(obj, &zsp::selectLayer, layer);
    std::string caption = labelKey ? labelKey : GetSelectLabelKey(obj, className);
    // Stored as text, not as a key: RebuildSelectEntry draws its caption from it.
    PutStrProp(obj, &zsp::selectLabel, GetRs(classPkg, caption.c_str()));
    PutProp(obj, &zsp::selectAntiAlias, antiAlias ? 1 : 0);
    PutProp(obj, &zsp::selectForceFrame, forceFrame ? 1 : 0);
    PutProp(obj, &zsp::selectActive, active);
    // The second text explains why the entry cannot be used, so an active entry has none.
    if (active)
        RemovePropIfAny(obj, &zsp::selectInfo2);
    else if (reason[0])
        PutStrProp(obj, &zsp::selectInfo2, reason);
    delete[] reason;

    PutToolboxObject(toolboxPkg, selectName.c_str(), obj);
    // Advances by the box with its margins; the next entry placed at the cursor then clears this
    // one.
    AdvanceToolboxCursorByModel(view, b.width, b.height);
    QueueToolboxRebuild(toolboxPkg);
    return obj;
}

// Finds or makes the select class in the toolbox's package, then defines its entry at the layout
// cursor. The content class may belong to another package, and its texts are read from there.
SnapperClass* DefSelectFromOtherPkg(const char* toolboxPkg, const char* classPkg,
                                    const char* className, int32_t layer, int32_t antiAlias,
                                    int32_t forceFrame, SnapperClass* parent)
{
    EnsureSelectSymbols();
    std::string selectName = SelectClassName(className);
    SnapperClass* klass = nullptr;
    auto* own = static_cast<SnapperClass*>(LookupClass(toolboxPkg, selectName.c_str()));
    // The lookup may answer with a class of that name from elsewhere; only one that belongs to the
    // toolbox's package is used again.
    if (own && (!GetClassPkgName(own) || std::strcmp(GetClassPkgName(own), toolboxPkg) != 0))
        own = nullptr;
    if (!IsReloadingUI()) {
        // A page built again (its package loaded anew) finds its entry's class: a second class
        // of the same name would be refused.
        klass = own;
    } else {
        auto* found = static_cast<SnapperClass*>(LookupClass(toolboxPkg, selectName.c_str()));
        const char* foundPkg = found ? GetClassPkgName(found) : nullptr;
        // While reloading, a class found in the content's package is not this toolbox's own, so a
        // new one is made below. A class from any third package is still used, but reported.
        bool foreign = found && foundPkg && classPkg && std::strcmp(foundPkg, classPkg) == 0 &&
                       std::strcmp(toolboxPkg, classPkg) != 0;
        if (found && !foreign) {
            klass = found;
            if (!foundPkg || std::strcmp(foundPkg, toolboxPkg) != 0)
                ZR_ERROR("ASSERT", "DefSelectFromOtherPkg: reload inconsistency");
        }
    }
    if (!klass) klass = NewSnapperClass(toolboxPkg, selectName.c_str(), parent, nullptr, nullptr);
    if (!klass) return nullptr;
    // The caption key is the content class's choice; without the class, the entry's.
    const PropertyHolder* content =
        LookupClass(classPkg ? classPkg : "", className ? className : "");
    // The content class is asked first, so it can name its caption's key once for all toolboxes
    // that show it.
    std::string labelKey = GetSelectLabelKey(content ? content : klass, className);
    char infoKey[200];
    // For a class "Wall" the info key is "WallInfo".
    mSafeSPrintf(infoKey, "%sInfo", className ? className : "");
    DefineSelectEntry(toolboxPkg, classPkg, klass, labelKey.c_str(), className, infoKey, layer,
                      antiAlias, forceFrame, GetToolboxCursor());
    return klass;
}

// Draws an existing entry afresh: asks the class again for shape and availability, makes a new
// picture and exchanges the select class's graphs. The object itself, its position and its stored
// properties stay. An entry that is missing or not fully alive is passed over silently.
void RebuildSelectEntry(const char* toolboxPkg, const char* classPkg, const char* className)
{
    EnsureSelectSymbols();
    Snapper* obj = GetToolboxSelectObj(toolboxPkg, className);
    if (!obj || !IsFullyAlive(obj)) return;
    View* view = GetCurToolboxView();
    double zoom = SelectViewZoom(view);
    char* reason = new char[kReasonSize];
    const char* infoKey = SelectEntryText(obj, &zsp::selectInfo);
    CopyInto(reason, infoKey ? GetRs(classPkg, infoKey) : nullptr);

    int32_t active = 0;
    Graph* shape = MakeSelectShape(toolboxPkg, classPkg, className, &active, reason);
    PutProp(obj, &zsp::selectActive, active);
    // Measured before the shape is greyed: the grey form has a shifted second copy, which would
    // make the box larger and move the entry's content.
    RectValue box = view ? GetSelectPictureBox(shape, GetViewScale(view)) : GetGraphBounds(shape);
    if (!active) {
        Graph* grey = GreySelectShape(shape);
        // The grey form is built from copies, so the original is freed here.
        DeleteGraph(shape);
        shape = grey;
        if (reason[0]) PutStrProp(obj, &zsp::selectInfo2, reason);
    } else {
        RemovePropIfAny(obj, &zsp::selectInfo2);
    }
    delete[] reason;
    InvalidateBoundBox(obj);
    // Erased while the object still has its old graphs, which cover the area that was drawn; after
    // the exchange that extent is no longer known.
    EraseSnapper(obj);

    Graph* entry = NewGraph();
    Graph* frame = NewFrameNode();
    AppendGraph(entry, frame);
    SetFrameForState(frame, active,
                     HasProp(obj, &zsp::selectForceFrame) && GetProp(obj, &zsp::selectForceFrame));
    double captionHeight = AddCaption(entry, SelectEntryText(obj, &zsp::selectLabel), view);
    // Moves the shape's lowest corner to x 0 and just under the caption: with box.y -0.5, a
    // caption of 12 pixels and a zoom of 1000, the offset is 0.5 + 0.011, and the corner lands at
    // 0.011.
    Graph* holder = NewGCollection(-box.x, -box.y + (captionHeight - 1) / zoom, 0, nullptr);
    DibHandle picture = nullptr;
    // The bitmap is optional: when none can be made, the shape itself goes in and is drawn as
    // lines.
    if (HasProp(obj, &zsp::selectAntiAlias) && GetProp(obj, &zsp::selectAntiAlias))
        picture = MakeSelectPixmap(shape);
    if (picture) {
        AppendGraph(holder,
                    NewGPixmapDIB(box.x, box.y, box.width, box.height, picture, nullptr, 1, 0));
        // The bitmap stands in for the shape, which is not handed on in this branch; in the other
        // one the entry takes it.
        DeleteGraph(shape);
    } else {
        AppendGraph(holder, shape);
    }
    AppendGraph(entry, holder);

    RectValue b = GrownBounds(entry, view);
    if (view) {
        PointValue at = GetObjPos(obj);
        // The box is relative to the entry, so the entry's position is added to get the area in
        // the view.
        RectValue area = MakeRect(b.x + at.x, b.y + at.y, b.width, b.height);
        RedrawViewRect(view, GrowRect(area, 0.05), 1);
    }
    PutFrameBox(frame, b);
    // The frame is new, so the sizes that SameSize stored on the object are applied again;
    // otherwise a rebuild would undo the alignment with the other entry.
    double sameHeight = GetRealPropOrZero(obj, &zsp::selectSameHeight);
    if (frame && HasProp(obj, &zsp::selectSameHeight)) PutGFrameHeight(frame, sameHeight);
    if (frame && HasProp(obj, &zsp::selectSameWidth))
        PutGFrameWidth(frame, GetRealPropOrZero(obj, &zsp::selectSameWidth));
    // Without a stored height sameHeight is 0 and the box keeps its own; with 0.6 stored and a box
    // of 0.4, it becomes 0.6.
    Graph* second = NewBoxGraph(b.x, b.y, b.width, std::max<double>(b.height, sameHeight));

    std::string selectName = SelectClassName(className);
    auto* klass = static_cast<SnapperClass*>(LookupClass(toolboxPkg, selectName.c_str()));
    if (!klass) klass = ObjClass(obj);
    ReplaceClassGraphs(klass, entry, second);
    // The cached bounds came from the old graphs, and the grid files objects by place: the bounds
    // are dropped first, then the object is entered anew.
    InvalidateBoundBox(obj);
    if (view && IsInViewOf(view, obj)) {
        FlushGridObj(obj);
        PutInGrid(obj);
    }
}

namespace {

// Gives one entry the height or width of another on the same page. Both must already be defined; a
// missing one is reported and nothing changes.
void SameSize(const char* page, const char* reference, const char* entryName, bool height)
{
    EnsureSelectSymbols();
    Snapper* ref = GetToolboxSelectObj(page, reference);
    if (!ref) {
        if (height)
            ZR_ERROR("ERROR", "SameHeightSingleSelect: %s %s undefined", page ? page : "",
                     reference ? reference : "");
        else
            ZR_ERROR("ERROR", "SameWidthSingleSelect: %s %s undefined", page ? page : "",
                     reference ? reference : "");
        return;
    }
    Snapper* obj = GetToolboxSelectObj(page, entryName);
    if (!obj) {
        if (height)
            ZR_ERROR("ERROR", "SameHeightSingleSelect: %s %s undefined", page ? page : "",
                     entryName ? entryName : "");
        else
            ZR_ERROR("ERROR", "SameWidthSingleSelect: %s %s undefined", page ? page : "",
                     entryName ? entryName : "");
        return;
    }
    // Measured once, from the reference's picture as it is now. The number is stored, so a later
    // change of the reference does not carry over until this is called again.
    RectValue r = GetGraphBounds(GetObjGraph(ref));
    double size = height ? r.height : r.width;
    if (HasProp(obj, &zsp::selectClassName)) {
        // The second graph is the entry's box: one rectangle, given the reference's size.
        Graph* second = GetObjGraph2(obj);
        // The box may be wrapped in a collection, as NewBoxGraph makes it, or be the graph itself.
        Graph* rect =
            second && IsGraphCollection(second) ? static_cast<GCollection*>(second)->first : second;
        if (rect && rect->kind == kGPolygon) {
            RectValue box = GetGraphBounds(rect);
            // Only the chosen side changes; the corner and the other side are kept.
            PutGRect(rect, box.x, box.y, height ? box.width : size, height ? size : box.height);
        }
    }
    // The visible frame has to follow the box, or the entry would look a different size from the
    // area it takes up.
    if (Graph* frame = FrameOf(GetObjGraph(obj))) {
        if (height)
            PutGFrameHeight(frame, size);
        else
            PutGFrameWidth(frame, size);
    }
    PutStrProp(obj, height ? &zsp::selectSameHeightAs : &zsp::selectSameWidthAs,
               reference ? reference : "");
    // RebuildSelectEntry reads this size back, so it must be stored along with the change to the
    // graphs.
    PutRealProp(obj, height ? &zsp::selectSameHeight : &zsp::selectSameWidth, size);
    InvalidateBoundBox(obj);
}

}  // namespace

void SameHeightSingleSelect(const char* page, const char* reference, const char* entry)
{
    SameSize(page, reference, entry, true);
}

void SameWidthSingleSelect(const char* page, const char* reference, const char* entry)
{
    SameSize(page, reference, entry, false);
}

int32_t IsSizeSelect(const Snapper* obj)
{
    EnsureSelectSymbols();
    // The property's presence decides, whatever its value.
    return obj && HasProp(obj, &zsp::sizeSelect) ? 1 : 0;
}

// Draws the shape twice without fill, in the button highlight colour shifted by 0.05 and then in
// the shadow colour in place, which gives the engraved look of a disabled button. The dark copy
// comes second so that it lies on top. The shape is copied and stays the caller's; null gives an
// empty picture.
Graph* GreySelectShape(Graph* shape)
{
    Graph* grey = NewGraph();
    Graph* light = NewGCollection(kGreyOffset, kGreyOffset, 0, nullptr);
    if (shape) AppendGraph(light, CopyGraph(shape));
    SetGraphFillColor(light, MakeRgbKind(RgbKindNone));
    SetGraphLineColor(light, ZrGetBtnHighlightColor());
    AppendGraph(grey, light);
    Graph* dark = NewGraph();
    if (shape) AppendGraph(dark, CopyGraph(shape));
    SetGraphFillColor(dark, MakeRgbKind(RgbKindNone));
    SetGraphLineColor(dark, ZrGetBtnShadowColor());
    AppendGraph(grey, dark);
    return grey;
}

// ---- Pictures ----

namespace {

// The screen's resolution is known once the main window is; until then the device's.
double PictureResolution(double screen) { return screen > 0 ? screen : GetDevicePixelsPerMeter(); }

}  // namespace

// Widens a very thin shape, such as a single line, to at least 3 pixels on each side, keeping its
// centre, so that its picture has an area to draw in.
RectValue GetSelectPictureBox(const Graph* shape, double scale)
{
    RectValue box = shape ? GetGraphBounds(const_cast<Graph*>(shape)) : MakeRect(0, 0, 0, 0);
    // A scale that is zero, negative or not a number gives the bounds unwidened.
    if (!shape || !(scale > 0) || !std::isfinite(scale)) return box;
    constexpr double kLeastSide = 3;  // pixels
    const double leastX = kLeastSide * scale / PictureResolution(GetScreenPixelsPerMetreX());
    const double leastY = kLeastSide * scale / PictureResolution(GetScreenPixelsPerMetreY());
    if (box.width < leastX) {
        // At scale 100 and 4000 pixels per metre the least width is 0.075; a shape 0.025 wide
        // moves left by 0.025 and grows to 0.075. The shift needs the old width, so it comes
        // first.
        box.x -= (leastX - box.width) / 2;
        box.width = static_cast<float>(leastX);
    }
    if (box.height < leastY) {
        box.y -= (leastY - box.height) / 2;
        box.height = static_cast<float>(leastY);
    }
    return box;
}

// Draws the shape at twice its screen size into a memory window and halves the result, which
// smooths the edges. Null without a toolbox view and its pixel window, for an unusable scale, or
// when the picture would be too large.
DibHandle RenderSelectPixmap(const Graph* shape, double scale, rgb background)
{
    View* view = GetCurToolboxView();
    PixWindowRec* reference = view ? GetViewPixWin(view) : nullptr;
    if (!reference || !(scale > 0) || !std::isfinite(scale)) return nullptr;
    RectValue box = GetSelectPictureBox(shape, scale);
    double ppmX = PictureResolution(GetScreenPixelsPerMetreX());
    double ppmY = PictureResolution(GetScreenPixelsPerMetreY());
    // A box 2 wide at scale 100 and 4000 pixels per metre gives 80 pixels, doubled and one added:
    // 161.
    double w = box.width * ppmX / scale * kPictureFactor + 1;
    double h = box.height * ppmY / scale * kPictureFactor + 1;
    // Tested while still a double: converting a value beyond the int32_t range, or a NaN, would be
    // undefined.
    if (!(w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide)) return nullptr;
    int32_t width = static_cast<int32_t>(w), height = static_cast<int32_t>(h);
    // Sides are made even so that halving leaves no odd row or column: 161 becomes 162, and the
    // picture is 81 wide.
    width += width & 1;
    height += height & 1;
    // Below twice the device's own size the divisor would round to nothing: the exact ratio.
    double divisor = RoundToInt(scale / kPictureFactor);
    // A scale of 0.6 gives 0.3, which rounds to 0; the division below then uses 0.3 itself.
    if (divisor < 1) divisor = scale / kPictureFactor;
    double zoom = GetDevicePixelsPerMeter() / divisor;
    PixWindowRec* mem = CreateCompatibleMemPx(reference, width, height);
    if (!mem) return nullptr;
    ZrAcquirePxDC(mem);
    // Halving mixes the edge pixels with what lies behind them, so the background must be the
    // colour the picture will be shown on.
    ScrnFillRect(mem, 0.0, 0.0, static_cast<double>(width), static_cast<double>(height),
                 background);
    if (shape) DrawGraph(mem, shape, MakePoint(box.x, box.y), MakePoint(0, 0), 0, zoom, 2, -1);
    ZrReleasePxDC(mem);
    DibHandle picture = ZrMemPxToHalfDIB(mem);
    // The picture is taken from the memory window first; only then can the window go.
    DeleteCompatibleMemPx(mem);
    return picture;
}

DibHandle MakeSelectPixmap(const Graph* shape)
{
    View* view = GetCurToolboxView();
    if (!view) return nullptr;
    // Uses the button face colour as background, to blend into the toolbox.
    return RenderSelectPixmap(shape, GetViewScale(view), ZrGetBtnFaceColor());
}

// A diagnostic: makes a 100 by 100 bitmap in the toolbox's pixel format and prints its
// description. Does nothing without a toolbox window.
void PrintToolboxDIBInfo()
{
    View* view = GetCurToolboxView();
    PixWindowRec* reference = view ? GetViewPixWin(view) : nullptr;
    PixWindowRec* mem = reference ? CreateCompatibleMemPx(reference, 100, 100) : nullptr;
    if (!mem) return;
    ZrAcquirePxDC(mem);
    ScrnFillRect(mem, 0.0, 0.0, 100.0, 100.0, ZrGetBtnFaceColor());
    ZrReleasePxDC(mem);
    DibHandle picture = ZrMemPxToDIB(mem);
    if (picture) {
        PrintDIBInfo(mem, picture);
        ZrFreeDIB(picture);
    }
    DeleteCompatibleMemPx(mem);
}

// ---- Frames ----

int32_t GetSelectFrame(Snapper* entry, int32_t* shown, int32_t* sunken)
{
    *shown = *sunken = 0;
    View* view = GetCurToolboxView();
    // Both answers are already 0 here, so a caller that ignores the result still reads defined
    // values. An entry outside the current toolbox view counts as having no frame.
    if (!entry || !IsFullyAlive(entry) || !view || !IsInViewOf(view, entry)) return 0;
    auto* frame = static_cast<GFrame*>(FrameOf(GetObjGraph(entry)));
    // The cast above is unchecked, so the kind is tested before the frame's own fields are read.
    if (!frame || frame->kind != kGFrame) return 0;
    *shown = frame->shown ? 1 : 0;
    *sunken = frame->bevel ? 1 : 0;
    return 1;
}

// Changes only the graph; nothing appears until the entry is drawn, which the eraseNow and drawNow
// hooks below do.
void PutSelectFrame(Snapper* entry, int32_t shown, int32_t sunken)
{
    if (!entry || !IsFullyAlive(entry)) return;
    Graph* frame = FrameOf(GetObjGraph(entry));
    if (!frame) return;
    PutGFrameShown(frame, shown);
    PutGFrameBevel(frame, sunken);
}

// Gives the select code its access to entry frames: reading, changing, erasing and drawing. The
// functions tolerate a null or dying entry, since an entry can be replaced while its page is
// rebuilt.
void RegisterSelectEntryFrames()
{
    SelectFrameHooks hooks {};
    hooks.getFrame = GetSelectFrame;
    hooks.putFrame = PutSelectFrame;
    hooks.eraseNow = [](Snapper* entry) {
        if (entry && IsFullyAlive(entry)) EraseSnapper(entry);
    };
    hooks.drawNow = [](Snapper* entry) {
        if (!entry || !IsFullyAlive(entry)) return;
        RedrawSnapper(entry, 0);
        // Flushed at once, so that a pressed or released frame shows without waiting for the next
        // regular redraw.
        if (View* view = GetObjView(entry)) FlushRedraw(view);
    };
    SetSelectFrameHooks(hooks);
}

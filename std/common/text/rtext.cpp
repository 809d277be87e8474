// The RText class: its graphs, pick shape, snaps and attach built from the label's content, the
// leader to the tied point, and its slots.
#include "std/common/text/rtext.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/stdsyms.h"
#include "std/common/text/rtextdata.h"

namespace {

// Builds a text label's visible graph, pick graph, snaps and attach from one content record and a
// text offset, and fills the slots through which the program drives the label. Reshape is the
// central rebuild: it runs the builders in a fixed order, and the slots that change content,
// position or state lead to it, directly or through Refresh. InitRTextClass runs the same builders
// once on the class itself, with no object. The frame measured from the lines decides the frame
// rectangle, the centre snap and the end of the leader, so these agree within a rebuild. Many
// overriding slots also call the cursor class's slot through Parent, and whether that call comes
// first or last matters.
constexpr double kPi = 3.141592653589793;
// Upper limit of the margin round the text block; MeasureRTextLines uses a smaller one for small
// text.
constexpr double kMargin = 0.05;
// Height in metres for new labels as long as no RTextHeight preference is stored.
constexpr double kDefaultHeight = 0.132;
// Lines are drawn with at most this many characters.
constexpr size_t kMaxDrawn = 500;

// Slots of BasicClass the label sets beyond the named ones.
enum RTextSlot : int32_t {
    // The numbers are positions in the class's slot table. kLabelDoSnap and kLabelEndAnimation
    // also index that table directly in Parent, so a changed value would fetch a function of
    // another signature.
    kLabelDoSnap = 47,
    kLabelAnimateShape = 56,
    kLabelEndAnimation = 66,
    kLabelToolTip = 162,
    kLabelFirstDropStretch = 170,
};

// Null until InitRTextClass has run; IsRTextObject answers 0 until then.
SnapperClass* gRTextClass = nullptr;

// Fetches the cursor class's own slot, not the object's, since the object's slot would be the
// override that is calling and would recurse. The cast is unchecked, so Fn must match the slot's
// signature exactly. Slots that can be empty are tested by their callers before the call.
template <class Fn> Fn Parent(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(GetObjCursorClass())[slot]);
}

// Tab, line feed and carriage return show as spaces; an empty line is measured as "gM".
std::string DrawnLine(const std::string& line)
{
    // Drawing, picking and measuring all use this string, so the rectangles fit what is shown. A
    // line of 600 characters counts as its first 500 everywhere here, while the record keeps the
    // full line.
    std::string s = line.substr(0, kMaxDrawn);
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

// The font word holds the face in its low 16 bits, bold in bits 16 to 23 and italic in bits 24 to
// 31; any non-zero style byte counts as on. For example 0x01000002 is face 2, italic, not bold.
int32_t Face(const RTextData* d) { return static_cast<int32_t>(d->font & 0xFFFF); }
int32_t Bold(const RTextData* d) { return (d->font >> 16) & 0xFF ? 1 : 0; }
int32_t Italic(const RTextData* d) { return (d->font >> 24) & 0xFF ? 1 : 0; }

// The lines measured during one rebuild: its graph, pick shape, frame and snaps all measure the
// same lines, which the text measure is asked for once.
struct MeasuredLine {
    // The first four fields are the key and r is the answer. The position belongs to the key
    // because r is placed at p; colour is left out because it is not passed to the text measure.
    std::string drawn;
    FontWord font;
    double height;
    PointValue p;
    RectValue r;
};
// Points at the list of the innermost MeasuredLines and owns nothing; while it is null each line
// is measured afresh.
std::vector<MeasuredLine>* gMeasured = nullptr;

// Turns the cache on for the life of a local variable. The destructor puts back the list that was
// current before, so a rebuild started inside another one does not leave gMeasured pointing at a
// dead vector. Copying is barred because a copy would restore the pointer a second time.
class MeasuredLines {
public:
    MeasuredLines() : previous_(gMeasured) { gMeasured = &lines_; }
    ~MeasuredLines() { gMeasured = previous_; }
    MeasuredLines(const MeasuredLines&) = delete;
    MeasuredLines& operator=(const MeasuredLines&) = delete;

private:
    std::vector<MeasuredLine> lines_;
    std::vector<MeasuredLine>* previous_;
};

RectValue MeasureLine(const RTextData* d, const std::string& drawn, PointValue p)
{
    // Positions are compared exactly, which works because the graph and the pick shape step their
    // pen from the same start by the same heights. MeasureRTextLines measures every line at the
    // block's start instead, so a second line usually has two entries, one for each position.
    if (gMeasured)
        for (const MeasuredLine& m : *gMeasured)
            if (m.font == d->font && m.height == d->height && m.p.x == p.x && m.p.y == p.y &&
                m.drawn == drawn)
                return m.r;
    // "gM" gives an empty line the height of ordinary text. Its width means nothing, and the
    // callers that use widths drop it.
    const RectValue r = GetTextExtents(p, d->height, d->font, 0,
                                       drawn.empty() ? "gM" : drawn.c_str(), 1, nullptr, nullptr);
    // Stored under the empty string, not "gM", so an empty line and a line that really reads "gM"
    // stay separate entries.
    if (gMeasured) gMeasured->push_back({drawn, d->font, d->height, p, r});
    return r;
}

// The class's graphs are built by the same builders from its values: obj is then none.
// Before its reshape has made the snaps, a label is tied to nothing.
bool IsTied(const Snapper* obj)
{
    // The null test serves the class's graphs, which therefore get no leader.
    if (!obj || !IsAlive(obj)) return false;
    // This is the snap MakeRTextSnaps puts at (0, 0); a connection at the text snap does not count
    // as tied here.
    Snap* origin = FindSnap(obj, &StdCommonZname::QuenbyTextSnap);
    return origin && GetSnapConnect(obj, origin);
}

PointValue TextPos(const PropertyHolder* holder)
{
    return GetPointPropOrZero(holder, &StdCommonProp::QuenbyTextPos);
}

RTextData* DataOf(const PropertyHolder* holder)
{
    // The property cell holds the record's address as an integer. The result is borrowed and may
    // be the class's record, shared by labels without their own, so change a copy and store that,
    // as Enter does.
    return reinterpret_cast<RTextData*>(GetPropOrNil(holder, &StdCommonProp::RotatedText));
}

RectValue FrameOf(const PropertyHolder* holder)
{
    return MeasureRTextLines(DataOf(holder), TextPos(holder), 0);
}

// The arrowhead at the origin, pointing at it from the direction of the leader.
Graph* MakeRTextArrow(double direction, rgb colour)
{
    // The tip lies at (0, 0) and the base at x = 0.2, so turning the graph to the leader's
    // direction lays the head along the leader with its base towards the text.
    Graph* arrow = NewGraphAt(MakePoint(0, 0), direction);
    Graph* path = AddGPath(arrow, 0, 0, 1, &gd::None);
    GPathLineTo(path, MakePoint(0.2, -0.05));
    GPathLineTo(path, MakePoint(0.2, 0.05));
    GPathLineTo(path, MakePoint(0, 0));
    SetGraphFillColorIndex(path, 1);
    SetGraphFillColor(path, colour);
    SetGraphLineColor(path, colour);
    return arrow;
}

Graph* MakeRTextGraph(const PropertyHolder* holder, const Snapper* obj)
{
    // Without a record the result is an empty graph, not null, so callers can store it unchecked.
    const RTextData* d = DataOf(holder);
    Graph* graph = NewGraph();
    if (!d) return graph;
    if (GetPropOrNil(holder, &StdCommonProp::HasFrame)) {
        const RectValue f = FrameOf(holder);
        SetGraphLineColor(AddGRect(graph, f.x, f.y, f.width, f.height, &gd::None), d->colour);
    }
    // The pen starts at the text offset and goes down by each line's measured height, since y
    // grows down the page. The pick shape walks the same way, and both must change together.
    PointValue pen = TextPos(holder);
    for (const std::string& line : d->lines) {
        const std::string drawn = DrawnLine(line);
        Graph* node = AddGRText(graph, 0, d->height, drawn.c_str(), pen.x, pen.y, Face(d), Bold(d),
                                Italic(d), &gd::Text);
        PutGRTextJustified(node, 1);
        SetGraphVisible(node, 0);
        SetGraphLineColor(node, d->colour);
        pen.y += MeasureLine(d, drawn, pen).height;
    }
    if (!IsTied(obj)) return graph;
    // The frame is measured even when none is drawn, so the leader ends at the same point with or
    // without a visible frame.
    const PointValue p = RTextLeaderPointOf(FrameOf(holder));
    Graph* leader = AddGVector(graph, 0, 0, p.x, p.y, &gd::None);
    SetGraphLineWidth(leader, 18);
    // Without an arrow the leader gets line type 2 and no colour is set on it; only the arrow
    // style takes the label's colour.
    if (!GetPropOrNil(holder, &StdCommonProp::HasArrow)) {
        SetGraphLineType(leader, 2);
        return graph;
    }
    SetGraphLineColor(leader, d->colour);
    // The head is 0.2 long, so it is left out when the leader is short: one of the two distances
    // must exceed 0.3. An end at (0.35, 0) gets a head; one at (0.25, 0.25) gets none, although it
    // is about 0.354 away.
    if (std::fabs(p.x) - 0.3 > 1e-10 || std::fabs(p.y) - 0.3 > 1e-10)
        AppendGraph(graph, MakeRTextArrow(std::atan2(p.y, p.x), d->colour));
    return graph;
}

Graph* MakeRTextPickGraph(const PropertyHolder* holder, const Snapper* obj)
{
    Graph* graph = NewGraph();
    const RTextData* d = DataOf(holder);
    if (!d) return graph;
    // The class's own pick graph is built with a null obj, which counts as not dragged.
    const bool dragged = obj && IsAnimating(obj);
    // With a frame, or during a drag, the whole block is one rectangle; otherwise each line has
    // its own, so the blank area beside a short line does not pick the label.
    if (GetPropOrNil(holder, &StdCommonProp::HasFrame) || dragged) {
        const RectValue f = FrameOf(holder);
        AddGRect(graph, f.x, f.y, f.width, f.height, &gd::None);
    } else {
        PointValue pen = TextPos(holder);
        for (const std::string& line : d->lines) {
            const std::string drawn = DrawnLine(line);
            const RectValue r = MeasureLine(d, drawn, pen);
            // An empty line gets a rectangle of no width but still moves the pen down by its full
            // height.
            AddGRect(graph, r.x, r.y, drawn.empty() ? 0 : r.width, r.height, &gd::None);
            pen.y += r.height;
        }
    }
    if (!IsTied(obj)) return graph;
    const PointValue p = RTextLeaderPointOf(FrameOf(holder));
    // This graph also serves as the shape shown while dragging (see PickGraph's two slots), so the
    // leader is then a thin line and not the wide band used for picking.
    if (dragged) {
        Graph* leader = AddGVector(graph, 0, 0, p.x, p.y, &gd::None);
        SetGraphLineType(leader, 2);
        SetGraphLineWidth(leader, 18);
        return graph;
    }
    // A band 0.06 wide along the leader.
    const double a = std::fmod(std::atan2(-p.y, -p.x) + kPi / 2 + 2 * kPi, 2 * kPi);
    // Half the band's width, at right angles to the leader. For a leader to (1, 0) the angle is 3
    // pi / 2 and side is (0, -0.03), so the band runs through (0, 0.03), (0, -0.03), (1, -0.03),
    // (1, 0.03) and back. The corners go round in order; swapping two of them would cross the
    // outline.
    const PointValue side = MakePoint(0.03 * std::cos(a), 0.03 * std::sin(a));
    Graph* band = AddGPath(graph, -side.x, -side.y, 1, &gd::None);
    GPathLineTo(band, side);
    GPathLineTo(band, AddPoint(p, side));
    GPathLineTo(band, SubPoint(p, side));
    GPathLineTo(band, MakePoint(-side.x, -side.y));
    return graph;
}

// Installed in both the pick slot and the animate-shape slot; MakeRTextPickGraph tells the two
// uses apart by asking whether the object is animating.
Graph* PickGraph(Snapper* obj) { return MakeRTextPickGraph(obj, obj); }

Graph* MakeRTextGraph2(const PropertyHolder* holder, const Snapper* obj)
{
    Graph* graph = NewGraph();
    // The second graph is the pick shape under a parent of its own, so what it covers and what can
    // be picked agree.
    AppendGraph(graph, MakeRTextPickGraph(holder, obj));
    return graph;
}

Snap* MakeRTextSnaps(Snap* previous, RectValue frame, PointValue textPos)
{
    auto* handles = static_cast<SnapClass*>(GetClass("StdCommon", "QuenbyTextSnapClass"));
    // Without the class layer (a package loaded on its own) there are no snap classes to make
    // snaps of.
    if (!handles || !GetBasicSnapClass()) return previous;
    // A reshape makes the three snaps in the same order as a first build, each given the one
    // before it, and returns the head already held. Keep the order and number alike for both
    // cases.
    if (previous) BeginSnapReshape(previous);
    // Despite its name this snap sits at the middle of the frame's left edge. A frame at (-0.05,
    // -0.05) that is 0.2 high puts it at (-0.05, 0.05).
    Snap* center = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, frame.x,
                             frame.y + frame.height / 2, kPi, nullptr, &zn::center);
    PutSnapShowSymbol(center, 1);
    Snap* text = NewSnapXY("StdCommon", handles, center, textPos.x, textPos.y, kPi,
                           &StdCommonSnap::QuenbyText, &StdCommonZname::QuenbyText);
    PutSnapZGroup(text, &StdCommonZgroup::QuenbyText);
    PutSnapShowSymbol(text, 1);
    // The label's origin, whose connection IsTied looks for. With a text offset of (0, 0) it
    // coincides with the text snap.
    Snap* origin = NewSnapXY("StdCommon", handles, text, 0, 0, kPi, &zt::Draw,
                             &StdCommonZname::QuenbyTextSnap);
    PutSnapShowSymbol(origin, 1);
    return previous ? previous : center;
}

// A text's centre is unnamed and carries nothing: its drawings were saved that way.
Attach* MakeTextCenterAttach(Snapper* obj) { return MakeCenterDrawAttach(obj, &zn::none, false); }

// Rebuilds everything derived from the record and the offset. Graphs come before snaps, so on a
// first build the label has no origin snap yet and is drawn without a leader. It neither erases
// nor redraws; Refresh and the callers see to that.
void Reshape(Snapper* obj)
{
    // Must live until the end of the function, as the graphs and the snap frame below share its
    // measurements.
    MeasuredLines measured;
    Graph* graph2 = MakeRTextGraph2(obj, obj);
    PutObjGraphs(obj, MakeRTextGraph(obj, obj), graph2);
    Snap* snaps = MakeRTextSnaps(obj->snap, MeasureRText(obj), TextPos(obj));
    // Only a first build stores the chain; later ones got back the head the object already holds.
    if (!obj->snap) PutObjSnaps(obj, snaps);
    Attach* attach = MakeTextCenterAttach(obj);
    if (!obj->attach) PutObjAttaches(obj, attach);
    InvalidateBoundBox(obj);
}

void Refresh(Snapper* obj)
{
    // Erasing and the grid flush come before Reshape because they concern the old shape, which the
    // rebuild replaces. Callers follow up with PutInGrid.
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    Reshape(obj);
}

void Select(Snapper* obj, PointValue p)
{
    // The parent goes first so that the dialog is refilled once the selection has been dealt with.
    Parent<void (*)(Snapper*, PointValue)>(kStdSelect)(obj, p);
    RefreshRTextDialog(obj);
}

void Deselect(Snapper* obj)
{
    Parent<void (*)(Snapper*)>(kStdDeselect)(obj);
    RTextDialogDeselected();
}

void Click2(Snapper*, PointValue) { OpenRTextDialogFocused(); }

void Enter(Snapper* obj, PointValue p)
{
    // A label without a record of its own would otherwise share the class's, so it gets a copy
    // before font and height are set. The preferences are read again here because applying the
    // dialog can have changed them since the class was made.
    RTextData* own = CopyRTextData(GetRTextData(obj));
    if (own) {
        const int32_t face =
            HasPref("StdCommon", "RTextFont") ? GetPrefINT("StdCommon", "RTextFont") : 1;
        // Only the face is replaced; the style bytes stay. Font 0x01000001 with a preferred face
        // of 2 becomes 0x01000002.
        own->font = (own->font & 0xFFFF0000u) | (static_cast<uint32_t>(face) & 0xFFFF);
        own->height = HasPref("StdCommon", "RTextHeight") ? GetPrefREAL("StdCommon", "RTextHeight")
                                                          : kDefaultHeight;
        PutStructProp(obj, &StdCommonProp::RotatedText, reinterpret_cast<intptr_t>(own));
    }
    // The shape must reflect the new font and height before the parent's enter step uses it.
    ReshapeObj(obj);
    Parent<void (*)(Snapper*, PointValue)>(kStdEnter)(obj, p);
}

void Drop(Snapper* obj, PointValue p)
{
    // Read before the parent's drop, which can change the answer.
    const bool wasDropped = IsDropped(obj);
    Parent<void (*)(Snapper*, PointValue)>(kStdDrop)(obj, p);
    // The drop may have ended the label's life, so this is checked before obj is used further. A
    // label that was already dropped once is only being moved and does not open the dialog again.
    if (!IsFullyAlive(obj) || wasDropped) return;
    // Selecting comes before opening, because the dialog fills itself from the selected object and
    // selecting resets the flag that the focused opening sets.
    if (CanvasWindow* w = GetCurWindow()) SetWindowSelectObj(w, obj, FindSnap(obj, &zn::center));
    OpenRTextDialogFocused();
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // The offset is read before it is cleared, since MoveConnected needs it at the end: what the
    // text block gives up as offset is handed over as a move of the label itself.
    const PointValue p = TextPos(obj);
    PutPointProp(obj, &StdCommonProp::QuenbyTextPos, 0, 0);
    Parent<void (*)(Snapper*, Snapper*, Snap*)>(kSlotDisconnected)(obj, other, snap);
    MoveConnected(obj, p, 0);
}

// While a drawing is read, the read's own reshape step rebuilds and draws every label once more
// after all of them are loaded and tied: here it only gets its snaps and its place in the grid.
void Loaded(Snapper* obj)
{
    Refresh(obj);
    // Stores the position it already has; the call is there for its other effects, on the text
    // node and the bound box of the graph just rebuilt.
    PutRTextPos(obj, TextPos(obj));
    PutInGrid(obj);
    if (!HoldReadReshape(obj)) RedrawSnapper(obj, 0);
    Parent<void (*)(Snapper*)>(kStdLoaded)(obj);
}

void Rotated(Snapper* obj)
{
    Reshape(obj);
    // This parent slot can be empty, hence the test.
    if (auto rotated = Parent<void (*)(Snapper*)>(kStdRotated)) rotated(obj);
}

// Labels never snap to labels. A label takes the turn of what it is tied to, but its text never
// reads upside down: a corner or side facing left takes it half round, about the tied point.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // The refusal goes through the object's own don't-snap slot, and 0 reports that no snap took
    // place.
    if (placement && placement->attach && IsRTextObject(placement->attach->obj)) {
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)(obj, p);
        return 0;
    }
    // The placement is const, so the corrected angle goes into a copy that is passed on in its
    // place.
    SnapAngle upright = placement ? *placement : SnapAngle {};
    if (placement && placement->snap && placement->attach && placement->attach->obj) {
        const Attach* attach = placement->attach;
        const double other = attach->obj->rot;
        // The turn the snap would give (as the placement on the attach works it out).
        const double turn =
            std::fmod(placement->angle + 3 * kPi + other - placement->snap->rot, 2 * kPi);
        // A point that takes any turn offers the pointer's direction from it: a label there takes
        // the turn of what it is tied to instead, not the way the pointer came.
        double relative = IsAnyTurnPoint(attach) ? 0 : turn - other;
        // The limit works on the turn relative to the other object and may change it through the
        // pointer, so it has to run before the upright test.
        ObjSlot<void (*)(Snapper*, double*, double)>(obj, kStdLimitRot)(obj, &relative, 0);
        // Only the difference is added, so the parent's own calculation arrives at the upright
        // turn. With the other object at 0, an angle of pi and a snap at pi, turn is pi; if the
        // limit leaves it alone the upright turn is 0, and the angle becomes pi + 0 - pi = 0.
        upright.angle += UprightRTextTurn(other + relative) - turn;
    }
    // A null placement stays null for the parent instead of becoming a pointer to an empty one.
    return Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kLabelDoSnap)(
        obj, p, placement ? &upright : nullptr);
}

void AnimateText(Snapper* obj, PointValue p, double)
{
    // Brings the pointer into the label's coordinates: turned back about the origin, then taken
    // relative to it. For a label at (2, 1) turned by pi, the point (2, 2) becomes (0, -1).
    const PointValue local = SubPoint(RotatePoint(p, obj->p, -obj->rot), obj->p);
    AnimateReshaped(obj);
    PutRTextPos(obj, local);
    // The drag shape is built from the stored offset, so it can be reloaded only after
    // PutRTextPos.
    if (IsAnimating(obj)) ReloadAnimateShape(obj);
}

Graph* ToolboxShape(Snapper*)
{
    // A filled capital A standing on y = 0 with its top at negative y, and a thin bar across it.
    // It uses nothing from the object, so it is the same for every label.
    Graph* graph = NewGraph();
    Graph* a = AddGPath(graph, 0, 0, 1, &gd::None);
    for (PointValue q : {MakePoint(0.055, -0.05), MakePoint(0.38, -0.635), MakePoint(0.67, -0.05),
                         MakePoint(0.76, 0), MakePoint(0.49, 0), MakePoint(0.58, -0.05),
                         MakePoint(0.35, -0.55), MakePoint(0.065, -0.05), MakePoint(0.12, 0)})
        GPathLineTo(a, q);
    SetGraphFillColorIndex(a, 1);
    Graph* bar = AddGPath(graph, 0.16, -0.23, 1, &gd::None);
    for (PointValue q : {MakePoint(0.16, -0.235), MakePoint(0.48, -0.235), MakePoint(0.48, -0.23),
                         MakePoint(0.16, -0.23)})
        GPathLineTo(bar, q);
    SetGraphFillColorIndex(bar, 1);
    return graph;
}

void LabelEndAnimation(Snapper* obj, PointValue moved, double turned)
{
    // The drag stored a new offset without rebuilding the snaps here, so the label is brought up
    // to date before the parent finishes.
    Reshape(obj);
    Parent<void (*)(Snapper*, PointValue, double)>(kLabelEndAnimation)(obj, moved, turned);
}

void EndStretchAnimation(Snapper* obj, PointValue moved, double turned, void* stretch)
{
    Reshape(obj);
    Parent<void (*)(Snapper*, PointValue, double, void*)>(kStdEndStretchAnimation)(obj, moved,
                                                                                   turned, stretch);
}

void TextChanged(Snapper* obj)
{
    // The dialog calls this slot after storing a changed record. The grid entry and the redraw
    // come last so that they use the final shape.
    Refresh(obj);
    PutRTextPos(obj, TextPos(obj));
    Reshape(obj);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

intptr_t DrawingTypeChanged(Snapper* obj)
{
    PutZVisible(obj, 1);
    return Parent<intptr_t (*)(Snapper*)>(kStdDrawingTypeChanged)(obj);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // The rebuild of a label being read waits for the read's reshape step.
    if (!HoldReadReshape(obj)) {
        Refresh(obj);
        PutInGrid(obj);
        RedrawSnapper(obj, 0);
    }
    // A connection at either end switches both text snaps on and the centre off; a free label has
    // only its centre active. FindSnap may return null when no snaps could be made, hence the test
    // in the loop.
    const bool connected = IsSnapNameConnected(obj, &StdCommonZname::QuenbyText) ||
                           IsSnapNameConnected(obj, &StdCommonZname::QuenbyTextSnap);
    for (auto [name, on] : {std::pair<zname*, bool> {&StdCommonZname::QuenbyText, connected},
                            {&StdCommonZname::QuenbyTextSnap, connected},
                            {&zn::center, !connected}})
        if (Snap* s = FindSnap(obj, name)) PutSnapActive(s, on ? 1 : 0);
}

int32_t ToolboxSelectActive(Snapper* obj, void* data)
{
    auto parent = Parent<int32_t (*)(Snapper*, void*)>(kStdToolboxSelectActive);
    // An empty parent slot counts as 0, and any non-zero answer becomes 1.
    return parent && parent(obj, data) ? 1 : 0;
}

void RunSelectedClick2()
{
    // A menu callback receives no arguments, so the label is taken from the selection, not from
    // the object whose menu was opened.
    Snapper* obj = GetSelectObj();
    if (auto click2 = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdClick2)) click2(obj, obj->p);
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &RunSelectedClick2, nullptr));
    return 0;
}

// The tooltip buffer holds 200 bytes.
int32_t ToolTip(Snapper* obj, PointValue, char* buffer)
{
    if (!IsDeveloper() || !buffer) return 0;
    std::snprintf(buffer, 200, "obj %p %s\n", static_cast<void*>(obj), ObjClass(obj)->name);
    // The limit of the text without its terminator, returned whatever the length actually written.
    return 199;
}

Snap* FirstDropStretch(Snapper* obj, PointValue)
{
    // Gives the text snap and not the origin; null when the label has no snaps.
    return FindSnap(obj, &StdCommonZname::QuenbyText);
}

}  // namespace

// Makes the class and its defaults. The content, frame and offset properties must be stored before
// the graphs and snaps are built, because the builders read them from the class just as they do
// from an object.
void InitRTextClass()
{
    std::vector<std::string> lines;
    const char* word = GetRs("StdCommon", "Text");
    // Falls back to the English word when the resource is null or empty, so that the default label
    // has something to show and pick.
    lines.emplace_back(word && *word ? word : "Text");
    const int32_t face =
        HasPref("StdCommon", "RTextFont") ? GetPrefINT("StdCommon", "RTextFont") : 1;
    const double height = HasPref("StdCommon", "RTextHeight")
                              ? GetPrefREAL("StdCommon", "RTextHeight")
                              : kDefaultHeight;
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "RText", GetObjCursorClass(), nullptr, nullptr);
    gRTextClass = klass;
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 1, 0, MakePoint(0.1, 0.1));
    // This record is what GetRTextData yields for a label that has none of its own.
    PutStructProp(
        klass, &StdCommonProp::RotatedText,
        reinterpret_cast<intptr_t>(NewRTextData(&lines, height, face, 0, 0, MakeRgb(0, 0, 0))));
    PutProp(klass, &StdCommonProp::HasFrame,
            HasPref("StdCommon", "RTextHasFrame") ? GetPrefINT("StdCommon", "RTextHasFrame") : 0);
    PutPointProp(klass, &StdCommonProp::QuenbyTextPos, 0, 0);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutProp(klass, &StdCommonProp::HasArrow, 0);
    PutClassGraphs(klass, MakeRTextGraph(klass, nullptr), MakeRTextGraph2(klass, nullptr));
    // With no previous chain the snaps are new; if the snap classes are not loaded the builder
    // returns null.
    PutClassSnaps(klass, MakeRTextSnaps(nullptr, FrameOf(klass), MakePoint(0, 0)), 1.5,
                  MakeTextCenterAttach(nullptr));
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdDeselect, &Deselect);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kSlotDisconnected, &Disconnected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdRotated, &Rotated);
    SetStdSlot(klass, kLabelDoSnap, &DoSnap);
    SetStdSlot(klass, kStdAnimateText, &AnimateText);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kLabelAnimateShape, &PickGraph);
    SetStdSlot(klass, kLabelEndAnimation, &LabelEndAnimation);
    SetStdSlot(klass, kStdEndStretchAnimation, &EndStretchAnimation);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdTextChanged, &TextChanged);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kLabelToolTip, &ToolTip);
    SetStdSlot(klass, kLabelFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kSlotPickGraph, &PickGraph);
}

int32_t IsRTextObject(const Snapper* obj)
{
    // Accepts null, and tests that the object is alive before asking for its class.
    return obj && gRTextClass && IsFullyAlive(obj) && IsInstanceOf(gRTextClass, obj) ? 1 : 0;
}

RTextData* GetRTextData(const Snapper* obj) { return obj ? DataOf(obj) : nullptr; }

RectValue MeasureRTextLines(const RTextData* data, PointValue p, double)
{
    // The block starts at the first line's rectangle, is as wide as the widest non-empty line and
    // as high as all lines together. Every line is measured at p, so later lines add only their
    // size. The rotation is ignored: the result is in the label's unturned coordinates.
    double m = kMargin, w = 0, h = 0, x = 0, y = 0;
    bool first = true;
    // A null record acts as no lines and gives an empty rectangle at (0, 0) grown by the full
    // margin. Both branches yield a temporary vector, so the loop runs over a copy of the lines.
    for (const std::string& line : data ? data->lines : std::vector<std::string> {}) {
        const std::string drawn = DrawnLine(line);
        const RectValue r = MeasureLine(data, drawn, p);
        if (first) {
            x = r.x;
            y = r.y;
            first = false;
        }
        if (!drawn.empty() && r.width > w) w = r.width;
        h += r.height;
        m = r.height / 3;
    }
    // The margin is a third of the last line's height, at most 0.05: a height of 0.12 gives 0.04,
    // one of 0.3 gives 0.05.
    return GrowRect(MakeRect(x, y, w, h), std::min(m, kMargin));
}

RectValue MeasureRText(const Snapper* obj)
{
    return MeasureRTextLines(GetRTextData(obj), TextPos(obj), IsAlive(obj) ? obj->rot : 0);
}

PointValue RTextLeaderPointOf(RectValue f)
{
    // Corners and side middles in turn from the frame's (x, y) corner; the order decides ties.
    const PointValue candidates[] = {MakePoint(f.x, f.y),
                                     MakePoint(f.x + f.width / 2, f.y),
                                     MakePoint(f.x + f.width, f.y),
                                     MakePoint(f.x + f.width, f.y + f.height / 2),
                                     MakePoint(f.x + f.width, f.y + f.height),
                                     MakePoint(f.x + f.width / 2, f.y + f.height),
                                     MakePoint(f.x, f.y + f.height),
                                     MakePoint(f.x, f.y + f.height / 2)};
    PointValue best = candidates[0];
    double bestDistance = std::hypot(best.x, best.y);
    for (const PointValue& c : candidates) {
        const double d = std::hypot(c.x, c.y);
        // A later point must be nearer by more than rounding error, so equal distances keep the
        // earlier one and the leader does not jump between them. A frame at (-0.5, 0.3), 1 wide,
        // gives (0, 0.3).
        if (d < bestDistance - 1e-10) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

PointValue RTextLeaderPoint(const Snapper* obj) { return RTextLeaderPointOf(MeasureRText(obj)); }

double UprightRTextTurn(double rotation)
{
    // fmod keeps the sign of its argument, so a negative turn is moved up: -pi / 4 becomes 7 pi /
    // 4.
    double a = std::fmod(rotation, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    // Straight up the page (3 pi / 2) reads from the right, as drawings are read; straight down
    // and everything leftwards is turned.
    const bool readable = std::cos(a) > 1e-10 || std::fabs(a - 3 * kPi / 2) < 1e-10;
    // The tolerance sends pi / 2 to the turned side, since its computed cosine is tiny but not
    // exactly zero. So pi / 4 stays, pi becomes 0 and pi / 2 becomes 3 pi / 2.
    return readable ? a : std::fmod(a + kPi, 2 * kPi);
}

void PutRTextPos(Snapper* obj, PointValue p)
{
    // The property is stored even when there is no graph yet. Snaps, frame and leader are not
    // touched here; they follow at the next Reshape.
    PutPointProp(obj, &StdCommonProp::QuenbyTextPos, p.x, p.y);
    if (Graph* graph = GetObjGraph(obj))
        if (Graph* node = FindGraphById(graph, &gd::Text)) {
            // The cast relies on the id gd::Text being given only to nodes made by AddGRText, as
            // MakeRTextGraph does.
            auto* text = static_cast<GRText*>(node);
            text->position = p;
        }
    InvalidateBoundBox(obj);
}

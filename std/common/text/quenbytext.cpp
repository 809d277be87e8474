// The text label QuenbyText and its text handle.
#include "std/common/text/quenbytext.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/objbases.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

// Registers the text label with its handles and keeps its two graphs, handles and properties in
// step. The stored text, height and position lead: UpdateQuenbyTextGraphs copies them into both
// graphs, and PlaceQuenbyText then sets the handle, the leader's end and the pick band. A drag
// runs from HandleDrag through the label's animate-text slot back to PlaceQuenbyText, while
// UpdateQuenbyLeaderState shows or blanks the text by the handle's state. InitQuenbyTextSnapClass
// has to run before InitQuenbyTextClass, or the label gets no handles.
constexpr double kPi = 3.141592653589793;
// Half the width of the pick band, and also the leader length below which PlaceQuenbyText gives
// the leader line type 0.
constexpr double kBand = 0.05;

SnapperClass* CursorClass() { return GetObjCursorClass(); }

template <class Fn> Fn CursorSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(CursorClass())[slot]);
}

// The drawn graph and the pick graph use the same ids, so one lookup serves both. A missing graph
// or node gives null, which callers have to test.
Graph* TextNode(Graph* graph) { return graph ? FindGraphById(graph, &gd::Text) : nullptr; }
Graph* LeaderNode(Graph* graph) { return graph ? FindGraphById(graph, &gd::Vector) : nullptr; }

const char* LabelText(const Snapper* label)
{
    const char* text =
        reinterpret_cast<const char*>(GetPropOrNil(label, &StdCommonProp::QuenbyText));
    // Callers get an empty string rather than null, so the result can go straight into a text
    // node.
    return text ? text : "";
}

double LabelHeight(const Snapper* label)
{
    return GetRealPropOrZero(label, &StdCommonProp::QuenbyTextHeight);
}

// The band of the pick shape along the leader, 0.1 wide.
void SetQuenbyPickBand(Snapper* label, PointValue s, PointValue e)
{
    // Only the pick graph is built with this polygon; without it there is nothing to move.
    Graph* rect = GetObjGraph2(label) ? FindGraphById(GetObjGraph2(label), &gd::Rect) : nullptr;
    if (!rect) return;
    const double direction = IsSamePoint(s, e) ? 0 : GetPointAngle(e, s);
    const double t = std::fmod(direction + kPi / 2, 2 * kPi);
    const PointValue d = MakePoint(kBand * std::cos(t), kBand * std::sin(t));
    // The corners go round the outline, both at s and then both at e; swapping the last two would
    // cross the sides. From (0, 0) to (1, 0) they lie at y -0.05 and 0.05.
    PutGPolygonPoint(rect, 0, SubPoint(s, d));
    PutGPolygonPoint(rect, 1, AddPoint(s, d));
    PutGPolygonPoint(rect, 2, AddPoint(e, d));
    PutGPolygonPoint(rect, 3, SubPoint(e, d));
}

void SetLeaderType(Snapper* label, int32_t type)
{
    if (Graph* leader = LeaderNode(GetObjGraph(label))) SetGraphLineType(leader, type);
}

PointValue LeaderEndOf(Snapper* label)
{
    Graph* leader = LeaderNode(GetObjGraph(label));
    return leader ? GetGVectorPoint(leader, 1) : MakePoint(0, 0);
}

void ShowText(Snapper* label, const char* text)
{
    // Writes into the graphs only. The property keeps the text, so a label blanked with "" can
    // show it again later.
    for (Graph* graph : {GetObjGraph(label), GetObjGraph2(label)})
        if (Graph* node = TextNode(graph)) PutGTextString(node, text);
}

void Refresh(Snapper* label, void (*work)(Snapper*))
{
    RefreshObj(label, [&] { work(label); });
}

void PlaceAtStoredPos(Snapper* label)
{
    PlaceQuenbyText(label, GetPointPropOrZero(label, &StdCommonProp::QuenbyTextPos));
}

void LoadedRefresh(Snapper* label)
{
    // This order matters for a label without a text property of its own: the first call saves the
    // text found in its graph as the property. The other way round, the graph's text would be
    // overwritten from the property lookup before it was saved.
    UpdateQuenbyLeaderState(label);
    UpdateQuenbyTextGraphs(label);
}

// ---- The text handle ----

Snap* TextHandle(Snapper* label) { return FindSnap(label, &StdCommonZname::QuenbyText); }
Snap* AnchorSnap(Snapper* label) { return FindSnap(label, &StdCommonZname::QuenbyTextSnap); }
bool IsTextHandle(const Snap* s) { return GetSnapName(s) == &StdCommonZname::QuenbyText; }

void HandlePress(Snap* s, PointValue)
{
    Snapper* o = s->obj;
    // Both ties are broken before the animation starts, so that the text can move freely;
    // HandleRelease mends the same two.
    BreakConnectAt(o, 0, &StdCommonZgroup::QuenbyText);
    if (Snap* anchor = AnchorSnap(o)) BreakSnapConnect(o, anchor);
    BeginAnimationAt(o, MakePoint(0, 0), o->rot, s);
}

void HandleDrag(Snap* s, PointValue p)
{
    // The anchor handle shares this class but does not move the text.
    if (!IsTextHandle(s)) return;
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue, double)>(s->obj, kStdAnimateText))
        animate(s->obj, p, s->obj->rot);
}

void HandleRelease(Snap* s, PointValue p)
{
    // The object is fetched first and checked again after the basic release, which may end its
    // life; nothing is mended or redrawn on a dead object.
    Snapper* o = s->obj;
    if (IsAnimating(o)) EndAnimationOn(o, s);
    if (auto release = reinterpret_cast<void (*)(Snap*, PointValue)>(
            SnapClassSlots(GetBasicSnapClass())[kSnapDragRelease]))
        release(s, p);
    if (!IsAlive(o)) return;
    MendConnectAt(o, 0, &StdCommonZgroup::QuenbyText);
    if (Snap* anchor = AnchorSnap(o)) MendSnapConnect(o, anchor);
    RedrawGroupArea(o, 1);
}

void HandleClick(Snap* s, PointValue p)
{
    if (auto click = reinterpret_cast<void (*)(Snap*, PointValue)>(
            SnapClassSlots(GetBasicSnapClass())[kSnapClick]))
        click(s, p);
    // The basic click has run by now. For a living label the text handle goes on to the prototype
    // slot, where LabelAnimatePrototype brings the leader and text into line with the handle's
    // state.
    if (!IsTextHandle(s) || !IsAlive(s->obj)) return;
    if (auto proto = ObjSlot<void (*)(Snapper*, PointValue, double)>(s->obj, kStdAnimatePrototype))
        proto(s->obj, p, s->obj->rot);
}

void HandleCursor(Snap*) { PutCursorMode(kCursorModeOrigo); }

// ---- The label's slots ----

void LabelSelect(Snapper* obj, PointValue p)
{
    CursorSlot<void (*)(Snapper*, PointValue)>(kStdSelect)(obj, p);
    FollowQuenbyTextSelection(obj);
}

void LabelDeselect(Snapper* obj)
{
    if (auto deselect = CursorSlot<void (*)(Snapper*)>(kStdDeselect)) deselect(obj);
    // Null tells the follower that no label is selected any more.
    FollowQuenbyTextSelection(nullptr);
}

void LabelClick2(Snapper* obj, PointValue)
{
    // A label whose EnableTextChangePopup is unset or 0 does not open the dialog; the class
    // default is 1.
    if (IsAnimating(obj) || !GetPropOrNil(obj, &StdCommonProp::EnableTextChangePopup)) return;
    OpenStdCommonDialog("QuenbyText");
}

void LabelEnter(Snapper* obj, PointValue p)
{
    // The graphs get the stored text first. The call then goes on to ObjCenterClass's enter slot,
    // not to that of the cursor class the label is built on.
    UpdateQuenbyTextGraphs(obj);
    if (auto enter = ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "ObjCenterClass", kStdEnter))
        enter(obj, p);
}

void LabelLoaded(Snapper* obj) { Refresh(obj, &LoadedRefresh); }

// Undo and redo give the label its stored text and height back; its graphs follow them.
void LabelStateChanged(Snapper* obj)
{
    if (auto parent = CursorSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    Refresh(obj, &UpdateQuenbyTextGraphs);
}

void LabelRotated(Snapper* obj)
{
    // Nothing is placed anew during an animation. Afterwards the leader's end has to be computed
    // again, because it depends on the label's turn.
    if (IsAnimating(obj)) return;
    Refresh(obj, &PlaceAtStoredPos);
}

void LabelAnimatePrototype(Snapper* obj, PointValue, double)
{
    Refresh(obj, &UpdateQuenbyLeaderState);
}

void LabelAnimateText(Snapper* obj, PointValue p, double)
{
    // Turns the drawing point into the label's own coordinates, in which the text position is
    // stored. With the label at (2, 1) turned by pi, the point (5, 3) becomes (-3, -2).
    const PointValue local = SubPoint(RotatePoint(p, obj->p, -obj->rot), obj->p);
    AnimateReshaped(obj);
    PlaceQuenbyText(obj, local);
    // The animation's shape is reloaded after the text has been placed, or it would still show the
    // old position.
    if (IsAnimating(obj)) ReloadAnimateShape(obj);
}

void LabelEndStretch(Snapper* obj, PointValue moved, double turned, void* stretch)
{
    // The leader and text are brought up to date before the parent ends the stretch.
    Refresh(obj, &UpdateQuenbyLeaderState);
    if (auto end =
            CursorSlot<void (*)(Snapper*, PointValue, double, void*)>(kStdEndStretchAnimation))
        end(obj, moved, turned, stretch);
}

// Tied at a point that takes any turn (a room marker's corner), the label takes the turn of what
// it is tied to rather than the way the pointer came to the point.
int32_t LabelDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    SnapAngle tied = placement ? *placement : SnapAngle {};
    // The copy is changed because the placement is const. The label faces the snap: a snap turned
    // by 3 pi/2 gives 5 pi/2, brought back to pi/2. Without a placement the parent gets null, as
    // it was given.
    if (placement && placement->snap && IsAnyTurnPoint(placement->attach))
        tied.angle = std::fmod(placement->snap->rot + kPi, 2 * kPi);
    return CursorSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap)(
        obj, p, placement ? &tied : nullptr);
}

void LabelTextChanged(Snapper* obj, const char* text, double height)
{
    ChangeQuenbyText(obj, text, height);
}

void RunSelectedClick2()
{
    // The menu calls this without an object, so it works on the selected one, through the object's
    // own slot so that a derived class's double click is used.
    Snapper* obj = GetSelectObj();
    if (auto click2 = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdClick2)) click2(obj, obj->p);
}

intptr_t LabelContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &RunSelectedClick2, nullptr));
    return 0;
}

void RefreshLoadedLabel(Snapper* obj, int32_t)
{
    // The hook also receives objects that are not labels, which are passed over.
    if (IsQuenbyText(obj)) Refresh(obj, &UpdateQuenbyLeaderState);
}

Graph* MakeLabelGraph(bool pick)
{
    Graph* graph = NewGraph();
    // Text, leader and band start empty at the origin; PlaceQuenbyText and the update functions
    // find them by id and fill them in.
    AddGText(graph, 0.12, "", 0, 0, 1, 0, 0, &gd::Text);
    Graph* leader = AddGVector(graph, 0, 0, 0, 0, &gd::Vector);
    SetGraphLineType(leader, 0);
    SetGraphLineWidth(leader, 18);
    if (pick) {
        Graph* band = NewGPolygonN(4, &gd::Rect);
        // The four points have to exist beforehand, since SetQuenbyPickBand moves points 0 to 3
        // and adds none.
        for (int i = 0; i < 4; i++) AddGPolygonPoint(band, MakePoint(0, 0));
        AppendGraph(graph, band);
    }
    return graph;
}

}  // namespace

Attach* MakeMultiSelectAttach(Attach* list)
{
    // With a list the existing attach is reshaped and the list itself returned; without one a new
    // attach is built for a class. The reshape opened here has to be closed below.
    if (list) BeginAttachReshape(list);
    Attach* attach = AttachPointXY(nullptr, &zn::none, 0, 0, &zt::MultiSelect);
    PutAttachZGroup(attach, &zg::center);
    PutAttachCarry(attach);
    if (list) EndAttachReshape();
    return list ? list : attach;
}

void InitQuenbyTextSnapClass()
{
    SnapClass* klass = NewSnapClass("StdCommon", "QuenbyTextSnapClass", GetBasicSnapClass());
    SetStdSnapSlot(klass, kSnapBeginStretch, &HandlePress);
    SetStdSnapSlot(klass, kSnapStretch, &HandleDrag);
    SetStdSnapSlot(klass, kSnapDragRelease, &HandleRelease);
    SetStdSnapSlot(klass, kSnapClick, &HandleClick);
    SetStdSnapSlot(klass, kSnapSetCursor, &HandleCursor);
}

// The toolbox picture: a tag with letters on it.
Graph* LabelToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    // A tag 0.32 high whose right end runs to a point at x 0.95; ending the path closes the left
    // side.
    Graph* tag = AddGPath(graph, 0, -0.32, 1, &gd::None);
    for (PointValue q :
         {MakePoint(0.78, -0.32), MakePoint(0.95, -0.16), MakePoint(0.78, 0), MakePoint(0, 0)})
        GPathLineTo(tag, q);
    EndGPath(tag, 1);
    SetGraphFillColor(tag, MakeRgb(255, 243, 180));
    SetGraphLineColor(tag, MakeRgb(90, 80, 40));
    AddGText(graph, 0.22, "Abc", 0.08, -0.26, 1, 0, 0, &gd::None);
    return graph;
}

void InitQuenbyTextClass()
{
    // The first graph is the drawn one, the second the pick shape with the band.
    SnapperClass* klass = NewSnapperClass("StdCommon", "QuenbyText", CursorClass(),
                                          MakeLabelGraph(false), MakeLabelGraph(true));
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 1, 0, MakePoint(0.1, 0.1));
    PutPointProp(klass, &StdCommonProp::QuenbyTextPos, 0, 0);
    PutStrProp(klass, &StdCommonProp::QuenbyText, "Text");
    PutRealProp(klass, &StdCommonProp::QuenbyTextHeight, 0.132);
    PutProp(klass, &StdCommonProp::EnableTextChangePopup, 1);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    // Without the handles' class (a start without the class layer) the label has no handles.
    auto* handles = static_cast<SnapClass*>(GetClass("StdCommon", "QuenbyTextSnapClass"));
    Snap* text = handles ? NewSnapXY("StdCommon", handles, nullptr, 0, 0, 0,
                                     &StdCommonSnap::QuenbyText, &StdCommonZname::QuenbyText)
                         : nullptr;
    if (text) {
        PutSnapShowSymbol(text, 1);
        // HandlePress and HandleRelease break and mend the connection by this group.
        PutSnapZGroup(text, &StdCommonZgroup::QuenbyText);
        // The anchor is chained to the text handle, so text stays the head of the list and brings
        // both handles into the class.
        Snap* anchor = NewSnapXY("StdCommon", handles, text, 0, 0, 0, &zt::Draw,
                                 &StdCommonZname::QuenbyTextSnap);
        if (anchor) PutSnapShowSymbol(anchor, 1);
    }
    PutClassSnaps(klass, text, 0.9, MakeMultiSelectAttach(nullptr));
    SetStdSlot(klass, kStdSelect, &LabelSelect);
    SetStdSlot(klass, kStdDeselect, &LabelDeselect);
    SetStdSlot(klass, kStdClick2, &LabelClick2);
    SetStdSlot(klass, kStdEnter, &LabelEnter);
    SetStdSlot(klass, kStdLoaded, &LabelLoaded);
    SetStdSlot(klass, kStdUpdateStateChange, &LabelStateChanged);
    SetStdSlot(klass, kStdRotated, &LabelRotated);
    SetStdSlot(klass, kStdAnimatePrototype, &LabelAnimatePrototype);
    SetStdSlot(klass, kStdAnimateText, &LabelAnimateText);
    SetStdSlot(klass, kStdEndStretchAnimation, &LabelEndStretch);
    SetStdSlot(klass, kStdTextChanged, &LabelTextChanged);
    SetStdSlot(klass, kStdDoSnap, &LabelDoSnap);
    SetStdSlot(klass, kStdGetContextMenu, &LabelContextMenu);
    SetStdSlot(klass, kStdToolboxShape, &LabelToolboxShape);
    if (IsDeveloper()) PutAfterLoadHook(&RefreshLoadedLabel);
}

int32_t IsQuenbyText(const Snapper* obj)
{
    auto* klass = GetClass("StdCommon", "QuenbyText");
    // Null, dead and classless objects are sorted out before the instance test, and an
    // unregistered class gives 0.
    return obj && IsAlive(obj) && obj->klass && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

PointValue QuenbyLeaderEndFor(PointValue p, double ascent, double descent, double tw, double th,
                              double margin, double rot)
{
    // Offsets are turned back by the label's rotation about p. The label's own turn then cancels
    // this, so the four candidates lie above, below and beside the text along the drawing's axes.
    auto at = [&](double dx, double dy) {
        return RotatePoint(MakePoint(p.x + dx, p.y + dy), p, -rot);
    };
    const PointValue below = at(tw / 2, descent + margin);
    // The ascent counts by its size, whatever its sign; the descent is used as it comes.
    const PointValue above = at(tw / 2, -(std::fabs(ascent) + margin));
    const PointValue left = at(-margin, descent - th / 2);
    const PointValue right = at(tw + margin, descent - th / 2);
    const PointValue origin = MakePoint(0, 0);
    auto d = [&](PointValue q) { return GetDistance(origin, q); };
    // The candidate nearest the origin, where the leader starts, wins; on a tie above beats below,
    // right beats left and a side beats both. For p (1, 0), ascent 0.1, descent 0.03, a text 0.6
    // by 0.13, margin 0.02 and no turn, left at (0.98, -0.035) is nearest.
    const PointValue upDown = d(above) <= d(below) ? above : below;
    const PointValue side = d(right) <= d(left) ? right : left;
    return d(side) <= d(upDown) ? side : upDown;
}

PointValue QuenbyLeaderEnd(Snapper* label, PointValue p)
{
    Graph* text = TextNode(GetObjGraph(label));
    if (!text) return p;
    // The label's own view decides the scale, then the current one, and without either a screen at
    // 1:50.
    View* view = GetObjView(label) ? GetObjView(label) : GetCurView();
    const double scale = view ? GetViewZoom(view) : GetGraphTextScreenPixelsPerMeter() / 50;
    double ascent = 0, descent = 0;
    GetGraphTextMetrics(text, scale, &ascent, &descent);
    const RectValue box = GetGraphTextRect(p, text, scale);
    // The gap between text and leader is a fifth of the handle size and grows with the snap size
    // factor.
    const double margin = GetSnapSizeFactor() * kSnapHandleSize / 5;
    return QuenbyLeaderEndFor(p, ascent, descent, box.width, box.height, margin, label->rot);
}

void PlaceQuenbyText(Snapper* label, PointValue p)
{
    // The position is stored first, so a later refresh through PlaceAtStoredPos comes back to the
    // same place.
    PutPointProp(label, &StdCommonProp::QuenbyTextPos, p.x, p.y);
    for (Graph* graph : {GetObjGraph(label), GetObjGraph2(label)})
        if (Graph* node = TextNode(graph)) PutGTextPos(node, p);
    PutSnapPos2(label, &StdCommonZname::QuenbyText, p);
    // Measured from the text node, so its string and height must already be the current ones.
    const PointValue e = QuenbyLeaderEnd(label, p);
    for (Graph* graph : {GetObjGraph(label), GetObjGraph2(label)})
        if (Graph* leader = LeaderNode(graph)) PutGVectorPoint(leader, 1, e);
    SetQuenbyPickBand(label, MakePoint(0, 0), e);
    // A leader of 0.03 gets line type 0, one of 0.4 gets type 2.
    SetLeaderType(label, GetDistance(MakePoint(0, 0), e) < kBand ? 0 : 2);
    InvalidateBoundBox(label);
}

void UpdateQuenbyTextGraphs(Snapper* label)
{
    for (Graph* graph : {GetObjGraph(label), GetObjGraph2(label)})
        if (Graph* node = TextNode(graph)) {
            PutGTextString(node, LabelText(label));
            PutGTextHeight(node, LabelHeight(label));
        }
    // Placing comes last because the leader's end depends on the width of the text just set.
    PlaceAtStoredPos(label);
}

void UpdateQuenbyLeaderState(Snapper* label)
{
    Graph* text = TextNode(GetObjGraph(label));
    // A label that has no text of its own takes over what its graph shows. An empty graph text is
    // not stored, so a blanked label does not lose its text this way.
    if (!HasOwnProp(label, &StdCommonProp::QuenbyText) && text && GetGText(text) && *GetGText(text))
        PutStrProp(label, &StdCommonProp::QuenbyText, GetGText(text));
    Snap* handle = TextHandle(label);
    if (!handle) return;
    const int32_t state = GetSnapState(handle);
    // State 1 shows the text and lays the band along the leader as it stands; state 3 with at
    // least one connection blanks the text and collapses the band. In other cases the label stays
    // as it is.
    if (state == 1) {
        SetLeaderType(label, 2);
        ShowText(label, LabelText(label));
        SetQuenbyPickBand(label, MakePoint(0, 0), LeaderEndOf(label));
    } else if (state == 3 && CountConnects(label) > 0) {
        SetLeaderType(label, 0);
        ShowText(label, "");
        SetQuenbyPickBand(label, MakePoint(0, 0), MakePoint(0, 0));
    }
}

void ChangeQuenbyText(Snapper* label, const char* text, double height)
{
    for (Graph* graph : {GetObjGraph(label), GetObjGraph2(label)})
        if (Graph* node = TextNode(graph)) {
            // A null text is taken as empty, here and in the property.
            PutGTextString(node, text ? text : "");
            PutGTextHeight(node, height);
        }
    PutStrProp(label, &StdCommonProp::QuenbyText, text ? text : "");
    PutRealProp(label, &StdCommonProp::QuenbyTextHeight, height);
    // The position stays as stored, but the new width or height moves the leader's end, so the
    // label is placed again.
    Refresh(label, &PlaceAtStoredPos);
}

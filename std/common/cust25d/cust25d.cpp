// Custom 2.5D boxes.
#include "std/common/cust25d/cust25d.h"

#include <cmath>
#include <limits>

#include "kernel/basic/hash.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Draws a custom box as three projected faces and lets it hang on the 2.5D attach lines of other
// objects. Two helpers stand behind a box: a hidden source that gives its measures and its message
// dialog, and a property object, joined to the box's center attach at the first drop, that is
// selected in its place. While the box is dragged, Animate stores the nearest line's type, angle
// and alignment as properties, and Reshape rebuilds graph and snap from them. The functions here
// fill class slots, and many go on to the parent class through Parent.
const double kPi = std::acos(-1.0);

// Fn must be the function type that belongs to the slot number. The result can be null, so every
// caller tests it before the call.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

double Real(Snapper* obj, property* symbol) { return GetRealPropOrZero(obj, symbol); }

// Falls back to 2, which Cust25DFirstY treats as centred on the line.
int32_t Alignment(Snapper* obj)
{
    return HasProp(obj, &StdCommonProp::Cust25DAlign)
               ? static_cast<int32_t>(GetProp(obj, &StdCommonProp::Cust25DAlign))
               : 2;
}

// The property holds a symbol's address as an integer, so it means something only within the
// running process. A null object, as used for the class's own snap, has no type.
EnumSym AttachType(Snapper* obj)
{
    return obj ? reinterpret_cast<EnumSym>(GetProp(obj, &StdCommonProp::Cust25DAttachType))
               : nullptr;
}

// Looked up from the standard package, which falls back to the kernel's.
SnapClass* BasicSnapClass()
{
    ClassRecord* klass = GetClass("StdCommon", "BasicSnapClass");
    if (!klass) klass = GetClass("ZR", "BasicSnapClass");
    return static_cast<SnapClass*>(klass);
}

// One face: a closed filled path of the rectangle, placed at the projected offset and drawn
// turned by the rotation about it.
void Face(Graph* graph, ProjectionContext* c, double x, double y, double z, double a, double b,
          double width, double depth)
{
    // The corner is projected with no rotation, so that the turn given by a and b moves the face
    // about this corner and not the corner itself.
    SetProjectionRotation(c, 0, 0, 0);
    SetProjectionOffset(c, x, y, z);
    PointValue origin;
    ProjectPoint(&origin, 0, 0, 0, c);
    // The path already sits at the projected corner; an offset left in place would shift the
    // rectangle a second time.
    SetProjectionOffset(c, 0, 0, 0);
    SetProjectionRotation(c, a, b, 0);
    Graph* path = AddGPath(graph, origin.x, origin.y, 1, &gd::None);
    AddProjectedRect(path, 0, 0, 0, width, depth, 1, c);
    SetGraphLineType(path, 4);
    SetGraphFillColorIndex(path, 2);
    // All faces share one projection context, so it is handed back with neither rotation nor
    // offset.
    SetProjectionRotation(c, 0, 0, 0);
    SetProjectionOffset(c, 0, 0, 0);
}

Snap* MakeSnaps(Snap* previous, Snapper* obj)
{
    // With a previous snap the list is rebuilt in place, which is why Reshape can ignore the
    // returned snap.
    if (previous) BeginSnapReshape(previous);
    const double angle = obj && HasProp(obj, &StdCommonProp::Cust25DSnapRot)
                             ? NormalizeCust25DAngle(Real(obj, &StdCommonProp::Cust25DSnapRot))
                             : 3 * kPi / 2;
    // The zgroup lives on the snap class, which other snaps share: it is left as it is.
    return NewSnapXY("StdCommon", BasicSnapClass(), nullptr, 0, 0, angle, AttachType(obj),
                     &zn::center);
}

Attach* MakeAttaches(Attach* previous)
{
    if (previous) BeginAttachReshape(previous);
    // Carries the same type as the snap of the property object, the one that Drop connects here.
    Attach* attach = AttachPointXY(nullptr, &zn::center, 0, 0, &StdCommonSnap::Cust25D);
    AttachAngleXY(attach, 0, 0, kPi, nullptr);
    return attach;
}

void Reshape(Snapper* obj)
{
    // The box leaves the grid while its old bounds still hold and goes back in after they are
    // invalidated; otherwise the grid could keep it in cells it no longer covers.
    FlushGridObj(obj);
    // Two graphs are built because the object has two graph slots, and they must not share one
    // graph.
    PutObjGraphs(obj, BuildCustom25DGraph(obj), BuildCustom25DGraph(obj));
    MakeSnaps(obj->snap, obj);
    Attach* attaches = MakeAttaches(obj->attach);
    // Attaches that were already there have been rebuilt in place; only a new list has to be
    // handed over.
    if (!obj->attach) PutObjAttaches(obj, attaches);
    InvalidateBoundBox(obj);
    PutInGrid(obj);
}

// While the box follows the mouse it turns to the nearest 2.5D attach line.
void Animate(Snapper* obj, PointValue p)
{
    double angle = 0;
    PointValue point {0, 0};
    int32_t alignment = 0;
    Attach* line = FindNearestCust25DLine(GetObjView(obj), p, &angle, &point, &alignment);
    if (line) {
        const double snapAngle = Cust25DSnapAngle(angle);
        // The live snap is turned at once, and the same angle is stored below because Reshape
        // makes the snap again from the property.
        if (Snap* center = FindSnap(obj, &zn::center)) {
            center->rot = snapAngle;
            PutSnapNoDrag(center, 0);
            PutSnapNoStationary(center, 0);
        }
        PutProp(obj, &StdCommonProp::Cust25DAttachType, reinterpret_cast<intptr_t>(line->type));
        PutPointProp(obj, &StdCommonProp::Cust25DMove, point.x, point.y);
        PutRealProp(obj, &StdCommonProp::Cust25DSnapRot, snapAngle);
        // Compared before it is written: another alignment moves the whole outline across the
        // line, and only then is the animation told of a new shape.
        if (alignment != Alignment(obj)) {
            PutProp(obj, &StdCommonProp::Cust25DAlign, alignment);
            AnimateReshaped(obj);
        }
    } else {
        // Away from any line only the type is cleared; angle and alignment stay, so the box keeps
        // its last direction.
        PutProp(obj, &StdCommonProp::Cust25DAttachType, 0);
    }
    // Done before the parent's animation, so that the parent works with the new snap and outline.
    Reshape(obj);
    if (auto animate = Parent<void (*)(Snapper*, PointValue)>(kBasicAnimate)) animate(obj, p);
}

bool CenterSnapConnected(const Snapper* obj)
{
    Snap* center = FindSnap(obj, &zn::center);
    return center && GetSnapConnect(obj, center);
}

bool IsPropObj(const Snapper* obj)
{
    ClassRecord* klass = GetClass("StdCommon", "Cust25DPropObj");
    return klass && IsInstanceOf(klass, obj);
}

void UpdateNeighbours(Snapper* obj) { UpdateNeighborSnapPos(obj); }

void Loaded(Snapper* obj)
{
    if (auto loaded = Parent<void (*)(Snapper*)>(kStdLoaded)) loaded(obj);
    // The snap type was stored as the number it had in the run that saved it; the attach the box
    // sits on gives it again once the drawing is read.
    PutProp(obj, &StdCommonProp::Cust25DAttachType, 0);
    RebuildCust25DObj(obj);
    Snapper* hidden = GetCust25DHidden(obj);
    // Stored measures win; the source is measured only when width or depth is missing, and then
    // all five values are replaced. A width of 0.8 gives 0.4 for each of the two thicknesses.
    if (hidden && (!HasProp(obj, &zcs::width) || !HasProp(obj, &zcs::depth))) {
        const Cust25DBox box = MeasureCust25DSource(hidden);
        PutRealProp(obj, &zcs::width, box.Width());
        PutRealProp(obj, &zcs::depth, box.Depth());
        PutRealProp(obj, &zcs::height, box.Height());
        PutRealProp(obj, &zcs::UpThick, box.Width() / 2);
        PutRealProp(obj, &zcs::DownThick, box.Width() / 2);
    }
}

// The first drop makes the property object that keeps the source's properties in the drawing.
void Drop(Snapper* obj, PointValue p)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "Cust25DPropObj"));
    Attach* center = FindAttach(obj, &zn::center);
    // Asked before the parent's drop runs, which is how a first drop is told from a later move.
    // Without this test every move would make another property object.
    if (!IsDropped(obj) && klass && center) {
        Snapper* holder = NewSnapper(klass, GetObjLayer(obj));
        AutoInsertAtPos(holder, TransformAttach(obj, &zn::center), obj->rot);
        if (Snap* snap = FindSnap(holder, &zn::center))
            ConnectSnap(holder, obj, snap, GetAttachZGroup(center));
        if (Snapper* hidden = GetCust25DHidden(obj)) CopyPropsChecked(holder, hidden);
    }
    if (auto drop = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) drop(obj, p);
}

int32_t UpdateStateChange(Snapper* obj)
{
    auto parent = Parent<int32_t (*)(Snapper*)>(kStdUpdateStateChange);
    const int32_t answer = parent ? parent(obj) : 0;
    // A dead box or one not yet dropped gets the parent's answer and leaves its neighbours alone.
    if (!IsFullyAlive(obj) || !IsDropped(obj)) return answer;
    // A connected box answers 1 whatever the parent said; only a free one goes on to update its
    // neighbours, and not while a drawing is being loaded.
    if (CenterSnapConnected(obj)) return 1;
    if (!IsBinLoading()) UpdateNeighbours(obj);
    return answer;
}

void ShowMessage(Snapper* obj)
{
    Snapper* hidden = GetCust25DHidden(obj);
    auto own = hidden ? ObjSlot<void (*)(Snapper*)>(hidden, kStdShowMessage) : nullptr;
    if (own) {
        // The handler is called with the hidden source, so its dialog works on the source and not
        // on the box.
        own(hidden);
        return;
    }
    if (auto parent = Parent<void (*)(Snapper*)>(kStdShowMessage)) parent(obj);
}

// The property object takes the selection and the context menu of the box.
void Select(Snapper* obj, PointValue p)
{
    if (Snapper* holder = GetCust25DPropObj(obj)) {
        // The selection is moved first, so that the property object is already selected when its
        // own handler runs.
        SetSelectObj(holder, FindSnap(holder, &zn::center));
        if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(holder, kStdSelect))
            select(holder, p);
        return;
    }
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
}

void RightSelect(Snapper* obj, PointValue p)
{
    Snapper* holder = GetCust25DPropObj(obj);
    // Unlike Select, this has no way back to the parent: a box without a property object does
    // nothing here.
    if (!holder) return;
    SetSelectObj(holder, FindSnap(holder, &zn::center));
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(holder, kBasicRightSelect))
        select(holder, p);
}

// Onto a line at a free place; anywhere else the drag places it, a bounded number of levels deep.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // One counter serves all boxes, because dragging a box into place can lead back into this
    // function; 8 is the limit passed on.
    static int32_t depth = 0;
    Attach* attach = placement ? placement->attach : nullptr;
    if (!attach) return 0;
    if (!IsAttachLine(attach)) {
        CallDragPosLimited(obj, placement->point, attach, 8, &depth);
        return 0;
    }
    // Drops what is stored for this line before the search for a free place, which must not work
    // from old positions.
    InvalidateUpDown(attach->obj, GetAttachName(attach));
    int32_t noRoom = 0;
    // Starts as the wanted point, so that it has a value even if the search leaves it alone.
    PointValue at = placement->point;
    FindFreeAttachPos(obj, attach, placement->point, nullptr, nullptr, 4, 0, &noRoom, &at);
    if (noRoom) {
        if (auto dontSnap = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap))
            dontSnap(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, attach, placement->angle, at);
}

// Hung on another object, the box takes its layer.
void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    // The property object is left out: Drop creates it on the box's layer, so the layer follows
    // the box and not the other way round.
    if (!IsFullyAlive(obj) || !other || IsPropObj(other)) return;
    PutObjLayer(obj, GetObjLayer(other));
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    if (IsFullyAlive(obj) && IsDropped(obj) && !IsBinLoading()) UpdateNeighbours(obj);
}

// A box never placed is discarded; the next box of the same source follows.
void AfterRelease(Snapper* obj)
{
    // Neighbours are updated while the box is still alive. A box whose center snap is connected
    // counts as placed even if it was never dropped.
    if (IsFullyAlive(obj) && !IsDropped(obj) && !CenterSnapConnected(obj)) {
        UpdateNeighbours(obj);
        PutInDeadpool(obj, 1);
    }
    ContinueCustom25DChain();
    // Asked again because the box may have gone to the dead pool a few lines above.
    if (IsFullyAlive(obj)) UpdateStateChange(obj);
}

void Release(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdRelease)) parent(obj, p);
    AfterRelease(obj);
}

void DragRelease(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDragRelease)) parent(obj, p);
    AfterRelease(obj);
}

void Exit(Snapper* obj, PointValue p)
{
    ForgetCust25DInsertSource();
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdExit)) parent(obj, p);
}

// In 3D the box stands where its attach point's owner puts it, moved along the line by the
// box's place on it.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snap* center = FindSnap(obj, &zn::center);
    Attach* attach = center ? FindMatchingAttach(obj, center) : nullptr;
    Snapper* owner = attach ? attach->obj : nullptr;
    // Without an owner the three coordinates are left as the caller set them.
    if (!owner) return;
    if (auto own =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(owner, kStdGetRef3DPos))
        own(owner, attach, x, y, z);
    if (!IsAttachLine(attach)) return;
    const PointValue first = GetAttachLineGlobal(attach).p1;
    const PointValue s = TransformObjPos(obj, center->p);
    // A box to the right on a level line moves along x by the plain distance: 1.5 further right
    // adds 1.5. In other directions the difference is projected back to plan x and y. The owner's
    // z is kept either way.
    if (std::fabs(first.y - s.y) < 1e-10 && s.x - first.x > 1e-10) {
        *x += std::hypot(s.x - first.x, s.y - first.y);
        return;
    }
    PointValue back;
    UnprojectPoint(&back, s.x - first.x, s.y - first.y, GetProjectionContext());
    *x += back.x;
    *y += back.y;
}

int32_t InDeadPool(Snapper* obj)
{
    // The hidden source goes with its box. It is recorded for undo before it is put away, and the
    // test for life keeps it from being deleted twice.
    if (Snapper* hidden = GetCust25DHidden(obj); hidden && IsFullyAlive(hidden)) {
        UndoDeleteObj(hidden);
        PutInDeadpool(hidden, 1);
    }
    auto parent = Parent<int32_t (*)(Snapper*)>(kStdInDeadPool);
    return parent ? parent(obj) : 0;
}

void PropObjReshape(Snapper* obj)
{
    FlushGridObj(obj);
    // Keep this rectangle equal to the one in InitCust25DPropObjClass, so that a reshaped object
    // matches its class.
    PutObjGraphs(obj, NewGRect(0, 0, 0.003, 0.002, &gd::None), NewGraph());
    InvalidateBoundBox(obj);
    PutInGrid(obj);
}

}  // namespace

Snapper* GetCust25DHidden(const Snapper* box)
{
    return box ? static_cast<Snapper*>(GetObjPropOrNil(box, &StdCommonProp::Cust25DObj)) : nullptr;
}

// Returns whatever live object is connected to the center attach, without checking its class, so
// nothing but the property object should be joined there.
Snapper* GetCust25DPropObj(const Snapper* box)
{
    Attach* center = box ? FindAttach(box, &zn::center) : nullptr;
    Snapper* other = center ? GetAttachConnect(box, center) : nullptr;
    return other && IsFullyAlive(other) ? other : nullptr;
}

double Cust25DBox::Width() const { return std::fabs(x1 - x0); }
double Cust25DBox::Depth() const { return std::fabs(y1 - y0); }
double Cust25DBox::Height() const { return std::fabs(z1 - z0); }

Cust25DBox Cust25DBoxOfBounds(const double minimum[3], const double maximum[3])
{
    // A minimum above its maximum means that nothing was measured. The box then gets a stand-by
    // size of 0.1 by 0.1 and a height of 0.8.
    if (minimum[0] > maximum[0] || minimum[1] > maximum[1] || minimum[2] > maximum[2])
        return Cust25DBox {-0.2, -0.2, 0, -0.1, -0.1, 0.8};
    // x and y stay where they were, but the bottom is moved to 0: z from 0.5 to 2.5 becomes 0 to
    // 2.
    return Cust25DBox {minimum[0], minimum[1], 0,
                       maximum[0], maximum[1], std::fabs(maximum[2] - minimum[2])};
}

double NormalizeCust25DAngle(double angle)
{
    const double full = 2 * kPi;
    // fmod keeps the sign of its first argument, so four turns are added first. For -pi/2 that
    // makes 7.5 pi, which leaves 1.5 pi. Angles down to minus four turns are covered this way.
    if (angle < 0 || angle >= full) angle = std::fmod(angle + 4 * full, full);
    return angle;
}

// The snap looks against the direction of the line: a line at pi/2 gives 3 pi/2, the default used
// for a box that has met no line.
double Cust25DSnapAngle(double lineAngle) { return NormalizeCust25DAngle(lineAngle + kPi); }

double Cust25DFirstY(double depth, int32_t alignment)
{
    // With a depth of 0.6, alignment 1 spans y from 0 to 0.6, alignment 3 from -0.6 to 0, and any
    // other value from -0.3 to 0.3.
    const double c = alignment == 1 ? depth / 2 : alignment == 3 ? -depth / 2 : 0;
    return c - depth / 2;
}

Graph* BuildCustom25DGraph(Snapper* obj)
{
    Graph* graph = NewGraph();
    if (!obj) return graph;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const double y0 = Cust25DFirstY(d, Alignment(obj));
    ProjectionContext* c = GetProjectionContext();
    // Up is negative z here. All three faces start at -h, the level of the top, and the front and
    // side are flat rectangles turned by a quarter turn from there.
    Face(graph, c, -w / 2, y0, -h, 0, 0, w, d);            // the top
    Face(graph, c, -w / 2, y0 + d, -h, kPi / 2, 0, w, h);  // the front
    Face(graph, c, -w / 2, y0, -h, 0, -kPi / 2, h, d);     // the side
    return graph;
}

Attach* FindNearestCust25DLine(View* view, PointValue mouse, double* angle, PointValue* point,
                               int32_t* alignment)
{
    // The three results are written only together with a found line, so callers must set them
    // beforehand or test the returned attach.
    if (!view) return nullptr;
    HashTable* objects = NewHash(16);
    // The search square has a side of 1 with the mouse in its middle. It picks the objects; a line
    // of such an object may itself run further away.
    GetGridObjsInRect(view, objects, MakeRect(mouse.x - 0.5, mouse.y - 0.5, 1, 1));
    double best = std::numeric_limits<double>::max();
    Attach* found = nullptr;
    auto visit = [&](Snapper* obj) {
        auto offer = ObjSlot<Attach* (*)(Snapper*, PointValue*, int32_t*)>(obj, kBasicStd25DAttach);
        if (!offer) return;
        Attach* first = nullptr;
        // The slot is expected to hand out the object's lines in turn. The walk ends at null, at
        // an attach that is no line or when the first one comes round again; the guard stops a
        // walk that never gets back.
        for (int guard = 0; guard < 1000; guard++) {
            PointValue at {0, 0};
            int32_t align = 0;
            Attach* attach = offer(obj, &at, &align);
            if (!attach || !IsAttachLine(attach) || attach == first) break;
            if (!first) first = attach;
            const LineValue line = GetAttachLineGlobal(attach);
            double distance = 0;
            PointValue closest;
            GetSegmentClosest(mouse, line.p1, line.p2, &distance, &closest);
            // A line has to be nearer by more than rounding error, so of two equally near lines
            // the one visited first stays.
            if (distance < best - 1e-10) {
                best = distance;
                found = attach;
                *angle = std::atan2(line.p2.y - line.p1.y, line.p2.x - line.p1.x);
                *point = at;
                *alignment = align;
            }
        }
    };
    // mask is the last bucket's index, not the number of buckets, hence the <= in the loop.
    for (int b = 0; b <= objects->mask; b++)
        for (auto* e = static_cast<HashLink*>(objects->buckets[b]); e; e = e->next)
            visit(reinterpret_cast<Snapper*>(e->key));
    // Only the table is freed; the objects belong to the drawing, and the attach found belongs to
    // one of them.
    DeleteHash(objects);
    return found;
}

void InitCustom25DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", "Custom25D", parent, NewGraph(), NewGraph());
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    // With no object, MakeSnaps gives the class a snap with the default angle and no type; Animate
    // supplies the real ones for each box.
    PutClassSnaps(klass, MakeSnaps(nullptr, nullptr), 0.9, MakeAttaches(nullptr));
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    // Must agree with the fallback angle in MakeSnaps.
    PutRealProp(klass, &StdCommonProp::Cust25DSnapRot, 3 * kPi / 2);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &zp::IsCust25D, 1);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kBasicAnimate, &Animate);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kBasicRightSelect, &RightSelect);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdRelease, &Release);
    SetStdSlot(klass, kStdDragRelease, &DragRelease);
    SetStdSlot(klass, kStdExit, &Exit);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdInDeadPool, &InDeadPool);
    SetStdSlot(klass, kStdGetRefParts, &ListCustom25DParts);
    InstallCustom25DHooks();
}

void InitCust25DPropObjClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", "Cust25DPropObj", parent,
                                          NewGRect(0, 0, 0.003, 0.002, &gd::None), NewGraph());
    SetClassOwnGraphs(klass);
    Snap* snap = NewSnapXY("StdCommon", BasicSnapClass(), nullptr, 0, 0, 0, &StdCommonSnap::Cust25D,
                           &zn::center);
    // Switched off as a snap of its own; Drop joins it to the box directly through ConnectSnap.
    PutSnapActive(snap, 0);
    PutClassSnaps(klass, snap, 0.9, nullptr);
    // Only the reshape is replaced; the other slots stay as the parent class has them.
    SetStdSlot(klass, kStdReshape, &PropObjReshape);
}

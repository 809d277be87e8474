// The support base class of the series and the two-pass snapping of supports and cabinets.
#include "dravik/q5/class/snapper/support.h"

#include <cmath>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/common.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Supplies the base class for supports and the helpers that supports, cabinets and vertical
// accessories share while they are dragged onto a line. In a two-pass snap, a call with the flag
// at 0 saves the pointer, raises the flag and runs the object's drag step again at a shifted
// point. The snap made inside that nested step finds the flag at 1 and gets the line to hang on.
// Registered drag states are cleared when a support's drag begins or ends. A helper that returns
// no line has already done the refusing or the nested step, so its caller only has to return.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Q5SupportClass";

// The list is built at the first call, so a state can be registered at any time. It holds bare
// pointers and nothing takes one out again, so a registered state has to live as long as the
// program uses the list.
std::vector<Q5DragState*>& States()
{
    static std::vector<Q5DragState*> states;
    return states;
}

// Looks the slot up in the named parent class, not in the object's own class. A handler that went
// through the object's class would find itself again and recurse. The result can be null, which is
// why callers test it.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "Acc25DClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// The result depends on the rotation and offset the shared projection context has at this moment.
// Callers that need plain model coordinates call DravikQ5RestProjection first.
PointValue Project(double x, double y, double z)
{
    PointValue p {};
    ProjectPoint(&p, x, y, z, GetProjectionContext());
    return p;
}

// A support that draws into the plan has the plan object of its carrier drawn again.
void RefreshPlan(Snapper* obj, Snapper* other)
{
    if (!HasProp(obj, &DravikProp::Extra2d) || !other) return;
    if (Snapper* main = DravikGetRef0(other)) DravikQ5RebuildInPlace(main);
}

void SupportConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    RefreshPlan(obj, other);
}

void SupportDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    RefreshPlan(obj, other);
}

// The grab point in the middle of the footprint; a new drag starts with every first pass.
void SupportBeginAnimation(Snapper* obj, PointValue p)
{
    DravikQ5ResetDragStates();
    // The parent gets the point moved by half the width and half the depth: a press at (1, 2) on
    // an object 0.5 wide and 0.3 deep is passed on as (1.25, 2.15).
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(obj, MakePoint(p.x + Real(obj, &zcs::width) / 2, p.y + Real(obj, &zcs::depth) / 2));
}

void SupportEndAnimation(Snapper* obj, PointValue moved, double turned)
{
    DravikQ5ResetDragStates();
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
}

// The height above the foot of the carrier's LeftVert line, whichever line the support hangs on.
// Not hung: 0.
double SupportStandOn3Dz(Snapper* obj, PointValue)
{
    Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
    // The height is read from LeftVert below, so a carrier without that line counts as not hung.
    if (!carrier || !FindAttach(carrier, &DravikZname::LeftVert)) return 0;
    const PointValue q = InverseTransformObjPos(carrier, GetSnapGlobalPos(obj, &zn::left));
    const double y1 = GetAttachLinePos(carrier, &DravikZname::LeftVert).p1.y;
    // With the line starting at y1 = 0.2 and the snap at q.y = 1.0 in the carrier's frame, the
    // foot is at 0.0555 and the result is 0.9405.
    return q.y - (y1 - 0.1445) - 0.004;
}

// The carrier's reference position, half a gable and a millimetre in; not hung: left as given.
void SupportGetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
    if (!carrier || !x || !y || !z) return;
    // A carrier without this slot leaves the three values as the caller set them, and the offsets
    // below are still added. The caller therefore has to initialise them.
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, nullptr, x, y, z);
    *x += 0.0115;
    *y -= 0.001;
}

}  // namespace

int32_t DravikQ5IsSupportFilter(Snapper* obj) { return DravikQ5IsSupport(obj); }

void DravikQ5KeepDragState(Q5DragState* state)
{
    // Every first pass registers its state again, so a state already in the list must not be added
    // twice.
    for (Q5DragState* s : States())
        if (s == state) return;
    States().push_back(state);
}

void DravikQ5ResetDragStates()
{
    // Only the flag goes back. The saved point may stay, since the next first pass overwrites it
    // before raising the flag.
    for (Q5DragState* s : States()) s->second = 0;
}

PointValue DravikQ5FirstPassShift(const Attach* line)
{
    Snapper* main = line ? DravikGetRef0(line->obj) : nullptr;
    Snapper* left = main ? GetSnapNameConnect(main, &zn::left) : nullptr;
    // Only the x of this projection is used, to take out the sideways drift that half the
    // neighbour's depth causes in the picture. With a neighbour 0.5 wide and p.x = 0.04 the shift
    // is (-0.29, -0.183). Without a neighbour, or without a line, h is 0 and the origin is
    // projected.
    const PointValue p = Project(0, left ? Real(left, &zcs::depth) / 2 : 0, 0);
    const double h = left ? Real(left, &zcs::width) / 2 : 0;
    return MakePoint(-h - p.x, -0.183);
}

Attach* DravikQ5PlacementLine(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    if (line && IsAttachLine(line)) return line;
    // The refusal happens here, so a caller that gets null must not refuse a second time.
    DravikQ5Refuse(obj, p);
    return nullptr;
}

Attach* DravikQ5SecondPassLine(Snapper* obj, Q5DragState* state, PointValue p,
                               const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    // Null has two meanings for the caller: refused, or the first pass has just run the whole
    // nested step. In both cases nothing is left to do. The outer call enters with second = 0 and
    // returns null; the snap inside its nested step enters with second = 1 and gets the line.
    if (!line || state->second) return line;
    DravikQ5FirstPass(obj, state, p, line);
    return nullptr;
}

Attach* DravikQ5HungPassLine(Snapper* obj, Q5DragState* state, PointValue p,
                             const SnapAngle* placement, bool sideNeighbour)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* main = line ? DravikGetRef0(line->obj) : nullptr;
    // The line test comes first because the later tests work on the main object found through the
    // line. The side-neighbour test applies in both passes, the anti-gable test only in the
    // second, where the shifted point has settled the bay.
    if (!line || !IsAttachLine(line) || (sideNeighbour && DravikQ5StandsOnAnySideNeighbour(main)) ||
        (state->second && DravikQ5IsAntiGable(main))) {
        DravikQ5Refuse(obj, p);
        return nullptr;
    }
    if (state->second) return line;
    DravikQ5FirstPass(obj, state, p, line);
    return nullptr;
}

bool DravikQ5IsLine(const Attach* line, EnumSym name)
{
    return line && GetAttachName(line) == name;
}

void DravikQ5FirstPass(Snapper* obj, Q5DragState* state, PointValue p, const Attach* line)
{
    // Registered before the flag is raised, so DravikQ5ResetDragStates can reach the flag from the
    // moment it can be 1.
    DravikQ5KeepDragState(state);
    // The nested step sees only the shifted point, so the pointer's true place is kept here for
    // the second pass.
    state->saved = p;
    const PointValue shift = DravikQ5FirstPassShift(line);
    // The flag holds only inside the nested drag step, however that step ends.
    struct Guard {
        Q5DragState* s;
        ~Guard() { s->second = 0; }
    } guard {state};
    state->second = 1;
    // For a pointer at (2.0, 1.5) and a shift of (-0.29, -0.183) the nested step runs at (1.71,
    // 1.317). The call goes through the object's own class, so an overridden animate is the one
    // that runs.
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdAnimate))
        animate(obj, MakePoint(p.x + shift.x, p.y + shift.y));
}

void DravikQ5MainWallFlags(Snapper* main, int32_t* left, int32_t* right)
{
    *left = *right = 0;
    // Both outputs are already 0 here, so callers can use them without asking whether the object
    // was a shelf. Neither pointer may be null.
    if (!DravikQ5IsShelf(main)) return;
    GableInfo l {}, r {};
    DravikGetCommonGables(main, 0, &l, &r);
    DravikQ5GetWandSides(main, l.own, r.own, left, right);
}

int32_t DravikQ5IsWallRefused(Snapper* main, const Attach* line, int32_t anyLineOnRightWall)
{
    if (!DravikQ5IsShelf(main) || !line) return 0;
    int32_t wl = 0, wr = 0;
    DravikQ5MainWallFlags(main, &wl, &wr);
    const EnumSym name = GetAttachName(line);
    if ((name == &DravikZname::RightVert && wr) || (name == &DravikZname::LeftVert && wl)) return 1;
    // With only the right end on a wall, LeftVert is still allowed when anyLineOnRightWall is 0,
    // but refused when it is 1 and the carrier has a RightVert line.
    return anyLineOnRightWall && wr && FindAttach(line->obj, &DravikZname::RightVert) ? 1 : 0;
}

int32_t DravikQ5FreePlaceOnLine(Snapper* obj, Attach* line, UpDownFilter filter, AttachPosTest test,
                                PointValue* point)
{
    // The line's list of items has to be rebuilt before the search, or the search would judge the
    // room by neighbours as they stood earlier.
    InvalidateUpDown(line->obj, GetAttachName(line));
    int32_t noRoom = 0;
    PointValue at = *point;
    FindFreeAttachPos(obj, line, *point, filter, test, 4, 0, &noRoom, &at);
    // The caller's point changes only on success. After a 0 it still holds the place that was
    // asked for.
    if (noRoom) return 0;
    *point = at;
    return 1;
}

void DravikQ5AddArticle(Snapper* obj, Snapper* listed, const char* key, ItemList* list)
{
    DravikLookupItemArticle(listed ? listed : obj, key, 1.0, list);
}

void DravikQ5ReshapeDragged(Snapper* obj)
{
    // The drag shape is renewed only while a drag is running; the object itself is reshaped in
    // both cases.
    if (IsAnimating(obj)) AnimateReshaped(obj);
    ReshapeObj(obj);
}

void DravikQ5RebuildInPlace(Snapper* obj)
{
    if (!obj) return;
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

void DravikQ5Refuse(Snapper* obj, PointValue p)
{
    // Dispatched through the object's own class, so a class with its own dontSnap is refused in
    // its own way.
    if (auto dontSnap = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap))
        dontSnap(obj, p);
}

void DravikQ5RefuseNeeding(Snapper* obj, PointValue p, const char* what)
{
    DravikQ5Refuse(obj, p);
    DravikQ5NoteNeed(obj, what);
}

void DravikQ5NoteNeed(const Snapper* obj, const char* what)
{
    const SnapperClass* klass = obj ? ObjClass(obj) : nullptr;
    // A class named "TieHolder" with the text "Room" gives the key "TieHolderRoom". The joined
    // string lives only until this call returns.
    if (klass && klass->name && what) PutAnimateNeed((std::string(klass->name) + what).c_str());
}

PointValue DravikQ5Projected(double x, double y, double z) { return Project(x, y, z); }

void DravikQ5RestProjection()
{
    // The context is shared by everything that projects, so this also undoes what earlier drawing
    // code left in it.
    ProjectionContext* c = GetProjectionContext();
    SetProjectionRotation(c, 0, 0, 0);
    SetProjectionOffset(c, 0, 0, 0);
}

Snap* DravikQ5SupportSnap(Snap* list, double w, double h, EnumSym secondType)
{
    if (list) BeginSnapReshape(list);
    // The snap's place and its symbol's place are projected below, so a leftover rotation or
    // offset would shift both.
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* left = NewSnap(kPkg, klass, nullptr, Project(-w / 2, 0, 0), 3.141592653589793 / 2,
                         &DravikSnap::Q5ShelfLineV, &zn::left);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, Project(0, 0, h / 2));
    if (secondType) AddSnapType1(left, secondType);
    DravikQ5RestProjection();
    // A caller that passed a list gets the same head back; only a fresh build returns the new
    // snap.
    return list ? list : left;
}

SnapperClass* DravikQ5NewAccClass(const char* name, const char* parentPkg, const char* parent,
                                  bool keepSelectLayer)
{
    auto* base = static_cast<SnapperClass*>(GetClass(parentPkg, parent));
    SnapperClass* klass = NewSnapperClass(kPkg, name, base, nullptr, nullptr);
    // Class initialisers have to test for this null before they fill any slot.
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    if (!keepSelectLayer) PutClassSelectLayer(klass, 0);
    return klass;
}

void InitQ5SupportClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikMain", "Acc25DClass");
    if (!klass) return;
    // The four connect and animation handlers also call the parent's version. The two 3D handlers
    // replace it outright.
    SetStdSlot(klass, kStdConnected, &SupportConnected);
    SetStdSlot(klass, kStdDisconnected, &SupportDisconnected);
    SetStdSlot(klass, kStdBeginAnimation, &SupportBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &SupportEndAnimation);
    SetStdSlot(klass, kStdStandOn3Dz, &SupportStandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &SupportGetRef3DPos);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    // The colour has to exist while PutStructProp reads it, so it is deleted only afterwards.
    DravikDeleteColor(&chrome);
    PutClassMultiLayer2(klass, 1);
}

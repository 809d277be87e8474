/*
 * Makes, copies, finds, changes and frees snaps, which form a linked list per object and may be
 * joined in twin pairs. A newly made snap gets its own counted class record holding its name and
 * group; CopySnaps shares that record and duplicates types and properties, and FreeSnaps gives up
 * the share. After BeginSnapReshape the same creation calls overwrite the existing snaps in list
 * order instead of making new ones. Most setters act on both twins, while the active and current
 * state is set per snap.
 */
#include "kernel/core/snap/snap.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/basic/cellpool.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"

ZR_SOURCE_NAME("kernel/core/snap/snap");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEightPi = 25.132741228718345;

// The next snap to be overwritten while a reshape runs; null means that snaps are created. It
// moves on by one with each snap made and becomes null at the end of the list.
Snap* gReshape = nullptr;

// Every object copies its class's snaps and their type lists: a drawing's read makes tens of
// thousands of these records.
RecordPool<Snap> gSnapCells;
RecordPool<SnapTypeNode> gTypeCells;

// Walks the twin pair from the snap: a single snap alone.
template <class Fn> void ForTwins(Snap* snap, Fn fn)
{
    // Ends at a null twin or on coming back to the start, so it serves single snaps and pairs
    // alike.
    Snap* s = snap;
    do {
        fn(s);
        s = s->twin;
    } while (s && s != snap);
}

void PutFlag(Snap* snap, uint32_t flag, int32_t on)
{
    snap->flags = on ? (snap->flags | flag) : (snap->flags & ~flag);
}

// Cut to 32 bits for the %x of a message; it cannot be turned back into a pointer.
unsigned Address(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

const char* OwnerClassName(const Snapper* obj)
{
    return obj && obj->klass ? reinterpret_cast<ClassRecord*>(obj->klass)->name : "";
}

void FreeTypes(SnapTypeNode* node)
{
    while (node) {
        // The link is read before the cell goes back to the pool, which may hand it out again.
        SnapTypeNode* next = node->next;
        gTypeCells.Give(node);
        node = next;
    }
}

void AppendType(Snap* snap, EnumSym type)
{
    auto* node = static_cast<SnapTypeNode*>(gTypeCells.TakeZeroed());
    node->type = type;
    // Appending at the tail keeps the order in which the types were added, which CopySnaps carries
    // over to the copies.
    SnapTypeNode** tail = &snap->types;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
}

// A snap's own property table: a fresh holder around it so the property layer frees and copies
// the values by their types.
void FreeSnapProps(Snap* snap)
{
    if (!snap->props) return;
    PropertyHolder holder {nullptr, snap->props, 0};
    FreeProps(&holder);
    snap->props = nullptr;
}

IntHash* CopySnapProps(const Snap* snap)
{
    if (!snap->props) return nullptr;
    PropertyHolder source {nullptr, snap->props, 0};
    PropertyHolder copy {nullptr, nullptr, 0};
    CopyProps(&copy, &source);
    return copy.props;
}

// A snap's own record is one pooled cell: the record, its slots and the empty class name. Every
// read of a drawing makes thousands of these, each freed with the last snap holding it.
struct OwnSnapClass {
    // The record has to stay the first member: FreeOwnSnapClass gives the record's address back to
    // the pool as the address of the whole cell.
    SnapClass record;
    SnapMethod slots[kSnapClassSlots];
    char name[sizeof(void*)];
};

RecordPool<OwnSnapClass> gOwnCells;
int32_t gOwnClasses = 0;

// The package names own records carry, one copy each, kept for the program's run: there are as
// many as packages.
std::vector<char*> gPkgNames;

char* KeptPkgName(const char* pkgName)
{
    // The last answer is remembered, since consecutive snaps often come from one package. Growing
    // the vector does not move the strings, so the pointers given out stay valid.
    static char* last = nullptr;
    if (last && std::strcmp(last, pkgName) == 0) return last;
    for (char* name : gPkgNames)
        if (std::strcmp(name, pkgName) == 0) return last = name;
    gPkgNames.push_back(strdup(pkgName));
    return last = gPkgNames.back();
}

// The method slots and the name lie inside the cell and the package name is kept for the run, so
// none of them is freed here, unlike in FreeSnapClass.
void FreeOwnSnapClass(ClassRecord* record)
{
    auto* klass = static_cast<SnapClass*>(record);
    FreeProps(klass);
    if (klass->blockingTypes) DeleteSeq(klass->blockingTypes);
    gOwnClasses--;
    gOwnCells.Give(klass);
}

SnapClass* NewOwnSnapClass(const char* pkgName, const SnapClass* pattern)
{
    auto* cell = static_cast<OwnSnapClass*>(gOwnCells.TakeZeroed());
    SnapClass* klass = &cell->record;
    // The slots are copied by value, so a later change of the pattern's methods does not reach
    // this record. The parent is the pattern's parent, not the pattern itself.
    std::memcpy(cell->slots, pattern->methods, sizeof(cell->slots));
    klass->methods = cell->slots;
    klass->name = cell->name;
    klass->parent = pattern->parent;
    klass->inherit = &InheritSnapClass;
    klass->destroy = &FreeOwnSnapClass;
    klass->pkgName = KeptPkgName(pkgName ? pkgName : "");
    klass->snapName = &zn::none;
    klass->group = &zg::dflt;
    // The first share belongs to the snap being made. Classes from AllocSnapClass keep a count of
    // 0, by which holding and releasing pass them over.
    klass->shares = 1;
    gOwnClasses++;
    return klass;
}

void ReleaseOwnSnapClass(SnapClass* klass)
{
    // Only counted records are released; a registered class with count 0 is left alone, and so is
    // null.
    if (!klass || klass->shares <= 0) return;
    if (--klass->shares == 0) klass->destroy(klass);
}

}  // namespace

int32_t CountOwnSnapClasses() { return gOwnClasses; }

void HoldSnapClass(SnapClass* klass)
{
    if (klass && klass->shares > 0) klass->shares++;
}

void DropSnapClass(SnapClass* klass) { ReleaseOwnSnapClass(klass); }

SnapClass* AllocSnapClass(const char* pkgName, const char* className, SnapClass* parent)
{
    auto* klass = static_cast<SnapClass*>(std::calloc(1, sizeof(SnapClass)));
    // Zeroed slots mark the methods that are not set, which InheritSnapClass relies on.
    klass->methods = std::calloc(kSnapClassSlots, sizeof(SnapMethod));
    klass->name = strdup(className ? className : "");
    klass->parent = parent;
    klass->inherit = &InheritSnapClass;
    klass->destroy = &FreeSnapClass;
    klass->pkgName = strdup(pkgName ? pkgName : "");
    klass->snapName = &zn::none;
    klass->group = &zg::dflt;
    // A class without a name cannot be looked up by one, so it goes to the registry's separate
    // list of unnamed classes.
    if (className && *className)
        PutLazyClass(klass->pkgName, klass->name, klass);
    else
        RegisterUnnamedClass(klass);
    return klass;
}

SnapClass* NewSnapClass(const char* pkgName, const char* className, SnapClass* parent)
{
    SnapClass* klass = AllocSnapClass(pkgName, className, parent);
    InheritSnapClass(klass, parent);
    return klass;
}

void InheritSnapClass(ClassRecord* record, ClassRecord* parent)
{
    record->parent = parent;
    if (!parent) return;
    auto* own = static_cast<SnapMethod*>(record->methods);
    auto* inherited = static_cast<SnapMethod*>(parent->methods);
    // Only empty slots are filled, so methods the class has set itself stay, and running this
    // twice does no harm.
    for (int i = 0; i < kSnapClassSlots; i++)
        if (!own[i]) own[i] = inherited[i];
}

void FreeSnapClass(ClassRecord* record)
{
    auto* klass = static_cast<SnapClass*>(record);
    FreeProps(klass);
    std::free(klass->pkgName);
    std::free(klass->methods);
    std::free(klass->name);
    if (klass->blockingTypes) DeleteSeq(klass->blockingTypes);
    std::free(klass);
}

void BeginSnapReshape(Snap* list)
{
    // A cursor that is still set means the last reshape made fewer snaps than its list holds. The
    // new list takes over regardless.
    if (gReshape) ZR_ERROR("ASSERT", "previous reshape snaps too short");
    gReshape = list;
}

namespace {
Snap* MakeSnap(const char* pkgName, SnapClass* klass, Snap* prev, PointValue point, double angle,
               EnumSym type)
{
    // A null class is turned away before the reshape cursor is touched, so the cursor stays on the
    // same snap.
    if (!klass) {
        ZR_ERROR("ASSERT", "bad snap class (nil)");
        return nullptr;
    }
    Snap* snap = gReshape;
    if (snap) {
        // A reshaped snap keeps its class record, flags, group, properties and twin; its types are
        // rebuilt, and position and rotation are set below.
        FreeTypes(snap->types);
        snap->types = nullptr;
    } else {
        snap = static_cast<Snap*>(gSnapCells.TakeZeroed());
        snap->snapClass = NewOwnSnapClass(pkgName, klass);
        // The 1 is the state that IsSnapNew looks for. Each snap starts as the current one of a
        // pair, and NewTwinSnapXY takes that from the second. A snap without a type starts so that
        // it neither connects nor takes part in a drag.
        snap->flags = 1 | kSnapEnabled | kSnapShow | kSnapInsertEdge | kSnapPairCurrent;
        if (!type) snap->flags |= kSnapNeverConnect | kSnapInactiveAnimation;
        snap->saveGroup = &zg::none;
    }
    snap->p = point;
    snap->drawP = PackPointFloats(point);
    // Brings the angle into 0 to 2 pi: -pi / 2 becomes 7.5 pi and folds to 1.5 pi. The added 8 pi
    // suffice for angles down to -8 pi.
    snap->rot = (angle < 0 || angle >= kTwoPi) ? std::fmod(angle + kEightPi, kTwoPi) : angle;
    snap->drawRot = static_cast<float>(snap->rot);
    // This must come before the cursor moves on. After the last snap of the list the cursor is
    // null, and AddSnapType1 would then add the type to the twin as well.
    AddSnapType1(snap, type);
    if (gReshape) {
        // While reshaping, prev is ignored, because the snap is already linked in its list.
        gReshape = snap->next;
    } else if (prev) {
        snap->next = prev->next;
        prev->next = snap;
    }
    return snap;
}
}  // namespace

Snap* NewSnap(const char* pkgName, SnapClass* klass, Snap* prev, PointValue point, double angle,
              EnumSym type, EnumSym name)
{
    Snap* snap = MakeSnap(pkgName, klass, prev, point, angle, type);
    if (snap) PutSnapName(snap, name);
    return snap;
}

Snap* NewSnapXY(const char* pkgName, SnapClass* klass, Snap* prev, double x, double y, double angle,
                EnumSym type, EnumSym name)
{
    return NewSnap(pkgName, klass, prev, MakePoint(x, y), angle, type, name);
}

Snap* NewTwinSnapXY(const char* pkgName, SnapClass* klass, Snap* first, double x, double y,
                    double angle, EnumSym type, EnumSym name)
{
    // Read before the second snap is made, as that call may use up the list and clear the cursor.
    // In a reshape the twins keep whichever of them is current.
    bool reshaping = gReshape != nullptr;
    Snap* second = NewSnapXY(pkgName, klass, first, x, y, angle, type, name);
    if (!second) return nullptr;
    if (!reshaping) PutSnapCurrent(second, 0);
    // Paired only after creation, so that on a first build the type and name given here go to the
    // second snap alone.
    if (first) PairSnaps(first, second);
    return second;
}

void AddSnapType1(Snap* snap, EnumSym type)
{
    // In a reshape each twin is given its types by its own creation call, so the type goes to this
    // snap only. Otherwise both twins receive it.
    if (gReshape) {
        AppendType(snap, type);
        return;
    }
    ForTwins(snap, [&](Snap* s) { AppendType(s, type); });
}

Snap* CopySnaps(const Snap* templates, Snapper* owner)
{
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Snap* t = templates; t; t = t->next) {
        // The cell need not be zeroed, as the assignment overwrites all of it. The members that
        // must not be shared with the template are reset afterwards.
        auto* copy = static_cast<Snap*>(gSnapCells.Take());
        *copy = *t;
        copy->obj = owner;
        copy->next = nullptr;
        copy->twin = nullptr;
        copy->types = nullptr;
        // The copy shares the template's class record, so the record lives until the last snap
        // holding it is freed.
        HoldSnapClass(copy->snapClass);
        // Each copy owns its values: freeing the snaps frees every table once.
        copy->props = CopySnapProps(t);
        for (const SnapTypeNode* n = t->types; n; n = n->next) AppendType(copy, n->type);
        (last ? last->next : first) = copy;
        last = copy;
    }
    // A copy's twin is the copy at the place of the template's twin.
    Snap* copy = first;
    // A second pass is needed because a twin may stand later in the list, where its copy did not
    // exist yet. Both lists are stepped together: if the twin is the third template, the third
    // copy is taken. A twin outside the list is reported and the copy stays single.
    for (const Snap* t = templates; t; t = t->next, copy = copy->next) {
        if (!t->twin) continue;
        const Snap* original = templates;
        Snap* twin = first;
        while (original && original != t->twin) {
            original = original->next;
            twin = twin->next;
        }
        if (original)
            copy->twin = twin;
        else
            ZR_ERROR("ASSERT", "snap inconsistency");
    }
    return first;
}

void FreeSnaps(Snap* list)
{
    while (list) {
        Snap* next = list->next;
        // Windows may still refer to the snap, so they are told before anything of it is freed.
        ForgetSnapInWindows(list);
        FreeSnapProps(list);
        ReleaseOwnSnapClass(list->snapClass);
        list->snapClass = nullptr;
        FreeTypes(list->types);
        // Without this a reshape in progress would go on writing into a cell already given back.
        if (gReshape == list) gReshape = nullptr;
        gSnapCells.Give(list);
        list = next;
    }
}

Snap* FindSnap(const Snapper* obj, EnumSym name)
{
    for (Snap* s = obj ? obj->snap : nullptr; s; s = s->next) {
        if (GetSnapName(s) != name) continue;
        if (!s->twin) return s;
        // For a pair the current twin is returned, whichever of the two carries the name. If
        // neither is current the search goes on down the list.
        Snap* current = nullptr;
        ForTwins(s, [&](Snap* t) {
            if (!current && (t->flags & kSnapPairCurrent)) current = t;
        });
        if (current) return current;
    }
    return nullptr;
}

Snap* FindSnapAnyTwin(const Snapper* obj, EnumSym name)
{
    for (Snap* s = obj ? obj->snap : nullptr; s; s = s->next)
        if (GetSnapName(s) == name) return s;
    return nullptr;
}

Snap* GetNamedSnap(const Snapper* obj, EnumSym name, const char* caller)
{
    // FindSnap and the message both cope with a null object, so the caller gets null after the
    // error and has to test for it.
    Snap* snap = FindSnap(obj, name);
    if (!snap)
        ZR_ERROR("ASSERT", "%s: no snap named %s in %x %s", caller, FindEnumNameOr(name, ""),
                 Address(obj), OwnerClassName(obj));
    return snap;
}

PointValue GetSnapPos(const Snapper* obj, EnumSym name)
{
    Snap* snap = GetNamedSnap(obj, name, "GetSnapPos");
    return snap ? snap->p : MakePoint(0, 0);
}

PointValue GetSnapGlobalPos(const Snapper* obj, EnumSym name)
{
    Snap* snap = FindSnap(obj, name);
    if (!snap) {
        ZR_ERROR("ASSERT", "no such snap");
        // A missing snap is reported and the object's own position stands in for it.
        return obj ? obj->p : MakePoint(0, 0);
    }
    return TransformObjPos(obj, snap->p);
}

void PutSnapPos2(Snapper* obj, EnumSym name, PointValue point)
{
    Snap* snap = GetNamedSnap(obj, name, "PutSnapPos2");
    if (!snap) return;
    // Moves both the real and the drawn position, on both twins; PutSnapPos and PutSnapDrawPos
    // each change just one of the two.
    ForTwins(snap, [&](Snap* s) {
        s->p = point;
        s->drawP = PackPointFloats(point);
    });
}

void PutSnapPos2X(Snapper* obj, EnumSym name, double x)
{
    Snap* snap = GetNamedSnap(obj, name, "PutSnapPos2X");
    if (!snap) return;
    // Rounded to float first, so that the real x equals the drawn one exactly; 0.1 is stored as
    // about 0.1000000015. Both y values stay as they are.
    float fx = static_cast<float>(x);
    ForTwins(snap, [&](Snap* s) {
        PointValue d = MakePointFromFloats(s->drawP);
        s->drawP = PackPointFloats(MakePoint(fx, d.y));
        s->p.x = fx;
    });
}

Snap* PutActivateAndShowSnap(Snapper* obj, EnumSym name, int32_t on)
{
    Snap* snap = GetNamedSnap(obj, name, "PutActivateAndShowSnap");
    if (snap) PutSnapActiveState(snap, on);
    return snap;
}

int32_t IsSnapNameConnected(const Snapper* obj, EnumSym name)
{
    Snap* snap = GetNamedSnap(obj, name, "IsSnapNameConnected");
    return snap && IsSnapConnected(snap) ? 1 : 0;
}

void PutSnapShowSymbol(Snap* snap, int32_t on)
{
    ForTwins(snap, [&](Snap* s) { PutFlag(s, kSnapShowSymbol, on); });
}
void PutSnapNoStationary(Snap* snap, int32_t on)
{
    ForTwins(snap, [&](Snap* s) { PutFlag(s, kSnapNeverConnect, on); });
}
void PutSnapNoDrag(Snap* snap, int32_t on)
{
    ForTwins(snap, [&](Snap* s) { PutFlag(s, kSnapInactiveAnimation, on); });
}
void PutSnapActive(Snap* snap, int32_t on)
{
    // Changes the visibility only; whether the snap can connect or be dragged is left to
    // PutSnapActiveState.
    ForTwins(snap, [&](Snap* s) { PutFlag(s, kSnapShow, on); });
}
void PutSnapShown(Snap* snap) { PutSnapActive(snap, 1); }
void PutSnapHidden(Snap* snap) { PutSnapActive(snap, 0); }
void PutSnapState3(Snap* snap)
{
    // The state is a number within the flags, so the old one is cleared before 3 is put in.
    ForTwins(snap, [&](Snap* s) { s->flags = (s->flags & ~kSnapStateMask) | 3; });
}
void PutSnapZGroup(Snap* snap, EnumSym group)
{
    ForTwins(snap, [&](Snap* s) { s->snapClass->group = group; });
}
void PutSnapName(Snap* snap, EnumSym name)
{
    // Written to the class record, which copies share, so the name changes for every snap holding
    // that record. The group and the edge class behave the same way.
    ForTwins(snap, [&](Snap* s) { s->snapClass->snapName = name; });
}
void PutSnapEdgeClass(Snap* snap, SnapperClass* edgeClass)
{
    ForTwins(snap, [&](Snap* s) { s->snapClass->edgeClass = edgeClass; });
}
void PutSnapDrawPos(Snap* snap, PointValue point)
{
    ForTwins(snap, [&](Snap* s) { s->drawP = PackPointFloats(point); });
}
void PutSnapDrawRot(Snap* snap, double angle)
{
    ForTwins(snap, [&](Snap* s) { s->drawRot = static_cast<float>(angle); });
}
void PutSnapRot(Snap* snap, double angle)
{
    // Stored as given, without folding into 0 to 2 pi, and the drawn rotation is not changed.
    ForTwins(snap, [&](Snap* s) { s->rot = angle; });
}
void PutSnapPos(Snap* snap, PointValue point)
{
    ForTwins(snap, [&](Snap* s) { s->p = point; });
}

void PutSnapActiveState(Snap* snap, int32_t on)
{
    // Acts on this snap alone, so that one twin can be on while the other is off. Turning it off
    // hides it, bars it from connecting and dragging, and marks it as deactivated.
    PutFlag(snap, kSnapShow, on);
    PutFlag(snap, kSnapNeverConnect, !on);
    PutFlag(snap, kSnapInactiveAnimation, !on);
    PutFlag(snap, kSnapDeactivated, !on);
}

void PutSnapCurrent(Snap* snap, int32_t on)
{
    PutSnapActiveState(snap, on);
    PutFlag(snap, kSnapPairCurrent, on);
}

void SwitchPairCurrent(Snap* from, Snap* to)
{
    // Off comes before on, so passing the same snap twice leaves it current.
    PutSnapCurrent(from, 0);
    PutSnapCurrent(to, 1);
}

void PairSnaps(Snap* first, Snap* second)
{
    first->twin = second;
    second->twin = first;
    // The first twin has role 0 and the second role 1; the old role bits are cleared in both, so
    // snaps can be paired anew.
    first->flags &= ~kSnapPairRoleMask;
    second->flags = (second->flags & ~kSnapPairRoleMask) | (1u << kSnapPairRoleShift);
}

int32_t GetSnapState(const Snap* snap)
{
    return static_cast<int32_t>(snap->flags & kSnapStateMask);
}
int32_t IsSnapShown(const Snap* snap) { return (snap->flags & kSnapShow) ? 1 : 0; }
int32_t IsSnapNeverConnect(const Snap* snap) { return (snap->flags & kSnapNeverConnect) ? 1 : 0; }
int32_t IsSnapNew(const Snap* snap) { return GetSnapState(snap) == 1; }
int32_t IsSnapState3(const Snap* snap) { return GetSnapState(snap) == 3; }
// State 5 is connected and anything lower counts as unconnected. The search for attaches is
// stricter and takes only states up to 2.
int32_t IsSnapConnected(const Snap* snap) { return GetSnapState(snap) == 5; }
int32_t IsSnapUnconnected(const Snap* snap) { return GetSnapState(snap) < 5; }

int32_t GetSnapPairRole(const Snap* snap)
{
    int32_t role = static_cast<int32_t>((snap->flags & kSnapPairRoleMask) >> kSnapPairRoleShift);
    // The role is read as a signed two-bit number: 0 and 1 stay, 2 becomes -2 and 3 becomes -1.
    return role >= 2 ? role - 4 : role;
}

int32_t IsFirstOfPair(const Snap* snap) { return GetSnapPairRole(snap) == 0; }
int32_t IsSecondOfPair(const Snap* snap) { return GetSnapPairRole(snap) == 1; }

int32_t SnapAcceptsType(const Snap* snap, EnumSym type)
{
    // The type any works from both sides: a snap listing it accepts every type, and a request for
    // it is met by a snap with at least one type. A snap with an empty list accepts nothing.
    for (const SnapTypeNode* n = snap->types; n; n = n->next)
        if (n->type == type || n->type == &zt::any) return 1;
    return type == &zt::any && snap->types ? 1 : 0;
}

EnumSym GetSnapName(const Snap* snap) { return snap->snapClass->snapName; }
EnumSym GetSnapClassGroup(const Snap* snap) { return snap->snapClass->group; }

Attach* MatchingAttach(const Snapper* obj, EnumSym name)
{
    // For a pair this is the current twin. Null means either that there is no such snap, which is
    // reported, or that it sits on no attach.
    Snap* snap = GetNamedSnap(obj, name, "MatchingAttach");
    return snap ? FindMatchingAttach(obj, snap) : nullptr;
}

// The series' wood and glass plates, the corner plates and the auto-inserted glass plate.
#include "dravik/q5/class/snapper/woodplate.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Defines the plates that lie on wire shelves: straight ones in wood and glass, two corner sizes
// of each, and a glass plate inserted without an article of its own. Each Init function registers
// a class by filling its slots, then its sizes, then the template graphs, snaps and attaches built
// from those sizes. In a drag, the enter slot gives the plate a colour. The snap slot then resizes
// a straight plate to the shelf through the match tables, or exchanges a corner plate for the
// class that suits the shelf. Afterwards the articles, the 3D body and the stacking work from the
// plate's stored sizes and colour and from the shelf connected at its center snap.
ZR_SOURCE_NAME("dravik/q5/acc/plate");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi / 2;
// Tolerance for sizes in metres. It absorbs floating point noise only, so a depth of 0.3621 does
// not count as 0.362.
constexpr double kSame = 1e-10;
constexpr int32_t kText = 200;

// Fetches a class's method by class name instead of through the object, which lets an override
// call the base implementation. The result can be null, so callers test it before the call.
template <class Fn> Fn SlotOf(const char* klass, int32_t slot)
{
    return ClassSlot<Fn>(kPkg, klass, slot);
}

// A missing object or property reads as 0, so callers that need a real size must test for it
// themselves.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

const DravikColor* ColourOf(const Snapper* obj)
{
    return static_cast<const DravikColor*>(GetObjPropOrNil(obj, &DravikProp::ShelfColor));
}

// The name of the plate's colour; "" without one, so that no name of a table or key holds a
// null.
const char* ColourName(const Snapper* obj)
{
    const DravikColor* colour = ColourOf(obj);
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    return name ? name : "";
}

// A plate without a colour is drawn in index colour 30, the same colour PutTemplates gives the
// class templates.
rgb FillOf(const Snapper* obj)
{
    const DravikColor* colour = ColourOf(obj);
    return colour ? DravikGetColorRgb(colour) : GetIndexColor(30);
}

// One face of the plate's box: a filled path with line type 4 and no colours.
void AddBareFace(Graph* parent, double x, double y, double z, double a, double b, double c,
                 double w, double d)
{
    ProjectionContext* context = GetProjectionContext();
    SetProjectionOffset(context, x, y, z);
    SetProjectionRotation(context, a, b, c);
    // The offset serves only to find the path's origin. It is cleared before the rectangle is
    // added, while the rotation stays set; otherwise the offset would count twice.
    const PointValue at = DravikQ5Projected(0, 0, 0);
    Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
    SetGraphLineType(path, 4);
    SetProjectionOffset(context, 0, 0, 0);
    AddProjectedRect(path, 0, 0, 0, w, d, 1, context);
    EndGPath(path, 0);
    // The projection context is shared by all drawing code here, so it is put back to rest before
    // returning.
    DravikQ5RestProjection();
}

// The rows of a table of the series in key order; none when the database lacks it.
template <class Row> void ForEachRow(const char* table, Row row)
{
    const char* holder = FindTablePkg(kPkg, table);
    if (!holder) return;
    // The callback gets a key pointer that lives only as long as the sorted list, so it must not
    // be kept. A return inside the callback skips one row and does not end the loop.
    for (const std::string& key : DravikSortedTupleKeys(holder, table)) row(holder, key.c_str());
}

// For example, WoodPlate, BeechFoil and 36 give "WoodPlateBeechFoilD36Widths".
// DravikQ5MatchPlateSize and DravikQ5PlateArticleKey both build the name here, so they read the
// same table.
void WidthsTableName(char* out, const char* className, const char* colour, const char* depthCode)
{
    mSafeSPrintfN(out, kText, "%s%sD%sWidths", className, colour, depthCode);
}

// ---- Slots ----

void Reshape(Snapper* obj, Graph* (*shape)(Snapper*, double, double, double, rgb),
             Snap* (*snaps)(Snap*, Snapper*, double, double, double),
             Attach* (*attaches)(Attach*, Snapper*, double, double, double))
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Graph* box = MakePlateBoxGraph(obj, w, d, h);
    PutObjGraphs(obj, shape(obj, w, d, h, FillOf(obj)), box);
    // The object's existing snap and attach lists are passed in, so the builders reshape them in
    // place instead of making new ones as they do for the class templates.
    snaps(obj->snap, obj, w, d, h);
    attaches(obj->attach, obj, w, d, h);
    // The bounding box depends on the graphs just replaced, so this comes after them.
    InvalidateBoundBox(obj);
}

void ReshapeWoodPlate(Snapper* obj)
{
    Reshape(obj, &MakePlateShape, &MakePlateSnaps, &MakePlateAttaches);
}

Graph* MakeCornerPlateShape1(Snapper*, double, double, double, rgb fill);
Graph* MakeCornerPlateShape2(Snapper*, double, double, double, rgb fill);
Snap* MakeCornerPlateSnaps(Snap* list, Snapper* obj, double w, double d, double h);
Attach* MakeCornerPlateAttaches(Attach* list, Snapper* obj, double w, double d, double h);

void ReshapeCorner1(Snapper* obj)
{
    Reshape(obj, &MakeCornerPlateShape1, &MakeCornerPlateSnaps, &MakeCornerPlateAttaches);
}
void ReshapeCorner2(Snapper* obj)
{
    Reshape(obj, &MakeCornerPlateShape2, &MakeCornerPlateSnaps, &MakeCornerPlateAttaches);
}

// Draws a sample with three faces: the w by d surface, the w by h face along the far edge and the
// h by d side. The colour has to be put on the object first because FillOf reads it from there.
Graph* ToolboxShape(Snapper* obj, bool glass)
{
    if (glass)
        DravikQ5SetGlassPlateColor(obj);
    else
        DravikQ5SetWoodPlateColor(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb fill = FillOf(obj);
    Graph* graph = NewGraph();
    Graph* outer = AddSubGraphScaled(graph, 0, 0, 0, 2.0, &gd::None);
    Graph* inner = AddSubGraphScaled(outer, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedFace(inner, 0, 0, 0, 0, 0, 0, w, d, fill, 4, kDravikNoOutline);
    DravikAddTurnedFace(inner, 0, d, 0, kHalfPi, 0, 0, w, h, fill, 4, kDravikNoOutline);
    DravikAddTurnedFace(inner, 0, 0, 0, 0, -kHalfPi, 0, h, d, fill, 4, kDravikNoOutline);
    // The glass plate's sample takes its colour only for the picture.
    if (glass) RemovePropIfAny(obj, &DravikProp::ShelfColor);
    return graph;
}
Graph* WoodToolboxShape(Snapper* obj) { return ToolboxShape(obj, false); }
Graph* GlassToolboxShape(Snapper* obj) { return ToolboxShape(obj, true); }

// The colour of the toolbox choice, unless the plate has one: a plate that replaced another in
// the drag keeps the colour that one had.
void TakeColour(Snapper* obj, bool glass)
{
    if (ColourOf(obj)) return;
    if (glass)
        DravikQ5SetGlassPlateColor(obj);
    else
        DravikQ5SetWoodPlateColor(obj);
}

void Enter(Snapper* obj, PointValue p, bool glass)
{
    TakeColour(obj, glass);
    // The base class is named outright instead of the direct parent. GlassPlate derives from
    // WoodPlate, so a call to its direct parent would run WoodEnter as well.
    if (auto parent = SlotOf<void (*)(Snapper*, PointValue)>("Q5PlateClass", kStdEnter))
        parent(obj, p);
}
void WoodEnter(Snapper* obj, PointValue p) { Enter(obj, p, false); }
void GlassEnter(Snapper* obj, PointValue p) { Enter(obj, p, true); }
void GlassCornerEnter(Snapper* obj, PointValue p)
{
    TakeColour(obj, true);
    // The depth is written on the object itself, over any depth it already carries, and before the
    // base class's enter step runs.
    PutRealProp(obj, &zcs::depth, 0.383);
    if (auto parent = SlotOf<void (*)(Snapper*, PointValue)>("Q5PlateClass", kStdEnter))
        parent(obj, p);
}

int32_t ParentDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    auto parent =
        SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>("Q5PlateClass", kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Returns the object that owns the candidate attach, or null when the placement, its attach or a
// fully alive owner is missing.
Snapper* ShelfOf(const SnapAngle* placement)
{
    return placement && placement->attach && IsFullyAlive(placement->attach->obj)
               ? placement->attach->obj
               : nullptr;
}

// A candidate on no shelf (its owner gone) is refused.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement, const char* className)
{
    Snapper* shelf = ShelfOf(placement);
    // The match may change the plate's width and depth, so it runs before the base class snaps the
    // plate. A shelf with no matching table row refuses the plate.
    if (!shelf || !DravikQ5MatchPlateSize(obj, shelf, className)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return ParentDoSnap(obj, p, placement);
}
int32_t WoodDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    return DoSnap(obj, p, placement, "WoodPlate");
}
int32_t GlassDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    return DoSnap(obj, p, placement, "GlassPlate");
}

// Corner plates do not use the match tables. The shelf's class decides which plate class belongs
// there, and the dragged plate is replaced when it is of another class.
int32_t CornerDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* shelf = ShelfOf(placement);
    if (!shelf) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    if (const char* target = DravikQ5CornerPlateTarget(obj, shelf)) {
        // If the target class is not found or the replacement does not succeed, control falls
        // through and the plate snaps as the class it already is.
        auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, target));
        if (klass && ReplaceAnimated(obj, p, placement->point, placement->angle, placement->snap,
                                     placement->attach, klass))
            return 1;
    }
    return ParentDoSnap(obj, p, placement);
}

// Snaps straight to the attach, with no size match and no base class step, so the plate keeps the
// size it was given. Without a living shelf it returns 0 and, unlike the dragged plates, does not
// call DravikQ5Refuse.
int32_t AutoDoSnap(Snapper* obj, PointValue, const SnapAngle* placement)
{
    if (!placement || !ShelfOf(placement)) return 0;
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

// The plate takes layer n and the base class continues from n + 1. Without a base method the
// answer is n + 1, the next layer after the plate.
int32_t UpdateStackLayer2(Snapper* obj, int32_t n)
{
    PutObjLayer2(obj, n);
    auto parent = SlotOf<int32_t (*)(Snapper*, int32_t)>("Q5PlateClass", kSlotUpdateStackLayer2);
    return parent ? parent(obj, n + 1) : n + 1;
}

// A plate on no shelf answers nothing and leaves the outputs as they are.
void Ref3DPos(Snapper* obj, Attach* attach, double* x, double* y, double* z)
{
    Snapper* shelf = GetSnapNameConnect(obj, &zn::center);
    if (!shelf || !x || !y || !z) return;
    // With an attach the answer is relative to the plate: no sideways shift, only the stand-on
    // height. Without one it is the plate's own position, worked out from the shelf's.
    if (attach) {
        *x = *y = 0;
        auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
        *z = standOn ? standOn(obj, MakePoint(0, 0)) : 0;
        return;
    }
    // If the shelf has no such method, the shifts below are added to whatever the caller passed
    // in, so the caller should start the outputs at 0, as Get3D does.
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(shelf, kStdGetRef3DPos))
        pos(shelf, nullptr, x, y, z);
    *x += Real(shelf, &zcs::width) / 2 - Real(obj, &zcs::width) / 2 + 0.0105 + 0.004;
    *y += Real(shelf, &zcs::depth) / 2 - Real(obj, &zcs::depth) / 2;
}

Attach* Std25DAttach(Snapper* obj, PointValue* p, int32_t* code)
{
    if (p) *p = MakePoint(0.021, 0);
    if (code) *code = 2;
    // Looks the line up by the name PlateLine gives it, so the two must use the same name.
    return FindAttach(obj, &DravikZname::ShelfHor);
}

void PutPlateArticle(Snapper* obj, Snapper* listed, ItemList* list, const char* className)
{
    char key[kText];
    DravikQ5PlateArticleKey(obj, className, key, sizeof key);
    DravikQ5AddArticle(obj, listed, key, list);
}
void WoodArticles(Snapper* obj, Snapper* listed, ItemList* list)
{
    PutPlateArticle(obj, listed, list, "WoodPlate");
}
void GlassArticles(Snapper* obj, Snapper* listed, ItemList* list)
{
    PutPlateArticle(obj, listed, list, "GlassPlate");
}
// The wood corner articles are fixed keys with BeechFoil in them, whatever colour the plate has.
// The glass corner keys take the colour name from the plate.
void WoodCorner1Articles(Snapper* obj, Snapper* listed, ItemList* list)
{
    DravikQ5AddArticle(obj, listed, "Q5 WoodPlate43x43CornerBeechFoil", list);
}
void WoodCorner2Articles(Snapper* obj, Snapper* listed, ItemList* list)
{
    DravikQ5AddArticle(obj, listed, "Q5 WoodPlate61x61CornerBeechFoil", list);
}
void GlassCornerArticles(Snapper* obj, Snapper* listed, ItemList* list, const char* size)
{
    char key[kText];
    mSafeSPrintfN(key, sizeof key, "Q5 GlassPlate%sCorner%s", size, ColourName(obj));
    DravikQ5AddArticle(obj, listed, key, list);
}
void GlassCorner1Articles(Snapper* obj, Snapper* listed, ItemList* list)
{
    GlassCornerArticles(obj, listed, list, "43x43");
}
void GlassCorner2Articles(Snapper* obj, Snapper* listed, ItemList* list)
{
    GlassCornerArticles(obj, listed, list, "61x61");
}
// Part of what it was inserted with: listed there.
void NoArticles(Snapper*, Snapper*, ItemList*) { }

// The plate as one slab on its shelf, in its colour's finish, turned as the section under it.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Snapper* shelf = GetSnapNameConnect(obj, &zn::center);
    // Without a shelf there is no position to work from, and an empty size gives no body. Writing
    // the tests as !(w > 0) also turns away a size that is not a number.
    if (!shelf || !(w > 0) || !(d > 0) || !(h > 0)) return 0;
    double x = 0, y = 0, z = 0;
    Ref3DPos(obj, nullptr, &x, &y, &z);
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
    // Ref3DPos without an attach adds no stand-on height, so it is added here, once.
    z += standOn ? standOn(obj, MakePoint(0, 0)) : 0;
    // The rotation comes from the object connected at the shelf's left snap, through its
    // reference, and from the shelf itself when nothing is connected there.
    Snapper* main = DravikGetRef0(GetSnapNameConnect(shelf, &zn::left));
    const double rot = main ? GetObjRot(main) : GetObjRot(shelf);
    return DravikQ5Body3D({{{DravikQ5AxisBlock(0, 0, 0, w, d, h)}, ColourName(obj)}}, {x, y, z},
                          rot);
}

// ---- Class set-up ----

struct PlateBuilders {
    Graph* (*shape)(Snapper*, double, double, double, rgb);
    Snap* (*snaps)(Snap*, Snapper*, double, double, double);
    Attach* (*attaches)(Attach*, Snapper*, double, double, double);
};

void PutSizes(SnapperClass* klass, double w, double d, double h)
{
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
}

// Reads the sizes back from the class, so PutSizes must have run before. The builders are called
// with a null object and null lists, which they must accept; a null list makes them return a new
// one.
void PutTemplates(SnapperClass* klass, const PlateBuilders& b)
{
    const double w = GetRealPropOrZero(klass, &zcs::width);
    const double d = GetRealPropOrZero(klass, &zcs::depth);
    const double h = GetRealPropOrZero(klass, &zcs::height);
    PutClassGraphs(klass, b.shape(nullptr, w, d, h, GetIndexColor(30)),
                   MakePlateBoxGraph(nullptr, w, d, h));
    PutClassSnaps(klass, b.snaps(nullptr, nullptr, w, d, h), 0.9,
                  b.attaches(nullptr, nullptr, w, d, h));
}

const PlateBuilders kStraight {&MakePlateShape, &MakePlateSnaps, &MakePlateAttaches};
const PlateBuilders kCorner1 {&MakeCornerPlateShape1, &MakeCornerPlateSnaps,
                              &MakeCornerPlateAttaches};
const PlateBuilders kCorner2 {&MakeCornerPlateShape2, &MakeCornerPlateSnaps,
                              &MakeCornerPlateAttaches};

SnapperClass* NewPlateClass(const char* name, const char* parent)
{
    return DravikQ5NewAccClass(name, kPkg, parent);
}

// Sets up a corner plate class. A null reshape keeps the parent's, which is how the glass corners
// share the drawing of the wood corner of the same size. Both sizes store 0.383 for width and
// depth; the larger outline comes from the constants in MakeCornerPlateShape2, not from these
// properties.
void InitCorner(const char* name, const char* parent, double h, const PlateBuilders& b,
                void (*reshape)(Snapper*), void (*articles)(Snapper*, Snapper*, ItemList*),
                bool glass)
{
    SnapperClass* klass = NewPlateClass(name, parent);
    if (!klass) return;
    // Without this a glass corner would inherit WoodEnter through its wood parent and take the
    // wood colour.
    if (glass) SetStdSlot(klass, kStdEnter, &GlassCornerEnter);
    SetStdSlot(klass, kStdDoSnap, &CornerDoSnap);
    if (reshape) SetStdSlot(klass, kStdReshape, reshape);
    SetStdSlot(klass, kSlotGetRefParts, articles);
    PutSizes(klass, 0.383, 0.383, h);
    PutTemplates(klass, b);
}

// The corner outline: a trapezium from its front edge (half-width b) to its back edge at the
// depth a, drawn from the point at (x0, 0).
Graph* CornerOutline(double x0, double b, double a, double c1, double c2, rgb fill, bool moveFirst)
{
    Graph* graph = NewGraph();
    DravikQ5RestProjection();
    ProjectionContext* context = GetProjectionContext();
    // The starting point is set in one of two ways: either the path's origin itself lies at x0, or
    // the origin stays at zero and the path first moves to x0.
    if (!moveFirst) SetProjectionOffset(context, x0, 0, 0);
    const PointValue at = DravikQ5Projected(0, 0, 0);
    Graph* path = AddGPath(graph, at.x, at.y, 1, &gd::None);
    SetGraphFillColor(path, fill);
    SetProjectionOffset(context, 0, 0, 0);
    if (moveFirst) {
        const PointValue m = DravikQ5Projected(x0, 0, 0);
        GPathMoveToXY(path, m.x, m.y);
    }
    // Three lines are enough, as ending the path closes the fourth side.
    for (PointValue q :
         {DravikQ5Projected(b, 0, 0), DravikQ5Projected(c1, a, 0), DravikQ5Projected(c2, a, 0)})
        GPathLineToXY(path, q.x, q.y);
    EndGPath(path, 0);
    DravikQ5RestProjection();
    return graph;
}

// The sizes passed in are ignored; the outline is fixed. a = 0.383 / 1.4142 - 0.01 = 0.2608 and b
// = 0.04985 / 1.4142 - 0.02 = 0.0152. The two back corners are passed as 0.28159 and 0.021 -
// 0.28159 = -0.26059, so they are not mirror images.
Graph* MakeCornerPlateShape1(Snapper*, double, double, double, rgb fill)
{
    const double a = 0.383 / std::sqrt(2.0) - 0.01, b = 0.04985 / std::sqrt(2.0) - 0.02;
    const double c = 0.28159;
    return CornerOutline(-b, b, a, c, 0.021 - c, fill, false);
}

// Same depth as the first corner, 0.2608, but a wider front edge: b = 0.22912 / 1.4142 - 0.02 =
// 0.1420. The back corners are passed as 0.41063 and -0.41063.
Graph* MakeCornerPlateShape2(Snapper*, double, double, double, rgb fill)
{
    const double a = 0.383 / std::sqrt(2.0) - 0.01, b = 0.22912 / std::sqrt(2.0) - 0.02;
    const double c = 0.41063;
    return CornerOutline(-b, b, a, c, -c, fill, true);
}

// Every plate has this one snap, named center and placed at the origin. The shelf is later found
// through that name, in Ref3DPos and Get3D. Only the place where its symbol is drawn differs
// between plates.
Snap* PlateSnap(Snap* list, PointValue symbolAt)
{
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* center = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), 3 * kHalfPi,
                           &DravikSnap::Q5PlatePoint, &zn::center);
    PutSnapShowSymbol(center, 1);
    PutSnapDrawPos(center, symbolAt);
    return list ? list : center;
}

Snap* MakeCornerPlateSnaps(Snap* list, Snapper*, double, double d, double)
{
    DravikQ5RestProjection();
    // The symbol is drawn at the depth of the turned square's half diagonal: 0.383 / 1.4142 =
    // 0.2708.
    return PlateSnap(list, DravikQ5Projected(0, d / std::sqrt(2.0), 0));
}

// One horizontal line across the plate's full width at half its depth. With a list it reshapes
// that list and returns it; without one it returns the new line.
Attach* PlateLine(Attach* list, double w, double d, EnumSym type)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    Attach* line = AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Projected(-w / 2, d / 2, 0),
                              DravikQ5Projected(w / 2, d / 2, 0), kHalfPi, 0.0, type);
    PutAttachZGroup(line, &DravikZgroup::horizontal);
    if (list) {
        EndAttachReshape();
        return list;
    }
    return line;
}

Attach* MakeCornerPlateAttaches(Attach* list, Snapper*, double w, double d, double)
{
    // A corner plate has the line by name, so Std25DAttach can find it, but gives it no snap type,
    // unlike the straight plate.
    return PlateLine(list, w, d, nullptr);
}

}  // namespace

// ---- Builders ----

Graph* MakePlateShape(Snapper* obj, double w, double d, double h, rgb fill)
{
    Graph* graph = NewGraph();
    Graph* sub = AddSubGraphScaled(graph, 0, 0, 0, 1, &gd::None);
    const int32_t line = obj && IsAnimating(obj) ? 1 : DravikContrast(fill);
    // The drawn plate begins 0.015 in and is 0.01 shorter than its depth: for d = 0.362 it runs
    // from 0.015 to 0.367. MakePlateBoxGraph uses the plain depth, from 0 to 0.362.
    DravikAddTurnedFace(sub, -w / 2, 0.015, -h, 0, 0, 0, w, d - 0.01, fill, 4, line);
    DravikAddTurnedFace(sub, -w / 2, 0.015 + d - 0.01, -h, kHalfPi, 0, 0, w, h, fill, 4, line);
    DravikAddTurnedFace(sub, -w / 2, 0.015, -h, 0, -kHalfPi, 0, h, d - 0.01, fill, 4, line);
    return graph;
}

Graph* MakePlateBoxGraph(Snapper*, double w, double d, double h)
{
    Graph* graph = NewGraph();
    Graph* sub = AddSubGraphScaled(graph, 0, 0, 0, 1, &gd::None);
    AddBareFace(sub, -w / 2, 0, -h, 0, 0, 0, w, d);
    AddBareFace(sub, -w / 2, d, -h, kHalfPi, 0, 0, w, h);
    AddBareFace(sub, -w / 2, 0, -h, 0, -kHalfPi, 0, h, d);
    return graph;
}

Snap* MakePlateSnaps(Snap* list, Snapper*, double, double d, double h)
{
    DravikQ5RestProjection();
    return PlateSnap(list, DravikQ5Projected(0, d, -h));
}

Attach* MakePlateAttaches(Attach* list, Snapper*, double w, double d, double)
{
    return PlateLine(list, w, d, &DravikSnap::Q5ShelfLineH);
}

// ---- Catalogue ----

const char* DravikQ5PlateDepthCode(double depth)
{
    if (Same(depth, 0.362)) return "36";
    if (Same(depth, 0.58)) return "58";
    if (Same(depth, 0.23)) return "23";
    return nullptr;
}

double DravikQ5PlateDepthFromCode(const char* code)
{
    if (Is(code, "36")) return 0.362;
    if (Is(code, "58")) return 0.58;
    if (Is(code, "23")) return 0.23;
    return 0;
}

// Returns 1 when the catalogue has a plate for this shelf, after giving the plate that size if it
// had another, and 0 when the plate must be refused. Only the plate is changed, never the shelf.
int32_t DravikQ5MatchPlateSize(Snapper* plate, Snapper* shelf, const char* className)
{
    if (!plate || !shelf || !className) return 0;
    // Corner shelves take no straight plate, so they are turned away before any table is read.
    if (DravikQ5IsExactly(shelf, "CornerWireShelf") || DravikQ5IsExactly(shelf, "CornerWireShelf2"))
        return 0;
    const double w0 = Real(plate, &zcs::width), d0 = Real(plate, &zcs::depth);
    int32_t found = 0;
    double w1 = 0, d1 = 0;
    char table[kText], size[kText];
    mSafeSPrintfN(table, sizeof table, "%sMatchTable", className);
    // The shelf is looked up in whole centimetres: 1.04 x 0.383 becomes "104x38".
    mSafeSPrintfN(size, sizeof size, "%dx%d", RoundToInt(100 * Real(shelf, &zcs::width)),
                  RoundToInt(100 * Real(shelf, &zcs::depth)));
    ForEachRow(table, [&](const char* holder, const char* key) {
        if (!Is(GetTupleSTR(holder, table, key, "shelfDim"), size)) return;
        const char* widthStr = GetTupleSTR(holder, table, key, "widthStr");
        const std::string code = widthStr ? widthStr : "";
        const char* depthStr = GetTupleSTR(holder, table, key, "depthStr");
        // A depth code the catalogue does not know gives no plate: one of depth 0 would fit
        // nothing and list nothing.
        const double depth = DravikQ5PlateDepthFromCode(depthStr);
        if (!(depth > 0)) return;
        char widths[kText];
        WidthsTableName(widths, className, ColourName(plate), depthStr);
        // The match row gives only a width code; the widths table for the plate's colour and depth
        // turns it into millimetres, so 1040 becomes 1.04. A colour without such a table finds
        // nothing. If several rows match, the last one in key order wins.
        ForEachRow(widths, [&](const char* rows, const char* row) {
            if (!Is(GetTupleSTR(rows, widths, row, "code"), code.c_str())) return;
            w1 = GetTupleINT(rows, widths, row, "width") / 1000.0;
            d1 = depth;
            found = 1;
        });
    });
    // A plate that already has the right size is accepted without a reshape. When nothing was
    // found, w1 and d1 are still 0 and the next test refuses the plate.
    if (Same(w1, w0) && Same(d1, d0)) return found;
    if (!found) return 0;
    PutRealProp(plate, &zcs::width, w1);
    PutRealProp(plate, &zcs::depth, d1);
    // The graphs, snaps and attaches still have the old size at this point, so they are rebuilt
    // once both properties are set.
    DravikQ5ReshapeDragged(plate);
    return 1;
}

void DravikQ5PlateArticleKey(Snapper* plate, const char* className, char* key, int32_t size)
{
    const double w = Real(plate, &zcs::width), d = Real(plate, &zcs::depth);
    const char* colour = ColourName(plate);
    const char* depthCode = DravikQ5PlateDepthCode(d);
    std::string code;
    // Without a depth code there is no widths table, and the key names no depth: it finds no row.
    if (depthCode) {
        char widths[kText];
        WidthsTableName(widths, className, colour, depthCode);
        // Widths are compared as whole millimetres, so 1.04 matches a row of 1040 without floating
        // point trouble.
        const int32_t mm = RoundToInt(1000 * w);
        ForEachRow(widths, [&](const char* rows, const char* row) {
            if (GetTupleINT(rows, widths, row, "width") != mm) return;
            const char* text = GetTupleSTR(rows, widths, row, "code");
            code = text ? text : "";
        });
    }
    // The key is the class name, the width code, "x", the depth code and the colour. If no row has
    // the width, the code stays empty, as in "Q5 WoodPlatex36BeechFoil".
    mSafeSPrintfN(key, size, "Q5 %s%sx%s%s", className, code.c_str(), depthCode ? depthCode : "",
                  colour);
}

// Names the class a corner plate should become on the given shelf. Null means it stays as it is,
// either because it already fits or because no exchange applies.
const char* DravikQ5CornerPlateTarget(const Snapper* plate, const Snapper* shelf)
{
    if (!plate || !shelf) return nullptr;
    const bool glass = DravikQ5IsExactly(plate, "GlassPlateCorner1") ||
                       DravikQ5IsExactly(plate, "GlassPlateCorner2");
    // Only clear glass and beech foil plates are exchanged; a plate of any other colour, or of
    // none, keeps its class.
    if (!Is(ColourName(plate), glass ? "ClearGlass" : "BeechFoil")) return nullptr;
    const char* straight = glass ? "GlassPlate" : "WoodPlate";
    const char* corner1 = glass ? "GlassPlateCorner1" : "WoodPlateCorner1";
    const char* corner2 = glass ? "GlassPlateCorner2" : "WoodPlateCorner2";
    if (DravikQ5IsExactly(shelf, "WireShelf"))
        return DravikQ5IsExactly(plate, straight) ? nullptr : straight;
    if (DravikQ5IsExactly(shelf, "CornerWireShelf"))
        return DravikQ5IsA(plate, corner1) ? nullptr : corner1;
    if (DravikQ5IsExactly(shelf, "CornerWireShelf2"))
        return DravikQ5IsA(plate, corner2) ? nullptr : corner2;
    return nullptr;
}

// ---- Classes ----

namespace {

// A straight plate of the parent: its enter, snap step, toolbox picture and article method, the
// straight plate's size at its height, as thick as high above its line and 1 mm below.
SnapperClass* NewStraightPlateClass(const char* name, const char* parent,
                                    void (*enter)(Snapper*, PointValue),
                                    int32_t (*doSnap)(Snapper*, PointValue, const SnapAngle*),
                                    Graph* (*toolbox)(Snapper*),
                                    void (*articles)(Snapper*, Snapper*, ItemList*), double h)
{
    SnapperClass* klass = NewPlateClass(name, parent);
    if (!klass) return nullptr;
    SetStdSlot(klass, kStdEnter, enter);
    SetStdSlot(klass, kStdDoSnap, doSnap);
    SetStdSlot(klass, kStdToolboxShape, toolbox);
    SetStdSlot(klass, kSlotGetRefParts, articles);
    PutSizes(klass, 1.04, 0.362, h);
    PutRealProp(klass, &zcs::UpThick, h);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    // The templates are left to the caller, which can set further slots and properties first.
    return klass;
}

}  // namespace

// The root of the other plate classes here: whatever they do not set themselves, such as the 3D
// body and the reference position, comes from these slots.
void InitWoodPlateClass()
{
    SnapperClass* klass =
        NewStraightPlateClass("WoodPlate", "Q5PlateClass", &WoodEnter, &WoodDoSnap,
                              &WoodToolboxShape, &WoodArticles, 0.012);
    if (!klass) return;
    SetStdSlot(klass, kStdDrop, &FDrawerDrop);
    SetStdSlot(klass, kStdConnected, &FDrawerConnected);
    SetStdSlot(klass, kStdReshape, &ReshapeWoodPlate);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &UpdateStackLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotStd25DAttach, &Std25DAttach);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    PutTemplates(klass, kStraight);
}

void InitGlassPlateClass()
{
    // The templates are built again because the glass is 0.005 high instead of 0.012. The reshape
    // method is inherited, as it reads the sizes from the object.
    if (SnapperClass* klass =
            NewStraightPlateClass("GlassPlate", "WoodPlate", &GlassEnter, &GlassDoSnap,
                                  &GlassToolboxShape, &GlassArticles, 0.005))
        PutTemplates(klass, kStraight);
}

void InitWoodPlateCorner1Class()
{
    InitCorner("WoodPlateCorner1", "WoodPlate", 0.012, kCorner1, &ReshapeCorner1,
               &WoodCorner1Articles, false);
}
void InitWoodPlateCorner2Class()
{
    InitCorner("WoodPlateCorner2", "WoodPlateCorner1", 0.012, kCorner2, &ReshapeCorner2,
               &WoodCorner2Articles, false);
}
void InitGlassPlateCorner1Class()
{
    InitCorner("GlassPlateCorner1", "WoodPlateCorner1", 0.005, kCorner1, nullptr,
               &GlassCorner1Articles, true);
}
void InitGlassPlateCorner2Class()
{
    InitCorner("GlassPlateCorner2", "WoodPlateCorner2", 0.005, kCorner2, nullptr,
               &GlassCorner2Articles, true);
}

void InitAutoInsertedGlassPlateClass()
{
    SnapperClass* klass = NewPlateClass("AutoInsertedGlassPlate", "GlassPlate");
    if (!klass) return;
    SetStdSlot(klass, kStdDoSnap, &AutoDoSnap);
    // Overrides the glass article method. The depth of 0.25 has no depth code either, so the
    // inherited method would have built a key without a depth.
    SetStdSlot(klass, kSlotGetRefParts, &NoArticles);
    PutSizes(klass, 1.04, 0.25, 0.005);
    PutTemplates(klass, kStraight);
}

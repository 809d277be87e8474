// The accessory pattern of the series.
#include "dravik/q5/acc/pattern.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "dravik/main/article.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "kernel/custom/curveops.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

// Gives the accessory classes their common steps: defining a class under a parent, reading and
// setting colours, drawing projected faces, making the centre attach, building article keys and
// testing for collisions with neighbours. The drawing helpers go through one projection context,
// which Q5RestingProjection sets to zero before and after its use. Most of the rest keeps no
// state; the key check is the exception, as the caller's record remembers that a cut was logged.
ZR_SOURCE_NAME("dravik/q5/acc/pattern");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kHalfPi = 1.5707963267948966;

void RestProjection()
{
    ProjectionContext* c = GetProjectionContext();
    SetProjectionRotation(c, 0, 0, 0);
    SetProjectionOffset(c, 0, 0, 0);
}

// The outline of the snapper towards the other in the drawing; null without one.
Curve* PlacedCollideCurve(Snapper* obj, Snapper* other)
{
    // The slot can be absent or return no curve, and both give null. The caller has to delete the
    // placed curve, as TestNearbyCollision does.
    auto curve = ObjSlot<Curve* (*)(Snapper*, Snapper*)>(obj, kSlotGetCollideCurve);
    Curve* c = curve ? curve(obj, other) : nullptr;
    return c ? TransformCurveBySnapper(c, obj) : nullptr;
}

}  // namespace

// ---- Classes ----

SnapperClass* DravikQ5DefineAcc(const char* name, const char* parentPkg, const char* parent)
{
    // Without the parent class nothing is created, so callers have to test the result before
    // setting slots or properties.
    if (!GetClass(parentPkg, parent)) return nullptr;
    return DravikQ5NewAccClass(name, parentPkg, parent, true);
}

SnapperClass* DravikQ5DefineVariant(const char* name, const char* base)
{
    return DravikQ5DefineAcc(name, kPkg, base);
}

void DravikQ5PutClassColour(SnapperClass* klass, EnumSym symbol, const char* name)
{
    if (!klass) return;
    DravikColor* colour = DravikNewStdColor(name);
    PutStructProp(klass, symbol, reinterpret_cast<intptr_t>(colour));
    DravikDeleteColor(&colour);
}

rgb DravikQ5ColourRgb(const Snapper* obj, EnumSym symbol)
{
    const auto* colour =
        obj ? reinterpret_cast<const DravikColor*>(GetObjPropOrNil(obj, symbol)) : nullptr;
    return DravikGetColorRgb(colour);
}

const char* DravikQ5ColourName(const Snapper* obj, EnumSym symbol)
{
    const auto* colour =
        obj ? reinterpret_cast<const DravikColor*>(GetObjPropOrNil(obj, symbol)) : nullptr;
    return colour ? DravikGetColorName(colour) : nullptr;
}

SnapperClass* DravikQ5SelectAcc(const char* toolboxPkg, const char* className, int32_t kind,
                                int32_t a, int32_t b)
{
    return DefSelectFromOtherPkg(toolboxPkg, kPkg, className, kind, a, b, GetSingleSelectClass());
}

// ---- Drawing ----

Q5RestingProjection::Q5RestingProjection() { RestProjection(); }
// Sets zero again and does not bring back earlier values. Guards can therefore be nested, but a
// rotation or offset set before the guard is gone after it.
Q5RestingProjection::~Q5RestingProjection() { RestProjection(); }

Graph* DravikQ5AddProjectedFace(Graph* parent, const Q5Face& f, const rgb* fill)
{
    // f.turn picks the row and has to be 0, 1 or 2: no turn, a quarter turn by the first angle, or
    // a negative quarter turn by the second. Reordering the rows would turn existing faces the
    // wrong way.
    static const double kTurns[3][3] = {{0, 0, 0}, {kHalfPi, 0, 0}, {0, -kHalfPi, 0}};
    const double* t = kTurns[f.turn];
    Q5RestingProjection rest;
    return fill ? DravikAddTurnedFace(parent, f.x, f.y, f.z, t[0], t[1], t[2], f.e1, f.e2, *fill, 4,
                                      kDravikNoOutline)
                : DravikAddTurnedOutline(parent, f.x, f.y, f.z, t[0], t[1], t[2], f.e1, f.e2, 4);
}

Graph* DravikQ5AddProjectedBar(Graph* parent, const Q5Face& top, const Q5Face& front,
                               const Q5Face& side, const rgb* fill)
{
    Graph* bar = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    for (const Q5Face* f : {&top, &front, &side}) DravikQ5AddProjectedFace(bar, *f, fill);
    return bar;
}

PointValue DravikQ5Project(double x, double y, double z)
{
    Q5RestingProjection rest;
    return DravikProjectPoint(x, y, z);
}

Graph* DravikQ5ScaledGraph(Graph* content, double scale)
{
    Graph* graph = NewGraph();
    // The scale sits on this inner group and not on the returned graph, so a caller can still give
    // that graph a scale of its own. Null content leaves the group empty.
    Graph* group = AddSubGraphScaled(graph, 0, 0, 0, scale, &gd::None);
    if (content) AppendGraph(group, content);
    return graph;
}

// ---- Attaches ----

Attach* AddCenterHorizontalAttach(double width)
{
    const PointValue p = DravikQ5Project(width / 2, 0, 0);
    Attach* center = AttachPointXY(nullptr, &zn::center, p.x, p.y, nullptr);
    AttachAngleXY(center, p.x, p.y, kHalfPi, nullptr);
    PutAttachZGroup(center, &DravikZgroup::horizontal);
    return center;
}

Attach* MakeCenterHorizontalAttach(Attach* list, double width)
{
    // AddCenterHorizontalAttach passes no previous attach, so it has to run inside this bracket
    // for the existing list to be reshaped.
    if (list) BeginAttachReshape(list);
    Attach* center = AddCenterHorizontalAttach(width);
    if (list) EndAttachReshape();
    return list ? list : center;
}

void DravikQ5PutAttachActiveByName(Snapper* obj, EnumSym name, int32_t on)
{
    // Goes on after a match, so each attach of that name is switched. Both states are reduced to
    // yes or no first, and an attach already in the wanted state is left alone.
    for (Attach* a = obj ? obj->attach : nullptr; a; a = a->next)
        if (GetAttachName(a) == name && (IsAttachActive(a) != 0) != (on != 0))
            PutAttachActive(a, on);
}

// ---- Article keys and lines ----

int32_t DravikQ5Cm(double metres) { return RoundToInt(metres * 100); }

// The key buffer has to hold check->size characters. With size 200 and a text of 230, 199 are
// copied, key[199] becomes the end mark and the log tells of 31 too many. The result is the length
// copied; without a usable check or key it is 0 and nothing is written.
int32_t DravikQ5AccKey(Q5KeyCheck* check, char* key, const char* format, ...)
{
    if (!check || !key || check->size <= 0) return 0;
    va_list args;
    va_start(args, format);
    const std::string text = format ? ZrVFormat(format, args) : std::string();
    va_end(args);
    const size_t room = static_cast<size_t>(check->size) - 1;
    const size_t n = text.size() < room ? text.size() : room;
    std::memcpy(key, text.data(), n);
    key[n] = 0;
    // A dialog here would end the list being built half way: the cut key goes on to its lookup.
    if (text.size() > room && !check->reported) {
        check->reported = 1;
        ZrLogLine(check->source, __LINE__,
                  ZrFormat("mysprintf: buffer owerwrite, buf[%d] by %d char",
                           static_cast<int>(check->size), static_cast<int>(text.size() - room))
                      .c_str());
    }
    return static_cast<int32_t>(n);
}

int32_t DravikQ5AccArticle(Snapper* obj, Snapper* owner, const char* key, ItemList* list)
{
    return DravikLookupItemArticle(owner ? owner : obj, key, 1.0, list);
}

// ---- Collision ----

int32_t TestNearbyCollision(Snapper* obj, Snapper* other, int32_t (*test)(Snapper*))
{
    View* view = obj ? GetObjView(obj) : nullptr;
    if (!view || !test) return 0;
    // The other snapper only shapes this outline; hits are looked for among all neighbours that
    // pass the test, not just that one.
    Curve* mine = PlacedCollideCurve(obj, other);
    if (!mine) return 0;
    HashTable* found = NewHash(16);
    // The grid only supplies candidates, those near the object's box grown by 1.0. Whether one
    // collides is decided by the crossing of the outlines.
    GetGridObjsInRect(view, found, GrowRect(GetObjBoundBox(obj), 1.0));
    int32_t hit = 0;
    // mask is the last bucket's index, hence the <=. The first hit ends both loops.
    for (int b = 0; !hit && b <= found->mask; ++b)
        for (auto* e = static_cast<HashLink*>(found->buckets[b]); e && !hit; e = e->next) {
            auto* s = reinterpret_cast<Snapper*>(e->key);
            if (s == obj || !test(s)) continue;
            Curve* theirs = PlacedCollideCurve(s, obj);
            if (theirs && CountCurveCrossings(mine, theirs) != 0) hit = 1;
            DeleteCurve(theirs);
        }
    DeleteHash(found);
    DeleteCurve(mine);
    return hit;
}

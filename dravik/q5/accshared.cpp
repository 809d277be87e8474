// What the series' accessory pages share.
#include "dravik/q5/accshared.h"

#include <cmath>

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/classref.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Draws the straight shelves' second picture and holds small helpers that lean on other classes at
// run time. Drop and connect look up the plate class's method by name, run it if it is found, and
// then reshape the object from the state that method left. The accessory's 3D place is likewise
// asked of its carrier and then corrected by the snap's distance along the line. The drawing code
// borrows the one shared projection context and hands it back with zero offset and rotation.
constexpr double kHalfPi = 1.5707963267948966;

// One closed outline of the path: the context turned by (a, b, 0) about the corner.
void Outline(Graph* path, ProjectionContext* c, double x, double y, double z, double a, double b,
             double w, double d)
{
    // The context is shared, so both settings are put back to zero at the end; otherwise the next
    // outline or another user's drawing would be shifted and turned.
    SetProjectionOffset(c, x, y, z);
    SetProjectionRotation(c, a, b, 0);
    AddProjectedRect(path, 0, 0, 0, w, d, 1, c);
    SetProjectionRotation(c, 0, 0, 0);
    SetProjectionOffset(c, 0, 0, 0);
}

}  // namespace

Graph* BuildShelfBoxOutline(void*, Snapper*, double w, double d, double h)
{
    ProjectionContext* c = GetProjectionContext();
    SetProjectionRotation(c, 0, 0, 0);
    SetProjectionOffset(c, 0, 0, 0);
    Graph* root = NewGraph();
    Graph* group = AddSubGraphScaled(root, 0, 0, 0, 1, &gd::None);
    PointValue at {0, 0};
    // The path's origin is projected while offset and rotation are still zero, so the three
    // outlines are placed from the shelf's own origin.
    ProjectPoint(&at, 0, 0, 0, c);
    Graph* path = AddGPath(group, at.x, at.y, 1, &gd::None);
    SetGraphLineType(path, 4);
    Outline(path, c, 0, 0, 0, 0, 0, w, d);
    Outline(path, c, 0, d, 0, kHalfPi, 0, w, h);
    Outline(path, c, 0, 0, 0, 0, -kHalfPi, h, d);
    EndGPath(path, 0);
    return root;
}

void FDrawerDrop(Snapper* obj, PointValue p)
{
    if (auto parent =
            ClassSlot<void (*)(Snapper*, PointValue)>("DravikQ5", "Q5PlateClass", kStdDrop))
        parent(obj, p);
    // The class is tested after the parent's drop, so an object which that drop left without one
    // is not reshaped.
    if (obj && obj->klass) ReshapeObj(obj);
}

void FDrawerConnected(Snapper* obj, Snapper* other)
{
    if (auto parent =
            ClassSlot<void (*)(Snapper*, Snapper*)>("DravikQ5", "Q5PlateClass", kStdConnected))
        parent(obj, other);
    if (!obj || !obj->klass) return;
    const double half = GetRealPropOrZero(obj, &zcs::width) / 2;
    // A width of 0.6 gives 0.3 for both. They are put before the redraw below, so that the reshape
    // inside it already works with the new values.
    PutRealProp(obj, &zcs::UpThick, half);
    PutRealProp(obj, &zcs::DownThick, half);
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

void DravikSetChromeFrame(Snapper* obj)
{
    if (obj) DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "Chrome");
}

int32_t IsExactlyMetalShelf(const Snapper* obj) { return DravikQ5IsExactly(obj, "MetalShelf"); }
int32_t IsExactlyPerfMetalShelf(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "PerfMetalShelf");
}
int32_t IsExactlyFlexShelf(const Snapper* obj) { return DravikQ5IsExactly(obj, "FlexShelf"); }
int32_t IsExactlyMetalWhiteShelf(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "MetalWhiteShelf");
}
int32_t IsExactlyTerminalShelf(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "TerminalShelf");
}
int32_t IsExactlyCDShelf(const Snapper* obj) { return DravikQ5IsExactly(obj, "CDShelf"); }

double GetFlexShelfOtherDepth(const Snapper* obj)
{
    if (!obj) return 0;
    const double d = GetRealPropOrZero(obj, &zcs::depth);
    if (!IsExactlyFlexShelf(obj)) return d;
    // 0.383 answers 0.6 and 0.6 answers 0.383; so does any other depth of a flex shelf.
    return std::fabs(d - 0.383) < 1e-10 ? 0.6 : 0.383;
}

void GetShelfAccRef3DPos(Snapper* acc, Attach*, double* x, double* y, double* z)
{
    if (!acc || !x || !y || !z || !FindSnap(acc, &DravikZname::ShelfAcc)) return;
    Snapper* carrier = GetSnapNameConnect(acc, &DravikZname::ShelfAcc);
    Attach* line = MatchingAttach(acc, &DravikZname::ShelfAcc);
    if (!carrier || !line || !IsAttachLine(line)) return;
    // The carrier answers for its line, not for the accessory's spot on it. With the line starting
    // at global x 1.0 and the snap at 1.3, the shift added to x is 0.3; y and z stay as the
    // carrier gave them.
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, line, x, y, z);
    *x += GetSnapGlobalPos(acc, &DravikZname::ShelfAcc).x - GetAttachLineGlobal(line).p1.x;
}

void DravikQ5PutExtra2d(Snapper* obj, Graph* graph)
{
    if (!obj) return;
    RemovePropIfAny(obj, &DravikProp::Extra2d);
    if (graph) PutObjProp(obj, &DravikProp::Extra2d, graph);
}

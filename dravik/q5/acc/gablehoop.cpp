// The gable hoop of the series.
#include "dravik/q5/acc/gablehoop.h"

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/classref.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Describes two U-shaped frames of square rod as six boxes and builds both the drawing and the 3D
// body from that one list. The measures are constants, so a changed width or depth property does
// not alter the bars; only side and colour do. The second graph is empty, and the shared gable
// accessory code handles the snaps, the reshape and the class defaults.
constexpr double t = 0.0029;
constexpr double L = 0.02;
constexpr double W = 0.0128;
constexpr double D = 0.383;
constexpr double Z = 0.037;

Graph* EmptyGraph(int32_t, Snapper*) { return MakeEmptyGraph(); }

intptr_t Get3D(Snapper* obj, int32_t)
{
    std::vector<Q5Block3D> blocks;
    for (const GableBar& b : GableHoopBars(static_cast<int32_t>(GetPropOrNil(obj, &zp::IsLeft))))
        blocks.push_back(GableAccBlock(b));
    return GableAccBody3D(obj, blocks);
}

}  // namespace

int32_t IsGableHoop(const Snapper* obj) { return obj ? DravikQ5IsA(obj, "GableHoop") : 0; }

std::vector<GableBar> GableHoopBars(int32_t isLeft)
{
    // The numbers come to y 0.007, len 0.369, front 0.3702 and arm 0.0142, with rods 0.0058 thick.
    // The long bar ends at y 0.376, exactly where the front arm does.
    const double y = W - 2 * t, len = D - 2 * (W - 2 * t), front = D - W, arm = L - 2 * t;
    // The forms mirror each other about x = 0: the long bar covers 0.0113 to 0.0171 on the left
    // and -0.0171 to -0.0113 on the right. The low-x side faces the viewer, so the part at higher
    // x comes first in each list.
    if (isLeft)
        return {
            {L - 3 * t, y, -Z, 2 * t, len, 2 * t}, {-t, y, -Z, arm, 2 * t, 2 * t},
            {-t, front, -Z, arm, 2 * t, 2 * t},    {L - 3 * t, y, -2 * t, 2 * t, len, 2 * t},
            {-t, y, -2 * t, arm, 2 * t, 2 * t},    {-t, front, -2 * t, arm, 2 * t, 2 * t},
        };
    return {
        {-(L - 3 * t), y, -Z, arm, 2 * t, 2 * t},
        {-(L - 3 * t), front, -Z, arm, 2 * t, 2 * t},
        {-(L - t), y, -Z, 2 * t, len, 2 * t},
        {-(L - 3 * t), y, -2 * t, arm, 2 * t, 2 * t},
        {-(L - 3 * t), front, -2 * t, arm, 2 * t, 2 * t},
        {-(L - t), y, -2 * t, 2 * t, len, 2 * t},
    };
}

Graph* DrawGableHoop25D(int32_t isLeft, rgb colour)
{
    Graph* root = NewGraph();
    Graph* edge =
        AddSubGraphScaled(root, 0, 0, 0, 1, isLeft ? &DravikGid::LeftEdge : &DravikGid::RightEdge);
    for (const GableBar& b : GableHoopBars(isLeft)) AddProjectedBar(edge, b, 4, &colour);
    return root;
}

Graph* MakeGableHoopGraph(int32_t, Snapper* hoop)
{
    if (!hoop) return MakeGableAccPlaceholder();
    Graph* g = NewGraph();
    AppendGraph(g, DrawGableHoop25D(static_cast<int32_t>(GetPropOrNil(hoop, &zp::IsLeft)),
                                    DravikQ5ColourRgb(hoop, &DravikProp::FrameColor)));
    return g;
}

Snap* MakeGableHoopSnaps(Snap* list, Snapper* hoop)
{
    return MakeGableAccInactiveSnaps(list, hoop);
}

void GableHoopReshape(Snapper* hoop)
{
    GableAccReshape(hoop, &MakeGableHoopGraph, &EmptyGraph, &MakeGableHoopSnaps,
                    &GableAccNoAttaches);
}

void DefineGableHoopClass()
{
    constexpr double kHeight = 0.041;
    // The height also serves as UpThick. No doSnap or state handler is set here, so the 0.25 depth
    // refusal and the plan rim of the other accessories are not added.
    SnapperClass* klass =
        DefineGableAccMember("GableHoop", {0.148, 0.356, kHeight, kHeight, 0.007});
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &GableHoopReshape);
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutProp(klass, &DravikProp::NeedGableHoop, 0);
    PutProp(klass, &DravikProp::BlockVerticalLines, 4);
    PutGableAccClassShape(klass, &MakeGableHoopGraph, &EmptyGraph, &MakeGableHoopSnaps,
                          &GableAccNoAttaches);
}

// The chrome wine rack: two side frames with four pairs of cradle wires between them, which hold
// four bottles lying across its width one above the other. In the plan it stands on a table like
// the CD holder; on a board it is drawn from the front and takes its bottles on its upright line
// WineLineV. One article line in either look.
#include <cmath>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/holder.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "std/common/classkit.h"

ZR_SOURCE_NAME("dravik/pavonex/winerack");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// Width, depth and height; the side frames' wire; the cradles' first height and pitch.
constexpr double W = 0.34, D = 0.1, H = 0.33, T = 0.006, kFirst = 0.012, kPitch = 0.08;
constexpr int kCradles = 4;
// A lying bottle's middle is right of its place and a radius in front of it: the line stands
// left of the rack's middle so that the bottles lie centred in it.
constexpr double kLineX = -0.042, kBottleR = 0.0375;

template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

bool Plan(const Snapper* obj) { return PvnHolderPlan(obj); }

double CradleZ(int i) { return kFirst + i * kPitch; }

Graph* PlanGraph()
{
    Graph* g = NewGraph();
    for (double s : {-1.0, 1.0}) {
        Graph* side = AddGRect(g, s * W / 2 - T / 2, -D / 2, T, D, &gd::None);
        SetGraphFillColorIndex(side, 2);
    }
    // The top cradle's two wires, seen from above.
    for (double y : {-D / 4, D / 4}) {
        Graph* wire = AddGVector(g, -W / 2, y, W / 2, y, &gd::None);
        SetGraphLineColorIndex(wire, 2);
        SetGraphLineWidth(wire, 18);
    }
    return g;
}

void AddFrames(Graph* g, const rgb* fill)
{
    for (double s : {-1.0, 1.0}) {
        const double x = s * W / 2 - T / 2;
        DravikQ5AddProjectedBar(g, {kQ5Top, x, -D / 2, -H, T, D}, {kQ5Front, x, D / 2, -H, T, H},
                                {kQ5Side, x, -D / 2, -H, H, D}, fill);
    }
}

Graph* FrontGraph()
{
    Graph* g = NewGraph();
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    AddFrames(g, &chrome);
    for (int i = 0; i < kCradles; ++i)
        for (double y : {-D / 4, D / 4}) {
            const PointValue a = DravikQ5Project(-W / 2, y, -CradleZ(i)),
                             b = DravikQ5Project(W / 2, y, -CradleZ(i));
            SetGraphLineColorIndex(AddGVector(g, a.x, a.y, b.x, b.y, &gd::None), 14);
        }
    return g;
}

// The upright line from the lowest cradle to the highest, active in the front look only.
Attach* Attaches(Attach* list, Snapper* obj)
{
    if (list) BeginAttachReshape(list);
    Attach* line = AttachLine(
        nullptr, &DravikZname::WineLineV, DravikQ5Project(kLineX, 0, -CradleZ(0)),
        DravikQ5Project(kLineX, 0, -CradleZ(kCradles - 1)), kPi / 2, kPitch, &DravikSnap::WineLine);
    PutAttachActive(line, !Plan(obj));
    if (list) EndAttachReshape();
    return list ? list : line;
}

const PvnHolderLook& Look()
{
    static const PvnHolderLook look {.plan = &PlanGraph,
                                     .front = &FrontGraph,
                                     .width = W,
                                     .depth = D,
                                     .frontOutline = &AddFrames,
                                     .attaches = &Attaches,
                                     .planLine = nullptr,
                                     .frontLine = &DravikZname::WineLineV};
    return look;
}

void Reshape(Snapper* obj) { PvnHolderReshape(obj, Look()); }

Graph* ToolboxShape(Snapper*)
{
    Graph* icon = PvnToolboxIcon("winerack.bmp", 1, 1);
    return icon ? icon : PutGraphScale(FrontGraph(), 2);
}

intptr_t UpdateStateChange(Snapper* obj)
{
    PvnHolderStateChange(obj, Look());
    return 0;
}

// The bottles on the line are drawn over the rack, the lowest first.
int32_t StackLayer2(Snapper* obj, int32_t n)
{
    return PvnHolderStackLayer2(obj, n, &DravikZname::WineLineV, false);
}

void Info(Snapper*) { PvnHolderInfo("WineRackInfo"); }

void Parts(Snapper* obj, ItemList* list) { PvnHolderParts(obj, list, "Pvn WineRack"); }

void RefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    PvnHolderRefParts(obj, owner, list, "Pvn WineRack");
}

// On a board its bottles' floor is its own foot, a height below the board's.
double StandOn(Snapper* obj, PointValue p) { return PvnHolderStandOn(obj, p, H, H); }

// Asked for its own place it answers as any shelf accessory; asked for its bottle line, the
// place of the line's foot in the plan, as high as the lowest cradle (z runs down); a bottle
// takes the rack's turn from its place in 3D.
void Ref3DPos(Snapper* obj, Attach* line, double* x, double* y, double* z)
{
    if (!line || GetAttachName(line) != &DravikZname::WineLineV) {
        GetShelfAccRef3DPos(obj, line, x, y, z);
        return;
    }
    Point3Value origin {};
    double rot = 0;
    if (!x || !y || !z || !PvnHolderOrigin(obj, &origin, &rot)) return;
    // A lying bottle reaches from its place 2 r towards the front: it lies in the depth's middle.
    *x = origin.x + std::cos(rot) * kLineX + std::sin(rot) * kBottleR;
    *y = origin.y + std::sin(rot) * kLineX - std::cos(rot) * kBottleR;
    *z = origin.z - CradleZ(0);
}

intptr_t Get3D(Snapper* obj, int32_t quality)
{
    Point3Value origin {};
    double rot = 0;
    if (!PvnHolderOrigin(obj, &origin, &rot)) return 0;
    Q5Part3D chrome {{}, "Chrome"};
    for (double s : {-1.0, 1.0}) {
        const double x = s * W / 2 - T / 2;
        // Each side frame: its two posts, its foot and its top.
        for (double y : {-D / 2, D / 2 - T})
            chrome.blocks.push_back(DravikQ5AxisBlock(x, y, -H, T, T, H));
        for (double z : {-T, -H}) chrome.blocks.push_back(DravikQ5AxisBlock(x, -D / 2, z, T, D, T));
    }
    for (int i = 0; i < kCradles; ++i)
        for (double y : {-D / 4, D / 4})
            chrome.blocks.push_back(
                DravikQ5AxisBlock(-W / 2, y - T / 4, -CradleZ(i) - T / 2, W, T / 2, T / 2));
    return DravikQ5Body3D({chrome}, origin, rot, quality);
}

}  // namespace

void InitWineRackClass()
{
    SnapperClass* klass = PvnNewHolderClass("WineRack");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdShowMessage, &Info);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kSlotGetRefParts, &RefParts);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PvnPutHolderProps(klass, W, H, D, W / 2);
    PutClassGraphs(klass, PlanGraph(), PvnHolderOutline(nullptr, Look()));
    PutClassSnaps(klass, PvnHolderSnaps(nullptr), 0.5, Attaches(nullptr, nullptr));
}

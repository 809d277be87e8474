// The free-standing wire rack for CDs: a chrome frame with 21 cross wires. In the plan it takes
// its CDs on its centre line; on a board it is drawn as a flat box and takes them on its lower
// line. One article line in either look.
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

// Supplies what is particular to the rack (sizes, two drawings, a box outline and its article
// lines) and registers its class. These go into one constant PvnHolderLook table, and most slots
// are thin wrappers passing that table, a text key or a size to the shared PvnHolder functions,
// which reach back here through the table's function pointers. The object's look, read through
// Plan, decides which article line is active. InitCDHolderClass ties it together: slots first,
// then properties, class drawings, snaps and lines.
ZR_SOURCE_NAME("dravik/pavonex/cdholder");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// In metres: 14.8 cm wide, 29.1 cm deep, 1.6 cm high. The literals 0.1455 and 0.074 further down
// are D / 2 and W / 2 written out, so a change here has to be carried over to them.
constexpr double W = 0.148, D = 0.291, H = 0.016, kPitch = 0.01345;
constexpr int kWires = 21;

template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

bool Plan(const Snapper* obj) { return PvnHolderPlan(obj); }

// Wire 0 lies at -0.1455 + 0.011 = -0.1345, wire 10 at 0 and wire 20 at 0.1345, so the 21 wires
// sit evenly about the centre. Changing kWires, kPitch or D alone loses that symmetry.
double WireY(int i) { return -D / 2 + 0.011 + i * kPitch; }

Graph* Rect(Graph* g, double x, double y, double w, double h, int index)
{
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    SetGraphFillColorIndex(r, index);
    return r;
}

Graph* PlanGraph()
{
    Graph* g = NewGraph();
    constexpr double t = 0.004, outer = W / 2, inner = 0.0345, y0 = -0.1455, y1 = 0.1455;
    // Each side frame: its outline as a band 0.004 wide.
    for (double s : {1.0, -1.0}) {
        // For s = 1 the frame spans x from -0.074 to -0.0345, for s = -1 from 0.0345 to 0.074.
        // Taking the smaller x as a keeps b - a positive on both sides.
        const double a = std::fmin(-outer * s, -inner * s), b = std::fmax(-outer * s, -inner * s);
        // Each band straddles its outline by t / 2, and the extra t in the length closes the
        // corners: the left frame's band starts at -0.076 and is 0.0435 wide.
        Rect(g, a - t / 2, y0 - t / 2, b - a + t, t, 2);
        Rect(g, a - t / 2, y1 - t / 2, b - a + t, t, 2);
        Rect(g, a - t / 2, y0 - t / 2, t, y1 - y0 + t, 2);
        Rect(g, b - t / 2, y0 - t / 2, t, y1 - y0 + t, 2);
    }
    Rect(g, -W / 2 - 0.002, -D / 2 - 0.002, 0.004, D + 0.004, 2);
    Rect(g, W / 2 - 0.002, -D / 2 - 0.002, 0.004, D + 0.004, 2);
    for (int i = 0; i < kWires; ++i) {
        Graph* wire = AddGVector(g, -W / 2, WireY(i), W / 2, WireY(i), &gd::None);
        SetGraphLineColorIndex(wire, 2);
        SetGraphLineWidth(wire, 18);
    }
    return g;
}

// Top, front and side of one box; heights count negative upward, hence -H. The look table hands
// this out as frontOutline too, so the fill comes from the caller.
void AddBox(Graph* g, const rgb* fill)
{
    DravikQ5AddProjectedBar(g, {kQ5Top, -W / 2, -D / 2, -H, W, D},
                            {kQ5Front, -W / 2, D / 2, -H, W, H},
                            {kQ5Side, -W / 2, -D / 2, -H, H, D}, fill);
}

Graph* FrontGraph()
{
    Graph* g = NewGraph();
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    AddBox(g, &chrome);
    for (int i = 0; i < kWires; ++i) {
        // The wires keep their plan y but are raised to the box's top at -H, and both ends are
        // projected because AddGVector takes flat drawing coordinates.
        const PointValue a = DravikQ5Project(-W / 2, WireY(i), -H),
                         b = DravikQ5Project(W / 2, WireY(i), -H);
        SetGraphLineColorIndex(AddGVector(g, a.x, a.y, b.x, b.y, &gd::None), 14);
    }
    return g;
}

// Without a list the two new lines form a chain and its head, center, is returned. With one, the
// same calls run between the begin and end of a reshape and the caller's list is returned.
Attach* Attaches(Attach* list, Snapper* obj)
{
    if (list) BeginAttachReshape(list);
    Attach* center = AttachLineXY(nullptr, &zn::center, 0, -0.1455, 0, 0.1321, kPi / 2, 0.0134,
                                  &DravikSnap::CompactDisc);
    Attach* down =
        AttachLine(center, &zn::down, DravikQ5Project(0, -0.1455, -H),
                   DravikQ5Project(0, 0.1455, -H), kPi / 2, 0.0134, &DravikSnap::CompactDisc25D);
    // One flag drives both lines in opposite senses, so exactly one of them takes CDs in either
    // look.
    PutAttachActive(center, Plan(obj));
    PutAttachActive(down, !Plan(obj));
    if (list) EndAttachReshape();
    return list ? list : center;
}

// Built on the first call and kept until the program ends, so the reference stays valid. planLine
// and frontLine must name the same symbols that Attaches gives its lines.
const PvnHolderLook& Look()
{
    static const PvnHolderLook look {.plan = &PlanGraph,
                                     .front = &FrontGraph,
                                     .width = W,
                                     .depth = D,
                                     .frontOutline = &AddBox,
                                     .attaches = &Attaches,
                                     .planLine = &zn::center,
                                     .frontLine = &zn::down};
    return look;
}

void Reshape(Snapper* obj) { PvnHolderReshape(obj, Look()); }

Graph* ToolboxShape(Snapper*)
{
    Graph* icon = PvnToolboxIcon("cdholder.bmp", 1, 0.83);
    // Without the picture, the plan drawing at twice its size stands in.
    return icon ? icon : PutGraphScale(PlanGraph(), 2);
}

intptr_t UpdateStateChange(Snapper* obj)
{
    PvnHolderStateChange(obj, Look());
    return 0;
}

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    return PvnHolderStackLayer2(obj, n, &zn::down, true);
}

void Info(Snapper*) { PvnHolderInfo("CDHolderInfo"); }

void Parts(Snapper* obj, ItemList* list) { PvnHolderParts(obj, list, "Pvn CDHolder"); }

void RefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    PvnHolderRefParts(obj, owner, list, "Pvn CDHolder");
}

double StandOn(Snapper* obj, PointValue p) { return PvnHolderStandOn(obj, p, H, 0); }

void Ref3DPos(Snapper* obj, Attach* line, double* x, double* y, double* z)
{
    GetShelfAccRef3DPos(obj, line, x, y, z);
}

}  // namespace

void InitCDHolderClass()
{
    SnapperClass* klass = PvnNewHolderClass("CDHolder");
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
    SetStdSlot(klass, kSlotGet3D, &PvnCDHolderGet3D);
    PvnPutHolderProps(klass, 0, H, D, 0.074);
    PutClassGraphs(klass, PlanGraph(), PvnHolderOutline(nullptr, Look()));
    // Null list and null object: Attaches builds a new chain for the class itself, and Plan is
    // asked about a null object on the way.
    PutClassSnaps(klass, PvnHolderSnaps(nullptr), 0.5, Attaches(nullptr, nullptr));
}

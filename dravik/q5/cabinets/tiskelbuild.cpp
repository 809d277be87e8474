// The cabinet builders shared with the compact series.
#include "dravik/q5/cabinets/tiskelbuild.h"

#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kBoard = 0.016;

}  // namespace

Graph* TiskelNewDoorCabinetPickGraph(void*, Snapper*, double w, double d, double h,
                                     int32_t doorType)
{
    const rgb pick = GetIndexColor(30);
    Graph* root = NewGraph();
    AppendGraph(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, kBoard, 1, 0, 0, 0, 0,
                                                MakeRgbKind(RgbKindDefault), pick,
                                                MakeRgbKind(RgbKindDefault)));
    // Stays null for a door type without doors, in which case the answer is the carcass alone.
    Graph* doors = nullptr;
    // The types are grouped by the builder that can draw them, and the type itself is passed on. A
    // new door type has to be added to a group here, or its doors are missing from the pick shape.
    switch (doorType) {
    case 1:
    case 2:
    case 17:
        doors = DravikNewDoubleGlassDoorGraph(w, h, 0, d, 0, kBoard, doorType, 1, 1, pick);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 15:
    case 16:
        doors = DravikNewDoubleDoorGraph(w, h, 0, d, 0, kBoard, doorType, 1, 1, 0, pick);
        break;
    case 13:
        doors = DravikNewSlidingGlassDoorsGraph(w, h, 0, d, 0, kBoard, doorType, 1, 1, pick);
        break;
    default:
        break;
    }
    if (doors) AppendGraph(root, doors);
    return root;
}

Attach* TiskelMetalChestAttaches(Attach* list, Snapper*, double w, double d, double h)
{
    // The begin and end of a reshape belong together and are both skipped for a new list. The
    // projection is put at rest in between, before any point is computed.
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    const PointValue c = DravikQ5Projected(w / 2, d, h);
    // For a front 0.629 wide, 0.383 deep and 0.939 high this is the point (0.3145, 0.383, 0.939),
    // as z runs downwards from the top. The shelf line is chained behind it, so draw is the head
    // to hand back.
    Attach* draw = AttachPointXY(nullptr, &zn::DrawCenter, c.x, c.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    Attach* shelf =
        AttachLine(draw, &DravikZname::ShelfHor, DravikQ5Projected(0, d / 2, 0),
                   DravikQ5Projected(w, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : draw;
}

Attach* TiskelCabShelfAttaches(Attach* list, Snapper* obj, double w, double d, double t, rgb colour)
{
    return TiskelMakeShelfHorAttach(list, obj, w, d, t, colour);
}

Attach* TiskelMakeShelfHorAttach(Attach* list, Snapper*, double w, double d, double, rgb)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    // The line is centred on x = 0 because a loose shelf is drawn from -w/2 to w/2; the chest's
    // line runs from 0 to w.
    Attach* line =
        AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Projected(-w / 2, d / 2, 0),
                   DravikQ5Projected(w / 2, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(line, &DravikZgroup::ShelfAcc);
    if (list) EndAttachReshape();
    return list ? list : line;
}

Graph* TiskelNewCabShelfGraph(void*, Snapper* obj, double w, double d, double t, rgb colour)
{
    Graph* root = NewGraph();
    // Tested before the shape, so a virtual shelf draws nothing even with a V shape. The answer is
    // an empty graph, not null, and can be appended as it is.
    if (!obj || GetPropOrNil(obj, &DravikProp::IsVirtual)) return root;
    // The pointed sheet gets a contrasting outline, whereas the plain box below has none.
    if (GetPropOrNil(obj, &DravikProp::VShape)) {
        AppendGraph(root, DravikNewPointedSheetGraph(w, d, t, -w / 2, 0, 0, colour,
                                                     DravikContrast(colour)));
        return root;
    }
    DravikAddBox(DravikAddGroup(root, &gd::None), -w / 2, 0, 0, w, d, t, colour, kDravikNoOutline);
    return root;
}

// The class Arrangement: a toolbox placeholder that, entering the drawing, gives way to the
// current arrangement pasted as a group.
#include <cstring>

#include "dravik/main/arrange.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

ZR_SOURCE_NAME("dravik/main/class/snapper/arrangement");

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr const char kClass[] = "Arrangement";
constexpr double kIcon = 7.5;

// Fetches a method from the parent class's slot table. The cast is unchecked, so Fn must be
// exactly the type that slot holds. The result may be null and callers test it.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

// Makes a new graph on each call, so the two graphs an object or class is given are never the same
// one.
Graph* UnitSquare()
{
    Graph* graph = NewGraph();
    AddGRect(graph, 0, 0, 1, 1, &gd::Rect);
    return graph;
}

bool PictureExists()
{
    char picture[260];
    DravikArrangementPicturePath(picture);
    return FileExists(picture) != 0;
}

void ArrangementReshape(Snapper* obj)
{
    PutObjGraphs(obj, UnitSquare(), UnitSquare());
    InvalidateBoundBox(obj);
}

// The order matters: the parent's enter method runs first, then the placeholder is detached from
// animation, view and cursor, and only then is the group pasted. The point is passed by value and
// stays usable once the object is gone.
void ArrangementEnter(Snapper* obj, PointValue p)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The placeholder's insertion ends; the arrangement takes its place on the pointer.
    if (IsFullyAlive(obj)) {
        if (IsAnimating(obj)) EndAnimation(obj);
        RemoveFromView(obj, 1);
    }
    if (CanvasWindow* w = GetCurWindow())
        if (GetCursorObj(w) == obj) ReleaseCursorObj(w);
    // Asked again instead of relying on the earlier test, because removal from the view and the
    // cursor lies in between.
    if (IsFullyAlive(obj)) PutInDeadpool(obj, 1);
    char path[260];
    DrvGetCurrentArrangementPath(path);
    ResetPasteOffset();
    ZrClearClipboard();
    // If the file cannot be read, the placeholder still disappears and nothing is pasted.
    if (FileReadable(path)) PasteFileAt(path, 1, p.x, p.y);
}

// The icon is a square of side 7.5, unlike the unit square the object has in the drawing. It is
// layered in drawing order: filled background, then the picture or the cross, then the outer
// rectangle.
Graph* ArrangementToolboxShape(Snapper* obj)
{
    if (auto reshape = ObjSlot<void (*)(Snapper*)>(obj, kStdReshape)) reshape(obj);
    Graph* graph = NewGraph();
    SetGraphFillColorIndex(AddGRect(graph, 0, 0, kIcon, kIcon, &gd::Rect), 3);
    char picture[260];
    DravikArrangementPicturePath(picture);
    if (FileExists(picture)) {
        AddGPixmap(graph, 0, 0, kIcon, kIcon, picture, &gd::None, 1, 0);
    } else {
        // Without a picture, the two diagonals form a cross: from (0, 0) to (7.5, 7.5) and from
        // (7.5, 0) to (0, 7.5).
        static const double kCross[2][4] = {{0, 0, kIcon, kIcon}, {kIcon, 0, 0, kIcon}};
        for (const auto& line : kCross) {
            Graph* stroke = AddGVector(graph, line[0], line[1], line[2], line[3], &gd::Line);
            SetGraphLineColorIndex(stroke, 4);
            SetGraphLineWidth(stroke, 18);
        }
    }
    AddGRect(graph, 0, 0, kIcon, kIcon, &gd::None);
    return graph;
}

// Returns 1 while the picture exists and leaves the tooltip alone. Otherwise it returns 0 and
// writes the reason into the tooltip, which may be null but must hold 1000 bytes if given.
intptr_t ArrangementToolboxSelectActive(Snapper*, char* tooltip)
{
    zprintf("  toolboxSelectActive\n");
    if (PictureExists()) return 1;
    zprintf(" toolboxSelectActive 2\n");
    if (tooltip) {
        mSafeSPrintfN(tooltip, 1000, "%s", GetRs(kMain, "NoChosenArrangement"));
        zprintf(" toolTip = %s\n", tooltip);
    }
    return 0;
}

void InitClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass = NewSnapperClass(kMain, kClass, parent, UnitSquare(), UnitSquare());
    SetClassOwnGraphs(klass);
    // This takes the place of the parent's enter method, which is why ArrangementEnter calls that
    // one itself through ParentSlot.
    SetStdSlot(klass, kStdEnter, &ArrangementEnter);
    SetStdSlot(klass, kStdToolboxShape, &ArrangementToolboxShape);
    SetStdSlot(klass, kStdReshape, &ArrangementReshape);
    SetStdSlot(klass, kStdToolboxSelectActive, &ArrangementToolboxSelectActive);
    // No snaps, no attaches: the item never connects.
    PutClassSnaps(klass, nullptr, 0.9, nullptr);
}

}  // namespace

// The package and class names must be the ones InitClass passes to NewSnapperClass and
// DravikDefArrangementSelect refers to; all three use the same constants.
void DravikRegisterArrangementClass() { PutLazyClassInit(kMain, kClass, &InitClass); }

// The entry appears in the toolbox package given, while the class itself stays in DravikMain.
void DravikDefArrangementSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    DefSelectFromOtherPkg(toolboxPkg, kMain, kClass, 0, a, b, GetSingleSelectClass());
}

Graph* DravikArrangementTabIcon()
{
    Graph* graph = NewGraph();
    SetGraphLineWidth(AddGVector(graph, 0, 0, 0, -0.06, &gd::Line), 18);
    AddGText(graph, 0.12, GetRs(kMain, "ArrangementRightTabIconText"), 0, 0.06, 1, 0, 0, &gd::Text);
    return graph;
}

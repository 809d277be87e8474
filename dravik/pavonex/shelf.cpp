// The boards of the wings' elevations: inserted on the view's centre line when the view is first
// dropped, each a box of the wing's size carrying one line for the accessories that stand on it.
// What stands on a board asks it for its height: its distance below the top of the line.
#include <cstdint>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/cabinets/carrier.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Defines the board class and the function that puts a board on a line attach. PvnAutoInsertShelf
// stores the size and colour as properties, shapes the board from them, inserts it and runs its
// update slot. Reshape reads those properties for the box, the snap and the horizontal line, so
// they have to be set before it runs. Heights come from the board's place on the line:
// PvnShelfStandOn3Dz measures it, and Ref3DPos builds on that result.
ZR_SOURCE_NAME("dravik/pavonex/shelf");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikShelfClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

rgb FrameRgb(const Snapper* obj)
{
    return DravikGetColorRgb(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor)));
}

Snap* ShelfSnaps(Snap* list)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    // The projection is put to rest before the point is projected and again afterwards, so the
    // snap does not depend on the projection left by earlier drawing.
    DravikQ5RestProjection();
    Snap* center = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), kPi / 2,
                           &PvnSym::PvnWingLineV, &zn::center);
    PutSnapActive(center, 0);
    DravikQ5RestProjection();
    return list ? list : center;
}

void Reshape(Snapper* board)
{
    const double w = Real(board, &zcs::width), d = Real(board, &zcs::depth),
                 h = Real(board, &zcs::height);
    const rgb colour = FrameRgb(board);
    // The box is made twice, because the object takes two separate graphs.
    Graph* second = DravikMakeBox25DGraph(board, w, d, h, colour);
    PutObjGraphs(board, DravikMakeBox25DGraph(board, w, d, h, colour), second);
    ShelfSnaps(board->snap);
    // The line for the accessories is rebuilt from the same width, depth and height as the box, so
    // the two stay in step.
    TiskelMakeShelfHorAttach(board->attach, board, w, d, h, colour);
    InvalidateBoundBox(board);
}

void UpdateStateChange(Snapper* board)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(board);
    DravikQ5RebuildInPlace(board);
}

void Click2(Snapper* board, PointValue p) { DravikPavonexCenterClick2(board, p); }

// Both outputs are optional and are filled even when there is no board. The attach is the board's
// horizontal line, found by name.
Attach* Std25DAttach(Snapper* board, PointValue* p, int32_t* kind)
{
    if (p) *p = MakePoint(0, 0);
    if (kind) *kind = 2;
    return board ? FindAttach(board, &DravikZname::ShelfHor) : nullptr;
}

// Nothing is written unless all three outputs are given. For an asking attach the answer is the
// origin at stand-on height; otherwise it is the far end of the box. With 0.8 by 0.4 by 0.01 and a
// stand-on height of -0.51 that is (0, 0, -0.51) or (0.8, 0.2, -0.5).
void Ref3DPos(Snapper* board, Attach* asking, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    const double standOn = PvnShelfStandOn3Dz(board, MakePoint(0, 0));
    if (asking) {
        *x = 0, *y = 0, *z = standOn;
        return;
    }
    *x = Real(board, &zcs::width);
    *y = Real(board, &zcs::depth) / 2;
    *z = standOn + Real(board, &zcs::height);
}

}  // namespace

double PvnShelfStandOn3Dz(Snapper* board, PointValue)
{
    Snapper* view = board ? GetSnapNameConnect(board, &zn::center) : nullptr;
    Attach* line = view ? FindAttach(view, &zn::center) : nullptr;
    const double h = Real(board, &zcs::height);
    // A board off its line stands on the floor: what is on it stands at its top.
    if (!line || !IsAttachLine(line)) return -h;
    // Measured from the line's p1 to the board's snap, both in global positions, then raised by
    // the board's thickness; upwards is negative. A board 0.01 thick at 0.5 from p1 answers -0.51.
    return -GetDistance(GetAttachLineGlobal(line).p1, GetSnapGlobalPos(board, &zn::center)) - h;
}

Snapper* PvnAutoInsertShelf(Attach* line, double w, double d, double h, PointValue at,
                            const DravikColor* colour)
{
    if (!line || !IsAttachLine(line)) {
        // The message appears for developers alone; other users just get no board.
        if (IsDeveloper()) ZR_ERROR("ERROR", "DravikQ5AutoInsertShelf: no attachline\n");
        return nullptr;
    }
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "PvnShelf"));
    Snapper* board = klass ? NewSnapper(klass, 4) : nullptr;
    if (!board) return nullptr;
    PutRealProp(board, &zcs::width, w);
    PutRealProp(board, &zcs::depth, d);
    PutRealProp(board, &zcs::height, h);
    // Without a colour the property stays unset on the board, leaving the BeechFoil default on the
    // class.
    if (colour) PutStructProp(board, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
    // The size has to be in place by now, as Reshape reads it, and the insertion below looks up
    // the snap this leaves on the board.
    ReshapeObj(board);
    AutoInsertObjSnap(board, at, FindSnap(board, &zn::center), line);
    // The insertion may end the board's life, so the pointer is tested before it is used or
    // returned.
    if (!IsFullyAlive(board)) return nullptr;
    PutProp(board, &zp::AutoInserted, 1);
    // Runs once the board is on its line, so the rebuild works with its final place.
    CallObjSlot(board, kStdUpdateStateChange);
    return board;
}

void InitPvnShelfClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "DravikShelfClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "PvnShelf", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdStandOn3Dz, &PvnShelfStandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotStd25DAttach, &Std25DAttach);
    SetStdSlot(klass, kSlotGet3D, &PvnShelfGet3D);
    DravikColor* colour = DravikNewStdColor("BeechFoil");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
    DravikDeleteColor(&colour);
    // Default size for the class; PvnAutoInsertShelf sets its own values on each board. The
    // drawings and the line below use the same three numbers.
    const double w = 0.8, d = 0.4, h = 0.01;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    const rgb beech = DravikGetStdColorRgb("BeechFoil");
    PutClassGraphs(klass, DravikMakeBox25DGraph(nullptr, w, d, h, beech),
                   DravikMakeBox25DGraph(nullptr, w, d, h, beech));
    PutClassSnaps(klass, ShelfSnaps(nullptr), 0.9,
                  TiskelMakeShelfHorAttach(nullptr, nullptr, w, d, h, beech));
}

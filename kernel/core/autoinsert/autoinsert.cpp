#include "kernel/core/autoinsert/autoinsert.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/autoinsert");

namespace {

int32_t gAutoInsert = 0;
int32_t gCompress = 1;

int32_t IsAutoInsertHook() { return gAutoInsert; }

}  // namespace

int32_t IsAutoInsert() { return gAutoInsert; }

void BeginAutoInsert()
{
    gAutoInsert++;
    BlockScreenUpdate();
}

int32_t ResetAutoInsert()
{
    // An unpaired end would leave the count negative and every later insertion looking like
    // none; it stays at 0.
    if (--gAutoInsert < 0) {
        gAutoInsert = 0;
        ZR_ERROR("ERROR", "ResetAutoInsert called to many times");
        return IsScreenUpdateEnabled() ? 0 : 1;
    }
    UnblockScreenUpdate();
    return IsScreenUpdateEnabled() ? 0 : 1;
}

void AutoInsertAtPos(Snapper* obj, PointValue p, double rot)
{
    BeginAutoInsert();
    if (DrawingSlots().insertInView) {
        DrawingSlots().insertInView(obj, p, rot);
    } else if (View* view = ViewHooks().drawingView ? ViewHooks().drawingView() : nullptr) {
        InsertInView(view, obj, p, rot);
    }
    if (ViewLink* link = GetObjViewLink(obj)) RefreshLinkVisibility(link);
    PutInGrid(obj);
    ResetAutoInsert();
    UndoInsertObj(obj);
}

void AutoInsertAtAttach(Snap* snap, Attach* attach)
{
    Snapper* obj = snap ? snap->obj : nullptr;
    Snapper* target = attach ? attach->obj : nullptr;
    if (!obj || !target || AttachKindOf(attach) != kAttachPoint) return;
    constexpr double kPi = 3.141592653589793;
    const auto* data = static_cast<const AttachPointData*>(attach->geometry);
    const double angle = data->snapAngles ? data->snapAngles->angle : 0.0;
    const double rot = NormaliseAttachAngle(target->rot + angle + kPi - snap->rot);
    const PointValue at = TransformObjPos(target, data->position);
    const double c = std::cos(rot), s = std::sin(rot);
    const PointValue p =
        MakePoint(at.x - (c * snap->p.x - s * snap->p.y), at.y - (s * snap->p.x + c * snap->p.y));
    AutoInsertAtPos(obj, p, rot);
    ConnectSnap(obj, target, snap, GetAttachZGroup(attach));
}

int32_t GetCompress() { return gCompress; }
void SetCompress(int32_t flag) { gCompress = flag ? 1 : 0; }

void InitAutoInsert()
{
    ObjectModelHooks hooks {};
    hooks.isAutoInsert = IsAutoInsertHook;
    SetObjectModelHooks(hooks);
}

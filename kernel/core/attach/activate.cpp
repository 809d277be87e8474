// An attach's group and type, its activation, and the lookup of an attach at a place and angle.
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"

// Switches attaches on and off and finds them by place and angle. ActivateAttach and
// DeactivateAttach change the active bit together with the attach's presence in the spatial grid,
// and the type setter and the switches by angle all go through this pair. The lookups walk the
// object's own list in order and compare in global coordinates, so they find inactive attaches as
// well.
ZR_SOURCE_NAME("kernel/core/attach/activate");

EnumSym GetAttachZGroup(const Attach* attach) { return attach->info->group; }

Attach* PutAttachZGroup(Attach* attach, EnumSym group)
{
    // The group sits in the info that a template shares with its copies, so this regroups all
    // attaches holding that info, not just the one passed.
    attach->info->group = group;
    return attach;
}

void PutAttachSnapType(Attach* attach, EnumSym type)
{
    if (type == attach->type) return;
    // Activation changes only when the type goes from null to set or back. Replacing one set type
    // by another leaves the bit alone, so an attach switched off by hand stays off.
    if (!attach->type)
        ActivateAttach(attach);
    else if (!type)
        DeactivateAttach(attach);
    attach->type = type;
}

void ActivateAttach(Attach* attach)
{
    if (attach->kind & kAttachActive) return;
    attach->kind |= kAttachActive;
    ActivateAttachInGrid(attach);
}

void DeactivateAttach(Attach* attach)
{
    // An attach flagged kAttachAlwaysActive ignores the request, even when its type has just
    // become null.
    if (!(attach->kind & kAttachActive) || (attach->info->flags & kAttachAlwaysActive)) return;
    FlushGridAttach(attach);
    attach->kind &= ~kAttachActive;
}

void PutAttachActive(Attach* attach, int32_t on)
{
    if (on)
        ActivateAttach(attach);
    else
        DeactivateAttach(attach);
}

namespace {
void SetPointsAtAngle(Snapper* obj, double angle, EnumSym group, bool on)
{
    for (Attach* a = obj->attach; a; a = a->next) {
        if (a->info->group != group) continue;
        switch (AttachKindOf(a)) {
        case kAttachPoint: {
            if (!on && (a->info->flags & kAttachAcceptAnyRot)) break;
            auto* data = static_cast<AttachPointData*>(a->geometry);
            // Activity belongs to the whole attach and not to one angle, so the first enabled
            // match settles it and the search ends.
            for (AttachAngle* r = data->snapAngles; r; r = r->next)
                if (r->enabled && IsConnectAngleEqual(r->angle, angle)) {
                    PutAttachActive(a, on ? 1 : 0);
                    break;
                }
            break;
        }
        case kAttachLine:
        case kAttachCurve:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
}
}  // namespace

void ActivateAttachesAtAngle(Snapper* obj, double angle, EnumSym group)
{
    SetPointsAtAngle(obj, angle, group, true);
}

void DeactivateAttachesAtAngle(Snapper* obj, double angle, EnumSym group)
{
    SetPointsAtAngle(obj, angle, group, false);
}

// The first match in list order wins. A point must lie strictly within the tolerance on x and on y
// separately, so a tolerance of 0 matches no point.
Attach* FindAttachAt(const Snapper* obj, double x, double y, double angle, EnumSym group,
                     double tolerance)
{
    auto near = [&](PointValue local) {
        PointValue p = TransformObjPos(obj, local);
        return std::fabs(p.x - x) < tolerance && std::fabs(p.y - y) < tolerance;
    };
    for (Attach* a = obj->attach; a; a = a->next) {
        if (a->info->group != group) continue;
        switch (AttachKindOf(a)) {
        case kAttachPoint: {
            auto* data = static_cast<AttachPointData*>(a->geometry);
            // A point taking any rotation is tested at its own position, and the angle asked for
            // plays no part.
            if (a->info->flags & kAttachAcceptAnyRot) {
                if (near(data->position)) return a;
                break;
            }
            // Otherwise the place compared is that of the angle record, which can differ from the
            // point's own position.
            for (AttachAngle* r = data->snapAngles; r; r = r->next)
                if (IsConnectAngleEqual(r->angle, angle) && near(r->position)) return a;
            break;
        }
        case kAttachLine: {
            LineValue line = GetAttachLineGlobal(a);
            double d2;
            PointValue foot;
            GetSegmentClosest(MakePoint(x, y), line.p1, line.p2, &d2, &foot);
            // Lines are held to this fixed limit; the caller's tolerance and angle are not used
            // for them.
            if (d2 <= 2.5e-7) return a;
            break;
        }
        case kAttachCurve:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
    return nullptr;
}

Attach* FindAttachAtPoint(const Snapper* obj, double x, double y, double angle, EnumSym group)
{
    return FindAttachAt(obj, x, y, angle, group, 1e-10);
}

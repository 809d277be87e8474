// The snap angles of a point attach: the newest record first; under reshape the existing records
// are rebuilt in order.
#include <cstdlib>

#include "kernel/basic/error.h"
#include "kernel/core/attach/attach.h"

// Keeps the list of angle records hanging from a point attach. AddAttachAngle either overwrites
// the record under the reshape cursor and moves the cursor on, or pushes a new record at the head.
// AttachPoint sets that cursor when it rebuilds a point, and EndAttachReshape clears it, so angles
// must be added right after the point they belong to.
ZR_SOURCE_NAME("kernel/core/attach/angle");

namespace {
AttachAngle* gAngleReshape = nullptr;

bool HoldsRecord(const AttachPointData* data, const AttachAngle* record)
{
    // Only addresses are compared, so the cursor itself is not read until it is known to be in
    // this list.
    for (const AttachAngle* r = data->snapAngles; r; r = r->next)
        if (r == record) return true;
    return false;
}
}  // namespace

void PutAngleReshape(AttachAngle* record) { gAngleReshape = record; }
AttachAngle* GetAngleReshape() { return gAngleReshape; }

AttachAngle* AddAttachAngle(Attach* attach, PointValue position, double angle, EnumSym type)
{
    if (!attach || AttachKindOf(attach) != kAttachPoint) {
        ZR_ERROR("ASSERT", "call inconsistency");
        return nullptr;
    }
    auto* data = static_cast<AttachPointData*>(attach->geometry);
    // The cursor outlives its reshape: it rebuilds records of this point only, never those left
    // over from another.
    AttachAngle* record =
        gAngleReshape && HoldsRecord(data, gAngleReshape) ? gAngleReshape : nullptr;
    if (record) {
        // After the last record the cursor becomes null, and a further call in the same reshape
        // adds a new record. An overwritten record keeps its enabled flag, while a new one starts
        // enabled.
        gAngleReshape = record->next;
    } else {
        record = static_cast<AttachAngle*>(std::calloc(1, sizeof(AttachAngle)));
        record->enabled = 1;
        record->next = data->snapAngles;
        data->snapAngles = record;
    }
    record->position = position;
    record->angle = NormaliseAttachAngle(angle);
    record->currentAngle = record->angle;
    record->type = type;
    return record;
}

AttachAngle* AttachAngleXY(Attach* attach, double x, double y, double angle, EnumSym type)
{
    return AddAttachAngle(attach, MakePoint(x, y), angle, type);
}

void DeleteAttachAngles(Attach* attach)
{
    if (!attach || AttachKindOf(attach) != kAttachPoint) {
        ZR_ERROR("ASSERT", "call inconsistency");
        return;
    }
    auto* data = static_cast<AttachPointData*>(attach->geometry);
    for (AttachAngle* r = data->snapAngles; r;) {
        AttachAngle* next = r->next;
        // The cursor must let go before the free, since a later record could be allocated at the
        // same address and be taken for the one to rebuild.
        if (gAngleReshape == r) gAngleReshape = nullptr;
        std::free(r);
        r = next;
    }
    data->snapAngles = nullptr;
}

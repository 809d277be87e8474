// ExtendStretchClass, the handles of superdraw shapes: a press and release picks a handle up and
// it follows the pointer until the next click; a drag starts only once the pointer has left the
// handle's marker and 12 drag events have come. A handle of a shape with unbroken connections
// behaves exactly as the kernel's stretch handle. While a handle is stretched the typed-input
// panel serves it.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snap;
struct Snapper;

enum SpdStretchMode : int32_t {
    kSpdStretchIdle = 0,
    kSpdStretchDrag = 3,       // a drag is counted
    kSpdStretchFollow = 4,     // the handle follows the pointer until the next click
    kSpdStretchOwnerDrag = 5,  // the owner was being dragged at the press
};

// The drag events a drag needs before it moves a handle (this one included).
constexpr int32_t kSpdStretchDragEvents = 12;

void InitExtendStretchClass();
int32_t GetExtendStretchMode();
// 1 while a drag stretch moves a handle; the typed-input panel ignores keys then.
int32_t IsSpdStretchDragging();
void SetSpdStretchDragging(int32_t flag);
// Forgets a stretch (a new drawing, a test's start).
void ResetSpdStretch();
// The typed-input panel of a handle step: shown while a drag is counted or the handle follows
// the pointer, the fields from first to last switched off, the owner's values shown by show (a
// shake clearing the locks), its saved locks read when the panel has just come on.
void FollowSpdHandlePanel(Snap* snap, PointValue p, void (*show)(Snapper*), int32_t first,
                          int32_t last);

// The kit's controls (LiControlSet / LiControlGet): every code the kernel passes, each with the
// typed-value types it takes and its value at the start of a session. Unknown codes answer
// LI_STATUS_UNSUPPORTED; a value of another type LI_STATUS_INVALID_CALL.
#pragma once

#include <cstdint>

#include "libs/lads/lads.h"

namespace lads {

LtStatus SetControl(uint32_t code, const LiTypedValue* value);
// Fills `value` (texts stay owned by the kit until the control changes or the session ends).
LtStatus GetControl(uint32_t code, LiTypedValue* value);

// Readers for the kit's own use; the control's start value when it was never set.
int32_t ControlInt(uint32_t code);
double ControlDouble(uint32_t code);
bool ControlBool(uint32_t code);

// Back to the start values (LiZrTerminate).
void ResetControls();

}  // namespace lads

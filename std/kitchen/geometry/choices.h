// The sizes typed in the Kitchen page's fields, put on a cabinet entering from the page. Each
// reads its field; an entry that does not read as a length, or reads as none, is refused with a
// notice and cancels the insertion; a length out of the family's range is brought to its bound.
// Each answers 1 when the cabinet took the value, 0 when the entry was refused: the caller then
// stops, so that one refusal shows one notice and nothing more is done to the cabinet.
#pragma once

#include <cstdint>

struct Snapper;

int32_t ApplyCabinetHeightChoice(Snapper* cabinet, const char* toolbox);
int32_t ApplyCabinetDepthChoice(Snapper* cabinet, const char* toolbox);
// The wall cabinet's height, then the total height its top hangs at: z = total - height.
int32_t ApplyWallCabinetHeightChoice(Snapper* cabinet, const char* toolbox);
int32_t ApplyWallCabinetDepthChoice(Snapper* cabinet, const char* toolbox);
int32_t ApplyTallCabinetHeightChoice(Snapper* cabinet, const char* toolbox);
int32_t ApplyTallCabinetDepthChoice(Snapper* cabinet, const char* toolbox);

// A value brought into [low, high]; one within 1e-10 of a bound stays as it is.
double BoundKitchenLength(double value, double low, double high);
// Whether a field's reading is refused: text that does not parse, or a length of none.
bool IsRefusedKitchenLength(double value, int32_t parseError);

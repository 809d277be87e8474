// Who owns a gable line of a 2.5D section, and the matching gable line of the neighbour: the
// accessories of the series ask them where they hang on a shared gable.
#pragma once

#include <cstdint>

struct Attach;
struct Snapper;

// The section that owns the gable of a LeftVert, LeftVert2, RightVert or RightVert2 attach; none
// for any other attach or a section without plan object.
Snapper* DravikGetGableOwner(Attach* attach);
// The neighbour's gable attach of the same variant on the side that faces the object's asked
// side; sameSide is 1 when the neighbour meets it with the same side (the two face each other).
Attach* DravikGetNeighbourGableAttach(Snapper* obj, const void* name, int32_t* sameSide);

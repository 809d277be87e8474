// Chains of line attaches: the lines of neighbouring snappers (and of one snapper) that continue
// each other end to end with the same direction in the drawing are linked into doubly linked
// chains kept in the lines' own records, so that an accessory can run along several gables as
// along one line. Positions on a chain count from the chain's start; each line's reversed flag
// says that the chain runs through it from p1 to p0.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Attach;
struct pseq;

// Bit of AttachLineData::flags: the chain runs through the line from p1 to p0.
constexpr uint32_t kAttachLineReversed = 1u << 1;

// The snap types are a sequence of snap-type symbols (EnumSym cells). While a drawing is read the
// request waits until the last object is in (RunPendingJoins).
void JoinAttachLines(Snapper* obj, const pseq* types, int32_t simple);
void UnlinkAttachLines(Snapper* obj, const pseq* types);
// 1 when every link could be made, 0 at the first conflict.
int32_t LinkAttachLines(Snapper* obj, const pseq* types, int32_t simple);
int32_t LinkAttachLine(Snapper* owner, const pseq* types, Attach* line, int32_t simple);
int32_t LinkAdjoiningPair(Attach* a, Attach* b, int32_t simple);
int32_t IsInSameChain(const Attach* a, const Attach* b);

Attach* GetJoinedPrev(const Attach* line);
Attach* GetJoinedNext(const Attach* line);
int32_t IsAttachLineReversed(const Attach* line);
Attach* FirstInChain(Attach* line);
// The chain from its first line's start to its last line's end, in drawing coordinates.
LineValue JoinedAttachLineGlobal(const Attach* line);
// The same over the lines reached through lines of the given line's snap type.
LineValue JoinedAttachLineGlobalSameType(const Attach* line);
// Holes of the line and the lines after it; lines without holes add none; -1 when none has holes.
int32_t JoinedHoleCount(const Attach* line);

// The snap of the snapper that sits connected on the line, or null.
struct Snap;
Snap* FindAttachSnapOf(const Attach* line, const Snapper* obj);

// Runs the joins requested while a drawing was read; the reader calls it after the last object.
void RunPendingJoins();
// Forgets the requests of a load that was given up; also at program end.
void DropPendingJoins();
int32_t CountPendingJoins();

// What stands on a level goes with it: a dragged or nudged level takes the objects standing on
// its connected levels along; a level stretched by a handle resizes and shifts the other storeys
// of its building and keeps buildings snapped to it adjacent, with their contents. An upper
// storey shows the outline of the storey below and offers it to feature snapping; CopyLineDrawing
// copies a storey's superdraw lines onto the storeys above.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"

struct Graph;
struct LevelRecord;
struct Snapper;

// Stores what stands on the level's connected levels, unless a stretch or an automatic insertion
// runs or the level is still being placed.
void CaptureLevelContents(Snapper* level);
// Moves every captured set by (dx, dy) and forgets them; nothing while a stretch runs.
void MoveCapturedContents(Snapper* level, double dx, double dy);
// Each fully alive object of the set that is no label, recorded for undo, moved by (dx, dy).
void MoveLevelObjects(HashSet* set, double dx, double dy);
// For a level: its connected levels' contents moved by (dx, dy).
void MoveLevelContents(Snapper* snapper, double dx, double dy);
// Forgets what was captured and the stretch under way; the quit callback.
void FreeLevelContents();

// The slots of BasicLevel of this capability.
void LevelBeginAnimation(Snapper* level, PointValue offset);
void LevelEndAnimation(Snapper* level, PointValue moved, double turned);
void LevelBeginStretchAnimation(Snapper* level, PointValue offset, void* handle);
void LevelEndStretchAnimation(Snapper* level, PointValue moved, double turned, void* handle);
void LevelMoveNeighbors(Snapper* level, PointValue delta, double angle, EnumSym handleName);
// The key slot of levels and labels: the contents of the connected levels follow a nudge.
void LevelKeyPressed(Snapper* obj, int32_t key, int32_t down, int32_t shift);
void LevelBeforeDraw(Snapper* level, RectValue* rect);
Graph* LevelFeatureSnapShape(Snapper* level);

// The outline of the storey below within the pick box (pixels of the level's view), each object
// of the storey below in a sub-graph at its offset from that storey's origin.
Graph* MakeBelowOutlineGraph(Snapper* level, const LevelRecord* record, PointValue origin,
                             RectValue pick);

// CopyLineDrawing: the superdraw shapes standing on the current level copied onto every higher
// storey of its building; offered only once superdraw exists.
int32_t CanCopyLineDrawing(Snapper* level);
void CopyLineDrawingCommand();

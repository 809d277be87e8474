// Objects snapping onto an imported drawing's lines: a DwgBlock offers line attaches along every
// segment it shows on a layer switched to snapping, one on each side of the line, of the snap
// types the packages register (a shelf section's back, say), and point attaches at the ends and
// centres there of the point types registered (a wall's end). The attaches are made anew whenever
// the block is reshaped (a layer switched, a rescale, an explode) and only while some layer of the
// drawing's model snaps, so a plan that nothing snaps onto costs nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/core/grid.h"

struct Snapper;
struct Snap;
struct Attach;
class CEntBase;
struct DwgDataRefInfo;

// At most this many attaches per block: the snap search's buffer holds no more.
constexpr int32_t kMaxDwgLayerAttaches = kMaxGridAttaches;
// Each side's attach lies this far off the line towards its side, so that the pointer's side of
// the line is the nearer one (metres).
constexpr double kDwgLayerSideGap = 1e-5;

// A snap type that the lines of snapping layers take; registering one twice counts once.
void AddDwgLayerSnapType(EnumSym type);
void RemoveDwgLayerSnapType(EnumSym type);
const std::vector<EnumSym>& GetDwgLayerSnapTypes();

// A snap type that the snapping layers' points take: the ends of lines and arcs and the
// centres of circles and arcs (a wall's end, say).
void AddDwgLayerPointSnapType(EnumSym type);
void RemoveDwgLayerPointSnapType(EnumSym type);
const std::vector<EnumSym>& GetDwgLayerPointSnapTypes();

struct DwgLayerSegment {
    PointValue a, b;
};

// The segments the entity shows on snapping layers, in the block's own frame (the reference's
// offset and scale applied), at most limit of them; truncated tells whether more were left out.
std::vector<DwgLayerSegment> GetDwgLayerSegments(const CEntBase* entity, const DwgDataRefInfo& info,
                                                 size_t limit, bool* truncated);

// The ends and centres the entity shows on snapping layers, in the block's own frame, each
// once, at most limit of them; truncated tells whether more were left out.
std::vector<PointValue> GetDwgLayerPoints(const CEntBase* entity, const DwgDataRefInfo& info,
                                          size_t limit, bool* truncated);

// Makes the block's attaches anew from its entity and the layers' switches; a block in the
// drawing's grid leaves and enters it with them. Answers how many it has.
int32_t RenewDwgLayerAttaches(Snapper* obj);

// A snap let go on such a line: the object stays where the line put it, tied to nothing, so that
// moving, deleting or copying the plan leaves it alone (the block's attached slot).
void DwgLayerAttached(Snapper* obj, Snap* snap, double angle, Attach* attach);

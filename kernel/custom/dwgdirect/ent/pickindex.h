// A uniform grid of the entities' boxes in their block's own frame: a pick at a point looks only
// at the entities whose box comes near it instead of walking the whole block. Kinds whose pick
// reaches into other blocks, and entities that gave no box when the grid was built (switched
// off, on a hidden layer, without extents), are looked at by every pick, so the grid never hides
// an entity that a full walk would hit.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kernel/custom/dwgdirect/symref.h"

class CBlockInfo;
class CEntBase;
struct CPoint2D;
class CPoint3D;

class CPickIndex {
public:
    explicit CPickIndex(const std::map<DwgHandle, CEntBase*>& entities);

    size_t GetEntityCount() const { return order.size(); }
    const std::vector<CEntBase*>& GetOrder() const { return order; }
    // The positions (in handle order, ascending, each once) of the entities whose box overlaps
    // the rectangle (x - hx, y - hy) .. (x + hx, y + hy), and of those always looked at.
    void Collect(double x, double y, double hx, double hy, std::vector<uint32_t>* out) const;
    size_t GetCellCount() const { return size_t(cols) * size_t(rows); }
    // The same out of plan view: the positions of the entities whose box, carried by the affine
    // map x * ex + y * ey + z * ez + o onto the output plane, comes within reach of (px, py), and
    // of those always looked at. The grid is walked along the heights' track of the point back
    // in the block's frame; a side view, where the frame cannot be found again, tests every box.
    void CollectSeen(const CPoint3D& o, const CPoint3D& ex, const CPoint3D& ey, const CPoint3D& ez,
                     double px, double py, double reach, std::vector<uint32_t>* out) const;

private:
    struct Box {
        double x0, y0, x1, y1, z0, z1;
        uint32_t pos;
    };
    bool Overlaps(const Box& b, double x0, double y0, double x1, double y1) const
    {
        return b.x0 <= x1 && b.x1 >= x0 && b.y0 <= y1 && b.y1 >= y0;
    }

    std::vector<CEntBase*> order;
    std::vector<Box> boxes;  // every entity with a box
    static constexpr uint32_t kNoBox = 0xFFFFFFFFu;
    std::vector<uint32_t> posBox;  // each position's index into boxes, or kNoBox
    std::vector<uint32_t> always;  // positions looked at by every pick
    std::vector<uint32_t> wide;    // indices into boxes: too big for the cells
    std::vector<uint32_t> cellStart, cellItems;
    double gx0 = 0, gy0 = 0, cellW = 1, cellH = 1;
    double gz0 = 0, gz1 = 0;  // the heights of all boxes
    int32_t cols = 0, rows = 0;
};

// Picks the entities of an indexed block under the current transform of the walk, in handle
// order, the first hit ending it as the full walk does. False when the transform cannot be read
// (the caller walks the whole block then); else *hit is the pick's result.
bool PickIndexed(const CPickIndex& index, const CPoint2D& point, CBlockInfo& info, int32_t* hit);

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

class CPickIndex {
public:
    explicit CPickIndex(const std::map<DwgHandle, CEntBase*>& entities);

    size_t GetEntityCount() const { return order.size(); }
    const std::vector<CEntBase*>& GetOrder() const { return order; }
    // The positions (in handle order, ascending, each once) of the entities whose box overlaps
    // the rectangle (x - hx, y - hy) .. (x + hx, y + hy), and of those always looked at.
    void Collect(double x, double y, double hx, double hy, std::vector<uint32_t>* out) const;
    size_t GetCellCount() const { return size_t(cols) * size_t(rows); }

private:
    struct Box {
        double x0, y0, x1, y1;
        uint32_t pos;
    };
    bool Overlaps(const Box& b, double x0, double y0, double x1, double y1) const
    {
        return b.x0 <= x1 && b.x1 >= x0 && b.y0 <= y1 && b.y1 >= y0;
    }

    std::vector<CEntBase*> order;
    std::vector<Box> boxes;        // every entity with a box
    std::vector<uint32_t> always;  // positions looked at by every pick
    std::vector<uint32_t> wide;    // indices into boxes: too big for the cells
    std::vector<uint32_t> cellStart, cellItems;
    double gx0 = 0, gy0 = 0, cellW = 1, cellH = 1;
    int32_t cols = 0, rows = 0;
};

// Picks the entities of an indexed block under the current transform of the walk, in handle
// order, the first hit ending it as the full walk does. False when the transform is not a plan
// view (the caller walks the whole block then); else *hit is the pick's result.
bool PickIndexed(const CPickIndex& index, const CPoint2D& point, CBlockInfo& info, int32_t* hit);

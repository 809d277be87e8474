/*
 * Narrows a pick to the entities whose extents come near the point, then asks those entities
 * themselves. The constructor puts their boxes, in the block's own frame, into a uniform grid held
 * in flat arrays; entities without a finite box, and those covering many cells, go to lists beside
 * it. PickIndexed takes the block's transform apart and queries through Collect in a plan view, or
 * through CollectSeen when heights lean into the output plane. Both return ascending positions
 * without repeats, so the first hit is the one that asking the candidates in map order gives.
 */
#include "kernel/custom/dwgdirect/ent/pickindex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"

namespace {

// An entity covering more cells than this is tested by its box on every pick instead.
constexpr int64_t kMaxCellsPerEntity = 64;
// The entities pick within two output units of their strokes (further for wide pens), flat
// circles within four of their rings; a little more is looked at.
double PickReach() { return std::max(4.0, GetMaxPickReach()) + 0.01; }

// Lines and outlined kinds hit only within their extents; the others (inserts, dimensions,
// proxies) pick through blocks of their own and are always looked at.
bool HasOwnBox(const CEntBase* e)
{
    return dynamic_cast<const CEntLine*>(e) || dynamic_cast<const CEntOutlined*>(e);
}

}  // namespace

// The index keeps the entity pointers and their extents as they are now: the entities must outlive
// it, and it has to be built anew when one is added, removed or changed.
CPickIndex::CPickIndex(const std::map<DwgHandle, CEntBase*>& entities)
{
    order.reserve(entities.size());
    for (const auto& [h, e] : entities) order.push_back(e);
    posBox.assign(order.size(), kNoBox);
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    gz0 = HUGE_VAL;
    gz1 = -HUGE_VAL;
    for (uint32_t i = 0; i < order.size(); i++) {
        CBoundBox3D box;
        CBlockInfo frame;
        // Extents are taken with a fresh CBlockInfo and not with that of a pick, so that one index
        // serves every placement of the block.
        if (HasOwnBox(order[i])) order[i]->AddExtents(&box, frame);
        // Degenerate or undrawn entities leave the box empty and join the always list. Infinite or
        // NaN bounds go there too, since they would spoil the grid's size and its conversions to
        // int.
        const bool usable = !box.IsEmpty() && std::isfinite(box.min.x) &&
                            std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
                            std::isfinite(box.max.y) && std::isfinite(box.min.z) &&
                            std::isfinite(box.max.z);
        if (!usable) {
            always.push_back(i);
            continue;
        }
        posBox[i] = uint32_t(boxes.size());
        boxes.push_back({box.min.x, box.min.y, box.max.x, box.max.y, box.min.z, box.max.z, i});
        gz0 = std::min(gz0, box.min.z);
        gz1 = std::max(gz1, box.max.z);
        x0 = std::min(x0, box.min.x);
        y0 = std::min(y0, box.min.y);
        x1 = std::max(x1, box.max.x);
        y1 = std::max(y1, box.max.y);
    }
    if (boxes.empty()) return;
    // About one cell per entity, square in the block's units.
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    const double n = double(boxes.size());
    // For 50 boxes over 100 by 50 units the side is sqrt(5000 / 50) = 10, which makes 10 columns
    // and 5 rows.
    const double side = std::sqrt(w * h / n);
    // Clamped while still a double: a long, very flat block can ask for far more columns than are
    // allowed here.
    cols = int32_t(std::clamp(std::ceil(w / side), 1.0, 4096.0));
    rows = int32_t(std::clamp(std::ceil(h / side), 1.0, 4096.0));
    gx0 = x0;
    gy0 = y0;
    cellW = w / cols;
    cellH = h / rows;
    // A box touching the far edge computes cell number cols, one past the end, and is pulled back
    // into the last column.
    auto cellX = [&](double x) { return std::clamp(int32_t((x - gx0) / cellW), 0, cols - 1); };
    auto cellY = [&](double y) { return std::clamp(int32_t((y - gy0) / cellH), 0, rows - 1); };
    std::vector<uint32_t> counts(size_t(cols) * rows + 1, 0);
    std::vector<uint32_t> gridded;
    for (uint32_t k = 0; k < boxes.size(); k++) {
        const Box& b = boxes[k];
        const int32_t cx0 = cellX(b.x0), cx1 = cellX(b.x1), cy0 = cellY(b.y0), cy1 = cellY(b.y1);
        // A box over 8 by 8 cells is still gridded; one over 9 by 8 covers 72 and goes to the wide
        // list.
        if (int64_t(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCellsPerEntity) {
            wide.push_back(k);
            continue;
        }
        gridded.push_back(k);
        for (int32_t cy = cy0; cy <= cy1; cy++)
            for (int32_t cx = cx0; cx <= cx1; cx++) counts[size_t(cy) * cols + cx + 1]++;
    }
    // Each count was stored one slot late, so the running sum turns counts into start offsets:
    // cells holding 2, 0 and 3 items are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (size_t c = 1; c < counts.size(); c++) counts[c] += counts[c - 1];
    // The copy keeps the starts, because counts itself serves as the write position of each cell
    // below and moves on.
    cellStart = counts;
    cellItems.resize(counts.back());
    for (uint32_t k : gridded) {
        const Box& b = boxes[k];
        // The cell range must be worked out just as in the counting pass, or items would run over
        // into the next cell's slots.
        for (int32_t cy = cellY(b.y0); cy <= cellY(b.y1); cy++)
            for (int32_t cx = cellX(b.x0); cx <= cellX(b.x1); cx++)
                cellItems[counts[size_t(cy) * cols + cx]++] = k;
    }
}

void CPickIndex::Collect(double x, double y, double hx, double hy, std::vector<uint32_t>* out) const
{
    out->assign(always.begin(), always.end());
    const double x0 = x - hx, x1 = x + hx, y0 = y - hy, y1 = y + hy;
    if (!boxes.empty() && x1 >= gx0 && y1 >= gy0 && x0 <= gx0 + cellW * cols &&
        y0 <= gy0 + cellH * rows) {
        // Limited as doubles before the conversion, since a large reach over small cells can
        // exceed the range of int32_t.
        const double fx0 = std::max((x0 - gx0) / cellW, 0.0);
        const double fx1 = std::min((x1 - gx0) / cellW, double(cols - 1));
        const double fy0 = std::max((y0 - gy0) / cellH, 0.0);
        const double fy1 = std::min((y1 - gy0) / cellH, double(rows - 1));
        const int32_t cx0 = int32_t(fx0), cx1 = int32_t(fx1), cy0 = int32_t(fy0),
                      cy1 = int32_t(fy1);
        if (int64_t(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > int64_t(boxes.size())) {
            // A reach wider than the cells hold entities: testing every box is cheaper.
            for (const Box& b : boxes)
                if (Overlaps(b, x0, y0, x1, y1)) out->push_back(b.pos);
        } else {
            for (int32_t cy = cy0; cy <= cy1; cy++)
                for (int32_t cx = cx0; cx <= cx1; cx++) {
                    const size_t c = size_t(cy) * cols + cx;
                    for (uint32_t i = cellStart[c]; i < cellStart[c + 1]; i++) {
                        const Box& b = boxes[cellItems[i]];
                        if (Overlaps(b, x0, y0, x1, y1)) out->push_back(b.pos);
                    }
                }
            // Wide boxes are in no cell, so they are tested one by one here; the branch above has
            // already covered them through boxes.
            for (uint32_t k : wide)
                if (Overlaps(boxes[k], x0, y0, x1, y1)) out->push_back(boxes[k].pos);
        }
    }
    // An entity spanning several cells is found once in each. Sorting brings the repeats together
    // for unique and restores map order, on which the choice of the first hit rests.
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
}

// o is where the block's origin lands in the output; ex, ey and ez are the output steps for one
// unit along each block axis. px, py and reach are in output units.
void CPickIndex::CollectSeen(const CPoint3D& o, const CPoint3D& ex, const CPoint3D& ey,
                             const CPoint3D& ez, double px, double py, double reach,
                             std::vector<uint32_t>* out) const
{
    out->assign(always.begin(), always.end());
    if (boxes.empty()) return;
    // The output interval of a box along one output axis, widened by the reach and rounding.
    auto span = [](double a, double b0, double b1) {
        // A negative factor swaps the ends: -2 times the interval 1 to 3 is -6 to -2.
        const double u = a * b0, v = a * b1;
        return std::pair<double, double>(std::min(u, v), std::max(u, v));
    };
    auto seen = [&](const Box& b) {
        const auto [ax0, ax1] = span(ex.x, b.x0, b.x1);
        const auto [bx0, bx1] = span(ey.x, b.y0, b.y1);
        const auto [cx0, cx1] = span(ez.x, b.z0, b.z1);
        // The three axes contribute independently, so adding their lowest and highest values
        // bounds the output x of the whole box.
        const double lox = o.x + ax0 + bx0 + cx0, hix = o.x + ax1 + bx1 + cx1;
        const double slackX = reach + 1e-9 * (std::fabs(lox) + std::fabs(hix) + std::fabs(o.x));
        if (px < lox - slackX || px > hix + slackX) return false;
        const auto [ay0, ay1] = span(ex.y, b.x0, b.x1);
        const auto [by0, by1] = span(ey.y, b.y0, b.y1);
        const auto [cy0, cy1] = span(ez.y, b.z0, b.z1);
        const double loy = o.y + ay0 + by0 + cy0, hiy = o.y + ay1 + by1 + cy1;
        const double slackY = reach + 1e-9 * (std::fabs(loy) + std::fabs(hiy) + std::fabs(o.y));
        return py >= loy - slackY && py <= hiy + slackY;
    };
    auto testAll = [&] {
        for (const Box& b : boxes)
            if (seen(b)) out->push_back(b.pos);
    };
    // A determinant tiny beside the lengths of ex and ey means the block's plane is seen nearly
    // edge on. The way back into the block is then useless, and each box is tested directly.
    const double det = ex.x * ey.y - ey.x * ex.y;
    const double scale = std::hypot(ex.x, ex.y) * std::hypot(ey.x, ey.y);
    if (!std::isfinite(det) || !(std::fabs(det) > 1e-9 * scale)) {
        testAll();
    } else {
        // The point's track back in the block's frame from the lowest height to the highest,
        // and the reach around it.
        const double i00 = ey.y / det, i01 = -ey.x / det, i10 = -ex.y / det, i11 = ex.x / det;
        // Finds the block x and y that are seen at the picked point if the geometry there lies at
        // height z.
        auto back = [&](double z, double* x, double* y) {
            const double qx = px - o.x - z * ez.x, qy = py - o.y - z * ez.y;
            *x = i00 * qx + i01 * qy;
            *y = i10 * qx + i11 * qy;
        };
        double ax, ay, bx, by;
        back(gz0, &ax, &ay);
        back(gz1, &bx, &by);
        // The track is straight, so the query is centred on its middle and reaches half its length
        // each way, plus the output reach carried back into block units.
        double hx = (reach + 1e-6) * std::hypot(i00, i01) + 0.5 * std::fabs(bx - ax);
        double hy = (reach + 1e-6) * std::hypot(i10, i11) + 0.5 * std::fabs(by - ay);
        const double x = 0.5 * (ax + bx), y = 0.5 * (ay + by);
        hx += 1e-9 * (std::fabs(x) + hx);
        hy += 1e-9 * (std::fabs(y) + hy);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(hx) || !std::isfinite(hy)) {
            testAll();
        } else {
            std::vector<uint32_t> near;
            Collect(x, y, hx, hy, &near);
            // Collect put the always-looked-at first; they are in out already.
            for (uint32_t pos : near)
                if (posBox[pos] != kNoBox && seen(boxes[posBox[pos]])) out->push_back(pos);
        }
    }
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
}

// Returns false when the transform gives the index nothing to work with; hit is then left as it
// was. On true, hit holds the first nonzero Pick result, or 0.
bool PickIndexed(const CPickIndex& index, const CPoint2D& point, CBlockInfo& info, int32_t* hit)
{
    const CMatrix4x3 m = info.GetTransform();
    const CPoint3D o = CPoint3D(0, 0, 0) * m;
    const CPoint3D ex = CPoint3D(1, 0, 0) * m - o, ey = CPoint3D(0, 1, 0) * m - o,
                   ez = CPoint3D(0, 0, 1) * m - o;
    std::vector<uint32_t> near;
    if (std::fabs(ez.x) >= 1e-10 || std::fabs(ez.y) >= 1e-10) {
        // Out of plan view the heights lean into the output plane.
        if (!std::isfinite(o.x) || !std::isfinite(o.y)) return false;
        index.CollectSeen(o, ex, ey, ez, point.x, point.y, PickReach(), &near);
        *hit = 0;
        for (uint32_t pos : near)
            if ((*hit = index.GetOrder()[pos]->Pick(point, info)) != 0) break;
        return true;
    }
    // A plan view maps the block's boxes onto the output plane without their heights.
    const double det = ex.x * ey.y - ey.x * ex.y;
    if (!std::isfinite(det) || det == 0) return false;
    // The point and the output units' reach around it, back in the block's frame.
    const double i00 = ey.y / det, i01 = -ey.x / det, i10 = -ex.y / det, i11 = ex.x / det;
    const double px = point.x - o.x, py = point.y - o.y;
    const double x = i00 * px + i01 * py, y = i10 * px + i11 * py;
    const double reach = PickReach();
    // The length of each row of the inverse tells how far one output unit goes in the block: at
    // scale 2 it is 0.5, and a reach of 4.01 becomes 2.005.
    double hx = reach * std::hypot(i00, i01), hy = reach * std::hypot(i10, i11);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(hx) || !std::isfinite(hy))
        return false;
    // Rounding of far coordinates: a little more again.
    hx += 1e-9 * (std::fabs(x) + hx);
    hy += 1e-9 * (std::fabs(y) + hy);
    index.Collect(x, y, hx, hy, &near);
    *hit = 0;
    for (uint32_t pos : near)
        if ((*hit = index.GetOrder()[pos]->Pick(point, info)) != 0) break;
    return true;
}

#include "kernel/custom/dwgdirect/ent/pickindex.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"

namespace {

// An entity covering more cells than this is tested by its box on every pick instead.
constexpr int64_t kMaxCellsPerEntity = 64;
// The entities pick within two output units of their strokes, flat circles within four of their
// rings; a little more is looked at.
constexpr double kPickReach = 4.01;

// Lines and outlined kinds hit only within their extents; the others (inserts, dimensions,
// proxies) pick through blocks of their own and are always looked at.
bool HasOwnBox(const CEntBase* e)
{
    return dynamic_cast<const CEntLine*>(e) || dynamic_cast<const CEntOutlined*>(e);
}

}  // namespace

CPickIndex::CPickIndex(const std::map<DwgHandle, CEntBase*>& entities)
{
    order.reserve(entities.size());
    for (const auto& [h, e] : entities) order.push_back(e);
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (uint32_t i = 0; i < order.size(); i++) {
        CBoundBox3D box;
        CBlockInfo frame;
        if (HasOwnBox(order[i])) order[i]->AddExtents(&box, frame);
        const bool usable = !box.IsEmpty() && std::isfinite(box.min.x) &&
                            std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
                            std::isfinite(box.max.y);
        if (!usable) {
            always.push_back(i);
            continue;
        }
        boxes.push_back({box.min.x, box.min.y, box.max.x, box.max.y, i});
        x0 = std::min(x0, box.min.x);
        y0 = std::min(y0, box.min.y);
        x1 = std::max(x1, box.max.x);
        y1 = std::max(y1, box.max.y);
    }
    if (boxes.empty()) return;
    // About one cell per entity, square in the block's units.
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    const double n = double(boxes.size());
    const double side = std::sqrt(w * h / n);
    cols = int32_t(std::clamp(std::ceil(w / side), 1.0, 4096.0));
    rows = int32_t(std::clamp(std::ceil(h / side), 1.0, 4096.0));
    gx0 = x0;
    gy0 = y0;
    cellW = w / cols;
    cellH = h / rows;
    auto cellX = [&](double x) { return std::clamp(int32_t((x - gx0) / cellW), 0, cols - 1); };
    auto cellY = [&](double y) { return std::clamp(int32_t((y - gy0) / cellH), 0, rows - 1); };
    std::vector<uint32_t> counts(size_t(cols) * rows + 1, 0);
    std::vector<uint32_t> gridded;
    for (uint32_t k = 0; k < boxes.size(); k++) {
        const Box& b = boxes[k];
        const int32_t cx0 = cellX(b.x0), cx1 = cellX(b.x1), cy0 = cellY(b.y0), cy1 = cellY(b.y1);
        if (int64_t(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCellsPerEntity) {
            wide.push_back(k);
            continue;
        }
        gridded.push_back(k);
        for (int32_t cy = cy0; cy <= cy1; cy++)
            for (int32_t cx = cx0; cx <= cx1; cx++) counts[size_t(cy) * cols + cx + 1]++;
    }
    for (size_t c = 1; c < counts.size(); c++) counts[c] += counts[c - 1];
    cellStart = counts;
    cellItems.resize(counts.back());
    for (uint32_t k : gridded) {
        const Box& b = boxes[k];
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
            for (uint32_t k : wide)
                if (Overlaps(boxes[k], x0, y0, x1, y1)) out->push_back(boxes[k].pos);
        }
    }
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
}

bool PickIndexed(const CPickIndex& index, const CPoint2D& point, CBlockInfo& info, int32_t* hit)
{
    const CMatrix4x3 m = info.GetTransform();
    const CPoint3D o = CPoint3D(0, 0, 0) * m;
    const CPoint3D ex = CPoint3D(1, 0, 0) * m - o, ey = CPoint3D(0, 1, 0) * m - o,
                   ez = CPoint3D(0, 0, 1) * m - o;
    // Only a plan view maps the block's boxes onto the output plane without their heights.
    if (std::fabs(ez.x) >= 1e-10 || std::fabs(ez.y) >= 1e-10) return false;
    const double det = ex.x * ey.y - ey.x * ex.y;
    if (!std::isfinite(det) || det == 0) return false;
    // The point and the output units' reach around it, back in the block's frame.
    const double i00 = ey.y / det, i01 = -ey.x / det, i10 = -ex.y / det, i11 = ex.x / det;
    const double px = point.x - o.x, py = point.y - o.y;
    const double x = i00 * px + i01 * py, y = i10 * px + i11 * py;
    double hx = kPickReach * std::hypot(i00, i01), hy = kPickReach * std::hypot(i10, i11);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(hx) || !std::isfinite(hy))
        return false;
    // Rounding of far coordinates: a little more again.
    hx += 1e-9 * (std::fabs(x) + hx);
    hy += 1e-9 * (std::fabs(y) + hy);
    std::vector<uint32_t> near;
    index.Collect(x, y, hx, hy, &near);
    *hit = 0;
    for (uint32_t pos : near)
        if ((*hit = index.GetOrder()[pos]->Pick(point, info)) != 0) break;
    return true;
}

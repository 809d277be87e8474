// Kept pictures of thin vector outlines, one per collection, the least recently drawn given up
// first.
#include "kernel/core/graph/thinlines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/linemask.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/geom.h"
#include "kernel/core/graph/def.h"

namespace {

// Below this many vectors GDI draws them as fast as a picture is made.
constexpr int kMinVectors = 256;
constexpr size_t kMaxKept = 16;
constexpr int64_t kMaxKeptBytes = 48 << 20;
// Device coordinates beyond this are left to the ordinary route, which cuts them.
constexpr double kFarPixels = 1 << 20;

struct Line {
    int x0, y0, x1, y1;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Kept {
    const GCollection* c = nullptr;
    uint32_t stamp = 0;
    uint32_t vectorEdits = 0;
    // What the collection holds, worked out once per stamp.
    bool alike = false;
    int32_t lineType = 0, lineWeight = 0;
    rgb lineColor = 0;
    uint16_t layer2 = 0;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    // The picture and the placement and window it was made for.
    bool drawn = false;
    PointValue base {0, 0};
    double rotation = 0, scale = 0;
    int width = 0, height = 0;
    ZrLineMask* mask = nullptr;  // null when nothing falls in the window
    std::vector<Line> longLines;  // too long for the picture: drawn with GDI
    uint64_t used = 0;

    void DropPicture()
    {
        ZrFreeLineMask(mask);
        mask = nullptr;
        longLines.clear();
        longLines.shrink_to_fit();
        drawn = false;
    }
};

std::vector<Kept*> gKept;
uint64_t gClock = 0;
int64_t gRasterisings = 0;

void Drop(size_t i)
{
    gKept[i]->DropPicture();
    delete gKept[i];
    gKept.erase(gKept.begin() + std::ptrdiff_t(i));
}

// Whether every child is a vector of the first one's attributes and second layer; their bounds.
void Survey(Kept* k)
{
    const Graph* first = k->c->first;
    k->alike = false;
    if (!first || first->kind != kGVector) return;
    const auto* v0 = static_cast<const GVector*>(first);
    k->lineType = v0->lineType;
    k->lineWeight = v0->lineWeight;
    k->lineColor = v0->lineColor;
    k->layer2 = first->layer2;
    double lo[2] = {HugeCoord, HugeCoord}, hi[2] = {-HugeCoord, -HugeCoord};
    int n = 0;
    for (const Graph* node = first; node; node = node->next, ++n) {
        if (node->kind != kGVector || node->layer2 != k->layer2) return;
        const auto* v = static_cast<const GVector*>(node);
        if (v->lineType != k->lineType || v->lineWeight != k->lineWeight ||
            v->lineColor != k->lineColor)
            return;
        for (const PointValue& p : {v->start, v->end}) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
        }
    }
    if (n < kMinVectors) return;
    std::copy(lo, lo + 2, k->lo);
    std::copy(hi, hi + 2, k->hi);
    k->alike = true;
}

Kept* Find(const GCollection* c)
{
    for (Kept* k : gKept)
        if (k->c == c) return k;
    return nullptr;
}

void KeepWithinBudget(const Kept* keep)
{
    for (;;) {
        int64_t bytes = 0;
        size_t oldest = gKept.size();
        for (size_t i = 0; i < gKept.size(); ++i) {
            bytes += ZrLineMaskBytes(gKept[i]->mask);
            if (gKept[i] != keep && (oldest == gKept.size() || gKept[i]->used < gKept[oldest]->used))
                oldest = i;
        }
        if ((gKept.size() <= kMaxKept && bytes <= kMaxKeptBytes) || oldest == gKept.size()) return;
        Drop(oldest);
    }
}

int Trunc(double v) { return static_cast<int>(v); }
bool Near(double v) { return std::fabs(v) < kFarPixels; }

// The picture of the vectors at the placement, cut to the window: the device box of the
// collection's bounds, a pixel or two wider for rounding. False without memory for it.
bool Rasterise(Kept* k, PointValue base, double rotation, double scale)
{
    ++gRasterisings;
    int box[4] = {k->width, k->height, -1, -1};
    bool far = false;
    for (double x : {k->lo[0], k->hi[0]})
        for (double y : {k->lo[1], k->hi[1]}) {
            const PointValue q = TransformScalePoint(MakePoint(x, y), base, rotation, scale);
            if (!Near(q.x) || !Near(q.y)) {
                far = true;
                continue;
            }
            box[0] = std::min(box[0], Trunc(q.x) - 2);
            box[1] = std::min(box[1], Trunc(q.y) - 2);
            box[2] = std::max(box[2], Trunc(q.x) + 2);
            box[3] = std::max(box[3], Trunc(q.y) + 2);
        }
    if (far) box[0] = box[1] = -2, box[2] = k->width + 2, box[3] = k->height + 2;
    const int left = std::max(box[0], 0), top = std::max(box[1], 0);
    const int right = std::min(box[2], k->width - 1), bottom = std::min(box[3], k->height - 1);
    // Nothing in the window: only lines from far away can cross it.
    const bool inside = right >= left && bottom >= top;
    if (inside && !(k->mask = ZrNewLineMask(left, top, right - left + 1, bottom - top + 1)))
        return false;
    for (const Graph* node = k->c->first; node; node = node->next) {
        const auto* v = static_cast<const GVector*>(node);
        const PointValue a = TransformScalePoint(v->start, base, rotation, scale);
        const PointValue b = TransformScalePoint(v->end, base, rotation, scale);
        if (!Near(a.x) || !Near(a.y) || !Near(b.x) || !Near(b.y)) {
            k->longLines.push_back({Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y)});
            continue;
        }
        const Line l {Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y)};
        if (!k->mask || (l.x0 == l.x1 && l.y0 == l.y1)) continue;
        if (!ZrLineMaskLine(k->mask, l.x0, l.y0, l.x1, l.y1)) k->longLines.push_back(l);
    }
    k->drawn = true;
    k->base = base;
    k->rotation = rotation;
    k->scale = scale;
    return true;
}

}  // namespace

bool DrawThinVectorCollection(PixWindowRec* px, const Graph* collection, PointValue base,
                              double rotation, double scale, int layer2)
{
    if (!px || !collection || collection->kind != kGCollection) return false;
    const auto* c = static_cast<const GCollection*>(collection);
    if (!c->vectors || !c->first) return false;
    Kept* k = Find(c);
    if (k && (k->stamp != c->stamp || k->vectorEdits != GetGraphVectorEdits())) {
        k->DropPicture();
        k->stamp = 0;
    }
    if (!k) {
        k = new Kept;
        k->c = c;
        gKept.push_back(k);
    }
    k->used = ++gClock;
    if (k->stamp == 0) {
        k->stamp = c->stamp;
        k->vectorEdits = GetGraphVectorEdits();
        Survey(k);
    }
    if (!k->alike) {
        KeepWithinBudget(k);
        return false;
    }
    if (layer2 >= 0 && layer2 != k->layer2) return true;
    // The attributes the walk gives each vector, so the window is left as after them.
    ScrnSetPx2(px, k->lineType, k->lineWeight, k->lineColor);
    uint32_t colour = 0;
    int width = 0, height = 0;
    if (!ZrPxThinSolidLines(px, &colour, &width, &height)) return false;
    if (!k->drawn || !SameBits(k->base.x, base.x) || !SameBits(k->base.y, base.y) ||
        !SameBits(k->rotation, rotation) || !SameBits(k->scale, scale) || k->width != width ||
        k->height != height) {
        k->DropPicture();
        k->width = width;
        k->height = height;
        if (!Rasterise(k, base, rotation, scale)) {
            k->DropPicture();
            return false;
        }
    }
    ZrDrawLineMask(px, k->mask, colour);
    for (const Line& l : k->longLines) ScrnVectorInt(px, l.x0, l.y0, l.x1, l.y1);
    KeepWithinBudget(k);
    return true;
}

void ForgetThinVectorPicture(const Graph* collection)
{
    for (size_t i = 0; i < gKept.size(); ++i)
        if (gKept[i]->c == collection) {
            Drop(i);
            return;
        }
}

void FreeThinVectorPictures()
{
    while (!gKept.empty()) Drop(gKept.size() - 1);
}

int CountThinVectorPictures()
{
    int n = 0;
    for (const Kept* k : gKept) n += k->drawn ? 1 : 0;
    return n;
}

int64_t CountThinVectorRasterisings() { return gRasterisings; }

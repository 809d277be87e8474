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
    // Whether every child is a vector of the first one's attributes and second layer, known once
    // a picture was made for this stamp.
    bool surveyed = false;
    bool alike = false;
    // The picture and the placement and window it was made for.
    bool drawn = false;
    PointValue base {0, 0};
    double rotation = 0, scale = 0;
    int width = 0, height = 0;
    ZrLineMask* mask = nullptr;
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
            if (gKept[i] != keep &&
                (oldest == gKept.size() || gKept[i]->used < gKept[oldest]->used))
                oldest = i;
        }
        if ((gKept.size() <= kMaxKept && bytes <= kMaxKeptBytes) || oldest == gKept.size()) return;
        Drop(oldest);
    }
}

int Trunc(double v) { return static_cast<int>(v); }
bool Near(double v) { return std::fabs(v) < kFarPixels; }

// The walk's mapping of a point (TransformScalePoint, the same operations in the same order),
// with the turn's sine and cosine worked out once.
struct Mapping {
    PointValue base;
    double scale;
    bool turned;
    double cosine, sine;

    Mapping(PointValue b, double rotation, double s)
        : base(b),
          scale(s),
          turned(!(std::fabs(rotation) < 1e-10)),
          cosine(std::cos(rotation)),
          sine(std::sin(rotation))
    {
    }
    PointValue operator()(PointValue p) const
    {
        const PointValue r =
            turned ? PointValue {p.x * cosine - p.y * sine, p.x * sine + p.y * cosine} : p;
        return PointValue {base.x + scale * r.x, base.y + scale * r.y};
    }
};

bool Alike(const GVector* v, const GVector* first)
{
    return v->kind == kGVector && v->layer2 == first->layer2 && v->lineType == first->lineType &&
           v->lineWeight == first->lineWeight && v->lineColor == first->lineColor;
}

// The picture of the vectors at the placement, the size of the window, in one pass that also
// finds whether they are all alike. False when they are not or there is no memory for it.
bool Rasterise(Kept* k, PointValue base, double rotation, double scale)
{
    if (!(k->mask = ZrNewLineMask(0, 0, k->width, k->height))) return false;
    const auto* first = static_cast<const GVector*>(k->c->first);
    const Mapping map(base, rotation, scale);
    int n = 0;
    for (const Graph* node = first; node; node = node->next, ++n) {
        const auto* v = static_cast<const GVector*>(node);
        if (!Alike(v, first)) {
            k->surveyed = true;
            k->alike = false;
            return false;
        }
        const PointValue a = map(v->start), b = map(v->end);
        if (!Near(a.x) || !Near(a.y) || !Near(b.x) || !Near(b.y)) {
            if (std::isfinite(a.x + a.y + b.x + b.y))
                k->longLines.push_back({Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y)});
            continue;
        }
        const Line l {Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y)};
        if (l.x0 == l.x1 && l.y0 == l.y1) continue;
        if (!ZrLineMaskLine(k->mask, l.x0, l.y0, l.x1, l.y1)) k->longLines.push_back(l);
    }
    k->surveyed = true;
    k->alike = n >= kMinVectors;
    if (!k->alike) return false;
    ++gRasterisings;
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
    if (!c->vectors || !c->first || c->first->kind != kGVector) return false;
    Kept* k = Find(c);
    if (k && (k->stamp != c->stamp || k->vectorEdits != GetGraphVectorEdits())) {
        k->DropPicture();
        k->surveyed = false;
    }
    if (!k) {
        k = new Kept;
        k->c = c;
        gKept.push_back(k);
    }
    k->stamp = c->stamp;
    k->vectorEdits = GetGraphVectorEdits();
    k->used = ++gClock;
    KeepWithinBudget(k);
    if (k->surveyed && !k->alike) return false;
    const auto* first = static_cast<const GVector*>(c->first);
    if (layer2 >= 0 && layer2 != first->layer2) return k->surveyed;
    // The attributes the walk gives each vector, so the window is left as after them.
    ScrnSetPx2(px, first->lineType, first->lineWeight, first->lineColor);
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

// What each imported kind draws on the screen, recorded: the entities drawn into the pixel
// window of a memory metafile, each after a comment naming it, whose records give the device
// segments, the pen each was drawn with (its dash entries and width) and the filled polygons. The
// expected points are worked out here from each kind's geometry: arcs and circles stepped by 0.18,
// 0.07 or 0.035 rad by their radius, a bulge as the arc through its ends, splines through their fit
// points else their control points, a solid's corners crossing over. Device points lie within a
// unit of the exact ones (the device takes whole units).
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "tests/custom/dwgdirect/fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace dwgsegments_test {

constexpr double kPi = 3.14159265358979323846;

struct Pen {
    DWORD style = PS_SOLID;
    int width = 0;
    std::vector<DWORD> dashes;
};

struct Recorded {
    std::vector<std::pair<POINT, POINT>> segments;
    std::vector<Pen> pens;  // the pen of each segment
    std::vector<std::vector<POINT>> polygons;
};

struct Walk {
    std::map<DWORD, Pen> made;
    Pen current;
    POINT at {0, 0};
    std::vector<Recorded>* outs = nullptr;
    Recorded* out = nullptr;
};

int CALLBACK Record(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data)
{
    Walk& w = *reinterpret_cast<Walk*>(data);
    switch (r->iType) {
    case EMR_EXTCREATEPEN: {
        // The file holds the pen in its 32-bit layout, whatever the program's.
        const auto* p = reinterpret_cast<const EMREXTCREATEPEN*>(r);
        const auto* elp = reinterpret_cast<const EXTLOGPEN32*>(&p->elp);
        Pen pen {elp->elpPenStyle, int(elp->elpWidth), {}};
        w.made[p->ihPen] = pen;
        break;
    }
    case EMR_CREATEPEN: {
        // Wine records an extended pen so: its style and width, without its dash entries.
        const auto* p = reinterpret_cast<const EMRCREATEPEN*>(r);
        w.made[p->ihPen] = Pen {p->lopn.lopnStyle, int(p->lopn.lopnWidth.x), {}};

        break;
    }
    case EMR_SELECTOBJECT: {
        const auto* s = reinterpret_cast<const EMRSELECTOBJECT*>(r);
        auto it = w.made.find(s->ihObject);
        if (it != w.made.end()) w.current = it->second;
        // A stock pen: thin and solid, or none.
        const DWORD stock = s->ihObject & 0x7FFFFFFF;
        if ((s->ihObject & 0x80000000) &&
            (stock == BLACK_PEN || stock == WHITE_PEN || stock == DC_PEN || stock == NULL_PEN))
            w.current = Pen {DWORD(stock == NULL_PEN ? PS_NULL : PS_SOLID), 0, {}};
        break;
    }
    case EMR_DELETEOBJECT:
        w.made.erase(reinterpret_cast<const EMRDELETEOBJECT*>(r)->ihObject);
        break;
    case EMR_MOVETOEX: {
        const POINTL& p = reinterpret_cast<const EMRMOVETOEX*>(r)->ptl;
        w.at = POINT {p.x, p.y};
        break;
    }
    case EMR_LINETO: {
        const POINTL& p = reinterpret_cast<const EMRLINETO*>(r)->ptl;
        w.out->segments.push_back({w.at, POINT {p.x, p.y}});
        w.out->pens.push_back(w.current);
        w.at = POINT {p.x, p.y};
        break;
    }
    // A chain of lines drawn in one call: its pieces one after the other, the pen's position
    // unchanged.
    case EMR_POLYLINE16: {
        const auto* p = reinterpret_cast<const EMRPOLYLINE16*>(r);
        for (DWORD i = 1; i < p->cpts; i++) {
            w.out->segments.push_back(
                {POINT {p->apts[i - 1].x, p->apts[i - 1].y}, POINT {p->apts[i].x, p->apts[i].y}});
            w.out->pens.push_back(w.current);
        }
        break;
    }
    case EMR_POLYLINE: {
        const auto* p = reinterpret_cast<const EMRPOLYLINE*>(r);
        for (DWORD i = 1; i < p->cptl; i++) {
            w.out->segments.push_back(
                {POINT {p->aptl[i - 1].x, p->aptl[i - 1].y}, POINT {p->aptl[i].x, p->aptl[i].y}});
            w.out->pens.push_back(w.current);
        }
        break;
    }
    case EMR_POLYGON16: {
        const auto* p = reinterpret_cast<const EMRPOLYGON16*>(r);
        std::vector<POINT> corners;
        for (DWORD i = 0; i < p->cpts; i++) corners.push_back(POINT {p->apts[i].x, p->apts[i].y});
        w.out->polygons.push_back(corners);
        break;
    }
    case EMR_POLYGON: {
        const auto* p = reinterpret_cast<const EMRPOLYGON*>(r);
        std::vector<POINT> corners;
        for (DWORD i = 0; i < p->cptl; i++) corners.push_back(POINT {p->aptl[i].x, p->aptl[i].y});
        w.out->polygons.push_back(corners);
        break;
    }
    case EMR_GDICOMMENT: {
        // The marker before each entity: its number.
        const auto* c = reinterpret_cast<const EMRGDICOMMENT*>(r);
        if (c->cbData == sizeof(int32_t)) {
            int32_t k = 0;
            std::memcpy(&k, c->Data, sizeof k);
            if (k >= 0 && size_t(k) < w.outs->size()) w.out = &(*w.outs)[size_t(k)];
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

// The drawing's point on the device: y turned upwards, moved into the page.
CPoint3D Device(const CPoint3D& p) { return CPoint3D(p.x + 20, 300 - p.y, 0); }

// The entities drawn one after another into a recording pixel window, each after a comment
// that names it.
std::vector<Recorded> Draw(const std::vector<std::unique_ptr<CEntBase>>& entities)
{
    std::vector<Recorded> outs(entities.size() + 1);
    MemCanvas reference(400, 400);
    PixWindowRec* px = NewEnhMetaFilePixWindow(reference.px, nullptr, "segments", nullptr);
    EXPECT_NE(px, nullptr);
    if (!px) return outs;
    CBlockInfo info;
    info.PushTransform(CMatrix4x3(CPoint3D(1, -1, 1), CPoint3D(20, 300, 0)));
    for (size_t i = 0; i < entities.size(); i++) {
        const int32_t k = int32_t(i);
        GdiComment(px->dc, sizeof k, reinterpret_cast<const BYTE*>(&k));
        entities[i]->Draw(px, kEntOutputScreen, info, nullptr);
    }
    HENHMETAFILE mf = ZrCloseEnhMetaFile(px);
    ZrClearPixWindow(px);
    EXPECT_NE(mf, nullptr);
    if (!mf) return outs;
    Walk w;
    w.outs = &outs;
    w.out = &outs.back();  // what comes before the first comment
    EnumEnhMetaFile(nullptr, mf, &Record, &w, nullptr);
    ZrDeleteEnhMetaFile(mf);
    outs.pop_back();
    return outs;
}

// Points of an arc stepped by its radius's step from a0 counter-clockwise to a1 (a1 > a0), its
// end point last.
std::vector<CPoint3D> Stepped(const CPoint3D& c, double r, double a0, double a1)
{
    const double step = r < 8 ? 0.18 : r < 14 ? 0.07 : 0.035;
    std::vector<CPoint3D> pts;
    for (double a = a0; a < a1 - 1e-12; a += step)
        pts.push_back(CPoint3D(c.x + r * std::cos(a), c.y + r * std::sin(a), 0));
    pts.push_back(CPoint3D(c.x + r * std::cos(a1), c.y + r * std::sin(a1), 0));
    return pts;
}

std::vector<CPoint3D> Join(std::vector<std::vector<CPoint3D>> parts)
{
    std::vector<CPoint3D> all;
    for (const auto& part : parts)
        for (const CPoint3D& p : part)
            if (all.empty() || (all.back() - p).Length() > 1e-9) all.push_back(p);
    return all;
}

bool Near(const POINT& d, const CPoint3D& p)
{
    const CPoint3D q = Device(p);
    return std::fabs(d.x - q.x) <= 1 && std::fabs(d.y - q.y) <= 1;
}

class DwgSegments : public QuietLogs {
protected:
    void SetUp() override
    {
        QuietLogs::SetUp();
        root.EnsureDefaults();
        ms = root.GetModelSpace();
        zero = root.FindLayer("0")->GetHandle();
        cont = root.FindLineType("Continuous")->GetHandle();
        auto* dashed = new CLineType("DASHED2", "__ __", 18, &root, root.NewHandle());
        dashed->AddDash(12);
        dashed->AddDash(-6);
        root.AddLineType(dashed);
        dash = dashed->GetHandle();
    }
    CRoot root;
    CBlock* ms = nullptr;
    DwgHandle zero = 0, cont = 0, dash = 0;
};

// A table over the kinds: the chain of device segments each draws, point for point, the pen
// (dashes of the line type in device units, the lineweight's width), and the filled polygons.
TEST_F(DwgSegments, EachKindDrawsItsDeviceSegmentsWithItsPen)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // 2.11 mm on the device.
    const int wide = int(211 / 100.0 / 1000.0 * dpi / 0.0254);
    struct Case {
        const char* what;
        std::function<CEntBase*()> make;
        std::vector<CPoint3D> chain;
        bool dashed;
        int width;
        std::vector<std::vector<CPoint3D>> polygons;
    } cases[] = {
        {"arc of radius 20 across 0 degrees",
         [&] {
             return new CEntArc(CPoint3D(100, 50, 0), 20, 350 * kPi / 180, 10 * kPi / 180, zero,
                                cont, ms, root.NewHandle());
         },
         Stepped(CPoint3D(100, 50, 0), 20, 350 * kPi / 180, 370 * kPi / 180),
         false,
         0,
         {}},
        {"arc of radius 5, a quarter",
         [&] {
             return new CEntArc(CPoint3D(50, 50, 0), 5, 0, kPi / 2, zero, cont, ms,
                                root.NewHandle());
         },
         Stepped(CPoint3D(50, 50, 0), 5, 0, kPi / 2),
         false,
         0,
         {}},
        {"circle of radius 10, dashed and wide",
         [&] {
             auto* c = new CEntCircle(CPoint3D(60, 120, 0), 10, zero, dash, ms, root.NewHandle());
             c->SetLineweight(211);
             return c;
         },
         Stepped(CPoint3D(60, 120, 0), 10, 0, 2 * kPi),
         true,
         wide,
         {}},
        {"spline through its fit points",
         [&] {
             auto* s = new CEntSpline(ms);
             s->SetLayer(zero);
             s->controlPoints = {{0, 0, 0}, {10, 30, 0}, {30, 30, 0}, {40, 0, 0}};
             s->fitPoints = {{0, 0, 0}, {15, 20, 0}, {40, 0, 0}};
             return s;
         },
         {{0, 0, 0}, {15, 20, 0}, {40, 0, 0}},
         false,
         0,
         {}},
        {"spline through its control points",
         [&] {
             auto* s = new CEntSpline(ms);
             s->SetLayer(zero);
             s->controlPoints = {{0, 0, 0}, {10, 30, 0}, {30, 30, 0}, {40, 0, 0}};
             return s;
         },
         {{0, 0, 0}, {10, 30, 0}, {30, 30, 0}, {40, 0, 0}},
         false,
         0,
         {}},
        {"closed LWPOLYLINE with a half-circle bulge, dashed",
         [&] {
             auto* p = new CEntPolyline(true, zero, dash, ms, root.NewHandle());
             p->AddVertex(CPoint3D(0, 0, 0));
             p->AddVertex(CPoint3D(30, 0, 0));
             p->AddVertex(CPoint3D(30, 20, 0), 1);
             p->AddVertex(CPoint3D(0, 20, 0));
             return p;
         },
         Join({{{0, 0, 0}, {30, 0, 0}},
               Stepped(CPoint3D(15, 20, 0), 15, 0, kPi),
               {{0, 20, 0}, {0, 0, 0}}}),
         true,
         0,
         {}},
        {"2D polyline",
         [&] {
             auto* p = new CEnt2dPolyline(ms);
             p->SetLayer(zero);
             p->vertices = {{CPoint3D(0, 0, 0)}, {CPoint3D(25, 5, 0)}, {CPoint3D(40, 30, 0)}};
             return p;
         },
         {{0, 0, 0}, {25, 5, 0}, {40, 30, 0}},
         false,
         0,
         {}},
        {"3D polyline, its heights left out",
         [&] {
             auto* p = new CEnt3dPolyline(ms, 119);
             p->SetLayer(zero);
             p->points = {{0, 0, 0}, {10, 10, 10}, {20, 0, 20}, {30, 10, 10}};
             return p;
         },
         {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}},
         false,
         0,
         {}},
        {"solid, its corners crossing over",
         [&] {
             auto* s = new CEntTrace(ms, 115);
             s->SetLayer(zero);
             s->corners = {{0, 0, 0}, {40, 0, 0}, {0, 20, 0}, {40, 20, 0}};
             return s;
         },
         // Its outline, then the fill's own edges.
         {{0, 0, 0},
          {40, 0, 0},
          {40, 20, 0},
          {0, 20, 0},
          {0, 0, 0},
          {40, 0, 0},
          {40, 20, 0},
          {0, 20, 0},
          {0, 0, 0}},
         false,
         0,
         {{{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}}}},
    };
    std::vector<std::unique_ptr<CEntBase>> entities;
    for (const Case& c : cases) entities.emplace_back(c.make());
    const std::vector<Recorded> recorded = Draw(entities);
    ASSERT_EQ(recorded.size(), entities.size());
    for (size_t n = 0; n < entities.size(); n++) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.what);
        const Recorded& got = recorded[n];
        // The segments join into one chain, point for point with the expected one.
        // A solid chain drawn in one call leaves out a point on the same pixel as the one before
        // (a dashed one goes piece by piece).
        std::vector<CPoint3D> chain;
        for (const CPoint3D& p : c.chain) {
            const CPoint3D d = Device(p);
            if (!c.dashed && !chain.empty() && int(Device(chain.back()).x) == int(d.x) &&
                int(Device(chain.back()).y) == int(d.y))
                continue;
            chain.push_back(p);
        }
        if (chain.empty()) {
            EXPECT_TRUE(got.segments.empty()) << got.segments.size();
        } else {
            ASSERT_EQ(got.segments.size() + 1, chain.size());
            for (size_t i = 0; i < got.segments.size(); i++) {
                EXPECT_TRUE(Near(got.segments[i].first, chain[i]))
                    << i << ": " << got.segments[i].first.x << ", " << got.segments[i].first.y
                    << " for " << Device(chain[i]).x << ", " << Device(chain[i]).y;
                EXPECT_TRUE(Near(got.segments[i].second, chain[i + 1])) << i;
                const Pen& pen = got.pens[i];
                EXPECT_EQ((pen.style & PS_STYLE_MASK) == PS_USERSTYLE, c.dashed) << i;
                if (c.dashed && !pen.dashes.empty()) {
                    EXPECT_EQ(pen.dashes, (std::vector<DWORD> {12, 6})) << i;
                }
                EXPECT_EQ(pen.width, c.width) << i;
            }
        }
        ASSERT_EQ(got.polygons.size(), c.polygons.size());
        for (size_t k = 0; k < c.polygons.size(); k++) {
            // Its corners in order, then the closing point (as often as the device repeats it).
            ASSERT_GE(got.polygons[k].size(), c.polygons[k].size());
            for (size_t i = 0; i < got.polygons[k].size(); i++)
                EXPECT_TRUE(
                    Near(got.polygons[k][i], c.polygons[k][i < c.polygons[k].size() ? i : 0]))
                    << k << " " << i;
        }
    }
}

// The dashes on the device: a dashed line of 100 units along a row of a memory canvas inks runs
// of 12 and leaves gaps of 6 (a pixel either way for the pen's ends), from its start.
TEST_F(DwgSegments, TheLineTypesDashesOnTheDevice)
{
    MemCanvas canvas(200, 40);
    CEntPolyline line(false, zero, dash, ms, root.NewHandle());
    line.AddVertex(CPoint3D(10, 20, 0));
    line.AddVertex(CPoint3D(110, 20, 0));
    CBlockInfo info;
    line.Draw(canvas.px, kEntOutputScreen, info, nullptr);
    std::vector<std::pair<bool, int>> runs;
    for (int x = 10; x < 110; x++) {
        const bool ink = canvas.At(x, 20) != kWhite;
        if (runs.empty() || runs.back().first != ink)
            runs.push_back({ink, 1});
        else
            runs.back().second++;
    }
    ASSERT_GE(runs.size(), 10u);
    EXPECT_TRUE(runs.front().first) << "the line starts with a dash";
    // The whole dashes and gaps between the first and the last.
    for (size_t i = 1; i + 1 < runs.size(); i++)
        EXPECT_NEAR(runs[i].second, runs[i].first ? 12 : 6, 1) << i;
}

}  // namespace dwgsegments_test

// A drawing of every shape of the package, three measures and connectors between two rectangles:
// saved and opened again unchanged (classes, places, sizes and attributes, connections).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "tests/std/draw/package_fixture.h"

namespace {

std::vector<Snapper*> gDrawing;

void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    std::vector<Snapper*> copy = gDrawing;
    for (Snapper* obj : copy) visit(obj, data);
}
void Insert(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    gDrawing.push_back(obj);
}
void Forget(Snapper* obj) { std::erase(gDrawing, obj); }
void Pool(Snapper* obj, int32_t)
{
    Forget(obj);
    if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}
void Clear()
{
    std::vector<Snapper*> copy;
    copy.swap(gDrawing);
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}
void Quiet(const char*, const char*, int32_t) { }

// What a shape is seen to be after a load.
struct Seen {
    std::string klass;
    double x, y, rot, width;
    int32_t lineType, lineColour, fillColour;
    int connects;
    bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* out)
{
    *out << s.klass << " at (" << s.x << ", " << s.y << ") rot " << s.rot << " width " << s.width
         << " props " << s.lineType << "/" << s.lineColour << "/" << s.fillColour << " connects "
         << s.connects;
}

std::vector<Seen> Look()
{
    std::vector<Seen> out;
    for (Snapper* obj : gDrawing) {
        int connects = 0;
        for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next)
            connects++;
        auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
        out.push_back({ObjClass(obj)->name, round(obj->p.x), round(obj->p.y), round(obj->rot),
                       round(GetRealPropOrZero(obj, &zcs::width)), GetDrawLineType(obj),
                       GetDrawLineColor(obj), GetDrawFillColor(obj), connects});
    }
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) {
        return std::tie(a.klass, a.x, a.y) < std::tie(b.klass, b.x, b.y);
    });
    return out;
}

class SampleDrawing : public DrawPackage {
protected:
    void SetUp() override
    {
        DrawPackage::SetUp();
        DrawingHooks hooks {};
        hooks.forEachObject = ForEach;
        hooks.insertInView = Insert;
        hooks.removeFromViews = Forget;
        hooks.putInDeadpool = Pool;
        hooks.newDrawing = Clear;
        SetDrawingHooks(hooks);
        SetFileMessageSink(Quiet);
        InitRefTabs();
    }
    void TearDown() override
    {
        Clear();
        FreeRefTabs();
        SetDrawingHooks(DrawingHooks {});
        SetFileMessageSink(nullptr);
        DrawPackage::TearDown();
    }
    Snapper* Add(const char* klass, double x, double y, double rot, double width = 0)
    {
        auto* c = static_cast<SnapperClass*>(GetClass("StdCommonDraw", klass));
        EXPECT_NE(c, nullptr) << klass;
        if (!c) return nullptr;
        Snapper* obj = NewSnapper(c, 4);
        SetObjPos(obj, x, y);
        SetObjRot(obj, rot);
        if (width > 0) PutRealProp(obj, &zcs::width, width);
        CallReshape(obj);
        gDrawing.push_back(obj);
        return obj;
    }
    // The sample: every shape, three measures and a connector between two rectangles.
    void BuildSample()
    {
        Snapper* a = Add("Rect", 0, 0, 0);
        Snapper* b = Add("Rect", 3, 0, 0);
        PutDrawProps(b, 2, 4, 5);
        Add("Line", 0, 2, 0.5, 1.2);
        Add("Circle", 2, 2, 0);
        Add("Arc2", 4, 2, 0);
        Add("Arc", 5, 2, 1);
        Add("Measure", 0, 4, 0, 1.2);
        Add("Measure", 0, 5, 1.5707963267948966, 0.8);
        Add("MeasureDist1", 2, 4, 0);
        // A connector from the right edge of the first rectangle to the left edge of the second.
        Snapper* conn = Add("Connector", 0.5, 0.16, 0, 2.5);
        ConnectSnap(conn, a, FindSnap(conn, &zn::left), &zg::DrawRight);
        ConnectSnap(conn, b, FindSnap(conn, &zn::right), &zg::DrawLeft);
        // A placed connector has no line of its own: it is shown dashed only while selected.
        PutDrawLineType(conn, 0);
    }
};

TEST_F(SampleDrawing, EveryShapeSavedAndOpenedAgainUnchanged)
{
    BuildSample();
    const std::vector<Seen> before = Look();
    ASSERT_EQ(before.size(), 10u);

    const std::string path = (dir() / "sample.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    Clear();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(GetLoadedObjCount(), 10);
    EXPECT_EQ(Look(), before);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped sample is this drawing. ZR_WRITE_DRAW_SAMPLE names a file to write it to when the
// sample is to be made again.
TEST_F(SampleDrawing, TheShippedSampleOpensAsEveryShape)
{
    BuildSample();
    const std::vector<Seen> built = Look();
    if (const char* out = std::getenv("ZR_WRITE_DRAW_SAMPLE")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    Clear();
    const std::string shipped = (Home() / "std/samples/drawing.zr").string();
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(Look(), built);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace

// A drawing of version 200, written by tests/std/draw/olddrawing.py from the file format alone:
// its shapes named under the old package "Draw", their attributes as old codes. The shapes come
// with their attributes converted and the old properties gone; the one with a line type no
// version had is refused.
TEST_F(SampleDrawing, AVersion200DrawingOpensWithItsOldAttributesConverted)
{
    const std::string old = ZR_STDDRAW_DATA "/shapes-200.zr";
    ASSERT_EQ(LoadDrawingFile(old.c_str(), 0), kLoadOk) << old;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(GetLoadedObjCount(), 4);
    // Seen as (line type, line colour, fill colour) with the table of old codes.
    const std::vector<Seen> expected = {
        {"Circle", 5, 1, 0, 0.6, 1, 1, 0, 0},
        {"Line", 1, 1, 0.5, 1.2, 2, 4, 0, 0},
        {"Measure", 1, 3, 0, 1.5, 3, 8, 0, 0},
        {"Rect", 3, 1, 0, 0.8, 1, 6, 30, 0},
    };
    EXPECT_EQ(Look(), expected);
    for (Snapper* obj : gDrawing) {
        SCOPED_TRACE(ObjClass(obj)->name);
        EXPECT_FALSE(HasOwnProp(obj, &zp::LineType));
        EXPECT_FALSE(HasOwnProp(obj, &zp::LineColor));
        EXPECT_FALSE(HasOwnProp(obj, &zp::FillColor));
    }
}

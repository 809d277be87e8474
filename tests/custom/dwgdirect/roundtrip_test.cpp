// The imported curves and polylines through their two forms, one table over builders of every
// class: the model's stored form (saved with a line before and after, loaded back, saved again:
// the same bytes) and the exchange record (entity to record to entity: the same stored bytes).
// A lightweight or 2D polyline stored with fewer than two vertices is dropped at loading and the
// rest of its block loads.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "tests/custom/dwgdirect/fixture.h"
#include "tests/custom/dwgdirect/stored.h"
#include "tests/support/temp_dir.h"

namespace dwgroundtrip_test {

// What fn writes through the binary stream, as bytes.
std::string Written(const std::function<void()>& fn)
{
    // Locals are destroyed in reverse order, so the reading stream below is closed before this
    // directory object's destructor runs.
    TempDir dir("dwgroundtrip");
    const std::string path = (dir.path() / "out.bin").string();
    // The file mode and the open stream are shared state that fn's Save calls reach without being
    // handed anything. The old mode is put back afterwards so that other tests find it as it was,
    // and a call of Written must not be made from inside another one's fn.
    const int saved = GetBinFileMode();
    SetBinFileMode(1);
    // An EXPECT and not an ASSERT, because a fatal assertion can only return from a void function
    // and this one returns the bytes.
    EXPECT_TRUE(BinOpen(path.c_str(), "wb"));
    fn();
    // Closing comes before reading back, so that nothing still buffered is missing from the
    // compared bytes.
    EXPECT_EQ(BinClose(), 0);
    SetBinFileMode(saved);
    // Opened as binary, since text mode on Windows would turn line ends and stop at a Ctrl-Z byte,
    // and the comparisons need the exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One model serves a whole test, so what Place adds stays in it from one table case to the next
// unless the test takes it out.
class DwgRoundTrips : public QuietLogs {
public:
    void SetUp() override
    {
        QuietLogs::SetUp();
        // The defaults must exist first: the model space and the handles read below are used
        // without a null check.
        root.EnsureDefaults();
        ms = root.GetModelSpace();
        zero = root.FindLayer("0")->GetHandle();
        cont = root.FindLineType("Continuous")->GetHandle();
    }
    // A line before and after the entity, so that a dropped one must leave the rest whole.
    void Place(CEntBase* e)
    {
        ms->AddEntity(
            new CEntLine(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), zero, cont, ms, root.NewHandle()));
        // The block holds the entity from here on. One built without a handle has it only after
        // this call, so callers read GetHandle or save the entity after Place, not before.
        ms->AddEntity(e);
        ms->AddEntity(
            new CEntLine(CPoint3D(0, 1, 0), CPoint3D(1, 1, 0), zero, cont, ms, root.NewHandle()));
    }
    CRoot root;
    CBlock* ms = nullptr;
    DwgHandle zero = 0, cont = 0;
};

TEST_F(DwgRoundTrips, EveryKindThroughItsStoredFormAndItsRecord)
{
    // Each builder takes the fixture as its argument, so the lambdas capture nothing. Some
    // entities get their handle in the constructor, others are made with just the block and wait
    // for Place.
    struct Case {
        const char* what;
        int32_t code;  // its record's
        std::function<CEntBase*(DwgRoundTrips&)> make;
    } cases[] = {
        {"arc under its plane, thick", velkdwg::kRecArc,
         [](DwgRoundTrips& t) {
             auto* a = new CEntArc(CPoint3D(1, 2, 3), 4, 0.5, 5.5, t.zero, t.cont, t.ms,
                                   t.root.NewHandle());
             a->normal = CPoint3D(0, 0, -1);
             a->thickness = 0.25;
             return a;
         }},
        {"circle, thick", velkdwg::kRecCircle,
         [](DwgRoundTrips& t) {
             auto* c =
                 new CEntCircle(CPoint3D(5, 5, 0), 2.5, t.zero, t.cont, t.ms, t.root.NewHandle());
             c->thickness = 0.5;
             return c;
         }},
        {"elliptic arc", velkdwg::kRecEllipse,
         [](DwgRoundTrips& t) {
             return new CEntEllipse(CPoint3D(0, -20, 0), CPoint3D(4, 1, 0), 0.5, 0.2, 5.5, t.zero,
                                    t.cont, t.ms, t.root.NewHandle());
         }},
        {"spline with fit points", velkdwg::kRecSpline,
         [](DwgRoundTrips& t) {
             auto* s = new CEntSpline(t.ms);
             s->SetLayer(t.zero);
             s->controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
             s->fitPoints = {{0, 0, 0}, {2, 1.5, 0}, {4, 0, 0}};
             // Eight knots suit four control points on a cubic curve: 4 + 3 + 1 = 8.
             s->knots = {0, 0, 0, 0, 1, 1, 1, 1};
             s->weights = {1, 0.5, 0.5, 1};
             s->flags = 1;
             return s;
         }},
        {"point, thick and tilted", velkdwg::kRecPoint,
         [](DwgRoundTrips& t) {
             auto* p = new CEntPoint(CPoint3D(1.25, -2.5, 0.125), t.zero, t.ms, t.root.NewHandle());
             p->thickness = -0.5;
             p->normal = CPoint3D(0, 1, 1);
             return p;
         }},
        {"trace", velkdwg::kRecTrace,
         [](DwgRoundTrips& t) {
             // Trace and solid share this class, and the second argument tells them apart. The
             // checks of the record's kind and of GetType notice if one comes back as the other.
             auto* s = new CEntTrace(t.ms, 114);
             s->SetLayer(t.zero);
             s->corners = {{0, -8, 0}, {2, -8, 0}, {0, -9, 0}, {2, -9, 0}};
             return s;
         }},
        {"solid of three corners (the fourth repeats the third), thick", velkdwg::kRecSolid,
         [](DwgRoundTrips& t) {
             auto* s = new CEntTrace(t.ms, 115);
             s->SetLayer(t.zero);
             s->corners = {{3, -8, 0}, {5, -8, 0}, {3, -9, 0}, {3, -9, 0}};
             s->thickness = 1;
             return s;
         }},
        {"ray", velkdwg::kRecRay,
         [](DwgRoundTrips& t) {
             // Ray and construction line likewise share one class and differ by the number given
             // here.
             auto* r = new CEntXLine(t.ms, 107);
             r->SetLayer(t.zero);
             r->base = CPoint3D(0, -50, 0);
             // Already of unit length (0.36 + 0.64 = 1).
             r->direction = CPoint3D(0.6, 0.8, 0);
             return r;
         }},
        {"construction line", velkdwg::kRecXLine,
         [](DwgRoundTrips& t) {
             auto* r = new CEntXLine(t.ms, 106);
             r->SetLayer(t.zero);
             r->base = CPoint3D(5, -50, 1);
             r->direction = CPoint3D(0, 0, 1);
             return r;
         }},
        {"lightweight polyline, closed, bulged, wide, raised", velkdwg::kRecPolyline,
         [](DwgRoundTrips& t) {
             auto* p = new CEntPolyline(true, t.zero, t.cont, t.ms, t.root.NewHandle());
             p->AddVertex(CPoint3D(0, -40, 0), 0.5);
             p->AddVertex(CPoint3D(5, -40, 0));
             p->AddVertex(CPoint3D(5, -35, 0), -0.25);
             // Widths of each vertex, as a file gives them.
             for (auto& v : p->vertices) v.startWidth = v.endWidth = 0;
             // Start and end widths differ from each other and from the other vertices' zeros, so
             // swapped widths or ones given to the wrong vertex would show.
             p->vertices[1].startWidth = 0.1;
             p->vertices[1].endWidth = 0.2;
             p->elevation = 2;
             p->thickness = 3;
             p->normal = CPoint3D(0, 0, -1);
             return p;
         }},
        {"2D polyline, closed and bulged", velkdwg::kRec2dPolyline,
         [](DwgRoundTrips& t) {
             auto* p = new CEnt2dPolyline(t.ms);
             p->SetLayer(t.zero);
             p->closed = true;
             p->vertices = {{CPoint3D(0, 10, 0)},
                            {CPoint3D(2, 10, 0), 0.1, 0.2, 0.5, 0},
                            {CPoint3D(4, 12, 0)}};
             p->thickness = 0.5;
             return p;
         }},
        {"3D polyline, closed", velkdwg::kRec3dPolyline,
         [](DwgRoundTrips& t) {
             auto* p = new CEnt3dPolyline(t.ms, 119);
             p->SetLayer(t.zero);
             p->points = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}};
             p->flags = 0x100;
             return p;
         }},
    };
    // The model grows by three entities a case, so the whole-model comparison in a later case also
    // covers the kinds before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEntBase* e = c.make(*this);
        Place(e);  // which gives it a handle
        // These bytes are the reference for both routes, the record's and the loaded model's. They
        // are taken after Place because the handle has to be settled by then.
        const std::string own = Written([&] { e->Save(); });
        // The record and the entity made of it.
        std::unique_ptr<velkdwg::EntityRecord> record(e->MakeExchangeRecord(nullptr));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->kind, c.code);
        // Made in a model of its own: it takes the record's handle.
        CRoot other;
        other.EnsureDefaults();
        // The new entity is not added to the block, so this pointer owns it. Being declared after
        // the other model, it is destroyed before the model it was made in.
        std::unique_ptr<CEntBase> again(
            CreateEntFromRecord(c.code, record.get(), other.GetModelSpace()));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetType(), e->GetType());
        // Comparing saved bytes covers whatever Save writes without naming fields, but a member
        // that Save leaves out would go unnoticed here.
        EXPECT_EQ(Written([&] { again->Save(); }), own);
        // The stored form of the model holding it.
        const std::string stored = Written([&] { root.Save(); });
        std::unique_ptr<CRoot> back = ModelFromStored(stored);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Written([&] { back->Save(); }), stored);
        // The handle is looked up with count first, because at would throw on a missing one; a
        // null pointer lets the assertion below report it.
        const CEntBase* loaded = back->GetModelSpace()->GetEntities().count(e->GetHandle())
                                     ? back->GetModelSpace()->GetEntities().at(e->GetHandle())
                                     : nullptr;
        ASSERT_NE(loaded, nullptr);
        // Checked apart from the whole model, so that a difference in this entity is told from one
        // elsewhere.
        EXPECT_EQ(Written([&] { loaded->Save(); }), own);
    }
}

// Polylines stored with one vertex or none: dropped at loading, the lines around them kept.
TEST_F(DwgRoundTrips, APolylineOfFewerThanTwoVerticesIsLeftOutOfTheLoadedBlock)
{
    auto* one = new CEntPolyline(false, zero, cont, ms, root.NewHandle());
    one->AddVertex(CPoint3D(1, 1, 0));
    auto* none = new CEntPolyline(true, zero, cont, ms, root.NewHandle());
    // This one has no handle until Place adds it, so its handle is read only after that.
    auto* heavy = new CEnt2dPolyline(ms);
    heavy->SetLayer(zero);
    heavy->vertices = {{CPoint3D(1, 1, 0)}};
    for (CEntBase* e : std::vector<CEntBase*> {one, none, heavy}) {
        SCOPED_TRACE(e->GetType());
        // Counted before Place. The two lines of each case stay in the model, so if it starts
        // empty the expected sizes are 2, 4 and 6.
        const size_t before = ms->GetEntities().size();
        Place(e);
        const std::string stored = Written([&] { root.Save(); });
        std::unique_ptr<CRoot> back = ModelFromStored(stored);
        ASSERT_NE(back, nullptr);
        const auto& loaded = back->GetModelSpace()->GetEntities();
        // Two more and not three: both lines arrive and the polyline does not. A loader that lost
        // its place in the stream after dropping it would miss the second line or fail.
        EXPECT_EQ(loaded.size(), before + 2);
        EXPECT_EQ(loaded.count(e->GetHandle()), 0u);
        // Whatever is left must be of the lines' type, which also rules out a polyline loaded
        // under some other handle.
        for (const auto& [h, x] : loaded) EXPECT_EQ(x->GetType(), 104) << h;
        // Taken out again for the next case.
        ms->RemoveEntity(e);
        // Removal comes before deletion, or the block would keep a dangling pointer. Left in the
        // block, the polyline would also be counted in the next case's starting size though
        // loading drops it, and the sum would be one too high.
        delete e;
    }
}

}  // namespace dwgroundtrip_test

// Picks of big imported blocks go through a grid of the entities' boxes: every pick must find
// what a walk of the whole block finds (the same entity, or nothing), at tiny and huge output
// scales, turned, out of plan view, after layers change and entities come and go, on the
// fixture drawings and on a block of many mixed entities; and a pick looks at few entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/pickindex.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "tests/support/report_capture.h"

namespace pickindex_test {

namespace fs = std::filesystem;

class DwgPickIndex : public ReportCapture {
protected:
    DwgPickIndex() : ReportCapture("dwgpickindex") { }
};

// The walk of every entity in handle order, as a block's pick went before the grid.
int32_t FullWalk(const CEntBlockRef* ref, const CPoint2D& p, CBlockInfo& info)
{
    const CBlock* b = ref->GetBlock();
    int32_t hit = 0;
    info.PushBlock(const_cast<CEntBlockRef*>(ref));
    ref->ForEachCell([&](const CPoint3D& offset) {
        info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), offset));
        for (const auto& [h, e] : b->GetEntities())
            if ((hit = e->Pick(p, info)) != 0) break;
        info.PopTransform();
        return hit == 0;
    });
    info.PopBlock();
    for (size_t i = 0; i < ref->values.size() && !hit; i++) hit = ref->values[i]->Pick(p, info);
    return hit;
}

struct Placement {
    const char* name;
    CMatrix4x3 m;  // the block's insert into output units
};

std::vector<Placement> Placements()
{
    const CPoint3D z(0, 0, 1), x(1, 0, 0);
    std::vector<Placement> out;
    for (double s : {1e-4, 0.02, 1.0, 1000.0, 1e6}) {
        out.push_back({"plain", CMatrix4x3(CPoint3D(s, s, s), CPoint3D(7 * s, -3 * s, 0))});
        out.push_back({"turned", CMatrix4x3(z, 0.7, CPoint3D(s, s, s), CPoint3D(5, 9, 0))});
    }
    out.push_back({"mirrored stretched", CMatrix4x3(CPoint3D(-40, 3, 1), CPoint3D(1, 2, 0))});
    out.push_back({"out of plan view", CMatrix4x3(x, 0.9, CPoint3D(50, 50, 50), CPoint3D())});
    // Heights leaning into x, as a slanted view shows them; and seen from the side, where the
    // block's y falls onto nothing.
    for (double s : {0.01, 1.0, 300.0})
        out.push_back({"slanted", CMatrix4x3(CPoint3D(s, 0, 0), CPoint3D(0, -s, 0),
                                             CPoint3D(0.3 * s, 0, s), CPoint3D(4, 1000, 0))});
    out.push_back({"from the side", CMatrix4x3(CPoint3D(20, 0, 0), CPoint3D(0, 0, 20),
                                               CPoint3D(0, 20, 0), CPoint3D(0, 0, 0))});
    return out;
}

// Probes around the entities' own points: on them, and just inside and outside the two output
// units a pick reaches.
std::vector<CPoint2D> Probes(const CEntBlockRef* ref, const CMatrix4x3& outer, size_t count)
{
    CBlockInfo info;
    info.PushTransform(outer);
    info.PushBlock(const_cast<CEntBlockRef*>(ref));
    const CMatrix4x3 m = info.GetTransform();
    info.PopBlock();
    info.PopTransform();
    const auto& entities = ref->GetBlock()->GetEntities();
    const size_t step = std::max<size_t>(1, entities.size() / count);
    std::vector<CPoint2D> out;
    size_t i = 0;
    for (const auto& [h, e] : entities) {
        if (i++ % step) continue;
        CBoundBox3D box;
        CBlockInfo frame;
        e->AddExtents(&box, frame);
        if (box.IsEmpty()) continue;
        const CPoint3D points[] = {box.min, box.max, (box.min + box.max) * 0.5};
        for (const CPoint3D& p : points) {
            const CPoint3D o = p * m;
            for (const CPoint2D d : {CPoint2D(0, 0), CPoint2D(1.9, 0), CPoint2D(0, -2.1),
                                     CPoint2D(2.5, 2.5), CPoint2D(-1.4, 1.4)})
                out.push_back(CPoint2D(o.x + d.x, o.y + d.y));
        }
    }
    out.push_back(CPoint2D(-1e12, -1e12));
    return out;
}

// Every probe under every placement: the grid's pick against the full walk, hit and entity.
void ExpectSamePicks(CRoot& root, const CEntBlockRef* ref, size_t count, int* hits, int* misses)
{
    for (const Placement& placement : Placements()) {
        SCOPED_TRACE(placement.name);
        for (const CPoint2D& p : Probes(ref, placement.m, count)) {
            CBlockInfo info;
            info.PushTransform(placement.m);
            root.SetLastHit(nullptr);
            const int32_t full = FullWalk(ref, p, info);
            const CEntBase* fullHit = root.GetLastHit();
            root.SetLastHit(nullptr);
            const int32_t indexed = ref->Pick(p, info);
            EXPECT_EQ(indexed, full) << p.x << ", " << p.y;
            EXPECT_EQ(root.GetLastHit(), fullHit) << p.x << ", " << p.y;
            EXPECT_EQ(info.GetTransformDepth(), 1);
            ++*(full ? hits : misses);
        }
    }
}

TEST_F(DwgPickIndex, TheFixturesPickAsTheirFullWalk)
{
    const fs::path fixtures(ZR_DWG_FIXTURES), samples(ZR_DWG_SAMPLES);
    const fs::path sources[] = {fs::path(ZR_SHIPPED_HOME) / "samples" / "dwg" / "flat-plan.dxf",
                                samples / "2000-entities-2d.dwg", samples / "example-r14.dwg",
                                fixtures / "entities-2000.dxf"};
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1);
    int indexed = 0;
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.string());
        const fs::path copy = dir() / ("plan" + source.extension().string());
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
        CRoot root;
        std::vector<CBlock*> missing;
        int32_t flags = 0;
        CEntBlockRef* placed = ImportDwgFile(&root, copy.string().c_str(), &flags, &missing, 1.0);
        ASSERT_NE(placed, nullptr);
        CBoundBox3D box;
        CBlockInfo info;
        placed->AddExtents(&box, info);
        if (placed->GetBlock()->GetEntities().size() >= 64) indexed++;
        int hits = 0, misses = 0;
        ExpectSamePicks(root, placed, 4, &hits, &misses);
        EXPECT_GT(hits, 0);
        EXPECT_GT(misses, 0);
    }
    // At least one drawing is big enough for the grid.
    EXPECT_GT(indexed, 0);
}

TEST_F(DwgPickIndex, AManyEntityBlockPicksAsItsFullWalk)
{
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle zero = root.FindLayer("0")->GetHandle();
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    auto* hidden = new CLayer("Hidden", cont, &root, root.NewHandle());
    root.AddLayer(hidden);
    hidden->SetOn(false);
    auto* door = new CBlock("Door", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(door);
    door->AddEntity(
        new CEntArc(CPoint3D(), 0.9, 0, 1.5707963267948966, zero, cont, door, root.NewHandle()));
    auto* plan = new CBlock("Plan", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(plan);
    for (int i = 0; i < 300; i++) {
        const double x = (i * 37 % 211) * 0.7, y = (i * 53 % 157) * 0.9;
        const DwgHandle layer = i % 7 == 3 ? hidden->GetHandle() : zero;
        CEntBase* e = nullptr;
        switch (i % 6) {
        case 0:
            e = new CEntLine(CPoint3D(x, y, 0), CPoint3D(x + 3, y + (i % 5), 2), layer, cont, plan,
                             root.NewHandle());
            break;
        case 1:
            e = new CEntCircle(CPoint3D(x, y, 0), 0.2 + i % 3, layer, cont, plan, root.NewHandle());
            break;
        case 2:
            e = new CEntArc(CPoint3D(x, y, 0), 1.5, 0.3, 2.5, layer, cont, plan, root.NewHandle());
            break;
        case 3: {
            auto* pl = new CEntPolyline(i % 2, layer, cont, plan, root.NewHandle());
            pl->AddVertex(CPoint3D(x, y, 0), 0.4);
            pl->AddVertex(CPoint3D(x + 2, y + 1, 0));
            pl->AddVertex(CPoint3D(x + 1, y + 4, 0));
            e = pl;
            break;
        }
        case 4:
            e = new CEntText("Room", CPoint3D(x, y, 0), 0, 0.5, 0.2, layer, plan, root.NewHandle());
            break;
        default:
            e = new CEntBlockRef(door->GetHandle(), CPoint3D(x, y, 0), CPoint3D(1, 1, 1),
                                 CPoint3D(0, 0, 1), i * 0.1, layer, cont, plan, root.NewHandle());
        }
        plan->AddEntity(e);
    }
    // A long wall across the whole plan, which no cell holds alone.
    plan->AddEntity(new CEntLine(CPoint3D(-5, -5, 0), CPoint3D(160, 150, 0), zero, cont, plan,
                                 root.NewHandle()));
    CBlock* ms = root.GetModelSpace();
    auto* placed = new CEntBlockRef(plan->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1),
                                    CPoint3D(0, 0, 1), 0, zero, cont, ms, root.NewHandle());
    ms->AddEntity(placed);
    int hits = 0, misses = 0;
    ExpectSamePicks(root, placed, 15, &hits, &misses);
    // The hidden layer shown after the grid was made, an entity gone and another come.
    hidden->SetOn(true);
    delete plan->RemoveEntity(std::next(plan->GetEntities().begin(), 10)->second);
    plan->AddEntity(new CEntLine(CPoint3D(300, 300, 0), CPoint3D(301, 300, 0), zero, cont, plan,
                                 root.NewHandle()));
    ExpectSamePicks(root, placed, 15, &hits, &misses);
    EXPECT_GT(hits, 30);
    EXPECT_GT(misses, 30);

    // A pick looks at a few entities near the point, not at the whole block.
    const CPickIndex* index = plan->GetPickIndex();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetEntityCount(), plan->GetEntities().size());
    std::vector<uint32_t> near;
    index->Collect(300.5, 300, 2, 2, &near);
    EXPECT_LT(near.size(), plan->GetEntities().size() / 5);
    EXPECT_TRUE(std::count_if(near.begin(), near.end(), [&](uint32_t pos) {
                    return index->GetOrder()[pos] == std::prev(plan->GetEntities().end())->second;
                }) == 1);
    index->Collect(-1e9, -1e9, 2, 2, &near);
    EXPECT_LT(near.size(), plan->GetEntities().size() / 5);
    // So does one at a slant, the heights leaning into x, and the one there is among them.
    index->CollectSeen(CPoint3D(), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0), CPoint3D(0.3, 0, 1), 300.5,
                       300, 2, &near);
    EXPECT_LT(near.size(), plan->GetEntities().size() / 5);
    EXPECT_TRUE(std::count_if(near.begin(), near.end(), [&](uint32_t pos) {
                    return index->GetOrder()[pos] == std::prev(plan->GetEntities().end())->second;
                }) == 1);

    // An entity replaced under its handle after the grid was made is picked where it is now.
    const DwgHandle replaced = std::next(plan->GetEntities().begin(), 20)->first;
    auto* moved =
        new CEntLine(CPoint3D(400, 400, 0), CPoint3D(401, 400, 0), zero, cont, plan, replaced);
    plan->AddEntity(moved);
    CBlockInfo info;
    root.SetLastHit(nullptr);
    EXPECT_EQ(placed->Pick(CPoint2D(400.5, 400), info), 1);
    EXPECT_EQ(root.GetLastHit(), moved);
}

}  // namespace pickindex_test

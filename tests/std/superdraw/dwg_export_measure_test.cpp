// A measure placed by its two clicks goes out on the default DWG route as one reference whose
// drawing, on "Ostravend 2D", holds the measured line at its length and the measure's text as a
// TEXT, in drawing millimetres once the reference's scale is applied.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "std/common/dwg/export.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace spddwgexportmeasure {

namespace {

struct Drawn {
    std::vector<const CEntLine*> lines;
    std::vector<const CEntText*> texts;
    int offLayer = 0;
};

// The 2D entities of the block and of the blocks it nests.
void Gather(const CBlock* block, Drawn* out, int depth = 0)
{
    for (const auto& [h, e] : block->GetEntities()) {
        if (e->GetType() == kDwgEntBlockRef) {
            if (const CBlock* inner = static_cast<const CEntBlockRef*>(e)->GetBlock();
                inner && depth < 8)
                Gather(inner, out, depth + 1);
            continue;
        }
        if (e->GetType() == kDwgEntAttrDef) continue;
        const auto* layer = static_cast<const CLayer*>(e->GetLayer());
        if (!layer || std::string(layer->GetName()) != kDwgLayer2D) out->offLayer++;
        if (e->GetType() == kDwgEntLine) out->lines.push_back(static_cast<const CEntLine*>(e));
        if (e->GetType() == kDwgEntText) out->texts.push_back(static_cast<const CEntText*>(e));
    }
}

class SpdDwgExportMeasure : public SpdWindow {
protected:
    // The measures are the house page's entries.
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
    }
};

TEST_F(SpdDwgExportMeasure, AMeasureGoesOutAsItsLineAndItsText)
{
    std::vector<Snapper*> before;
    for (double length : {2.5, 0.35, 7.25}) {
        SCOPED_TRACE(length);
        const PointValue a = MakePoint(1, 2), b = MakePoint(1 + length, 2);
        ASSERT_NE(Choose("LineMeasure", a), nullptr);
        Click(a);
        Move(b);
        Click(b);
        Leave(MakePoint(-20, -20));
        EndUndoStep();
        CommitUndoStep();
        std::vector<Snapper*> placed = Placed("LineMeasure");
        Snapper* m = nullptr;
        for (Snapper* p : placed)
            if (std::find(before.begin(), before.end(), p) == before.end()) m = p;
        ASSERT_NE(m, nullptr) << "no new measure";
        before = placed;
        const char* shown = reinterpret_cast<const char*>(GetPropOrNil(m, &zp::Text));
        ASSERT_NE(shown, nullptr);

        CRoot root;
        DwgExportFrame frame;
        frame.scale = 1000;
        const DwgExportCounts counts = ExportSnappersToModel(&root, {m}, 1, 0, frame);
        ASSERT_EQ(counts.references, 1);
        ASSERT_EQ(root.GetModelSpace()->GetEntities().size(), 1u);
        const auto* ref =
            static_cast<const CEntBlockRef*>(root.GetModelSpace()->GetEntities().begin()->second);
        ASSERT_EQ(ref->GetType(), kDwgEntBlockRef);
        ASSERT_NE(ref->GetBlock(), nullptr);
        Drawn drawn;
        Gather(ref->GetBlock(), &drawn);
        EXPECT_EQ(drawn.offLayer, 0) << "entities off " << kDwgLayer2D;
        ASSERT_EQ(drawn.texts.size(), 1u);
        EXPECT_EQ(drawn.texts[0]->text, shown);
        // The measured line: the longest one, the clicks' distance long, along x.
        double longest = 0;
        for (const CEntLine* l : drawn.lines) {
            const double d = std::hypot(l->end.x - l->start.x, l->end.y - l->start.y);
            if (d > longest) longest = d;
        }
        EXPECT_NEAR(longest * ref->scale.x, length * 1000, length * 1e-6);
    }
}

}  // namespace

}  // namespace spddwgexportmeasure

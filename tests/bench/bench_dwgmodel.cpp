// Exchange model benchmarks (not tests): storing and reading back a root of 100,000 lines and
// 1,000 inserts in the drawing file's form, and merging it into another root; the median of
// several runs, each with its target.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/bench/bench.h"

namespace {

void Build(CRoot& root)
{
    root.EnsureDefaults();
    const DwgHandle layer = root.FindLayer("0")->GetHandle();
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    auto* chair = new CBlock("Chair", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(chair);
    for (int i = 0; i < 100; i++)
        chair->AddEntity(new CEntLine(CPoint3D(i, 0, 0), CPoint3D(i, 1, 0), layer, cont, chair,
                                      root.NewHandle()));
    CBlock* ms = root.GetModelSpace();
    for (int i = 0; i < 99900; i++)
        ms->AddEntity(new CEntLine(CPoint3D(i, i, 0), CPoint3D(i + 1, i, 0), layer, cont, ms,
                                   root.NewHandle()));
    for (int i = 0; i < 1000; i++)
        ms->AddEntity(new CEntBlockRef(chair->GetHandle(), CPoint3D(i, 0, 0), CPoint3D(1, 1, 1),
                                       CPoint3D(0, 0, 1), 0, layer, cont, ms, root.NewHandle()));
}

}  // namespace

int main()
{
    SetBinFileMode(1);
    const std::string path =
        (std::filesystem::temp_directory_path() / "zr-bench-dwgmodel.bin").string();
    CRoot root;
    Build(root);
    const double save = bench::Median(5, [&](int) {
        BinOpen(path.c_str(), "wb");
        root.Save();
        BinClose();
    });
    const double load = bench::Median(5, [&](int) {
        BinOpen(path.c_str(), "rb");
        std::string message;
        std::unique_ptr<CRoot> back(LoadDwgModel(&message));
        BinClose();
        if (!back) std::printf("load failed: %s\n", message.c_str());
    });
    auto target = std::make_unique<CRoot>();
    const double merge = bench::Median(
        5, [&](int) { target->MergeRoot(root); }, [&](int) { target = std::make_unique<CRoot>(); });
    std::filesystem::remove(path);
    bench::Report("exchange model: save 100,000 lines and 1,000 inserts", save, 150);
    bench::Report("exchange model: load 100,000 lines and 1,000 inserts", load, 150);
    bench::Report("exchange model: merge 100,000 lines and 1,000 inserts", merge, 150);
    return 0;
}

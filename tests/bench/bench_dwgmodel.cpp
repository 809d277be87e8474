// Exchange model benchmarks (not tests): storing and reading back a root of 100,000 lines and
// 1,000 inserts in the drawing file's form, and merging it into another root; the median of
// several runs, each with its target.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/bench/bench.h"

namespace {

// lines lines in all: 100 in the chair's block, the rest in model space, and lines / 100
// inserts of the chair.
void Build(CRoot& root, int lines)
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
    for (int i = 0; i < lines - 100; i++)
        ms->AddEntity(new CEntLine(CPoint3D(i, i, 0), CPoint3D(i + 1, i, 0), layer, cont, ms,
                                   root.NewHandle()));
    for (int i = 0; i < lines / 100; i++)
        ms->AddEntity(new CEntBlockRef(chair->GetHandle(), CPoint3D(i, 0, 0), CPoint3D(1, 1, 1),
                                       CPoint3D(0, 0, 1), 0, layer, cont, ms, root.NewHandle()));
}

}  // namespace

int main()
{
    SetBinFileMode(1);
    const std::string path =
        (std::filesystem::temp_directory_path() / "zr-bench-dwgmodel.bin").string();
    // The roots of the size ladder, each built once, and the root whose file lies at path.
    std::map<int, std::unique_ptr<CRoot>> roots;
    auto rootOf = [&](int n) -> CRoot& {
        std::unique_ptr<CRoot>& root = roots[n];
        if (!root) {
            root = std::make_unique<CRoot>();
            Build(*root, n);
        }
        return *root;
    };
    int saved = 0;
    auto save = [&](int n) {
        BinOpen(path.c_str(), "wb");
        rootOf(n).Save();
        BinClose();
        saved = n;
    };
    const int lines = 100000;
    for (int k : {1, 2, 4}) rootOf(lines * k);
    bench::Ladder("exchange model: save 100,000 lines and 1,000 inserts", lines, 5, 150, save);
    bench::Ladder("exchange model: load 100,000 lines and 1,000 inserts", lines, 5, 150,
                  [&](int n) {
                      if (saved != n) save(n);
                      BinOpen(path.c_str(), "rb");
                      std::string message;
                      std::unique_ptr<CRoot> back(LoadDwgModel(&message));
                      BinClose();
                      if (!back) std::printf("load failed: %s\n", message.c_str());
                  });
    auto target = std::make_unique<CRoot>();
    bench::LadderPutBack(
        "exchange model: merge 100,000 lines and 1,000 inserts", lines, 5, 150,
        [&](int n) { target->MergeRoot(rootOf(n)); },
        [&](int) { target = std::make_unique<CRoot>(); });
    std::filesystem::remove(path);
    return 0;
}

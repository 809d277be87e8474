// velkdwg.dll's speed through the program's binding: a DWG 2000 of 10,000 entities loaded into
// an exchange model (DwgLoad and InsertRecordTree) and its tree saved as DWG 2000, each within
// 150 ms; the same tree saved as DWG of Release 12 and that file loaded, each within 150 ms; a
// 10 MB DXF of 60,000 entities loaded into a model within a second.
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "libs/dwg/toolkit.h"
#include "tests/bench/bench.h"

namespace {

using namespace dwg;

bool Write(int entities, const std::string& path, FileKind kind)
{
    Drawing* d = CreateDrawing(Version::AC1015);
    Handle layers[20];
    for (int i = 0; i < 20; i++) {
        Layer l;
        l.name = ("Layer" + std::to_string(i)).c_str();
        l.color = int16_t(1 + i % 7);
        layers[i] = AddLayer(d, l);
    }
    for (int i = 0; i < entities; i++) {
        const double x = (i % 300) * 10.125, y = (i / 300) * 7.875;
        Entity e;
        switch (i % 3) {
        case 0:
            e = MakeEntity(Kind::Line);
            e.As<LineData>().start = {x, y, 0};
            e.As<LineData>().end = {x + 5.5, y + 3.25, 0};
            break;
        case 1:
            e = MakeEntity(Kind::Arc);
            e.As<ArcData>().centre = {x, y, 0};
            e.As<ArcData>().radius = 2.5 + (i % 7);
            e.As<ArcData>().endAngle = 2.75;
            break;
        default:
            e = MakeEntity(Kind::Text);
            e.As<TextData>().insertion = {x, y, 0};
            e.As<TextData>().height = 2.5;
            e.As<TextData>().text = ("Shelf " + std::to_string(i)).c_str();
            break;
        }
        e.header.layer = layers[i % 20];
        AddEntity(d, 0, e);
    }
    const bool ok = SaveDrawing(d, path.c_str(), kind, Version::AC1015);
    CloseDrawing(d);
    return ok;
}

}  // namespace

int main()
{
    char folder[64];
    snprintf(folder, sizeof folder, "Z:\\tmp\\dravik-bench-velkdwg-%lu", GetCurrentProcessId());
    const std::string win(folder);
    CreateDirectoryA(win.c_str(), nullptr);
    // The drawings of 10,000, 20,000 and 40,000 entities for the size ladders, and the 10 MB DXF.
    auto dwgOf = [&](int n) { return win + "\\d" + std::to_string(n) + ".dwg"; };
    auto r12Of = [&](int n) { return win + "\\r" + std::to_string(n) + ".dwg"; };
    const std::string dxfPath = win + "\\big.dxf", outPath = win + "\\out.dwg";
    int failed = 0;
    bool written = Write(60000, dxfPath, FileKind::Dxf);
    for (int n : {10000, 20000, 40000}) written = written && Write(n, dwgOf(n), FileKind::Dwg);
    if (!written) {
        std::printf("cannot write the drawings: %s\n", LastErrorText());
        return 1;
    }
    // A user's run, its log lines in the benchmark's folder: the model's kinds that are not
    // built yet are passed over without a developer's console line.
    SetErrorLogDir(win.c_str());
    ZrSetConsoleLogDir(win.c_str());
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    ResetRunMode();
    CVelkDwg binding;
    if (!binding.ok_) {
        std::printf("velkdwg.dll is not usable beside the benchmark\n");
        return 1;
    }
    auto loadIntoModel = [&](const std::string& path, int expected) {
        int32_t flags = 0;
        velkdwg::RootRecord* tree = binding.DwgLoad_(path.c_str(), &flags);
        if (!tree) {
            failed = 1;
            return;
        }
        CRoot root;
        CEntBlockRef* ref = root.InsertRecordTree(*tree, 1.0);
        if (!ref || tree->blocks->items[0]->entities->count != expected) failed = 1;
        binding.DwgFreeData_(tree);
    };
    bench::Ladder("DWG 2000 of 10,000 entities into the exchange model", 10000, 5, 150,
                  [&](int n) { loadIntoModel(dwgOf(n), n); });
    std::map<int, velkdwg::RootRecord*> trees;
    for (int n : {10000, 20000, 40000}) {
        int32_t flags = 0;
        trees[n] = binding.DwgLoad_(dwgOf(n).c_str(), &flags);
        if (!trees[n]) return 1;
    }
    bench::Ladder("a tree of 10,000 entities saved as DWG 2000", 10000, 5, 150, [&](int n) {
        int32_t f = 0;
        if (!binding.DwgSave_(outPath.c_str(), &f, trees[n], 8, 0) || f) failed = 1;
    });
    // The same trees as DWG of Release 12, and those files into the exchange model.
    bench::Ladder("the tree saved as DWG of Release 12", 10000, 5, 150, [&](int n) {
        int32_t f = 0;
        if (!binding.DwgSave_(r12Of(n).c_str(), &f, trees[n], 4, 0) || f) failed = 1;
    });
    for (auto& [n, tree] : trees) binding.DwgFreeData_(tree);
    bench::Ladder("DWG of Release 12 of 10,000 entities into the exchange model", 10000, 5, 150,
                  [&](int n) { loadIntoModel(r12Of(n), n); });
    const double big = bench::Median(3, [&](int) { loadIntoModel(dxfPath, 60000); });
    bench::Report("the 10 MB DXF into the exchange model", big, 1000);
    for (int n : {10000, 20000, 40000}) {
        DeleteFileA(dwgOf(n).c_str());
        DeleteFileA(r12Of(n).c_str());
    }
    for (const std::string& p : {dxfPath, outPath}) DeleteFileA(p.c_str());
    SetErrorLogDir(nullptr);
    ZrSetConsoleLogDir(nullptr);
    for (const char* f : {"\\log.cfg", "\\c.log"}) DeleteFileA((win + f).c_str());
    RemoveDirectoryA(win.c_str());
    return failed;
}

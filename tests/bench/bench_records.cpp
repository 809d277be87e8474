// Drawing-file benchmarks (not tests): synthetic drawings of 1,000, 10,000 and 50,000 objects,
// chains of shelves and clusters around a centre piece, each object with properties and, one in
// four, its own graphs; the median of several saves and loads, and the memory a loaded drawing
// takes per object. Prints one line per measurement with the target where there is one.
#include <windows.h>
// psapi.h needs the types of windows.h
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/core/archive.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

namespace {

using Clock = std::chrono::steady_clock;

// The open drawing, in insertion order. MakeDrawing fills it directly, a load fills it through the
// Insert hook, and ForEach walks it. MakeDrawing also looks up cluster centres by index, so an
// object's position here has to stay equal to its running number.
std::vector<Snapper*> gObjects;

void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    for (Snapper* obj : gObjects) visit(obj, data);
}
void Insert(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    gObjects.push_back(obj);
}
// Serves both as main's reset and as the newDrawing hook, so it can run twice in a row; the second
// time the list is empty and nothing happens. Entries that are no longer alive or have lost their
// class are skipped, not deleted again.
void Clear()
{
    for (Snapper* obj : gObjects)
        if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
    gObjects.clear();
}
void Quiet(const char*, const char*, int32_t) { }

// A report does not wait for a click here: it is printed once and ignored.
const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* label1, const char* label2, const char*)
{
    // The returned label is the chosen button: the ignore button where the notice offers it as its
    // second, otherwise the first. label2 may be null, hence the test before strcmp.
    if (label2 && std::strcmp(label2, "IgnoreZrErrorBtn") == 0) {
        std::printf("records: report: %s\n", text ? text : "");
        return label2;
    }
    return label1;
}

property pWidth, pName, pArticle;

// Snaps and attachments are built as chains: the right snap is linked behind left and the angle
// and line behind center, so passing the two heads to PutClassSnaps is enough. The snaps lie at
// opposite ends with opposite directions, pi and 0.
SnapperClass* MakeClass(const char* name, bool graphs)
{
    SnapperClass* klass = NewSnapperClass("Bench", name, nullptr, nullptr, nullptr);
    SnapClass* pattern = NewSnapClass("Bench", (std::string(name) + "Snap").c_str(), nullptr);
    Snap* left = NewSnapXY("Bench", pattern, nullptr, 0, 0, 3.141592653589793, &zt::any, &zn::left);
    NewSnapXY("Bench", pattern, left, 1, 0, 0, &zt::any, &zn::right);
    Attach* center = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::any);
    AttachAngleXY(center, 0.5, 0, 0, nullptr);
    AttachLineXY(center, &zn::top, 0, 0.4, 1, 0.4, 1.5707963, 0.25, &zt::any);
    PutClassSnaps(klass, left, 0.5, center);
    if (graphs) SetClassSaveGraphs(klass);
    return klass;
}

// The circle sits in the middle of the rectangle: for w = 2 its centre is (1, 0.2).
Graph* ShelfGraph(double w)
{
    Graph* g = NewGraphAt(PointValue {0, 0}, 0);
    AddGRect(g, 0, 0, w, 0.4, nullptr);
    AddGCircle(g, w / 2, 0.2, 0.05, nullptr);
    return g;
}

// Starts from an empty list, so object k ends up at index k. Objects are laid out 100 to a row: k
// = 250 goes to x = 50, y = 1.2.
void MakeDrawing(int count, SnapperClass* plain, SnapperClass* drawn)
{
    Clear();
    Snapper* previous = nullptr;
    for (int k = 0; k < count; ++k) {
        bool graph = k % 4 == 0;
        Snapper* obj = NewSnapper(graph ? drawn : plain, k % 8);
        SetObjPos(obj, (k % 100) * 1.0, (k / 100) * 0.6);
        PutRealProp(obj, &pWidth, 0.4 + (k % 7) * 0.1);
        PutStrProp(obj, &pName, k % 2 ? "Regal" : "Schrank");
        PutProp(obj, &pArticle, 100000 + k);
        if (graph) PutObjGraphs(obj, ShelfGraph(1 + k % 3), nullptr);
        // Chains of ten, then a cluster of ten around the first of each fifty.
        if (previous && k % 10 != 0 && (k / 10) % 5 != 4) ConnectBoth(obj, previous, 0, &zg::dflt);
        // The last ten of each fifty attach to that fifty's first object, except the one divisible
        // by ten, which stays unconnected. For k = 93: 93 / 10 = 9, 9 % 5 = 4, so it joins object
        // 93 - 43 = 50 at offset 0.3.
        if ((k / 10) % 5 == 4 && k % 10 != 0)
            ConnectBoth(obj, gObjects[k - k % 50], 0.1 * (k % 10), &zg::center);
        gObjects.push_back(obj);
        previous = obj;
    }
}

// cb must be filled in before the call. The structure starts zeroed, so a failed query yields 0.
size_t WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// Takes a copy, so the caller's order is kept. Needs at least one value; with an odd count it is
// the true middle: 9, 7, 8 gives 8.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    ZrInitNotices();
    // Unbuffered, so each result shows at once during the long runs and is not lost if a later one
    // ends the program.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetErrorNoticeFunction(PrintReport);
    std::string folder = (std::filesystem::temp_directory_path() / "zr-bench-records").string();
    std::filesystem::create_directories(folder);
    SetErrorLogDir(folder.c_str());
    // The program's path variables are looked up under its App Paths entry: an empty one, so
    // that the temporary files go to the system's folder without a report.
    const char kAppPaths[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_records.exe";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    InitKernelSymbols();
    // Each type has to match the call MakeDrawing stores the property with: PutRealProp,
    // PutStrProp and PutProp. The count passed below must follow the table.
    static const PropSymbolEntry entries[] = {{&pWidth, "Width", PROP_REAL},
                                              {&pName, "Name", PROP_STR},
                                              {&pArticle, "Article", PROP_INT}};
    RegisterPropSymbols(entries, 3, "Bench");
    // These must be installed before the first save or load, since they tie the kernel's drawing
    // to gObjects; the object count checked after loading relies on Insert.
    DrawingHooks hooks {};
    hooks.forEachObject = ForEach;
    hooks.insertInView = Insert;
    hooks.newDrawing = Clear;
    SetDrawingHooks(hooks);
    SetFileMessageSink(Quiet);
    SnapperClass* plain = MakeClass("Shelf", false);
    SnapperClass* drawn = MakeClass("Cabinet", true);
    std::string path = folder + "/bench.zr";
    // ZR_BENCH_RECORDS_MAX limits the sizes for a quick look.
    const char* limit = std::getenv("ZR_BENCH_RECORDS_MAX");
    // A limit of 20000 runs the first two sizes. Text that is not a number becomes 0 and runs
    // none.
    const int most = limit ? std::atoi(limit) : 50000;
    // Keep ascending: the loop stops at the first size above the limit.
    const int counts[] = {1000, 10000, 50000};
    for (int count : counts) {
        if (count > most) break;
        const int runs = count >= 50000 ? 3 : 5;
        for (int compress = 0; compress < 2; ++compress) {
            // Built anew for each pass, because the loads of the pass before replaced the objects.
            MakeDrawing(count, plain, drawn);
            std::vector<double> saves, loads;
            for (int run = 0; run < runs; ++run) {
                auto start = Clock::now();
                SaveDrawing(path.c_str(), 0, compress, 0, 0, nullptr);
                saves.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            size_t memory = 0;
            for (int run = 0; run < runs; ++run) {
                // Emptied before the clock and the first memory reading, so deleting the previous
                // objects counts in neither.
                Clear();
                size_t before = WorkingSet();
                auto start = Clock::now();
                LoadDrawingFile(path.c_str(), 0);
                loads.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                size_t after = WorkingSet();
                // The sizes are unsigned, so a shrunken working set must not be subtracted. The
                // largest growth is kept because later loads can reuse memory the process already
                // holds and then show too little.
                if (after > before) memory = std::max(memory, after - before);
            }
            if (static_cast<int>(gObjects.size()) != count)
                std::printf("records: loaded %zu of %d objects\n", gObjects.size(), count);
            const char* kind = compress ? "compressed" : "plain";
            // The target is printed only for the uncompressed 10,000-object drawing.
            bool target = count == 10000;
            std::printf("records save %-10s %6d objects  median %8.1f ms%s\n", kind, count,
                        Median(saves), target && !compress ? "  (target <= 100 ms)" : "");
            std::printf("records load %-10s %6d objects  median %8.1f ms%s\n", kind, count,
                        Median(loads), target && !compress ? "  (target <= 100 ms)" : "");
            std::printf("records memory %-8s %6d objects  %8.0f bytes per object (working set)\n",
                        kind, count, static_cast<double>(memory) / count);
        }
    }
    Clear();
    std::filesystem::remove_all(folder);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPaths);
    return 0;
}

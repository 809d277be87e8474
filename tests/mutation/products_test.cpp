// The mutation test of drawings with the products' objects: the furnished plan of the products'
// soak (walls, a run of the main series with a corner, accessories on its bays, a wall holder and
// a desk) and the shipped arrangements, each opened damaged by the program's packages as the
// program starts them. The packages start once per process, so the cases run in a process of
// their own.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/common/config.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/view.h"
#include "kernel/prog/draw/pkgstart.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

TEST_F(Readers, DrawingsWithTheProducts)
{
    const std::filesystem::path furnished = SourceFolder(ZR_TEST_DATA) / "soak/data/furnished.zr";
    ASSERT_TRUE(std::filesystem::exists(furnished));
    const std::filesystem::path home = dir() / "home";
    std::vector<std::filesystem::path> seeds = {furnished};
    for (const auto& arrangement : Seeds(kShippedHome / "dravik/arrangements", ".zr"))
        seeds.push_back(arrangement);
    ASSERT_GE(seeds.size(), 9u);
    const std::filesystem::path copy = CaseFile("x.zr");
    // The child process starts the program's packages and reads every case.
    auto readAll = [&] {
        std::filesystem::copy(kShippedHome, home,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitWidgetRegistry();
        HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        HWND canvas = CreateWindowExA(0, "STATIC", "", WS_CHILD, 130, 0, 400, 300, top, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        HWND toolbox = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 120, 300, top, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "DrawCanvas", reinterpret_cast<ZrWidget>(canvas));
        ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(toolbox));
        CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
        SetDeveloperMode(0, 0);
        LoadConfig("config.dat");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitProgramKernel();
        LoadPackages();
        // The undamaged plan holds the series' objects, made by their own classes.
        int series = 0;
        if (LoadDrawingFile(furnished.string().c_str(), 0) == kLoadOk) {
            View* view = GetCurView();
            for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e;
                 e = e->next) {
                Snapper* obj = e->link ? e->link->obj : nullptr;
                if (obj && obj->klass && std::strncmp(ObjClass(obj)->name, "Q5", 2) == 0) ++series;
            }
        }
        ClearDrawing();
        std::fprintf(stderr, "series objects %d\n", series);
        if (series < 10) std::_Exit(2);
        ReaderSpec spec {"drawing with the products", seeds, copy};
        spec.text = false;
        spec.truncationFails = true;
        spec.cases = 400;  // each case reads a few dozen of the series' objects
        spec.read = &ReadsWholeDrawing;
        spec.reset = [] { ClearDrawing(); };
        Run(spec);
        // The parent shows only what the child wrote to its error stream.
        const ::testing::TestResult* result =
            ::testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i)
            std::fprintf(stderr, "%s\n", result->GetTestPartResult(i).message());
        const bool failed = ::testing::Test::HasFailure();
        std::fputs(failed ? "products failed\n" : "products ok\n", stderr);
        std::fflush(stderr);
        std::_Exit(failed ? 1 : 0);
    };
    EXPECT_EXIT(readAll(), ::testing::ExitedWithCode(0), "products ok");
}

}  // namespace mutation

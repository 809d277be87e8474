// The program's packages started as the program starts them against a copy of the shipped
// installation, with a hidden drawing window whose toolbox holds the pages. A test links the
// series classes it wants on a page itself: plain snapper classes under the plate base class
// whose toolbox shape is a box of the size it asks. Everything is released when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <map>
#include <string>

#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

class Q5Pages : public ReportCapture {
protected:
    Q5Pages() : ReportCapture("q5pages") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_q5toolbox.exe";

    void SetUp() override
    {
        ReportCapture::SetUp();
        Sizes().clear();
        ASSERT_TRUE(CopyShippedHome()) << "the shipped installation could not be copied";
        BeforeStart();
        std::filesystem::create_directories(dir() / "base");
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_HOME", Home().string()}, {"ZR_BASE", (dir() / "base").string()}}));
        FreeHomeDirs();
        LoadConfig("config.dat");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitProgramKernel();
        LoadPackages();
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitWidgetRegistry();
        top_ = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        HWND draw = Child(130, 400), toolbox = Child(0, 120);
        ZrPutWidget("ZR", "Main", "DrawCanvas", reinterpret_cast<ZrWidget>(draw));
        ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(toolbox));
        CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    }
    void TearDown() override
    {
        DeleteCurDrawing();
        DestroyWindow(top_);
        ZrFreeWidgetRegistry();
        FreeKernelTables();
        FreeConfigTables();
        FreePrefs();
        FreeHomeDirs();
        FreeEnvValues();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ReportCapture::TearDown();
    }
    std::filesystem::path Home() const { return dir() / "home"; }
    // File by file: another test program reading a shipped file at that moment (or a loader
    // renewing its compiled copy) holds it for a while, and the copy of that file is tried again.
    bool CopyShippedHome()
    {
        namespace fs = std::filesystem;
        const fs::path from = ZR_SHIPPED_HOME;
        std::error_code made;
        fs::create_directories(Home(), made);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
            const fs::path to = Home() / fs::relative(e.path(), from);
            std::error_code error;
            if (e.is_directory()) {
                fs::create_directories(to, error);
                if (error) return false;
                continue;
            }
            fs::create_directories(to.parent_path(), error);
            for (int tries = 0;; ++tries) {
                error.clear();
                fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, error);
                if (!error) break;
                if (tries == 100) return false;
                Sleep(50);
            }
        }
        return true;
    }

    // What a test changes in its copy of the installation before the program starts.
    virtual void BeforeStart() { }

    // The classes linked by the test, each with its toolbox shape's width and height (metres).
    struct Size {
        double width, height;
    };
    static std::map<std::string, Size>& Sizes()
    {
        static std::map<std::string, Size> sizes;
        return sizes;
    }
    static Graph* Shape(Snapper* obj)
    {
        const auto it = Sizes().find(ObjClass(obj)->name);
        const Size s = it == Sizes().end() ? Size {0.3, 0.3} : it->second;
        Graph* g = NewGraph();
        AddGVector(g, 0, 0, s.width, 0, nullptr);
        AddGVector(g, s.width, 0, s.width, s.height, nullptr);
        AddGVector(g, s.width, s.height, 0, s.height, nullptr);
        AddGVector(g, 0, s.height, 0, 0, nullptr);
        return g;
    }
    template <int N> static void InitLinked()
    {
        const char* name = LinkedNames()[N].c_str();
        auto* parent = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5PlateClass"));
        SnapperClass* klass = NewSnapperClass("DravikQ5", name, parent, nullptr, nullptr);
        if (klass) ClassSlots(klass)[kBasicToolboxShape] = reinterpret_cast<SnapperMethod>(&Shape);
    }
    static std::string* LinkedNames()
    {
        static std::string names[16];
        return names;
    }
    // Links the classes of the series for this test (at most 16), before or after start-up.
    void Link(std::initializer_list<std::pair<const char*, Size>> classes)
    {
        static const LazyClassInitFn inits[16] = {
            &InitLinked<0>,  &InitLinked<1>,  &InitLinked<2>,  &InitLinked<3>,
            &InitLinked<4>,  &InitLinked<5>,  &InitLinked<6>,  &InitLinked<7>,
            &InitLinked<8>,  &InitLinked<9>,  &InitLinked<10>, &InitLinked<11>,
            &InitLinked<12>, &InitLinked<13>, &InitLinked<14>, &InitLinked<15>};
        for (const auto& [name, size] : classes) {
            ASSERT_LT(linked_, 16);
            LinkedNames()[linked_] = name;
            Sizes()[name] = size;
            PutLazyClassInit("DravikQ5", name, inits[linked_++]);
        }
    }
    static std::string FirstReport() { return Reports().empty() ? "" : Reports()[0]; }

    // The entry of the page's class, or null.
    static Snapper* Entry(const char* page, const char* className)
    {
        return GetToolboxSelectObj(page, className);
    }
    // The entry's place in the toolbox (its icon's position).
    static PointValue EntryAt(const char* page, const char* className)
    {
        Snapper* obj = Entry(page, className);
        return obj ? GetPointProp(obj, &zp::selectIconPos) : PointValue {-1, -1};
    }

private:
    HWND Child(int x, int w)
    {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, 300, top_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    HWND top_ = nullptr;
    int linked_ = 0;
};

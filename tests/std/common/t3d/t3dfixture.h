// What the tests of the standard package's 3D share: the current drawing on hidden windows with
// the standard package started as the program starts it (the class layer, the kernel's custom
// symbols, the package and its classes, building levels), the shipped texts of the package's 3D
// in one language, keys held down, cameras placed in the drawing view, handles driven through
// their slots, and walks over graphs.
#pragma once

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/height3d.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace t3dtest {

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

// The program name of this executable's homes (files_test::UseHomeIn): its own App Paths entry,
// so that it runs beside the executables that share "zrenvtest" by turns. The 3D, kitchen and
// lights tests run side by side, each in a process of its own: the process's number keeps one's
// entry from being read or removed by another.
inline const std::string& HomeProgramName()
{
    static const std::string name =
        "C:\\zrtest\\zrrender3dtest-" + std::to_string(GetCurrentProcessId()) + ".exe";
    return name;
}
inline const char* const kHomeProgram = HomeProgramName().c_str();

inline void HoldKeys(std::initializer_list<int> keys)
{
    BYTE state[256] = {};
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
}

// The kernel's, the main window's and the standard package's shipped texts in the language,
// loaded from copies in the scratch folder (loading writes compiled copies beside the files).
inline void LoadTexts(const std::filesystem::path& scratch, const char* language)
{
    namespace fs = std::filesystem;
    FreeRsTables();
    InitRs();
    SetRsLanguage(language);
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    PutRSPkg("ZRMain", "ZR");
    PutRSPkg("StdCommon", "ZR");
    for (const char* file : {"res/draw/common.res", "res/draw/main.res", "std/res/common/zr.res",
                             "std/res/common/t3d.res"}) {
        const fs::path copy = scratch / language / file;
        fs::create_directories(copy.parent_path());
        fs::copy_file(fs::path(ZR_SHIPPED_HOME) / file, copy, fs::copy_options::overwrite_existing);
        LoadResFile(copy.string().c_str(), 0);
    }
}

inline std::string Rs(const char* key) { return GetRs("StdCommon", key); }

// The texts of the message boxes shown, each closed with OK as it opens (the notice hook).
inline std::vector<std::string>& Notices()
{
    static std::vector<std::string> notices;
    return notices;
}
inline void CloseNotice()
{
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
        KillTimer(nullptr, id);
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) CALLBACK -> BOOL {
                char cls[16] = {};
                GetClassNameA(h, cls, sizeof cls);
                if (std::strcmp(cls, "#32770") != 0) return TRUE;
                char text[400] = {};
                GetDlgItemTextA(h, 0xFFFF, text, sizeof text);
                Notices().push_back(text);
                PostMessageA(h, WM_COMMAND, IDOK, 0);
                return FALSE;
            },
            0);
    });
}

// Every node of the graph, depth first, with the collections' placement left out (the camera's
// graphs are made in its own frame, their sub-graphs at the origin).
inline void WalkGraph(const Graph* g, const std::function<void(const Graph*)>& visit)
{
    for (; g; g = g->next) {
        visit(g);
        if (g->kind == kGCollection) WalkGraph(static_cast<const GCollection*>(g)->first, visit);
    }
}
inline std::vector<const GCircle*> Circles(const Graph* g)
{
    std::vector<const GCircle*> found;
    WalkGraph(g, [&](const Graph* n) {
        if (n->kind == kGCircle) found.push_back(static_cast<const GCircle*>(n));
    });
    return found;
}
inline std::vector<const GVector*> Vectors(const Graph* g)
{
    std::vector<const GVector*> found;
    WalkGraph(g, [&](const Graph* n) {
        if (n->kind == kGVector) found.push_back(static_cast<const GVector*>(n));
    });
    return found;
}

class Std3DTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        InitLevels();
        ResetHeight3DLimits();
        Reports().clear();
    }
    void TearDown() override
    {
        HoldKeys({});
        EndAnyAnimation();
        PutCursorMode(0);
        ResetHeight3DLimits();
        CurDrawingTest::TearDown();
        FreePrefs();
    }

    static SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("StdCommon", name));
    }

    // A camera at (x, y) turned by rot (it looks along (sin rot, -cos rot)), reshaped.
    Snapper* PlaceCamera(double x, double y, double rot = 0, double distance = 2)
    {
        Snapper* camera = Place(Class("Olympus_OM1"), x, y, rot, 2);
        PutRealProp(camera, &sp::CameraTargetDistance, distance);
        ReshapeCamera(camera);
        return camera;
    }

    static void Call(Snap* s, int32_t slot, PointValue p)
    {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    }
    // A drag of the handle through the pointer positions, released at the last.
    static void Drag(Snapper* obj, EnumSym handle, std::initializer_list<PointValue> path)
    {
        Snap* s = FindSnap(obj, handle);
        ASSERT_NE(s, nullptr);
        const PointValue start = GetSnapGlobalPos(obj, handle);
        Call(s, kSnapBeginStretch, start);
        PointValue last = start;
        for (PointValue p : path) {
            Call(s, kSnapStretch, p);
            last = p;
        }
        Call(s, kSnapDragRelease, last);
        EndAnyAnimation();
    }

    static double Real(const Snapper* obj, EnumSym symbol)
    {
        return GetRealPropOrZero(obj, symbol);
    }

    TempDir scratch_ {"t3d"};
};

}  // namespace t3dtest

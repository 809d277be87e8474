// A small program for the end-to-end test of autosave: a drawing that is a plain list of objects
// of one test class, with the program's autosave, its timer and its recovery.
//   autosaveprobe OUTFILE FOLDER save     saves the drawing plain and compressed into FOLDER,
//                                          changes it, switches autosave on and lets the timer
//                                          queue write a copy; then waits to be killed.
//   autosaveprobe OUTFILE FOLDER cycle    the same, then changes the drawing and writes its copy
//                                          over and over, one object more each time, until killed.
//   autosaveprobe OUTFILE FOLDER recover  starts as the program does: when the last run did not
//                                          end in order the recovery is offered; writes what
//                                          the drawing holds afterwards and ends in order.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/autosave.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

namespace {

std::vector<Snapper*> gDrawing;
int32_t gPending = 0;
int32_t gModified = 0;

void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    std::vector<Snapper*> copy = gDrawing;
    for (Snapper* obj : copy) visit(obj, data);
}

void Insert(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    gDrawing.push_back(obj);
}

void Clear()
{
    std::vector<Snapper*> copy = gDrawing;
    gDrawing.clear();
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}

void Forget(Snapper* obj)
{
    for (auto it = gDrawing.begin(); it != gDrawing.end(); ++it)
        if (*it == obj) {
            gDrawing.erase(it);
            return;
        }
}

void Pool(Snapper* obj, int32_t)
{
    Forget(obj);
    if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}

int32_t IsPending() { return gPending; }
void SetPending(int32_t pending) { gPending = pending; }
void SetModified(int32_t modified) { gModified = modified; }

void Add(SnapperClass* klass, double x, double y)
{
    Snapper* obj = NewSnapper(klass, 0);
    Insert(obj, {x, y}, 0);
    // Every change of the drawing waits for the next autosave.
    gPending = 1;
}

SnapperClass* gClass = nullptr;
int32_t gCycles = 0;

// One object more, at (100 + n, 0), then at once the autosave cycle.
int32_t Churn()
{
    Add(gClass, 100 + gCycles, 0);
    ++gCycles;
    AutoSaveTimer();
    return 1;
}

void Write(const std::string& path, const std::string& text)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 4) return 2;
    const std::string out = __argv[1], folder = __argv[2], mode = __argv[3];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrSplitCommandLine();
    RegisterHomeDirs();
    ZrInitControls();
    InitRs();
    SetRsLanguage("english");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    LoadResFileIn(GetHomeDir(), "/res/draw/common.res", static_cast<int32_t>(0x80000000u));
    if (!LoadPrefs(1)) return 3;

    InitKernelSymbols();
    SnapperClass* shelf = NewSnapperClass("AutoSaveProbe", "Shelf", nullptr, nullptr, nullptr);

    DrawingHooks hooks {};
    hooks.forEachObject = ForEach;
    hooks.insertInView = Insert;
    hooks.removeFromViews = Forget;
    hooks.putInDeadpool = Pool;
    hooks.newDrawing = Clear;
    hooks.setDrawingModified = SetModified;
    SetDrawingHooks(hooks);
    static std::string named;
    SetAutoSaveHooks({IsPending, SetPending, nullptr, nullptr, nullptr, nullptr, nullptr,
                      [](const char* path) { named = path; }, nullptr});
    ZrWidget owner = ZrCreateWindow(nullptr, 300, 200, "autosaveprobe", nullptr);
    Write(out, "window made\n");

    gClass = shelf;
    if (mode == "save" || mode == "cycle") {
        Add(shelf, 1, 2);
        Add(shelf, 3, 4);
        Add(shelf, 5, 6);
        Write(out, "saving\n");
        std::string plain = folder + "\\drawing.zr", packed = folder + "\\drawing-compressed.zr";
        if (!SaveDrawing(plain.c_str(), 0, 0, 0, 1, nullptr) ||
            !SaveDrawing(packed.c_str(), 0, 1, 0, 0, nullptr)) {
            Write(out, "not saved in " + folder + "\n");
            return 4;
        }
        PutCurFileName(plain.c_str());
        gPending = 0;
        Add(shelf, 7, 8);  // the change only the copy holds
        StartAutoSave(1);
        // The first copy comes soon, through the same timer queue.
        RemoveTimer(&AutoSaveTimer);
        if (mode == "cycle")
            PutTimer(&Churn, 1);
        else
            PutTimer(&AutoSaveTimer, 300);
        Write(out, "started\n");
        return ZrNotifyMainLoop(owner);
    }

    LoadAutoSavePrefs();
    std::string answer = "offered=" + std::to_string(IsAutoSaveRecoveryPending()) + "\n";
    answer += "recovered=" + std::to_string(OfferAutoSaveRecovery()) + "\n";
    answer += "modified=" + std::to_string(gModified) + "\n";
    answer += "named=" + named + "\n";
    answer += "objects=" + std::to_string(gDrawing.size()) + "\n";
    for (Snapper* obj : gDrawing) {
        char line[80];
        std::snprintf(line, sizeof line, "at %.0f %.0f\n", GetObjPos(obj).x, GetObjPos(obj).y);
        answer += line;
    }
    // The orderly end: the quit callbacks take the session mark away.
    RunQuitCallbacksToEnd();
    Write(out, answer);
    return 0;
}

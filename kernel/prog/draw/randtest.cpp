#include "kernel/prog/draw/randtest.h"

#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/common/pref.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/test/actions.h"
#include "kernel/ui/test/random.h"
#include "std/superdraw/init.h"

ZR_SOURCE_NAME("kernel/prog/draw/randtest");

namespace {

void QueueRandomTest()
{
    DefineAllLazyClasses();
    // The drawing the program opens at its start is the test's own files too, so that the
    // test's loads come back to that plan.
    if (const char* drawing = ZrGetDocumentName()) {
        char path[300];
        for (const char* name : {"autotest", "test"})
            if (!CopyFile(drawing, TestFilePath(path, name)))
                zprintf("Couldn't copy %s\n", drawing);
    }
    ZrPutIdleWork(TestRandom, 10, "TestRandom");
}

// The value of an argument "name=value" after the first, or null.
const char* ArgumentValue(const char* name)
{
    const size_t length = std::strlen(name);
    for (int i = 2; const char* arg = ZrGetArgument(i); ++i)
        if (!std::strncmp(arg, name, length) && arg[length] == '=') return arg + length + 1;
    return nullptr;
}

}  // namespace

void RegisterRandomTestCommands()
{
    // The superdraw page's step: its drawing steps typed, its Defaults dialog opened.
    static RandomTestOps ops = [] {
        RandomTestOps o = RandomTestProgramOps();
        o.superDraw = &SpdRandomTestStep;
        return o;
    }();
    SetRandomTestOps(&ops);
    // The test buttons join the programming popup's other slots.
    ProgrammingHooks hooks = GetProgrammingHooks();
    hooks.testInsertObjs = TestInsertObjs;
    hooks.testTbSettingsStep = TestTbSettingsJob;
    hooks.testRandomStep = TestRandom;
    hooks.testAllStep = TestAll;
    hooks.stopAutoTest = StopAutoTest;
    SetProgrammingHooks(hooks);
}

void StartRandomTestFromCommandLine()
{
    const char* first = ZrGetArgument(1);
    if (!(IsDeveloperMode() || IsDebugUser()) || !first || std::strcmp(first, "rand") != 0) return;
    if (const char* seed = ArgumentValue("seed"))
        SetRandomTestSeed(std::strtoll(seed, nullptr, 10));
    if (const char* seconds = ArgumentValue("seconds"))
        SetRandomTestTimeLimit(std::strtod(seconds, nullptr));
    // A run again from a seed ends at the cycle where its fault showed.
    if (const char* cycles = ArgumentValue("cycles"))
        SetRandomTestCycleLimit(static_cast<int32_t>(std::strtol(cycles, nullptr, 10)));
    // Every action on the console, for a person who follows a long run.
    if (ZrHasArgument("detail")) PutPrefINT("ZR", "ProgRandTestDetailedLog", 1);
    ZrSetStartupCallback(QueueRandomTest);
}

// Quit callbacks and the end of the program.
#include "kernel/core/lazy.h"

#include <cstdlib>

#include "kernel/arch/win32/sysdep/sysdep.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/home.h"
#include "kernel/common/pref.h"
#include "kernel/core/prop.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"

namespace {
pseq* quitCallbacks = nullptr;
int32_t quitting = 0;
}  // namespace

void PutQuitCallback(QuitCallback callback)
{
    if (quitCallbacks == nullptr) quitCallbacks = NewPSeq(4);
    AppendPSeq(quitCallbacks, reinterpret_cast<void*>(callback));
}

int32_t IsQuitting() { return quitting; }

void RunQuitCallbacks()
{
    // The end is read afresh each time: a callback may register another one.
    for (int i = quitCallbacks ? quitCallbacks->first : 0; quitCallbacks && i <= quitCallbacks->last; i++)
        reinterpret_cast<QuitCallback>(GetPSeq(quitCallbacks, i))();
}

void QuitProgram(int32_t status)
{
    quitting = 1;
    BlockScreenUpdate();
    RunQuitCallbacks();
    if (quitCallbacks) DeleteSeq(quitCallbacks);
    quitCallbacks = nullptr;
    ZrPumpMessages(nullptr);
    if (status != 0) std::exit(status);
    if (IsDeveloper()) FreeAllAtExit();
    ZrQuit();
    FreeEnvValues();
    FreeHomeDirs();
    std::exit(0);
}

// Only the modules that exist so far, in their place in the release order.
void FreeAllAtExit()
{
    FreeConfigTables();
    FreePrefs();
    FreePkgInfo();
    DeleteItemClasses();
    FreePropTables();
    FreeAllDbs();
    FreeDbBinding();
    DeletePriceItemList();
    FreeEnvValues();
    FreeHomeDirs();
    BasicCleanup();
}

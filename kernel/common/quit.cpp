// Quit callbacks and the quitting flag.
#include "kernel/common/quit.h"

#include "kernel/basic/seq.h"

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
    for (int i = quitCallbacks ? quitCallbacks->first : 0;
         quitCallbacks && i <= quitCallbacks->last; i++)
        reinterpret_cast<QuitCallback>(GetPSeq(quitCallbacks, i))();
    // What ran is done: a later call must not free the same things twice.
    if (quitCallbacks) DeleteSeq(quitCallbacks);
    quitCallbacks = nullptr;
}

void RunQuitCallbacksToEnd()
{
    quitting = 1;
    RunQuitCallbacks();
}

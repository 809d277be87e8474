// The program's callbacks and the kit's progress: LiCallBackSet, LiProgressControlSet, the texts of
// modules and processes, and the thread rule: the program is called back only on the thread that
// runs the execution (LiExecute), never from a renderer's worker threads.
#pragma once

#include <cstdint>

#include "libs/lads/lads.h"

namespace lads {

using ProgressCallback = LtStatus (*)(uint32_t flags, LiTypedValue* data);

LtStatus SetCallBack(uint32_t kind, LtFunc function);
LtStatus SetProgressControl(uint32_t module, uint32_t control, const LiTypedValue* value);
// Whether progress reports are on (LiProgressControlSet); a part that runs another execution
// inside its own turns them off for it and back to this.
bool ProgressReportsOn();
const char* ModuleText(uint32_t module);
const char* ProcessText(uint32_t module, uint32_t process);

// Marks the calling thread as the one that may call back (LiExecute and the other executions).
class ExecutionScope {
public:
    ExecutionScope();
    ~ExecutionScope();
    ExecutionScope(const ExecutionScope&) = delete;
    ExecutionScope& operator=(const ExecutionScope&) = delete;

private:
    bool outer_;
};
bool OnExecutionThread();

void ResetCallbacks();

}  // namespace lads

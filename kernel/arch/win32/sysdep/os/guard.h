// The exception guard around the program's body, OLE for the whole process and the
// floating-point control word.
#pragma once

#include <cstdint>

// Verdicts of a guard's filter.
enum : int32_t {
    ZR_EXCEPTION_CONTINUE_EXECUTION = -1,
    ZR_EXCEPTION_CONTINUE_SEARCH = 0,
    ZR_EXCEPTION_EXECUTE_HANDLER = 1,
};

// Exception guards. The filter sees what the platform knows of an exception that nothing inside
// the guarded call handled, and answers a verdict above; on "execute handler"
// the handler runs with the code and the process ends with the handler's exit code.
struct ZrExceptionInfo {
    uint32_t code;
    uint32_t flags;
    void* address;
    // 1 for the floating-point codes (denormal to underflow, and the SSE multiple-trap codes).
    int32_t floatTrap;
};
int ZrRunGuarded(int (*body)(), int32_t (*filter)(const ZrExceptionInfo* info),
                 void (*handler)(uint32_t code), int handlerExitCode);

// OLE for the whole process: constructed before the entry runs, destroyed at process exit.
class ZrOleScope {
public:
    ZrOleScope();
    ~ZrOleScope();
    ZrOleScope(const ZrOleScope&) = delete;
    ZrOleScope& operator=(const ZrOleScope&) = delete;
};

// Floating point: every exception masked, rounding to nearest, 53-bit precision and projective
// infinity where the processor has them (the x86-64 control word has neither).
void ZrSetFloatControlWord();

// Stack dumps: every frame of the calling thread with function, source file and line, read through
// dbghelp.dll loaded for each dump; and the start-up request that keeps the operating system's
// error reporting away from the program.
#include "kernel/arch/win32/sysdep/os/stackdump.h"

#include <cstdarg>
#include <cstring>
#include <io.h>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/folder.h"
#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

#include <dbghelp.h>

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/stackdump");

namespace {

// The file of this module in log entries, as the crash reports have always named it.
const char* const kSource = "kernel/arch/win32/sysdep/callstack";

typedef BOOL(WINAPI* SymInitializeFn)(HANDLE, PCSTR, BOOL);
typedef BOOL(WINAPI* SymCleanupFn)(HANDLE);
typedef DWORD(WINAPI* SymSetOptionsFn)(DWORD);
typedef BOOL(WINAPI* StackWalk64Fn)(DWORD, HANDLE, HANDLE, LPSTACKFRAME64, PVOID,
                                    PREAD_PROCESS_MEMORY_ROUTINE64,
                                    PFUNCTION_TABLE_ACCESS_ROUTINE64, PGET_MODULE_BASE_ROUTINE64,
                                    PTRANSLATE_ADDRESS_ROUTINE64);
typedef BOOL(WINAPI* SymFromAddrFn)(HANDLE, DWORD64, PDWORD64, PSYMBOL_INFO);
typedef BOOL(WINAPI* SymGetModuleInfo64Fn)(HANDLE, DWORD64, PIMAGEHLP_MODULE64);
typedef BOOL(WINAPI* SymGetLineFromAddr64Fn)(HANDLE, DWORD64, PDWORD, PIMAGEHLP_LINE64);

// dbghelp.dll for the length of one dump.
class CDbgHelp {
public:
    CDbgHelp()
    {
        ZrClearLastError();
        module_ = ZrLoadLibrary("dbghelp.dll");
        if (!module_) {
            ZrLogLastError("CDbgHelp - LoadLibrary failed for dbghelp.dll\n");
            return;
        }
        symInitialize_ = ZrGetFunction<SymInitializeFn>(module_, "SymInitialize");
        symCleanup_ = ZrGetFunction<SymCleanupFn>(module_, "SymCleanup");
        symSetOptions_ = ZrGetFunction<SymSetOptionsFn>(module_, "SymSetOptions");
        stackWalk64_ = ZrGetFunction<StackWalk64Fn>(module_, "StackWalk64");
        symFromAddr_ = ZrGetFunction<SymFromAddrFn>(module_, "SymFromAddr");
        symGetModuleInfo64_ = ZrGetFunction<SymGetModuleInfo64Fn>(module_, "SymGetModuleInfo64");
        symGetLineFromAddr64_ =
            ZrGetFunction<SymGetLineFromAddr64Fn>(module_, "SymGetLineFromAddr64");
        symGetModuleBase64_ =
            ZrGetFunction<PGET_MODULE_BASE_ROUTINE64>(module_, "SymGetModuleBase64");
        symFunctionTableAccess64_ =
            ZrGetFunction<PFUNCTION_TABLE_ACCESS_ROUTINE64>(module_, "SymFunctionTableAccess64");
        ok_ = symInitialize_ && symCleanup_ && symSetOptions_ && stackWalk64_ && symFromAddr_ &&
              symGetModuleInfo64_ && symGetLineFromAddr64_ && symGetModuleBase64_ &&
              symFunctionTableAccess64_;
        if (!ok_) {
            ZrFreeLibrary(module_);
            module_ = nullptr;
            if (FILE* log = OpenErrorLog(kSource, 148)) {
                fputs("CDbgHelp - GetProcAddress failed\n", log);
                fclose(log);
            }
        }
    }
    ~CDbgHelp()
    {
        if (module_) ZrFreeLibrary(module_);
    }
    CDbgHelp(const CDbgHelp&) = delete;
    CDbgHelp& operator=(const CDbgHelp&) = delete;

    bool Ok() const { return ok_; }
    BOOL SymInitialize(HANDLE process, PCSTR path, BOOL invade)
    {
        return symInitialize_(process, path, invade);
    }
    BOOL SymCleanup(HANDLE process) { return symCleanup_(process); }
    DWORD SymSetOptions(DWORD options) { return symSetOptions_(options); }
    BOOL StackWalk64(DWORD machine, HANDLE process, HANDLE thread, LPSTACKFRAME64 frame,
                     PVOID context, PREAD_PROCESS_MEMORY_ROUTINE64 read,
                     PFUNCTION_TABLE_ACCESS_ROUTINE64 access, PGET_MODULE_BASE_ROUTINE64 base,
                     PTRANSLATE_ADDRESS_ROUTINE64 translate)
    {
        return stackWalk64_(machine, process, thread, frame, context, read, access, base,
                            translate);
    }
    BOOL SymFromAddr(HANDLE process, DWORD64 address, PDWORD64 displacement, PSYMBOL_INFO symbol)
    {
        return symFromAddr_(process, address, displacement, symbol);
    }
    BOOL SymGetModuleInfo64(HANDLE process, DWORD64 address, PIMAGEHLP_MODULE64 info)
    {
        return symGetModuleInfo64_(process, address, info);
    }
    BOOL SymGetLineFromAddr64(HANDLE process, DWORD64 address, PDWORD displacement,
                              PIMAGEHLP_LINE64 line)
    {
        return symGetLineFromAddr64_(process, address, displacement, line);
    }
    PGET_MODULE_BASE_ROUTINE64 GetModuleBaseRoutine() const { return symGetModuleBase64_; }
    PFUNCTION_TABLE_ACCESS_ROUTINE64 GetFunctionTableAccessRoutine() const
    {
        return symFunctionTableAccess64_;
    }

private:
    ZrModule module_ = nullptr;
    bool ok_ = false;
    SymInitializeFn symInitialize_ = nullptr;
    SymCleanupFn symCleanup_ = nullptr;
    SymSetOptionsFn symSetOptions_ = nullptr;
    StackWalk64Fn stackWalk64_ = nullptr;
    SymFromAddrFn symFromAddr_ = nullptr;
    SymGetModuleInfo64Fn symGetModuleInfo64_ = nullptr;
    SymGetLineFromAddr64Fn symGetLineFromAddr64_ = nullptr;
    PGET_MODULE_BASE_ROUTINE64 symGetModuleBase64_ = nullptr;
    PFUNCTION_TABLE_ACCESS_ROUTINE64 symFunctionTableAccess64_ = nullptr;
};

// A null target or a standard stream sends the text to the debug console.
void Out(FILE* target, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Out(FILE* target, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (!target || target == stdout || target == stderr)
        zprintf("%s", text);
    else
        fputs(text, target);
}

void DumpStackFrame(FILE* target, HANDLE process, int n, DWORD64 address, CDbgHelp& help)
{
    IMAGEHLP_MODULE64 module = {};
    module.SizeOfStruct = sizeof module;
    bool haveModule = help.SymGetModuleInfo64(process, address, &module);

    alignas(SYMBOL_INFO) char symbolSpace[sizeof(SYMBOL_INFO) + 1024];
    memset(symbolSpace, 0, sizeof symbolSpace);
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolSpace);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 1024;
    DWORD64 displacement = 0;
    bool haveName = help.SymFromAddr(process, address, &displacement, symbol);
    if (!haveName) {
        DWORD error = GetLastError();
        char system[256] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), system, sizeof system, nullptr);
        char line[500];
        mSafeSPrintf(line, "%s GetLastError: %s", "SymFromAddr - failed!", system);
        zprintf("%s\n", line);
    }

    IMAGEHLP_LINE64 source = {};
    source.SizeOfStruct = sizeof source;
    DWORD lineDisplacement = 0;
    // The debug help library of Wine may answer success without naming the file. A caller's
    // program counter is a return address, which may lie just past its line's code: then the
    // byte before it tells the line of the call.
    bool haveLine =
        help.SymGetLineFromAddr64(process, address, &lineDisplacement, &source) && source.FileName;
    if (!haveLine)
        haveLine = help.SymGetLineFromAddr64(process, address - 1, &lineDisplacement, &source) &&
                   source.FileName;

    Out(target, "<%02d>", n);
    if (haveName) {
        Out(target, " - %s", symbol->Name);
        if (haveLine)
            Out(target, "\t[%s:%d]", source.FileName, static_cast<int>(source.LineNumber));
        else if (haveModule)
            Out(target, "\t[%s]", module.ImageName);
    } else {
        Out(target, " - ip %#llx", static_cast<unsigned long long>(address));
    }
    Out(target, "\n");
}

}  // namespace

void DumpCallStack(FILE* target, int maximum)
{
    if (!ZrGetDebugMode()) {
        Out(target, "DumpCallStack: Debug mode disabled.\n");
        return;
    }
    CDbgHelp help;
    if (!help.Ok()) {
        Out(target, "DumpCallStack: dbghelp.dll initialization failed.\n");
        return;
    }
    char folder[260];
    const char* pathVar = ZrGetEnv("Path");
    mSafeSPrintf(folder, "%s", pathVar ? pathVar : "");
    char pdb[260];
    mSafeSPrintf(pdb, "%s/zr.pdb", folder);
    if (_access(ZrNormalisePath(pdb), 0) != 0) {
        char absolute[MAX_PATH] = "";
        GetFullPathNameA(pdb, sizeof absolute, absolute, nullptr);
        Out(target, "DumpCallStack: pdb file not found (%s).\n", absolute);
        return;
    }
    HANDLE process = GetCurrentProcess();
    // The modules are loaded as the symbol handler starts: line numbers must be asked for first.
    help.SymSetOptions(SYMOPT_LOAD_LINES);
    help.SymInitialize(process, folder, TRUE);

    CONTEXT context = {};
    RtlCaptureContext(&context);
    STACKFRAME64 frame = {};
#if defined(_M_X64) || defined(__x86_64__)
    const DWORD machine = IMAGE_FILE_MACHINE_AMD64;
    frame.AddrPC.Offset = context.Rip;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrStack.Offset = context.Rsp;
#else
    const DWORD machine = IMAGE_FILE_MACHINE_I386;
    frame.AddrPC.Offset = context.Eip;
    frame.AddrFrame.Offset = context.Ebp;
    frame.AddrStack.Offset = context.Esp;
#endif
    frame.AddrPC.Mode = frame.AddrFrame.Mode = frame.AddrStack.Mode = AddrModeFlat;

    for (int n = 0; n < 42; n++) {
        if (!help.StackWalk64(machine, process, GetCurrentThread(), &frame, &context, nullptr,
                              help.GetFunctionTableAccessRoutine(), help.GetModuleBaseRoutine(),
                              nullptr))
            break;
        // Frame 0 is this routine itself.
        if (n > 0) DumpStackFrame(target, process, n, frame.AddrPC.Offset, help);
        if (maximum != -1 && n + 1 > maximum) break;
    }
    help.SymCleanup(process);
}

void DumpFullCallStack(FILE* target) { DumpCallStack(target, -1); }
void ZrDumpStack(FILE* target) { DumpFullCallStack(target); }

int ZrCaptureCallers(int skip, void** frames, int count)
{
    return RtlCaptureStackBackTrace(static_cast<DWORD>(skip + 1), static_cast<DWORD>(count), frames,
                                    nullptr);
}

void ZrExcludeFromErrorReporting()
{
    static bool done;
    if (done) return;
    done = true;
    ZrModule faultrep = ZrLoadLibrary("faultrep.dll");
    if (!faultrep) return;
    typedef BOOL(WINAPI * AddExcludedFn)(LPCSTR);
    if (auto add = ZrGetFunction<AddExcludedFn>(faultrep, "AddERExcludedApplicationA"))
        add(ZrGetProgramName());
    ZrFreeLibrary(faultrep);
}

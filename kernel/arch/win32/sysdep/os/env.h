// Where the program meets its installation: the command line, the path variables of the
// program's App Paths entry, the program's own registry flags under Software\Ostravend\ and the
// user's special folders. No Windows header here.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

enum {
    kRegPathSize = 512,
    kRegValueSize = 512
};

// 64-bit last-write time of a registry key (the platform's FILETIME, 100 ns units).
struct ZrFileTime {
    uint32_t low;
    uint32_t high;
};
// An open registry key, closed by the caller with ZrCloseRegKey.
typedef struct ZrRegKeyRec* ZrRegKey;

// Command line.
void ZrSplitCommandLine();  // over the process's command line; first thing at start-up
void ZrSplitCommandLineText(const char* commandLine);  // the same over a given text
const char* ZrGetProgramName();                        // "zr.exe"
const char* ZrGetProgramBaseName();                    // "zr"
const char* ZrGetDocumentName();                       // drawing named on the command line, or null
int ZrHasArgument(const char* text);
int ZrCountArguments();
const char* ZrGetArgument(int index);  // the program path is argument 0; null past the end
const char* ZrGetProgramDir();         // folder of the running executable, cached
// Where the running program's path comes from: the platform's module-name query unless a test
// puts its own in place (null: the platform's again). It answers as that query does: the
// length written, or the buffer's size when the path was cut to fit.
typedef unsigned long (*ZrModulePathFn)(char* buffer, unsigned long size);
void ZrSetModulePathSource(ZrModulePathFn source);

// Path variables from HKLM ...\App Paths\<program name>; "" when the value is absent, null when
// the key is missing (reported once).
const char* ZrGetEnv(const char* name);
// The same without the report: for a question that must answer from its default, as the run
// mode's, which a report itself asks.
const char* ZrFindEnv(const char* name);
int ZrGetProcessEnv(const char* name, char* buffer, int size);
const char* ZrGetUserName();

// Registry under Software\Ostravend\<subkey>.
char* ZrGetMachineRegString(char* out, const char* subkey, const char* valueName);
char* ZrGetUserRegString(char* out, const char* subkey, const char* valueName);
int ZrGetRegDword(int32_t* out, int perUser, const char* subkey, const char* valueName);
int ZrSetRegDword(int32_t value, int perUser, const char* subkey, const char* valueName);
int ZrCreateRegKey(ZrRegKey* out, int perUser, const char* subkey);
void ZrCloseRegKey(ZrRegKey key);
int ZrGetRegKeyTime(ZrFileTime* out, int perUser, const char* subkey);

// Flags of the program key; where both hives hold a value, the key written later wins.
int ZrGetShowAbout(int request);
int ZrGetLazyStart();
int ZrGetDebugMode();
int ZrGetAutoSavePreview();

void ZrFreeEnv();

// The user's documents folder (any kind but 2) or desktop folder (kind 2); "" when unknown.
char* ZrGetShellFolderPath(char* out, ZrWidget owner, int kind);

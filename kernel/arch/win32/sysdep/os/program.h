// Starting programs and documents; their failures go to the error log as one line.
//
// Targets that come from data (hyperlinks, drawings, tables, resource scripts) and the shell
// opens of the program itself follow one rule: documents, folders and http, https and mailto
// addresses open with the shell at once, programs and scripts only after the user agreed, any
// other scheme and names with streams or control characters not at all. Programs start with
// CreateProcess and their path quoted, never through WinExec.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ZrShellTargetKind {
    kShellRefuse = 0,
    kShellOpen = 1,     // a document, a folder or a web or mail address
    kShellAskFirst = 2  // a program or a script
};
ZrShellTargetKind ZrClassifyShellTarget(const char* target);
// 1 for a target the system starts as a program itself (rather than through its association).
int ZrIsProgramTarget(const char* target);

// How an open is asked for, carried out and refused; null members keep the system's (a yes/no
// message box; the shell, or a new process with the quoted path for a program; a message box
// naming the target and a line in the error log).
struct ZrShellOpenHooks {
    int (*ask)(const char* target);
    int (*open)(const char* target, int program);
    void (*refused)(const char* target);
};
void ZrSetShellOpenHooks(const ZrShellOpenHooks& hooks);
// Opens a target by the rule above; 1 when it was handed on.
int ZrOpenShellTarget(const char* target);
// Starts a program with the path quoted, so that no part of it is read as another program.
int ZrStartProgram(const char* path);
// Opens a text file in the system's text viewer (Notepad of the Windows folder), the file handed
// on as its one quoted argument; 1 when the viewer started.
int ZrOpenInTextViewer(const char* file);

// Starts the program named first on a command line the program built itself, with the rest as
// its arguments: a quoted first word is the program, else the text up to the first blank (a name
// without a folder is searched like the system does, ".exe" added when it has no extension).
// 1 when the process started.
int ZrWinExec(const char* commandLine, int maximised);
// A program our own code runs and waits for (an outside converter): found in the folder of the
// running program, then along PATH, never in the current folder (the last file dialog's); started
// without a shell, with the arguments we built, each quoted as the C runtime reads it back.
enum ZrRunResult {
    kRunFinished = 0,    // ended by itself; the exit code tells how
    kRunNotFound = 1,    // nowhere to be found
    kRunNotStarted = 2,  // found, but the system would not start it
    kRunTimedOut = 3     // still running at the time-out: ended by us
};
// The full path of the program ("name.exe" when name has no extension), "" when not found.
std::string ZrFindOwnProgram(const char* name);
// The argument as one word of a command line.
std::string ZrQuoteArgument(const std::string& argument);
ZrRunResult ZrRunProgramAndWait(const char* name, const std::vector<std::string>& arguments,
                                uint32_t timeoutMs, uint32_t* exitCode);

// Opens a file or an address with its associated program by the rule above, in the current
// folder (compiled help in the system's viewer, owned by the window the user works in); code
// receives the shell's answer (above 32 when it opened; 5, access denied, when the rule or the
// user said no).
int ZrShellOpen(const char* file, int* code);
const char* ZrShellExecuteErrorText(int code);
void ZrReportShellExecuteError(const char* text, int code);
void ZrRaiseException(uint32_t code);

// Linux programs run from a test under Wine: a file's Unix path, and a shell command whose output
// and exit status land in a file once the command has ended.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/mainwin.h"
#include "tests/harness/inproc.h"

namespace unixrun {

// The Unix path of a file of this process's Wine (the Linux tools read it there).
std::string UnixPath(const std::filesystem::path& windowsPath);

// The shell command (Wine's start /unix) run, its output and "status N" written under another
// name first and moved to the file when complete; the file's text, or "". Paths without
// spaces.
std::string Run(const std::string& command, const std::filesystem::path& out,
                DWORD timeoutMs = 60000);

// The Unix folder the tests' print queue writes each job into as a PDF (./test starts the queue
// and names it in ZR_PRINTED), or "" without a queue.
inline std::string PrintedFolder()
{
    const char* folder = std::getenv("ZR_PRINTED");
    return folder ? folder : "";
}

}  // namespace unixrun

// The Viz3I converter of the independent check (tests/t3d/viz3i_check.py): reads a Viz3I file,
// text or binary by its name, and writes the tree read to each further file, again by name;
// "+" starts the next such group (one program start under Wine for all). Reports go to stderr
// and make the exit code 1.
#include <cstdio>
#include <cstring>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/parse3dbinary.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/viz3i.h"

namespace {

int gReports = 0;

const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* label1, const char*, const char*)
{
    std::fprintf(stderr, "%s\n", text ? text : "");
    ++gReports;
    return label1;
}

const char* NoDeveloperEnv(const char*) { return nullptr; }

}  // namespace

// Reads the file and writes the tree to each output; 0 when something failed.
int Convert(const char* in, char** out, int outputs)
{
    FreeViz3IRoot();
    SetViz3IReadBinaryByName(in);
    if (IsViz3IReadBinary())
        Parse3DBinary(in, 1.0, nullptr, nullptr);
    else
        Parse3D(in, 1.0, nullptr, nullptr);
    if (!GetViz3IRoot()) return 0;
    int ok = 1;
    for (int i = 0; i < outputs; ++i) {
        SetViz3IBinaryByName(out[i]);
        OpenViz3IFile(out[i], nullptr, nullptr);
        if (IsViz3IBinary())
            PrintViz3IBinary(GetViz3IRoot(), 0);
        else
            PrintViz3I(GetViz3IRoot(), 0);
        if (!CloseViz3IFile()) {
            std::fprintf(stderr, "could not write %s\n", out[i]);
            ok = 0;
        }
    }
    FreeViz3IRoot();
    return ok;
}

int main(int argc, char** argv)
{
    SetErrorNoticeFunction(&PrintReport);
    SetDeveloperEnvSource(&NoDeveloperEnv);
    SetDeveloperMode(1, 0);
    int ok = 1;
    for (int first = 1; first < argc;) {
        int end = first;
        while (end < argc && std::strcmp(argv[end], "+") != 0) ++end;
        if (end - first < 2) {
            std::fprintf(stderr, "usage: viz3iconv IN OUT... [+ IN OUT...]\n");
            return 2;
        }
        ok = Convert(argv[first], argv + first + 1, end - first - 1) && ok;
        first = end + 1;
    }
    return ok && gReports == 0 ? 0 : 1;
}

#include "kernel/core/ui/help.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/core/ui/help");

namespace {

void TellUser(const char* text)
{
    ZrDoNoticeText("ZR", nullptr, text, kNoticeIconInfo, 1, "Continue", "_nil", "_nil");
}

// The resource text is a format taking the path and the code; it comes from a data file, so only
// its first %s and first %d are filled and any other directive is copied as it stands.
void FormatPathCode(char* out, size_t size, const char* format, const char* path, int code)
{
    std::string text;
    bool pathDone = false, codeDone = false;
    for (const char* f = format ? format : ""; *f; ++f) {
        if (f[0] == '%' && f[1] == '%') {
            text += '%';
            ++f;
        } else if (f[0] == '%' && f[1] == 's' && !pathDone) {
            text += path;
            pathDone = true;
            ++f;
        } else if (f[0] == '%' && f[1] == 'd' && !codeDone) {
            text += std::to_string(code);
            codeDone = true;
            ++f;
        } else {
            text += *f;
        }
    }
    std::snprintf(out, size, "%s", text.c_str());
}

}  // namespace

void ShowHelpFile(const char* folder, const char* fileName)
{
    if (!folder || !fileName) {
        ZR_NIL_PTR("ShowHelpFile");
        return;
    }
    const char* language = GetRsLanguage();
    if (!language || !*language) language = "default";
    char path[260];
    mSafeSPrintf(path, "%s/%s/%s", folder, language, fileName);
    if (!CanReadFile(path)) {
        char message[1000];
        mSafeSPrintf(message, "%s\n%s\n", GetRs("ZR", "CannotLoadHelpFiles"), path);
        mSafeSPrintf(path, "%s/%s/%s", folder, "default", fileName);
        if (!CanReadFile(path)) {
            if (std::strcmp(language, "default") != 0) {
                size_t used = std::strlen(message);
                // The second path is cut to what the message still holds.
                std::snprintf(message + used, sizeof message - used, "%s", path);
            }
            TellUser(message);
            return;
        }
    }
    int code = 0;
    if (ZrShellOpen(path, &code) && code > 32) return;
    ZrReportShellExecuteError(path, code);
    char message[1000];
    FormatPathCode(message, sizeof message, GetRs("ZR", "CannotFindAssociatedHelpAppication"), path,
                   code);
    TellUser(message);
}

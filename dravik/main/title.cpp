// The product's title of the main window, by user level.
#include "dravik/main/title.h"

#include "dravik/main/preview.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/core/io.h"

// Writes the title into the caller's buffer and returns that same buffer, so that the slot
// DravikGetMainTitle can pass it straight on.
ZR_SOURCE_NAME("dravik/main/title");

char* DravikFormatTitle(char* buffer)
{
    // Versions are counted in hundredths: 1250 becomes 12.5, printed as 12.50 for the kernel and
    // 12.5 for the edition.
    const double kernel = GetDrawingFileVersion() / 100.0;
    const double light = DravikLightVersion / 100.0;
    if (GetUserLevel() == 22)
        mSafeSPrintfN(buffer, kDravikTitleSize, "Ostravend V%.2f %s V%.1f", kernel,
                      GetRs("DravikMain", "DravikLightMainTitle"), light);
    else
        mSafeSPrintfN(buffer, kDravikTitleSize, "Ostravend V%.2f %s V%.1f [%.2f]", kernel,
                      GetRs("DravikMain", "DravikMainTitle"), light, DravikMainVersion / 100.0);
    return buffer;
}

char* DravikGetMainTitle(PkgObject*, char* buffer) { return DravikFormatTitle(buffer); }

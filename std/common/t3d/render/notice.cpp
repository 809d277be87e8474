// The render core's notices.
#include "std/common/t3d/render/notice.h"

#include "kernel/arch/win32/sysdep/ui/notice.h"

// Shows a StdCommon text by its key; a nonzero save result brings the text about unsaved
// preferences.
void ShowRenderNotice(const char* key)
{
    ZrDoNoticeRs("StdCommon", nullptr, key, 1, 1, "OkButtonLabel", "_nil", "_nil");
}

void NoticeIfPrefsUnsaved(int32_t saveResult)
{
    if (saveResult != 0) ShowRenderNotice("CouldNotSavePreferences");
}

// Notices from below the platform's windows, passed to the registered message boxes.
#include "kernel/basic/notice.h"

namespace {

// Holds the one table of box functions through which the notices here are passed on. It starts
// zeroed, and each call tests its own slot, so a table filled only in part works as well.
NoticeFunctions gNotices {};

}  // namespace

// Replaces the whole table: a slot left null in the new one drops the function registered before.
void SetNoticeFunctions(const NoticeFunctions& functions) { gNotices = functions; }

// Also the way to the error slot, which none of the calls below uses.
const NoticeFunctions& GetNoticeFunctions() { return gNotices; }

const char* DoNoticeCaption(const char* package, const char* caption, const char* text,
                            int32_t icon, int32_t defaultButton, const char* label1,
                            const char* label2, const char* label3)
{
    if (!gNotices.caption) return label1;
    return gNotices.caption(package, caption, text, icon, defaultButton, label1, label2, label3);
}

const char* DoNoticeRs(const char* package, const char* textKey, int32_t icon,
                       int32_t defaultButton, const char* label1, const char* label2,
                       const char* label3)
{
    if (!gNotices.resource) return label1;
    return gNotices.resource(package, textKey, icon, defaultButton, label1, label2, label3);
}

void DoMessageBox(const char* text)
{
    if (gNotices.messageBox) gNotices.messageBox(text);
}

// Notices asked from below the platform's windows (the error reporter, files, configuration and
// preferences). The platform's notice module registers its message boxes when the program starts
// (ZrInitNotices); without them no box is shown and the first button answers, as in an unattended
// run.
#pragma once

#include <cstdint>

// Icon codes.
enum {
    kNoticeIconNone = 0,
    kNoticeIconStop = 1,
    kNoticeIconInfo = 2,
    kNoticeIconQuestion = 3,
    kNoticeIconWarning = 4,
};

struct NoticeFunctions {
    // A box with the caller's caption, text and up to three buttons (null or "_nil": none),
    // owned by no window; answers the label of the pressed button.
    const char* (*caption)(const char* package, const char* caption, const char* text, int32_t icon,
                           int32_t defaultButton, const char* label1, const char* label2,
                           const char* label3);
    // The same with the program's title and the text of the package's resource key.
    const char* (*resource)(const char* package, const char* textKey, int32_t icon,
                            int32_t defaultButton, const char* label1, const char* label2,
                            const char* label3);
    // The error reporter's dialogs, owned by the main window.
    const char* (*error)(const char* package, const char* caption, const char* text, int32_t icon,
                         int32_t defaultButton, const char* label1, const char* label2,
                         const char* label3);
    // A task-modal error box without caption, button OK.
    void (*messageBox)(const char* text);
};
void SetNoticeFunctions(const NoticeFunctions& functions);
const NoticeFunctions& GetNoticeFunctions();

const char* DoNoticeCaption(const char* package, const char* caption, const char* text,
                            int32_t icon, int32_t defaultButton, const char* label1,
                            const char* label2, const char* label3);
const char* DoNoticeRs(const char* package, const char* textKey, int32_t icon,
                       int32_t defaultButton, const char* label1, const char* label2,
                       const char* label3);
void DoMessageBox(const char* text);

// Notices: the system message box with one, two or three buttons labelled by the caller's keys;
// answers the key of the pressed button. While an automatic test runs (and the error reporter's
// own dialog is not on screen) no box is shown and an answer is drawn at random.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/notice.h"

const char* ZrDoNotice(const char* package, ZrWidget parent, const char* caption, const char* text,
                       int32_t icon, int32_t defaultButton, const char* label1, const char* label2,
                       const char* label3);
const char* ZrDoNoticeCaption(const char* package, ZrWidget parent, const char* caption,
                              const char* text, int32_t icon, int32_t defaultButton,
                              const char* label1, const char* label2, const char* label3);
const char* ZrDoNoticeRsCaption(const char* package, ZrWidget parent, const char* captionKey,
                                const char* textKey, int32_t icon, int32_t defaultButton,
                                const char* label1, const char* label2, const char* label3);
const char* ZrDoNoticeText(const char* package, ZrWidget parent, const char* text, int32_t icon,
                           int32_t defaultButton, const char* label1, const char* label2,
                           const char* label3);
const char* ZrDoNoticeRs(const char* package, ZrWidget parent, const char* textKey, int32_t icon,
                         int32_t defaultButton, const char* label1, const char* label2,
                         const char* label3);

// A task-modal error box without caption, button OK.
int32_t ZrMessageBox(const char* text);
int ZrErrorBox(const char* text);

// Batch autoload (diagnostics) answers through this: 1 while it runs. Without one, 0.
typedef int32_t (*AutoLoadQueryFn)();
void ZrSetAutoLoadQuery(AutoLoadQueryFn query);
// The drawing window is told that a notice was shown; registered by the drawing window.
typedef void (*NoticeShownFn)();
void ZrSetNoticeShownHook(NoticeShownFn hook);
// The program title for notices without caption; registered by the package layer.
typedef const char* (*ProgramTitleFn)();
void ZrSetProgramTitleSource(ProgramTitleFn title);

// Registers the message boxes for the notices of the layers below (kernel/basic/notice.h) and the
// error reporter's dialogs; the program does it first thing.
void ZrInitNotices();

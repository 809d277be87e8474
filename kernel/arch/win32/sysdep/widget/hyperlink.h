// Hyperlinks (a panel with an optional label and an underlined blue link that opens its target
// with the shell on a click or the space bar) and the shell opens of targets that come from data:
// documents, folders and http, https and mailto addresses open at once, programs and scripts
// only after the user agreed, anything else not at all.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"

class CStr;

struct HyperLinkInfo {
    std::string label;
    std::string link;
    std::string target;
    uint32_t colour;  // 0x00BBGGRR
};

constexpr uint32_t kHyperLinkNormal = 0xFF0000;
constexpr uint32_t kHyperLinkPressed = 0xFF0064;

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

ZrWidget ZrCreateHyperLink(ZrWidget parent, int x, int y, const char* label, const char* link,
                           const char* target, int bold, int below);
HyperLinkInfo* ZrGetHyperLinkInfo(ZrWidget panel);
void ZrSetHyperLinkColor(ZrWidget link, uint32_t colour);
int ZrOpenHyperLink(ZrWidget link);
// The link window of a hyperlink panel.
ZrWidget ZrGetHyperLinkWindow(ZrWidget panel);
void ZrInitHyperLinks();
void ZrFreeHyperLinks();
void ZrOpenWithShell(const CStr& path);

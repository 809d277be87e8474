// Hyperlinks (a panel with an optional label and an underlined blue link that opens its target
// by the shell-open rule of os/program.h on a click or the space bar).
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/os/program.h"

class CStr;

struct HyperLinkInfo {
    std::string label;
    std::string link;
    std::string target;
    uint32_t colour;  // 0x00BBGGRR
};

constexpr uint32_t kHyperLinkNormal = 0xFF0000;
constexpr uint32_t kHyperLinkPressed = 0xFF0064;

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

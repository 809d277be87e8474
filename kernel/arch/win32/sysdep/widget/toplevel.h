// Utilities for any top-level window: titles, rectangles, bringing it to the front.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

#include <vector>

void ZrSetWindowTitle(ZrWidget window, const char* text);
void ZrWindowTitle(ZrWidget window, char* buffer, int size);
void ZrWindowToFront(ZrWidget window);
// The shown windows that hang from the owner (owned by it, or by a window it owns) but lie behind
// it, put in front of it in the order they stood in; nothing moves while the order is right, and
// neither the activation nor the keyboard focus moves. Under Wine the X server's stack may put
// the owner above them; told of the parts so exposed, Wine's X11 driver puts the owner above them
// in its own order too and sends none of them a message.
void ZrKeepOwnedInFront(ZrWidget owner);
// The owner's windows kept in front of it for the next five seconds (and twenty looks at
// least), looked at twenty times a second, at any size. Wine's X11 driver lifts a window to the
// top of the X server's stack whenever the keyboard focus goes to it or into it (a click, its
// activation, the program's own focus moves): the first call also watches every such move into
// the main window from then on.
void ZrWatchOwnedInFront(ZrWidget owner);
void ZrGetWindowRect(ZrWidget window, RectValue* out);
void ZrGetClientRect(ZrWidget window, RectValue* out);
void ZrSetWindowRect(ZrWidget window, RectValue rect, int activate);
// Shortens the path so that the prefix and the path fit in the main window's caption
// ("C:\...\end of folder\file", or "...\file"); answers the buffer.
char* ZrFitPathInTitle(const char* prefix, char* path, int size);

// Held while a system dialog (file, folder, colour, printer) runs over the owner: the dialog
// disables its owner itself, but the windows the owner hangs from, up to the main window, stay
// usable, and a click on one brings it over both dialogs. These are disabled too, and enabled
// again when the dialog has gone.
class ZrOwnerChainDisabled {
public:
    explicit ZrOwnerChainDisabled(ZrWidget owner);
    ~ZrOwnerChainDisabled();
    ZrOwnerChainDisabled(const ZrOwnerChainDisabled&) = delete;
    ZrOwnerChainDisabled& operator=(const ZrOwnerChainDisabled&) = delete;

private:
    std::vector<ZrWidget> disabled_;
};

// Files dropped on a window: from the Explorer (a list of paths, through OLE or as the shell's
// WM_DROPFILES) or dragged out of another program (a mail program's attachment: a file
// descriptor and the file's contents, copied into a new file in the temporary folder). Only the
// first file of a drop is taken. The window's callback gets it a moment later, from the timer
// queue, outside the drag-and-drop call, so that it may open dialogs.
//
// A name that comes from another program is data: only its base name is used (no folders, no
// "..", no device names), and a file of that name already in the temporary folder is never
// overwritten.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

typedef void (*ZrDropCallback)(ZrWidget owner, const char* fileName);

// OLE drag and drop and WM_DROPFILES for the window; 1 when OLE took the drop target.
int ZrRegisterDropTarget(ZrWidget window, ZrDropCallback callback);
// The same, with the OLE part (slow under some systems) left to the timer queue, so that a window
// built at start-up shows sooner; files dropped through the shell are taken at once.
void ZrRegisterDropTargetLater(ZrWidget window, ZrDropCallback callback);
// The timer's step: registers the waiting windows that still want drops.
int32_t ZrRegisterWaitingDropTargets();
// Ends both (the window procedure calls it on WM_DESTROY).
void ZrRevokeDropTarget(ZrWidget window);
// The window procedure's WM_DROPFILES (the message's word is the drop handle, released here).
void ZrDropFilesMessage(ZrWidget window, uintptr_t drop);
// Ends OLE for this module after the last window (the widgets' exit).
void ZrExitDropTargets();

// A new drop-target object (an IDropTarget, one reference held by the caller): the object OLE
// calls, for the tests of its operations.
void* ZrNewDropTarget(ZrWidget window, ZrDropCallback callback);

// Runs the pending drops' callbacks in arrival order and empties the queue; 0 (not re-armed).
// While the gate says the program is busy (a drawing being read), the drops wait: the answer is
// then the delay after which they are tried again.
int32_t ZrDeliverDroppedFiles();
void ZrSetDropDeliveryGate(int32_t (*busy)());
int ZrCountDroppedFiles();

// The file name another program gave, reduced to a safe base name in out; 0 when nothing safe is
// left (empty, "." or "..", a device name, control characters).
int ZrSafeDroppedName(const char* name, char* out, size_t size);

// The window of a drop-down list: a borderless pop-up under the field it belongs to, holding one
// tree view. While a list is shown a thread mouse hook keeps the rest of the program from the
// mouse, and a left press outside the list closes it. The window goes when it is hidden or
// closed. The choice field's list and the sheet's choice-cell list are its two kinds; each keeps
// its own window class and record.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

struct TreeView;
struct TreeViewItem;

// A kind of list: its window class and what it does when its window goes and when the left
// button is released outside its shown list (null: nothing). The last two fields are the drop-down
// window's own.
struct ZrDropListKind {
    const char* className;
    void (*destroyed)();
    void (*releasedOutside)();
    bool registered;
    ZrWidget window;  // the kind's newest window, null once it went
};

// A hidden window of the kind, owned by the owner, with its tree view (into *tree; null when none
// could be made) calling activate on Return and on a release over the current item.
ZrWidget ZrCreateDropList(ZrDropListKind* kind, ZrWidget owner,
                          void (*activate)(TreeViewItem* item, int cause), TreeView** tree);
// Sizes the tree to its items within the limits (0: none), shows the kind's window with the
// tree's size and keeps the mouse for it. The list goes to the screen point (x, y) under its
// field, `above` being the screen row over the field, as ZrDropPlace says; shortened, it
// scrolls.
void ZrShowDropList(ZrDropListKind* kind, TreeView* tree, int x, int y, int above, int minWidth,
                    int maxWidth, int minHeight, int maxHeight);
// Destroys the kind's window, when there is one.
void ZrCloseDropList(ZrDropListKind* kind);

// Where a drop-down list goes, the program's own and the combo box's alike: under its field
// where it fits in the work area, above it where only that fits, else on the larger side,
// shortened to it; sideways within the work area. The field's screen rows end at `over` and
// `under`; the list would start at column x and be `height` high.
class ZrDropPlace {
public:
    ZrDropPlace(int x, int under, int over, int height);
    // False where the screen's work area could not be had: the list then stays at (x, under).
    bool Found() const { return found_; }
    // The list's height may not pass this; where the list fits one way, it is its own height.
    int Room() const { return room_; }
    bool Shortened() const { return shortened_; }
    // The list's left column and top row for its final size.
    int Left(int width) const;
    int Top(int height) const { return up_ ? over_ - height : under_; }

private:
    int x_, under_, over_, room_;
    int left_ = 0, right_ = 0;
    bool found_ = false, up_ = false, shortened_ = false;
};

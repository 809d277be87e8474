// The drop-down list of a choice field (CChoice, built by the resource-script layer above): a
// borderless pop-up under the field holding one tree view of its entries, grouped one level deep.
// Moving through the list changes nothing; a final choice (Return, or a release on the current
// entry) writes the entry back into the field and closes the list. A thread mouse hook keeps the
// rest of the program from the mouse while it is open, and a press outside closes it. One list
// at a time.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct CChoice;
struct TreeView;
struct TreeViewItem;

struct ChoiceDropDown {
    ZrWidget owner;
    ZrWidget window;
    CChoice* choice;
    TreeView* tree;
};

// What the drop-down reads of and writes into the choice field; the field's layer registers it.
struct ZrChoiceDropDownHooks {
    void (*font)(CChoice* choice, FontWord* font, int* size);
    void (*limits)(CChoice* choice, int* minWidth, int* maxWidth, int* minHeight, int* maxHeight);
    ZrWidget (*window)(CChoice* choice);
    // 1 pixel right of the field's left edge and 2 below its bottom, in the client coordinates
    // of the window given.
    PointValue (*anchor)(CChoice* choice, ZrWidget window);
    // The same 1 pixel right and 2 above the field's top: where a list opened upwards ends.
    PointValue (*over)(CChoice* choice, ZrWidget window);
    void (*setValue)(CChoice* choice, const char* title, const char* name);
};
void ZrSetChoiceDropDownHooks(const ZrChoiceDropDownHooks& hooks);

ZrWidget ZrOpenChoiceDropDown(ZrWidget owner, CChoice* choice);
ZrWidget ZrCreateChoiceDropDown(ZrWidget owner, CChoice* choice);
void ZrShowChoiceDropDown(ZrWidget anchorWindow, CChoice* choice);
void ZrCloseChoiceDropDown();
int ZrIsChoiceDropDownVisible();
ChoiceDropDown* ZrGetChoiceDropDown();
TreeView* ZrGetChoiceDropDownList();
void ZrChoiceDropDownSelect(TreeViewItem* item, int cause);

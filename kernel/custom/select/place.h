// Toolbox page controls at the layout cursor: a package's toolbox builder places its choices and
// captions one after the other (kernel/pkg/tblayout.h holds the cursor), each registered on its
// page by name like the entries, so that showing and hiding the page shows and hides them.
#pragma once

struct CChoice;
struct HChoice;
struct Label;

// The choice's items start at the larger of minWidth and its caption's width plus 3 scale units
// right of the cursor, its baseline below the cursor by its font's ascent plus 2; the cursor
// advances past it.
void PlaceToolboxChoice(HChoice* choice, const char* page, const char* name, double minWidth);
// The same for a colour choice, its buttons placed as a choice's items and its text beside them;
// a colour choice is made at rest, so placed it becomes drawable and shows with its page (at
// once, redrawn, when its page is the one shown).
void PlaceToolboxCChoice(CChoice* choice, const char* page, const char* name, double minWidth);
// The caption's text top at the cursor; the cursor advances by its width and its height plus 2 and
// the extra height (2 more on a small screen).
void PlaceToolboxItem(Label* label, const char* page, const char* name, double extraHeight);

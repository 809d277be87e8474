/*
 * Lays out toolbox controls one below the other at the shared layout cursor. Each function
 * measures its control, moves it to the cursor, registers it on the page and then advances the
 * cursor by the space used, so the order of calls is the order on the page. The colour choice
 * reuses the placing of a plain choice for its buttons.
 */
#include "kernel/custom/select/place.h"

#include <algorithm>
#include <cstring>

#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"

void PlaceToolboxChoice(HChoice* choice, const char* page, const char* name, double minWidth)
{
    if (!choice) return;
    RectValue all = GetHChoiceBounds(choice);
    RectValue items = GetHChoiceItemsBounds(choice);
    if (all.width == items.width) minWidth += 2;
    // With minWidth 20, a caption 30 wide and a scale of 1, the items start 33 right of the
    // cursor.
    double entry = std::max(minWidth, items.x - all.x + 3 * GetToolboxScale());
    double ascent = 0;
    GetHChoiceTitleBox(choice, &ascent, nullptr);
    choice->x = GetToolboxCursorX() + entry;
    choice->y = GetToolboxCursorY() + ascent + 2;
    PutToolboxChoice(page, name, choice);
    AdvanceToolboxCursor(all.width + entry, std::max(all.height, items.height) + 3);
}

void PlaceToolboxCChoice(CChoice* choice, const char* page, const char* name, double minWidth)
{
    if (!choice) return;
    PlaceToolboxChoice(choice->colours, page, name, minWidth);
    // Measured only now, since PlaceToolboxChoice has just moved the buttons.
    const RectValue buttons = GetHChoiceBounds(choice->colours);
    choice->label->x = buttons.x + buttons.width + 3 * GetToolboxScale();
    choice->label->y = choice->colours->y;
    // The page's tables hold the colour choice itself: it paints and hides its parts.
    PutToolboxChoice(page, name, choice);
    SetTbWidgetActive(choice, 1, 0);
    ShowCChoiceParts(choice);
    const char* shown = GetCurrentToolbox();
    if (shown && page && std::strcmp(shown, page) == 0) ShowTbWidget(choice, 1);
}

void PlaceToolboxItem(Label* label, const char* page, const char* name, double extraHeight)
{
    if (!label) return;
    RectValue text = GetLabelTextBox(label);
    label->x = GetToolboxCursorX();
    // A text box starting at -9 with the cursor at 50 puts the label at 59, so the text's top is
    // at 50.
    label->y = GetToolboxCursorY() - text.y;
    PutToolboxChoice(page, name, label);
    double h = text.height + (IsToolboxOnSmallScreen() ? 2 : 0);
    AdvanceToolboxCursor(text.width, h + 2 + extraHeight);
}

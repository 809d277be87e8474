#include "std/wall/wall/wallmenu.h"

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/rswidget/popup.h"

namespace {

constinit WallDialogs gDialogs {};

void RunProperties() { OpenWallPropertiesFromMenu(); }
void RunLists() { OpenWallListsFromMenu(); }

void Append(pseq* items, const char* name, const char* labelKey, bool enabled, ZrMenuEntryCB action)
{
    const char* label = labelKey ? GetRs("StdCommonWall", labelKey) : name;
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, name, label, "", "", enabled ? 1 : 0, 0, 0, action, nullptr));
}

}  // namespace

void SetWallDialogs(const WallDialogs& dialogs) { gDialogs = dialogs; }

intptr_t OpenWallPropertiesFromMenu()
{
    if (!gDialogs.showProperties) return 0;
    gDialogs.showProperties();
    return RunPopupCallback("StdCommonWall", "Wall");
}

intptr_t OpenWallListsFromMenu()
{
    if (!gDialogs.showLists) return 0;
    gDialogs.showLists();
    return RunPopupCallback("StdCommonWall", "Lists");
}

intptr_t GetWallContextMenu(Snapper*, pseq* items, PointValue)
{
    Append(items, "_separator", nullptr, true, nullptr);
    Append(items, "PropertiesMenuItem", "PropertiesMenuItem", gDialogs.showProperties,
           &RunProperties);
    Append(items, "ListsMenuItem", "ListsMenuItem", gDialogs.showLists, &RunLists);
    return 0;
}

intptr_t GetOpeningContextMenu(Snapper*, pseq* items, PointValue)
{
    Append(items, "_separator", nullptr, true, nullptr);
    Append(items, "PropertiesLabel", "PropertiesLabel", gDialogs.showProperties, &RunProperties);
    return 0;
}

void WallClick2(Snapper* wall, PointValue)
{
    if (!IsAnimating(wall)) OpenWallPropertiesFromMenu();
}

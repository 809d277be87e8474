// The walls on a wall's side line.
#include "std/wall/wall/wallkit.h"

#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/custom/attach/updown.h"
#include "std/wall/wall/wall.h"

namespace {

int32_t IsWallItem(Snapper* obj) { return IsWall(obj); }

}  // namespace

std::vector<WallLineItem> GetWallLineItems(Snapper* wall, EnumSym lineName)
{
    std::vector<WallLineItem> out;
    InvalidateUpDown(wall, lineName);
    Attach* line = FindAttach(wall, lineName);
    if (!line) return out;
    // Most walls have nothing on a side line: no connection in the line's group, no list.
    EnumSym group = GetAttachZGroup(line);
    bool any = false;
    for (Connect* c = GetObjConnects(wall); c && !any; c = c->next) any = c->zgroup == group;
    if (!any) return out;
    pseq* list = GetUpDownItems(wall, line, &IsWallItem);
    if (!list) return out;
    for (int i = list->first; i <= list->last; i++) {
        auto* item = static_cast<UpDownItem*>(list->cells[i]);
        if (!item || !item->snapper || item->temporary || !IsWall(item->snapper)) continue;
        out.push_back({item->snapper, item->pos, item->upThick, item->downThick});
    }
    return out;
}

// Room texts.
#include "std/common/room/roomtext.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "std/common/room/room.h"
#include "std/common/stdsyms.h"

namespace {

// Turns a room's record into display lines, measures them and gives the shape and hit test of the
// corner handle. MakeRoomLines fills the array from preferences and levels, and MeasureRoomLines
// turns that array into offsets and a box. It measures the nodes of NewRoomLineNode, so text drawn
// with the same nodes fits the box. MakeRoomHandleGraph and IsOnRoomHandle hold the same corner
// measures separately and must change together.
std::string Header(const char* pref)
{
    const char* key = GetPrefSTR("StdCommon", pref);
    // A key without a resource text is shown as it stands. An unset preference gives an empty
    // header, which Labelled drops along with its colon.
    const char* text = key && *key ? GetRs("StdCommon", key) : nullptr;
    return text ? text : (key ? key : "");
}

std::string Labelled(const std::string& header, const std::string& value)
{
    return header.empty() ? value : header + ": " + value;
}

std::string Rs(const char* key)
{
    const char* text = GetRs("StdCommon", key);
    return text ? text : key;
}

}  // namespace

RoomLines MakeRoomLines(const Snapper* room)
{
    RoomLines lines;
    const int32_t n = GetNrRoomLevels();
    const bool headers = GetPrefINT("StdCommon", "NoRoomHeaders") != 1;
    // Headers follow the number of levels in use: with two levels, level 1 gets neither header nor
    // value, while levels 2 and 3 keep theirs.
    const std::string hd1 = headers && n > 2 ? Header("RoomLev1") : "";
    const std::string hd2 = headers && n > 1 ? Header("RoomLev2") : "";
    const std::string hd3 = headers ? Header("RoomLev3") : "";
    if (!room || !IsFullyAlive(room)) return lines;
    const std::string val1 = n >= 3 ? GetRoomLevel(room, 1) : "";
    const std::string val2 = n >= 2 ? GetRoomLevel(room, 2) : "";
    const std::string val3 = GetRoomLevel(room, 3);
    const std::string name = GetRoomLevel(room, 4);
    if (!val1.empty()) lines[0] = Labelled(hd1, val1);
    if (!val2.empty()) lines[1] = Labelled(hd2, val2);
    // Header "Room", number "12" and description "Office" give "Room: 12, Office"; without a
    // description the line is "Room: 12".
    if (!val3.empty() || !name.empty())
        lines[2] = Labelled(hd3, val3 + (name.empty() ? "" : ", ") + name);
    if (int32_t alt = GetRoomAltNr(room); alt >= 1)
        lines[3] = Rs("AlternativeNr") + std::to_string(alt);
    if (GetPropOrNil(room, &StdCommonProp::UseRoomQuantity))
        lines[4] = Rs("Quantity") + ": " +
                   std::to_string(GetPropOrNil(room, &StdCommonProp::RoomQuantity));
    for (std::string& line : lines)
        if (line.size() > 199) line.resize(199);
    return lines;
}

Graph* NewRoomLineNode(const RoomLines& lines, int i)
{
    return NewGText(MakePoint(0, 0), kRoomTextHeight, MakeFont(1, i == 2, i == 3),
                    lines[i].c_str());
}

RoomLinesBox MeasureRoomLines(const RoomLines& lines, double scale)
{
    // Measuring a text asks the platform; labels are rebuilt often (loaded, turned, lit) with the
    // lines they had, and most lines of a plan's labels are alike. A line's box depends only on its
    // text, its font (by its place) and the scale.
    static std::unordered_map<std::string, RectValue> measured;
    // The check runs before the loop, so no entry in use is dropped; one call can take the map
    // from 4096 entries to at most 4101.
    if (measured.size() > 4096) measured.clear();
    RoomLinesBox result {};
    RectValue all = MakeRect(0, 0, 0, 0);
    int count = 0;
    for (int i = 0; i < 5; i++) {
        char head[48];
        // 17 significant digits keep any two different scales apart, and the bar stops a text that
        // begins with digits from running into the scale.
        std::snprintf(head, sizeof head, "%d %.17g|", i, scale);
        auto [known, added] = measured.try_emplace(head + lines[i]);
        if (added) {
            Graph* node = NewRoomLineNode(lines, i);
            known->second = GetGraphTextRect(MakePoint(0, 0), node, scale);
            DeleteGraph(node);
        }
        const RectValue e = known->second;
        result.offset[i] = e.width / 2 + e.x;
        ExtendRect(&all, e);
        if (!lines[i].empty()) count++;
    }
    // Every line is measured at the origin, so all.height is about one line, not the stack. Three
    // filled lines with a height of 0.2 give 3.5 * 0.2 = 0.7.
    result.box = MakeRect(all.x, all.y, std::max<double>(all.width, 0.5),
                          std::max<double>((count + 0.5) * all.height, 0.5));
    return result;
}

Graph* MakeRoomHandleGraph(double x, double y, double w, double, int pressed, int printing)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, printing ? &gd::None : &gd::Shade);
    GPathMoveToXY(path, x + w - 0.35, y + 0.05);
    GPathLineToXY(path, x + w - 0.05, y + 0.05);
    GPathLineToXY(path, x + w - 0.05, y + 0.35);
    EndGPath(path, 1);
    if (printing)
        SetGraphLineType(path, 0);
    else
        SetGraphFillColorIndex(path, pressed ? 11 : 10);
    return graph;
}

bool IsOnRoomHandle(RectValue box, PointValue p)
{
    // The triangle's legs run along the box's top and right edges, 0.05 inside them.
    const double right = box.x + box.width - 0.05, top = box.y + 0.05;
    // The sum of the distances to both legs bounds the slanted side, 0.3 being 0.35 - 0.05. For a
    // box with right edge 2 and top 0, the point (1.85, 0.15) gives 0.2 and hits, while (1.75,
    // 0.25) gives 0.4 and misses.
    return p.x <= right && p.y >= top && (right - p.x) + (p.y - top) <= 0.3;
}

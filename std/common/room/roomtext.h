// The texts a room shows on its marker and on its label: up to five lines, from the room
// preferences (the level names as headers, the levels in use) and the room's record. Both draw
// them centred in a box that grows with them.
#pragma once

#include <array>
#include <string>

#include "kernel/basic/geom.h"

struct Snapper;
struct Graph;

// Line 1 and 2: levels 1 and 2 with their headers; line 3 (bold): the number and description;
// line 4 (italic): the alternative number; line 5: the quantity. Empty when not shown. A room
// that is null or dead gives empty lines.
using RoomLines = std::array<std::string, 5>;
RoomLines MakeRoomLines(const Snapper* room);

// The text height of room texts, 0.15 / 1.15 m.
constexpr double kRoomTextHeight = 0.15 / 1.15;

// A text node of line i (0 to 4) with its font, at the origin.
Graph* NewRoomLineNode(const RoomLines& lines, int i);

// The box of the lines at a view's scale: each line's centre offset, and the box (x, y, width,
// height), at least 0.5 by 0.5, before any margin.
struct RoomLinesBox {
    std::array<double, 5> offset;
    RectValue box;
};
RoomLinesBox MeasureRoomLines(const RoomLines& lines, double scale);

// The handle triangle in the box's upper right corner: on screen a filled path with id Shade
// (fill colour 10, or 11 pressed); while printing an undrawn path of the same corners.
Graph* MakeRoomHandleGraph(double x, double y, double w, double h, int pressed, int printing);
// Whether the point (the box's coordinates) lies on that triangle.
bool IsOnRoomHandle(RectValue box, PointValue p);

// The plan symbol of a straight window in a wall: the opening's outline, the two jambs, the glass
// pane with the sash lines beside the jambs and the mullions between the panes, and on request a
// small filled triangle on the face the window opens to. Coordinates are the window's own: x
// along the wall from its left end to width, y across it from one face to the other at depth
// (either sign). The window classes and their property pages draw it alike.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;

namespace superdraw {

struct StraightWindowSymbolArgs {
    double width;
    double depth;
    double jamb;
    double paneThickness;
    double paneOffset;
    int32_t lineType;           // every line but the outline's edge on y = 0
    int32_t firstEdgeLineType;  // the outline's edge on y = 0
    rgb colour;
    bool openingMark;
    bool inside;         // the pane's offset and the mark measured from the face y = 0
    int32_t lineWeight;  // the outline's and jambs'; pane, sash and mullions weigh 18
    double sash;
    double mullion;
    int32_t panes;  // 0 or 1: no mullion; drawn with at most 100
};

struct WindowSymbolLine {
    PointValue a;
    PointValue b;
    int32_t lineType;
    int32_t lineWeight;
};

// The symbol as plain lines: the outline (its first line the edge on y = 0), the feature lines
// (jambs, pane, sash, mullions) and the mark's three corners, from its apex on the wall face.
struct StraightWindowSymbolParts {
    std::vector<WindowSymbolLine> outline;
    std::vector<WindowSymbolLine> features;
    bool mark;
    PointValue markCorners[3];
};
StraightWindowSymbolParts GetStraightWindowSymbolParts(const StraightWindowSymbolArgs& args);

// The symbol as a new graph, the caller's: a sub-graph of gid BaseShape with the outline, one of
// gid FeatureShape with the rest, then the filled mark.
Graph* MakeStraightWindowSymbol(const StraightWindowSymbolArgs& args);

}  // namespace superdraw

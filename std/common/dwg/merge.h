// The segment merger of a superdraw explode: the lines and arcs of one run are gathered by the
// line or circle they lie on, those that overlap or repeat each other are merged, and only then
// are the shapes made. Lengths, coordinates and angles compare within 0.0005.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Snapper;

struct MergeLine {
    rgb colour;
    PointValue start, end;
    double dx, dy;
};

struct MergeArc {
    rgb colour;
    PointValue centre;
    double radius;
    double start, end;  // radians, counter-clockwise from start to end
};

// What makes the shapes (the superdraw package registers it); each answers the new shape or null.
struct DwgShapeMakers {
    Snapper* (*line)(PointValue start, PointValue end, rgb colour);
    Snapper* (*arc)(PointValue centre, double radius, double start, double end, rgb colour);
    // A label of one line standing at the position, turned by the rotation (radians).
    Snapper* (*text)(PointValue position, double height, double rotation, const char* text,
                     rgb colour);
};

class SegmentMerger {
public:
    enum Map : int32_t {
        kLines = 0,
        kArcs = 1
    };
    static constexpr double kTolerance = 0.0005;

    // Both modes 1 (merge repeats, pieces inside others and overlaps of one colour).
    void Begin();
    // Mode 0: only repeats and pieces inside others of one colour; 1: overlaps too; 2: every
    // overlap, the merged piece black. Any other value is 0.
    void SetMode(int32_t map, int32_t mode);
    void AddLine(PointValue start, PointValue end, rgb colour);
    void AddArc(PointValue centre, double radius, double start, double end, rgb colour);
    // Merges, hands every remaining line and then every arc to the makers, and empties itself.
    void Finish(const DwgShapeMakers& makers);

    // The keys segments are gathered under; empty for a segment that is dropped.
    static std::string LineKey(const MergeLine& line);
    static std::string ArcKey(const MergeArc& arc);

private:
    std::map<std::string, std::vector<MergeLine>> lines;
    std::map<std::string, std::vector<MergeArc>> arcs;
    int32_t lineMode = 1, arcMode = 1;
};

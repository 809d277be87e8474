// One walk over a graph's node kinds for every device that draws graphs. The walk descends the
// collections, applies the layer2 filter and the output mode, maps each node point p to
// M(p) = base + scale * R(rotation) * p in device units and sets the pixel window's line and fill
// attributes; a small back end per device draws the primitives at the mapped places. The screen's
// back end is in kernel/core/graph/draw.cpp, PDF's in drawpdf.cpp. A kind whose entry a back end
// leaves null is not drawn on that device.
#pragma once

#include "kernel/core/graph/graph.h"

struct PixWindowRec;

struct GraphBackEnd {
    // Whether a node is drawn at this scale; null draws at every scale.
    bool (*drawsAtScale)(double scale);

    // Shapes, with the attributes already set; points, lengths and angles are mapped.
    void (*vector)(PixWindowRec* px, PointValue start, PointValue end);
    void (*polygon)(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                    double scale);
    void (*arc)(PixWindowRec* px, PointValue centre, double radius, double start, double end);
    void (*arc2)(PixWindowRec* px, PointValue centre, double inner, double outer, double start,
                 double end);
    void (*circle)(PixWindowRec* px, PointValue centre, double radius);
    void (*path)(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                 double scale);
    void (*ellipse)(PixWindowRec* px, PointValue centre, double rx, double ry, double rotation);
    void (*earc)(PixWindowRec* px, PointValue centre, double rx, double ry, double rotation,
                 double start, double end);

    // Pxlines and cplines in pieces: beginLines once per node, then each piece starts at a point,
    // runs through further points and ends holding the count of its points; more says whether
    // another piece of the same node follows.
    void (*beginLines)(PixWindowRec* px);
    void (*pieceStart)(PixWindowRec* px, PointValue at);
    void (*pieceLine)(PixWindowRec* px, PointValue to);
    void (*pieceEnd)(PixWindowRec* px, int points, bool more);

    // Texts at their mapped position; heights in graph units with the scale beside them.
    void (*justifiedText)(PixWindowRec* px, PointValue at, double angle, double height,
                          FontWord font, const char* text, int opaque, double scale);
    void (*plainText)(PixWindowRec* px, PointValue at, double height, double scale, FontWord font,
                      const char* text, int opaque);
    void (*rotatedText)(PixWindowRec* px, PointValue at, double angle, double height, double scale,
                        FontWord font, const char* text);
    void (*fittedText)(PixWindowRec* px, PointValue at, double angle, int points, FontWord font,
                       const char* text, float boxWidth, float boxHeight, double scale);
    void (*point)(PixWindowRec* px, PointValue at);

    // Pictures are placed at base + scale * corner, never turned.
    void (*pixmap)(PixWindowRec* px, const Graph* node, PointValue base, double scale);
    void (*etext)(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                  double scale);
    void (*shade)(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                  double scale);
    void (*shadeCircle)(PixWindowRec* px, PointValue centre, double radius, rgb colour, int sunken);
    void (*frame)(PixWindowRec* px, PointValue corner, double width, double height, int sunken,
                  rgb fill, rgb sunkenFill);
    void (*dwg)(PixWindowRec* px, void* block, PointValue base, double rotation, double scale);

    // A collection with room reserved for its vectors (an outline of very many), its children
    // placed at base, rotation and scale: true when the device drew it whole, false to leave it
    // to the walk node by node. Null on devices that draw every node.
    bool (*vectors)(PixWindowRec* px, const Graph* collection, PointValue base, double rotation,
                    double scale, int layer2);
};

// The device walk of DrawGraph: every node whose layer2 is the filter's (all nodes for a negative
// filter), in its own attributes.
void WalkGraph(const GraphBackEnd& device, PixWindowRec* px, const Graph* node, PointValue base,
               double rotation, double scale, int layer2);
// The outline walk of DrawGraphOutline: visible nodes only, shapes in line type 2, unfilled.
void WalkGraphOutline(const GraphBackEnd& device, PixWindowRec* px, const Graph* node,
                      PointValue base, double rotation, double scale);
// The shadow walk of DrawGraphShadow: the filled shapes in the shadow's attributes (type 0 solid,
// 1 outlined).
void WalkGraphShadow(const GraphBackEnd& device, PixWindowRec* px, const Graph* node,
                     PointValue base, double rotation, double scale, int shadowType);

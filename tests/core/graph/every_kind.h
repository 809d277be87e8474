// A graph with one node of every kind that has a stored form, with unusual attribute values:
// the round trip of the graph tests and a seed of the readers' mutation test.
#pragma once

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"

// Builds one graph with nodes of many kinds and gives them distinct, mostly odd values, so that a
// field dropped or swapped on the way through storage shows up as a difference. Nodes enter either
// through an Add call on their parent or by being made loose, filled in and then appended. The id
// is put on the root and on the vector, and the finished root is handed to the caller to delete.
inline Graph* NewEveryKindGraph(EnumSym id)
{
    Graph* g = NewGraphAt(PointValue {1.5, -2}, 0.25);
    PutGraphScale(g, 2);
    PutGraphId(g, id);
    Graph* v = AddGVector(g, 0, 0, 1, 2, id);
    SetGraphVisible(v, 0);
    Graph* r = AddGRect(g, 0, 0, 2, 1, nullptr);
    AddGPolygonPoint(r, PointValue {7, 8});
    AddGArc(g, 1, 1, 2, 0.5, 4, nullptr);
    AddGArc2(g, 1, 1, 0.5, 2, 1, 3, nullptr);
    AddGCircle(g, 3, 4, 5, nullptr);
    Graph* t = AddGText(g, 0.3, "Text", 1, 2, 1, 1, 0, nullptr);
    PutGTextMeasured(t, 1);
    PutGTextJustified(t, 1);
    Graph* sub = AddSubGraphScaled(g, 5, 6, 1, 0.5, nullptr);
    AddGCircle(sub, 0, 0, 1, nullptr);
    Graph* p = AddGPath(sub, 1, 1, 1, nullptr);
    GPathMoveToXY(p, 0, 0);
    GPathLineToXY(p, 1, 0);
    // The end point goes into attributes that belong to no path. They must be set before the arc
    // is added and reset after it, or they would carry over into the next arc.
    PutGPathAttrEndPoint(1, 2);
    AddGPathArc(p);
    ResetGPathAttr();
    EndGPath(p, 1);
    Graph* px = NewGPxline(2, nullptr);
    AddGPxlinePoint(px, PointValue {0, 0}, 0);
    AddGPxlinePoint(px, PointValue {1, 1}, 1);
    AddGPxlinePoint(px, PointValue {2, 0}, 5);
    AppendGraph(g, px);
    AppendGraph(g, NewGraphNodeOfKind(kGEmpty));
    Graph* cp = NewGCpline(3, 100, nullptr);
    AddGCplinePoint(cp, -5, 7, 0);
    AddGCplinePoint(cp, 16000, -16000, 1);
    AppendGraph(g, cp);
    Graph* rt = AddGRText(g, 0.7, 0.2, "Rotated", 1, 1, 2, 0, 1, nullptr);
    PutGRTextJustified(rt, 1);
    AddGFText(g, 0.1, 12, RectValue {0, 0, 3, 1}, "Fitted", 2, 2, 1, 0, 0, nullptr);
    AddGEllipse(g, 1, 2, 3, 1, 0.4, nullptr);
    AddGEArc(g, 1, 2, 3, 1, 0.4, 0.5, 5.5, nullptr);
    Graph* f = NewGFrame(PointValue {1, 1}, 2, 3, 1, 7);
    AppendGraph(g, f);
    auto* sc = static_cast<GShadeCircle*>(NewGraphNodeOfKind(kGShadeCircle));
    sc->centre = PointValue {1, 2};
    sc->radius = 3;
    sc->bevel = 1;
    sc->color0 = MakeRgb(1, 2, 3);
    sc->color1 = MakeRgbKind(3);
    AppendGraph(g, sc);
    // A bit above the three colour bytes is set too, so the whole word has to survive.
    SetGraphLineColor(g, MakeRgb(10, 20, 30) | (4u << 24));
    SetGraphFillColor(g, MakeRgbKind(5));
    SetGraphLayer2(g, 3);
    return g;
}

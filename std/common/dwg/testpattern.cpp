// The DWG export's test pattern "TestSnapper": a 12 by 8 sheet of 24 cells, each showing one
// kind of graph primitive, once upright and once turned and shrunk, so that one export exercises
// every 2D conversion, the text styles and the line types.
#include "std/common/dwg/testpattern.h"

#include <cmath>
#include <cstdio>

#include "kernel/basic/colour.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "std/common/classkit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kPkg = "StdCommon";
constexpr double kW = 2, kH = 2;

void NestedSquares(Graph* g, double w, double h, int depth)
{
    AddGVector(g, w / 2, 0, w, h / 2, nullptr);
    AddGVector(g, w, h / 2, w / 2, h, nullptr);
    AddGVector(g, w / 2, h, 0, h / 2, nullptr);
    AddGVector(g, 0, h / 2, w / 2, 0, nullptr);
    const PointValue square[] = {
        {w / 4, h / 4}, {3 * w / 4, h / 4}, {3 * w / 4, 3 * h / 4}, {w / 4, 3 * h / 4}};
    for (int i = 0; i < 4; i++)
        AddGVector(g, square[i].x, square[i].y, square[(i + 1) % 4].x, square[(i + 1) % 4].y,
                   nullptr);
    if (depth > 1) NestedSquares(AddSubGraph(g, w / 4, h / 4, 0, nullptr), w / 2, h / 2, depth - 1);
}

// One filled path: a closed rectangle; two arcs by end and middle point, a line to a point and
// one by direction and length; an open polyline of six segments.
void FilledPath(Graph* g)
{
    Graph* p = AddGPath(g, 0, 0, 1, nullptr);
    GPathMoveToXY(p, 0.1, 0.1);
    GPathLineToXY(p, 0.9, 0.1);
    GPathLineToXY(p, 0.9, 0.5);
    GPathLineToXY(p, 0.1, 0.5);
    GPathLineToXY(p, 0.1, 0.1);
    GPathMoveToXY(p, 1.1, 0.2);
    for (const PointValue mid : {PointValue {1.4, 0.1}, PointValue {1.6, 0.7}}) {
        ResetGPathAttr();
        PutGPathAttrMidPoint(mid.x, mid.y);
        PutGPathAttrEndPoint(mid.x + 0.2, mid.y + 0.2);
        AddGPathArc(p);
    }
    GPathLineToXY(p, 1.9, 1.0);
    ResetGPathAttr();
    PutGPathAttrStartDir(75 * kPi / 180);
    PutGPathAttrLength(0.3);
    AddGPathLine(p);
    GPathMoveToXY(p, 0.1, 1.2);
    for (int i = 1; i <= 6; i++) GPathLineToXY(p, 0.1 + 0.3 * i, i % 2 ? 1.5 : 1.2);
    EndGPath(p, 0);
}

// The shape of pattern 3: an arc by radius, an arc by its end direction, a line by direction and
// length.
Graph* ArcShape()
{
    Graph* p = NewGPath(0, 0, 0, nullptr);
    GPathMoveToXY(p, 0, 0);
    AddGPathRadiusArcTo(p, 0.6, 0, 0.4);
    ResetGPathAttr();
    PutGPathAttrEndPoint(0.9, 0.4);
    PutGPathAttrEndDir(kPi / 2);
    AddGPathArc(p);
    ResetGPathAttr();
    PutGPathAttrStartDir(kPi);
    PutGPathAttrLength(0.5);
    AddGPathLine(p);
    EndGPath(p, 0);
    return p;
}

void Texts(Graph* g)
{
    const struct {
        double y;
        const char* format;
        bool rtext;
        int face, bold, italic;
        double height;
    } rows[] = {{0.25, "text Arial %g", false, 1, 0, 0, 0.15},
                {0.4, "text Times %g bold", false, 0, 1, 0, 0.15},
                {0.5, "text Courier %g italic", false, 2, 0, 1, 0.1},
                {0.7, "rtext Verdana %g", true, 5, 0, 0, 0.15},
                {0.85, "rtext Times %g bold", true, 0, 1, 0, 0.15},
                {0.95, "rtext Courier %g italic", true, 2, 0, 1, 0.1}};
    char text[200];
    for (const auto& r : rows) {
        std::snprintf(text, sizeof text, r.format, r.height);
        Graph* t =
            r.rtext ? AddGRText(g, 0, r.height, text, 0.1, r.y, r.face, r.bold, r.italic, nullptr)
                    : AddGText(g, r.height, text, 0.1, r.y, r.face, r.bold, r.italic, nullptr);
        if (r.rtext) SetGraphVisible(t, 0);
    }
    // Justified texts with a rectangle round their extent.
    std::snprintf(text, sizeof text, "text Arial %g justified", 0.18);
    auto* plain = static_cast<GText*>(AddGText(g, 0.18, text, 0.1, 1.33, 1, 0, 0, nullptr));
    plain->flags |= kGTextJustified;
    AddGRect(g, 0.1, 1.33, 1.8, 0.18, nullptr);
    std::snprintf(text, sizeof text, "rtext Arial %g justified", 0.18);
    auto* turned = static_cast<GRText*>(AddGRText(g, 0, 0.18, text, 0.1, 1.51, 1, 0, 0, nullptr));
    turned->flags |= kGTextJustified;
    SetGraphVisible(turned, 0);
    AddGRect(g, 0.1, 1.51, 1.8, 0.18, nullptr);
    std::snprintf(text, sizeof text, "rtext Arial %g -90 Deg", 0.1);
    SetGraphVisible(AddGRText(g, -kPi / 2, 0.1, text, 1.95, 1.95, 1, 0, 0, nullptr), 0);
}

void LineTypes(Graph* g)
{
    const struct {
        int type;
        const char* name;
    } rows[] = {{0, "None"},    {1, "Solid"},      {2, "Dashed"},      {7, "Dot"},
                {8, "DashDot"}, {9, "DashDotDot"}, {10, "TrueDashed"}, {4, "Thin"},
                {3, "Thick"},   {6, "VeryThick"}};
    double y = 0.15;
    for (const auto& r : rows) {
        Graph* v = AddGVector(g, 0.1, y, 1.3, y, nullptr);
        SetGraphLineType(v, r.type);
        SetGraphLineWidth(v, 18);
        SetGraphVisible(AddGRText(g, 0, 0.12, r.name, 1.3, y, 1, 0, 0, nullptr), 0);
        y += 0.15;
    }
}

void Pattern(Graph* g, int n)
{
    const double w = kW, h = kH;
    switch (n) {
    case 0:
        NestedSquares(g, w, h, 3);
        return;
    case 1:
        AddGRect(g, w / 6, h / 6, 4 * w / 6, 4 * h / 6, nullptr);
        AddGRect(g, w / 2, h / 2, 2 * w / 5, h / 4, nullptr);
        AddGRect(g, w / 10, h / 10, w / 2, h / 6, nullptr);
        return;
    case 2:
        FilledPath(g);
        return;
    case 3: {
        const struct {
            double x, y, rotation, scale;
        } at[] = {{0.2, 0.2, 0, 0.5},
                  {1.0, 0.4, -0.6457718232379019, 1},
                  {1.6, 1.6, -2.9146998508305306, 1},
                  {0.4, 1.0, kPi / 2, 1},
                  {1.4, 1.0, kPi, 0.5}};
        for (const auto& a : at)
            AppendGraph(AddSubGraphScaled(g, a.x, a.y, a.rotation, a.scale, nullptr), ArcShape());
        return;
    }
    case 4:
        for (int i = 0; i < 3; i++) AddGArc(g, w / 3, h / 3, 0.2 + 0.1 * i, 5.5, 0.5 + i, nullptr);
        for (int i = 0; i < 6; i++)
            AddGArc(g, 2 * w / 3, h / 3, 0.1 + 0.05 * i, 6.0 - 0.3 * i, 0.2 + 0.4 * i, nullptr);
        for (int i = 0; i < 3; i++)
            AddGArc2(g, w / 2, 3 * h / 4, 0.1 + 0.15 * i, 0.2 + 0.15 * i, 0.3 * i, 0.3 * i + 1.5,
                     nullptr);
        return;
    case 5:
        for (int k = 2; k <= 8; k++) AddGCircle(g, w / 2, h / 2, h / k, nullptr);
        return;
    case 6:
        AddGEllipse(g, w / 2, h / 2, w / 2, h / 5, 0, nullptr);
        AddGEllipse(g, w / 2, h / 2, w / 10, h / 5, 0, nullptr);
        AddGEllipse(g, w / 2, h / 2, w / 2, h / 7, -1.1344640137963142, nullptr);
        return;
    case 7:
        AddGEArc(g, w / 2, h / 2, w / 2, h / 5, 0, 3 * kPi / 2, kPi, nullptr);
        AddGEArc(g, w / 2, h / 2, w / 10, h / 5, 0, 3 * kPi / 4, kPi / 4, nullptr);
        AddGEArc(g, w / 2, h / 2, w / 2, h / 7, -1.1344640137963142, 3 * kPi / 2, kPi, nullptr);
        return;
    case 8:
        Texts(g);
        return;
    case 9:
        LineTypes(g);
        return;
    default:
        return;
    }
}

Graph* Reshape(Snapper* obj)
{
    PutObjGraphs(obj, TestPatternGraph(), NewGRect(0, 0, 12, 8));
    InvalidateBoundBox(obj);
    return nullptr;
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, CopyGraphChain(GetObjGraph(obj)));
    return PutGraphScale(graph, 0.1);
}

}  // namespace

void TestPatternCell(Graph* cell, int32_t column, int32_t row)
{
    const int n = column + 6 * row;
    if (n >= 20) return;
    if (n % 2 == 0)
        Pattern(cell, n / 2);
    else
        Pattern(AddSubGraphScaled(cell, 0, 1, -kPi / 4, 0.5, nullptr), (n - 1) / 2);
}

Graph* TestPatternGraph()
{
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, 12, 8, nullptr);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 6; j++) TestPatternCell(AddSubGraph(g, 2 * j, 2 * i, 0, nullptr), j, i);
    for (int j = 1; j < 6; j++) SetGraphLineWidth(AddGVector(g, 2 * j, 0, 2 * j, 8, nullptr), 18);
    for (int i = 1; i < 4; i++) SetGraphLineWidth(AddGVector(g, 0, 2 * i, 12, 2 * i, nullptr), 18);
    return g;
}

void InitTestSnapperClass()
{
    SnapperClass* klass = NewSnapperClass(kPkg, "TestSnapper", GetObjCursorClass(),
                                          TestPatternGraph(), NewGRect(0, 0, 12, 8));
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, nullptr, 0.9, nullptr);
    PutProp(klass, &zp::NoParts, 1);
    PutProp(klass, &zp::IgnoreByLevel, 1);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
}

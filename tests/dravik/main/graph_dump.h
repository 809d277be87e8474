// A graph as text, one node a line, children indented: the form the geometry tests compare with
// the values tests/dravik/main/geometry.py computes from the formulas.
//   G id x y rotation scale            a collection
//   P id x y filled lineType line fill a path at its location, then its elements:
//     M x y | L x y | A x y            relative to the location
//   V id x0 y0 x1 y1 line              a vector
//   R id x y w h lineType line fill    a rectangle (a closed four-point polygon)
// Colours are the stored words in hexadecimal; ids the gid's name without its package.
#pragma once

#include <cstdio>
#include <string>

#include "kernel/basic/enum.h"
#include "kernel/core/graph/graph.h"

inline std::string GidName(EnumSym id)
{
    const char* full = id ? FindEnumName(id) : nullptr;
    if (!full) return "-";
    std::string name = full;
    const size_t open = name.find('('), close = name.rfind(')');
    return open == std::string::npos ? name : name.substr(open + 1, close - open - 1);
}

inline std::string Num(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", v == 0 ? 0.0 : v);
    return text;
}

inline std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

inline void DumpNode(const Graph* n, int depth, std::string* out)
{
    const std::string pad(static_cast<size_t>(depth) * 2, ' ');
    switch (n->kind) {
    case kGCollection: {
        const auto* c = static_cast<const GCollection*>(n);
        *out += pad + "G " + GidName(n->id) + " " + Num(c->position.x) + " " + Num(c->position.y) +
                " " + Num(c->rotation) + " " + Num(c->scale) + "\n";
        for (const Graph* k = c->first; k; k = k->next) DumpNode(k, depth + 1, out);
        break;
    }
    case kGPath: {
        const auto* p = static_cast<const GPath*>(n);
        *out += pad + "P " + GidName(n->id) + " " + Num(p->location.x) + " " + Num(p->location.y) +
                " " + std::to_string(p->filled) + " " + std::to_string(p->lineType & 0xffffff) +
                " " + Hex(p->lineColor) + " " + Hex(p->fillColor) + "\n";
        for (int i = 0; i < p->count; ++i) {
            const GPathElem& e = p->elems[i];
            const char* type = e.type == kGPathMove ? "M" : e.type == kGPathLine ? "L" : "A";
            *out += pad + "  " + type + " " + Num(e.end.x) + " " + Num(e.end.y) + "\n";
        }
        break;
    }
    case kGVector: {
        const auto* v = static_cast<const GVector*>(n);
        *out += pad + "V " + GidName(n->id) + " " + Num(v->start.x) + " " + Num(v->start.y) + " " +
                Num(v->end.x) + " " + Num(v->end.y) + " " + Hex(v->lineColor) + "\n";
        break;
    }
    case kGPolygon: {
        const auto* r = static_cast<const GPolygon*>(n);
        const PointValue a = r->count > 0 ? r->points[0] : PointValue {0, 0};
        const PointValue c = r->count > 2 ? r->points[2] : a;
        *out += pad + "R " + GidName(n->id) + " " + Num(a.x) + " " + Num(a.y) + " " +
                Num(c.x - a.x) + " " + Num(c.y - a.y) + " " + std::to_string(r->lineType) + " " +
                Hex(r->lineColor) + " " + Hex(r->fillColor) + "\n";
        break;
    }
    default:
        *out += pad + "K " + std::to_string(n->kind) + " " + GidName(n->id) + "\n";
        break;
    }
}

// The graph's root and everything under it.
inline std::string DumpGraph(const Graph* g)
{
    std::string out;
    if (g) DumpNode(g, 0, &out);
    return out;
}

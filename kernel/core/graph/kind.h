// The per-kind table of the graph: what the walks ask of a node's kind (its record, its name,
// where its line and fill attributes and its text sit), answered once per kind here instead of a
// switch over the kinds in every module. Each walk's own per-kind work stays in its module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/core/graph/graph.h"

struct GraphKindOps {
    const char* name;
    size_t size;  // the node record
    // Kinds with a line type and weight; null entries for the others.
    int (*lineType)(const Graph* node);
    void (*setLineType)(Graph* node, int lineType);
    int32_t* (*lineWeight)(Graph* node);
    rgb* (*lineColor)(Graph* node);  // null for kinds without a line colour
    rgb* (*fillColor)(Graph* node);  // null for kinds without a fill colour
    char** (*text)(Graph* node);     // the plain texts (text, rtext, ftext)
    // Snapping offers the features of a node only when its line is drawn (a line type other than
    // 0, a colour that is not "none").
    bool gatesFeatures;
};

// A table of one function per node kind for a walk of its own, filled by kind rather than by
// position; null where the walk has nothing for a kind.
template <class Fn> struct GraphKindTable {
    Fn fn[kGraphKindCount] = {};
    constexpr Fn& operator[](int kind) { return fn[kind]; }
    constexpr Fn operator[](int kind) const { return fn[kind]; }
};

// The row of a kind; null for a kind number outside the table.
const GraphKindOps* GetGraphKindOps(int kind);

// Through the table; null, or 0 for a node of a kind without it.
inline rgb* GetGraphLineColorOf(Graph* node)
{
    const GraphKindOps* k = GetGraphKindOps(node->kind);
    return k && k->lineColor ? k->lineColor(node) : nullptr;
}
inline const rgb* GetGraphLineColorOf(const Graph* node)
{
    return GetGraphLineColorOf(const_cast<Graph*>(node));
}
inline rgb* GetGraphFillColorOf(Graph* node)
{
    const GraphKindOps* k = GetGraphKindOps(node->kind);
    return k && k->fillColor ? k->fillColor(node) : nullptr;
}
inline const char* GetGraphTextOf(const Graph* node)
{
    const GraphKindOps* k = GetGraphKindOps(node->kind);
    return k && k->text ? *k->text(const_cast<Graph*>(node)) : nullptr;
}

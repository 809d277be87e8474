// Graphs inside drawing files: a tagged record per node, written depth-first through the binary
// stream, and read back for every file version from 102 on. Damaged bytes are signalled into the
// stream's error state; the reader then answers no graph and frees what it had read.
#pragma once

#include "kernel/core/graph/graph.h"

// The version the writer writes; older versions only matter to the reader.
constexpr int kGraphSaveVersion = 560;

void BinSaveGraph(const Graph* graph, int version);
void BinSaveGraphNode(const Graph* node, int version);
Graph* BinLoadGraph(int version);
// Reads one node record (and, for a collection, its children); null when no record begins here.
Graph* BinLoadGraphNode(int version);

// The DWG export's test pattern "TestSnapper" of the standard package: a 12 by 8 sheet of 24
// cells of graph primitives, each upright and turned and shrunk; offered in developer mode.
#pragma once

#include <cstdint>

struct Graph;

// The sheet: its frame, the cells at (2 column, 2 row) and the lines between them.
Graph* TestPatternGraph();
// Cell n = column + 6 row: pattern n / 2 upright, or pattern (n - 1) / 2 turned by -pi / 4 at
// half size for an odd n; cells 20 to 23 are empty.
void TestPatternCell(Graph* cell, int32_t column, int32_t row);
void InitTestSnapperClass();

// The spatial grid of a view: the drawing plane in square cells of one metre, each keeping the
// snappers whose bound box covers it and the active attaches whose geometry passes through it.
// It answers which snappers lie in a box (redraw, picking) and which attaches lie near a point
// (snapping). Snappers whose box is very large are kept apart in a set of big snappers.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <unordered_map>

#include "kernel/basic/geom.h"

struct View;
struct Snapper;
struct Attach;
struct HashTable;

struct GridCell;

struct GridEntry {
    GridEntry* nextInCell;
    // The link that points at the entry (the cell's list head or the one before): a cell that
    // holds thousands of entries gives one up without walking its list.
    GridEntry** inCellLink;
    GridEntry* nextOfOwner;
    uint64_t cell;     // the cell's (i, j)
    GridCell* inCell;  // that cell: it stays while it holds the entry
    void* owner;       // the attach or the snapper
};

struct GridCell {
    GridEntry* attaches;
    GridEntry* snappers;
};

struct GridCellHash {
    size_t operator()(uint64_t cell) const;
};

struct Grid {
    // The cells' nodes come from the grid's own pool: an object that moves or changes leaves its
    // cells and enters others, and every heap call is costly under Wine.
    std::pmr::unsynchronized_pool_resource nodes;
    std::pmr::unordered_map<uint64_t, GridCell*, GridCellHash> cells {&nodes};
    HashTable* big;
    View* view;
    // Runs of changes by one snapper: a change by another than the last one changed counts one.
    // Whoever kept an answer about the grid's snappers knows by it whether anyone else changed.
    uint64_t changes = 0;
    const Snapper* lastChanged = nullptr;
};

constexpr int32_t kMaxGridAttaches = 7000;
struct AttachBuffer {
    int32_t count;
    Attach* attaches[kMaxGridAttaches];
};

// The key of cell (i, j), as the grid's hash.
uint32_t GridCellKey(int32_t i, int32_t j);
int32_t GridCellOf(double v);

Grid* NewGrid(View* view);
Grid* NewGridSized(View* view, int32_t cells, int32_t big);
void ClearGrid(Grid* grid);
void FreeGrid(Grid* grid);
void PutInGrid(Snapper* obj);
void FlushGridObj(Snapper* obj);
// Takes an object that is in the grid out, changes it and puts it back in (one that is not is only
// changed); the cells it left stay while it changes, so that those it enters again are kept
// instead of dropped and made anew.
void RenewInGrid(Snapper* obj, void (*change)(Snapper*));
// Held cells (nested holds count): a cell left empty meanwhile stays, and those still empty at
// the last release go. A batch that takes thousands of objects out and puts them back keeps the
// cells it would otherwise drop and make anew.
void HoldGridCells();
void ReleaseGridCells();
int32_t IsInGrid(const Snapper* obj);
int32_t IsBigSnapper(Snapper* obj);
void PutAttachInGrid(Snapper* obj, Attach* attach);
void ActivateAttachInGrid(Attach* attach);
void FlushGridAttach(Attach* attach);
void InsertGridObj(int32_t i, int32_t j, Grid* grid, Snapper* obj);
void FlushGridAttach1(Grid* grid, Snapper* obj, Attach* attach);
void FlushGridSnapper(Grid* grid, Snapper* obj);
void GetGridObjsInRect(View* view, HashTable* result, RectValue box);
// The view's grid change runs and the snapper of the last one (0 and null without a grid).
uint64_t GetGridChanges(const View* view, const Snapper** last);
void GetGridAttachesInRect(RectValue box, Snapper* query, AttachBuffer* result);
int32_t CountGridCells(const Grid* grid);
// The snappers and attaches entered in cell (i, j).
int32_t CountGridCellObjs(const Grid* grid, int32_t i, int32_t j);
int32_t IsAttachInGridCell(const Grid* grid, int32_t i, int32_t j, const Attach* attach);

void ExcludeFromGrid(Attach* attach);
void ClearGridExcluded();
int32_t IsGridExcluded(const Attach* attach);
void CallDragPosLimited(Snapper* obj, PointValue p, Attach* attach, int32_t limit,
                        int32_t* counter);
void PushGridAttach(Attach* attach);
void PopGridAttach();
void DebugGrid(View* view);
void InitGridModule();
void FreeGridModule();

// The unit cells along a straight line (Bresenham), both ends included.
typedef void (*CellVisitor)(int32_t x, int32_t y, void* data);
void StepLine(double x0, double y0, double x1, double y1, CellVisitor visit, void* data);

// Overlays drawn straight into a view's pixel window, outside the display lists; nothing while
// screen updates are blocked. Points in model coordinates.
void DrawViewLine(View* view, PointValue p0, PointValue p1, int32_t lineType, int32_t drawMode);
void DrawViewRect(View* view, PointValue corner, double width, double height, int32_t fillIndex,
                  int32_t lineType, int32_t drawMode);
// Fills the rectangle, one pixel wider on every side, with the background.
void ClearViewRect(View* view, PointValue corner, double width, double height);

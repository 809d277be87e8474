// Size-select entries: a toolbox entry that offers one class in a grid of sizes. Columns are one
// choice, rows another; pressing a cell inserts the object of that column's cell on that row's
// layer, and a highlight marks the cell while it is held. The grid is the select object's
// property sizeSelect; the classes SizeSelectClass and HeightSelectClass route their slots here.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/seq.h"

struct Snapper;
struct SnapperClass;
struct Graph;

// What a press in one column inserts; all three strings owned.
struct SizeSelectCell {
    char* classPkg;
    char* className;
    char* info;
};

struct SizeSelect {
    double gridBase;    // the grid's top edge below the object's position, model units
    fseq* columnEdges;  // x of the column edges from the object's position, first 0
    fseq* rowEdges;     // the row edges from the grid's bottom, first 0, last the grid's height
    pseq* cells;        // SizeSelectCell*, one per column
    seq* rowLayers;     // one per row; rows beyond use the last
    int32_t choiceX;    // chosen column, 1-based; 0 none
    int32_t choiceY;    // chosen row, 1-based (from the bottom); 0 none
};

// Building a grid: columns from left to right, rows from the bottom up.
SizeSelect* NewSizeSelect(double gridBase);
void AddSizeSelectColumn(SizeSelect* grid, double width, const char* classPkg,
                         const char* className, const char* info);
void AddSizeSelectRow(SizeSelect* grid, double height, int32_t layer);
void DeleteSizeSelect(SizeSelect* grid);

// A size-select entry on the toolbox page for the class (its caption "<Class>Label" and
// information "<Class>Info" come from the class package); the entry owns the grid from now on.
// parent is SizeSelectClass or HeightSelectClass (or a subclass).
SnapperClass* DefSizeSelect(const char* toolboxPkg, const char* classPkg, const char* className,
                            SizeSelect* grid, rgb colour, int32_t forceFrame, SnapperClass* parent);

SizeSelect* GetSizeSelect(const Snapper* obj);
int32_t GetSizeSelectChoiceX(Snapper* obj);
int32_t GetSizeSelectChoiceY(Snapper* obj);
SizeSelect* SizeSelectInitMap(Snapper* obj);
int32_t SizeSelectNextMap(Snapper* obj);
int32_t SizeSelectXAt(Snapper* obj, double x);
int32_t SizeSelectYAt(Snapper* obj, double x, double y);
SizeSelectCell* GetSizeSelectCell(Snapper* obj);
void NewSizeSelectObject(Snapper* obj);
void NewChosenSizeObject();
void DrawSizeSelectHighlight(Snapper* obj, SizeSelect* grid);
// The size select whose highlight is drawn, or null.
SizeSelect* GetSizeSelectHighlight();

void SizeSelectPressed(Snapper* obj, PointValue p);
void SizeSelectReleased(Snapper* obj);
void SizeSelectDragEnd(Snapper* obj);
void SizeSelectToolTip(Snapper* obj, PointValue p, char* text);

void RebuildSizeSelect(Snapper* obj, const char* classPkg, const char* className);
void BuildSizeSelectGraphs(Snapper* obj, const char* classPkg, const char* className, rgb colour,
                           int32_t active, Graph** graph, Graph** graph2);
void BuildSizeSelectGrid(Snapper* obj, rgb colour, Graph** grid, Graph** graph2);

// The free method of the property sizeSelect.
void RegisterSizeSelectProp();
// Fills the selection classes' size-select hooks with the grid here.
void RegisterSizeSelectEntries();

// Toolbox bookkeeping: the toolboxes whose rebuild was put off, the size and font of toolbox
// labels, and the tables of the toolboxes' prototype objects, choices and widgets by toolbox
// and entry name, released when the program quits.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/hash.h"
#include "kernel/tbwidget/tbwidget.h"

struct Snapper;

void QueueToolboxRebuild(const char* toolbox);
// 1 when the toolbox was pending and take is non-null; it is then no longer pending.
int32_t TakeToolboxRebuild(const char* toolbox, void* take);
void FreeToolboxRebuilds();

double GetToolboxItemSize();
FontWord ToolboxFont(int32_t bold, int32_t italic);

// A toolbox choice is one of the toolbox's painted widgets, freed through its own function.
typedef TbWidget ToolboxChoice;

// Toolbox name -> (entry name -> value) tables of the current drawing; the toolbox window makes
// each toolbox's inner table.
struct ToolboxTables {
    StrHash* objects;  // values: prototype snappers
    StrHash* choices;  // values: toolbox widgets (TbWidget)
    StrHash* widgets;  // values: widget windows
};
ToolboxTables& GetToolboxTables();
// The toolbox's inner table of the kind, made when create is set and it is missing.
StrHash* GetToolboxTable(StrHash** outer, const char* toolbox, int32_t create);

void PutToolboxObject(const char* toolbox, const char* entry, Snapper* obj);
void FreeToolboxObjects();
void FreeToolboxChoices();
void FreeToolboxWidgets();

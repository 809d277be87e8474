// The ACad3 model inside the drawing file: the model section (the registry: drawings, styles,
// line types, layers, aliases, blocks with their entities, drawing details), written into the
// standard package's section A, and the ACad3Data value of each imported-drawing object. Handles
// are written as 8-byte references that are the same for one handle within one save; a read
// enters each defined one in the model's key map, so that later references resolve.
#pragma once

#include <cstdint>
#include <vector>

#include "std/common/acad/model.h"

// The imported-drawing objects of the window being saved (their ACad3Data values); the object
// classes register the source. Without one there are none.
using ACad3DataSourceFn = std::vector<const ACad3Data*> (*)();
void SetACad3DataSource(ACad3DataSourceFn source);

// The model section on the current binary stream. The writer writes the single byte 0 when no
// object holds imported data. The reader reads what the file's version holds; 0 when the
// section does not hold together (the model then keeps nothing of it).
int32_t SaveACad3ModelSection();
int32_t LoadACad3ModelSection();

// An ACad3Data value: present, loaded, its entities (none for a linked drawing: it is read again
// from its file) and its drawing. The reader answers null for an absent value or a damaged one
// (*ok 0 then).
void SaveACad3DataValue(const ACad3Data* data);
ACad3Data* LoadACad3DataValue(int32_t* ok);
// The folder of the drawing file being read, where a linked drawing is looked for too.
void SetACad3ReadFolder(const char* folder);

// Entity lists and the handle references, for the entity classes that store themselves.
void SaveACad3Ents(const ACad3Ents& ents);
int32_t LoadACad3Ents(ACad3Ents* ents);
void SaveACad3HandleRef(const ACad3Handle* handle);
ACad3Handle* LoadACad3HandleRef();

// Registers the ACad3Data property's save, load, copy and free hooks.
void InitACad3Storage();

// The RGB colour database: the user's named colours by category in the table database rgb.db of
// the user's data folder, loaded while the RGB colour selection dialog is open. Entries are found
// by their category and name columns; every change is written to the file at once.
#pragma once

#include <cstddef>
#include <cstdint>

struct strseq;

// Reads rgb.db, or makes an empty database for it (written by the first change); then the
// category list.
void LoadRgbDatabase();
void FreeRgbDatabase();
int32_t HasRgbDatabase();
// Each category once, in the order of first appearance.
const strseq* GetRgbCategories();
// Inserts the entry or changes its components; 0 (with a notice) when the stored key
// "<category>_<name>" of a new entry is another entry's key already, or without a database.
int32_t PutRgbColor(const char* category, const char* name, int32_t r, int32_t g, int32_t b);
void DeleteRgbColor(const char* category, const char* name);
// One more than the category's entries (the sheet's header row); 1 without a database.
int32_t CountRgbCategoryRows(const char* category);
// The index-th entry of the category (from 1); outputs untouched when there is none.
void GetRgbColorAt(const char* category, int32_t index, char* name, size_t size, int32_t* r,
                   int32_t* g, int32_t* b);
// The number (from 1) of the named entry in its category, 0 when none.
int32_t FindRgbColorRow(const char* category, const char* name);
// "%s/rgb.db" of the user's data folder.
void GetRgbDatabasePath(char* buffer, size_t size);

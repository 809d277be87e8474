// The shelf-meter totals of the material list: named totals of whole millimetres, in the order
// their names first came. Standard items add to them; the list printout shows and empties them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, int32_t>> ShelfMeterTable;

// Adds the length in metres, rounded to whole millimetres, to the name's total.
void AddShelfMeter(const char* name, double metres);
void ClearShelfMeters();
// The table, or null before the first total.
const ShelfMeterTable* GetShelfMeters();

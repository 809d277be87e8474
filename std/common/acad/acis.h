// ACIS bodies (regions, 3D solids, bodies) of imported drawings in 3D, through the outside
// converter `zrsat`: the SAT text handed over in a temporary file, the Viz3I text file it writes
// read back as the body's model. Developer mode only; the program has no ACIS geometry itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Viz3IEntity;

// The converter's model of the SAT text (the pieces written one after another), or null when it
// gave none; the caller owns it. A missing, failing or hanging converter gives null.
Viz3IEntity* ConvertACISToViz3I(const std::vector<std::string>& pieces);
// The model of a body's text, converted the first time that text is asked for and kept while
// the program runs; one that failed is tried again next time. Owned here.
const Viz3IEntity* GetACad3AcisModel(const std::vector<std::string>& pieces);
void ForgetACad3AcisModels();
// How long the converter may take (60 s; tests shorten it).
void SetACad3AcisTimeout(uint32_t milliseconds);

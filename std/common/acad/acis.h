// ACIS bodies (regions, 3D solids, bodies) of imported drawings in 3D, through the outside
// converter `zrsat`: the SAT text handed over in a temporary file, the Viz3I text file it writes
// read back as the body's model. Developer mode only; the program has no ACIS geometry itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Viz3IEntity;
struct ACad3Payload;

// The converter's model of the SAT text (the pieces written one after another), or null when it
// gave none; the caller owns it. A missing, failing or hanging converter gives null.
Viz3IEntity* ConvertACISToViz3I(const std::vector<std::string>& pieces);
// The model of a body's text, converted the first time that text is asked for and kept while
// the program runs; one that failed is tried again next time. Owned here.
const Viz3IEntity* GetACad3AcisModel(const std::vector<std::string>& pieces);
void ForgetACad3AcisModels();
// A body's model: the one it carries, else the converter's, which the body keeps from then on
// (it is saved with the drawing); null when there is none.
const Viz3IEntity* GetACad3BodyModel(const ACad3Payload& body);
// The model as the lines of the Viz3I text form, the drawing file's form of it; none for null.
std::vector<std::string> ACad3BodyModelLines(const Viz3IEntity* model);
// The model those lines hold, or null when they hold none (no lines, or text that reads as no
// entity).
std::shared_ptr<const Viz3IEntity> ACad3BodyModelFromLines(const std::vector<std::string>& lines);
// How long the converter may take (60 s; tests shorten it).
void SetACad3AcisTimeout(uint32_t milliseconds);

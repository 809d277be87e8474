// The Viz3I text writer: an entity tree as parenthesised entities with quoted names and integer
// coordinates (units times 100000, rounded half up), to the open Viz3I output file.
#pragma once

#include <cstdint>

struct Viz3IEntity;

// Writes the tree from indentation 0; nothing for a null entity or payload.
void PrintViz3I(const Viz3IEntity* entity, int32_t onlyVisible);
// Writes one entity (a block with its children) at the current indentation.
void PrintViz3IEntity(const Viz3IEntity* entity, int32_t onlyVisible);
// A coordinate as the text form stores it: value times 100000, rounded half up (towards plus
// infinity), held to the 32-bit range.
int32_t Viz3ITextNumber(float value);

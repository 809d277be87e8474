// The Viz3I binary writer: the tree as little-endian records of single-precision values as they
// stand in memory, packed by the block compressor, to the open Viz3I output file (".3dc").
#pragma once

#include <cstdint>

struct Viz3IEntity;

// Builds the payload, compresses it and writes the two sizes and the packed bytes; nothing for
// a null entity or payload.
void PrintViz3IBinary(const Viz3IEntity* entity, int32_t onlyVisible);
// Appends one entity record (a block with its children's records) to the payload being built.
void PrintViz3IBinaryEntity(const Viz3IEntity* entity, int32_t onlyVisible);

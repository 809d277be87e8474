// The 3D bodies of the cabinets, their shelves and the sink, built from the same sizes, door
// states and finishes as their 2.5D pictures: a cabinet's top, bottom, sides and back as plates,
// its doors shut before the carcass or turned open about their hinges as drawn; a shelf and the
// sink's worktop as blocks. Each stands where its 3D reference position and stand-on height put
// it in the plan section it hangs in.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/hungbody3d.h"

struct Snapper;

// The cabinet's blocks in the frame of its bay: x from the outer face of the bay's left gable, y
// from the back, z down from the cabinet's top; the carcass plates and the doors apart.
void DravikQ5CabinetBlocks(const Snapper* obj, std::vector<Q5Block3D>* carcass,
                           std::vector<Q5Block3D>* doors);
// The same with the number of doors given (a class that inherits IsLeft may have two).
void DravikQ5DoorCabinetBlocks(const Snapper* obj, bool twoDoors, std::vector<Q5Block3D>* carcass,
                               std::vector<Q5Block3D>* doors);

// A chest's blocks in the same frame: the carcass plates (a metal chest's 0.016 short of its
// height) and its drawer fronts as plates before it, stacked with a small gap between them.
void DravikQ5ChestBlocks(const Snapper* obj, bool metal, std::vector<Q5Block3D>* carcass,
                         std::vector<Q5Block3D>* fronts);

// The parts placed where a cabinet hung in its bay stands: its 3D reference position and stand-on
// height, turned with the plan section.
intptr_t DravikQ5PlacedCabinetBody3D(Snapper* obj, const std::vector<Q5Part3D>& parts,
                                     int32_t quality);
// get3D of the cabinets, the cabinet shelves and the sink.
intptr_t DravikQ5CabinetBody3D(Snapper* obj, int32_t quality);
// A wood chest's fronts take its frame's finish, a metal chest's its front colour.
intptr_t DravikQ5ChestBody3D(Snapper* obj, int32_t quality);
intptr_t DravikQ5MetalChestBody3D(Snapper* obj, int32_t quality);
intptr_t DravikQ5CabShelfBody3D(Snapper* obj, int32_t quality);
intptr_t DravikQ5SinkBody3D(Snapper* obj, int32_t quality);

// The count of changes of the translated texts (a text put, the texts reloaded or freed): what was
// made from the texts stays good while the count stays.
#pragma once

#include <cstdint>

uint32_t GetRsGeneration();

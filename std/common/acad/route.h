// The toolkit route of imported drawings (the registry value ACAD_VERSION set, not "NEW"): at
// start the codec is checked against the installation's data file.
#pragma once

#include <cstdint>

// 1 when the codec is ready (or the route is not in use); a missing data file is reported once.
int32_t InitACad3Route();

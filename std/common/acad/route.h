// The toolkit route of imported drawings (the registry value ACAD_VERSION set, not "NEW"): at
// start the codec is checked against the installation's data file and set up to read and write
// through the program's own file layer; at quit it is shut down again.
#pragma once

#include <cstdint>

// 1 when the codec is ready (or the route is not in use); a missing data file is reported once.
// Every call sets up the codec's input and output; the first registers CloseACad3Toolkit as a
// quit callback.
int32_t InitACad3Route();
// The quit callback: the codec's set-up undone.
void CloseACad3Toolkit();
// The codec's critical-error handler, installed by InitACad3Route: in developer mode the code's
// name on the console; memory refused and an overrun reported once each. The answer is 2 for a
// full disk, else 0.
int16_t ACad3CriticalError(int32_t code);

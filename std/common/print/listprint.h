// The material list printout: the layout constants and named values put into the print
// language, the template run, the list's data file written to a file of its own and run after
// it, then removed.
#pragma once

#include <cstdint>

struct PixWindowRec;
struct PkgObject;

// One run of the list on the page window (null: the machine's current device, or none when it
// runs headless); pageCount is shown as "Page n / pageCount" when above 0. 1 when the data file
// was written and run.
int32_t PrintMaterialList(PkgObject* pkg, PixWindowRec* px, int32_t pageCount);

// The 39 layout constants of the table "print-constants", each put as a float of its name.
void PutListConstants();
// Their names in table order (null outside 0 to 38).
const char* GetListConstantName(int32_t index);

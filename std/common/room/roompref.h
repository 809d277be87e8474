// The room preferences of the drawing: the kinds of the three room levels, automatic numbering
// of level 3, the number of levels in use and whether labels leave out the level names. They are
// preferences of StdCommon, and every drawing carries them in its StdCommon section so that an
// opened drawing brings back the levels it was made with. The dialog that edits them comes with
// the rooms.
#pragma once

#include <cstdint>

// The drawing-file record from the current preferences: three strings, the numbering flag, the
// number of levels and the header flag.
void SaveRoomPrefs();
// Reads the record of a file of version 221 or later into the preferences (from 227 with the
// number of levels and the header flag) and writes them. A record cut short or holding a value of
// another kind answers 0 and changes no preference.
int32_t LoadRoomPrefs();

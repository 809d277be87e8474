// The room preferences dialog "RoomPref": the kinds of the three room levels (eleven keys, each
// shown through its text), automatic numbering of level 3 and labels without level names. Apply
// stores them in pref.dat and shows every room of the drawing with them at once. Widgets come
// from the layout script popup/roompref.res.
#pragma once

#include <cstdint>
#include <string>

struct RoomPrefValues {
    std::string level[3];  // level keys; empty keeps the stored one
    bool autoNumber = false;
    bool noHeaders = false;
};
// Stores the values as preferences, writes pref.dat and rebuilds every room of the window.
void ApplyRoomPrefs(const RoomPrefValues& values);

void ShowRoomPrefDialog();
// The level widgets follow the number of levels (of the open Room dialog, else the preference).
void EnableRoomLevelWidgets();

// The rules of room numbers, apart from any drawing: which level-3 texts count as numbers, the
// smallest free number, when two rooms have the same levels, which alternative number a room
// takes, and whether the alternative numbers a user typed collide. The room module applies them
// to the rooms of the drawing window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The highest level-3 number that counts as used by automatic numbering.
constexpr int32_t kMaxRoomNumber = 2000;

// The number a level-3 text holds: blanks, an optional sign and digits with nothing behind them,
// 1 to 2000; 0 for any other text (12a, "12 ", 0, negatives, 2500, null).
int32_t ReadRoomNumber(const char* text);
// The smallest positive number no text of the list holds (1 when none holds one).
int32_t NextFreeRoomNumber(const std::vector<const char*>& level3Texts);

// Equal levels: all three when both rooms have all three, else levels 2 and 3 when both have
// them, else level 3; null is absent, texts compare byte by byte.
int32_t SameRoomLevelTexts(const char* r1, const char* r2, const char* r3, const char* t1,
                           const char* t2, const char* t3);

// The alternative numbers (0: a main room) of the rooms with the same levels as the asking room,
// the asking room left out. mainAsking: a room asks and is a main room itself; then, when none of
// the others is a main room, it stays main (0). Otherwise 0 when there is no other room, else the
// smallest positive number no other room uses.
int32_t NextAltNrAmong(const std::vector<int32_t>& otherAltNrs, bool mainAsking);

// The outcome of applying an alternative number: refused (a negative number, or another room of
// the same levels already is that alternative), or accepted; accepted as a main room (alt < 1)
// with main rooms of the same levels, those become alternatives.
enum class AltNrCheck {
    kAccepted,
    kNegative,
    kCollision
};
AltNrCheck CheckAltNrAmong(const std::vector<int32_t>& otherAltNrs, int32_t alt);

// The notice "ChangeMainAltTo" with the new number: the text is a format only when it holds
// exactly one %d and no other conversion ("%%" is a percent sign); any other text is shown as it
// is, the number after it.
std::string FormatChangeMainAltTo(const char* text, int32_t number);

// Level texts lose their leading and trailing blanks, tabs and non-breaking spaces (0xA0).
std::string TrimRoomText(const char* text);

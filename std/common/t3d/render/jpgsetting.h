// The JPEG compression dialog (JPGSetting): the quality of a JPEG picture asked for before the
// render window saves one. The quality is the preference "JpgCompression" of StdCommon (85 when
// none is stored), written at once by the dialog's OK; the caller registers itself with the file
// path as argument and writes the file when the dialog returns. Cancel drops the save.
#pragma once

#include <cstdint>

int32_t GetJpgCompression();
// Stores and writes the preferences; answers SavePrefs' answer (0 when written).
int32_t SetJpgCompression(int32_t value);
void ShowJPGSetting();
void BuildJPGSetting();
void ReopenJPGSetting(double x, double y, float width, float height);
void FillJPGSetting();
void JpgLevelFromValue(int32_t value);
void JpgValueFromLevel(const char* level);
void LayoutJPGSetting();
int ExecuteJPGSetting();
// The level item that a value selects ("Low", "Medium", "High", "Max"), and the value a level
// sets.
const char* JpgLevelOfValue(int32_t value);
int32_t JpgValueOfLevel(const char* level);

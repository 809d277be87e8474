// The render core's notices: a StdCommon text with an OK button, and the notice that preferences
// could not be written (a failed save is never taken for a saved one).
#pragma once

#include <cstdint>

void ShowRenderNotice(const char* key);
// The answer of SavePrefs: nothing when it is 0 (written); else the notice
// "CouldNotSavePreferences".
void NoticeIfPrefsUnsaved(int32_t saveResult);

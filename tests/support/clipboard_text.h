// The system clipboard's text, as a user's own clipboard content that a test puts there and
// reads back to see that nothing replaced it.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

// Replaces the clipboard's content by the text; false when the clipboard could not be opened.
inline bool PutClipboardText(const char* text)
{
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const size_t n = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(memory), text, n);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    return true;
}

// The clipboard's text; empty when it holds none.
inline std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

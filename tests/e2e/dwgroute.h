// The route of imported drawings as a program reads it from its registry key: the value
// ACAD_VERSION "OLD" (anything but "NEW") chooses the toolkit's, none the default route.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/harness/harness.h"

namespace dwgroute {

inline HKEY ProgramKey(const char* program)
{
    HKEY key = nullptr;
    const std::string path = std::string("Software\\Ostravend\\") + program;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// The default route for the program: its value gone.
inline bool UseDefault(const char* program)
{
    HKEY key = ProgramKey(program);
    if (!key) return false;
    RegDeleteValueA(key, "ACAD_VERSION");
    RegCloseKey(key);
    return true;
}

// The given route ("OLD" the toolkit's) for the program while this lives; the default after.
struct Route {
    explicit Route(const char* program, const char* value = "OLD") : key(ProgramKey(program))
    {
        if (key) Set(value);
    }
    ~Route()
    {
        if (!key) return;
        RegDeleteValueA(key, "ACAD_VERSION");
        RegCloseKey(key);
    }
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;
    void Set(const char* value) const
    {
        RegSetValueExA(key, "ACAD_VERSION", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD(std::string(value).size() + 1));
    }
    HKEY key = nullptr;
};

// The import dialog's rows of choices: the scale's (1 50 100 ...) and the unit's, the wider one
// (mm cm dm m ft in), each clicked in the given cell.
inline void ChooseScaleAndUnit(HWND dialog, int scaleCell, int unitCell)
{
    std::vector<HWND> rows = harness::Descendants(dialog, "zr-setting");
    ASSERT_EQ(rows.size(), 2u) << "the import dialog shows no scale and unit rows";
    RECT a {}, b {};
    GetWindowRect(rows[0], &a);
    GetWindowRect(rows[1], &b);
    const bool firstWider = a.right - a.left > b.right - b.left;
    const RECT scale = firstWider ? b : a, unit = firstWider ? a : b;
    SetForegroundWindow(dialog);
    const LONG sc = (scale.right - scale.left) / 4, uc = (unit.right - unit.left) / 6;
    planner::ClickAt(POINT {scale.left + sc * scaleCell + sc / 2, (scale.top + scale.bottom) / 2});
    Sleep(300);
    planner::ClickAt(POINT {unit.left + uc * unitCell + uc / 2, (unit.top + unit.bottom) / 2});
    Sleep(300);
}

}  // namespace dwgroute

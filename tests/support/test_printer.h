// Waits for the tests' default printer. Under Wine each process that starts rebuilds the printer
// list from the tests' CUPS queue; when that daemon is slow to answer (many Wine processes start
// at once), the list is briefly empty and a job opened then finds no default printer.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

inline bool WaitForTestPrinter(DWORD timeoutMs = 30000)
{
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    for (;;) {
        // The default as the print code reads it: "device,driver,port".
        char line[256] = "";
        GetProfileStringA("windows", "device", "", line, sizeof line);
        std::string device = line, driver;
        const size_t comma = device.find(',');
        if (comma != std::string::npos) {
            driver = device.substr(comma + 1);
            device.resize(comma);
            driver = driver.substr(0, driver.find(','));
        }
        if (!device.empty()) {
            if (HDC dc = CreateDCA(driver.c_str(), device.c_str(), nullptr, nullptr)) {
                DeleteDC(dc);
                return true;
            }
        }
        if (GetTickCount64() >= until)
            return false;
        Sleep(200);
    }
}

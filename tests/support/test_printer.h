// Waits for the tests' default printer. Under Wine a process that loads the spooler rebuilds the
// printer list from the tests' CUPS queue; a test program that does not load it itself finds no
// printer in a new prefix unless another process happened to, and when the daemon is slow to
// answer (many Wine processes start at once) the list is briefly empty.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

inline bool WaitForTestPrinter(DWORD timeoutMs = 30000)
{
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    for (;;) {
        // Loading the spooler afresh makes it ask CUPS again; it stays loaded once the list holds
        // the default.
        HMODULE spooler = LoadLibraryA("winspool.drv");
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
        if (spooler) FreeLibrary(spooler);
        if (GetTickCount64() >= until) return false;
        Sleep(200);
    }
}

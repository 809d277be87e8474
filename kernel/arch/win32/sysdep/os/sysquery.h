// Small answers about the machine: Windows family and name, processor name, wheel step,
// millisecond clocks, the screen's size, the Terminal Services test. No Windows header.
#pragma once

#include <cstdint>

#include <string>

int ZrIsWin32();
int ZrIsWin95();
int ZrIsWin98();
int ZrIsWinNT4();
int ZrGetOSName(char* buffer, int size);

// What the system says of its version, as ZrGetOSName reads it.
struct ZrOsVersion {
    uint32_t major, minor, build, platform;  // platform: 0 Win32s, 1 Windows 95 family, 2 NT
    char servicePack[128];
    uint16_t suiteMask;
    uint8_t productType;  // 1 workstation, 2 domain server, 3 server
};
// The questions behind ZrGetOSName; a test puts a machine of its own in place, null members
// (and ZrSetOsQueries(nullptr)) keep the system's.
struct ZrOsQueries {
    // 2 with the extended record (suite and product type filled), 1 with the basic one, 0 when
    // the version cannot be read.
    int (*version)(ZrOsVersion* out);
    int (*serverR2)();            // the second-release system metric
    int (*nativeArchitecture)();  // 0 x86, 6 IA64, 9 AMD64
    // The registry's product type text ("WINNT", "LANMANNT", "SERVERNT"); 0 when unreadable.
    int (*productType)(char* buffer, int size);
    int (*hotfixQ246009)();  // 1 when the NT 4 hot fix is installed
    // The registry's product suite list (zero-terminated names, one after another); 0 when it
    // cannot be read as a list of strings.
    int (*productSuite)(std::string* out);
    // The system's own test for the Terminal Services suite (from Windows 2000 on); 0 when the
    // system cannot tell.
    int (*terminalServices)();
};
void ZrSetOsQueries(const ZrOsQueries* queries);
// The machine's memory figures in bytes; each out value may be null.
void ZrGetMemoryStatus(uint64_t* totalPhys, uint64_t* availPhys, uint64_t* totalVirtual,
                       uint64_t* availVirtual);
int ZrHasCPUID();
uint32_t ZrGetMaxExtendedCPUID();
std::string ZrGetProcessorName();
int ZrGetWheelScrollLines();
int ZrIsWheelMessage(uint32_t message);
uint32_t ZrTickCount();
double ZrCurrentMilliseconds();

int ZrIsTerminalServer();
int ZrValidateProductSuite(const char* name);

// The primary screen's size in pixels.
int ZrScreenWidth();
int ZrScreenHeight();

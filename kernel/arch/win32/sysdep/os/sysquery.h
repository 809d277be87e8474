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

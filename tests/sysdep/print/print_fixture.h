// Printer tests: the queue "PDF" of the tests' own CUPS daemon (CUPS-PDF), seen by Wine as the
// default printer; records of it made here from the driver's own settings, and settings blocks
// made by hand for the stored-printer rules.
#pragma once

#include <windows.h>

#include <winspool.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/print/psprt.h"

namespace print_test {

inline const std::filesystem::path kArtifacts = [] {
    std::string p = ZR_PRINT_ARTIFACTS;
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}();

// The default printer's name, empty when there is none.
inline std::string DefaultPrinterName()
{
    char name[256];
    DWORD size = sizeof name;
    return GetDefaultPrinterA(name, &size) ? std::string(name) : std::string();
}

// The driver's current settings block of a printer; empty when it cannot be had.
inline std::vector<uint8_t> DriverDevMode(const std::string& device)
{
    HANDLE handle = nullptr;
    if (!OpenPrinterA(const_cast<char*>(device.c_str()), &handle, nullptr)) return {};
    LONG size = DocumentPropertiesA(nullptr, handle, const_cast<char*>(device.c_str()), nullptr,
                                    nullptr, 0);
    std::vector<uint8_t> block(size > 0 ? size_t(size) : 0);
    if (size <= 0 || DocumentPropertiesA(nullptr, handle, const_cast<char*>(device.c_str()),
                                         reinterpret_cast<DEVMODEA*>(block.data()), nullptr,
                                         DM_OUT_BUFFER) != IDOK)
        block.clear();
    ClosePrinter(handle);
    return block;
}

inline std::string DriverName(const std::string& device)
{
    HANDLE handle = nullptr;
    if (!OpenPrinterA(const_cast<char*>(device.c_str()), &handle, nullptr)) return "";
    DWORD needed = 0;
    GetPrinterDriverA(handle, nullptr, 1, nullptr, 0, &needed);
    std::vector<uint8_t> info(needed ? needed : 1);
    std::string name;
    if (GetPrinterDriverA(handle, nullptr, 1, info.data(), needed, &needed))
        name = reinterpret_cast<DRIVER_INFO_1A*>(info.data())->pName;
    ClosePrinter(handle);
    return name;
}

// A record of the default printer with the driver's settings.
inline ZRPRINTER* DefaultPrinterRecord()
{
    std::string device = DefaultPrinterName();
    std::vector<uint8_t> block = DriverDevMode(device);
    if (device.empty() || block.empty()) return nullptr;
    return ZrNewPrinter(DriverName(device).c_str(), device.c_str(), block.data());
}

// A settings block made by hand: the public part with the given fields, then a private part
// holding every byte value in turn.
inline std::vector<uint8_t> MadeDevMode(uint32_t fields, int privateBytes)
{
    std::vector<uint8_t> block(sizeof(DEVMODEA) + size_t(privateBytes));
    auto* dm = reinterpret_cast<DEVMODEA*>(block.data());
    std::strcpy(reinterpret_cast<char*>(dm->dmDeviceName), "Dravik @ test");
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmDriverVersion = 0x0301;
    dm->dmSize = sizeof(DEVMODEA);
    dm->dmDriverExtra = WORD(privateBytes);
    dm->dmFields = fields;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    dm->dmCopies = 1;
    for (int i = 0; i < privateBytes; ++i) block[sizeof(DEVMODEA) + size_t(i)] = uint8_t(i * 7);
    return block;
}

inline std::vector<uint8_t> RecordDevMode(ZRPRINTER* printer)
{
    uint8_t* block = ZrGetPrinterDevMode(printer);
    if (!block) return {};
    std::vector<uint8_t> bytes(block, block + printer->devModeSize + printer->driverExtraSize);
    delete[] block;
    return bytes;
}

inline const DEVMODEA* AsDevMode(const std::vector<uint8_t>& block)
{
    return reinterpret_cast<const DEVMODEA*>(block.data());
}

}  // namespace print_test

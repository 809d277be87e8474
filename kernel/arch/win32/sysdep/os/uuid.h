// UUIDs in the platform's GUID layout.
#pragma once

#include <cstdint>

// UUIDs: the platform GUID layout.
struct ZrUuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
ZrUuid* ZrNewUuid(int* localOnly);
ZrUuid* ZrUuidFromString(const char* text);
char* ZrUuidToString(const ZrUuid* uuid);  // owned copy (delete[]) or null
ZrUuid* ZrMakeUuid(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
ZrUuid* ZrCopyUuid(const ZrUuid* uuid);

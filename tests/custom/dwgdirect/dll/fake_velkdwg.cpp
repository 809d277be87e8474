// A stand-in exchange library of the version VELKDWG_VERSION, built without DwgInit when
// VELKDWG_NO_INIT is set. Its preview is what the test asks for: none, a record of three null
// parts, or a record with only the second part.
#include <cstdint>
#include <cstring>

#include "libs/velkdwg/records.h"

#define EXPORT extern "C" __declspec(dllexport)

static int gPreviewMode = 0;
static int gPreviewsFreed = 0;

EXPORT int32_t GetDllVersion() { return VELKDWG_VERSION; }
EXPORT const char* GetDwgVersion() { return "stand-in"; }
EXPORT velkdwg::RootRecord* DwgLoad(const char*, int32_t* flags)
{
    *flags |= 0x800000;
    return nullptr;
}
// Claims success and writes nothing.
EXPORT int32_t DwgSave(const char*, int32_t*, const velkdwg::RootRecord*, int32_t, int32_t)
{
    return 1;
}
EXPORT void DwgFreeData(velkdwg::RootRecord* root) { delete root; }
#ifndef VELKDWG_NO_INIT
EXPORT void DwgInit() { }
#endif
EXPORT void DwgUnInit() { }
EXPORT int32_t DwgGetPreviewData(const char*, velkdwg::PreviewRecord** out)
{
    *out = nullptr;
    if (gPreviewMode == 0) return 0;
    *out = new velkdwg::PreviewRecord;
    if (gPreviewMode == 2) {
        auto* part = new velkdwg::PreviewPart;
        part->length = 5;
        part->data = new uint8_t[5] {'B', 'Y', 'T', 'E', 'S'};
        (*out)->parts[1] = part;
    }
    return 1;
}
EXPORT void DwgFreePreviewData(velkdwg::PreviewRecord* record)
{
    gPreviewsFreed++;
    if (!record) return;
    for (velkdwg::PreviewPart* part : record->parts) {
        if (part) delete[] part->data;
        delete part;
    }
    delete record;
}
// What the test sets and reads back.
EXPORT void FakeSetPreviewMode(int mode) { gPreviewMode = mode; }
EXPORT int FakePreviewsFreed() { return gPreviewsFreed; }

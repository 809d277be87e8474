// A stand-in spreadsheet library of the version VELKMSO_VERSION; it remembers what the program
// told it. Built without DeleteFloatVector when VELKMSO_NO_FLOAT_VECTOR is set.
#include <cstdint>
#include <cstring>

#define EXPORT extern "C" __declspec(dllexport)

static void* gWindow = nullptr;
static int gDeveloper = 0;
static char gHome[260] = "";
static int gTold = 0;

EXPORT int32_t GetDllVersion() { return VELKMSO_VERSION; }
EXPORT void SetMainWindowHandle(void* window)
{
    gWindow = window;
    gTold = 1;
}
EXPORT void SetIsDeveloper() { gDeveloper = 1; }
EXPORT void SetUserHome(const char* folder)
{
    strncpy(gHome, folder ? folder : "", sizeof gHome - 1);
}
EXPORT void DeleteStringVector(void*) { }
#ifndef VELKMSO_NO_FLOAT_VECTOR
EXPORT void DeleteFloatVector(void*) { }
#endif
// What the test reads back.
EXPORT int FakeWasToldWindow() { return gTold; }
EXPORT const char* FakeUserHome() { return gHome; }
EXPORT int FakeDeveloper() { return gDeveloper; }

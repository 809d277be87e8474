// The built lads.dll itself, loaded from beside the test as the program loads it: its entry
// points resolve by their plain names and answer as the linked code does.
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

// Loads the library from the test program's own folder and calls it through pointers from
// GetProcAddress, so the exported names are tested along with the answers. Dll keeps the module
// loaded for its own lifetime, and a pointer from Get must not be called after that.
struct Dll {
    HMODULE module = nullptr;
    Dll()
    {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string dir(path, n);
        // Keeps the last separator, so "C:\t\a.exe" becomes "C:\t\"; without one, npos + 1 wraps
        // to 0 and the folder is empty.
        dir.resize(dir.find_last_of("\\/") + 1);
        module = LoadLibraryA((dir + "lads.dll").c_str());
    }
    ~Dll()
    {
        if (module) FreeLibrary(module);
    }
    template <class Fn> Fn Get(const char* name)
    {
        // A name that is not exported gives null, so callers check before calling.
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

TEST(LadsDll, EntryPointsAnswer)
{
    Dll dll;
    ASSERT_NE(dll.module, nullptr);
    auto install = dll.Get<decltype(&LiInstallModules)>("LiInstallModules");
    auto terminate = dll.Get<decltype(&LiZrTerminate)>("LiZrTerminate");
    auto version = dll.Get<decltype(&LiVersionString)>("LiVersionString");
    auto sphere = dll.Get<decltype(&LiPrimitiveCreateSphere)>("LiPrimitiveCreateSphere");
    auto list = dll.Get<decltype(&LiPrimitiveListCreate)>("LiPrimitiveListCreate");
    auto listSet = dll.Get<decltype(&LiPrimitiveListSet)>("LiPrimitiveListSet");
    auto bounds = dll.Get<decltype(&LiBoundsGet)>("LiBoundsGet");
    auto destroy = dll.Get<decltype(&LiPrimitiveDestroy)>("LiPrimitiveDestroy");
    ASSERT_TRUE(install && terminate && version && sphere && list && listSet && bounds && destroy);
    EXPECT_EQ(dll.Get<void (*)()>("_LiInstallModules"), nullptr);  // no decorated names

    install(1);
    EXPECT_NE(std::strstr(version(0x07050000), "lads"), nullptr);
    const double centre[3] = {1, 2, 3};
    LtHandle s = sphere(centre, 0.5);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(listSet(list(1, &s)), LtStatus(LI_STATUS_OK));
    float b[6] = {};
    bounds(b);
    // Lowest x is 1 - 0.5 and highest z is 3 + 0.5.
    EXPECT_FLOAT_EQ(b[0], 0.5f);
    EXPECT_FLOAT_EQ(b[5], 3.5f);
    EXPECT_EQ(terminate(), LtStatus(LI_STATUS_OK));
    // The module is still loaded here, so the call is answered with a status even after
    // termination.
    EXPECT_EQ(destroy(s), LtStatus(LI_STATUS_NOT_INITIALISED));
}

}  // namespace
}  // namespace lads_test

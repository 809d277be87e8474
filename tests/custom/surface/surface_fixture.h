// Surfaces on the current drawing: the property `Surfaces` with its methods, a class of the
// test package declaring its surfaces, the table SurfaceStateColor of StdCommon (and of a child
// package that overrides one state), the stream in its file mode, and the user and shared data
// folders in the test's temporary folder. Bytes of the binary form are written here as the
// format's tables give them, apart from the module's own writer.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/externalfiles.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfaceRGBDatabase.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"

namespace surface_test {

inline const char kProgram[] = "C:\\zrtest\\zrenvtest.exe";
inline const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrenvtest.exe";

// ---- Bytes of the binary form (most significant byte first) ----
inline std::string Int(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
    return s;
}
inline std::string Real(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; i++) s[i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    return s;
}
inline std::string Float(float f)
{
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    return Int(bits);
}
inline std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }
inline std::string Str(const std::string& text) { return "\x03" + text + std::string(1, '\0'); }
inline std::string Triple(float x, float y, float z) { return Float(x) + Float(y) + Float(z); }

// A texture space as NewTextureSpace makes it, in its binary form.
inline std::string DefaultSpaceBytes(const std::string& kind, int own)
{
    return Str(kind) + Byte(own) + Real(1) + Real(1) + Triple(0, 0, 0) + Triple(0, 1, 0) +
           Triple(0, 0, -1) + Real(1) + Real(1) + Triple(0, 0, 0) + Triple(1, 0, 0) +
           Triple(0, 0, 1) + Real(1) + Real(1) + Triple(0, 0, 0) + Triple(1, 0, 0) +
           Triple(0, 0, 1) + Real(1) + Real(1) + Real(1) + Real(1) + Real(1) + Real(1);
}

class SurfaceTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        std::filesystem::create_directories(dir() / "home");
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
        RestartEnv();
        const PropSymbolEntry props[] = {{&zcs::Surfaces, "Surfaces", PROP_STRUCTPTR}};
        RegisterPropSymbols(props, 1, "ZR");
        RegisterSurfacesPropMethods();
        oldMode_ = GetBinFileMode();
        SetBinFileMode(1);
        DefineStateTable("StdCommon", {{"Beech", "@StateBeech", 230, 166, 115, 0},
                                       {"AntiqueWhite", "@StateAntiqueWhite", 250, 235, 214, 0},
                                       {"WrappedBeech", "@StateWrappedBeech", 200, 150, 100, 1}});
        InitRs();
        SetRsLanguage("default");
        PutRs("StdCommonStateBeech", "default", strdup("Beech"));
        klass_ = MakeClass("Bowl");
        SurfaceTable* table = MakeClassSurfaces(klass_);
        PutStdSurface(table, NewSurface("BowlColor", "SrfBowl", kSurfaceState, 1, nullptr,
                                        NewSurfaceMaterialName("AntiqueWhite"), nullptr,
                                        NewTextureSpace("local auto axis", 0)));
        PutStdSurface(table, NewSurface("Rim", "SrfRim", kSurfaceRgb, 1,
                                        NewSurfaceColor(MakeRgb(10, 20, 30), "Custom", "", ""),
                                        nullptr, nullptr, nullptr));
    }

    void TearDown() override
    {
        FreeExternalFileRegistry();
        FreeDefaultSurfaceTable();
        FreeSurfaceKeys();
        FreeRgbDatabase();
        FreeAllDbs();
        FreeRsTables();
        SetBinFileMode(oldMode_);
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        CurDrawingTest::TearDown();
    }

    void RestartEnv()
    {
        FreePrefs();
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        RegisterHomeDirs();
    }

    struct StateRow {
        const char* key;
        const char* explanation;
        int r, g, b;
        int isTexture;
    };
    static void DefineStateTable(const char* pkg, const std::vector<StateRow>& rows)
    {
        const char* table = "SurfaceStateColor";
        EnsurePkgDb(pkg);
        DefineDbTable(pkg, table, 8, 6);
        AddDbAttribute(pkg, table, "key", DB_STR);
        for (const char* a : {"explanation", "stateName3D"}) AddDbAttribute(pkg, table, a, DB_STR);
        for (const char* a : {"r", "g", "b"}) AddDbAttribute(pkg, table, a, DB_INT);
        AddDbAttribute(pkg, table, "isTexture", DB_BOOL);
        for (const StateRow& row : rows) {
            NewDbTuple(pkg, table, row.key, 6);
            PutTupleSTR(pkg, table, row.key, "explanation", row.explanation);
            PutTupleSTR(pkg, table, row.key, "stateName3D", row.key);
            PutTupleINT(pkg, table, row.key, "r", row.r);
            PutTupleINT(pkg, table, row.key, "g", row.g);
            PutTupleINT(pkg, table, row.key, "b", row.b);
            PutTupleINT(pkg, table, row.key, "isTexture", row.isTexture);
        }
    }

    // The class's table and an object's own one (null when it reads its class's).
    SurfaceTable* ClassTable() const { return GetHolderSurfaces(klass_); }
    static SurfaceTable* OwnTable(Snapper* obj)
    {
        return HasOwnProp(obj, &zcs::Surfaces)
                   ? reinterpret_cast<SurfaceTable*>(GetPropOrNil(obj, &zcs::Surfaces))
                   : nullptr;
    }

    // The bytes the stream writes for a table, through a file of the test's folder.
    std::string SavedBytes(const SurfaceTable* table)
    {
        const std::string path = (dir() / "saved.bin").string();
        EXPECT_TRUE(BinOpen(path.c_str(), "wb"));
        BinSaveSurfaceTable(table);
        EXPECT_EQ(BinClose(), 0);
        return ReadBytes(dir() / "saved.bin");
    }

    // A table read from the bytes against the template.
    SurfaceTable* LoadBytes(const std::string& bytes, const SurfaceTable* templ)
    {
        WriteBytes(dir() / "load.bin", bytes);
        const std::string path = (dir() / "load.bin").string();
        EXPECT_TRUE(BinOpen(path.c_str(), "rb"));
        SurfaceTable* table = BinLoadSurfaceTable(templ);
        BinClose();
        ClearBinError();
        return table;
    }

    static size_t CountExternalFiles()
    {
        std::vector<CExternalFile*> list;
        ListExternalFilesInUse(list);
        return list.size();
    }

    SnapperClass* klass_ = nullptr;

private:
    int oldMode_ = 0;
};

}  // namespace surface_test

// The series' free objects (desk, wheel tokens) on the current drawing's hidden windows: the
// kernel's classes and the product's base classes, the series' classes of the object made lazily
// as the registry makes them, toolbox choices the test selects, a catalogue of the test's own and
// the series' shipped texts in the language asked for.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/q5/choices.h"
#include "kernel/basic/resfile.h"
#include "kernel/class/classinit.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/attach/symbols.h"
#include "kernel/custom/customsym.h"
#include "tests/dravik/q5/choices_fixture.h"

class Q5ObjectsTest : public Q5ChoicesTest {
protected:
    void SetUp() override
    {
        Q5ChoicesTest::SetUp();
        InitClassLayer();
        // The sizes' property types, as the program's start registers them.
        RegisterCustomSymbols();
        PutLazyPkgParent("DravikMain", "ZR");
        PutLazyPkgParent("DravikQ5", "DravikMain");
        DravikRegisterBaseClasses();
        const std::string db = (dir() / "articles.db").string();
        std::ofstream(db, std::ios::binary) << kArticles;
        OpenDataBase(db.c_str());
    }

    static constexpr const char* kArticles =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 2)\n (TUPLES\n"
        "  (\"Q5 DeskBeech160\" \"415.160.22\" \"Desk 160x80 beech\" \"1510\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 DeskBlack130\" \"415.130.11\" \"Desk 130x80 black\" \"1511\" 1 \"\" \"Q5\")))\n";

    // The series' texts as shipped, read in the language.
    void Texts(const char* language)
    {
        const std::filesystem::path copy = dir() / ("q5-" + std::string(language) + ".res");
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "dravik/res/q5/zr.res",
                                   copy, std::filesystem::copy_options::overwrite_existing);
        FreeRsTables();
        InitRs();
        SetRsLanguage(language);
        LoadResFile(copy.string().c_str(), 0);
    }

    SnapperClass* Class(const char* name, LazyClassInitFn init)
    {
        PutLazyClassInit("DravikQ5", name, init);
        return static_cast<SnapperClass*>(GetClass("DravikQ5", name));
    }
    template <class Fn> static Fn SlotOf(const Snapper* obj, int32_t slot)
    {
        return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
    }
    static void Colour(Snapper* obj, const char* name)
    {
        DravikQ5PutStdColor(obj, &DravikProp::DravikColor, name);
    }
};

// The product's packages without a window: DravikMain with its symbols and print defaults, the
// series package DravikQ5 below it and a class of objects in it, the kernel's item class, and a
// catalogue of the test's own (ArticleLookup, PriceList, CurrencySymbol, WheelLookupTable) with
// the texts its descriptions name. Everything is released when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "dravik/main/symbols.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/rs.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "tests/support/model_fixture.h"

// Gives a test objects' classes at three distances from DravikMain: Q5Shelf in a package directly
// below it, Q5Wardrobe two levels below, and Box in a package with no parent at all.
class ProductTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the packages, texts and tables made here
        // live entirely within it.
        ModelTest::SetUp();
        InitRs();
        InitBasicItemClass();
        DravikRegisterSymbols();
        mainClass_ = NewPkgClass("DravikMain", nullptr);
        // The print defaults go onto the class before the package object is made from it.
        DravikInitPrintDefaults(mainClass_);
        main_ = NewPkg(mainClass_);
        PutPkg("DravikMain", main_);
        PkgClass* q5 = NewPkgClass("DravikQ5", mainClass_);
        PutPkg("DravikQ5", NewPkg(q5));
        // A series below another series package still belongs to the nearer one.
        PutPkg("DravikQ5Wardrobe", NewPkg(NewPkgClass("DravikQ5Wardrobe", q5)));
        PutPkg("Other", NewPkg(NewPkgClass("Other", nullptr)));
        shelf_ = NewSnapperClass("DravikQ5", "Q5Shelf", nullptr, nullptr, nullptr);
        wardrobe_ = NewSnapperClass("DravikQ5Wardrobe", "Q5Wardrobe", nullptr, nullptr, nullptr);
        other_ = NewSnapperClass("Other", "Box", nullptr, nullptr, nullptr);
        // A description starting with "@" names a text under the package's name: "@ArtShelf60" in
        // the catalogue belongs to "DravikMainArtShelf60" here.
        PutRs("DravikMainArtShelf60", "default", CopyStr("Wire shelf 60x35 cm"));
        PutRs("DravikMainCM", "default", CopyStr(" cm"));
        PutRs("DravikMainPartGable", "default", CopyStr("Gable"));
        const std::string catalogue = (dir() / "catalogue.db").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before OpenDataBase reads it. Binary mode keeps the line ends as written.
        std::ofstream(catalogue, std::ios::binary) << kCatalogue;
        OpenDataBase(catalogue.c_str());
    }
    void TearDown() override
    {
        FreeAllDbs();
        FreeDbBinding();
        FreeRsTables();
        DeleteItemClasses();
        ModelTest::TearDown();
    }

    // The article number links the tables: Shelf60 and Shelf60Low share 402.060.21 and so the
    // price 129, while Foot has no PriceList row. Spacing counts as part of a number, and "409 000
    // 02" is spelled alike in both tables. In WheelLookupTable key "b" stands before "a", both for
    // WheelA with different zdiff values, and WheelB has no ArticleLookup row. Changing a row can
    // therefore remove a case some test relies on.
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 8)\n (TUPLES\n"
        "  (\"Shelf60\" \"402.060.21\" \"@ArtShelf60\" \"0210\" 1 \"\" \"Q5\")\n"
        "  (\"Shelf60Low\" \"402.060.21\" \"@ArtShelf60\" \"0215\" 1 \"\" \"Q5\")\n"
        "  (\"Pins\" \"409 000 02\" \"Shelf pins\" \"0910\" 8 \"\" \"Q5\")\n"
        "  (\"Fitting\" \"Dummy\" \"Fitting, included\" \"0920\" 1 \"\" \"Q5\")\n"
        "  (\"Loose\" \"\" \"Loose part\" \"0930\" 1 \"\" \"Q5\")\n"
        "  (\"WheelA\" \"410.000.01\" \"Wheel A\" \"0950\" 4 \"\" \"Q5\")\n"
        "  (\"WheelCBrakes\" \"410.000.04\" \"Wheel C with brakes\" \"0960\" 4 \"\" \"Q5\")\n"
        "  (\"Foot\" \"410.000.09\" \"Foot\" \"0970\" 4 \"\" \"Q5\")))\n\n"
        "((TABLE PriceList)\n (SCHEMA ((STR article)\n (STR comment)\n (FLOAT price)))\n"
        " (SIZE 4)\n (TUPLES\n"
        "  (\"402.060.21\" \"\" 129)\n"
        "  (\"409 000 02\" \"\" 19.5)\n"
        "  (\"410.000.01\" \"\" 99)\n"
        "  (\"410.000.04\" \"\" 149)))\n\n"
        "((TABLE CurrencySymbol)\n (SCHEMA ((STR key)\n (STR currencySymbol)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"18\" \"kr\")\n  (\"20\" \"EUR\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE WheelLookupTable)\n (SCHEMA ((STR key)\n (STR code)\n (FLOAT zdiff)))\n"
        " (SIZE 4)\n (TUPLES\n"
        "  (\"b\" \"WheelA\" 0.06)\n"
        "  (\"a\" \"WheelA\" 0.05)\n"
        "  (\"c\" \"WheelB\" 0.075)\n"
        "  (\"d\" \"Foot\" 0.01)))\n";

    // Filled by SetUp and null before it. The fixture does not delete them itself; TearDown leaves
    // that to the kernel's release calls.
    PkgClass* mainClass_ = nullptr;
    PkgObject* main_ = nullptr;
    SnapperClass* shelf_ = nullptr;
    SnapperClass* wardrobe_ = nullptr;
    SnapperClass* other_ = nullptr;
};

// The product's data in drawings in the mutation test of every reader: damaged copies of its two
// package sections (with the quotation's adjustments) followed by stored finishes and a picture
// record.
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/adjust.h"
#include "dravik/main/colour.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/drawprint.h"
#include "dravik/main/extra.h"
#include "dravik/main/listprint.h"
#include "dravik/main/quotehead.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/dbms/tabledb.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

// A report unwinds out of a read: the file is closed all the same.
struct Closer {
    // Runs on the normal return as well as on an unwind, so the read functions below have no close
    // of their own on either way out.
    ~Closer()
    {
        BinClose();
        ClearBinError();
    }
};

}  // namespace

TEST_F(Readers, ProductSectionsAndFinishes)
{
    DravikRegisterSymbols();
    PkgClass* pkgClass = NewPkgClass("DravikMain", nullptr);
    DravikInitPrintDefaults(pkgClass);
    PkgObject* pkg = NewPkg(pkgClass);
    PutPkg("DravikMain", pkg);
    std::filesystem::create_directories(SeedFolder());
    std::filesystem::create_directories(CaseFile("x.bin").parent_path());
    std::filesystem::path seed = SeedFolder() / "product.bin";
    SetBinFileMode(1);
    // Starts from empty drawing data, so the seed holds just the adjustments put in below.
    DravikResetDrawingData();
    // Adjustments with keys longer than a short buffer (item keys reach 999 characters).
    DravikPutPriceOverride("Dravik_0210_402.060.21", 149);
    DravikPutPriceOverride(std::string(600, 'k').c_str(), 12.5);
    DravikPutTotalDiscount(10);
    DravikPutFreeText("Dravik_0210_402.060.21", "Skruv");
    QuotationCustomer customer;
    customer.text[kCustomerName] = "Lena Berg";
    DravikSetQuotationCustomer(customer);
    QuotationConditions conditions;
    conditions.text[kPaymentCondition] = "Delivery in May";
    DravikSetQuotationConditions(conditions);
    PutStrProp(pkg, &DravikProp::SelPricelist, "SE27");
    PutStrProp(pkg, &DravikProp::otherLogo, "logo.bmp");
    // The order of writing is the order spec.read follows: version section, data section, three
    // finishes, picture. The format is read in sequence, so a change here needs the same change
    // there.
    ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
    DravikSaveVersionSection(pkg);
    DravikSaveDataSection(pkg);
    DravikColor* chrome = DravikNewColorStd(DravikNewColorPart(0x04030201u, "Chrome"));
    DravikColor* own = DravikNewColorSecond(DravikNewColorPart(0x04102030u, "Own"));
    // A missing finish is stored too: the first of the three must come back as null, the other two
    // as objects.
    DravikColorPropSave(nullptr, 0);
    DravikColorPropSave(nullptr, reinterpret_cast<intptr_t>(chrome));
    DravikColorPropSave(nullptr, reinterpret_cast<intptr_t>(own));
    DravikBitmap* picture = DravikNewBitmap("c:/logos/dravik.bmp", 20, 300, 75);
    CallPropSaveMethod(nullptr, &DravikProp::DrvBitmap, reinterpret_cast<intptr_t>(picture));
    DravikDeleteBitmap(picture);
    ASSERT_EQ(BinClose(), 0);
    DravikDeleteColor(&chrome);
    DravikDeleteColor(&own);
    // Empties the data once it is saved, so that what a read finds afterwards comes from the file
    // and not from the setup.
    DravikResetDrawingData();

    ReaderSpec spec {"product sections", {seed}, CaseFile("x.bin")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [pkg](const std::string& path) {
        // The verdict below asks for a count of zero; errors counted for an earlier damaged copy
        // would otherwise fail a good one.
        ResetBinErrorCount();
        SetBinLoadVersion(GetDrawingFileVersion());
        if (!BinOpen(path.c_str(), "rb")) return false;
        // Declared only after the open succeeded, so a failed open returns without a close, and
        // before the first load, so a report from any load still closes the file.
        Closer closer;
        DravikLoadVersionSection(pkg);
        // A failed section is only noted: the finishes and the picture are still read, so their
        // readers also meet whatever bytes follow.
        bool ok = DravikLoadDataSection(pkg) == 1;
        DravikColor* colours[3] {};
        for (DravikColor*& colour : colours) colour = BinLoadCustomColor();
        intptr_t picture = 0;
        CallPropLoadMethod(nullptr, &DravikProp::DrvBitmap, &picture);
        // Good means the very pattern that was saved: null, finish, finish, picture, and no error
        // counted on the way.
        ok = ok && !colours[0] && colours[1] && colours[2] && picture && BinErrorCount() == 0;
        for (DravikColor*& colour : colours) DravikDeleteColor(&colour);
        DravikDeleteBitmap(reinterpret_cast<DravikBitmap*>(picture));
        return ok;
    };
    // Drops what the sections loaded, so one copy's adjustments do not carry into the next.
    spec.reset = [] { DravikResetDrawingData(); };
    Run(spec);
    // Comes after the run because spec.read holds the package pointer for every copy.
    FreePkgInfo();
}

// The extra components' table of a drawing's object (ExtraCompSymTab): catalogue and free
// entries with long texts.
TEST_F(Readers, ExtraComponentsTable)
{
    DravikRegisterSymbols();
    std::filesystem::create_directories(SeedFolder());
    std::filesystem::create_directories(CaseFile("x.bin").parent_path());
    std::filesystem::path seed = SeedFolder() / "extra-table.bin";
    SetBinFileMode(1);
    // Starts as null and is passed by address: the first entry put in makes the table.
    ExtraTable* table = nullptr;
    DravikPutExtraEntry(&table, "Q5_409.200.90",
                        DravikNewExtraRecord("Q5_409.200.90", "409.200.90", "Wall plugs",
                                             "ArtExtraQ5WallPlugs", "", 3));
    DravikPutExtraEntry(
        &table, "NewArticle_1",
        DravikNewExtraRecord("NewArticle_1", "K-77", std::string(300, 'd').c_str(), "", "", 1.5));
    ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
    CallPropSaveMethod(nullptr, &DravikProp::ExtraCompSymTab, reinterpret_cast<intptr_t>(table));
    ASSERT_EQ(BinClose(), 0);
    DravikFreeExtraTable(&table);

    ReaderSpec spec {"extra components table", {seed}, CaseFile("x.bin")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        ResetBinErrorCount();
        if (!BinOpen(path.c_str(), "rb")) return false;
        Closer closer;
        // Starts at zero, so a load that stores nothing leaves a null table rather than a stray
        // pointer.
        intptr_t cell = 0;
        CallPropLoadMethod(nullptr, &DravikProp::ExtraCompSymTab, &cell);
        auto* read = reinterpret_cast<ExtraTable*>(cell);
        // Only the number of entries and the error count decide: damage that merely changes a
        // letter inside a text can still read as good.
        const bool ok = DravikCountExtraEntries(read) == 2 && BinErrorCount() == 0;
        DravikFreeExtraTable(&read);
        return ok;
    };
    Run(spec);
}

// The product package's four print templates (the drawing page's two, the list's and the
// delivery note's), each compiled damaged after the values the product's printing gives them.
namespace {
// The message function is a plain function pointer without a context argument, so its result
// travels through this flag. Any message counts as a failure, whatever its text.
bool gProductPssMessage = false;
void NoteProductPssMessage(const char*) { gProductPssMessage = true; }
}  // namespace

TEST_F(Readers, ProductPrintTemplates)
{
    DravikRegisterSymbols();
    PkgClass* pkgClass = NewPkgClass("DravikMain", nullptr);
    DravikInitPrintDefaults(pkgClass);
    // Static so that the read function can use it without a capture. The assignment stands apart
    // because a static's initializer runs only once, while each run of the test needs its new
    // package.
    static PkgObject* pkg = nullptr;
    pkg = NewPkg(pkgClass);
    PutPkg("DravikMain", pkg);
    DravikResetDrawingData();
    // The printing's constants (margins, places of the logos and fields) from the product's
    // database as shipped.
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path db = SeedFolder() / "main.db";
    std::filesystem::copy_file(kShippedHome / "dravik/res/main/main.db", db);
    // Must be open before the run: the print constants are fetched anew for each copy.
    OpenDataBase(db.string().c_str());
    const std::vector<std::filesystem::path> seeds =
        Seeds(kShippedHome / "dravik/res/main/pss", ".pss");
    ASSERT_EQ(seeds.size(), 4u);
    ReaderSpec spec {"product pss", seeds, CaseFile("x.pss")};
    // The delivery note calls what the list's template defines: the intact one runs first.
    static std::string list;
    list = (kShippedHome / "dravik/res/main/pss/list.pss").string();
    spec.read = [](const std::string& path) {
        SetPssMessageFunction(&NoteProductPssMessage);
        // A damaged number or loop condition could keep a template running endlessly; the limit
        // ends it.
        PssSetStepLimit(2000000);
        // Cleared before the interpreter starts, so a message about the previous copy does not
        // count against this one.
        gProductPssMessage = false;
        InitPss(nullptr);
        DravikPutDrawingVariables(pkg, 50, 0);
        DravikPutHeaderVariables();
        DravikPutListVariables(pkg, 1, kDravikPlainList);
        DravikPutPrintConstants({"cDrwOtherLogoX", "cDrwOtherLogoY"});
        ZrPssPutFloat("gDrawRectW", 0.2);
        ZrPssPutFloat("gDrawRectH", 0.15);
        // When the damaged copy is of the list's template itself, it is compiled on top of the
        // intact definitions. A message up to this point ends the case as not good before the copy
        // is tried.
        PssCompile(list.c_str());
        if (gProductPssMessage) return false;
        PssCompile(path.c_str());
        return !gProductPssMessage;
    };
    // Pairs with the InitPss in each read: definitions left by a damaged template are gone before
    // the next copy.
    spec.reset = [] { FreePss(); };
    Run(spec);
    // The message function and the step limit outlast the interpreter's state, so both are put
    // back for the tests that follow.
    SetPssMessageFunction(nullptr);
    PssSetStepLimit(kPssDefaultStepLimit);
    DravikResetDrawingData();
    FreePkgInfo();
}

}  // namespace mutation

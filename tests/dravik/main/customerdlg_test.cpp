// The customer database dialog over customer.db, beside the quotation information: the search
// by the beginning of a name, Add, edits, Remove, the picture, Save (a refused or failed save
// keeps the changes to be saved) and Use, which fills the quotation information's fields but
// not the customer record.
#include "dravik/main/customerdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/quoteinfo.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/basic/seq.h"
#include "tests/dravik/main/headdialog_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

namespace fs = std::filesystem;

// The tests call the dialog's handlers directly instead of sending input, then look at the working
// list, the selected index, the unsaved state and which widgets are enabled. Store puts customers
// in the file and has to come before Open, which reads them into the working list. Search or a
// sheet row selects a customer, edits change the list alone, and Save carries it back to the file.
// Handlers that finish with the dialog, Use and Cancel, return 1 and empty the list.
CustomerEntry Entry(std::initializer_list<const char*> texts)
{
    CustomerEntry entry;
    int32_t i = 0;
    for (const char* text : texts) entry.text[i++] = text;
    return entry;
}

CustomerList Names(std::initializer_list<const char*> names)
{
    CustomerList list;
    for (const char* name : names) list.push_back(Entry({name}));
    return list;
}

TEST(DravikCustomerSearch, TheLongestAgreementFromTheStartWins)
{
    // The list goes straight to the search without sorting, so "bergman" stays at index 3,
    // although byte order would put it after "Borg".
    const CustomerList list = Names({"Anders", "Andersson", "Berg", "bergman", "Borg"});
    const struct {
        // The expected index follows from counting the characters that agree from the start, with
        // one more when both texts end together. "berg" scores 5 against "Berg" and 4 against
        // "bergman"; "BERGM" scores 4 and 5. On a tie the earlier customer wins, so "x", which
        // scores 0 everywhere, gives index 0.
        const char* text;
        int32_t found;
    } cases[] = {
        {"", 0},        // nothing typed: the first
        {"and", 0},     // the first of two that agree as far
        {"Anders", 0},  // an exact name over a longer one that starts with it
        {"anderss", 1},
        {"BERGM", 3},  // case aside
        {"berg", 2},   // both end together: one more than "bergman"
        {"Bo", 4},
        {"x", 0},  // no agreement: the first
        {"Andersson AB", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DravikFindCustomer(list, c.text), c.found) << c.text;
    // An empty list has no first customer to fall back on, so the answer is -1 and not 0.
    EXPECT_EQ(DravikFindCustomer({}, "a"), -1);
}

TEST(DravikCustomerPicture, FittedWholeIntoTheCellItsProportionsKept)
{
    // The space is 200 by 84 and starts at y 1. The scale is the smaller of 200/width and
    // 84/height, and the rest is split evenly: 400x100 takes 0.5, becomes 200x50 and sits at y 1 +
    // (84 - 50) / 2 = 18. A width or height of zero or less gives an all-zero rectangle, without
    // even the offset of 1.
    const struct {
        double width, height;
        double x, y, w, h;
    } cases[] = {
        {200, 84, 0, 1, 200, 84},    // just fits
        {400, 100, 0, 18, 200, 50},  // wide: the width gives the scale
        {100, 168, 75, 1, 50, 84},   // tall: the height gives the scale
        {50, 21, 0, 1, 200, 84},     // small: drawn larger
        {84, 84, 58, 1, 84, 84},     // square, centred
        {0, 84, 0, 0, 0, 0},         // no size: nothing
        {84, -1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const RectValue r = DravikFitCustomerPicture(c.width, c.height);
        EXPECT_NEAR(r.x, c.x, 1e-4) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y, c.y, 1e-4) << c.width << "x" << c.height;
        EXPECT_NEAR(r.width, c.w, 1e-4) << c.width << "x" << c.height;
        EXPECT_NEAR(r.height, c.h, 1e-4) << c.width << "x" << c.height;
    }
}

class CustomerDialog : public HeadDialogTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the quotation information, whose CustomerDBButton
        // Open uses to show the customer dialog.
        HeadDialogTest::SetUp();
        DravikOpenQuotationInfo();
    }
    void Store(const CustomerList& list)
    {
        NoticeAnswerer answer("Ok");
        ASSERT_EQ(DravikSaveCustomerDb(list, nullptr), kCustomersSaved);
        answer.Stop();
    }
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test itself.
    void Open()
    {
        DravikOpenCustomerDbFromInfo(Info("CustomerDBButton"));
        ASSERT_NE(Customers("Window"), nullptr);
    }
    static std::vector<std::string> ListNames()
    {
        std::vector<std::string> names;
        for (const CustomerEntry& e : DravikCustomerDialogList()) names.push_back(e.text[0]);
        return names;
    }
    // Rows of the data sheet count from 0 and equal the index of the text: row 0 is the name, row
    // 1 the address. The customer sheet differs, as its first customer is on row 1.
    static void Edit(int row, const char* text)
    {
        EXPECT_EQ(DravikEditCustomerData(Customers("CustomerDataSheet"), 1, row, text), 1);
    }
    // Tells whether the widget is enabled, not whether it is visible.
    static bool Shows(const char* name) { return Enabled(Customers(name)); }
};

TEST_F(CustomerDialog, AnEmptyFileSelectsNothingAndAddGivesAnEmptyCustomerFirst)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(DravikSelectedCustomer(), -1);
    EXPECT_FALSE(Shows("CustomerDataSheet"));
    for (const char* name : {"RemoveButton", "SaveButton", "UseButton"})
        EXPECT_FALSE(Shows(name)) << name;
    // The dialog is still open with its empty list and does not follow the file by itself.
    Store(Names({"Berg"}));
    // Shown again the file is read again.
    ZrPopupHide(Customers("Window"));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ListNames(), (std::vector<std::string> {"Berg"}));
    EXPECT_EQ(DravikAddCustomer(Customers("AddButton")), 0);
    // An empty name sorts before every other, so the added customer stands first and is the one
    // selected.
    EXPECT_EQ(ListNames(), (std::vector<std::string> {"", "Berg"}));
    EXPECT_EQ(DravikSelectedCustomer(), 0);
    EXPECT_TRUE(Shows("CustomerDataSheet"));
    EXPECT_TRUE(Shows("RemoveButton"));
    EXPECT_FALSE(Shows("UseButton"));
    // Add alone leaves Save as it was.
    EXPECT_FALSE(Shows("SaveButton"));
    EXPECT_FALSE(DravikCustomerListUnsaved());
}

TEST_F(CustomerDialog, TheInfoDialogsNameIsSearchedWhenShown)
{
    Store(
        {Entry({"Anders", "Kungsgatan 2", "111 20 Exempelby"}), Entry({"Andersson", "Torget 1"})});
    // Typed in lower case on purpose: the search run on opening ignores case and must pass over
    // the shorter "Anders" at index 0.
    Type(Info("CustomerNameTF"), "andersson");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(DravikSelectedCustomer(), 1);
    EXPECT_TRUE(Shows("CustomerDataSheet"));
    // Both names agree for three characters, so the first one is taken.
    DravikSearchCustomer("And");
    EXPECT_EQ(DravikSelectedCustomer(), 0);
    char tip[kSheetTooltipSize] = "";
    // The callback is called as the sheet would call it, for column 0 and row 1, which is customer
    // 0. The buffer starts empty, so a callback that wrote nothing would fail the comparison.
    ZrGetSheetInfo(Customers("CustomerSheet"))
        ->tooltipCallback(Customers("CustomerSheet"), 0, 1, tip);
    EXPECT_STREQ(tip, "Anders\nKungsgatan 2\n111 20 Exempelby");
}

TEST_F(CustomerDialog, AnEditDisablesUseUntilSavedAndKeepsNinetyNineCharacters)
{
    Store(Names({"Berg", "Holm"}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Row 2 is the second customer, index 1.
    DravikSelectCustomerRow(Customers("CustomerSheet"), 0, 2);
    EXPECT_EQ(DravikSelectedCustomer(), 1);
    EXPECT_TRUE(Shows("UseButton"));
    // Longer than an entry's text may be: of 150 characters the first 99 are kept.
    const std::string typed(150, 'k');
    Edit(1, typed.c_str());
    EXPECT_EQ(DravikCustomerDialogList()[1].text[1], std::string(99, 'k'));
    EXPECT_FALSE(Shows("UseButton"));
    EXPECT_TRUE(Shows("SaveButton"));
    // A new name sorts the list; the customer stays selected.
    Edit(0, "Alm");
    EXPECT_EQ(ListNames(), (std::vector<std::string> {"Alm", "Berg"}));
    EXPECT_EQ(DravikSelectedCustomer(), 0);
    // Save returns 0 whether or not the file was written, so the buttons and the unsaved state
    // have to tell the outcome.
    EXPECT_EQ(DravikSaveCustomers(Customers("SaveButton")), 0);
    EXPECT_TRUE(Shows("UseButton"));
    EXPECT_FALSE(Shows("SaveButton"));
    EXPECT_FALSE(DravikCustomerListUnsaved());
    // Read afresh from the file, to show that the renamed customer and its cut address were both
    // stored.
    const CustomerList file = DravikLoadCustomerDb();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].text[0], "Alm");
    EXPECT_EQ(file[0].text[1], std::string(99, 'k'));
}

TEST_F(CustomerDialog, ARefusedSaveKeepsTheChangesToBeSaved)
{
    Store(Names({"Berg"}));
    ASSERT_NO_FATAL_FAILURE(Open());
    DravikAddCustomer(Customers("AddButton"));
    DravikAddCustomer(Customers("AddButton"));
    Edit(2, "");  // a change: two empty customers are one customer twice
    // The stream closes when the lambda returns, so the test does not hold the file open while the
    // save runs.
    const std::string before = [] {
        std::ifstream in(DravikCustomerDbPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // Off only while the save runs and its notice is answered, then on again for the checks.
    SetAutoTestRunning(0);
    NoticeAnswerer answer("Ok");
    EXPECT_EQ(DravikSaveCustomers(Customers("SaveButton")), 0);
    EXPECT_TRUE(answer.Found());
    SetAutoTestRunning(1);
    EXPECT_TRUE(DravikCustomerListUnsaved());
    EXPECT_TRUE(Shows("SaveButton"));
    EXPECT_FALSE(Shows("UseButton"));
    EXPECT_EQ(ListNames(), (std::vector<std::string> {"", "", "Berg"}));
    std::ifstream in(DravikCustomerDbPath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              before);
}

TEST_F(CustomerDialog, AFailedWriteKeepsTheChangesToBeSaved)
{
    // Opened before the folder takes the file's place, so the dialog starts from a missing file,
    // which counts as no customers.
    ASSERT_NO_FATAL_FAILURE(Open());
    DravikAddCustomer(Customers("AddButton"));
    // Add alone does not count as a change; this edit is what leaves something to save.
    Edit(0, "Lund");
    // The user data folder cannot take the file: a folder stands in its place.
    fs::create_directories(DravikCustomerDbPath());
    SetAutoTestRunning(0);
    NoticeAnswerer answer("Ok");
    EXPECT_EQ(DravikSaveCustomers(Customers("SaveButton")), 0);
    EXPECT_TRUE(answer.Found());
    SetAutoTestRunning(1);
    EXPECT_TRUE(DravikCustomerListUnsaved());
    EXPECT_TRUE(Shows("SaveButton"));
    // Takes away the folder that stood in for the file; remove works on a folder only while it is
    // empty.
    fs::remove(DravikCustomerDbPath());
}

TEST_F(CustomerDialog, RemoveAndCancelLeaveTheFileAsItWas)
{
    Store(Names({"Berg", "Holm"}));
    ASSERT_NO_FATAL_FAILURE(Open());
    DravikSelectCustomerRow(Customers("CustomerSheet"), 0, 1);
    EXPECT_EQ(DravikRemoveCustomer(Customers("RemoveButton")), 0);
    EXPECT_EQ(ListNames(), (std::vector<std::string> {"Holm"}));
    // The selection does not move on to the neighbour, so everything that needs a customer is
    // disabled until another is picked.
    EXPECT_EQ(DravikSelectedCustomer(), -1);
    EXPECT_TRUE(Shows("SaveButton"));
    for (const char* name : {"RemoveButton", "UseButton", "CustomerDataSheet"})
        EXPECT_FALSE(Shows(name)) << name;
    // Cancel drops the working list without writing it. The removal existed only there, so the
    // next Open finds both customers again.
    EXPECT_EQ(DravikCancelCustomerDb(Customers("CancelButton")), 1);
    EXPECT_TRUE(DravikCustomerDialogList().empty());
    ZrPopupHide(Customers("Window"));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ListNames(), (std::vector<std::string> {"Berg", "Holm"}));
    EXPECT_FALSE(DravikCustomerListUnsaved());
}

TEST_F(CustomerDialog, UseFillsTheInfoFieldsButTheRecordWaitsForExecute)
{
    const fs::path picture = dir() / "Logo Nordhem.bmp";
    // Two bytes are enough, as the test compares the picture's path and not an image.
    std::ofstream(picture, std::ios::binary) << "BM";
    CustomerEntry nordhem =
        Entry({"Nordhem AB", "Hamngatan 4", "211 22 Exempelhamn", "Nordhem lager",
               "Lagerv\xe4gen 9", "212 33 Exempelhamn", "Eva Lind", "040-000 00 02"});
    // Set apart from the eight texts above, because the path is known only at run time.
    nordhem.text[kCustomerPicture] = picture.string();
    Store({nordhem});
    // A known earlier record makes it visible if Use wrote to the record instead of the fields.
    QuotationCustomer before;
    before.text[kCustomerName] = "Earlier customer";
    DravikSetQuotationCustomer(before);
    ASSERT_NO_FATAL_FAILURE(Open());
    DravikSearchCustomer("Nord");
    ASSERT_EQ(DravikSelectedCustomer(), 0);
    EXPECT_EQ(DravikUseCustomer(Customers("UseButton")), 1);
    // In the order of the customer texts, since the loop below pairs field i with text i.
    const char* fields[] = {
        "CustomerNameTF",          "CustomerAddressTF",         "CustomerAreaCodeTF",
        "CustomerDeliveryNameTF",  "CustomerDeliveryAddressTF", "CustomerDeliveryAreaCodeTF",
        "CustomerContactPersonTF", "CustomerReferencePhoneTF"};
    // The picture is not among these texts; it is checked separately below.
    for (int i = 0; i < kCustomerTextCount; ++i)
        EXPECT_EQ(Text(Info(fields[i])), nordhem.text[i]) << fields[i];
    // The picture becomes the other logo, kept as it was chosen.
    const auto* logo = reinterpret_cast<const char*>(GetPropOrNil(main_, &DravikProp::otherLogo));
    EXPECT_EQ(std::string(logo ? logo : ""), picture.string());
    EXPECT_EQ(std::string(GetPrefSTR("DravikMain", "DIBpath")), picture.string());
    EXPECT_TRUE(DravikCustomerDialogList().empty());
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerName], "Earlier customer");
    // Cancelled, the record stays; executed, it takes the fields.
    DravikCancelQuotationInfo(Info("CancelButton"));
    EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerName], "Earlier customer");
    // The second round repeats the choice after Cancel, so that Execute has filled fields to move
    // into the record.
    DravikOpenCustomerDbFromInfo(Info("CustomerDBButton"));
    DravikSearchCustomer("Nordhem AB");
    DravikUseCustomer(Customers("UseButton"));
    DravikExecuteQuotationInfo(Info("ExecuteButton"));
    for (int i = 0; i < kCustomerTextCount; ++i)
        EXPECT_EQ(DravikGetQuotationCustomer().text[i], nordhem.text[i]) << i;
}

// The file chooser the picture row opens, answered by the test.
std::string gChosen;
// The chooser is installed as a plain function pointer, so the test passes the answer in and the
// start folder out through these globals.
std::string gStartFolder;
char* ChooseForTest(char* path, ZrWidget, const strpseq*, int* filter, const char* folder,
                    FileDialogHook*)
{
    // Recorded before the answer is looked at, so a cancelled choice also leaves its start folder
    // here.
    gStartFolder = folder ? folder : "";
    // An empty answer plays the user's Cancel, which the caller sees as a null result.
    if (gChosen.empty()) return nullptr;
    *filter = 0;
    std::snprintf(path, kFileDialogPathSize, "%s", gChosen.c_str());
    return path;
}

TEST_F(CustomerDialog, APictureChosenForTheCustomerIsAChangeToSave)
{
    Store(Names({"Berg"}));
    PlatformDialogs dialogs {};
    // The other dialog hooks stay null from the empty initialisation; this test needs just the
    // open-file one.
    dialogs.chooseOpenFile = &ChooseForTest;
    SetPlatformDialogs(&dialogs);
    ASSERT_NO_FATAL_FAILURE(Open());
    DravikSelectCustomerRow(Customers("CustomerSheet"), 0, 1);
    // Cancelled: nothing changes.
    gChosen.clear();
    // Row 8 holds the picture, the ninth text; choosing that row opens the file chooser instead of
    // editing text.
    DravikSelectCustomerDataRow(Customers("CustomerDataSheet"), 1, 8);
    EXPECT_FALSE(DravikCustomerListUnsaved());
    // Neither this folder nor the file is created: the chosen path is taken over as it is.
    const fs::path picture = dir() / "pictures" / "Berg.bmp";
    gChosen = picture.string();
    DravikSelectCustomerDataRow(Customers("CustomerDataSheet"), 1, 8);
    EXPECT_EQ(DravikCustomerDialogList()[0].text[kCustomerPicture], picture.string());
    EXPECT_TRUE(DravikCustomerListUnsaved());
    EXPECT_TRUE(Shows("SaveButton"));
    EXPECT_FALSE(Shows("UseButton"));
    // The next choice starts in the picture's folder.
    DravikSelectCustomerDataRow(Customers("CustomerDataSheet"), 1, 8);
    EXPECT_EQ(fs::path(gStartFolder), picture.parent_path());
    // Another row chooses nothing.
    gStartFolder.clear();
    // The folder was cleared just before, so finding it still empty proves little by its value but
    // shows that the chooser left no start folder behind for row 3.
    DravikSelectCustomerDataRow(Customers("CustomerDataSheet"), 1, 3);
    EXPECT_EQ(gStartFolder, "");
}

}  // namespace

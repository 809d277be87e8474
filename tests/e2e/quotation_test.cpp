// The quotation in the planner probe with the tests' product units, at the dealers' level 20: an
// ExtraComponents opened by a double click takes two catalogue articles and a free row; the
// calculation dialog shows the groups and rows and copies them as text; a unit price typed in,
// a free text and a 10 % discount change the status line's price after the idle wait; a saved
// and reopened drawing keeps the price and the free text but not the discount; a rounding rule
// clicked changes the price; the price-list dialog opened from the calculation refuses a wrong
// password, DE27 prices the drawing in euros and the shipped workbook imports as a list named
// after its file once the user agreed to the loss of the lists it names; room mode lists the rooms
// round the units and the extra articles outside them; the customer dialog shows the chosen
// customer's picture and none for one without or whose file is gone. Pictures of the dialogs go to
// artifacts/quotation.
#include "tests/e2e/mainwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/e2e/quotation.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
using namespace quotation;

namespace {

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/quotation");

// The window's picture once it is drawn and stays so, under artifacts/quotation.
void Keep(HWND window, const std::string& name)
{
    fs::create_directories(kArtifacts);
    quotation::KeepStill(window, (kArtifacts / (name + ".bmp")).string());
}

// The drawing's articles at the shipped prices (SEK): the Q5 unit (2 gables of 365, 3 shelves of
// 129, 12 wall fixings in packs of 10 at 49), the Tiskel unit (a frame of 395, 2 boxes of 149)
// and the two gables the extra components add (195 and 245).
constexpr double kProducts = 2 * 365 + 3 * 129 + 2 * 49 + 395 + 2 * 149;
constexpr double kExtras = 195 + 245;

}  // namespace

TEST(QuotationE2E, ExtrasCalculationPricesAndTheSavedDrawing)
{
    // The quotation information chose Swedish to print in.
    Quotation q({"products", "level20"}, "", "", Record("DravikMain", "PrintLanguage", "swedish"));
    ASSERT_TRUE(q.Run().Ready());
    std::map<std::string, POINT> at = q.Products();
    // Both units and the extra components stand in the drawing before anything is priced.
    for (const char* kind : {"TestQ5Unit", "TestTiskelUnit", "ExtraComponents"})
        ASSERT_EQ(at.count(kind), 1u)
            << kind << " not placed:\n"
            << harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\products-placed.txt");
    EXPECT_TRUE(q.WaitForPrice(Rounded(kProducts))) << q.PriceText();

    // The extra components' dialog by a double click: two catalogue gables and a free row.
    planner::PointTo(at["ExtraComponents"].x, at["ExtraComponents"].y);
    harness::MouseClickAt(at["ExtraComponents"].x, at["ExtraComponents"].y);
    Sleep(100);
    harness::MouseClickAt(at["ExtraComponents"].x, at["ExtraComponents"].y);
    HWND extras = WaitForShownPopup(q.Run().Process().pid, "Extra articles", kSlowMs);
    ASSERT_NE(extras, nullptr) << "a double click opened no extra articles";
    HWND catalogue = Quotation::Sheet(extras, 0), chosen = Quotation::Sheet(extras, 1);
    ASSERT_NE(chosen, nullptr);
    HWND add = harness::VisibleWithText(extras, "Button", "Add");
    ASSERT_NE(add, nullptr);
    // Each row shows in the chosen sheet before the next step, and what its button left to do.
    auto addedBy = [&](HWND button) {
        const harness::Capture was = planner::Painted(chosen);
        harness::MouseClickCentre(button);
        EXPECT_TRUE(
            WaitUntil([&] { return planner::Painted(chosen).pixels != was.pixels; }, kSlowMs))
            << "no new row";
    };
    for (int row : {2, 3}) {
        POINT p {kExtraColumnX[1] + 20, RowY(row)};
        ClientToScreen(catalogue, &p);
        planner::ClickAt(p);
        addedBy(add);
    }
    addedBy(harness::VisibleWithText(extras, "Button", "New row"));
    // The free row sorts first: its number, text and amount typed in.
    ASSERT_TRUE(q.Type(chosen, kExtraColumnX[1] + 20, RowY(1), "K-100"));
    ASSERT_TRUE(q.Type(chosen, kExtraColumnX[2] + 20, RowY(1), "Assembly"));
    ASSERT_TRUE(q.Type(chosen, kExtraColumnX[3] + 20, RowY(1), "2"));
    Keep(extras, "extra-articles");
    harness::MouseClickCentre(harness::VisibleWithText(extras, "Button", "Close"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(extras); }));
    EXPECT_TRUE(q.WaitForPrice(Rounded(kProducts + kExtras))) << q.PriceText();

    // The calculation: its groups and rows, copied.
    HWND calc = q.OpenCalc();
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    HWND sheet = Quotation::Sheet(calc, 0), totals = Quotation::Sheet(calc, 1);
    ASSERT_NE(totals, nullptr);
    std::string copied = q.Copy(sheet);
    // Opening builds the rows in the print language (Swedish, chosen): its headings; the articles
    // have no Swedish texts. The sheet's own texts are the screen's.
    EXPECT_EQ(copied.substr(0, copied.find("\t\r\n4\t")),
              "\tArticle\tDescription\tAmount\tUnit price\tNote\tTotal\t\r\n"
              "1\t \tQ5 tr\xE5"
              "dhyllor\t \t \t \t \t\r\n"
              "2\t401.200.15\tGable 35x200 cm, white \t2\t365.00\t\t730.00\t\r\n"
              "3\t402.060.21\tWire shelf 60x35 cm \t3\t129.00\t\t387.00")
        << copied;
    // The extra articles' descriptions end in the blank before their (empty) extra text.
    for (const char* part :
         {"Tiskel hyllor", "Till\xE4ggsartiklar", "K-100\tAssembly  \t2\tNo price",
          "401.090.15\tGable 35x90 cm, white  \t1\t195.00"})
        EXPECT_NE(copied.find(part), std::string::npos) << part << " in\n" << copied;
    const int frame = Quotation::RowOf(copied, "421.060.31");
    ASSERT_GT(frame, 0) << copied;
    Keep(calc, "calculation");

    // A unit price for the Tiskel frame and a free text; the price follows after the idle wait.
    ASSERT_TRUE(q.Type(sheet, kColumnX[4] + 20, RowY(frame), "500"));
    EXPECT_TRUE(q.WaitForPrice(Rounded(kProducts + kExtras - 395 + 500))) << q.PriceText();
    ASSERT_TRUE(q.Type(sheet, kColumnX[5] + 20, RowY(frame), "Montage inklusive"));
    copied = q.Copy(sheet);
    EXPECT_NE(copied.find("421.060.31\tTiskel frame 60x60 cm, white \t1\t500.00\tMontage \t500.00"),
              std::string::npos)
        << copied;
    // The recalculation while the sheet shows builds the rows in its print language again.
    EXPECT_NE(copied.find("Tiskel hyllor"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("Tiskel shelving"), std::string::npos) << copied;
    // A discount of 10 % at this level.
    ASSERT_TRUE(q.Type(totals, 4 + 200 + 6 + 20, RowY(1), "10"));
    EXPECT_TRUE(q.WaitForPrice(Rounded((kProducts + kExtras + 105) * 0.9))) << q.PriceText();
    Keep(calc, "calculation-discount");
    // Visible cells: the header row and the rows in view.
    const std::string visible = q.Copy(sheet, "Copy visible cells");
    EXPECT_EQ(visible.rfind("\tArticle\tDescription", 0), 0u) << visible;

    // Saved and opened again: the price and the free text stay, the discount does not.
    const std::string drawing = q.Run().Sandbox().Dir() + "\\quotation.zr";
    harness::MouseClickCentre(harness::VisibleWithText(calc, "Button", "Close"));
    ASSERT_TRUE(q.Run().SaveAs(drawing));
    EXPECT_EQ(harness::CloseAndWait(q.Run().Process(), q.Run().Window()), 0u);

    const std::string kept = fs::temp_directory_path().string() + "\\quotation-reopened.zr";
    fs::copy_file(drawing, kept, fs::copy_options::overwrite_existing);
    Quotation again({"level20", "roundtable"}, kept);
    ASSERT_TRUE(again.Run().Ready());
    const double reopened = kProducts + kExtras + 105;
    EXPECT_TRUE(again.WaitForPrice(Rounded(reopened))) << again.PriceText();
    // The rounding rule of the third range clicked to "Nearest": 2453 rounds down to 2450.
    HWND rounding = WaitForShownPopup(again.Run().Process().pid, "Price rounding", kSlowMs);
    ASSERT_NE(rounding, nullptr);
    Keep(rounding, "rounding");
    HWND rules = Quotation::Sheet(rounding, 0);
    POINT nearest {4 + 80 + 6 + 40 + 6 + 40 + 6 + 15, RowY(3)};
    ClientToScreen(rules, &nearest);
    planner::ClickAt(nearest);
    EXPECT_TRUE(again.WaitForPrice(std::floor(reopened / 10) * 10)) << again.PriceText();
    harness::MouseClickCentre(harness::VisibleWithText(rounding, "Button", "Close"));
    HWND calc2 = again.OpenCalc();
    ASSERT_NE(calc2, nullptr);
    copied = again.Copy(Quotation::Sheet(calc2, 0));
    EXPECT_NE(copied.find("\t500.00\tMontage \t500.00"), std::string::npos) << copied;
    fs::remove(kept);

    // The price lists from the calculation: a wrong password is refused, DE27 prices in euros.
    harness::MouseClickCentre(harness::VisibleWithText(calc2, "Button", "Price list..."));
    HWND lists = WaitForShownPopup(again.Run().Process().pid, "Price list", kSlowMs);
    ASSERT_NE(lists, nullptr) << "the price-list button opened nothing";
    Keep(lists, "price-list");
    HWND box = harness::FindChild(lists, "ComboBox");
    ASSERT_NE(box, nullptr);
    // An entry chosen with the arrow keys, as a user does.
    auto choose = [&](const char* label) {
        const LRESULT at = SendMessageA(box, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(label));
        if (at == CB_ERR) return false;
        for (int i = 0; i < 20 && SendMessageA(box, CB_GETCURSEL, 0, 0) != at; ++i) {
            const LRESULT before = SendMessageA(box, CB_GETCURSEL, 0, 0);
            harness::PostKey(box, before < at ? VK_DOWN : VK_UP);
            WaitUntil([&] { return SendMessageA(box, CB_GETCURSEL, 0, 0) != before; }, 1000);
        }
        return SendMessageA(box, CB_GETCURSEL, 0, 0) == at;
    };
    ASSERT_TRUE(choose("Dealers 2027 (SEK, no VAT)"));
    // The chosen list's password field opens once the dialog has taken the choice.
    HWND password = nullptr;
    WaitUntil(
        [&] {
            for (HWND edit : harness::Descendants(lists, "Edit"))
                if (IsWindowEnabled(edit) && (GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD))
                    password = edit;
            return password != nullptr;
        },
        kSlowMs);
    ASSERT_NE(password, nullptr);
    harness::PostText(password, "guess");
    harness::MouseClickCentre(harness::VisibleWithText(lists, "Button", "OK"));
    HWND notice = harness::WaitForDialog(again.Run().Process(), kSlowMs);
    ASSERT_NE(notice, nullptr) << "a wrong password was taken";
    EXPECT_NE(harness::DescendantWithText(notice, nullptr,
                                          "The password of this price list is not correct."),
              nullptr);
    harness::ClickButton(notice, "OK");
    ASSERT_TRUE(choose("Deutschland 2027 (EUR)"));
    harness::MouseClickCentre(harness::VisibleWithText(lists, "Button", "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(lists); }));
    // In euros: 19 % VAT on the price without the Swedish 25 %, at 11.2 SEK to the euro; the
    // entered price stays.
    const double euros = (reopened - 500) / 1.25 / 11.2 * 1.19 + 500;
    EXPECT_TRUE(WaitUntil(
        [&] {
            double shown = 0;
            return std::sscanf(again.PriceText().c_str(), "Price: %lf", &shown) == 1 &&
                   std::fabs(shown - euros) <= 10;
        },
        kSlowMs))
        << again.PriceText() << " (about " << euros << ")";

    // The import of this level: the shipped workbook becomes the list named after its file.
    harness::MouseClickCentre(harness::VisibleWithText(calc2, "Button", "Price list..."));
    lists = WaitForShownPopup(again.Run().Process().pid, "Price list", kSlowMs);
    ASSERT_NE(lists, nullptr);
    box = harness::FindChild(lists, "ComboBox");
    HWND sheetPath = nullptr;
    for (HWND edit : harness::VisibleDescendants(lists, "Edit"))
        if (!(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD) && GetParent(edit) != box)
            sheetPath = edit;
    ASSERT_NE(sheetPath, nullptr) << "level 20 offers no import";
    const std::string workbook = again.Run().Sandbox().Dir() + "\\zrdat\\DravikPrices2027.xls";
    SendMessageA(sheetPath, WM_SETTEXT, 0, LPARAM(workbook.c_str()));
    harness::MouseClickCentre(harness::VisibleWithText(lists, "Button", "Import"));
    // The import keeps only its own list: it names the lists it removes, as the list shows
    // them, and starts once the user agreed.
    HWND question = harness::WaitForDialogWithButton(again.Run().Process(), "Yes");
    ASSERT_NE(question, nullptr) << "the import did not ask before replacing the lists";
    for (const char* shown : {"Deutschland 2027 (EUR)", "Dealers 2027 (SEK, no VAT)"})
        EXPECT_NE(harness::DialogStaticText(question).find(shown), std::string::npos)
            << harness::DialogStaticText(question);
    ASSERT_TRUE(harness::ClickDialogButton(question, "Yes"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return SendMessageA(box, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("DravikPrices2027")) !=
                   CB_ERR;
        },
        kSlowMs))
        << "the imported list is not offered";
    Keep(lists, "price-list-imported");
    harness::MouseClickCentre(harness::VisibleWithText(lists, "Button", "Cancel"));
    EXPECT_EQ(planner::CloseWithoutSaving(again.Run().Process(), again.Run().Window()), 0u);
}

TEST(QuotationE2E, RoomModeListsTheRoomsAndWhatStandsOutside)
{
    Quotation q({"products", "rooms", "level20"});
    ASSERT_TRUE(q.Run().Ready());
    ASSERT_EQ(q.Products().size(), 3u);
    HWND calc = q.OpenCalc();
    ASSERT_NE(calc, nullptr);
    HWND rooms = harness::VisibleWithText(calc, "Button", "By room");
    ASSERT_NE(rooms, nullptr);
    ASSERT_TRUE(IsWindowEnabled(rooms)) << "level 20 may choose the list mode";
    harness::MouseClickCentre(rooms);
    HWND sheet = Quotation::Sheet(calc, 0);
    std::string copied;
    EXPECT_TRUE(WaitUntil(
        [&] { return (copied = q.Copy(sheet)).find("Not in any room") != std::string::npos; },
        kSlowMs))
        << copied;
    // Each unit in its room under the room's heading (the level's header "Room", the number and
    // the name), the rooms in their order; the extra components stand outside every room and
    // list nothing yet.
    EXPECT_EQ(copied.substr(copied.find("\r\n") + 2),
              "1\t \tRoom  1, Kitchen\t \t \t \t \t\r\n"
              "2\t \tQ5 wire shelving\t \t \t \t \t\r\n"
              "3\t401.200.15\tGable 35x200 cm, white \t2\t365.00\t\t730.00\t\r\n"
              "4\t402.060.21\tWire shelf 60x35 cm \t3\t129.00\t\t387.00\t\r\n"
              "5\t409.000.05\tWall fixings, 10 pieces \t2\t49.00\t\t98.00\t\r\n"
              "6\t \tRoom  2, Hall\t \t \t \t \t\r\n"
              "7\t \tTiskel shelving\t \t \t \t \t\r\n"
              "8\t421.060.31\tTiskel frame 60x60 cm, white \t1\t395.00\t\t395.00\t\r\n"
              "9\t423.030.31\tTiskel box 30x30 cm, grey \t2\t149.00\t\t298.00\t\r\n"
              "10\t \tNot in any room\t \t \t \t \t\r\n");
    Keep(calc, "calculation-rooms");
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

namespace {

// A text of the customer file, as its writer quotes it.
std::string DbText(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The customer file of these customers: name, address, area code and picture.
std::string CustomerFile(const std::vector<std::vector<std::string>>& customers)
{
    std::string file = "/DravikMain\n@VERSION 100\n\n((TABLE CustomerTable)\n (SCHEMA (";
    for (const char* column : {"code", "cust1", "cust2", "cust3", "deliv1", "deliv2", "deliv3",
                               "contact", "phone", "icon"})
        file += std::string("(STR ") + column + " (visible false))\n";
    file += "))\n (SIZE " + std::to_string(customers.size()) + ")\n (TUPLES\n";
    for (const auto& c : customers)
        file += "  (" + DbText(c[0] + "_" + c[1] + "_" + c[2]) + " " + DbText(c[0]) + " " +
                DbText(c[1]) + " " + DbText(c[2]) + " \"\" \"\" \"\" \"\" \"\" " + DbText(c[3]) +
                ")\n";
    return file + "))\n";
}

// The box of the pure red pixels, empty (right < left) when there are none.
RECT RedBox(const harness::Capture& c)
{
    RECT box {c.width, c.height, -1, -1};
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
            if (harness::NearColour(c.At(x, y), 0xE01010, 40))
                box = RECT {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                            std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
    return box;
}

}  // namespace

// The customer dialog from Company > Quotation information...: the chosen customer's picture
// (a red BMP of 120 by 60) fills the picture cell whole, its proportions kept; a customer without
// a picture shows none, one whose picture file is gone shows none and the dialog goes on.
TEST(QuotationE2E, TheCustomerDialogShowsTheChosenCustomersPicture)
{
    Quotation q({"level20"});
    ASSERT_TRUE(q.Run().Ready());
    const DWORD pid = q.Run().Process().pid;
    const std::string dir = q.Run().Sandbox().UserDataDir();
    harness::Capture red;
    red.width = 120;
    red.height = 60;
    red.pixels.assign(size_t(red.width) * red.height, 0xE01010);
    ASSERT_TRUE(harness::SaveBmp(red, dir + "\\Shelf Picture.bmp"));
    {
        std::ofstream db(dir + "\\customer.db", std::ios::binary);
        db << CustomerFile(
            {{"Alm Interi\xF6r AB", "Storgatan 1", "111 11 Exempelby", dir + "\\Shelf Picture.bmp"},
             {"Berg Bygg", "Hamnv\xE4gen 2", "222 22 Exempelby", ""},
             {"Cederlund Hem", "Torget 3", "333 33 Exempelby", dir + "\\gone.bmp"}});
    }

    q.Run().Focus();
    ASSERT_TRUE(q.Run().OpenMenu('C'));
    ASSERT_TRUE(harness::HighlightMenuEntry(q.Run().Window(), "&Quotation information..."));
    Press(VK_RETURN);
    HWND info = WaitForShownPopup(pid, "Quotation information", kSlowMs);
    ASSERT_NE(info, nullptr) << "the quotation information did not open";
    HWND button = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        button = harness::VisibleWithText(info, "Button", "Customers...");
        return button && IsWindowEnabled(button);
    }));
    harness::MouseClickCentre(button);
    HWND customers = WaitForShownPopup(pid, "Customers", kSlowMs);
    ASSERT_NE(customers, nullptr) << "the customer dialog did not open";
    // The list is the lower sheet at the left, the customer's data the one at the right.
    std::vector<HWND> sheets = harness::VisibleDescendants(customers, "zr-sheet");
    ASSERT_EQ(sheets.size(), 3u);
    std::sort(sheets.begin(), sheets.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left != rb.left ? ra.left < rb.left : ra.top > rb.top;
    });
    HWND list = sheets[0], data = sheets[2];
    // A row clicked once the pointer has left the last row's tooltip and nothing stands over it.
    auto choose = [&](int row) {
        POINT head {60, 10}, p {60, 20 * row + 10};
        ClientToScreen(list, &head);
        ClientToScreen(list, &p);
        planner::PointTo(head.x, head.y);
        EXPECT_TRUE(WaitUntil([&] { return WindowFromPoint(p) == list; }, 10000))
            << "something stands over row " << row;
        planner::ClickAt(p);
    };
    auto empty = [](const RECT& r) { return r.right < r.left; };

    choose(1);
    RECT box {};
    harness::Capture shot = harness::CaptureWhen(
        data,
        [&](const harness::Capture& c) {
            box = RedBox(c);
            return !empty(box) && box.right - box.left > 150;
        },
        15000);
    fs::create_directories(kArtifacts);
    harness::SaveShot(harness::CaptureWindow(customers),
                      (kArtifacts / "customer-picture.bmp").string());
    ASSERT_FALSE(empty(box)) << "the customer's picture is not shown";
    // 120 x 60 fitted into 200 x 84: 168 x 84, whole and undistorted, in the lower part of the
    // sheet (the picture row is its last).
    EXPECT_NEAR(box.right - box.left + 1, 168, 4);
    EXPECT_NEAR(box.bottom - box.top + 1, 84, 4);
    EXPECT_GT(box.top, shot.height / 2);

    for (int row : {2, 3}) {
        choose(row);
        shot = harness::CaptureWhen(
            data, [&](const harness::Capture& c) { return empty(RedBox(c)); }, 15000);
        harness::SaveShot(
            harness::CaptureWindow(customers),
            (kArtifacts / ("customer-picture-" + std::to_string(row) + ".bmp")).string());
        EXPECT_TRUE(empty(RedBox(shot))) << "customer " << row << " shows a picture";
    }
    // The missing picture broke nothing: the first customer's shows again.
    choose(1);
    shot = harness::CaptureWhen(
        data, [&](const harness::Capture& c) { return !empty(RedBox(c)); }, 15000);
    EXPECT_FALSE(empty(RedBox(shot))) << "the dialog stopped drawing after the missing picture";
    harness::MouseClickCentre(harness::VisibleWithText(customers, "Button", "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(customers); }));
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

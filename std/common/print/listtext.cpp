// The list text file and the print test.
#include "std/common/print/listtext.h"

#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/print/shelfmeter.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/mtrlist.h"

// Writes the calculation list as tab-separated text and prints a plain test table of the same rows
// on the console. A save passes from SaveListTextCommand, which asks for the path, to
// WriteListFile, which checks access and loads the language, and on to SaveListText, which gathers
// the rows and replaces the file. WriteListText and PrintTest read the shared calculation list and
// shelf-meter table without filling them, so ClearShelfMeters and GatherCalcList must have run
// before. Column switches come from the stored settings record.
ZR_SOURCE_NAME("std/common/print/save");

namespace {

// Record positions of the column switches.
enum {
    // These index the settings record's shown array and must keep its order, the same as in
    // listdata.cpp; the order of the written columns is set by kOrder.
    kSupplier,
    kCategory,
    kReference,
    kDescription,
    kQuantity,
    kAtPrice,
    kDiscount,
    kPrice,
    kTotPrice,
    kTotDiscount,
    kInstallation,
    kDelivery,
    kPriceExcl,
    kVat,
    kEndPrice
};

// Counts the tests printed since the program started; nothing here resets it.
int32_t gPrintTests = 0;

// The file's line ends are CR LF whatever the stream's mode; the console gets the text as it is.
void Put(FILE* file, const std::string& text)
{
    if (file == stdout || file == stderr) {
        zprintf("%s", text.c_str());
        return;
    }
    for (char c : text) {
        // Callers pass bare line feeds; a carriage return already in the text would be doubled in
        // the file.
        if (c == '\n') fputc('\r', file);
        fputc(c, file);
    }
}

// A field keeps its column: tabs and line breaks inside it become blanks.
std::string Field(const char* text)
{
    std::string out = text ? text : "";
    // Each character is replaced one for one, so a CR LF pair inside a note becomes two blanks and
    // the length stays the same.
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string Decimal(double x, int decimals)
{
    char buffer[128];
    SPrintDecimal(buffer, x, 0, 0, decimals);
    return buffer;
}

std::string Label(const char* key) { return Field(GetRs("StdCommon", key)); }

struct Columns {
    const MaterialListSettings* settings;
    // A null record switches every column off, so callers need not test for it.
    bool On(int32_t column) const { return settings && settings->shown[column] != 0; }
};

// Adds a column's text to the line, a tab before every one but the first.
void Column(std::string& line, bool& first, const std::string& text)
{
    // A flag is used because an empty line does not mean that no column was added: a repeated
    // category is an empty first column and still needs its tab after it.
    if (!first) line += '\t';
    line += text;
    first = false;
}

// The column order of the file. The titles in Header follow it position by position, so a change
// here must be made there as well.
const int32_t kOrder[] = {kCategory,  kDescription, kQuantity, kSupplier,
                          kReference, kAtPrice,     kDiscount, kPrice};

std::string Header(const Columns& columns)
{
    static const char* const kTitles[] = {
        "Category",         "Description", "Amount",        "Supplier",
        "ProductReference", "aPrice",      "DiscountShort", "Price"};
    std::string line;
    bool first = true;
    for (size_t i = 0; i < sizeof kOrder / sizeof kOrder[0]; i++)
        if (columns.On(kOrder[i])) Column(line, first, Label(kTitles[i]));
    // With no column switched on this is still a line, only an empty one.
    return line + "\n";
}

std::string MetreLines()
{
    std::string out;
    if (const ShelfMeterTable* table = GetShelfMeters())
        for (const auto& entry : *table) {
            char line[400];
            mSafeSPrintf(line, "%s = %d mm\n", Label(entry.first.c_str()).c_str(),
                         static_cast<int>(entry.second));
            out += line;
        }
    return out;
}

std::string Rows(const Columns& columns)
{
    std::string out;
    // The starting value differs from an ordinary category and from an empty one, so the first row
    // counts as the start of a group.
    std::string previous = "---";
    for (int32_t i = 0; i < CountCalcRows(); i++) {
        const CalcRow* row = GetCalcRow(i);
        std::string line;
        bool first = true;
        for (int32_t column : kOrder) {
            if (!columns.On(column)) continue;
            std::string text;
            switch (column) {
            case kCategory:
                // The row's category starts a group; the text shown is the user's own category
                // when given, else the looked-up one, as the description column does.
                if (row->category != previous) {
                    char category[300];
                    mSafeSPrintf(category, "%s", GetCalcRowCategory(row).c_str());
                    text = category;
                }
                // Only the row before is remembered: categories A, A, B print as A, blank, B,
                // while A, B, A prints all three. The list is not sorted here.
                previous = row->category;
                break;
            case kDescription: {
                // The size limits description and note together to 1049 characters; the amount
                // below is limited to 49.
                char description[1050];
                mSafeSPrintf(description, "%s %s", GetCalcRowDescription(row).c_str(),
                             row->note.c_str());
                text = description;
                break;
            }
            case kQuantity: {
                char amount[50];
                mSafeSPrintf(amount, "%s %s", Decimal(row->quantity, 1).c_str(), row->unit.c_str());
                text = amount;
                break;
            }
            case kSupplier:
                text = GetCalcRowSupplier(row);
                break;
            case kReference:
                text = GetCalcRowReference(row);
                break;
            case kAtPrice:
                text = Decimal(GetCalcRowPrice(row), 2);
                break;
            case kDiscount:
                text = Decimal(GetCalcRowDiscount(row), 1);
                break;
            case kPrice:
                text = Decimal(GetCalcRowTotal(row), 2);
                break;
            default:
                break;
            }
            // The column is added even when its text is empty, otherwise the later fields would
            // slide under the wrong titles. Field also removes tabs that came in with names or
            // notes.
            Column(line, first, Field(text.c_str()));
        }
        out += line + "\n";
    }
    // The shelf-meter lines follow the rows directly and do not depend on the column switches.
    return out + MetreLines();
}

std::string Totals(const Columns& columns)
{
    struct Total {
        int32_t column;
        const char* label;
        // Holding the function instead of its result means that a total is computed only when its
        // column is on.
        double (*value)();
    };
    const Total totals[] = {{kTotPrice, "TotalPriceLabel", &GetCalcSum},
                            {kTotDiscount, "DiscountShortLabel", &GetTotalDiscount},
                            {kInstallation, "InstallationLabel", &GetTotalInstallation},
                            {kDelivery, "DeliveryLabel", &GetTotalDelivery},
                            {kPriceExcl, "PriceExcVATLabel", &GetCalcPriceExclVAT},
                            {kVat, "VAT", &GetTotalVAT},
                            {kEndPrice, "FinalPriceLabel", &GetCalcFinalPrice}};
    // The blank lines before and after the totals are written even when no total is shown.
    std::string out = "\n";
    for (const Total& t : totals)
        if (columns.On(t.column)) out += Label(t.label) + "\t" + Decimal(t.value(), 2) + "\n";
    return out + "\n";
}

void CantOpen(const char* path)
{
    // Used for a failed write or replacement as well as a failed open. The path shown is the one
    // the user chose, not the temporary name.
    char text[300];
    mSafeSPrintf(text, "%s %s\n", GetRs("StdCommon", "PrintCantOpenTxtFileError"), path);
    ZrDoNoticeText("StdCommon", nullptr, text, kNoticeIconWarning, 1, "Continue", "_nil", "_nil");
}

// ---- The print test ----

void PrintTestLine(const char* amount, const char* category, const char* description)
{
    // The category is printed first although it is the second parameter. The widths are minimums,
    // so a longer text pushes the rest of its line to the right.
    zprintf("%-10s %-6s %s\n", category, amount, description);
}

void PrintTestRule() { zprintf("%s\n", std::string(59, '-').c_str()); }

}  // namespace

void PrintTest()
{
    zprintf("\nTest: %d\n", static_cast<int>(++gPrintTests));
    PrintTestLine("Amount", "Category", "Description");
    PrintTestRule();
    std::string previous = "---";
    for (int32_t i = 0; i < CountCalcRows(); i++) {
        const CalcRow* row = GetCalcRow(i);
        char amount[20], description[500];
        mSafeSPrintfAt("std/common/print/test", 32, amount, sizeof amount, "%s %s",
                       Decimal(row->quantity, 1).c_str(), row->unit.c_str());
        // The row's own description is printed here, whereas the file gets the one from
        // GetCalcRowDescription.
        mSafeSPrintfAt("std/common/print/test", 33, description, sizeof description, "%s %s",
                       row->description.c_str(), row->note.c_str());
        const bool starts = row->category != previous;
        previous = row->category;
        PrintTestLine(amount, starts ? row->category.c_str() : "", description);
    }
    zprintf("%s", MetreLines().c_str());
    PrintTestRule();
}

void WriteListText(FILE* file)
{
    PkgObject* pkg = GetPkg("StdCommon");
    // Without the package there are no settings, and the text shrinks to blank lines and any
    // shelf-meter totals.
    WriteListTextWith(file, pkg ? reinterpret_cast<const MaterialListSettings*>(
                                      GetObjPropOrNil(pkg, &StdCommonProp::MaterialListSettings))
                                : nullptr);
}

void WriteListTextWith(FILE* file, const MaterialListSettings* settings)
{
    Columns columns {settings};
    Put(file, Header(columns));
    Put(file, Rows(columns));
    Put(file, Totals(columns));
}

int32_t SaveListText(PkgObject*, const char* path)
{
    if (!path || !*path) return 0;
    // Written beside the old file and moved over it: a failed save leaves the old list.
    const std::string temp = std::string(path) + ".new";
    // Binary mode matters because Put writes the carriage returns itself; a text stream on Windows
    // would add a second one.
    FILE* file = FOpen(temp.c_str(), "wb", "rw-");
    if (!file) {
        CantOpen(path);
        return 0;
    }
    ClearShelfMeters();
    GatherCalcList(0);
    // An empty list is not an error: the new file stays empty, replaces the old one, and the
    // result is 1.
    if (CountCalcRows() > 0) WriteListText(file);
    // The error state has to be read before the close, after which the stream may no longer be
    // used.
    const bool failed = ferror(file) != 0;
    if (FClose(file) != 0 || failed) {
        RemoveFile(temp.c_str());
        CantOpen(path);
        return 0;
    }
    char from[kPathBufSize], to[kPathBufSize];
    mSafeStrCpy(from, MakeAbsolutePath(temp.c_str()));
    mSafeStrCpy(to, MakeAbsolutePath(path));
    // Until this succeeds the old list is untouched; on failure only the new file is removed.
    if (!ZrReplaceFile(from, to)) {
        RemoveFile(temp.c_str());
        CantOpen(path);
        return 0;
    }
    return 1;
}

int32_t WriteListFile(const char* path, ZrWidget owner)
{
    if (!path || !*path) return 0;
    if (FileExists(path)) {
        // Opening with "r+" tests for write access without truncating, so the existing list
        // survives the test. A path that does not exist yet skips it.
        if (FILE* file = FOpen(path, "r+", "rw-")) {
            FClose(file);
        } else {
            ZrDoNoticeRsCaption("StdCommon", owner, "SaveAs", "NotAllowedToWriteToFile",
                                kNoticeIconStop, 1, "Ok", nullptr, nullptr);
            return 0;
        }
    }
    // The name is copied so that the load and the matching unload get the same one.
    const std::string language = GetRsLanguage() ? GetRsLanguage() : "";
    LoadRsLanguage(language.c_str());
    const int32_t written = SaveListText(GetPkg("StdCommon"), path);
    UnloadRsLanguage(language.c_str());
    MinimizeRsLangStrings();
    return written;
}

int32_t SaveListTextCommand(ZrWidget owner)
{
    std::string stored = GetPrefSTR("StdCommon", "MaterialListFileName");
    if (stored.size() > 499) stored.resize(499);
    char folder[kComDialPathSize];
    char path[kComDialPathSize];
    // The last file's folder and name are offered again only while that file can still be read;
    // otherwise the dialog starts in the home folder with "list.txt".
    if (!stored.empty() && CanReadFile(stored.c_str())) {
        ModifyFileName(folder, stored.c_str(), "h");
        ModifyFileName(path, stored.c_str(), "t");
    } else {
        mSafeStrCpy(folder, GetHomeDir());
        mSafeStrCpy(path, "list.txt");
    }
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, GetRs("StdCommon", "FilterText"), const_cast<char*>("*.txt"));
    AppendStrPSeq(filters, GetRs("ZR", "FilterAll"), const_cast<char*>("*.*"));
    int filterIndex = 1;
    const bool chosen =
        ZrChooseWritableSaveFile(path, owner, filters, &filterIndex, "txt", folder, 1) != nullptr;
    // The filters are released before the cancel test, so both ways out free them.
    DeleteStrPSeq(filters);
    if (!chosen) return 0;
    const int32_t written = WriteListFile(path, owner);
    // The path is remembered even when the write failed, but a cancelled dialog leaves the stored
    // one alone.
    PutPrefSTR("StdCommon", "MaterialListFileName", path);
    SavePrefs();
    return written;
}

void RunPrintTest(PkgObject*)
{
    const std::string language = GetRsLanguage() ? GetRsLanguage() : "";
    LoadRsLanguage(language.c_str());
    // Kept from before SetRsLanguage, so that the language and its settings can be put back after
    // the test.
    const std::string saved = GetRsLanguage() ? GetRsLanguage() : "";
    SetRsLanguage(language.c_str());
    LoadLanguageSettings(language.c_str());
    ClearShelfMeters();
    GatherCalcList(0);
    // An empty list prints nothing and does not raise the test count.
    if (CountCalcRows() > 0) PrintTest();
    // The earlier language is made current again before the one loaded for the test is unloaded.
    SetRsLanguage(saved.c_str());
    LoadLanguageSettings(saved.c_str());
    UnloadRsLanguage(language.c_str());
    MinimizeRsLangStrings();
}

int32_t GetPrintTestCount() { return gPrintTests; }

// The price-list import through velkmso.dll with its progress popup.
#include "dravik/main/pricelistimport.h"

#include <cstring>
#include <memory>
#include <string>

#include "dravik/main/pricelist.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/dbms/compiled.h"
#include "kernel/dbms/dbms.h"

// Turns a spreadsheet into a new price-list database through a chain of steps, each of which
// answers a status and ends the chain unless it is done. The steps write to a file beside the
// current database, and a single replacement at the end puts it in use, so every earlier exit
// leaves the current lists alone. The steps hand the database on through the file: each one opens
// it, changes it and writes it before the next begins. Reading the sheet goes through a connection
// object that closes itself on early returns.
ZR_SOURCE_NAME("dravik/main/pricelistimport");

namespace {

// Sheet rows past this one are not read; with row 1 as the header, at most 2999 articles come in.
constexpr int32_t kLastRow = 3000;
constexpr const char kImportedList[] = "DRV";
constexpr const char kImportedCurrency[] = "18";
void (*gStepHook)(int32_t) = nullptr;

// The steps return from many places; these owners free sequences and databases on each of those
// paths.
struct SeqFree {
    void operator()(strseq* s) const { DeleteStrSeq(s); }
};
using SeqPtr = std::unique_ptr<strseq, SeqFree>;
struct DbFree {
    void operator()(DBMSDatabase* database) const { DBMSDeleteDb(database); }
};
using DbPtr = std::unique_ptr<DBMSDatabase, DbFree>;

// One step of the popup: its status line and percentage; false once the user pressed Cancel.
bool Step(const char* statusKey, int32_t percent)
{
    ZrSetProgressText(GetRs("DravikMain", statusKey));
    ZrSetProgress(percent);
    // The hook hears of a step even when that step turns out to be cancelled.
    if (gStepHook) gStepHook(percent);
    ZrProgressPump();
    // Asked after the pump, so a click on Cancel handled there already counts for this step.
    return !ZrWasProgressCancelled();
}

// The label of the imported list: the file's name without folder and extension.
std::string SheetLabel(const char* sheetPath)
{
    char name[260];
    ModifyFileName(name, sheetPath, "tr");
    // A file "Spring.xls" gives the label "Spring"; the fixed text stands in when no name is left.
    return *name ? name : "EURO";
}

// Two columns of one sheet: the same index is the same sheet row, and the prices may end sooner
// than the articles.
struct Sheet {
    SeqPtr articles {NewStrSeq(64)};
    SeqPtr prices {NewStrSeq(64)};
};

PriceImportStatus ReadSheet(const char* sheetPath, Sheet* sheet)
{
    CVelkMsoExcel excel;
    if (!excel.HasImportEntries()) return kPriceImportNoLibrary;
    if (!excel.started_) excel.Start(1, 0);
    if (!excel.started_) return kPriceImportNoLibrary;
    // The columns are read only if the workbook was accepted; any failure here ends as a bad
    // sheet.
    bool read = excel.SetCurrentWorkbook(sheetPath) &&
                excel.ReadColumn("A", sheet->articles.get(), 1, kLastRow);
    // Returns with the connection still open; the destructor of excel ends it.
    if (read && !Step("WorkingOnPriceList1", 28)) return kPriceImportCancelled;
    read = read && excel.ReadColumn("C", sheet->prices.get(), 1, kLastRow);
    // Ended before the next popup step, on success and on a failed read alike, so the spreadsheet
    // is not held while the database is filled.
    excel.End();
    if (!read) return kPriceImportBadSheet;
    return Step("WorkingOnPriceList3", 54) ? kPriceImportDone : kPriceImportCancelled;
}

PriceImportStatus AddRows(const char* dbPath, const Sheet& sheet, PriceImportResult* result)
{
    DbPtr database(DBMSOpenDb(dbPath));
    DBMSTable* table = DBMSFindTable(database.get(), "DrvPricelists");
    if (!table) return kPriceImportWriteFailed;
    const int32_t n = CountSeq(sheet.articles.get());
    const int32_t prices = CountSeq(sheet.prices.get());
    // Row 0 is the header.
    for (int32_t i = 1; i < n; ++i) {
        // Every 50 rows the popup moves between 80 and 95: at row 150 of 300 the integer division
        // gives 15 * 150 / 300 = 7, so 87 is shown. It stays below 95, where the next step begins.
        if (i % 50 == 0 && !Step("WorkingOnPriceList5", 80 + (95 - 80) * i / n))
            return kPriceImportCancelled;
        const char* article = GetStrSeq(sheet.articles.get(), i);
        // Lines with no text, with a space or without a digit are taken for headings and remarks:
        // "Group 4" is passed over without being counted as skipped, while "K-20" is tried as an
        // article.
        if (!article || !*article || std::strchr(article, ' ') || !HasDigit(article)) continue;
        // An article below the end of the price column gets an empty price, which does not read as
        // a number, so it counts as skipped.
        const char* price = i < prices ? GetStrSeq(sheet.prices.get(), i) : "";
        if (DravikAddPriceListRow(table, i, article, kImportedList, kImportedCurrency, price))
            ++result->rows;
        else
            ++result->skipped;
    }
    // Checked before writing: a sheet without one usable price must not replace the lists in use.
    if (result->rows == 0) return kPriceImportNoRows;
    return DBMSWriteDb(database.get()) ? kPriceImportDone : kPriceImportWriteFailed;
}

PriceImportStatus AddLabel(const char* dbPath, const char* sheetPath)
{
    // Opened afresh, because the password table was added to the file after the rows were written.
    DbPtr database(DBMSOpenDb(dbPath));
    DBMSTable* table = DBMSFindTable(database.get(), "DravikPricelistsPassword");
    if (!table) return kPriceImportWriteFailed;
    // The empty password makes this a list that anyone can apply with the field left empty.
    DravikAddPriceListPassword(table, kImportedList, "", SheetLabel(sheetPath).c_str());
    return DBMSWriteDb(database.get()) ? kPriceImportDone : kPriceImportWriteFailed;
}

// The steps on the new file; the old database is not touched.
PriceImportStatus BuildBeside(const char* newPath, const char* sheetPath, PriceImportResult* result)
{
    if (!Step("WorkingOnPriceList0", 10)) return kPriceImportCancelled;
    // Made before the sheet is read, so a folder that cannot be written ends the import without
    // starting the spreadsheet program.
    if (!DravikCreatePriceListDb(newPath)) return kPriceImportWriteFailed;
    Sheet sheet;
    PriceImportStatus status = ReadSheet(sheetPath, &sheet);
    if (status != kPriceImportDone) return status;
    // The status is passed on as it is, so that the notice can tell an empty sheet from a failed
    // write.
    status = AddRows(newPath, sheet, result);
    if (status != kPriceImportDone) return status;
    if (!Step("WorkingOnPriceList6", 95)) return kPriceImportCancelled;
    if (!DravikAddPasswordTable(newPath)) return kPriceImportWriteFailed;
    if (!Step("WorkingOnPriceList7", 99)) return kPriceImportCancelled;
    return AddLabel(newPath, sheetPath);
}

// Adding the password table loads the new file and so compiles a copy beside it: that copy goes
// with the file, and a replaced database's own copy is stale.
void ForgetCompiledCopies(const std::string& newPath, const std::string& dbPath, bool replaced)
{
    RemoveCompiledDb(newPath.c_str());
    if (replaced) RemoveCompiledDb(dbPath.c_str());
}

}  // namespace

// Entries are looked up one by one; the casts only give each address its signature, so the
// declarations must match the library's functions.
CVelkMsoExcel::CVelkMsoExcel()
{
    ZrExcelStart_ = reinterpret_cast<decltype(ZrExcelStart_)>(GetProc("ZrExcelStart"));
    ZrExcelEnd_ = reinterpret_cast<decltype(ZrExcelEnd_)>(GetProc("ZrExcelEnd"));
    ZrExcelSetCurrentWorkbook_ = reinterpret_cast<decltype(ZrExcelSetCurrentWorkbook_)>(
        GetProc("ZrExcelSetCurrentWorkbook"));
    ZrExcelReadColumn_ =
        reinterpret_cast<decltype(ZrExcelReadColumn_)>(GetProc("ZrExcelReadColumn"));
}

CVelkMsoExcel::~CVelkMsoExcel() { End(); }

int32_t CVelkMsoExcel::HasImportEntries() const
{
    return ok_ && ZrExcelStart_ && ZrExcelEnd_ && ZrExcelSetCurrentWorkbook_ && ZrExcelReadColumn_
               ? 1
               : 0;
}

int32_t CVelkMsoExcel::Start(int32_t visible, int32_t reuse)
{
    // -1 is the id of no connection; started_ follows from it and guards each later call into the
    // library.
    if (!HasImportEntries()) return -1;
    id_ = ZrExcelStart_(visible, reuse);
    started_ = id_ != -1;
    return id_;
}

int32_t CVelkMsoExcel::SetCurrentWorkbook(const char* path)
{
    return started_ ? ZrExcelSetCurrentWorkbook_(id_, path) : 0;
}

int32_t CVelkMsoExcel::ReadColumn(const char* column, strseq* out, int32_t first, int32_t last)
{
    if (!started_) return 0;
    char** texts = nullptr;
    int32_t status = ZrExcelReadColumn_(id_, column, &texts, first, last);
    // The library makes the text vector, so it is copied out and then given back through the
    // library's own release function, whatever the status says.
    CopyStringVector(&texts, out);
    DeleteStringVector_(&texts);
    return status;
}

void CVelkMsoExcel::End()
{
    // Can be called repeatedly: after the first time started_ is 0, so the destructor does nothing
    // more when the reader has already ended the connection.
    if (started_) ZrExcelEnd_(id_, 1);
    started_ = 0;
    id_ = -1;
}

int32_t HasDigit(const char* text)
{
    // Null counts as empty, and only the characters 0 to 9 count as digits.
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p >= '0' && *p <= '9') return 1;
    return 0;
}

PriceImportResult DravikImportPriceListsFromSheet(const char* sheetPath)
{
    PriceImportResult result {kPriceImportDone, 0, 0};
    const std::string dbPath = DravikPriceListDbPath();
    const std::string newPath = dbPath + ".new";
    // Clears away what an interrupted earlier run may have left under this name.
    RemoveFile(newPath.c_str());
    strseq* lines = NewStrSeq(1);
    AppendStrSeq(lines, "Working...");
    ZrStartProgress(ZrGetWidgetExact("ZR", "Main", "Window"),
                    GetRs("DravikMain", "WorkingOnPriceList"), lines, nullptr);
    ZrShowProgressBar();
    DeleteStrSeq(lines);
    result.status = BuildBeside(newPath.c_str(), sheetPath, &result);
    // The only point where the current database changes; a failed replacement is reported as a
    // failed write.
    if (result.status == kPriceImportDone && !ZrReplaceFile(newPath.c_str(), dbPath.c_str()))
        result.status = kPriceImportWriteFailed;
    // After a cancel or a failure the partly built file must not stay behind.
    if (result.status != kPriceImportDone) RemoveFile(newPath.c_str());
    // Comes after the replacement, because its outcome decides whether the current database's
    // compiled copy is stale too.
    ForgetCompiledCopies(newPath, dbPath, result.status == kPriceImportDone);
    ZrEndProgress();
    return result;
}

int32_t DravikUpdatePricelistsDB()
{
    zprintf("  DravikUpdatePricelistsDB:\n");
    const std::string dbPath = DravikPriceListDbPath();
    const std::string newPath = dbPath + ".new";
    RemoveFile(newPath.c_str());
    // Files of the maker's older price-list exchange, which nothing reads any more.
    for (const char* old : {"prislist.dbf", "passord.xls"}) {
        char path[260];
        mSafeSPrintfN(path, sizeof path, "%s\\zrdat\\%s", GetBaseDir(), old);
        // A file that cannot be removed is only logged and does not affect the result.
        if (!RemoveFile(path)) zprintf("Couldn't remove %s\n", old);
    }
    // Each part runs only if the one before succeeded, so the old database is replaced only by a
    // file holding both tables.
    bool built = DravikCreatePriceListDb(newPath.c_str()) &&
                 DravikAddPasswordTable(newPath.c_str()) &&
                 ZrReplaceFile(newPath.c_str(), dbPath.c_str());
    if (!built) RemoveFile(newPath.c_str());
    ForgetCompiledCopies(newPath, dbPath, built);
    zprintf("   Finished...\n");
    return built ? 1 : 0;
}

std::string DravikListsAnImportRemoves()
{
    std::string removed;
    SeqPtr codes(NewStrSeq(8));
    SeqPtr labels(NewStrSeq(8));
    DravikGetPriceLists(codes.get(), labels.get());
    // Each named as the dialog's list shows it.
    for (int32_t i = 0; i < CountSeq(codes.get()); ++i) {
        const char* code = GetStrSeq(codes.get(), i);
        // The import's own list is left out, since the new one takes its place under the same
        // code.
        if (!code || !std::strcmp(code, kImportedList)) continue;
        const char* label = i < CountSeq(labels.get()) ? GetStrSeq(labels.get(), i) : nullptr;
        if (!removed.empty()) removed += ", ";
        // With DRV, a list labelled Spring and a list N2 whose label is empty, the result is
        // "Spring, N2".
        removed += label && *label ? label : code;
    }
    return removed;
}

const char* PriceImportNoticeKey(const PriceImportResult& result)
{
    switch (result.status) {
    case kPriceImportDone:
        // A finished import gives a notice only when rows were skipped.
        return result.skipped ? "PriceImportSkipped" : "";
    case kPriceImportNoFile:
        return "PriceImportNoFile";
    case kPriceImportNoLibrary:
        return "PriceImportNoLibrary";
    case kPriceImportBadSheet:
        return "PriceImportBadSheet";
    case kPriceImportNoRows:
        return "PriceImportNoRows";
    case kPriceImportWriteFailed:
        return "PriceImportWriteFailed";
    default:
        return "";  // Cancel: the user knows
    }
}

PriceImportResult DravikImportPriceList(const char* sheetPath)
{
    // Starts as a missing file, so a null path or one that does not exist goes straight to the
    // notice.
    PriceImportResult result {kPriceImportNoFile, 0, 0};
    if (sheetPath && FileExists(sheetPath)) {
        ZrPushCursor(ZR_CURSOR_WAIT);
        result = DravikImportPriceListsFromSheet(sheetPath);
        ZrPopCursor();
    }
    const char* key = PriceImportNoticeKey(result);
    if (*key) {
        char text[600];
        // The resource texts serve as formats: the one for skipped rows receives a number and the
        // others the path, so their placeholders must agree with that.
        if (result.status == kPriceImportDone)
            mSafeSPrintfN(text, sizeof text, GetRs("DravikMain", key), result.skipped);
        else
            mSafeSPrintfN(text, sizeof text, GetRs("DravikMain", key), sheetPath ? sheetPath : "");
        ZrDoNoticeText("DravikMain", ZrGetWidgetExact("ZR", "Main", "Window"), text,
                       result.status == kPriceImportDone ? kNoticeIconInfo : kNoticeIconWarning, 1,
                       "OK", nullptr, nullptr);
    }
    return result;
}

// Null switches the hook off, as each step tests for it.
void SetPriceImportStepHook(void (*step)(int32_t percent)) { gStepHook = step; }

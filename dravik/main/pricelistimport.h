// The price-list import: column A (article numbers) and C (prices) of a spreadsheet's first
// sheet become price list "DRV" (currency code "18"), labelled with the file's name. The
// spreadsheet is read through velkmso.dll. The new database is built beside the old one
// ("pricelists.db.new") and put in its place only when it is whole: a missing library, a sheet
// that does not read, a sheet without a single price row, a failed write or Cancel in the
// progress popup keep the old price lists. Rows whose price does not read are skipped and
// counted. The import replaces every list the database held before.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/custom/mso/velkmso.h"

// The spreadsheet connection with the four entries the import calls.
class CVelkMsoExcel : public CVelkMso {
public:
    CVelkMsoExcel();
    // A connection still open (a cancelled import) is ended before the library is released.
    ~CVelkMsoExcel() override;
    // 1 when the library is loaded and has the four entries.
    int32_t HasImportEntries() const;
    int32_t Start(int32_t visible, int32_t reuse);
    int32_t SetCurrentWorkbook(const char* path);
    // Appends the texts of the column, rows first to last (from 1), to out: 1 when read.
    int32_t ReadColumn(const char* column, strseq* out, int32_t first, int32_t last);
    void End();

    int32_t id_ = -1;
    int32_t started_ = 0;
    int32_t (*ZrExcelStart_)(int32_t, int32_t) = nullptr;
    int32_t (*ZrExcelEnd_)(int32_t, int32_t) = nullptr;
    int32_t (*ZrExcelSetCurrentWorkbook_)(int32_t, const char*) = nullptr;
    int32_t (*ZrExcelReadColumn_)(int32_t, const char*, void*, int32_t, int32_t) = nullptr;
};

enum PriceImportStatus : int32_t {
    kPriceImportDone = 0,
    kPriceImportNoFile,
    kPriceImportNoLibrary,
    kPriceImportBadSheet,
    kPriceImportNoRows,
    kPriceImportCancelled,
    kPriceImportWriteFailed,
};

struct PriceImportResult {
    int32_t status;   // PriceImportStatus
    int32_t rows;     // price rows imported
    int32_t skipped;  // rows with an article number whose price did not read
};

// 1 when the text holds a decimal digit.
int32_t HasDigit(const char* text);
// The whole import with its progress popup; nothing is shown besides the popup.
PriceImportResult DravikImportPriceListsFromSheet(const char* sheetPath);
// The dialog's Import: the busy cursor, the import, and a notice of what went wrong or was
// skipped.
PriceImportResult DravikImportPriceList(const char* sheetPath);
// The import makes one list and replaces the whole database: the lists it would remove (every
// listed one but its own) as the dialog's list names them, which the dialog names before it
// starts.
std::string DravikListsAnImportRemoves();
// The developer command: the price-list database rebuilt empty with both tables (beside the old
// one, then moved over it), and the old export files zrdat/prislist.dbf and zrdat/passord.xls
// removed. 1 when the new database is in place.
int32_t DravikUpdatePricelistsDB();
// The resource key of the notice of a result ("" when none is due).
const char* PriceImportNoticeKey(const PriceImportResult& result);

// Tests follow the progress steps (the percentage shown).
void SetPriceImportStepHook(void (*step)(int32_t percent));

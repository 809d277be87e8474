// Spool documents: the printouts of one print command recorded as jobs of metafile pages, and
// their replay on the real printers with copies.
#include "kernel/arch/win32/sysdep/print/emfprint.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/emfprint");

namespace {

// The state of one open spool printer, in the data field of its pixel window.
struct EmfSpoolOutput {
    EmfSpoolDoc* doc;
    // Owned here until the printer closes with pages, when the document takes it over. Null after
    // an abort.
    EmfSpoolJob* job;
    int32_t nextPage;
    int32_t inPage;  // a page metafile is being recorded
    // The window as it was between pages, put back when the page ends.
    PixWindowRec saved;
    // The real printer, opened without a print job. It supplies the resolution and is the
    // reference device for the metafiles.
    PixWindowRec* printer;
};

// Holds one reference on the document. Open spool printers keep a plain pointer without a
// reference, so the document has to stay alive until they are closed.
EmfSpoolDoc* gCurrentDoc = nullptr;
int (*gPageChecked)(EmfSpoolDoc*, EmfSpoolJob*, int) = nullptr;

// Null gives an empty string, so the result is never null. The caller frees it with delete[].
char* CopyText(const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    char* copy = new char[n + 1];
    if (n) std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

// Tells spool windows from other pixel windows by their metafile. Between pages the window still
// has one, so the record is found there too.
EmfSpoolOutput* OutputOf(PixWindowRec* px)
{
    return px && px->metafile ? static_cast<EmfSpoolOutput*>(PixWindowData(px)) : nullptr;
}

// Takes the print target along, and with an EmfPrinterTarget its printer record.
void FreeJob(EmfSpoolJob* job)
{
    if (!job) return;
    delete job->target;
    delete[] job->title;
    delete job;
}

// The printable area in printer pixels: the frame of every page metafile.
RectValue PrintableFrame(const EmfSpoolJob* job, PixWindowRec* printer)
{
    // Metres become inches by 0.0254 and then pixels: 0.2032 m at 600 dpi is 4800.
    HDC dc = reinterpret_cast<HDC>(printer->dc);
    return MakeRect(0, 0, job->printable.width * GetDeviceCaps(dc, LOGPIXELSX) / 0.0254,
                    job->printable.height * GetDeviceCaps(dc, LOGPIXELSY) / 0.0254);
}

void DestroyDoc(EmfSpoolDoc* doc)
{
    for (EmfSpoolJob* job : *doc->jobs) FreeJob(job);
    delete doc->jobs;
    // The spool goes before its file is removed, since Windows normally refuses to delete a file
    // that is still open.
    DeleteSpoolFile(doc->spool);
    if (doc->fileName) RemoveFile(doc->fileName);
    delete[] doc->fileName;
    delete[] doc->errorKey;
    delete doc;
}

// One pass over the job. Returns 0 when there are no pages or at the first page that fails to
// play.
int PrintJobPagesOnce(EmfSpoolJob* job, EmfSpoolDoc* doc, PixWindowRec* px)
{
    if (!doc->spool) return 0;
    int result = 0;
    for (int i = 0; i < job->pageCount; ++i) {
        // Set before the hook is asked, so a job whose pages are all unticked counts as printed.
        result = 1;
        if (gPageChecked && !gPageChecked(doc, job, i)) continue;
        ZrPssBeginPage(px);
        // The page plays in device pixels: the recorded printable area fills the printer's.
        SetMapMode(reinterpret_cast<HDC>(px->dc), MM_TEXT);
        EmfSpoolPage* page = EmfJobGetPage(job, doc, doc->spool, i);
        result = page ? PlaySpoolPage(page, px, nullptr) : 0;
        DeleteSpoolPage(page);
        // Runs after a failed page as well, so each begun page is ended before the return.
        ZrPssEndPage(px);
        if (!result) return 0;
    }
    return result;
}

}  // namespace

// ---- The printer target ----

EmfPrinterTarget::~EmfPrinterTarget() { ZrDeletePrinter(printer_); }

int EmfPrinterTarget::SetCopies(int copies) { return ZrSetPrinterCopies(printer_, copies); }

int EmfPrinterTarget::GetCopies() { return ZrGetPrinterCopies(printer_); }

const char* EmfPrinterTarget::PrinterName() { return printer_ ? printer_->device : ""; }

PixWindowRec* EmfPrinterTarget::Open(const char* title, int withJob)
{
    return withJob ? ZrOpenPrintJob(title, printer_) : ZrOpenPrinterNoJob(title, printer_);
}

// ---- Documents ----

EmfSpoolDoc* NewEmfSpoolDoc(const char* fileName)
{
    if (!fileName) return nullptr;
    // The reference count starts at 0: the creator has to call EmfDocAcquire before anything
    // releases the document.
    auto* doc = new EmfSpoolDoc {NewSpoolFile(), new std::vector<EmfSpoolJob*>(), 0,
                                 CopyText(fileName), nullptr};
    doc->jobs->reserve(2);
    SpoolFileCreate(doc->spool, fileName);
    return doc;
}

void BeginEmfSpoolDoc()
{
    // Drops the reference on the previous document first. If no temporary file can be made, there
    // is then no current document, which OpenEmfSpoolPrinter checks for.
    EndEmfSpoolDoc();
    char name[MAX_PATH];
    // The file is made empty and unique here, so the spool never writes over anything.
    if (!ZrMakeTempFile(name)) return;
    gCurrentDoc = NewEmfSpoolDoc(name);
    EmfDocAcquire(gCurrentDoc);
}

void EndEmfSpoolDoc()
{
    if (!gCurrentDoc) return;
    EmfSpoolDoc* doc = gCurrentDoc;
    // Cleared before the release, so GetEmfSpoolDoc cannot hand out a document that is being
    // destroyed. Another holder of a reference keeps it alive.
    gCurrentDoc = nullptr;
    EmfDocRelease(doc);
}

EmfSpoolDoc* GetEmfSpoolDoc() { return gCurrentDoc; }

int PrintEmfSpoolDoc() { return EmfDocPrintAll(gCurrentDoc); }

int EmfDocPrintAll(EmfSpoolDoc* doc)
{
    // Automatic tests stop here, so they send nothing to a real printer.
    if (!doc || IsAutoTestRunning()) return 0;
    for (EmfSpoolJob* job : *doc->jobs)
        if (!EmfDocPrint(job, doc)) return 0;
    return 1;
}

int EmfDocPrint(EmfSpoolJob* job, EmfSpoolDoc* doc)
{
    // A document that has shown a notice no longer prints, since its pages may be incomplete.
    if (!job || !doc || doc->errorKey) return 0;
    // Every page is read back before the printer is opened: one the spool cannot give back is
    // told, and no blank sheet comes out in its place.
    for (int i = 0; i < job->pageCount; ++i) {
        EmfSpoolPage* page = EmfJobGetPage(job, doc, doc->spool, i);
        if (!page) {
            EmfDocNotice(doc, "Print", "EmfPageUnreadableErrorMessage");
            return 0;
        }
        DeleteSpoolPage(page);
    }
    // If the printer takes the copy count, one run is enough; otherwise the whole job is repeated.
    // Three copies of a two-page job then come out as 1 2, 1 2, 1 2.
    int runs = job->copies;
    if (job->target->SetCopies(job->copies)) runs = 1;
    PixWindowRec* px = job->target->Open(job->title, 1);
    if (!px) {
        zprintf("EmfDocPrint: ZrPssOpenPrinter failed\n");
        return 0;
    }
    int result = 0;
    for (int run = 0; run < runs; ++run) {
        result = PrintJobPagesOnce(job, doc, px);
        if (!result) break;
    }
    FreePss();
    ZrClosePrinter(px);
    return result;
}

void EmfDocAcquire(EmfSpoolDoc* doc)
{
    if (doc) doc->refCount++;
}

void EmfDocRelease(EmfSpoolDoc* doc)
{
    if (!doc) return;
    if (--doc->refCount == 0) DestroyDoc(doc);
}

void EmfDocNotice(EmfSpoolDoc* doc, const char* captionKey, const char* textKey)
{
    if (!doc || doc->errorKey) return;
    // Stored before the notice is shown, so a further call while it is up shows no second one. The
    // key also makes EmfDocPrint refuse the document.
    doc->errorKey = CopyText(textKey);
    ZrDoNoticeRsCaption("ZR", nullptr, captionKey, textKey, kNoticeIconInfo, 1, "Ok", nullptr,
                        nullptr);
}

// ---- Spool printers ----

PixWindowRec* OpenEmfSpoolPrinter(const char* title, EmfPrintTarget* target)
{
    // From here on the target belongs to this function: each later failure deletes it, directly or
    // through FreeJob.
    if (!target) return nullptr;
    if (!gCurrentDoc) BeginEmfSpoolDoc();
    if (!gCurrentDoc) {
        delete target;
        return nullptr;
    }
    PixWindowRec* printer = target->Open("noname", 0);
    if (!printer) {
        delete target;
        return nullptr;
    }
    HDC dc = reinterpret_cast<HDC>(printer->dc);
    double dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // Both resolutions are divisors below.
    if (dpiX <= 0 || dpiY <= 0) {
        delete target;
        ZrClosePrinter(printer);
        return nullptr;
    }
    auto* job = new EmfSpoolJob {};
    job->target = target;
    job->title = CopyText(title);
    // The job's pages start where the spool ends now. EmfJobGetPage relies on them following one
    // another from here.
    job->firstPage = SpoolFileCount(gCurrentDoc->spool);
    int copies = target->GetCopies();
    job->copies = copies < 1 ? 1 : copies;
    // The paper's corner lies up and left of the printable area, hence the minus signs: an offset
    // of 150 pixels at 600 dpi gives -0.00635 m.
    job->sheet = MakeRect(-GetDeviceCaps(dc, PHYSICALOFFSETX) / dpiX * 0.0254,
                          -GetDeviceCaps(dc, PHYSICALOFFSETY) / dpiY * 0.0254,
                          GetDeviceCaps(dc, PHYSICALWIDTH) / dpiX * 0.0254,
                          GetDeviceCaps(dc, PHYSICALHEIGHT) / dpiY * 0.0254);
    // HORZSIZE and VERTSIZE are in millimetres.
    job->printable =
        MakeRect(0, 0, GetDeviceCaps(dc, HORZSIZE) / 1000.0, GetDeviceCaps(dc, VERTSIZE) / 1000.0);
    // Provisional; closing the printer sets the final index.
    job->index = EmfDocJobCount(gCurrentDoc);
    RectValue frame = PrintableFrame(job, printer);
    // This first metafile is never spooled. It serves the window between pages and is deleted on
    // closing.
    PixWindowRec* px = NewEnhMetaFilePixWindow(printer, nullptr, "Test print", &frame);
    if (!px) {
        FreeJob(job);
        ZrClosePrinter(printer);
        return nullptr;
    }
    auto* output = new EmfSpoolOutput {gCurrentDoc, job, job->firstPage, 0, {}, printer};
    px->data = output;
    return px;
}

PixWindowRec* OpenEmfSpoolPrinterByPref(const char* package, const char* prefName,
                                        const char* title)
{
    ZRPRINTER* printer = ZrLoadPrefPrinter(package, prefName);
    if (!printer) {
        ZrSetPrinterErrorKey("NoSuchPrefPrinter");
        return nullptr;
    }
    return OpenEmfSpoolPrinter(title, new EmfPrinterTarget(printer));
}

PixWindowRec* OpenEmfSpoolPrinterForRecord(ZRPRINTER* printer, const char* title)
{
    if (!printer) return nullptr;
    return OpenEmfSpoolPrinter(title, new EmfPrinterTarget(printer));
}

void EmfSpoolBeginPage(PixWindowRec* px)
{
    EmfSpoolOutput* output = OutputOf(px);
    if (!output) return;
    // A second begin without an end is ignored, and after an abort no page is recorded.
    if (output->inPage || !output->job) return;
    // Copied before the window is set up anew, because the between-pages metafile has to come back
    // when the page ends.
    PixWindowRec saved = *px;
    RectValue frame = PrintableFrame(output->job, output->printer);
    if (!ZrReinitEmfPixWindow(px, output->printer, nullptr, "Test print", &frame)) return;
    output->saved = saved;
    output->inPage = 1;
    // Set again so that OutputOf still finds this record in the renewed window.
    px->data = output;
}

void EmfSpoolEndPage(PixWindowRec* px)
{
    EmfSpoolOutput* output = OutputOf(px);
    if (!output) return;
    // A page that was never begun leaves the between-pages metafile alone.
    if (!output->inPage) return;
    output->inPage = 0;
    HENHMETAFILE__* metafile = ZrCloseEnhMetaFile(px);
    DeletePixWindow(px);
    // After an abort the page has no job to go to.
    if (metafile && output->job) {
        if (SpoolFileAppend(output->doc, output->doc->spool, metafile) >= 0) {
            // Counted only once the spool has stored the page, so pageCount matches what can be
            // read back.
            output->job->pageCount++;
            output->nextPage++;
        } else {
            EmfDocNotice(output->doc, "Print", "EmfDiskIsFullErrorMessage");
        }
    }
    // Needed whether or not the page was stored: the spool keeps the metafile's bytes in its file,
    // not this handle.
    ZrDeleteEnhMetaFile(metafile);
    *px = output->saved;
}

void CloseEmfSpoolPrinter(PixWindowRec* px)
{
    EmfSpoolOutput* output = OutputOf(px);
    if (!output) return;
    // A page still open is dropped with the between-pages state put back.
    if (output->inPage) {
        ZrDeleteEnhMetaFile(ZrCloseEnhMetaFile(px));
        DeletePixWindow(px);
        *px = output->saved;
        output->inPage = 0;
    }
    if (output->job && output->job->pageCount > 0) {
        // Its index is the place it takes now: printouts may close in another order than
        // they opened, and empty ones take none.
        output->job->index = EmfDocJobCount(output->doc);
        output->doc->jobs->push_back(output->job);
        // The document owns the job now, and clearing the pointer keeps FreeJob below from
        // deleting it. A job without pages is still set there and is freed.
        output->job = nullptr;
    }
    ZrDeleteEnhMetaFile(ZrCloseEnhMetaFile(px));
    ZrClearPixWindow(px);
    ZrClosePrinter(output->printer);
    FreeJob(output->job);
    delete output;
}

// The window stays open and still has to be closed. Pages already spooled remain in the file, but
// no job refers to them.
void AbortEmfSpoolJob(PixWindowRec* px)
{
    EmfSpoolOutput* output = OutputOf(px);
    if (!output) return;
    FreeJob(output->job);
    output->job = nullptr;
}

double EmfSpoolPageWidth(PixWindowRec* px)
{
    EmfSpoolOutput* output = OutputOf(px);
    // In twips: 0.2032 m, or 8 inches, gives 11520. Without a job the result is 1.0, so dividing
    // by it is still defined.
    return output && output->job ? output->job->printable.width * TwipsPerMetre() : 1.0;
}

double EmfSpoolPageHeight(PixWindowRec* px)
{
    EmfSpoolOutput* output = OutputOf(px);
    return output && output->job ? output->job->printable.height * TwipsPerMetre() : 1.0;
}

// ---- Accessors ----

int EmfDocJobCount(EmfSpoolDoc* doc) { return doc ? int(doc->jobs->size()) : 0; }

EmfSpoolJob* EmfDocGetJob(EmfSpoolDoc* doc, int i)
{
    // A null document counts 0 jobs, so the range test fails before the pointer is used.
    return i >= 0 && i < EmfDocJobCount(doc) ? (*doc->jobs)[size_t(i)] : nullptr;
}

int EmfDocFindJob(EmfSpoolDoc* doc, EmfSpoolJob* job)
{
    for (int i = 0; job && i < EmfDocJobCount(doc); ++i)
        if ((*doc->jobs)[size_t(i)] == job) return i;
    return -1;
}

EmfSpoolJob* EmfDocPrevJob(EmfSpoolDoc* doc, EmfSpoolJob* job)
{
    // Goes by the index set on closing. For the first job this asks for -1, which EmfDocGetJob
    // answers with null.
    return job ? EmfDocGetJob(doc, job->index - 1) : nullptr;
}

EmfSpoolJob* EmfDocNextJob(EmfSpoolDoc* doc, EmfSpoolJob* job)
{
    return job ? EmfDocGetJob(doc, job->index + 1) : nullptr;
}

int EmfJobPageCount(EmfSpoolJob* job) { return job ? job->pageCount : 0; }

EmfSpoolPage* EmfJobGetPage(EmfSpoolJob* job, EmfSpoolDoc* doc, EmfSpoolFile* spool, int i)
{
    if (!job || i < 0 || i >= job->pageCount) return nullptr;
    // With firstPage = 4, page 2 of the job is page 6 of the spool.
    return SpoolFileGet(doc, spool, job->firstPage + i);
}

int EmfJobSheetRect(EmfSpoolJob* job, RectValue* out)
{
    if (!job) return 0;
    if (out) *out = job->sheet;
    return 1;
}

int EmfJobPrintableRect(EmfSpoolJob* job, RectValue* out)
{
    if (!job) return 0;
    if (out) *out = job->printable;
    return 1;
}

int EmfJobIndex(EmfSpoolJob* job) { return job ? job->index : -1; }

const char* EmfJobPrinterName(EmfSpoolJob* job) { return job ? job->target->PrinterName() : ""; }

void SetEmfPageCheckHook(int (*isChecked)(EmfSpoolDoc* doc, EmfSpoolJob* job, int page))
{
    gPageChecked = isChecked;
}

namespace {

// Returns 0 and leaves both outputs untouched for a window that is not a spool printer or whose
// job was aborted.
int SpooledPageSize(PixWindowRec* px, double* width, double* height)
{
    EmfSpoolOutput* output = OutputOf(px);
    if (!output || !output->job) return 0;
    *width = EmfSpoolPageWidth(px);
    *height = EmfSpoolPageHeight(px);
    return 1;
}

}  // namespace

// The variable exists only for its initialiser, which registers the hook during static
// initialisation.
[[maybe_unused]] static const bool kPssSpoolPageHooksRegistered = [] {
    SetPssSpoolPageHooks({SpooledPageSize});
    return true;
}();

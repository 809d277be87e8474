// The EMF spool: printouts are recorded page by page as enhanced metafiles, appended to one
// temporary spool file, and read back to be printed on the real printers or shown in the print
// preview. The spool file is the concatenation of whole metafile images, nothing between them;
// the page offsets live only in the record that owns the file.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct PixWindowRec;
struct HENHMETAFILE__;
struct ZRPRINTER;
struct EmfSpoolDoc;

// ---- Spool file ----

struct EmfSpoolFile {
    std::vector<int64_t>* offsets;  // byte offset of each page; null while closed
    void* file;                     // the open stdio file or null
    int32_t lastPage;               // -1 before the first append
};

struct EmfSpoolPage {
    int32_t page;
    EmfSpoolFile* spool;  // not owned
    HENHMETAFILE__* metafile;
};

EmfSpoolFile* NewSpoolFile();
// Opens a new spool file. A file that already holds bytes is never truncated: it is refused.
int SpoolFileCreate(EmfSpoolFile* spool, const char* fileName);
int SpoolFileOpen(EmfSpoolFile* spool, const char* fileName, const char* mode);
// Indexes the pages of an open file from their own sizes; 0 (and no pages) unless the images
// follow each other exactly to the end of the file.
int SpoolFileReindex(EmfSpoolFile* spool);
void SpoolFileClose(EmfSpoolFile* spool);
int SpoolFileIsOpen(EmfSpoolFile* spool);
int SpoolFileCount(EmfSpoolFile* spool);
int SpoolFileAppend(EmfSpoolDoc* doc, EmfSpoolFile* spool, HENHMETAFILE__* metafile);
uint32_t SpoolFileGetEmfSize(EmfSpoolFile* spool, int64_t offset);
EmfSpoolPage* SpoolFileGet(EmfSpoolDoc* doc, EmfSpoolFile* spool, int page);
void DeleteSpoolFile(EmfSpoolFile* spool);
EmfSpoolPage* NewSpoolPage(EmfSpoolFile* spool, int page, HENHMETAFILE__* metafile);
void DeleteSpoolPage(EmfSpoolPage* page);
int PlaySpoolPage(EmfSpoolPage* page, PixWindowRec* px, const RectValue* rect);

// ---- Spool documents and jobs ----

class EmfPrintTarget {
public:
    virtual ~EmfPrintTarget() = default;
    virtual int SetCopies(int copies) = 0;
    virtual int GetCopies() = 0;
    virtual const char* PrinterName() = 0;
    virtual PixWindowRec* Open(const char* title, int withJob) = 0;
};

// Owns the printer record.
class EmfPrinterTarget : public EmfPrintTarget {
public:
    explicit EmfPrinterTarget(ZRPRINTER* printer) : printer_(printer) { }
    ~EmfPrinterTarget() override;
    int SetCopies(int copies) override;
    int GetCopies() override;
    const char* PrinterName() override;
    PixWindowRec* Open(const char* title, int withJob) override;

private:
    ZRPRINTER* printer_;
};

struct EmfSpoolJob {
    EmfPrintTarget* target;
    char* title;
    int32_t pageCount;
    int32_t firstPage;
    int32_t copies;
    RectValue sheet;      // metres, origin at the printable area's corner
    RectValue printable;  // metres, origin (0, 0)
    int32_t index;
};

struct EmfSpoolDoc {
    EmfSpoolFile* spool;
    std::vector<EmfSpoolJob*>* jobs;
    int32_t refCount;
    char* fileName;
    char* errorKey;
};

EmfSpoolDoc* NewEmfSpoolDoc(const char* fileName);
void BeginEmfSpoolDoc();
void EndEmfSpoolDoc();
EmfSpoolDoc* GetEmfSpoolDoc();
int PrintEmfSpoolDoc();
int EmfDocPrintAll(EmfSpoolDoc* doc);
int EmfDocPrint(EmfSpoolJob* job, EmfSpoolDoc* doc);
void EmfDocAcquire(EmfSpoolDoc* doc);
void EmfDocRelease(EmfSpoolDoc* doc);
// Shows the spool's notice once per document: the first key shown is kept.
void EmfDocNotice(EmfSpoolDoc* doc, const char* captionKey, const char* textKey);

// Spool printers: the pixel window a printout prints into with PSS and closes through the
// printer layer. Null when the printer cannot be had (the printer error key says why).
PixWindowRec* OpenEmfSpoolPrinter(const char* title, EmfPrintTarget* target);
PixWindowRec* OpenEmfSpoolPrinterByPref(const char* package, const char* prefName,
                                        const char* title);
PixWindowRec* OpenEmfSpoolPrinterForRecord(ZRPRINTER* printer, const char* title);

// What the printer layer calls for a metafile pixel window.
void EmfSpoolBeginPage(PixWindowRec* px);
void EmfSpoolEndPage(PixWindowRec* px);
void CloseEmfSpoolPrinter(PixWindowRec* px);
void AbortEmfSpoolJob(PixWindowRec* px);
double EmfSpoolPageWidth(PixWindowRec* px);
double EmfSpoolPageHeight(PixWindowRec* px);

// Accessors for the preview.
int EmfDocJobCount(EmfSpoolDoc* doc);
EmfSpoolJob* EmfDocGetJob(EmfSpoolDoc* doc, int i);
int EmfDocFindJob(EmfSpoolDoc* doc, EmfSpoolJob* job);
EmfSpoolJob* EmfDocPrevJob(EmfSpoolDoc* doc, EmfSpoolJob* job);
EmfSpoolJob* EmfDocNextJob(EmfSpoolDoc* doc, EmfSpoolJob* job);
int EmfJobPageCount(EmfSpoolJob* job);
EmfSpoolPage* EmfJobGetPage(EmfSpoolJob* job, EmfSpoolDoc* doc, EmfSpoolFile* spool, int i);
int EmfJobSheetRect(EmfSpoolJob* job, RectValue* out);
int EmfJobPrintableRect(EmfSpoolJob* job, RectValue* out);
int EmfJobIndex(EmfSpoolJob* job);
const char* EmfJobPrinterName(EmfSpoolJob* job);

// Whether a page is ticked for printing: the print preview registers it. Without it every page
// prints.
void SetEmfPageCheckHook(int (*isChecked)(EmfSpoolDoc* doc, EmfSpoolJob* job, int page));

// The binding of the PDF library pdflib.dll: loads it when constructed, looks entry points up by
// name and unloads it when destroyed. The base of the PDF entry table (pdf_class.h).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/dll.h"

class CVelkPdf {
public:
    CVelkPdf();
    virtual ~CVelkPdf();
    CVelkPdf(const CVelkPdf&) = delete;
    CVelkPdf& operator=(const CVelkPdf&) = delete;

    // The entry's address; a missing name clears the ok flag; null without a module.
    void* GetProc(const char* name);

    ZrModule module_ = nullptr;
    int32_t ok_ = 0;
    int32_t document_ = 0;
    void* getApi_ = nullptr;
};

// The library file the binding loads ("pdflib.dll"); tests point it at other builds. Null
// restores the default.
void ZrSetPdfLibraryFile(const char* fileName);
const char* ZrPdfLibraryFile();

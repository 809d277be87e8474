/*
 * Loads the PDF library file and looks up its entry points by name, holding the module until the
 * object is destroyed. If loading fails or PDF_get_api is missing, ok_ is 0 and no module is kept,
 * so GetProc returns null.
 */
#include "kernel/arch/win32/sysdep/pdf/velkpdf.h"

#include <string>

#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/custom/pdf/velkpdf");

namespace {
std::string& LibraryFile()
{
    static std::string file = "pdflib.dll";
    return file;
}
}  // namespace

void ZrSetPdfLibraryFile(const char* fileName)
{
    // Affects bindings constructed afterwards; a loaded one keeps its module.
    LibraryFile() = fileName ? fileName : "pdflib.dll";
}

const char* ZrPdfLibraryFile() { return LibraryFile().c_str(); }

CVelkPdf::CVelkPdf()
{
    ZrClearLastError();
    module_ = ZrLoadLibrary(ZrPdfLibraryFile());
    if (!module_) {
        ok_ = 0;
        ZrLogLastError("CVelkPdf - LoadLibrary failed for %s\n", ZrPdfLibraryFile());
        return;
    }
    getApi_ = ZrGetFunctionAddress(module_, "PDF_get_api");
    ok_ = getApi_ != nullptr;
    if (!ok_) {
        ZrFreeLibrary(module_);
        module_ = nullptr;
        ZrLogLine(kZrSourceName, 32, "CVelkPdf - ZrGetFunctionAddress failed\n");
    }
}

CVelkPdf::~CVelkPdf()
{
    if (module_) ZrFreeLibrary(module_);
    module_ = nullptr;
}

void* CVelkPdf::GetProc(const char* name)
{
    if (!module_) return nullptr;
    void* address = ZrGetFunctionAddress(module_, name);
    // Stays cleared even if later lookups succeed.
    if (!address) ok_ = 0;
    return address;
}

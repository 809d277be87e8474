#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"

#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/custom/pdf/pdf_class");

CPdfBase::CPdfBase()
{
#define ZR_PDF_LOOKUP(kind, name, result, params, args) \
    name##_ = reinterpret_cast<decltype(name##_)>(GetProc("PDF_" #name));
    ZR_PDF_ENTRIES(ZR_PDF_LOOKUP)
#undef ZR_PDF_LOOKUP
    if (module_ && !ok_) {
        // An incomplete library is refused as a whole.
        ZrFreeLibrary(module_);
        module_ = nullptr;
        ZrLogLine(kZrSourceName, 131, "CPdfBase - ZrGetFunctionAddress failed\n");
    }
}

CPdfBase::~CPdfBase()
{
    if (Usable() && doc_) delete_(doc_);
    doc_ = nullptr;
}

bool CPdfBase::NewDocument(PdfErrorHandlerProc handler)
{
    if (!Usable()) return false;
    doc_ = new2_(handler, nullptr, nullptr, nullptr, nullptr);
    document_ = doc_ != nullptr;
    return document_ != 0;
}

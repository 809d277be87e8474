/*
 * Makes, copies, frees, saves and loads named colour records, and registers these operations with
 * the property system and the colour choices during static initialisation. A property holding such
 * a colour owns it: copying the value copies the record, and freeing the value frees it.
 * SaveCustCol and LoadCustCol must keep the same field order, since the stream carries no field
 * tags. The records share one class record, made on first use.
 */
#include "kernel/core/ui/custcol.h"

#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/tbwidget/cchoice.h"

ZR_SOURCE_NAME("kernel/core/ui/custcol");

namespace {

CustColClass* gClass = nullptr;
constexpr uint32_t kKindMask = 7u << 24;

char* CopyText(const char* text)
{
    // Null gives an empty string, so the result can be read without a test. It comes from malloc
    // and must be released with free, not delete.
    size_t n = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(std::malloc(n + 1));
    if (n) std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

}  // namespace

CustColClass* GetCustColClass()
{
    if (!gClass) {
        gClass = new CustColClass {};
        gClass->methods = std::calloc(1, sizeof(void*));
        gClass->name = CopyText("BasicCustCol");
    }
    return gClass;
}

void FreeCustColClass()
{
    // Colours point to this record through klass, so it should go only after the last of them. A
    // later GetCustColClass builds a new one.
    if (!gClass) return;
    FreeProps(gClass);
    std::free(gClass->methods);
    std::free(gClass->name);
    delete gClass;
    gClass = nullptr;
}

CustCol* NewCustCol(const char* name)
{
    auto* c = new CustCol {};
    c->klass = GetCustColClass();
    c->props = nullptr;
    c->name = CopyText(name);
    c->color = 0;
    return c;
}

CustCol* CopyCustCol(const CustCol* c)
{
    if (!c) return nullptr;
    CustCol* copy = NewCustCol(c->name);
    copy->color = c->color;
    CopyPropsChecked(copy, c);
    return copy;
}

void FreeCustCol(CustCol* c)
{
    if (!c) return;
    FreeProps(c);
    std::free(c->name);
    delete c;
}

void PrintCustCol(const CustCol* c, FILE* file)
{
    const char* name = c && c->name ? c->name : "";
    // Keeps only the low 32 bits of the address, enough to tell records apart in debug output but
    // not to find them again on a 64-bit build.
    auto id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(c));
    if (!file || file == stdout || file == stderr)
        zprintf("[CUSTCOL %x: %s]", id, name);
    else
        std::fprintf(file, "[CUSTCOL %x: %s]", id, name);
}

void SaveCustCol(const CustCol* c)
{
    BinPutBool(c != nullptr);
    if (!c) return;
    BinPutStr(c->name);
    // For the colour word 0x02FF8040 the four bytes are 2, 64, 128 and 255. Bits 27 to 31 are not
    // saved.
    BinPutByte(static_cast<uint8_t>((c->color >> 24) & 7));
    BinPutByte(static_cast<uint8_t>(c->color & 0xff));
    BinPutByte(static_cast<uint8_t>((c->color >> 8) & 0xff));
    BinPutByte(static_cast<uint8_t>((c->color >> 16) & 0xff));
    BinSaveProps(const_cast<CustCol*>(c));
}

CustCol* LoadCustCol()
{
    // Later checks compare with this count instead of 0, so errors from earlier reads do not make
    // this colour fail.
    int errors = BinErrorCount();
    int present = BinGetByte();
    if (BinErrorCount() != errors || present == 0) return nullptr;
    int size = 200;
    char* name = new char[size];
    // The buffer and its size are passed by address and can both change, so name is read again
    // after the call and released with delete[].
    if (!BinGetStr(&name, &size) || BinErrorCount() != errors) {
        delete[] name;
        return nullptr;
    }
    CustCol* c = NewCustCol(name);
    delete[] name;
    uint32_t kind = static_cast<uint32_t>(BinGetByte()) & 7;
    uint32_t red = static_cast<uint32_t>(BinGetByte()) & 0xff;
    uint32_t green = static_cast<uint32_t>(BinGetByte()) & 0xff;
    uint32_t blue = static_cast<uint32_t>(BinGetByte()) & 0xff;
    c->color = (kind << 24) | red | (green << 8) | (blue << 16);
    // The first test keeps properties from being read after a failed colour byte, and the last
    // catches errors that BinLoadProps counted without returning false. FreeCustCol also drops
    // properties already loaded.
    if (BinErrorCount() != errors || !BinLoadProps(c) || BinErrorCount() != errors) {
        FreeCustCol(c);
        return nullptr;
    }
    return c;
}

// Property values of the custom-colour kind, the drawing file's reader and writer of them, and
// the colour choices' custom entry.
[[maybe_unused]] static const bool gCustColRegistered = [] {
    PutPropKindMethods(
        PROP_CUSTCOL, [](intptr_t value) { FreeCustCol(reinterpret_cast<CustCol*>(value)); },
        [](PropertyHolder*, intptr_t value) {
            return reinterpret_cast<intptr_t>(CopyCustCol(reinterpret_cast<CustCol*>(value)));
        });
    CustColHooks hooks {};
    hooks.make = [](const char* name, uint32_t colour) -> PropertyHolder* {
        CustCol* c = NewCustCol(name);
        c->color = colour;
        return c;
    };
    // The name is lent from the record and is gone once the colour is freed.
    hooks.name = [](const PropertyHolder* r) -> const char* {
        return static_cast<const CustCol*>(r)->name;
    };
    hooks.colour = [](const PropertyHolder* r) { return static_cast<const CustCol*>(r)->color; };
    SetCustColHooks(hooks);
    CChoiceCustomHooks choice {};
    // A new custom entry starts with an empty name and colour 0.
    choice.make = [] { return static_cast<void*>(NewCustCol(nullptr)); };
    choice.copy = [](const void* c) {
        return static_cast<void*>(CopyCustCol(static_cast<const CustCol*>(c)));
    };
    choice.free = [](void* c) { FreeCustCol(static_cast<CustCol*>(c)); };
    choice.name = [](const void* c) -> const char* { return static_cast<const CustCol*>(c)->name; };
    SetCChoiceCustomHooks(choice);
    return true;
}();

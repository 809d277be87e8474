// Symbol translation of the drawing reader.
#include "kernel/core/binload.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binsave.h"

ZR_SOURCE_NAME("kernel/core/binload");

namespace {

std::map<int32_t, EnumSym>* gTranslations = nullptr;

#define SIGNAL(text) IOSignalException((text), kZrSourceName, __LINE__)

}  // namespace

void BinLoadEnumTable(int)
{
    int tag = BinGetByte();
    if (tag != 1) {
        if (tag >= 0) BinUngetByte(tag);
        SIGNAL("BeginExpected (EnumTranslations)");
        return;
    }
    if (BinGetByte() != 30 || BinGetInt() != kEnumTableMagic) {
        SIGNAL("BadEnumTranslationTable");
        return;
    }
    if (!gTranslations) gTranslations = new std::map<int32_t, EnumSym>;
    gTranslations->clear();
    int32_t n = BinGetInt();
    int size = 400;
    char* name = new char[size];
    for (int32_t i = 0; i < n; ++i) {
        if (BinPeekByte() < 0) {
            SIGNAL("EnumTranslationTable EOF");
            break;
        }
        int32_t stored = BinGetInt();
        if (!BinGetStr(&name, &size)) {
            SIGNAL("EnumTranslations StrExpected");
            break;
        }
        EnumSym found = nullptr;
        if (FindEnumSymbol(name, &found)) (*gTranslations)[stored] = found;
    }
    delete[] name;
    if (BinGetByte() != 2) SIGNAL("EndExpected (EnumTranslations)");
}

EnumSym BinLoadSymbol()
{
    int32_t v = BinGetInt();
    if (v == 0) return nullptr;
    if (gTranslations) {
        auto it = gTranslations->find(v);
        if (it != gTranslations->end()) return it->second;
    }
    if (EnumSym own = FindSavedSymbol(v))
        if (FindEnumName(own)) return own;
    char text[64];
    snprintf(text, sizeof text, "NoSuchEnum: %d", v);
    SIGNAL(text);
    return nullptr;
}

void FreeLoadTables()
{
    delete gTranslations;
    gTranslations = nullptr;
}

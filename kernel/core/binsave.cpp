// Saved symbols of the drawing writer.
#include "kernel/core/binsave.h"

#include <cstdint>
#include <map>

#include "kernel/basic/iobuf.h"

namespace {

// Written identity -> symbol; identities are addresses, written as their low 32 bits.
std::map<int32_t, EnumSym>* gSaved = nullptr;

int32_t Written(EnumSym symbol)
{
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(symbol)));
}

}  // namespace

void BinSaveSymbol(EnumSym symbol)
{
    if (!gSaved) gSaved = new std::map<int32_t, EnumSym>;
    if (symbol) {
        GetEnumName(symbol);  // reports an identity the registry does not know
        (*gSaved)[Written(symbol)] = symbol;
    }
    BinPutInt(Written(symbol));
}

void BinSaveEnumTable()
{
    BinPutByte(1);
    BinPutByte(30);
    BinPutInt(kEnumTableMagic);
    BinPutInt(gSaved ? static_cast<int32_t>(gSaved->size()) : 0);
    if (gSaved)
        for (const auto& [identity, symbol] : *gSaved) {
            BinPutInt(identity);
            BinPutStr(FindEnumNameOr(symbol, ""));
        }
    BinPutByte(2);
}

EnumSym FindSavedSymbol(int32_t identity)
{
    if (!gSaved) return nullptr;
    auto it = gSaved->find(identity);
    return it == gSaved->end() ? nullptr : it->second;
}

void FreeSavedSymbols()
{
    delete gSaved;
    gSaved = nullptr;
}

// The drawing writer's symbols: every symbol stored in a drawing file is written as its 32-bit
// identity and entered in the saved-symbol set, from which the enum translation table is written
// so that a reader in another run can map identities back by name.
//
// Only the symbol part of the object writer exists so far.
#pragma once

#include "kernel/basic/enum.h"

void BinSaveSymbol(EnumSym symbol);
// byte 1, byte 30, the magic word, the count, then per symbol its identity and qualified name,
// byte 2.
void BinSaveEnumTable();
// The symbol of this run whose written identity is the given one; null when none was saved.
EnumSym FindSavedSymbol(int32_t identity);
void FreeSavedSymbols();

constexpr int32_t kEnumTableMagic = 0x76741e70;

// The drawing reader's symbols: the enum translation table of the file being read maps stored
// identities to the symbols of this run by their qualified names.
//
// Only the symbol part of the object reader exists so far; names of packages that are not
// started are not resolved.
#pragma once

#include "kernel/basic/enum.h"

void BinLoadEnumTable(int version);
// The symbol for the stored identity read next; 0 for 0. An identity that is neither translated
// nor one of this run's signals "NoSuchEnum: %d" and answers 0.
EnumSym BinLoadSymbol();
void FreeLoadTables();

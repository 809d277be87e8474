// The core operators of PSS: stack, arithmetic, comparison, logic, control flow and strings,
// and the machine's entries they share.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/print/ps.h"

void PssClearStack();
// Calls the block the given number of times (none when 0 or less).
void PssCallBlockRounds(PssBlock* block, int64_t rounds);
void PssWalkDictionary(void (*visit)(const char* name, int primitive));

void PssOpPop();
void PssOpExch();
void PssOpDup();
void PssOpClear();
void PssOpCount();
void PssOpAsstr();
void PssOpAsf();
void PssOpAdd();
void PssOpSub();
void PssOpDiv();
void PssOpMul();
void PssOpIdiv();
void PssOpMod();
void PssOpNeg();
void PssOpFloor();
void PssOpCeiling();
void PssOpAbs();
void PssOpRound();
void PssOpTruncate();
void PssOpSqrt();
void PssOpAtan();
void PssOpCos();
void PssOpSin();
void PssOpExp();
void PssOpLn();
void PssOpLog();
void PssOpPi();
void PssOpSqrt2();
void PssOpInch();
void PssOpMin();
void PssOpMax();
void PssOpEq();
void PssOpNe();
void PssOpGe();
void PssOpGt();
void PssOpLe();
void PssOpLt();
void PssOpAnd();
void PssOpOr();
void PssOpNot();
void PssOpTrue();
void PssOpFalse();
void PssOpPstack();
void PssOpIf();
void PssOpIfElse();
void PssOpRepeat();
void PssOpFor();
void PssOpStrlen();
void PssOpStradd();
void PssOpStrupr();
void PssOpStrlwr();

// Whether a format is one double conversion "%[flags][width][.prec][eEfFgG]" among text and
// "%%".
bool PssIsDoubleFormat(const char* format);

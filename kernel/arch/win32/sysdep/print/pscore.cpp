// The core operators of PSS.
#include "kernel/arch/win32/sysdep/print/pscore.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"

// Carries out the core operators of the print language on the machine's shared operand stack. An
// operator takes its operands from the top, so the one written last in the template is popped
// first, and it leaves its result in their place. The two-operand arithmetic goes through Binary
// and the one-operand functions through InPlace. The control operators pop blocks and counts here
// but leave the running to PssCallBlock and PssCallBlockRounds. An operator that finds bad
// operands calls PssError, which does not return, so nothing after such a call runs.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/ps");

namespace {

// Shared by eq, ne, if and ifelse: two floats less than 1e-10 apart are equal, and a condition
// that close to 0 is false. The operators and, or and not use truncation instead.
constexpr double kTruthEpsilon = 1e-10;

void Push(const PssValue& v) { PssPushValue(v); }

// The right operand lies on top and must be popped first: for "7 2 sub" b is 2 and a is 7, which
// gives 5.
template <class F> void Binary(F f)
{
    double b = PssPopFloat();
    double a = PssPopFloat();
    PssPushFloat(f(a, b));
}

// Overwrites the top cell, so the stack depth stays the same. When f raises a run-time error, as
// PssToInt does out of range, the store is not reached and the old value stays.
template <class F> void InPlace(F f)
{
    double* top = PssTopFloat();
    *top = f(*top);
}

// 1 equal, 0 not, -1 a kind without an equality (reported).
int Equal()
{
    PssValue b = PssPopValue();
    PssValue a = PssPopValue();
    if (a.kind != b.kind) PssError("same type expected for relational operations");
    switch (a.kind) {
    case kPssFloat:
        return std::fabs(a.f - b.f) < kTruthEpsilon;
    case kPssString:
        return std::strcmp(a.s, b.s) == 0;
    case kPssBlockKind:
        // Blocks are equal when they share one code array; the words inside are not compared.
        // Symbols likewise compare by the address of their record.
        return a.b->code == b.b->code;
    case kPssSymbolKind:
        return a.sym == b.sym;
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return -1;
    }
}

// The case table of the current language; plain ASCII while none is loaded. A backslash makes
// the character after it pass unconverted; the backslash stays.
void PushCaseConverted(bool upper)
{
    const char* text = PssPopStr();
    // The ASCII path writes one byte for each byte read, so the text's length plus the terminator
    // is enough room.
    std::string out(std::strlen(text) + 1, '\0');
    if (GetSortSettings()) {
        if (upper)
            LangStrToUpper(out.data(), text);
        else
            LangStrToLower(out.data(), text);
    } else {
        char* o = out.data();
        for (const char* p = text; *p; ++p) {
            // With upper set, the text a\nb becomes A\nB: the n after the backslash keeps its
            // case.
            if (*p == '\\') {
                *o++ = *p;
                // A backslash at the very end has no partner. Without this exit the next step
                // would copy the terminator and the loop would read on past it.
                if (!p[1]) break;
                *o++ = *++p;
                continue;
            }
            char c = *p;
            if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            if (!upper && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            *o++ = c;
        }
        *o = 0;
    }
    PssPushStr(out.c_str());
}

}  // namespace

void PssOpPop() { PssPopValue(); }

void PssOpExch()
{
    PssValue b = PssPopValue();
    PssValue a = PssPopValue();
    Push(b);
    Push(a);
}

void PssOpDup()
{
    PssValue a = PssPopValue();
    Push(a);
    Push(a);
}

void PssOpClear() { PssClearStack(); }

// The depth is taken before the push, so the count does not include itself.
void PssOpCount() { PssPushFloat(PssStackCount()); }

// Guards PssOpAsstr, which passes exactly one double: a format asking for another type or a second
// argument would read something that was not passed. "%8.2f kg" and "100%% %g" pass; "%d", "%*f",
// "%f %f" and plain text do not.
bool PssIsDoubleFormat(const char* format)
{
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        // Width and precision may have up to three digits each, so "%1234f" is refused.
        for (int n = 0; *p >= '0' && *p <= '9'; ++p)
            if (++n > 3) return false;
        if (*p == '.') {
            ++p;
            for (int n = 0; *p >= '0' && *p <= '9'; ++p)
                if (++n > 3) return false;
        }
        // strchr also finds the terminating NUL, so a format that ends inside a conversion has to
        // be caught by the first test.
        if (!*p || !std::strchr("eEfFgG", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

void PssOpAsstr()
{
    const char* format = PssPopStr();
    double value = PssPopFloat();
    if (!PssIsDoubleFormat(format)) PssError("bad format (%s)", format);
    char buffer[200];
    mSafeSPrintfSizedAt(kZrSourceName, __LINE__, buffer, sizeof buffer, format, value);
    PssPushStr(buffer);
}

// atof reads the longest leading number and ignores the rest: "12 kg" gives 12, and text without a
// number gives 0.
void PssOpAsf() { PssPushFloat(std::atof(PssPopStr())); }

void PssOpAdd()
{
    Binary([](double a, double b) { return a + b; });
}

void PssOpSub()
{
    Binary([](double a, double b) { return a - b; });
}

void PssOpDiv()
{
    // A zero divisor is not tested here; the quotient follows floating-point rules, while idiv
    // stops with an error.
    Binary([](double a, double b) { return a / b; });
}

void PssOpMul()
{
    Binary([](double a, double b) { return a * b; });
}

void PssOpIdiv()
{
    // Both operands become integers before the division, and the quotient is cut toward zero: "-7
    // 2 idiv" gives -3.
    int32_t b = PssPopInt();
    int32_t a = PssPopInt();
    if (b == 0) PssError("division by zero");
    // The one quotient outside the integers: the most negative number by -1.
    PssPushFloat(double(int64_t(a) / int64_t(b)));
}

void PssOpMod()
{
    // Works on the floats as they are, and the result takes the sign of the first operand: "5.5 2
    // mod" gives 1.5, "-7 3 mod" gives -1.
    Binary([](double a, double b) { return std::fmod(a, b); });
}

void PssOpNeg()
{
    InPlace([](double a) { return -a; });
}

void PssOpFloor()
{
    InPlace([](double a) { return std::floor(a); });
}

void PssOpCeiling()
{
    InPlace([](double a) { return std::ceil(a); });
}

void PssOpAbs()
{
    InPlace([](double a) { return std::fabs(a); });
}

void PssOpRound()
{
    // Halves go upward, not away from zero: 2.5 becomes 3 and -2.5 becomes -2.
    InPlace([](double a) { return double(PssToInt(std::floor(a + 0.5))); });
}

void PssOpTruncate()
{
    InPlace([](double a) { return double(PssToInt(a)); });
}

void PssOpSqrt()
{
    InPlace([](double a) { return std::sqrt(a); });
}

void PssOpAtan()
{
    // The trigonometric operators work in radians.
    InPlace([](double a) { return std::atan(a); });
}

void PssOpCos()
{
    InPlace([](double a) { return std::cos(a); });
}

void PssOpSin()
{
    InPlace([](double a) { return std::sin(a); });
}

void PssOpExp()
{
    InPlace([](double a) { return std::exp(a); });
}

void PssOpLn()
{
    InPlace([](double a) { return std::log(a); });
}

void PssOpLog()
{
    InPlace([](double a) { return std::log10(a); });
}

void PssOpPi() { PssPushFloat(3.141592653589793); }

void PssOpSqrt2() { PssPushFloat(1.4142135623730951); }

void PssOpInch() { PssPushFloat(0.0254); }

void PssOpMin()
{
    Binary([](double a, double b) { return a < b ? a : b; });
}

void PssOpMax()
{
    Binary([](double a, double b) { return a >= b ? a : b; });
}

void PssOpEq()
{
    int r = Equal();
    // For a kind without an equality both operands are already popped and no result is pushed.
    if (r >= 0) PssPushFloat(r);
}

void PssOpNe()
{
    int r = Equal();
    if (r >= 0) PssPushFloat(r ? 0 : 1);
}

void PssOpGe()
{
    Binary([](double a, double b) { return a >= b ? 1.0 : 0.0; });
}

void PssOpGt()
{
    Binary([](double a, double b) { return a > b ? 1.0 : 0.0; });
}

void PssOpLe()
{
    Binary([](double a, double b) { return a <= b ? 1.0 : 0.0; });
}

void PssOpLt()
{
    Binary([](double a, double b) { return a < b ? 1.0 : 0.0; });
}

// Truth for the logic operators: the value truncated toward zero is not 0.
void PssOpAnd()
{
    // 0.9 truncates to 0 and is false here, although if would run its block for it.
    Binary([](double a, double b) { return std::trunc(a) != 0 && std::trunc(b) != 0 ? 1.0 : 0.0; });
}

void PssOpOr()
{
    Binary([](double a, double b) { return std::trunc(a) != 0 || std::trunc(b) != 0 ? 1.0 : 0.0; });
}

void PssOpNot()
{
    PssValue a = PssPopValue();
    // A value that is not a float is true when its address is not null; the union keeps the
    // address of each such kind in the same place.
    if (a.kind == kPssFloat)
        PssPushFloat(std::trunc(a.f) == 0 ? 1 : 0);
    else
        PssPushFloat(a.p == nullptr ? 1 : 0);
}

void PssOpTrue() { PssPushFloat(1); }

void PssOpFalse() { PssPushFloat(0); }

void PssOpPstack()
{
    // Lists from the bottom cell to the top and pops nothing. Addresses are cut to their low 32
    // bits for printing.
    for (int32_t i = 0; i < PssStackCount(); ++i) {
        const PssValue* v = PssStackAt(i);
        switch (v->kind) {
        case kPssFloat:
            zprintf("%g ", v->f);
            break;
        case kPssString:
            zprintf("(%s) ", v->s);
            break;
        case kPssBlockKind:
            zprintf("0x%x ", unsigned(reinterpret_cast<uintptr_t>(v->b->code)));
            break;
        case kPssSymbolKind:
            zprintf("/%s ", v->sym->name);
            break;
        case kPssGraph:
            zprintf("0x%x ", unsigned(reinterpret_cast<uintptr_t>(v->p)));
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
    zprintf("\n");
}

void PssOpIf()
{
    PssBlock* block = PssPopBlock();
    double condition = PssPopFloat();
    if (std::fabs(condition) >= kTruthEpsilon) PssCallBlock(block);
}

void PssOpIfElse()
{
    // The template order is condition, first block, second block, so the block for false is on
    // top.
    PssBlock* second = PssPopBlock();
    PssBlock* first = PssPopBlock();
    double condition = PssPopFloat();
    PssCallBlock(std::fabs(condition) >= kTruthEpsilon ? first : second);
}

void PssOpRepeat()
{
    PssBlock* block = PssPopBlock();
    int32_t n = PssPopInt();
    PssCallBlockRounds(block, n);
}

void PssOpFor()
{
    PssBlock* block = PssPopBlock();
    int32_t limit = PssPopInt();
    int32_t step = PssPopInt();
    int32_t start = PssPopInt();
    // An empty range returns before the step is checked, so a step of 0 is an error only when
    // there would be a round to run.
    if (start > limit) return;
    if (step <= 0) PssError("for: step %d never reaches the limit", int(step));
    // The count of rounds is fixed before the first runs.
    int64_t rounds = (int64_t(limit) - start) / step + 1;
    // For start 1, step 2 and limit 10 the count is (10 - 1) / 2 + 1 = 5. The subtraction is done
    // in 64 bits because the full integer range would overflow 32. Only the count is handed on,
    // not the running value.
    PssCallBlockRounds(block, rounds);
}

void PssOpStrlen() { PssPushFloat(double(std::strlen(PssPopStr()))); }

void PssOpStradd()
{
    const char* b = PssPopStr();
    const char* a = PssPopStr();
    size_t la = std::strlen(a), lb = std::strlen(b);
    // Checked before the joined text is built; a result of exactly kPssMaxString bytes still
    // passes.
    if (la + lb > size_t(kPssMaxString)) PssError("string too long");
    std::string s(a);
    s += b;
    PssPushStr(s.c_str());
}

void PssOpStrupr() { PushCaseConverted(true); }

void PssOpStrlwr() { PushCaseConverted(false); }

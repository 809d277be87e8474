// The PSS machine: value cells, the dictionary, compiled blocks of threaded code and the run
// loop, the run-time error report, set-up and tear-down, the host interface, and the reader
// that compiles and runs a source file.
#include "kernel/arch/win32/sysdep/print/ps.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/print/pscore.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/print/psops.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/ps");

namespace {

struct DictEntry {
    int32_t kind;  // 0 symbol, 1 primitive operator
    PssOp op;
    PssSymbol* symbol;
};

typedef std::vector<PssWord> CodeSeq;

// A loop running inside compiled code: the block, the rounds still to run after this one, and
// where the code that started it goes on.
struct LoopFrame {
    PssBlock* block;
    int64_t left;
    PssWord* caller;
};

struct Machine {
    PssValue stack[kPssStackCells];
    int32_t sp = kPssStackCells;  // grows downward; kPssStackCells when empty
    PssWord* rstack[kPssReturnCells];
    int32_t rsp = kPssReturnCells;
    LoopFrame loops[kPssLoopCells];
    int32_t lsp = 0;
    PssWord* ip = nullptr;
    StrHash* dict = nullptr;
    std::vector<void*> allocs;
    PixWindowRec* device = nullptr;
    PssGState* gstate = nullptr;
    CodeSeq* compiling = nullptr;
    std::vector<CodeSeq*> enclosing;
    bool hasFile = false;
    std::string file;
    int32_t line = 0;
    std::vector<int32_t> savedLines;
    std::vector<std::pair<bool, std::string>> savedFiles;
    int32_t compileDepth = 0;
    int pageHasOutput = 0;
    int64_t allocBytes = 0;
    int64_t stepLimit = kPssDefaultStepLimit;
    int64_t steps = 0;
    bool watchCancel = false;  // this print began while a progress popup ran
};

Machine gM;
PssMessageFn gMessageFn = nullptr;
PssProgressHooks gProgress = {};
PssGraphHooks gGraphHooks = {};

constexpr int kFloatWords = int(sizeof(double) / sizeof(PssWord));
static_assert(sizeof(double) % sizeof(PssWord) == 0, "a double fills whole code words");

bool IsInternal(PssOp op);

DictEntry* FindEntry(const char* name)
{
    return gM.dict ? reinterpret_cast<DictEntry*>(GetStrHash(gM.dict, name)) : nullptr;
}

void RPush(PssWord* address)
{
    if (gM.rsp <= 1) PssError("pss: Stack overflow");
    gM.rstack[--gM.rsp] = address;
}

PssWord* RPop()
{
    if (gM.rsp >= kPssReturnCells) return nullptr;
    return gM.rstack[gM.rsp++];
}

PssValue* Pop()
{
    if (gM.sp >= kPssStackCells) PssError("stack underflow");
    return &gM.stack[gM.sp++];
}

PssSymbol* NewSymbol(const char* name)
{
    PssSymbol* s = static_cast<PssSymbol*>(PssAlloc(sizeof(PssSymbol)));
    s->name = PssNewString(name);
    s->value = nullptr;
    return s;
}

PssValue* NewCell() { return static_cast<PssValue*>(PssAlloc(sizeof(PssValue))); }

void EnterSymbol(PssSymbol* s)
{
    DictEntry* e = new DictEntry {0, nullptr, s};
    DictEntry* old = FindEntry(s->name);
    PutStrHash(gM.dict, s->name, reinterpret_cast<intptr_t>(e));
    delete old;
}

// ---- Internal operators: only the compiler places them in code ----

void OpPushStrLit()
{
    PssValue v;
    v.kind = kPssString;
    v.s = static_cast<const char*>(gM.ip->p);
    ++gM.ip;
    PssPushValue(v);
}

void OpPushSymLit()
{
    PssValue v;
    v.kind = kPssSymbolKind;
    v.sym = static_cast<PssSymbol*>(gM.ip->p);
    ++gM.ip;
    PssPushValue(v);
}

void OpPushFloatLit()
{
    double d;
    std::memcpy(&d, gM.ip, sizeof d);
    gM.ip += kFloatWords;
    PssPushFloat(d);
}

void OpPushUnivPtr()
{
    PssValue v = *static_cast<PssValue*>(gM.ip->p);
    ++gM.ip;
    PssPushValue(v);
}

void OpPushBlock()
{
    PssValue v;
    v.kind = kPssBlockKind;
    v.b = static_cast<PssBlock*>(gM.ip->p);
    ++gM.ip;
    if (reinterpret_cast<uintptr_t>(v.b) < 100)
        ZR_ERROR("ERROR", "_PushBlock: bad block address %d", int(reinterpret_cast<intptr_t>(v.b)));
    PssPushValue(v);
}

void OpCall()
{
    PssBlock* b = static_cast<PssBlock*>(gM.ip->p);
    RPush(gM.ip + 1);
    gM.ip = b->code;
}

void OpReturn() { gM.ip = RPop(); }

// Where a round of a loop returns to: the next round, or the code after the loop.
void OpLoopNext();
PssWord gLoopNext[1] = {{OpLoopNext}};

void OpLoopNext()
{
    LoopFrame& frame = gM.loops[gM.lsp - 1];
    if (--frame.left > 0) {
        RPush(gLoopNext);
        gM.ip = frame.block->code;
        return;
    }
    gM.ip = frame.caller;
    gM.lsp--;
}

// A cancelled print ends as quit ends a file: without a report.
void StopIfCancelled()
{
    if (gM.watchCancel && gProgress.cancelled && gProgress.cancelled()) RecoverFromError(-2);
}

// ---- Operators of the reader and the dictionary ----

void OpDef()
{
    PssValue value = PssPopValue();
    PssSymbol* s = PssPopSymbol();
    if (!s->value) {
        s->value = NewCell();
        EnterSymbol(s);
        *s->value = value;
    } else if (value.kind == kPssBlockKind && s->value->kind == kPssBlockKind) {
        if (reinterpret_cast<uintptr_t>(value.b->code) < 100)
            ZR_ERROR("ERROR", "pss def: bad block address %d",
                     int(reinterpret_cast<intptr_t>(value.b->code)));
        s->value->b->code = value.b->code;
    } else {
        *s->value = value;
    }
}

void OpWords()
{
    if (!gM.dict) return;
    int n = 0;
    for (int i = 0; i <= gM.dict->mask; ++i)
        for (auto* e = static_cast<StrHashEntry*>(gM.dict->buckets[i]); e; e = e->next) {
            zprintf("%-16s    ", e->key);
            if (++n % 4 == 0) zprintf("\n");
        }
    zprintf("\n");
}

void OpQuit() { RecoverFromError(-2); }

void OpError()
{
    const char* text = PssPopStr();
    PssError("%s", text);
}

void OpInclude()
{
    const char* path = PssPopStr();
    if (gM.compileDepth >= kPssIncludeDepth)
        PssError("include: files nested more than %d deep", kPssIncludeDepth);
    // The included file runs its statements at top level; the procedure that included it goes
    // on afterwards, whatever became of the included file.
    PssWord* ip = gM.ip;
    int32_t rsp = gM.rsp, lsp = gM.lsp;
    gM.ip = nullptr;
    PssCompile(path);
    gM.ip = ip;
    gM.rsp = rsp;
    gM.lsp = lsp;
}

struct VocabItem {
    const char* name;
    PssOp op;
};

const VocabItem kVocabulary[] = {
    {"def", OpDef},
    {"pop", PssOpPop},
    {"exch", PssOpExch},
    {"dup", PssOpDup},
    {"clear", PssOpClear},
    {"count", PssOpCount},
    {"asstr", PssOpAsstr},
    {"asf", PssOpAsf},
    {"add", PssOpAdd},
    {"sub", PssOpSub},
    {"div", PssOpDiv},
    {"mul", PssOpMul},
    {"idiv", PssOpIdiv},
    {"mod", PssOpMod},
    {"neg", PssOpNeg},
    {"floor", PssOpFloor},
    {"ceiling", PssOpCeiling},
    {"abs", PssOpAbs},
    {"round", PssOpRound},
    {"truncate", PssOpTruncate},
    {"sqrt", PssOpSqrt},
    {"atan", PssOpAtan},
    {"cos", PssOpCos},
    {"sin", PssOpSin},
    {"exp", PssOpExp},
    {"ln", PssOpLn},
    {"log", PssOpLog},
    {"cPi", PssOpPi},
    {"cSqrt2", PssOpSqrt2},
    {"cInch", PssOpInch},
    {"min", PssOpMin},
    {"max", PssOpMax},
    {"eq", PssOpEq},
    {"ne", PssOpNe},
    {"ge", PssOpGe},
    {"gt", PssOpGt},
    {"le", PssOpLe},
    {"lt", PssOpLt},
    {"and", PssOpAnd},
    {"or", PssOpOr},
    {"not", PssOpNot},
    {"true", PssOpTrue},
    {"false", PssOpFalse},
    {"words", OpWords},
    {"pstack", PssOpPstack},
    {"stack", PssOpPstack},
    {"quit", OpQuit},
    {"if", PssOpIf},
    {"ifelse", PssOpIfElse},
    {"repeat", PssOpRepeat},
    {"for", PssOpFor},
    {"_PushStrLit", OpPushStrLit},
    {"_PushSymLit", OpPushSymLit},
    {"_PushFloatLit", OpPushFloatLit},
    {"_PushUnivPtr", OpPushUnivPtr},
    {"_PushBlock", OpPushBlock},
    {"_Call", OpCall},
    {"_Return", OpReturn},
    {"gsave", PssOpGsave},
    {"grestore", PssOpGrestore},
    {"translate", PssOpTranslate},
    {"scale", PssOpScale},
    {"rotate", PssOpRotate},
    {"setlinewidth", PssOpSetLineWidth},
    {"dashed", PssOpDashed},
    {"setgray", PssOpSetGray},
    {"setrgbcolor", PssOpSetRgbColor},
    {"ignoregraphics", PssOpIgnoreGraphics},
    {"ashow", PssOpAshow},
    {"rshow", PssOpRshow},
    {"nlshow", PssOpNlshow},
    {"wlshow", PssOpWlshow},
    {"lasttextpos", PssOpLastTextPos},
    {"findfont", PssOpFindFont},
    {"align", PssOpAlign},
    {"bold", PssOpBold},
    {"setlang", PssOpSetLang},
    {"italic", PssOpItalic},
    {"underline", PssOpUnderline},
    {"strikeout", PssOpStrikeout},
    {"scalefont", PssOpScaleFont},
    {"rotfont", PssOpRotFont},
    {"setfont", PssOpSetFont},
    {"stringascent", PssOpStringAscent},
    {"stringdescent", PssOpStringDescent},
    {"fontlinespc", PssOpFontLineSpc},
    {"stringwidth", PssOpStringWidth},
    {"strlen", PssOpStrlen},
    {"enumfonts", PssOpEnumFonts},
    {"stradd", PssOpStradd},
    {"strupr", PssOpStrupr},
    {"strlwr", PssOpStrlwr},
    {"pagewidth", PssOpPageWidth},
    {"pageheight", PssOpPageHeight},
    {"realpagewidth", PssOpRealPageWidth},
    {"realpageheight", PssOpRealPageHeight},
    {"realpagexmargin", PssOpRealPageXMargin},
    {"realpageymargin", PssOpRealPageYMargin},
    {"showpage", PssOpShowPage},
    {"newpath", PssOpNewPath},
    {"moveto", PssOpMoveTo},
    {"rmoveto", PssOpRMoveTo},
    {"lineto", PssOpLineTo},
    {"rlineto", PssOpRLineTo},
    {"arc", PssOpArc},
    {"closepath", PssOpClosePath},
    {"stroke", PssOpStroke},
    {"fill", PssOpFill},
    {"clip", PssOpClip},
    {"initclip", PssOpInitClip},
    {"OpenMetaFile", PssOpOpenMetaFile},
    {"CloseMetaFile", PssOpCloseMetaFile},
    {"PlayMetaFile", PssOpPlayMetaFile},
    {"readtga", PssOpReadTga},
    {"readbmp", PssOpReadBmp},
    {"readbmprop", PssOpReadBmpRop},
    {"drawgraph", PssOpDrawGraph},
    {"graphheight", PssOpGraphHeight},
    {"graphwidth", PssOpGraphWidth},
    {"pdfannotation", PssOpPdfAnnotation},
    {"weblink", PssOpWebLink},
    {"error", OpError},
    {"include", OpInclude},
};
static_assert(sizeof(kVocabulary) / sizeof(kVocabulary[0]) == 123, "the whole vocabulary");

bool IsInternal(PssOp op)
{
    return op == OpPushStrLit || op == OpPushSymLit || op == OpPushFloatLit ||
           op == OpPushUnivPtr || op == OpPushBlock || op == OpCall || op == OpReturn;
}

void PutVocab(const char* name, PssOp op)
{
    DictEntry* old = FindEntry(name);
    if (old) ZR_ERROR("ERROR", "PutVocab: non unique vocabulary entry %s", name);
    PutStrHash(gM.dict, name, reinterpret_cast<intptr_t>(new DictEntry {1, op, nullptr}));
    delete old;
}

void SetProgramFloatingPoint()
{
#if defined(__i386__)
    unsigned short cw = 0x027F;  // all exceptions masked, 53-bit precision, round to nearest
    __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
    unsigned int mxcsr = 0x1F80;  // SSE: all exceptions masked, round to nearest
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}

}  // namespace

// ---- Allocation set ----

void* PssAlloc(int32_t bytes)
{
    if (bytes < 0 || gM.allocBytes + bytes > kPssMaxMemory) PssError("out of memory");
    void* p = std::calloc(1, size_t(bytes > 0 ? bytes : 1));
    if (!p) PssError("out of memory");
    gM.allocBytes += bytes;
    gM.allocs.push_back(p);
    return p;
}

char* PssNewBytes(const void* bytes, int32_t count)
{
    char* p = static_cast<char*>(PssAlloc(count + 1));
    if (count > 0) std::memcpy(p, bytes, size_t(count));
    p[count] = 0;
    return p;
}

char* PssNewString(const char* text)
{
    if (!text) text = "";
    return PssNewBytes(text, int32_t(std::strlen(text)));
}

// ---- Stacks ----

void PssPushValue(const PssValue& value)
{
    if (gM.sp <= 1) PssError("pss: Stack overflow");
    gM.stack[--gM.sp] = value;
}

void PssPushFloat(double value)
{
    PssValue v;
    v.kind = kPssFloat;
    v.f = value;
    PssPushValue(v);
}

void PssPushStr(const char* text)
{
    PssValue v;
    v.kind = kPssString;
    v.s = PssNewString(text);
    PssPushValue(v);
}

PssValue PssPopValue() { return *Pop(); }

double PssPopFloat()
{
    PssValue* v = Pop();
    if (v->kind != kPssFloat) PssError("float expected");
    return v->f;
}

const char* PssPopStr()
{
    PssValue* v = Pop();
    if (v->kind != kPssString) PssError("str expected");
    return v->s;
}

PssSymbol* PssPopSymbol()
{
    PssValue* v = Pop();
    if (v->kind != kPssSymbolKind) PssError("symbol expected");
    return v->sym;
}

PssBlock* PssPopBlock()
{
    PssValue* v = Pop();
    if (v->kind != kPssBlockKind) PssError("block expected");
    return v->b;
}

double* PssTopFloat()
{
    if (gM.sp >= kPssStackCells) PssError("stack underflow");
    if (gM.stack[gM.sp].kind != kPssFloat) PssError("float expected");
    return &gM.stack[gM.sp].f;
}

int32_t PssToInt(double value)
{
    double t = std::trunc(value);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) PssError("integer out of range (%g)", value);
    return int32_t(t);
}

int32_t PssPopInt() { return PssToInt(PssPopFloat()); }

int32_t PssStackCount() { return kPssStackCells - gM.sp; }

const PssValue* PssStackAt(int32_t indexFromBottom)
{
    if (indexFromBottom < 0 || indexFromBottom >= PssStackCount()) return nullptr;
    return &gM.stack[kPssStackCells - 1 - indexFromBottom];
}

void PssClearStack() { gM.sp = kPssStackCells; }

int32_t PssReturnDepth() { return kPssReturnCells - gM.rsp; }

// ---- Running ----

void PssSetStepLimit(int64_t words) { gM.stepLimit = words; }

void PssRun()
{
    while (gM.ip) {
        if (++gM.steps > gM.stepLimit && gM.stepLimit > 0)
            PssError("run stopped after %lld steps", static_cast<long long>(gM.stepLimit));
        // A long run lets the progress popup repaint and its Cancel be pressed.
        if ((gM.steps & 0xFFFF) == 0) {
            if (gProgress.tick) gProgress.tick(0);
            StopIfCancelled();
        }
        PssOp op = gM.ip->op;
        ++gM.ip;
        op();
    }
}

void PssCallBlock(PssBlock* block)
{
    PssWord* caller = gM.ip;
    RPush(caller);
    gM.ip = block->code;
    if (!caller) PssRun();
}

void PssCallBlockRounds(PssBlock* block, int64_t rounds)
{
    if (rounds <= 0) return;
    if (!gM.ip) {
        // At top level each round runs to its end before the next starts.
        for (int64_t i = 0; i < rounds; ++i) PssCallBlock(block);
        return;
    }
    // Inside compiled code the rounds run after this operator returns. A loop frame keeps the
    // count and the caller's address, so that any number of rounds takes one return entry.
    if (rounds == 1) {
        PssCallBlock(block);
        return;
    }
    if (gM.lsp >= kPssLoopCells) PssError("pss: Stack overflow");
    RPush(gLoopNext);
    gM.loops[gM.lsp++] = {block, rounds, gM.ip};
    gM.ip = block->code;
}

// ---- Reports ----

void PssError(const char* format, ...)
{
    char message[200];
    va_list args;
    va_start(args, format);
    mSafeVSPrintfAt(kZrSourceName, __LINE__, message, sizeof message, format, args);
    va_end(args);
    char text[300];
    if (gM.hasFile)
        mSafeSPrintf(text, "\"%s\", line %d: %s\n", ExpandFullPath(gM.file.c_str()), int(gM.line),
                     message);
    else
        mSafeSPrintf(text, "line %d: %s\n", int(gM.line), message);
    PssMessageBox(text);
    RecoverFromError(-2);
}

void SetPssMessageFunction(PssMessageFn show) { gMessageFn = show; }

void PssMessageBox(const char* text)
{
    if (gMessageFn)
        gMessageFn(text);
    else
        ZrErrorBox(text);
}

void SetPssProgressHooks(const PssProgressHooks& hooks) { gProgress = hooks; }

void PssResetProgress()
{
    if (gProgress.reset) gProgress.reset();
}

void PssProgressTick(int32_t steps)
{
    if (gProgress.tick) gProgress.tick(steps);
    StopIfCancelled();
}

namespace {
int (*gDebugTopic)() = nullptr;
}

void SetPssDebugTopicSource(int (*isOn)()) { gDebugTopic = isOn; }

int PssDebugTopicOn() { return gDebugTopic && IsDeveloperMode() && gDebugTopic() ? 1 : 0; }

void SetPssGraphHooks(const PssGraphHooks& hooks) { gGraphHooks = hooks; }

const PssGraphHooks& PssGraphHooksNow() { return gGraphHooks; }

// ---- Set-up and tear-down ----

int PssIsReady() { return gM.dict != nullptr; }

void InitPss(PixWindowRec* device)
{
    if (gM.dict) return;
    gM.dict = NewHash(64);
    gM.allocs.clear();
    gM.ip = nullptr;
    gM.compiling = nullptr;
    gM.enclosing.clear();
    gM.device = device;
    gM.gstate = NewPssGState();
    for (const VocabItem& item : kVocabulary) PutVocab(item.name, item.op);
    gM.sp = kPssStackCells;
    gM.rsp = kPssReturnCells;
    gM.lsp = 0;
    gM.watchCancel = false;
    gM.savedLines.clear();
    gM.savedFiles.clear();
    gM.hasFile = false;
    gM.file.clear();
    gM.line = 0;
    gM.compileDepth = 0;
    gM.pageHasOutput = 0;
    if (device) PssGdiBegin(device);
}

void FreePss()
{
    if (gM.dict) {
        if (gM.device) {
            PssGdiResetClip(gM.device);
            PssGdiEnd(gM.device);
            gM.device = nullptr;
        }
        for (int i = 0; i <= gM.dict->mask; ++i)
            for (auto* e = static_cast<StrHashEntry*>(gM.dict->buckets[i]); e; e = e->next) {
                DictEntry* d = reinterpret_cast<DictEntry*>(e->value);
                if (d->kind == 0 && d->symbol->value && d->symbol->value->kind == kPssGraph &&
                    gGraphHooks.deleteGraph)
                    gGraphHooks.deleteGraph(d->symbol->value->p);
                delete d;
            }
        DeleteStrHash(gM.dict);
        gM.dict = nullptr;
        for (void* p : gM.allocs) std::free(p);
        gM.allocs.clear();
        gM.allocs.shrink_to_fit();
        gM.allocBytes = 0;
        delete gM.compiling;
        gM.compiling = nullptr;
        for (CodeSeq* s : gM.enclosing) delete s;
        gM.enclosing.clear();
        PssFreeGStateStack();
        FreePssGState(gM.gstate);
        gM.gstate = nullptr;
        PssFreePath();
        gM.savedLines.clear();
        gM.savedFiles.clear();
        gM.ip = nullptr;
        gM.sp = kPssStackCells;
        gM.rsp = kPssReturnCells;
        gM.lsp = 0;
        gM.watchCancel = false;
        gM.hasFile = false;
    }
    SetProgramFloatingPoint();
}

PixWindowRec* PssDevice() { return gM.device; }

PssGState* PssCurrentGState() { return gM.gstate; }

void PssSetCurrentGState(PssGState* state) { gM.gstate = state; }

int PssPageHasOutput() { return gM.pageHasOutput; }

void PssSetPageHasOutput(int flag) { gM.pageHasOutput = flag; }

int PssIsCompiling() { return gM.compiling != nullptr; }

const char* PssCurrentFile() { return gM.hasFile ? gM.file.c_str() : nullptr; }

int32_t PssCurrentLine() { return gM.line; }

void PssWalkDictionary(void (*visit)(const char* name, int primitive))
{
    if (!gM.dict) return;
    for (int i = 0; i <= gM.dict->mask; ++i)
        for (auto* e = static_cast<StrHashEntry*>(gM.dict->buckets[i]); e; e = e->next)
            visit(e->key, reinterpret_cast<DictEntry*>(e->value)->kind == 1);
}

// ---- Host interface ----

namespace {

// The symbol of the name for a host put: null after a report when it cannot take the kind.
PssSymbol* HostSymbol(const char* name, int32_t kind, int32_t* oncePrimitive, int32_t* onceKind,
                      const char* who, const char* kindName, int line)
{
    DictEntry* e = FindEntry(name);
    if (!e) return nullptr;
    if (e->kind == 1) {
        if (*oncePrimitive == 0)
            ZrDoErrorF("ERROR", kZrSourceName, line, oncePrimitive, "%s: symbol is primitive", who);
        return nullptr;
    }
    if (!e->symbol->value || e->symbol->value->kind != kind) {
        if (*onceKind == 0)
            ZrDoErrorF("ERROR", kZrSourceName, line, onceKind, "%s: symbol is not %s", who,
                       kindName);
        return nullptr;
    }
    return e->symbol;
}

PssSymbol* NewHostSymbol(const char* name, const PssValue& value)
{
    PssSymbol* s = NewSymbol(name);
    s->value = NewCell();
    *s->value = value;
    EnterSymbol(s);
    return s;
}

}  // namespace

void ZrPssPutFloat(const char* name, double value)
{
    if (!gM.dict || !name) return;
    static int32_t oncePrimitive = 0, onceKind = 0;
    if (!FindEntry(name)) {
        PssValue v;
        v.kind = kPssFloat;
        v.f = value;
        NewHostSymbol(name, v);
        return;
    }
    PssSymbol* s =
        HostSymbol(name, kPssFloat, &oncePrimitive, &onceKind, "ZrPssPutFloat", "float", __LINE__);
    if (s) s->value->f = value;
}

void ZrPssPutStr(const char* name, const char* text)
{
    if (!gM.dict || !name) return;
    static int32_t oncePrimitive = 0, onceKind = 0;
    if (!FindEntry(name)) {
        PssValue v;
        v.kind = kPssString;
        v.s = PssNewString(text);
        NewHostSymbol(name, v);
        return;
    }
    PssSymbol* s =
        HostSymbol(name, kPssString, &oncePrimitive, &onceKind, "ZrPssPutStr", "string", __LINE__);
    if (s) s->value->s = PssNewString(text);
}

void ZrPssPutGraph(const char* name, void* graph)
{
    if (!gM.dict || !name) return;
    static int32_t oncePrimitive = 0, onceKind = 0;
    PssValue v;
    v.kind = kPssGraph;
    v.p = graph;
    if (!FindEntry(name)) {
        NewHostSymbol(name, v);
        return;
    }
    PssSymbol* s =
        HostSymbol(name, kPssGraph, &oncePrimitive, &onceKind, "ZrPssPutGraph", "graph", __LINE__);
    if (s) {
        if (s->value->p != graph && gGraphHooks.deleteGraph) gGraphHooks.deleteGraph(s->value->p);
        s->value->p = graph;
    } else if (gGraphHooks.deleteGraph) {
        gGraphHooks.deleteGraph(graph);  // ours now, and not taken
    }
}

double ZrPssGetFloat(const char* name)
{
    if (!gM.dict || !name) return 0;
    DictEntry* e = FindEntry(name);
    if (!e) {
        ZR_ERROR("ERROR", "ZrPssGetFloat: no symbol %s", name);
        return 0;
    }
    if (e->kind == 1) {
        ZR_ERROR("ERROR", "ZrPssGetFloat: symbol is primitive");
        return 0;
    }
    if (!e->symbol->value || e->symbol->value->kind != kPssFloat) {
        ZR_ERROR("ERROR", "ZrPssGetFloat: symbol is not float");
        return 0;
    }
    return e->symbol->value->f;
}

char* PssEscapeString(const char* text)
{
    if (!text) text = "";
    size_t n = 0;
    for (const char* p = text; *p; ++p) n += (*p == '(' || *p == ')' || *p == '\\') ? 2 : 1;
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (!out) return nullptr;
    char* o = out;
    for (const char* p = text; *p; ++p) {
        if (*p == '(' || *p == ')' || *p == '\\') *o++ = '\\';
        *o++ = *p;
    }
    *o = 0;
    return out;
}

// ---- The reader ----

namespace {

struct Source {
    std::string bytes;
    size_t pos = 0;
    int Get() { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos++]) : EOF; }
    void Unget()
    {
        if (pos > 0) --pos;
    }
    int Peek() const { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos]) : EOF; }
};

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// A word: every byte up to the next white space (or a NUL byte, which no name can hold).
bool ReadWord(Source& src, std::string& word)
{
    word.clear();
    for (;;) {
        int c = src.Peek();
        if (c == EOF || c == 0 || IsSpace(c)) break;
        word.push_back(char(c));
        src.pos++;
        if (word.size() > 4095) PssError("name too long");
    }
    return !word.empty();
}

// A decimal number in C syntax; false when the text there is none.
bool ReadNumber(Source& src, double* value)
{
    size_t start = src.pos;
    size_t p = start;
    const std::string& b = src.bytes;
    if (p < b.size() && b[p] == '-') ++p;
    size_t digits = 0;
    while (p < b.size() && IsDigit(static_cast<unsigned char>(b[p]))) ++p, ++digits;
    if (p < b.size() && b[p] == '.') {
        ++p;
        while (p < b.size() && IsDigit(static_cast<unsigned char>(b[p]))) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < b.size() && (b[p] == 'e' || b[p] == 'E')) {
        size_t q = p + 1;
        if (q < b.size() && (b[q] == '+' || b[q] == '-')) ++q;
        if (q < b.size() && IsDigit(static_cast<unsigned char>(b[q]))) {
            while (q < b.size() && IsDigit(static_cast<unsigned char>(b[q]))) ++q;
            p = q;
        }
    }
    std::string text = b.substr(start, p - start);
    *value = std::strtod(text.c_str(), nullptr);
    src.pos = p;
    return true;
}

// A string literal after its opening parenthesis: 1, or 0 for a malformed numeric escape.
int ReadString(Source& src, std::string& text)
{
    text.clear();
    int depth = 1;
    for (;;) {
        int c = src.Get();
        if (c == EOF) PssError("unexpected eof in string");
        if (c == '\n') {
            text.push_back('\n');
            gM.line++;
        } else if (c == '(') {
            text.push_back('(');
            depth++;
        } else if (c == ')') {
            if (--depth == 0) return 1;
            text.push_back(')');
        } else if (c == '\\') {
            int d = src.Get();
            if (d == EOF) PssError("unexpected eof in string");
            if (IsDigit(d)) {
                int value = d - '0';
                if (d == '0' && src.Peek() == '\'') {
                    text.push_back('\0');
                    continue;
                }
                for (int i = 0; i < 2; ++i) {
                    int e = src.Get();
                    if (e == EOF) PssError("unexpected eof in string");
                    if (e < '0' || e > '7') return 0;
                    value = value * 8 + (e - '0');
                }
                text.push_back(char(value & 0xFF));
            } else {
                text.push_back(char(d));
            }
        } else {
            text.push_back(char(c));
        }
    }
}

void Emit(PssWord w) { gM.compiling->push_back(w); }

void EmitOp(PssOp op)
{
    PssWord w;
    w.op = op;
    Emit(w);
}

void EmitPtr(const void* p)
{
    PssWord w;
    w.p = const_cast<void*>(p);
    Emit(w);
}

void EmitFloat(double d)
{
    PssWord w[kFloatWords];
    std::memcpy(w, &d, sizeof d);
    for (int i = 0; i < kFloatWords; ++i) Emit(w[i]);
}

void CloseBlock()
{
    EmitOp(OpReturn);
    CodeSeq* seq = gM.compiling;
    gM.compiling = nullptr;
    PssWord* code = static_cast<PssWord*>(PssAlloc(int32_t(seq->size() * sizeof(PssWord))));
    std::memcpy(code, seq->data(), seq->size() * sizeof(PssWord));
    delete seq;
    PssBlock* block = static_cast<PssBlock*>(PssAlloc(sizeof(PssBlock)));
    block->code = code;
    if (!gM.enclosing.empty()) {
        gM.compiling = gM.enclosing.back();
        gM.enclosing.pop_back();
        EmitOp(OpPushBlock);
        EmitPtr(block);
        return;
    }
    if (reinterpret_cast<uintptr_t>(block) < 100)
        ZR_ERROR("ERROR", "PssCompiler: bad block addr %d", int(reinterpret_cast<intptr_t>(block)));
    PssValue v;
    v.kind = kPssBlockKind;
    v.b = block;
    PssPushValue(v);
}

void DoName(const std::string& name)
{
    DictEntry* e = FindEntry(name.c_str());
    if (!e) PssError("undef symbol (%s)", name.c_str());
    if (e->kind == 1) {
        if (IsInternal(e->op)) PssError("internal operator %s outside compiled code", name.c_str());
        if (gM.compiling)
            EmitOp(e->op);
        else
            e->op();
        return;
    }
    PssValue* cell = e->symbol->value;
    if (cell->kind == kPssBlockKind) {
        if (gM.compiling) {
            if (reinterpret_cast<uintptr_t>(cell->b) < 100)
                ZR_ERROR("ERROR", "PssCompiler: bad block address %d",
                         int(reinterpret_cast<intptr_t>(cell->b)));
            EmitOp(OpCall);
            EmitPtr(cell->b);
        } else {
            RPush(nullptr);
            gM.ip = cell->b->code;
            PssRun();
        }
        return;
    }
    if (gM.compiling) {
        EmitOp(OpPushUnivPtr);
        EmitPtr(cell);
    } else {
        PssPushValue(*cell);
    }
}

void DoLiteralName(const std::string& name)
{
    DictEntry* e = FindEntry(name.c_str());
    if (e && e->kind == 1) PssError("dissalowed redefinition of primitive");
    PssSymbol* s = e ? e->symbol : NewSymbol(name.c_str());
    if (gM.compiling) {
        if (!e) {
            s->value = NewCell();
            s->value->kind = kPssDeclared;
            EnterSymbol(s);
        }
        EmitOp(OpPushSymLit);
        EmitPtr(s);
    } else {
        PssValue v;
        v.kind = kPssSymbolKind;
        v.sym = s;
        PssPushValue(v);
    }
}

// The blocks open now: the one being compiled and those it is nested in.
size_t OpenBlocks() { return gM.compiling ? gM.enclosing.size() + 1 : 0; }

// Drops the blocks opened since there were `keep`, unfinished.
void DropOpenBlocks(size_t keep)
{
    while (OpenBlocks() > keep) {
        delete gM.compiling;
        gM.compiling = nullptr;
        if (!gM.enclosing.empty()) {
            gM.compiling = gM.enclosing.back();
            gM.enclosing.pop_back();
        }
    }
}

void Parse(Source& src)
{
    PssResetProgress();
    std::string word, text;
    // The lines of the braces this file opened and has not closed: a file that ended inside one
    // would take the next file's statements into it.
    std::vector<int32_t> opened;
    for (;;) {
        int c = src.Get();
        if (c == EOF) {
            if (!opened.empty())
                PssError("unexpected eof in block (opened in line %d)", int(opened.front()));
            return;
        }
        if (c == ' ' || c == '\t') continue;
        if (c == '\n') {
            gM.line++;
        } else if (c == '%') {
            for (;;) {
                int d = src.Get();
                if (d == EOF || d == 0) break;
                if (d == '\n') {
                    gM.line++;
                    break;
                }
            }
        } else if (c == '-' || c == '.' || IsDigit(c)) {
            src.Unget();
            double d;
            if (!ReadNumber(src, &d)) {
                src.pos++;
                PssError("bad number");
            }
            if (gM.compiling) {
                EmitOp(OpPushFloatLit);
                EmitFloat(d);
            } else {
                PssPushFloat(d);
            }
        } else if (c == '(') {
            if (!ReadString(src, text)) PssError("bad string");
            char* literal = PssNewBytes(text.data(), int32_t(text.size()));
            if (gM.compiling) {
                EmitOp(OpPushStrLit);
                EmitPtr(literal);
            } else {
                PssValue v;
                v.kind = kPssString;
                v.s = literal;
                PssPushValue(v);
            }
        } else if (c == '/') {
            while (IsSpace(src.Peek())) src.pos++;
            if (!ReadWord(src, word)) PssError("symbol expected");
            DoLiteralName(word);
        } else if (c == '{') {
            if (gM.compiling) gM.enclosing.push_back(gM.compiling);
            gM.compiling = new CodeSeq();
            gM.compiling->reserve(64);
            opened.push_back(gM.line);
        } else if (c == '}') {
            if (!opened.empty()) opened.pop_back();
            if (gM.compiling) CloseBlock();
        } else if (c == '\r' || c == '\v' || c == '\f') {
            while (IsSpace(src.Peek())) src.pos++;
            if (src.Peek() == EOF) continue;
            if (!ReadWord(src, word)) {
                int first = src.Get();
                PssError("symbol expected (%c)", first);
            }
            DoName(word);
        } else {
            src.Unget();
            if (!ReadWord(src, word)) {
                src.pos++;
                PssError("symbol expected (%c)", c);
            }
            DoName(word);
        }
        PssProgressTick(30);
    }
}

// 1 read, 0 cannot be opened, -1 refused (reported).
int ReadSource(const char* path, Source& src)
{
    FILE* f = FOpenStd(path, "rb");
    if (!f) return 0;
    std::string raw;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        raw.append(buffer, n);
        if (raw.size() > size_t(kPssMaxSourceBytes)) {
            FClose(f);
            ZR_ERROR("ERROR", "PssCompile: file too large %s", ExpandFullPath(path));
            return -1;
        }
    }
    FClose(f);
    // Text mode: a carriage return before a line feed is dropped.
    src.bytes.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            src.bytes.push_back(raw[i]);
    return 1;
}

void PushSource(const char* path)
{
    gM.savedLines.push_back(gM.line);
    gM.savedFiles.emplace_back(gM.hasFile, gM.file);
    gM.hasFile = true;
    gM.file = path;
    gM.line = 1;
}

void PopSource()
{
    if (gM.savedLines.empty()) return;
    gM.line = gM.savedLines.back();
    gM.savedLines.pop_back();
    gM.hasFile = gM.savedFiles.back().first;
    gM.file = gM.savedFiles.back().second;
    gM.savedFiles.pop_back();
}

// After an unwind the outermost file leaves the machine clean for the next one: no open block,
// no procedure half run. Definitions and values stay.
void ResetAfterUnwind()
{
    gM.ip = nullptr;
    gM.rsp = kPssReturnCells;
    gM.lsp = 0;
    DropOpenBlocks(0);
}

}  // namespace

void PssCompile(const char* path)
{
    if (!gM.dict || !path) return;
    Source src;
    int read = ReadSource(path, src);
    if (read == 0) ZR_ERROR("ERROR", "PssCompile: can't open file %s", ExpandFullPath(path));
    if (read != 1) return;
    if (gM.compileDepth == 0) {
        gM.steps = 0;
        if (gProgress.running && gProgress.running()) gM.watchCancel = true;
    }
    // A print the user cancelled reads no more files.
    if (gM.watchCancel && gProgress.cancelled && gProgress.cancelled()) return;
    PushSource(path);
    gM.compileDepth++;
    struct DepthKeeper {
        ~DepthKeeper() { gM.compileDepth--; }
    } keeper;
    // Blocks this file opened and did not close end with it, whatever ended the file.
    const size_t openAtStart = OpenBlocks();
    std::optional<int32_t> status = WithRecoveryPoint([&] { Parse(src); });
    if (status) {
        DropOpenBlocks(openAtStart);
        if (*status != -2) {
            zprintf("%s\n", SignalName(*status));
            PopSource();
            if (gM.compileDepth == 1) ResetAfterUnwind();
            RecoverFromError(*status);
        }
        zprintf("\n");
        if (gM.compileDepth == 1) ResetAfterUnwind();
    }
    PopSource();
}

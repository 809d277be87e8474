// The layout interpreter: a 128-cell stack, a dictionary of words and variables, and reference
// counts for the shared values (strings, symbols, pairs, lists), kept in one table so that a value
// shared by the stack, the dictionary and lists is freed when its last holder lets it go.
#include "kernel/rswidget/forth.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/cstream.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"

ZR_SOURCE_NAME("kernel/rswidget/forth");

namespace {

constexpr int kStackSize = 128;
constexpr int kWordSize = 200;
constexpr int kVariableSize = 100;

ForthValue gStack[kStackSize];
int gDepth = 0;
StrHash* gDict = nullptr;  // name -> owned ForthValue*
IntHash* gRefs = nullptr;  // shared object -> number of holders
ZrWidget gLast = nullptr;
ZrWidget gLast2 = nullptr;
CharStream* gStream = nullptr;  // the script being read, for the error report
int32_t gErrorOnce = 0;         // one flag for every interpreter error

const ForthValue kNil = {kForthNil, 0};

bool IsShared(int32_t kind) { return kind >= kForthString && kind <= kForthList; }

ForthValue Make(int32_t kind, intptr_t value) { return ForthValue {kind, value}; }

void Release(ForthValue v);

void FreeShared(ForthValue v)
{
    switch (v.kind) {
    case kForthString:
    case kForthSymbol:
        free(reinterpret_cast<char*>(v.value));
        break;
    case kForthPair: {
        auto* pair = reinterpret_cast<ForthPair*>(v.value);
        Release(pair->first);
        Release(pair->second);
        delete pair;
        break;
    }
    case kForthList: {
        auto* list = reinterpret_cast<pseq*>(v.value);
        for (int i = list->first; i <= list->last; ++i) {
            auto* cell = static_cast<ForthValue*>(list->cells[i]);
            Release(*cell);
            delete cell;
        }
        DeleteSeq(list);
        break;
    }
    default:
        break;
    }
}

// A new holder of the value; a shared value seen for the first time starts at one holder.
void Hold(ForthValue v)
{
    if (!IsShared(v.kind) || !v.value) return;
    GetHashEntry(gRefs, v.value)->value++;
}

// A holder lets go; the last one frees the value.
void Release(ForthValue v)
{
    if (!IsShared(v.kind) || !v.value) return;
    if (!IsHashKey(gRefs, v.value)) {
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
        return;
    }
    IntHashEntry* entry = GetHashEntry(gRefs, v.value);
    if (--entry->value > 0) return;
    RemoveHash(gRefs, v.value);
    FreeShared(v);
}

// A fresh shared value with its first holder.
ForthValue NewShared(int32_t kind, intptr_t value)
{
    ForthValue v = Make(kind, value);
    Hold(v);
    return v;
}

// Pushes a value whose reference the stack takes over.
void Push(ForthValue v)
{
    if (gDepth >= kStackSize) {
        ForthError("stack overflow");
        Release(v);
        return;
    }
    gStack[gDepth++] = v;
}

bool Need(int count)
{
    if (gDepth >= count) return true;
    ForthError("stack underflow");
    return false;
}

// Pops the top; its reference goes to the caller.
ForthValue Pop() { return Need(1) ? gStack[--gDepth] : kNil; }

ForthValue* FindCell(const char* name)
{
    return gDict ? reinterpret_cast<ForthValue*>(GetStrHash(gDict, name)) : nullptr;
}

// Stores a value whose reference the dictionary takes over; the old value is let go.
void StoreTaken(const char* name, ForthValue v)
{
    ForthValue* cell = FindCell(name);
    if (!cell) {
        PutStrHash(gDict, name, reinterpret_cast<intptr_t>(new ForthValue(v)));
        return;
    }
    ForthValue old = *cell;
    *cell = v;
    Release(old);
}

void Execute(ForthValue v)
{
    if (v.kind == kForthFunction) {
        reinterpret_cast<ForthWord>(v.value)();
    } else if (v.kind >= kForthNil && v.kind <= kForthWidget) {
        Hold(v);
        Push(v);
    }
}

void StreamReport(const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", GetStreamName() ? GetStreamName() : "",
                           GetStreamLine());
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n'; }

// Skips blanks, tabs and line feeds; answers the next character (0 at the end).
int SkipBlanks()
{
    for (;;) {
        int c = StreamGetc(gStream);
        if (c == '\n') IncStreamLine();
        if (!IsBlank(c)) return c;
    }
}

char* ReadQuoted(int quote)
{
    char* text = StreamReadString(gStream, quote);
    char* copy = CopyStr(text);
    delete[] text;
    return copy;
}

char* ReadSymbolName()
{
    char name[kWordSize];
    StreamReadIdent(gStream, name, sizeof name);
    return CopyStr(name);
}

ForthValue ReadWordValue(int first)
{
    char word[kWordSize];
    StreamReadWord(gStream, word, sizeof word, first);
    ForthValue* cell = FindCell(word);
    if (cell) return *cell;
    char message[kVariableSize];
    snprintf(message, sizeof message, "undef symbol (%s)", word);
    ForthError(message);
    return kNil;
}

ForthValue ReadValue();

ForthValue ReadPair()
{
    auto* pair = new ForthPair;
    pair->first = ReadValue();
    pair->second = ReadValue();
    ForthValue v = NewShared(kForthPair, reinterpret_cast<intptr_t>(pair));
    int c = SkipBlanks();
    if (c == 0) {
        StreamReport("unexpected end of file");
        ForthError("'>' expected");
    } else if (c != '>') {
        ForthError("'>' expected");
    }
    return v;
}

ForthValue ReadList()
{
    pseq* list = NewPSeq(4);
    for (;;) {
        int c = SkipBlanks();
        if (c == 0) {
            StreamReport("unexpected end of file");
            FreeShared(Make(kForthList, reinterpret_cast<intptr_t>(list)));
            ForthError("')' expected");
            return kNil;
        }
        if (c == ')') return NewShared(kForthList, reinterpret_cast<intptr_t>(list));
        ForthValue element;
        if (c == '(') {
            element = ReadList();
        } else {
            StreamUngetc(c, gStream);
            element = ReadValue();
        }
        AppendPSeq(list, new ForthValue(element));
    }
}

// One value of a pair or a list, with its one reference.
ForthValue ReadValue()
{
    int c = SkipBlanks();
    if (c == 0) return kNil;
    if (c == '"' || c == '\'')
        return NewShared(kForthString, reinterpret_cast<intptr_t>(ReadQuoted(c)));
    if (c == ':') return NewShared(kForthSymbol, reinterpret_cast<intptr_t>(ReadSymbolName()));
    if (c == '<') return ReadPair();
    if (c >= '0' && c <= '9') {
        StreamUngetc(c, gStream);
        return Make(kForthInt, StreamReadInt(gStream));
    }
    Execute(ReadWordValue(c));
    return Pop();
}

void Define()
{
    ForthValue value = Pop();
    ForthValue name = Pop();
    if (name.kind != kForthSymbol) {
        ZR_ERROR("ASSERT", "bad type (;)");
        // Without a name there is nothing to define.
        Release(value);
        Release(name);
        return;
    }
    StoreTaken(reinterpret_cast<const char*>(name.value), value);
    Release(name);
}

// --- words

int32_t IntOf(const ForthValue& v) { return static_cast<int32_t>(v.value); }

// Arithmetic takes two integers; anything else is refused and leaves nil in their place.
bool PopOperands(ForthValue& a, ForthValue& b, const char* word)
{
    if (!Need(2)) return false;
    b = gStack[--gDepth];
    a = gStack[--gDepth];
    if (a.kind == kForthInt && b.kind == kForthInt) return true;
    char message[kVariableSize];
    snprintf(message, sizeof message, "bad type (%s)", word);
    ForthError(message);
    Release(a);
    Release(b);
    Push(kNil);
    return false;
}

void Arith(char op)
{
    const char word[2] = {op, 0};
    ForthValue a, b;
    if (!PopOperands(a, b, word)) return;
    uint32_t x = static_cast<uint32_t>(IntOf(a)), y = static_cast<uint32_t>(IntOf(b));
    int64_t result = 0;
    switch (op) {
    case '+':
        result = static_cast<int32_t>(x + y);
        break;
    case '-':
        result = static_cast<int32_t>(x - y);
        break;
    case '*':
        result = static_cast<int32_t>(x * y);
        break;
    default:
        if (IntOf(b) == 0) {
            gDepth += 2;  // the operands stay where they were
            ForthError("division by zero");
            return;
        }
        result = static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<int64_t>(IntOf(a)) / static_cast<int64_t>(IntOf(b))));
        break;
    }
    Push(Make(kForthInt, static_cast<intptr_t>(result)));
}

void WordAdd() { Arith('+'); }
void WordSub() { Arith('-'); }
void WordMul() { Arith('*'); }
void WordDiv() { Arith('/'); }

void WordNeg()
{
    if (!Need(1)) return;
    ForthValue& top = gStack[gDepth - 1];
    if (top.kind != kForthInt) {
        ForthError("bad type (neg)");
        Release(top);
        top = kNil;
        return;
    }
    top.value = static_cast<int32_t>(0u - static_cast<uint32_t>(IntOf(top)));
}

void PrintValue(const ForthValue& v)
{
    switch (v.kind) {
    case kForthNil:
        zprintf("nil ");
        break;
    case kForthInt:
        zprintf("%d ", IntOf(v));
        break;
    case kForthBool:
        zprintf("%s ", v.value ? "true" : "false");
        break;
    case kForthString:
        zprintf("\"%s\" ", reinterpret_cast<const char*>(v.value));
        break;
    case kForthSymbol:
        zprintf(":%s ", reinterpret_cast<const char*>(v.value));
        break;
    case kForthPair: {
        auto* pair = reinterpret_cast<const ForthPair*>(v.value);
        zprintf("< ");
        PrintValue(pair->first);
        PrintValue(pair->second);
        zprintf("> ");
        break;
    }
    case kForthList: {
        auto* list = reinterpret_cast<const pseq*>(v.value);
        zprintf(" ( ");
        for (int i = list->first; i <= list->last; ++i)
            PrintValue(*static_cast<ForthValue*>(list->cells[i]));
        zprintf(") ");
        break;
    }
    case kForthWidget:
        zprintf("[WIDGET %d] ", static_cast<int>(v.value));
        break;
    case kForthFunction:
        zprintf("[CFUN %d] ", static_cast<int>(v.value));
        break;
    default:
        break;
    }
}

void WordStack()
{
    for (int i = 0; i < gDepth; ++i) PrintValue(gStack[i]);
    zprintf("\n");
}

void WordDrop() { Release(Pop()); }

void WordDup()
{
    if (!Need(1)) return;
    ForthValue top = gStack[gDepth - 1];
    Hold(top);
    Push(top);
}

void WordSwap()
{
    if (!Need(2)) return;
    ForthValue t = gStack[gDepth - 1];
    gStack[gDepth - 1] = gStack[gDepth - 2];
    gStack[gDepth - 2] = t;
}

void WordNil() { Push(kNil); }
void WordTrue() { Push(Make(kForthBool, 1)); }
void WordFalse() { Push(Make(kForthBool, 0)); }

void WordLast()
{
    if (!gLast) {
        ForthError("no last symbol");
        return;
    }
    Push(Make(kForthWidget, reinterpret_cast<intptr_t>(gLast)));
}

void WordLast2()
{
    if (!gLast2) {
        ForthError("no last last symbol");
        return;
    }
    Push(Make(kForthWidget, reinterpret_cast<intptr_t>(gLast2)));
}

// The property words: each stores the top of the stack in its "widget-" variable.
struct Property {
    const char* word;
    const char* defaultName;
};
const Property kProperties[] = {
    {"x", "default-widget-x"},
    {"y", "default-widget-y"},
    {"w", "default-widget-w"},
    {"minW", "default-widget-minW"},
    {"maxW", "default-widget-maxW"},
    {"h", "default-widget-h"},
    {"minH", "default-widget-minH"},
    {"maxH", "default-widget-maxH"},
    {"label", "default-widget-label"},
    {"link", "default-widget-link"},
    {"resizable", "default-widget-resizable"},
    {"maximizeBox", "default-widget-maximizeBox"},
    {"minimizeBox", "default-widget-minimizeBox"},
    {"statusWindow", "default-widget-statusWindow"},
    {"footer", "default-widget-footer"},
    {"pushpin-in", "default-widget-pushpin-in"},
    {"title", "default-widget-title"},
    {"icon", "default-widget-icon"},
    {"text-length", "default-widget-text-length"},
    {"choices", "default-widget-choices"},
    {"exclusive", "default-widget-exclusive"},
    {"vertical", "default-widget-vertical"},
    {"slider-value", "default-widget-slider-value"},
    {"slider-min", "default-widget-sliderMin"},
    {"slider-max", "default-widget-sliderMax"},
    {"slider-ticks", "default-widget-slider-ticks"},
    {"default-item", "default-default-item"},
    {"cancel-item", "default-cancel-item"},
    {"std-cmap", "default-std-cmap"},
    {"border", "default-border"},
    {"above", "default-above"},
    {"bold", "default-bold"},
    {"min", "default-min"},
    {"max", "default-max"},
    {"read-only", "default-read-only"},
    {"x-start", "default-x-start"},
    {"x-gap", "default-x-gap"},
    {"y-start", "default-y-start"},
    {"color", "default-color"},
    {"font", "default-font"},
    {"show-value", "default-show-value"},
    {"show-max-min", "default-show-max-min"},
    {"rows", "default-rows"},
    {"echo", "default-echo"},
};
constexpr int kPropertyCount = sizeof kProperties / sizeof kProperties[0];
static_assert(kPropertyCount == 44);

void VariableName(char* out, const char* property)
{
    snprintf(out, kVariableSize, "widget-%s", property);
}

template <int N> void WordProperty()
{
    char name[kVariableSize];
    VariableName(name, kProperties[N].word);
    StoreTaken(name, Pop());
}

template <int... N> constexpr auto MakePropertyWords(std::integer_sequence<int, N...>)
{
    return std::array<ForthWord, sizeof...(N)> {&WordProperty<N>...};
}
const auto kPropertyWords = MakePropertyWords(std::make_integer_sequence<int, kPropertyCount>());

// The geometry words: a widget in, a number out.
template <int32_t (*Measure)(ZrWidget)> void WordGeometry()
{
    // An empty stack holds no widget either: one report says so.
    ForthValue v = gDepth > 0 ? gStack[--gDepth] : kNil;
    if (v.kind != kForthWidget) {
        ForthError("widget required on stack");
        Release(v);
        Push(Make(kForthInt, 0));
        return;
    }
    Push(Make(kForthInt, Measure(reinterpret_cast<ZrWidget>(v.value))));
}

int32_t TextLength(ZrWidget w) { return ZrGetTextFieldChars(w); }

struct Word {
    const char* name;
    ForthWord fn;
};
const Word kLeadingWords[] = {
    {"+", WordAdd},     {"-", WordSub},       {"*", WordMul},     {"/", WordDiv},
    {"neg", WordNeg},   {"stack", WordStack}, {"drop", WordDrop}, {"dup", WordDup},
    {"swap", WordSwap}, {"nil", WordNil},     {"last", WordLast}, {"last2", WordLast2},
    {"true", WordTrue}, {"false", WordFalse},
};
const Word kGeometryWords[] = {
    {".x", WordGeometry<ZrGetWidgetX>},         {".y", WordGeometry<ZrGetWidgetY>},
    {".w", WordGeometry<ZrGetWidgetWidth>},     {".h", WordGeometry<ZrGetWidgetHeight>},
    {".right", WordGeometry<ZrGetWidgetRight>}, {".down", WordGeometry<ZrGetWidgetDown>},
    {".text-length", WordGeometry<TextLength>},
};

void DefineFunction(const char* name, ForthWord fn)
{
    DefForthWord(name, kForthFunction, reinterpret_cast<intptr_t>(fn));
}

ForthValue* VariableCell(const char* property)
{
    char name[kVariableSize];
    VariableName(name, property);
    return FindCell(name);
}

}  // namespace

void ForthError(const char* message)
{
    if (FILE* log = OpenErrorLog(kZrSourceName, __LINE__)) {
        if (gStream && gStream->text && gStream->cursor) {
            ErrorLogPrintf(log, "%s\n", gStream->text);
            long read = static_cast<long>(gStream->cursor - gStream->text);
            for (long i = 1; i < read; ++i) fputc(' ', log);
            fputs("^ ", log);
        }
        fclose(log);
    }
    if (gErrorOnce == 0) ZrDoError(message, "ERROR", kZrSourceName, __LINE__, &gErrorOnce);
}

void ClearForthDict()
{
    if (!gDict) return;
    // Gather first: releasing a value never touches the dictionary, but deleting while walking
    // the chains would.
    pseq* cells = NewPSeq(gDict->count + 1);
    for (int b = 0; b <= gDict->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(gDict->buckets[b]); e; e = e->next)
            AppendPSeq(cells, reinterpret_cast<void*>(e->value));
    ClearStrHash(gDict);
    for (int i = cells->first; i <= cells->last; ++i) {
        auto* cell = static_cast<ForthValue*>(cells->cells[i]);
        Release(*cell);
        delete cell;
    }
    DeleteSeq(cells);
}

void InitForth()
{
    gLast = gLast2 = nullptr;
    SetStreamName("");
    if (!gDict) gDict = NewHash(128);
    if (!gRefs) gRefs = NewHash(128);
    // What an earlier builder left on the stack is let go, not leaked.
    while (gDepth > 0) Release(gStack[--gDepth]);
    ZrInitWidgetRegistry();
    ClearForthDict();
    for (const Word& word : kLeadingWords) DefineFunction(word.name, word.fn);
    for (int i = 0; i < kPropertyCount; ++i) DefineFunction(kProperties[i].word, kPropertyWords[i]);
    for (const Word& word : kGeometryWords) DefineFunction(word.name, word.fn);
    DefForthWord("default-echo", kForthBool, 1);
    DefForthWord("default-std-cmap", kForthBool, 1);
    DefForthWord("default-show-max-min", kForthBool, 1);
}

void FreeForth()
{
    while (gDepth > 0) Release(gStack[--gDepth]);
    ClearForthDict();
    if (gDict) DeleteStrHash(gDict);
    if (gRefs) DeleteHash(gRefs);
    gDict = nullptr;
    gRefs = nullptr;
}

void EvalForth(const char* text)
{
    if (!gDict) InitForth();
    CharStream* stream = NewStringStream(text);
    CharStream* outer = gStream;
    gStream = stream;
    for (;;) {
        int c = SkipBlanks();
        if (c == 0) break;
        if (c == '"' || c == '\'') {
            Push(NewShared(kForthString, reinterpret_cast<intptr_t>(ReadQuoted(c))));
        } else if (c == ':') {
            Push(NewShared(kForthSymbol, reinterpret_cast<intptr_t>(ReadSymbolName())));
        } else if (c == '<') {
            Push(ReadPair());
        } else if (c == ';') {
            Define();
        } else if (c == '(') {
            Push(ReadList());
        } else if (c >= '0' && c <= '9') {
            StreamUngetc(c, stream);
            Push(Make(kForthInt, StreamReadInt(stream)));
        } else {
            Execute(ReadWordValue(c));
        }
    }
    gStream = outer;
    DeleteStream(stream);
}

ForthValue GetForthValue(const char* name)
{
    ForthValue* cell = FindCell(name);
    return cell ? *cell : kNil;
}

void SetForthValue(const char* name, ForthValue value)
{
    if (!gDict) gDict = NewHash(128);
    if (!gRefs) gRefs = NewHash(128);
    Hold(value);
    StoreTaken(name, value);
}

void DefForthWord(const char* name, int32_t kind, intptr_t value)
{
    SetForthValue(name, Make(kind, value));
}

void PutRSWidget(const char* name, ZrWidget widget)
{
    SetLastRSWidget(widget);
    DefForthWord(name, kForthWidget, reinterpret_cast<intptr_t>(widget));
}

void SetLastRSWidget(ZrWidget widget)
{
    gLast2 = gLast;
    gLast = widget;
}

ZrWidget GetLastRSWidget() { return gLast; }

void ResetRSWidgetProps()
{
    for (const Property& p : kProperties) {
        char name[kVariableSize];
        VariableName(name, p.word);
        SetForthValue(name, GetForthValue(p.defaultName));
    }
}

int32_t GetRSInt(const char* property)
{
    ForthValue* cell = VariableCell(property);
    return cell && cell->kind == kForthInt ? IntOf(*cell) : 0;
}

const char* GetRSStr(const char* property)
{
    ForthValue* cell = VariableCell(property);
    return cell && cell->kind == kForthString ? reinterpret_cast<const char*>(cell->value)
                                              : nullptr;
}

int32_t GetRSFlag(const char* property)
{
    ForthValue* cell = VariableCell(property);
    return cell && cell->kind == kForthBool ? IntOf(*cell) : 0;
}

pseq* GetRSList(const char* property)
{
    ForthValue* cell = VariableCell(property);
    return cell && cell->kind == kForthList ? reinterpret_cast<pseq*>(cell->value) : nullptr;
}

int32_t IsRSDefined(const char* property)
{
    ForthValue* cell = VariableCell(property);
    return cell && cell->kind != kForthNil ? 1 : 0;
}

int32_t GetForthDepth() { return gDepth; }

ForthValue GetForthStackCell(int32_t fromTop)
{
    return fromTop >= 0 && fromTop < gDepth ? gStack[gDepth - 1 - fromTop] : kNil;
}

int32_t CountForthShared() { return gRefs ? gRefs->count : 0; }

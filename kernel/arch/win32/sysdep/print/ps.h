// PSS, the print language: a small stack language in which the print templates are written.
// One machine per process: an operand stack of value cells, a dictionary of operators and
// symbols, compiled blocks of direct threaded code with their operands inline, a return stack,
// and the compiler that reads a template token by token, acting on each at once outside braces.
// Memory made while compiling and running lives until FreePss.
#pragma once

#include <cstdint>

struct PixWindowRec;
struct PssSymbol;
struct PssBlock;
struct PssGState;

// Value kinds. Truth values are floats (0 false, 1 true).
enum : int32_t {
    kPssFloat = 0,
    kPssString = 1,
    kPssBlockKind = 2,
    kPssSymbolKind = 3,
    kPssMetaFile = 4,  // an enhanced-metafile handle
    kPssGraph = 5,     // a graph of the drawing kernel, known here only by address
    kPssDeclared = 15  // quoted inside braces before it has a value
};

struct PssValue {
    int32_t kind;
    union {
        double f;
        const char* s;
        PssBlock* b;
        PssSymbol* sym;
        void* p;
    };
};

// An operator works on the machine's stacks.
typedef void (*PssOp)();

// One word of compiled code: an operator or an inline operand.
union PssWord {
    PssOp op;
    intptr_t i;
    void* p;
};

// A compiled block: the address of its code array. def replaces it in place, so that compiled
// calls of a redefined procedure run the new code.
struct PssBlock {
    PssWord* code;
};

struct PssSymbol {
    char* name;
    PssValue* value;  // null while it has none
};

// Machine limits.
constexpr int kPssStackCells = 1280;  // at most 1,279 values; the lowest cell is never filled
constexpr int kPssReturnCells = 1280;
// Loops (repeat, for) running inside compiled code at once; each holds one return entry however
// many rounds it has.
constexpr int kPssLoopCells = 1280;
constexpr int kPssIncludeDepth = 32;
constexpr int kPssMaxSourceBytes = 16 << 20;  // a template larger than this is refused
constexpr int kPssMaxMemory = 32 << 20;       // all that compiling and running may hold
constexpr int kPssMaxString = 1 << 20;        // the longest text an operator makes
constexpr int kPssMaxPath = 1 << 20;          // elements of the current path

// ---- Host interface ----
// Sets the machine up on a device (a null device runs headless: nothing is drawn and fonts are
// not made). A second call before FreePss changes nothing.
void InitPss(PixWindowRec* device);
void FreePss();
int PssIsReady();
void ZrPssPutFloat(const char* name, double value);
double ZrPssGetFloat(const char* name);
void ZrPssPutStr(const char* name, const char* text);
// Gives the symbol a graph value; the machine owns the graph from then on and deletes it through
// the graph hooks in FreePss.
void ZrPssPutGraph(const char* name, void* graph);
int PssPageHasOutput();
void PssSetPageHasOutput(int flag);
PixWindowRec* PssDevice();

// The most code words one file may run (0: no limit): a damaged template that loops for ever ends
// with a report instead. The default is generous: a list of many thousand rows takes a few
// million words.
constexpr int64_t kPssDefaultStepLimit = 500000000;
void PssSetStepLimit(int64_t words);

// Reads and runs a template or data file. Errors are shown with the file and line and end that
// file only; the caller goes on.
void PssCompile(const char* path);

// Text safe for a string literal of a data file: a backslash before every "(", ")" and "\".
// The result is the caller's (free with free()).
char* PssEscapeString(const char* text);

// ---- Operator side ----
void PssPushFloat(double value);
void PssPushStr(const char* text);  // pushes a new copy
void PssPushValue(const PssValue& value);
double PssPopFloat();
const char* PssPopStr();
PssSymbol* PssPopSymbol();
PssBlock* PssPopBlock();
PssValue PssPopValue();
// The top value, checked to be a float, for the operators that change it in place.
double* PssTopFloat();
// The float truncated toward zero into a 32-bit integer; out of range is a run-time error.
int32_t PssToInt(double value);
int32_t PssPopInt();
// A run-time error: shown with the file and line, then the current file ends. Does not return.
[[noreturn]] void PssError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PssRun();
void PssCallBlock(PssBlock* block);
// A copy of text entered in the allocation set (lives until FreePss).
char* PssNewString(const char* text);
char* PssNewBytes(const void* bytes, int32_t count);  // NUL appended
void* PssAlloc(int32_t bytes);

// Read access for tests and the graphics operators.
int32_t PssStackCount();
const PssValue* PssStackAt(int32_t indexFromBottom);
int32_t PssReturnDepth();
int PssIsCompiling();
const char* PssCurrentFile();
int32_t PssCurrentLine();
PssGState* PssCurrentGState();
void PssSetCurrentGState(PssGState* state);

// Where the run-time error text goes: the error box by default; a test puts a recorder in its
// place (null: the box again).
typedef void (*PssMessageFn)(const char* text);
void SetPssMessageFunction(PssMessageFn show);
void PssMessageBox(const char* text);

// Progress while a template is read and run: how the progress popup's messages are pumped, and
// whether one runs and its Cancel was pressed. A print that began while a progress popup ran
// stops quietly once its Cancel is pressed, and the files compiled after it in that print
// (until FreePss) run no more. Without the hooks nothing happens.
struct PssProgressHooks {
    void (*reset)();
    void (*tick)(int32_t steps);
    int (*running)();
    int (*cancelled)();
};
void SetPssProgressHooks(const PssProgressHooks& hooks);
void PssResetProgress();
void PssProgressTick(int32_t steps);

// What the graph operators need of the drawing kernel's graphs, which sit above the platform:
// the graph layer registers it. Without it graph values draw and measure nothing.
struct PssGraphHooks {
    // Draws the graph with its origin at (x, y) device units, at the scale (device units per
    // graph unit), rotation and flags.
    void (*draw)(PixWindowRec* px, void* graph, double x, double y, double scale, double rotation,
                 int32_t flags);
    // The graph's bounds placed at the origin with the rotation and scale: min x, min y, max x,
    // max y; 0 when it has none.
    int (*bounds)(void* graph, double rotation, double scale, double box[4]);
    void (*deleteGraph)(void* graph);
};
void SetPssGraphHooks(const PssGraphHooks& hooks);
const PssGraphHooks& PssGraphHooksNow();

// The developer's "PSS" debug topic: page measures are logged while it is on in developer mode.
// The configuration's debug topics register how it is asked; without that it is off.
void SetPssDebugTopicSource(int (*isOn)());
int PssDebugTopicOn();

#include "tests/t3d/reckit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"

namespace {

// Global because the kit is called through plain function pointers, which have no room for an
// object. InstallRecordingKit replaces it whole, so settings made in one test don't reach the
// next.
RecordingKit gKit;
// The kit's module as the binding holds it.
char gModule;

// Declared apart from its definition because GCC doesn't take the attribute after the declarator
// of a definition. With it the compiler checks arguments against the format.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    // Longer text is cut at 511 characters. The callers here format single numbers, which stay far
    // below that.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// A shader made through LiShaderCreate shows by name, so expected lines don't depend on handle
// numbers. Any other handle shows as its number, as light 41 does in the QuickTime VR tests.
std::string ShaderName(LtHandle shader)
{
    auto found = gKit.shaders.find(shader);
    return found == gKit.shaders.end() ? std::to_string(shader) : found->second.name;
}

// ---- How values show in the log ----

std::string Format(uint32_t n) { return n >= 0x10000 ? Printf("0x%X", n) : std::to_string(n); }
std::string Format(unsigned char n) { return std::to_string(n); }
std::string Format(double x) { return FormatNumber(x); }
// Quotes keep a null pointer, shown as null, apart from a string that reads "null".
std::string Format(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }
// An address would differ between builds, so a fixed word stands for any function.
std::string Format(LtFunc) { return "fn"; }
// Reads exactly three numbers, so a non-null pointer must have three behind it. The overload for
// doubles has the same need.
std::string Format(const float* v)
{
    if (!v) return "null";
    return "(" + FormatNumber(v[0]) + ", " + FormatNumber(v[1]) + ", " + FormatNumber(v[2]) + ")";
}
std::string Format(const double* v)
{
    if (!v) return "null";
    return "(" + FormatNumber(v[0]) + ", " + FormatNumber(v[1]) + ", " + FormatNumber(v[2]) + ")";
}
std::string Triple(const char* kind, const LiTypedValue& v)
{
    return std::string(kind) + Format(v.value.triple);
}
// The type tag decides which member is read. Enums, booleans and masks all go through the integer
// member and show in decimal, unlike a bare uint32_t, which turns to hex from 0x10000 up. An
// unlisted type shows its number rather than failing.
std::string Format(const LiTypedValue* v)
{
    if (!v) return "null";
    switch (v->type) {
    case LI_TYPE_INTEGER:
        return "int " + std::to_string(v->value.integer);
    case LI_TYPE_NATURAL:
        return "nat " + std::to_string(v->value.natural);
    case LI_TYPE_FLOAT:
        return "float " + FormatNumber(v->value.real);
    case LI_TYPE_DOUBLE:
        return "double " + FormatNumber(v->value.dbl);
    case LI_TYPE_ENUM:
        return "enum " + std::to_string(v->value.integer);
    case LI_TYPE_BOOLEAN:
        return "bool " + std::to_string(v->value.integer);
    case LI_TYPE_COLOUR:
        return Triple("colour", *v);
    case LI_TYPE_VECTOR:
        return Triple("vector", *v);
    case LI_TYPE_POINT:
        return Triple("point", *v);
    case LI_TYPE_STRING:
        return "text " + Format(v->value.text);
    case LI_TYPE_HANDLE:
        return "handle " + std::to_string(v->value.handle);
    case LI_TYPE_MASK:
        return "mask " + std::to_string(v->value.integer);
    case LI_TYPE_SHADER:
        return "shader " + ShaderName(v->value.handle);
    default:
        return "type " + std::to_string(v->type);
    }
}
// Places the kit fills in.
template <typename T> std::string Format(T*) { return "out"; }
// Catches pointers to const that have no form of their own above. A pointer to non-const takes the
// template before this one even where a const overload exists, because that match needs no
// conversion; so a double* to be filled shows as "out" and its unset contents are never read.
template <typename T> std::string Format(const T*) { return "ptr"; }

// Turns the arguments into text at the time of the call, so the line stays right after the
// caller's buffers are gone. A mode of 0x500002 gives "LiExecute(0x500002)", and no arguments give
// empty brackets.
template <typename... A> void Record(const char* name, A... args)
{
    std::vector<std::string> parts {Format(args)...};
    std::string line = std::string(name) + "(";
    for (size_t i = 0; i < parts.size(); i++) line += (i ? ", " : "") + parts[i];
    gKit.log.push_back(line + ")");
}

// A test makes a function fail by entering its name in gKit.status, as with LiFileClose in the
// QuickTime VR tests. Without an entry the answer is the second argument.
LtStatus StatusOf(const char* name, LtStatus otherwise = LI_STATUS_OK)
{
    auto found = gKit.status.find(name);
    return found == gKit.status.end() ? otherwise : found->second;
}

// What a function answers that the kit answers in no special way.
bool MakesHandle(std::string_view name)
{
    // Both names contain "Create", so the search below would take them for makers of handles. They
    // answer a status instead.
    if (name == "LiLightCreateShadow" || name == "LiPrimitiveCreateFacets") return false;
    for (const char* part : {"Create", "Read", "FileOpen", "Expand", "FindFromName"})
        if (name.find(part) != std::string_view::npos) return true;
    return false;
}

// Handles and statuses both arrive as uint32_t, so the return type can't tell them apart and the
// function's name decides.
template <typename R> R Answer(const char* name)
{
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, uint32_t>) {
        // An entry in gKit.status takes the place of the handle, so a test can have a creation
        // answer 0. The handle number is used up even then, as the increment runs before the
        // lookup.
        if (MakesHandle(name)) return StatusOf(name, gKit.nextHandle++);
        return StatusOf(name);
    } else {
        // Gives the zero of the type: a null pointer, or 0 for a number.
        return R();
    }
}

// Makes one function per kit function, with the kit's own signature, so the binding can call it as
// it would the real one. Id must be the function's place in the binding's table of names, as that
// is where the logged name comes from.
template <int Id, typename F> struct Fake;
template <int Id, typename R, typename... A> struct Fake<Id, R(A...)> {
    static R Fn(A... args)
    {
        size_t count = 0;
        const char* name = GetLightWorksFunctionNames(&count)[Id];
        Record(name, args...);
        return Answer<R>(name);
    }
};

// ---- Functions the kit answers in its own way ----

const char* KitVersionString(uint32_t format)
{
    Record("LiVersionString", format);
    return gKit.version.c_str();
}

// Not logged. The block is zeroed, and a request for 0 bytes gets one byte, since calloc may
// answer null for a size of 0.
void* KitAllocate(uint32_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }
void KitDeallocate(void* block) { std::free(block); }

const char* KitModuleString(uint32_t module)
{
    Record("LiModuleString", module);
    return gKit.moduleTexts[module].c_str();
}

// The text is looked up by process alone; the module is just logged. The pointer leads into gKit,
// which keeps the string.
const char* KitProcessString(uint32_t module, uint32_t process)
{
    Record("LiProgressGetProcessString", module, process);
    return gKit.processTexts[process].c_str();
}

// Keeps the progress function so that a test can call it as the kit would. It is kept even when
// the status is set to a failure.
LtStatus KitCallBackSet(uint32_t kind, LtFunc function)
{
    Record("LiCallBackSet", kind, function);
    if (kind == LI_CALL_PROGRESS) gKit.progress = function;
    return StatusOf("LiCallBackSet");
}

// One interrupt function is kept for all drivers, so the last one set is what a test finds in
// gKit.interrupt.
LtStatus KitDriverSetCallBack(LtHandle driver, uint32_t kind, LtFunc function)
{
    Record("LiDriverSetCallBack", driver, kind, function);
    if (kind == LI_CALL_DRIVER_CHECK_INTERRUPT) gKit.interrupt = function;
    return StatusOf("LiDriverSetCallBack");
}

// Both places are written whatever status is answered, so neither pointer may be null.
LtStatus KitViewGetClipping(uint32_t view, double* nearDist, double* farDist)
{
    Record("LiViewGetClipping", view, nearDist, farDist);
    *nearDist = gKit.autoNear;
    *farDist = gKit.autoFar;
    return StatusOf("LiViewGetClipping");
}

// Logged before the hook runs, so whatever the hook causes follows the LiExecute line. The status
// is looked up after it, so the hook can still choose the answer.
LtStatus KitExecute(uint32_t mode)
{
    Record("LiExecute", mode);
    if (gKit.onExecute) gKit.onExecute(mode);
    return StatusOf("LiExecute");
}

// Doesn't consult gKit.status: a shader is always made. A null name is kept as an empty one.
LtHandle KitShaderCreate(uint32_t shaderClass, const char* name)
{
    Record("LiShaderCreate", shaderClass, name);
    LtHandle shader = gKit.nextHandle++;
    gKit.shaders[shader] = {shaderClass, name ? name : "", {}};
    return shader;
}

// The entry stays in gKit.shaders, so later lines about this handle still show its name and a test
// can still look at its arguments.
LtStatus KitShaderDestroy(LtHandle shader)
{
    gKit.log.push_back("LiShaderDestroy(" + ShaderName(shader) + ")");
    return StatusOf("LiShaderDestroy");
}

LtStatus KitShaderSetArg(LtHandle shader, const char* argument, const LiTypedValue* value)
{
    gKit.log.push_back("LiShaderSetArg(" + ShaderName(shader) + ", " + Format(argument) + ", " +
                       Format(value) + ")");
    auto found = gKit.shaders.find(shader);
    // Copies the typed value, but for a string just the pointer: the characters stay with the
    // caller and must outlive any later reading. For an unknown shader nothing is kept, though the
    // call is logged and answered as usual.
    if (found != gKit.shaders.end() && argument && value) found->second.args[argument] = *value;
    return StatusOf("LiShaderSetArg");
}

// An argument that was never set leaves the caller's value untouched and still answers OK, so the
// caller has to fill in a default beforehand.
LtStatus KitShaderGetArg(LtHandle shader, const char* argument, LiTypedValue* value)
{
    gKit.log.push_back("LiShaderGetArg(" + ShaderName(shader) + ", " + Format(argument) + ")");
    auto found = gKit.shaders.find(shader);
    if (found != gKit.shaders.end() && argument) {
        auto arg = found->second.args.find(argument);
        if (arg != found->second.args.end()) *value = arg->second;
    }
    return StatusOf("LiShaderGetArg");
}

LtStatus KitShaderEnquire(LtHandle shader, uint32_t* shaderClass, const char** name,
                          uint32_t* argumentCount, uint32_t* setCount)
{
    gKit.log.push_back("LiShaderEnquire(" + ShaderName(shader) + ")");
    auto found = gKit.shaders.find(shader);
    // Here an unknown handle is a failure, unlike in the set and get calls, and the output places
    // are left alone.
    if (found == gKit.shaders.end()) return LI_STATUS_FAIL;
    *shaderClass = found->second.shaderClass;
    *name = found->second.name.c_str();
    *argumentCount = 0;
    *setCount = static_cast<uint32_t>(found->second.args.size());
    return StatusOf("LiShaderEnquire");
}

LtStatus KitShaderParameterEnquire(LtHandle shader, const char* argument, uint32_t enquiry,
                                   LiTypedValue* answer)
{
    gKit.log.push_back("LiShaderParameterEnquire(" + ShaderName(shader) + ", " + Format(argument) +
                       ", " + Format(enquiry) + ")");
    // One range text and one hint text serve all shaders and arguments; anything but a range
    // enquiry gets the hint. An empty text means the kit has no answer, and then the typed value
    // isn't touched.
    const std::string& text = enquiry == LI_SHADER_ENQUIRE_RANGE ? gKit.range : gKit.hint;
    if (text.empty()) return LI_STATUS_UNSUPPORTED;
    answer->type = LI_TYPE_STRING;
    answer->value.text = text.c_str();
    return LI_STATUS_OK;
}

// Writes the members as "[31, 32]" and appends them to kept in the same pass. With a count of 0 it
// gives "[]" and never reads members.
std::string Members(uint32_t count, const LtHandle* members, std::vector<LtHandle>* kept)
{
    std::string text = "[";
    for (uint32_t i = 0; i < count; i++) {
        kept->push_back(members[i]);
        text += (i ? ", " : "") + std::to_string(members[i]);
    }
    return text + "]";
}

// Indexing gKit.lists makes the entry, so an empty list is on record too. Members show as numbers,
// even shaders that have a name.
LtHandle KitList(const char* function, uint32_t count, const LtHandle* members)
{
    LtHandle list = gKit.nextHandle++;
    std::string text = Members(count, members, &gKit.lists[list]);
    gKit.log.push_back(std::string(function) + "(" + std::to_string(count) + ", " + text + ")");
    return list;
}

LtHandle KitPrimitiveListCreate(uint32_t count, const LtHandle* members)
{
    return KitList("LiPrimitiveListCreate", count, members);
}

LtHandle KitShaderListCreate(uint32_t count, const LtHandle* members)
{
    return KitList("LiShaderListCreate", count, members);
}

// The list is stored whatever status is answered, and LiPostprocessListGet hands it back, so code
// that saves and restores it works as with a kit that remembers. The screen buffer pair below
// works the same way.
LtStatus KitPostprocessListSet(LtHandle list)
{
    Record("LiPostprocessListSet", list);
    gKit.postprocessList = list;
    return StatusOf("LiPostprocessListSet");
}

LtHandle KitPostprocessListGet()
{
    Record("LiPostprocessListGet");
    return gKit.postprocessList;
}

LtStatus KitScreenBufferSet(LtHandle buffer)
{
    Record("LiScreenBufferSet", buffer);
    gKit.screenBuffer = buffer;
    return StatusOf("LiScreenBufferSet");
}

LtHandle KitScreenBufferGet()
{
    Record("LiScreenBufferGet");
    return gKit.screenBuffer;
}

LtStatus KitZrTerminate()
{
    Record("LiZrTerminate");
    return StatusOf("LiZrTerminate");
}

struct Entry {
    const char* name;
    void* function;
};

// The kit function's type only: naming its address would ask the linker for the kit itself.
template <int Id, typename F> void* FakeOf() { return reinterpret_cast<void*>(&Fake<Id, F>::Fn); }

// Searched before kRecorded, so an entry here replaces the generated function of that name. The
// cast to void* hides the signature from the compiler: one that differs from the kit's declaration
// would still build and then go wrong when called.
const Entry kOwnWay[] = {
    {"LiVersionString", reinterpret_cast<void*>(&KitVersionString)},
    {"LiAllocate", reinterpret_cast<void*>(&KitAllocate)},
    {"LiDeallocate", reinterpret_cast<void*>(&KitDeallocate)},
    {"LiModuleString", reinterpret_cast<void*>(&KitModuleString)},
    {"LiProgressGetProcessString", reinterpret_cast<void*>(&KitProcessString)},
    {"LiCallBackSet", reinterpret_cast<void*>(&KitCallBackSet)},
    {"LiDriverSetCallBack", reinterpret_cast<void*>(&KitDriverSetCallBack)},
    {"LiViewGetClipping", reinterpret_cast<void*>(&KitViewGetClipping)},
    {"LiExecute", reinterpret_cast<void*>(&KitExecute)},
    {"LiShaderCreate", reinterpret_cast<void*>(&KitShaderCreate)},
    {"LiShaderDestroy", reinterpret_cast<void*>(&KitShaderDestroy)},
    {"LiShaderSetArg", reinterpret_cast<void*>(&KitShaderSetArg)},
    {"LiShaderGetArg", reinterpret_cast<void*>(&KitShaderGetArg)},
    {"LiShaderEnquire", reinterpret_cast<void*>(&KitShaderEnquire)},
    {"LiShaderParameterEnquire", reinterpret_cast<void*>(&KitShaderParameterEnquire)},
    {"LiPrimitiveListCreate", reinterpret_cast<void*>(&KitPrimitiveListCreate)},
    {"LiShaderListCreate", reinterpret_cast<void*>(&KitShaderListCreate)},
    {"LiPostprocessListSet", reinterpret_cast<void*>(&KitPostprocessListSet)},
    {"LiPostprocessListGet", reinterpret_cast<void*>(&KitPostprocessListGet)},
    {"LiScreenBufferSet", reinterpret_cast<void*>(&KitScreenBufferSet)},
    {"LiScreenBufferGet", reinterpret_cast<void*>(&KitScreenBufferGet)},
    {"LiZrTerminate", reinterpret_cast<void*>(&KitZrTerminate)},
};

const Entry kRecorded[] = {
#define ZR_FAKE_ENTRY(name) {#name, FakeOf<CLwDllBaseClass::k##name, decltype(::name)>()},
    ZR_LW_FUNCTIONS(ZR_FAKE_ENTRY)
#undef ZR_FAKE_ENTRY
};

// The address of gModule serves only as a token for a loaded module. With gKit.loaded off, the
// binding sees what it would see if the library couldn't be loaded.
void* LoadFake() { return gKit.loaded ? &gModule : nullptr; }

void* FindFake(void* module, const char* name)
{
    if (module != &gModule) return nullptr;
    // Counted before the check for missing functions, so a lookup that fails is on record as well.
    gKit.lookups[name]++;
    // Lets a test play a kit that lacks some function by putting its name in gKit.missing.
    if (gKit.missing.count(name)) return nullptr;
    for (const Entry& e : kOwnWay)
        if (std::strcmp(e.name, name) == 0) return e.function;
    for (const Entry& e : kRecorded)
        if (std::strcmp(e.name, name) == 0) return e.function;
    return nullptr;
}

void ReleaseFake(void*) { gKit.releases++; }

// The scene modules' steps, logged.
void Step(const char* name) { Note(std::string("step ") + name); }
void StepFreeStates() { Step("freeStates"); }
void StepDeleteStateTables() { Step("deleteStateTables"); }
void StepInitStates() { Step("initStates"); }
void StepReleasePrimCache() { Step("releasePrimCache"); }
void StepReleaseMaterials() { Step("releaseMaterials"); }
void StepClearPrimAttributes() { Step("clearPrimAttributes"); }
void StepFreeExtrusion() { Step("freeExtrusion"); }
void StepBeginPrimDelete() { Step("beginPrimDelete"); }
// Logs its argument too, so a test can check which primitives were marked and in what order.
void StepMarkPrimForDelete(LtHandle primitive)
{
    Note("step markPrimForDelete " + std::to_string(primitive));
}
void StepEndPrimDelete() { Step("endPrimDelete"); }

std::string gConsole;

}  // namespace

RecordingKit& Kit() { return gKit; }

// The old binding goes first, while the hooks and gKit it was made with are still in place, so a
// release it makes isn't counted against the new kit. The new binding is made at the next
// GetLightWorks.
void InstallRecordingKit()
{
    DeleteLightWorks();
    gKit = RecordingKit();
    SetLightWorksLibraryHooks({LoadFake, FindFake, ReleaseFake});
}

// Leaves gKit as it is: the log can still be read until the next install.
void RemoveRecordingKit()
{
    DeleteLightWorks();
    SetLightWorksLibraryHooks({});
}

// Gives a copy from the first line that begins with start to the end of the log. If there is no
// such line it gives the whole log, so a caller should check the first line before relying on
// positions.
std::vector<std::string> LogFrom(const std::string& start)
{
    for (size_t i = 0; i < gKit.log.size(); i++)
        if (gKit.log[i].rfind(start, 0) == 0)
            return std::vector<std::string>(gKit.log.begin() + static_cast<long>(i),
                                            gKit.log.end());
    return gKit.log;
}

void Note(const std::string& line) { gKit.log.push_back(line); }

// Six significant digits, which hides the rounding of a float: 0.4f widened to double still shows
// as 0.4. Large values turn to exponents, 1234567 showing as 1.23457e+06.
std::string FormatNumber(double x) { return Printf("%g", x); }

std::string& KitTest::Console() { return gConsole; }

void KitTest::SetUp()
{
    ReportCapture::SetUp();
    gConsole.clear();
    // The text is taken by its length, with no need for a closing zero, and the full length is
    // answered as written.
    ZrSetConsoleSink([](const char* text, size_t length) {
        gConsole.append(text, length);
        return static_cast<int>(length);
    });
    // The steps are matched by position, so their order must be that of the structure's members.
    SetScene3DSteps({StepFreeStates, StepDeleteStateTables, StepInitStates, StepReleasePrimCache,
                     StepReleaseMaterials, StepClearPrimAttributes, StepFreeExtrusion,
                     StepBeginPrimDelete, StepMarkPrimForDelete, StepEndPrimDelete});
    InstallRecordingKit();
    // What earlier tests left in the 3D kernel's state.
    SetIsRendering3D(0);
    FreeLights3D();
    ClearBackground3D();
    ClearForeground3D();
    PutLightOffset3D(0.0, 0.0, 0.0);
    PutLightScattering3D(0);
    PutClipDistances3D(0.0, 0.0);
    PutCamera3D(0.0, -10.0, 1.0, 0.0, 0.0, 1.0, 0.5);
    SetProgressHook3D(nullptr);
    // The binding is made (and the kit's modules installed) before the test begins.
    GetLightWorks();
    // Resetting the kernel and making the binding can leave calls, lookups and console text
    // behind. Clearing them last lets a test count from nothing.
    gKit.log.clear();
    gKit.lookups.clear();
    gConsole.clear();
}

// The binding goes while the console sink is still set, so text printed on its way out lands in
// gConsole. The base comes last, mirroring SetUp.
void KitTest::TearDown()
{
    RemoveRecordingKit();
    ZrSetConsoleSink(nullptr);
    ReportCapture::TearDown();
}

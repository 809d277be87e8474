/*
 * Loads the LightWorks library at run time, finds its functions by name and turns the kit's status
 * words into readable reports. One shared object, made on first request, holds the module and a
 * table of addresses filled as they are needed. Optional hooks can replace loading, lookup and
 * release. Failed shader arguments pass through a check that asks the kit about the shader before
 * reporting, and the argument readers use the same check.
 */
#include "kernel/t3d/lwdll.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/t3d/lwdll");

namespace {

constexpr char kLibraryFile[] = "lads.dll";

// The names come from the ZR_LW_FUNCTIONS list, with LiZrTerminate added by hand at the end. The
// assertion below stops the build if their number and the size of the entry table drift apart.
const char* const kFunctionNames[] = {
#define ZR_LW_NAME(name) #name,
    ZR_LW_FUNCTIONS(ZR_LW_NAME)
#undef ZR_LW_NAME
        "LiZrTerminate",
};
static_assert(std::size(kFunctionNames) == CLwDllBaseClass::kEntryCount);

CLwDllBaseClass* gLightWorks = nullptr;
// Each hook is tested separately, so a null one falls back to the system call. Load and release
// should be replaced together: a module from a custom loader would otherwise be passed to
// ZrFreeLibrary.
LightWorksLibraryHooks gLibrary {};

void* LoadKit()
{
    if (gLibrary.load) return gLibrary.load();
    return ZrLoadProgramLibrary(kLibraryFile);
}

void* FindInKit(void* module, const char* name)
{
    if (gLibrary.find) return gLibrary.find(module, name);
    return ZrGetFunctionAddress(static_cast<ZrModule>(module), name);
}

void ReleaseKit(void* module)
{
    if (gLibrary.release) {
        gLibrary.release(module);
        return;
    }
    ZrFreeLibrary(static_cast<ZrModule>(module));
}

// The status names in the order the report lists them, with their bits.
struct StatusName {
    LtStatus bit;
    const char* name;
};
const StatusName kStatusNames[] = {
    {LI_STATUS_OK, "LI_STATUS_OK"},
    {LI_STATUS_FAIL, "LI_STATUS_FAIL"},
    {LI_STATUS_MEMORY, "LI_STATUS_MEMORY"},
    {LI_STATUS_MATHS, "LI_STATUS_MATHS"},
    {LI_STATUS_INVALID_CALL, "LI_STATUS_INVALID_CALL"},
    {LI_STATUS_INTERNAL, "LI_STATUS_INTERNAL"},
    {LI_STATUS_INTERRUPT, "LI_STATUS_INTERRUPT"},
    {LI_STATUS_NOT_INITIALISED, "LI_STATUS_NOT_INITIALISED"},
    {LI_STATUS_DEBUG, "LI_STATUS_DEBUG"},
    {LI_STATUS_WARNING, "LI_STATUS_WARNING"},
    {LI_STATUS_ERROR, "LI_STATUS_ERROR"},
    {LI_STATUS_UNSUPPORTED, "LI_STATUS_UNSUPPORTED"},
};

// The shader classes by the names the range check prints.
const char* ShaderClassName(uint32_t code)
{
    static const char* const kNames[] = {"colour",       "reflectance",   "transparency",
                                         "displacement", "texture space", "foreground",
                                         "background",   "light",         "reflectance use",
                                         "filter",       "all",           "tone"};
    // The check must precede the subtraction, which is unsigned and would wrap for a smaller code.
    // The lookup relies on consecutive class codes in the order of the table: the colour class
    // gives index 0, the next code index 1.
    if (code < LI_SHADER_CLASS_COLOUR || code > LI_SHADER_CLASS_TONE) return "unknown";
    return kNames[code - LI_SHADER_CLASS_COLOUR];
}

// A text the kit handed back in a typed value, copied; empty when the enquiry failed.
std::string EnquiredText(LtStatus status, const LiTypedValue& answer)
{
    // An answer of another type or a null text also counts as empty, so the caller always gets a
    // usable string.
    if (status != 0 || answer.type != LI_TYPE_STRING || !answer.value.text) return "";
    return answer.value.text;
}

// One argument read back into a zeroed value, through the range check.
LiTypedValue ReadShaderArg(LtHandle shader, const char* argument, LtStatus* status)
{
    LiTypedValue value {};
    *status = LW_CALL(LiShaderGetArg, shader, argument, &value);
    // Reports a failure but does not stop it: the value is still returned, so the caller must look
    // at the status before using it.
    CheckShaderArgRange(*status, shader, argument);
    return value;
}

}  // namespace

CLwDllBaseClass::CLwDllBaseClass()
{
    ZrClearLastError();
    module_ = LoadKit();
    LiInstallModules(1);
    // Only the log is told: the program goes on without a renderer.
    if (!module_)
        ZrLogLine(kZrSourceName, __LINE__, "CLwDllBaseClass - LoadLibrary failed for lads.dll\n");
}

CLwDllBaseClass::~CLwDllBaseClass()
{
    // The library's kept render workers live in its code: freed while they are parked (or not
    // yet started) they would run into unmapped memory. The kit's end lets them go first; after
    // the program's own end it only answers "not initialised".
    if (module_ && !gLibrary.release) LiZrTerminate();
    if (module_) ReleaseKit(module_);
    module_ = nullptr;
}

void* CLwDllBaseClass::Resolve(int entry, const char* name)
{
    // A found address is kept, so each entry is looked up once. A failed lookup leaves the entry
    // null and is tried again on the next call.
    if (!entries_[entry] && module_) entries_[entry] = FindInKit(module_, name);
    return entries_[entry];
}

LtStatus CLwDllBaseClass::LiZrTerminate()
{
    void* entry = Resolve(kLiZrTerminate, "LiZrTerminate");
    if (!entry) return LI_STATUS_FAIL;
    return LwCall<decltype(::LiZrTerminate)>::Call(entry);
}

const char* const* GetLightWorksFunctionNames(size_t* count)
{
    if (count) *count = std::size(kFunctionNames);
    return kFunctionNames;
}

CLwDllBaseClass* GetLightWorks()
{
    // If memory runs out the result is null and the next call tries again. An object is returned
    // even when the library did not load, so a non-null result does not prove that a renderer is
    // there.
    if (!gLightWorks) gLightWorks = new (std::nothrow) CLwDllBaseClass();
    return gLightWorks;
}

void DeleteLightWorks()
{
    // Deleting null is harmless, so this may be called repeatedly. A later GetLightWorks makes a
    // new object and loads the library again.
    delete gLightWorks;
    gLightWorks = nullptr;
}

// The hooks must be in place before the first GetLightWorks, because the load happens in the
// constructor. They are copied, and are consulted again for later lookups and at release.
void SetLightWorksLibraryHooks(const LightWorksLibraryHooks& hooks) { gLibrary = hooks; }

int32_t GetLwBindingVersion() { return GetLightWorks() ? kLwBindingVersion : 0; }

char* GetLightWorksVersionText(char* buffer, size_t size)
{
    if (!buffer || size == 0) return buffer;
    // Emptied first, so the caller gets a valid empty string when there is no kit object or no
    // version text.
    buffer[0] = '\0';
    if (!GetLightWorks()) return buffer;
    const char* text = LW_CALL(LiVersionString, 0x07050000u);
    mSafeSPrintfN(buffer, size, "%s", text ? text : "");
    return buffer;
}

void AppendLiStatusName(char* text, size_t size, const char* name)
{
    // The text must already be terminated, as its first character decides whether a separator is
    // needed. Adding two names to an empty buffer gives "LI_STATUS_FAIL, LI_STATUS_ERROR".
    if (text[0] != '\0') mSafeStrCatN(text, size, ", ");
    mSafeStrCatN(text, size, name);
}

void ReportLiStatus(LtStatus status, const char* callText)
{
    if (status == 0) return;
    char names[512] = "";
    int known = 0;
    // A status can carry several bits, and each one that matches adds its name in table order. If
    // none matches, the number itself is printed instead.
    for (const StatusName& s : kStatusNames) {
        if ((status & s.bit) == 0) continue;
        AppendLiStatusName(names, sizeof names, s.name);
        known++;
    }
    const char* call = callText ? callText : "";
    if (known)
        zprintf("*** %s\n*** LightWorks error : %s\n", names, call);
    else
        zprintf("*** %s, LightWorks passed : <Unkown call> %d\n", call, static_cast<int>(status));
}

void CheckShaderArgRange(LtStatus status, LtHandle shader, const char* argument)
{
    if (status == 0 || shader == 0 || !argument) return;
    uint32_t shaderClass = 0;
    const char* shaderName = nullptr;
    uint32_t argumentCount = 0;
    uint32_t setCount = 0;
    LtStatus enquired =
        LW_CALL(LiShaderEnquire, shader, &shaderClass, &shaderName, &argumentCount, &setCount);
    LiTypedValue range {};
    LtStatus rangeStatus = LW_CALL(LiShaderParameterEnquire, shader, argument,
                                   uint32_t(LI_SHADER_ENQUIRE_RANGE), &range);
    // Copied before the hint is asked for, so the second enquiry cannot change it.
    std::string rangeText = EnquiredText(rangeStatus, range);
    LiTypedValue hint {};
    LtStatus hintStatus = LW_CALL(LiShaderParameterEnquire, shader, argument,
                                  uint32_t(LI_SHADER_ENQUIRE_HINT), &hint);
    std::string hintText = EnquiredText(hintStatus, hint);
    // Stays empty unless all three enquiries succeed. The original status is reported either way,
    // then without the details of the argument.
    char message[1000] = "";
    if (enquired == 0 && rangeStatus == 0 && hintStatus == 0)
        mSafeSPrintf(message,
                     "%s Value out of range?  Class:\"%s\" Name:\"%s\" Argument:\"%s\" "
                     "Range:\"%s\" Hint:\"%s\"",
                     "", ShaderClassName(shaderClass), shaderName ? shaderName : "", argument,
                     rangeText.c_str(), hintText.c_str());
    ReportLiStatus(status, message);
}

int32_t GetShaderIntArg3D(LtHandle shader, const char* argument)
{
    LtStatus status = 0;
    LiTypedValue value = ReadShaderArg(shader, argument, &status);
    // A failure gives 0, which the caller cannot tell from a stored 0. The argument must be one
    // that the kit returns in the integer member.
    return status == 0 ? value.value.integer : 0;
}

float GetShaderFloatArg3D(LtHandle shader, const char* argument)
{
    LtStatus status = 0;
    LiTypedValue value = ReadShaderArg(shader, argument, &status);
    return status == 0 ? value.value.real : 0.0f;
}

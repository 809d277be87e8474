#include "libs/lads/core/progress.h"

#include <thread>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"

namespace lads {
namespace {

struct Callbacks {
    ProgressCallback progress = nullptr;
    bool reports = true;
    bool executing = false;
    std::thread::id thread;
};

Callbacks& C()
{
    static Callbacks callbacks;
    return callbacks;
}

constexpr uint32_t kProgressReports = 0x100;

}  // namespace

LtStatus SetCallBack(uint32_t kind, LtFunc function)
{
    if (kind != LI_CALL_PROGRESS) return LI_STATUS_UNSUPPORTED;
    C().progress = reinterpret_cast<ProgressCallback>(function);
    return LI_STATUS_OK;
}

LtStatus SetProgressControl(uint32_t module, uint32_t control, const LiTypedValue* value)
{
    // Module 0 is every module; progress is reported for all or none.
    if (control != kProgressReports) return LI_STATUS_UNSUPPORTED;
    if (!value || (value->type != LI_TYPE_BOOLEAN && value->type != LI_TYPE_INTEGER))
        return LI_STATUS_INVALID_CALL;
    (void)module;
    C().reports = value->value.integer != 0;
    return LI_STATUS_OK;
}

bool ProgressReportsOn() { return C().reports; }

const char* ModuleText(uint32_t module)
{
    switch (module) {
    case kModuleGouraud:
        return "liopengl";
    case kModuleHidden:
        return "lihidden";
    case kModuleHiddenMask:
        return "lihidmask";
    case kModulePhoto:
        return "liphoto";
    case kModuleVrml:
        return "livrml";
    case kModulePost:
        return "lishpost";
    case kModuleQtvr:
        return "liqtvr";
    case kModuleSketch:
        return "lisketch";
    case kModuleRaytrace:
        return "liraytrace";
    default:
        return "lads";
    }
}

const char* ProcessText(uint32_t, uint32_t process)
{
    switch (process) {
    case kProcessRender:
        return "Render";
    case kProcessShadowMap:
        return "Shadow Map";
    case kProcessSupersample:
        return "Supersample";
    case kProcessDepthOfField:
        return "Depth of Field";
    case kProcessToneMapping:
        return "Tone Mapping";
    case kProcessLensFlares:
        return "Lens Flares";
    case kProcessOutput:
        return "Output";
    case kProcessFrame:
        return "Frame";
    default:
        return "Process";
    }
}

ExecutionScope::ExecutionScope() : outer_(!C().executing)
{
    if (outer_) {
        C().executing = true;
        C().thread = std::this_thread::get_id();
    }
}

ExecutionScope::~ExecutionScope()
{
    if (outer_) C().executing = false;
}

bool OnExecutionThread() { return C().executing && C().thread == std::this_thread::get_id(); }

LtStatus ReportProgress(uint32_t module, uint32_t process, uint32_t kind, double value)
{
    Callbacks& c = C();
    if (!c.progress || !c.reports || !OnExecutionThread()) return LI_STATUS_OK;
    LiTypedValue data {};
    data.type = LI_TYPE_DOUBLE;
    data.value.dbl = value;
    uint32_t flags = (module & 0xFFFF) << 16 | (process & 0xFF) << 8 | (kind & 0xFF);
    return c.progress(flags, &data) ? LI_STATUS_INTERRUPT : LI_STATUS_OK;
}

LtStatus CheckInterrupt()
{
    const DriverHooks& d = GetDriverHooks();
    if (!d.checkInterrupt || !OnExecutionThread()) return LI_STATUS_OK;
    return d.checkInterrupt() & LI_STATUS_INTERRUPT;
}

void ResetCallbacks()
{
    C().progress = nullptr;
    C().reports = true;
}

}  // namespace lads

// The kit's drivers (drivers.h): built-in drivers found by name, program drivers made from an
// enquiry function, the current and enabled drivers, and the sink through which an execution's
// picture reaches them.
#include "libs/lads/drivers/drivers.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "libs/lads/core/handles.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"

namespace lads {
namespace {

enum : uint32_t {
    kEnquireName = 6,
    kEnquireLookup = 12,
    kEnquireReset = 1,
    kEnquireVersion = 2,
    kFunctionBegin = 0x1A0003,
    kFunctionEnd = 0x1A0004,
    kFunctionRow = 0x1A000F,
    kFunctionLine = 0x1A001C,
    kFunctionLinesEnd = 0x1A001D,
};

using EnquireFn = LtStatus (*)(uint32_t code, LiTypedValue* answer);
using LookupFn = LtStatus (*)(uint32_t flag, uint32_t id, LtFunc* place);
using BeginFn = LtStatus (*)(uint32_t firstX, uint32_t lastX, uint32_t firstY, uint32_t lastY);
using RowFn = LtStatus (*)(uint32_t y, uint8_t* pixels);
using LineFn = LtStatus (*)(const uint32_t from[2], const uint32_t to[2]);
using PlainFn = LtStatus (*)();
using VersionFn = uint32_t (*)();

struct ProgramFunctions {
    BeginFn begin = nullptr;
    PlainFn end = nullptr;
    RowFn row = nullptr;
    LineFn line = nullptr;
    PlainFn linesEnd = nullptr;
    PlainFn reset = nullptr;
};

struct Driver : Object {
    static constexpr Kind kKind = Kind::Driver;
    std::string name, lowerName;
    std::unique_ptr<DriverOutput> output;  // a built-in driver
    ProgramFunctions program;              // a program's driver
    uint32_t imageType = 2;
    PlainFn interrupt = nullptr;
};

struct State {
    std::vector<LtHandle> drivers;  // every driver made in this session
    LtHandle current = 0;
    std::vector<LtHandle> enabled;
};

State& S()
{
    static State state;
    return state;
}

// Registered from static initialisers of other files: made on first use.
std::map<std::string, DriverFactory>& Named()
{
    static std::map<std::string, DriverFactory> named;
    return named;
}

std::string Lower(const char* s)
{
    std::string out;
    for (; s && *s; ++s) out += char(std::tolower(static_cast<unsigned char>(*s)));
    return out;
}

void Forget(LtHandle handle)
{
    State& s = S();
    std::erase(s.drivers, handle);
    std::erase(s.enabled, handle);
    if (s.current == handle) s.current = 0;
}

// The live outputs of a picture: the current driver, then the enabled ones, each once.
std::vector<LtHandle> Outputs()
{
    State& s = S();
    std::vector<LtHandle> out;
    auto add = [&](LtHandle h) {
        if (Find<Driver>(h) && std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
    };
    add(s.current);
    for (LtHandle h : s.enabled) add(h);
    return out;
}

// Answers of the program's enquiry function, kept only when they are of the asked type.
bool Enquire(EnquireFn enquire, uint32_t code, int32_t type, LiTypedValue& answer)
{
    answer = LiTypedValue {};
    return enquire(code, &answer) == LI_STATUS_OK && answer.type == type;
}

LtHandle Create(LtFunc function)
{
    auto enquire = reinterpret_cast<EnquireFn>(function);
    if (!enquire) return 0;
    LiTypedValue answer;
    auto driver = std::make_unique<Driver>();
    if (Enquire(enquire, kEnquireName, LI_TYPE_STRING, answer) && answer.value.text)
        driver->name = answer.value.text;
    driver->lowerName = Lower(driver->name.c_str());
    if (!Enquire(enquire, kEnquireLookup, LI_TYPE_FUNCTION, answer) || !answer.value.function)
        return 0;
    auto lookup = reinterpret_cast<LookupFn>(answer.value.function);
    if (Enquire(enquire, kEnquireVersion, LI_TYPE_FUNCTION, answer) && answer.value.function) {
        uint32_t version = reinterpret_cast<VersionFn>(answer.value.function)();
        if ((version >> 8) != 1) return 0;
    }
    if (Enquire(enquire, kEnquireReset, LI_TYPE_FUNCTION, answer))
        driver->program.reset = reinterpret_cast<PlainFn>(answer.value.function);
    auto get = [&](uint32_t id) -> LtFunc {
        LtFunc f = nullptr;
        return lookup(0, id, &f) == LI_STATUS_OK ? f : nullptr;
    };
    ProgramFunctions& p = driver->program;
    p.begin = reinterpret_cast<BeginFn>(get(kFunctionBegin));
    p.end = reinterpret_cast<PlainFn>(get(kFunctionEnd));
    p.row = reinterpret_cast<RowFn>(get(kFunctionRow));
    p.line = reinterpret_cast<LineFn>(get(kFunctionLine));
    p.linesEnd = reinterpret_cast<PlainFn>(get(kFunctionLinesEnd));
    LtHandle handle = AddObject(Kind::Driver, std::move(driver));
    if (handle) S().drivers.push_back(handle);
    return handle;
}

LtStatus Destroy(LtHandle handle)
{
    if (!Find<Driver>(handle)) return LI_STATUS_INVALID_CALL;
    Forget(handle);
    Release(handle);
    return LI_STATUS_OK;
}

LtHandle FindFromName(const char* name)
{
    if (!name || !*name) return 0;
    std::string lower = Lower(name);
    for (LtHandle h : S().drivers)
        if (Driver* d = Find<Driver>(h); d && d->lowerName == lower) return h;
    DriverFactory factory = FindFileDriver(lower);
    if (!factory) {
        auto it = Named().find(lower);
        if (it != Named().end()) factory = it->second;
    }
    if (!factory) return 0;
    auto driver = std::make_unique<Driver>();
    driver->name = name;
    driver->lowerName = lower;
    driver->output = factory();
    if (!driver->output) return 0;
    LtHandle handle = AddObject(Kind::Driver, std::move(driver));
    if (handle) S().drivers.push_back(handle);
    return handle;
}

LtStatus Set(LtHandle handle)
{
    if (handle && !Find<Driver>(handle)) return LI_STATUS_INVALID_CALL;
    S().current = handle;
    return LI_STATUS_OK;
}

LtHandle Get() { return Find<Driver>(S().current) ? S().current : 0; }

LtStatus Enable(LtHandle handle)
{
    if (!Find<Driver>(handle)) return LI_STATUS_INVALID_CALL;
    auto& enabled = S().enabled;
    if (std::find(enabled.begin(), enabled.end(), handle) == enabled.end())
        enabled.push_back(handle);
    return LI_STATUS_OK;
}

LtStatus ImageType(LtHandle handle, uint32_t type)
{
    Driver* d = Find<Driver>(handle);
    if (!d || (type != 1 && type != 2)) return LI_STATUS_INVALID_CALL;
    d->imageType = type;
    return LI_STATUS_OK;
}

LtStatus SetControl(LtHandle handle, uint32_t control, const LiTypedValue* value)
{
    Driver* d = Find<Driver>(handle);
    if (!d || !value) return LI_STATUS_INVALID_CALL;
    return d->output ? d->output->SetControl(control, value) : LtStatus(LI_STATUS_UNSUPPORTED);
}

LtStatus Reset(LtHandle handle)
{
    Driver* d = Find<Driver>(handle);
    if (!d) return LI_STATUS_INVALID_CALL;
    if (d->output) {
        d->output->Reset();
        return LI_STATUS_OK;
    }
    return d->program.reset ? d->program.reset() : LtStatus(LI_STATUS_OK);
}

LtStatus SetCallBack(LtHandle handle, uint32_t kind, LtFunc function)
{
    Driver* d = Find<Driver>(handle);
    if (!d) return LI_STATUS_INVALID_CALL;
    if (kind != LI_CALL_DRIVER_CHECK_INTERRUPT) return LI_STATUS_UNSUPPORTED;
    d->interrupt = reinterpret_cast<PlainFn>(function);
    return LI_STATUS_OK;
}

// A picture to the given drivers. Each driver's begin decides whether it takes the rest: one
// whose begin failed gets nothing more of this picture.
class Sink : public FrameSink {
public:
    explicit Sink(std::vector<LtHandle> outputs) : outputs_(std::move(outputs))
    {
        state_.resize(outputs_.size());
    }

    LtStatus Begin(uint32_t width, uint32_t height) override
    {
        width_ = width;
        LtStatus status = LI_STATUS_OK;
        if (!width || !height) return LI_STATUS_INVALID_CALL;
        for (size_t i = 0; i < outputs_.size(); ++i) {
            Driver* d = Find<Driver>(outputs_[i]);
            if (!d) continue;
            LtStatus s = LI_STATUS_OK;
            if (d->output)
                s = d->output->Begin(width, height);
            else if (d->program.begin)
                s = d->program.begin(0, width - 1, 0, height - 1);
            state_[i] = {s == LI_STATUS_OK || s == LI_STATUS_WARNING, false};
            status |= Failing(s);
        }
        return status;
    }

    LtStatus Row(uint32_t y, const uint8_t* rgb) override
    {
        LtStatus status = LI_STATUS_OK;
        for (size_t i = 0; i < outputs_.size(); ++i) {
            Driver* d = Taking(i);
            if (!d) continue;
            if (d->output) {
                status |= Failing(d->output->Row(y, rgb));
            } else if (d->program.row && d->imageType == 2) {
                row_.assign(rgb, rgb + size_t(width_) * 3);
                status |= Failing(d->program.row(y, row_.data()));
            }
        }
        return status;
    }

    LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
    {
        LtStatus status = LI_STATUS_OK;
        for (size_t i = 0; i < outputs_.size(); ++i) {
            Driver* d = Taking(i);
            if (!d) continue;
            if (d->output) {
                status |= Failing(d->output->Line(x0, y0, x1, y1));
            } else if (d->program.line && d->imageType == 1) {
                const uint32_t from[2] = {uint32_t(x0), uint32_t(y0)};
                const uint32_t to[2] = {uint32_t(x1), uint32_t(y1)};
                state_[i].lines = true;
                status |= Failing(d->program.line(from, to));
            }
        }
        return status;
    }

    LtStatus End() override
    {
        LtStatus status = LI_STATUS_OK;
        for (size_t i = 0; i < outputs_.size(); ++i) {
            Driver* d = Taking(i);
            if (!d) continue;
            if (d->output) {
                status |= Failing(d->output->End());
                continue;
            }
            if (state_[i].lines && d->program.linesEnd) status |= Failing(d->program.linesEnd());
            if (d->program.end) status |= Failing(d->program.end());
        }
        return status;
    }

private:
    struct Progress {
        bool begun = false;
        bool lines = false;
    };

    static LtStatus Failing(LtStatus s)
    {
        return s == LI_STATUS_WARNING ? LtStatus(LI_STATUS_OK) : s;
    }

    Driver* Taking(size_t i) { return state_[i].begun ? Find<Driver>(outputs_[i]) : nullptr; }

    std::vector<LtHandle> outputs_;
    std::vector<Progress> state_;
    uint32_t width_ = 0;
    std::vector<uint8_t> row_;
};

std::unique_ptr<FrameSink> OpenSink()
{
    std::vector<LtHandle> outputs = Outputs();
    if (outputs.empty()) return nullptr;
    return std::make_unique<Sink>(std::move(outputs));
}

LtStatus CopyImage(LtHandle handle, LtHandle image)
{
    Driver* d = Find<Driver>(handle);
    std::shared_ptr<const Image> picture = FindImage(image);
    if (!d || !picture) return LI_STATUS_INVALID_CALL;
    if (d->output) return d->output->CopyImage(*picture);
    Sink sink({handle});
    LtStatus status = sink.Begin(picture->width, picture->height);
    std::vector<uint8_t> row(size_t(picture->width) * 3);
    for (uint32_t y = 0; y < picture->height && !(status & (LI_STATUS_INTERRUPT | LI_STATUS_ERROR));
         ++y) {
        for (uint32_t x = 0; x < picture->width; ++x) {
            const uint8_t* px = picture->Pixel(x, y);
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = px[picture->channels == 1 ? 0 : c];
        }
        status |= sink.Row(y, row.data());
    }
    return status | sink.End();
}

LtStatus CheckDriversInterrupt()
{
    LtStatus status = LI_STATUS_OK;
    for (LtHandle h : Outputs())
        if (Driver* d = Find<Driver>(h); d && d->interrupt) status |= d->interrupt();
    return status;
}

void Terminate() { S() = State {}; }

[[maybe_unused]] const bool kDriversRegistered = SetDriverHooks(
    DriverHooks {Create, Destroy, FindFromName, Set, Get, Enable, ImageType, SetControl, Reset,
                 SetCallBack, CopyImage, OpenSink, CheckDriversInterrupt, Terminate});

}  // namespace

bool RegisterNamedDriver(const char* name, DriverFactory factory)
{
    if (!name || !factory) return false;
    Named()[Lower(name)] = factory;
    return true;
}

LtStatus SendPicture(const uint8_t* rgb, uint32_t width, uint32_t height)
{
    std::unique_ptr<FrameSink> sink = OpenFrameSink();
    if (!sink) return LI_STATUS_OK;
    LtStatus status = sink->Begin(width, height);
    for (uint32_t y = 0; y < height && !(status & (LI_STATUS_INTERRUPT | LI_STATUS_ERROR)); ++y)
        status |= sink->Row(y, rgb + size_t(y) * width * 3);
    return status | sink->End();
}

}  // namespace lads

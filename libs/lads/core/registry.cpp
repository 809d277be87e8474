#include "libs/lads/core/registry.h"

#include <cctype>
#include <map>
#include <string>

namespace lads {
namespace {

struct Registry {
    std::map<uint32_t, ExecuteFn> execute;
    std::map<uint32_t, ExecuteFn> fallback;
    std::map<uint32_t, ExecuteFn> preferred;
    std::map<std::string, RenderStyleFn> styles;  // by lower-case name
    DriverHooks drivers {};
    ImageReader imageReader = nullptr;
    ColourAtFn colourAt = nullptr;
};

// Registrations come from static initialisers of other files: made on first use.
Registry& R()
{
    static Registry registry;
    return registry;
}

std::string Lower(const char* s)
{
    std::string out;
    for (; s && *s; s++) out += char(std::tolower(static_cast<unsigned char>(*s)));
    return out;
}

}  // namespace

bool RegisterExecute(uint32_t mode, ExecuteFn fn)
{
    R().execute[mode] = fn;
    return true;
}

ExecuteFn FindExecute(uint32_t mode)
{
    if (auto it = R().preferred.find(mode); it != R().preferred.end()) return it->second;
    auto it = R().execute.find(mode);
    return it == R().execute.end() ? nullptr : it->second;
}

bool RegisterPreferredExecute(uint32_t mode, ExecuteFn fn)
{
    R().preferred[mode] = fn;
    return true;
}

bool RegisterFallbackExecute(uint32_t mode, ExecuteFn fn)
{
    R().fallback[mode] = fn;
    return true;
}

ExecuteFn FindFallbackExecute(uint32_t mode)
{
    if (auto it = R().fallback.find(mode); it != R().fallback.end()) return it->second;
    auto it = R().execute.find(mode);
    return it == R().execute.end() ? nullptr : it->second;
}

bool RegisterRenderStyle(const char* name, RenderStyleFn fn)
{
    if (!name) return false;
    R().styles[Lower(name)] = fn;
    return true;
}

RenderStyleFn FindRenderStyle(const char* name)
{
    auto it = R().styles.find(Lower(name));
    return it == R().styles.end() ? nullptr : it->second;
}

bool SetDriverHooks(const DriverHooks& hooks)
{
    R().drivers = hooks;
    return true;
}

const DriverHooks& GetDriverHooks() { return R().drivers; }

bool SetImageReader(ImageReader reader)
{
    R().imageReader = reader;
    return true;
}

ImageReader GetImageReader() { return R().imageReader; }

bool SetColourEvaluator(ColourAtFn fn)
{
    R().colourAt = fn;
    return true;
}

ColourAtFn GetColourEvaluator() { return R().colourAt; }

}  // namespace lads

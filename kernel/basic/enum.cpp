// Symbol registry: identity -> qualified name and name -> identity. Identities are addresses,
// so the maps are keyed by the full pointer width (a 64-bit build must not fold two symbols
// into one key); the name map is ordered by bytes for the dump.
#include "kernel/basic/enum.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/basic/enum");

namespace {

struct EnumRegistry {
    std::map<uintptr_t, std::string> byId;
    std::map<std::string, uintptr_t, std::less<>> byName;  // found by a plain text too
    int32_t onceNoSuchName = 0;
    int32_t onceNoSuchSymbol = 0;
    int32_t onceCollision = 0;
    int32_t onceNameDefined = 0;
};

EnumRegistry* gRegistry = nullptr;
EnumPkgExistsFn gPkgExists = nullptr;
EnumParentPkgFn gParentPkg = nullptr;

// Parts of a qualified name and of an inherited candidate: 400-byte buffers.
constexpr size_t kEnumNameSize = 400;

uintptr_t Key(EnumSym id) { return reinterpret_cast<uintptr_t>(id); }
EnumSym Sym(uintptr_t key) { return reinterpret_cast<EnumSym>(key); }
// Identities print as 32-bit signed integers.
int32_t Printed(uintptr_t key) { return static_cast<int32_t>(static_cast<uint32_t>(key)); }

EnumRegistry& Registry()
{
    InitEnum();
    return *gRegistry;
}

const std::string* NameOf(EnumSym id)
{
    if (!gRegistry) return nullptr;
    auto it = gRegistry->byId.find(Key(id));
    return it == gRegistry->byId.end() ? nullptr : &it->second;
}

const uintptr_t* IdOf(const char* name)
{
    if (!gRegistry || !name) return nullptr;
    auto it = gRegistry->byName.find(name);
    return it == gRegistry->byName.end() ? nullptr : &it->second;
}

// A new[] copy of a text; the receiver frees it with delete[].
char* NewText(const char* text)
{
    size_t n = strlen(text) + 1;
    char* copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

int IsConsoleStream(FILE* file) { return !file || file == stdout || file == stderr; }

}  // namespace

int32_t gGeneration = 0;

void InitEnum()
{
    if (!gRegistry) {
        gRegistry = new EnumRegistry;
        ++gGeneration;
    }
}

void DeleteEnum()
{
    delete gRegistry;
    gRegistry = nullptr;
}

int32_t EnumGeneration() { return gGeneration; }

void SetEnumPackageHooks(EnumPkgExistsFn pkgExists, EnumParentPkgFn parentPkg)
{
    gPkgExists = pkgExists;
    gParentPkg = parentPkg;
}

void Enum(EnumSym id, const char* name)
{
    if (!name) name = "";
    EnumRegistry& reg = Registry();
    auto known = reg.byId.find(Key(id));
    if (known != reg.byId.end()) {
        if (known->second != name && reg.onceCollision == 0)
            ZrDoErrorF("ERROR", kZrSourceName, __LINE__, &reg.onceCollision,
                       "Enum name collition (%s) new (%s)", known->second.c_str(), name);
        return;
    }
    reg.byId.emplace(Key(id), name);
    auto bound = reg.byName.find(name);
    if (bound != reg.byName.end()) {
        if (reg.onceNameDefined == 0)
            ZrDoErrorF("ERROR", kZrSourceName, __LINE__, &reg.onceNameDefined,
                       "Enum: name already defined (%s) %d, new %d", name, Printed(bound->second),
                       Printed(Key(id)));
        bound->second = Key(id);
    } else {
        reg.byName.emplace(name, Key(id));
    }
}

EnumSym GetEnumSymbol(const char* name)
{
    if (const uintptr_t* id = IdOf(name)) return Sym(*id);
    EnumRegistry& reg = Registry();
    if (reg.onceNoSuchName == 0)
        ZrDoError("no such enum name", "ASSERT", kZrSourceName, __LINE__, &reg.onceNoSuchName);
    return nullptr;
}

int32_t FindEnumSymbol(const char* name, EnumSym* out)
{
    if (const uintptr_t* id = IdOf(name)) {
        *out = Sym(*id);
        return 1;
    }
    if (char* inherited = FindInheritedEnumName(name)) {
        *out = Sym(*IdOf(inherited));
        delete[] inherited;
        return 1;
    }
    *out = nullptr;
    return 0;
}

char* FindInheritedEnumName(const char* name)
{
    if (!name) return nullptr;
    const char* colon = strchr(name, ':');
    if (!colon || colon == name || colon[1] == 0) return nullptr;
    std::string pkg(name, std::min<size_t>(colon - name, kEnumNameSize - 1));
    std::string rest(colon + 1, std::min<size_t>(strlen(colon + 1), kEnumNameSize - 1));
    if (!gPkgExists || !gParentPkg || !gPkgExists(pkg.c_str())) return nullptr;
    for (const char* parent = gParentPkg(pkg.c_str()); parent; parent = gParentPkg(parent)) {
        char candidate[kEnumNameSize];
        mSafeSPrintf(candidate, "%s:%s", parent, rest.c_str());
        if (IdOf(candidate)) return NewText(candidate);
    }
    return nullptr;
}

const char* GetEnumName(EnumSym id)
{
    if (const std::string* name = NameOf(id)) return name->c_str();
    EnumRegistry& reg = Registry();
    if (reg.onceNoSuchSymbol == 0)
        ZrDoErrorF("ERROR", kZrSourceName, __LINE__, &reg.onceNoSuchSymbol,
                   "No such enum symbol (%d)", Printed(Key(id)));
    return nullptr;
}

const char* FindEnumName(EnumSym id)
{
    const std::string* name = NameOf(id);
    return name ? name->c_str() : nullptr;
}

const char* FindEnumNameOr(EnumSym id, const char* dflt)
{
    const std::string* name = NameOf(id);
    return name ? name->c_str() : dflt;
}

void PrintEnum(EnumSym id, FILE* file)
{
    std::string text;
    if (const std::string* name = NameOf(id)) {
        text = *name + " ";
    } else {
        char missing[200];
        mSafeSPrintf(missing, "NO SUCH ENUM (%d)", Printed(Key(id)));
        text = std::string(missing) + " ";
    }
    if (IsConsoleStream(file))
        zprintf("%s", text.c_str());
    else
        fputs(text.c_str(), file);
}

void DocumentEnum(FILE* file)
{
    // Row by row: the console takes one bounded text per call.
    auto emit = [file](const char* text) {
        if (IsConsoleStream(file))
            zprintf("%s", text);
        else
            fputs(text, file);
    };
    emit(("DocumentEnum: sorted by identifier\n" + std::string(34, '-') + "\n\n").c_str());
    std::vector<std::pair<int32_t, const std::string*>> rows;
    if (gRegistry)
        for (const auto& [key, name] : gRegistry->byId) rows.emplace_back(Printed(key), &name);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, name] : rows) emit(CStrFormat("%-8d\t\t%s\n", id, name->c_str()));
    emit(("\n\nDocumentEnum: sorted by name\n" + std::string(28, '-') + "\n\n").c_str());
    if (gRegistry)
        for (const auto& [name, key] : gRegistry->byName)
            emit(CStrFormat("%-45s  %8d\n", name.c_str(), Printed(key)));
    emit(CStrFormat("\n\nDocumentEnum: Count %d\n", static_cast<int>(rows.size())));
}

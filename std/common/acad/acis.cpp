// ACIS bodies through the outside converter.
#include "std/common/acad/acis.h"

#include <cstdio>
#include <map>
#include <memory>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/acad/loader.h"

namespace {

uint32_t gTimeout = 60000;
bool gToldMissing = false;

struct Free {
    void operator()(Viz3IEntity* e) const { FreeViz3IEntity(e); }
};
std::map<std::string, std::unique_ptr<Viz3IEntity, Free>>& Models()
{
    static std::map<std::string, std::unique_ptr<Viz3IEntity, Free>> models;
    return models;
}

bool Exists(const std::string& path)
{
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

}  // namespace

Viz3IEntity* ConvertACISToViz3I(const std::vector<std::string>& pieces)
{
    char name[260] = "";
    if (!MakeTempFileName(name)) return nullptr;
    const std::string base(name), input = base + ".sat", output = base + ".3d";
    // The temporary name itself may have been made as an empty file.
    std::remove(base.c_str());
    FILE* f = std::fopen(input.c_str(), "wb");
    if (!f) return nullptr;
    for (const std::string& piece : pieces) std::fwrite(piece.data(), 1, piece.size(), f);
    std::fclose(f);
    zprintf("Executing zrsat %s %s\n", input.c_str(), output.c_str());
    uint32_t code = 0;
    const ZrRunResult run = ZrRunProgramAndWait("zrsat", {input, output}, gTimeout, &code);
    std::remove(input.c_str());
    if (run == kRunNotFound && !gToldMissing) {
        gToldMissing = true;
        ShowACad3Notice("ACad3AcisTitle", GetRs("StdCommon", "ACad3AcisMissing"), 1);
    }
    Viz3IEntity* model = nullptr;
    if (run == kRunFinished && code == 0 && Exists(output)) {
        Parse3D(output.c_str(), 1.0, nullptr, nullptr);
        Viz3IEntity* root = GetViz3IRoot();
        const Viz3IBlock* block = root ? GetViz3IBlock(root) : nullptr;
        if (block && !block->children.empty()) model = DupViz3IEntity(root);
        FreeViz3IRoot();
    }
    std::remove(output.c_str());
    return model;
}

const Viz3IEntity* GetACad3AcisModel(const std::vector<std::string>& pieces)
{
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    auto found = Models().find(text);
    if (found != Models().end()) return found->second.get();
    Viz3IEntity* model = ConvertACISToViz3I(pieces);
    if (!model) return nullptr;
    return Models().emplace(text, model).first->second.get();
}

void ForgetACad3AcisModels()
{
    Models().clear();
    gToldMissing = false;
}

void SetACad3AcisTimeout(uint32_t milliseconds) { gTimeout = milliseconds; }

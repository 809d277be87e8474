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
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"

namespace {

// Turns SAT text into Viz3I models by running an outside program over temporary files, and keeps
// the results at two levels: one map keyed by the text, and a shared pointer on each body. A body
// without a model asks the map, which converts only on a miss, and the body then holds a duplicate
// of its own. Models also go to and from text lines. Both ways of reading leave their result in
// the reader's global root, from which it is copied before the root is freed.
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

std::shared_ptr<const Viz3IEntity> Shared(Viz3IEntity* model)
{
    // Without this test the shared pointer would still own a null and run its deleter on it.
    if (!model) return nullptr;
    return std::shared_ptr<const Viz3IEntity>(
        model, [](const Viz3IEntity* e) { FreeViz3IEntity(const_cast<Viz3IEntity*>(e)); });
}

// The model the reader has just read, or null when it read no entity; the reader's tree goes.
Viz3IEntity* TakeReadModel()
{
    Viz3IEntity* root = GetViz3IRoot();
    const Viz3IBlock* block = root ? GetViz3IBlock(root) : nullptr;
    // The copy has to come before the root is freed; a root block without children counts as
    // nothing read.
    Viz3IEntity* model = block && !block->children.empty() ? DupViz3IEntity(root) : nullptr;
    FreeViz3IRoot();
    return model;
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
    // Told once, until ForgetACad3AcisModels clears the flag.
    if (run == kRunNotFound && !gToldMissing) {
        gToldMissing = true;
        ShowACad3Notice("ACad3AcisTitle", GetRs("StdCommon", "ACad3AcisMissing"), 1);
    }
    Viz3IEntity* model = nullptr;
    // An output file left by a run that timed out or returned an error code is not parsed, only
    // removed below.
    if (run == kRunFinished && code == 0 && Exists(output)) {
        Parse3D(output.c_str(), 1.0, nullptr, nullptr);
        model = TakeReadModel();
    }
    std::remove(output.c_str());
    return model;
}

const Viz3IEntity* GetACad3AcisModel(const std::vector<std::string>& pieces)
{
    // The joined text is the key, so the cutting doesn't matter: "ab", "c" and "a", "bc" both look
    // up "abc".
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
    // Frees the models, so pointers got from GetACad3AcisModel end here; bodies keep their
    // duplicates.
    Models().clear();
    gToldMissing = false;
}

void SetACad3AcisTimeout(uint32_t milliseconds) { gTimeout = milliseconds; }

const Viz3IEntity* GetACad3BodyModel(const ACad3Payload& body)
{
    if (!body.acis) {
        const Viz3IEntity* made = body.pieces.empty() ? nullptr : GetACad3AcisModel(body.pieces);
        // Duplicated because the map frees its own entry.
        if (made) body.acis = Shared(DupViz3IEntity(made));
    }
    return body.acis.get();
}

std::vector<std::string> ACad3BodyModelLines(const Viz3IEntity* model)
{
    std::vector<std::string> lines;
    if (!model) return lines;
    // In memory: a drawing writes each body's model on every save.
    std::string text;
    OpenViz3IText(&text);
    PrintViz3I(model, 0);
    if (!CloseViz3IFile()) return lines;
    // The last newline starts no further line: "a\nb\n" gives "a" and "b", and at = 4 ends the
    // loop.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text, at, end - at);
        at = end + 1;
    }
    return lines;
}

std::shared_ptr<const Viz3IEntity> ACad3BodyModelFromLines(const std::vector<std::string>& lines)
{
    if (lines.empty()) return nullptr;
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    Parse3DText(text, "body model", 1.0, nullptr, nullptr);
    return Shared(TakeReadModel());
}

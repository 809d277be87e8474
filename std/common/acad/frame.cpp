// Drawing frames of older drawing files, turned into linked imported drawings once read.
#include "std/common/acad/frame.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/binstr.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Reading an old frame leaves only a note of it, and the conversion waits for the end of the read.
// LoadFrame fills a record in the object's property cell, FrameLoaded copies what is needed into
// gPending and discards the object, and ConvertPending turns each note into an ACad3 object
// through ConvertACadFrame and shows one notice. The cell owns its record, which the copy and free
// methods keep true. InitACadFrameClass has to register all this before a drawing with frames is
// read.
ZR_SOURCE_NAME("std/common/acad/frame");

namespace {

// Holds values rather than a pointer to the frame, which is in the deadpool by the time the note
// is used.
struct PendingFrame {
    std::string path;
    PointValue p {};
    double rotation = 0, scale = 1, unit = 1;
};

// Frames told loaded in the read now ending: converted once every object is in.
std::vector<PendingFrame> gPending;

void LoadFrame(PropertyHolder*, intptr_t* cell)
{
    const int32_t v = BinLoadVersion();
    std::string path;
    if (!StdGetStr(&path)) return;
    auto rec = std::make_unique<ACadFrameRec>();
    rec->path = path;
    // Before 305 one real stood for both values, as the inverse of the unit: 0.001 gives a unit of
    // 1000, and a value near zero gives 1 instead of a division by it.
    if (v < 305) {
        const double a = BinGetReal();
        rec->scale = 1;
        rec->unit = std::fabs(a) < 1e-10 ? 1 : 1 / a;
    } else {
        rec->scale = BinGetReal();
        rec->unit = BinGetReal();
    }
    if (v > 302) rec->word = BinGetInt();
    if (v > 316) {
        // The count is held against the bytes left before the loop: with 100 left, more than 20
        // entries cannot be real. Leaving early frees the new record and keeps the cell's old one.
        const int32_t count = BinGetInt();
        // Each entry is a string and a byte: at least five bytes.
        if (count < 0 || count > (BinFileLength() - BinTell()) / 5) {
            IOSignalException("ACadFrameCount", kZrSourceName, __LINE__);
            return;
        }
        // The entries are read only to move the file position past them; nothing of them is kept.
        for (int32_t i = 0; i < count; i++) {
            std::string name;
            if (!StdGetStr(&name)) return;
            BinGetByte();
        }
    }
    if (*cell) delete reinterpret_cast<ACadFrameRec*>(*cell);
    *cell = reinterpret_cast<intptr_t>(rec.release());
}

void FreeFrame(PropertyHolder*, intptr_t value) { delete reinterpret_cast<ACadFrameRec*>(value); }

// Frames are never made any more: a copy keeps its own record, a save writes none.
void CopyFrame(PropertyHolder*, intptr_t* cell)
{
    // The copied cell still holds the source's pointer. Without a record of its own, both holders
    // would free the same one.
    if (auto* from = reinterpret_cast<const ACadFrameRec*>(*cell))
        *cell = reinterpret_cast<intptr_t>(new ACadFrameRec(*from));
}

void SaveFrame(PropertyHolder*, intptr_t) { }

void FrameLoaded(Snapper* obj)
{
    // The values are taken before the object goes to the deadpool. A frame without a path is
    // discarded with no conversion.
    if (const ACadFrameRec* rec = GetACadFrameRec(obj))
        if (!rec->path.empty())
            gPending.push_back({rec->path, GetObjPos(obj), GetObjRot(obj), rec->scale, rec->unit});
    PutInDeadpool(obj, 0);
}

void ConvertPending()
{
    if (gPending.empty()) return;
    std::vector<PendingFrame> frames;
    // Emptied before converting, so that a frame queued meanwhile waits for the next call and
    // cannot disturb the loop.
    frames.swap(gPending);
    std::string missing;
    for (const PendingFrame& f : frames) {
        Snapper* obj = ConvertACadFrame(f.path.c_str(), f.p.x, f.p.y, f.rotation, f.scale, f.unit);
        const ACad3DrawingRec* drawing = obj ? GetACad3DataDrawing(GetACad3Data(obj)) : nullptr;
        if (!drawing || drawing->failed) missing += f.path + "\n";
    }
    std::string text = GetRs("StdCommon", "ACadAutoConvertingMsg");
    text += missing.empty() ? "-" : missing;
    if (text.size() > 1023) text.resize(1023);
    ShowACad3Notice("ACadAutoConvertingTitle", text, 2);
}

}  // namespace

ACadFrameRec* GetACadFrameRec(const Snapper* obj)
{
    return obj ? reinterpret_cast<ACadFrameRec*>(GetPropOrNil(obj, &StdCommonProp::ACad)) : nullptr;
}

Snapper* ConvertACadFrame(const char* path, double x, double y, double rotation, double scale,
                          double unit)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    View* view = GetCurView();
    if (!klass || !view || !path) return nullptr;
    ACad3Data data;
    dwg::Drawing* d = dwg::OpenDrawing(path);
    if (!d) zprintf("Failed to load file %s\n", path);
    // A file that is not there keeps its place, path and scale, so that the next save keeps it.
    LoadACad3IntoData(d, &data, path, 1);
    if (d) dwg::CloseDrawing(d);
    data.loaded = 1;
    ACad3DrawingRec* drawing = data.drawing;
    if (!drawing) return nullptr;
    drawing->failed = d ? 0 : 1;
    drawing->scale = scale;
    // The graph is scaled by unit times scale, so a unit of zero would shrink the whole drawing to
    // a point.
    drawing->unit = drawing->unitCopy = std::fabs(unit) < 1e-10 ? 1 : unit;
    drawing->linkToFile = 1;
    Snapper* obj = NewSnapper(klass, 10);
    if (!obj) {
        // The entities are released through ACad3EntDelete on this way out as well as after the
        // normal one.
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
        return nullptr;
    }
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    SetObjPos(obj, x, y);
    SetObjRot(obj, rotation);
    // Made after the read's own pass over its objects: shown here, or it stays hidden until the
    // drawing is opened again.
    RefreshLinkVisibility(InsertInView(view, obj, MakePoint(x, y), rotation));
    PutProp(obj, &zcp::dropped, 1);
    RefreshObj(obj, [&] {
        ReshapeObj(obj);
        // The lower left of the drawing lands on the frame's place.
        const PointValue s = GetPointPropOrZero(obj, &StdCommonProp::BoundBoxStartP);
        // The bounding box corner is turned with the object and subtracted. For a corner at (2, 1)
        // and a quarter turn the offset is (-1, 2), so the object goes to (x + 1, y - 2).
        const double c = std::cos(rotation), n = std::sin(rotation);
        SetObjPos(obj, x - (s.x * c - s.y * n), y - (s.x * n + s.y * c));
    });
    return obj;
}

void InitACadFrameClass()
{
    SnapperClass* parent = GetObjCursorClass();
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass("StdCommon", "ACadFrame", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdLoaded, &FrameLoaded);
    PutRealProp(klass, &zcs::width, 0.47);
    PutRealProp(klass, &zcs::depth, 1.0 / 3);
    PutRealProp(klass, &zcs::height, 1.0);
    // These methods are set on the property itself, not on the frame class, so they serve whatever
    // object carries it.
    PutPropLoadMethod(&StdCommonProp::ACad, &LoadFrame);
    PutPropSaveMethod(&StdCommonProp::ACad, &SaveFrame);
    PutPropFreeMethod(&StdCommonProp::ACad, &FreeFrame);
    PutPropCopyMethod(&StdCommonProp::ACad, &CopyFrame);
    PutLoadEndHook(&ConvertPending);
}

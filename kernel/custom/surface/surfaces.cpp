// Surface files (.srf) and applying default colours.
#include "kernel/custom/surface/surfaces.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"

// Keeps the surface table of a class in step with its .srf file and turns the look of selected
// objects into class defaults. A class initialiser calls MakeClassSurfaces, declares its surfaces,
// then calls LoadClassSurfaces, which reads a user or shared file over them. ApplyDefaultColors
// goes the other way: it groups the objects, copies the look of each uniform group to a class and
// to the user file, and leaves mixed groups in the multi-selection. Both directions go through
// SurfaceStream, which borrows the global binary stream and has to be gone before the file is
// closed.
ZR_SOURCE_NAME("kernel/custom/surface/surfaces");

namespace {

constexpr int32_t kNameSize = 256;
constexpr int32_t kBasicUpdateStateChangeSlot = 112;

// Value-initialised, so every hook starts null; ApplyDefaultColors tests each one before calling
// it.
SurfaceSelectionHooks gSelection {};

const char* ClassNameOf(const PropertyHolder* holder)
{
    // A holder without a klass is taken to be a class record itself, so objects and classes can
    // both be passed in.
    const auto* klass = static_cast<const ClassRecord*>(holder->klass ? holder->klass : holder);
    return klass->name ? klass->name : "";
}

const char* PkgNameOf(const PropertyHolder* holder)
{
    const auto* klass = static_cast<const ClassRecord*>(holder->klass ? holder->klass : holder);
    return klass->pkgName ? klass->pkgName : "";
}

// Nil means the holder has no shared file name, and callers then build the name from package and
// class.
DefaultColorNameFn SharedNameFn(const PropertyHolder* holder)
{
    return reinterpret_cast<DefaultColorNameFn>(GetPropOrNil(holder, &zp::DefaultColorClassName));
}

// The binary stream in its file mode for one file, whatever mode it was in.
class SurfaceStream {
public:
    // The old mode is read in the initialiser list, before the body changes it, so the destructor
    // can put it back.
    explicit SurfaceStream(FILE* file) : mode_(GetBinFileMode())
    {
        SetBinFileMode(1);
        PushBinFile(file);
    }
    ~SurfaceStream()
    {
        // Undone in reverse order of the constructor: the file is popped first, then the mode
        // restored.
        PopBinFile();
        SetBinFileMode(mode_);
    }
    // A copy would pop the stream a second time when destroyed.
    SurfaceStream(const SurfaceStream&) = delete;
    SurfaceStream& operator=(const SurfaceStream&) = delete;

private:
    int mode_;
};

// The display name of a class whose objects look different: the shared file's name, or the
// class's label, or its info text.
std::string FailureName(const Snapper* first)
{
    char name[kNameSize] = "";
    if (DefaultColorNameFn fn = SharedNameFn(first)) {
        fn(first, name, sizeof name);
        return name;
    }
    const char* pkg = PkgNameOf(first);
    const char* className = ClassNameOf(first);
    char key[kNameSize];
    mSafeSPrintf(key, "%sLabel", className);
    const char* text = GetRs(pkg, key);
    // A text equal to its own key counts as not found. For a class named Chair, ChairLabel is
    // tried first, and ChairInfo when that is null, empty or just "ChairLabel".
    if (!text || !*text || std::strcmp(text, key) == 0) {
        mSafeSPrintf(key, "%sInfo", className);
        text = GetRs(pkg, key);
    }
    std::string s = text ? text : "";
    // Cut to 255 characters, the same limit the shared name has through its 256-byte buffer.
    return s.substr(0, kNameSize - 1);
}

// Redraws an object after its look changed. It is erased and taken out of the grid while its old
// extent still holds, then reshaped and put back with the new one; a class with an empty reshape
// slot skips that step.
void Rebuild(Snapper* obj)
{
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    if (auto reshape =
            reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kSlotReshape]))
        reshape(obj);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

void Continue(const char* text)
{
    ZrDoNoticeText("ZR", nullptr, text, kNoticeIconInfo, 1, "Continue", "_nil", "_nil");
}

}  // namespace

void SetSurfaceSelectionHooks(const SurfaceSelectionHooks& hooks) { gSelection = hooks; }
const SurfaceSelectionHooks& GetSurfaceSelectionHooks() { return gSelection; }

// ---- Files ----

SurfaceTable* MakeClassSurfaces(PropertyHolder* klass)
{
    if (!klass) return nullptr;
    if (!HasProp(klass, &zcs::Surfaces)) {
        SurfaceTable* table = NewSurfaceTable();
        // The class receives a copy, so the temporary table still belongs to this function and is
        // freed at once; the table answered is the class's own, not this one.
        PutSurfacesCopy(klass, table);
        FreeSurfacesProp(nullptr, reinterpret_cast<intptr_t>(table));
    }
    return GetOwnSurfaces(klass);
}

void GetUserSurfaceFile(const PropertyHolder* holder, char* buffer, size_t size)
{
    // With no room to write, the buffer is left untouched.
    if (!buffer || !size) return;
    // Classes that write the same shared name get the same file, so they share one saved look.
    if (DefaultColorNameFn fn = SharedNameFn(holder)) {
        char name[kNameSize] = "";
        fn(holder, name, sizeof name);
        mSafeSPrintfN(buffer, size, "%s/surfaces/%s.srf", GetUserDataDir(), name);
        return;
    }
    mSafeSPrintfN(buffer, size, "%s/surfaces/%s_%s.srf", GetUserDataDir(), PkgNameOf(holder),
                  ClassNameOf(holder));
}

void GetSharedSurfaceFile(const PropertyHolder* holder, char* buffer, size_t size)
{
    if (!buffer || !size) return;
    mSafeSPrintfN(buffer, size, "%s/surfaces/%s_%s.srf", GetCommonDataDir(), PkgNameOf(holder),
                  ClassNameOf(holder));
}

// The shared path is answered without a check that it exists, so a caller still has to test the
// file.
void FindSurfaceFile(const PropertyHolder* holder, char* buffer, size_t size)
{
    GetUserSurfaceFile(holder, buffer, size);
    if (!FileExists(buffer)) GetSharedSurfaceFile(holder, buffer, size);
}

void LoadClassSurfaces(PropertyHolder* holder)
{
    // A holder without surfaces has no table for the file to be read over.
    if (!holder || !HasProp(holder, &zcs::Surfaces)) return;
    char path[kPathBufSize];
    FindSurfaceFile(holder, path, sizeof path);
    if (!FileExists(path)) return;
    FILE* file = FOpenStd(path, "rb");
    if (!file) return;
    {
        // The inner block ends the stream's life before FClose, since the destructor still pops
        // this file.
        SurfaceStream stream(file);
        ClearBinError();
        // The count may not start at zero, so damage shows as a change: 3 before and 4 after
        // refuses the file, 3 and 3 does not.
        const int errors = BinErrorCount();
        SurfaceTable* table = BinLoadSurfaceTable(GetHolderSurfaces(holder));
        // A file cut or damaged inside (a name or texture the end of the file cuts off) is not
        // taken in part: the class keeps its own look.
        if (table && (BinEof() || BinLastError() || BinErrorCount() != errors)) {
            zprintf("The surface file %s is damaged and was not read\n", path);
            FreeSurfacesProp(nullptr, reinterpret_cast<intptr_t>(table));
            table = nullptr;
        }
        if (table) {
            PutSurfacesCopy(holder, table);
            FreeSurfacesProp(nullptr, reinterpret_cast<intptr_t>(table));
        }
        // Errors met in this file are cleared so that they are not blamed on the next binary read.
        ClearBinError();
    }
    FClose(file);
}

int32_t WriteSurfaceFile(const PropertyHolder* holder, const SurfaceTable* table)
{
    char path[kPathBufSize];
    GetUserSurfaceFile(holder, path, sizeof path);
    // On a first save the surfaces folder may not exist yet.
    MakeParentDirs(path);
    // Written beside the file and moved over it only when whole.
    char part[kPathBufSize + 8];
    mSafeSPrintf(part, "%s.new", path);
    FILE* file = FOpenStd(part, "wb+");
    if (!file) return 0;
    bool failed;
    {
        SurfaceStream stream(file);
        BinSaveSurfaceTable(table);
        // Flushed before the failure test, so that a write still waiting in the buffer is counted
        // too.
        BinFlush();
        failed = BinWriteFailed() != 0;
    }
    // Closing can fail as well, and the file has to be closed before it is moved over the old one.
    if (FClose(file) != 0) failed = true;
    if (failed || !ZrReplaceFile(part, path)) {
        // On failure the part file is removed and the earlier surface file stays as it was.
        RemoveFile(part);
        return 0;
    }
    return 1;
}

// ---- Default colours ----

int32_t CanSetDefaultColor(const Snapper* holder)
{
    if (!holder || !IsFullyAlive(holder)) return 0;
    if (!HasProp(holder, &zcs::Surfaces)) return 0;
    // Any non-nil CantSetDefaultColor value excludes the object.
    return GetPropOrNil(holder, &zp::CantSetDefaultColor) ? 0 : 1;
}

// Only the entries of a are walked: an extra surface in b goes unnoticed, and an empty a answers
// 1.
int32_t SameSurfaces(const SurfaceTable* a, const SurfaceTable* b)
{
    int32_t same = 1;
    ForEachSurfaceEntry(a, [&](const char* name, SurfaceEntry* e) {
        if (same && !SurfaceEquals(e->surface, GetSurface(b, name))) same = 0;
    });
    return same;
}

// Adds the object to the group with its key, or opens a new one. Objects with a shared name are
// keyed by the file path, so different classes can meet in one group; others are keyed by package
// and class name.
void GatherDefaultColorGroup(DefaultColorGroups* groups, Snapper* obj)
{
    char key[kPathBufSize];
    if (SharedNameFn(obj))
        GetUserSurfaceFile(obj, key, sizeof key);
    else
        mSafeSPrintf(key, "%s%s", PkgNameOf(obj), ClassNameOf(obj));
    auto found = std::find_if(groups->groups.begin(), groups->groups.end(),
                              [&](const auto& g) { return g.first == key; });
    // The first object of a key has nothing to differ from, so a new group starts consistent.
    if (found == groups->groups.end()) {
        groups->groups.emplace_back(key, DefaultColorGroup {});
        groups->groups.back().second.members.push_back(obj);
        return;
    }
    DefaultColorGroup& group = found->second;
    const SurfaceTable* mine = GetHolderSurfaces(obj);
    for (Snapper* member : group.members) {
        // One difference settles the group, so comparing stops, but the object is still added
        // below because every member of a failed group goes into the multi-selection.
        if (!group.consistent) break;
        if (!SameSurfaces(GetHolderSurfaces(member), mine)) group.consistent = 0;
    }
    group.members.push_back(obj);
}

// Works in stages whose order matters: group the objects, give the classes their new tables,
// report and select the mixed groups, write the files, and only then strip the shown objects of
// their own looks.
void ApplyDefaultColors(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    DefaultColorGroups groups;
    pseq* set = GetGroupSet(obj, 1, 0);
    // A null set skips the loop, and the groups stay empty.
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(set, i));
        if (member && IsFullyAlive(member) && CanSetDefaultColor(member))
            GatherDefaultColorGroup(&groups, member);
    }
    if (set) DeleteSeq(set);

    std::set<const ClassRecordHead*> classes;
    std::vector<std::string> failures;
    for (auto& [key, group] : groups.groups) {
        // A group is created together with its first member, so front() always exists.
        Snapper* first = group.members.front();
        if (group.consistent) {
            classes.insert(static_cast<const ClassRecordHead*>(first->klass));
            // The class has its new table before any object loses its own, so the rebuild below
            // already finds the new look.
            PutSurfacesCopy(first->klass, GetHolderSurfaces(first));
        } else {
            failures.push_back(FailureName(first));
        }
    }
    if (!failures.empty()) {
        std::sort(failures.begin(), failures.end(), [](const std::string& a, const std::string& b) {
            return CompareLangOrder(a.c_str(), b.c_str()) < 0;
        });
        std::string text = GetRs("ZR", "UnableToApplyDefaultColorsLabel");
        for (const std::string& name : failures) text += "\n- " + name;
        Continue(text.c_str());
    }

    if (CanvasWindow* w = GetCurWindow()) ReleaseCursorObj(w);
    FlushUpdates();
    // An existing multi-selection that is not marked is dissolved first, so the failed groups do
    // not join leftovers from earlier.
    if (gSelection.multiSelectObj && gSelection.dissolveMultiSelect)
        if (Snapper* multi = gSelection.multiSelectObj())
            if (!IsMarked(multi)) gSelection.dissolveMultiSelect(multi);

    Snapper* multi = nullptr;
    for (auto& [key, group] : groups.groups) {
        Snapper* first = group.members.front();
        if (group.consistent) {
            WriteSurfaceFile(first, GetHolderSurfaces(first));
            continue;
        }
        // Made only when the first failed group turns up, at that group's first object; later
        // failed groups join the same one.
        if (!multi && gSelection.autoInsertMultiSelect)
            multi = gSelection.autoInsertMultiSelect(first->p);
        if (gSelection.addToMultiSelect)
            for (Snapper* member : group.members) gSelection.addToMultiSelect(member);
    }
    if (multi) MarkGroup(multi);

    // The objects shown lose their own looks and read their class's new default.
    bool rebuilt = false, restart = false, recorded = false;
    CanvasWindow* w = GetCurWindow();
    // Gathered before anything is rebuilt, because Rebuild takes objects out of the grid and puts
    // them back while the view list would still be being walked.
    std::vector<Snapper*> shown;
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e; e = e->next)
        if (e->link && e->link->obj && IsFullyAlive(e->link->obj)) shown.push_back(e->link->obj);
    for (Snapper* o : shown) {
        // Every shown object of a changed class is rebuilt, not just the selected ones, since
        // those without a look of their own draw with the class table.
        if (!classes.count(static_cast<const ClassRecordHead*>(o->klass))) continue;
        if (HasOwnProp(o, &zcs::Surfaces)) {
            // Undo gives the object its own look back.
            UndoChangeObj(o);
            recorded = true;
        }
        RemovePropIfAny(o, &zcs::Surfaces);
        Rebuild(o);
        rebuilt = true;
        if (SharedNameFn(o)) restart = true;
    }
    // The step is closed once for all objects, so a single undo brings back all their looks; with
    // nothing recorded no step is closed.
    if (recorded) EndUndoStep();
    if (rebuilt) Invalidate3DView();
    ZrDoNoticeRs("ZR", nullptr,
                 restart ? "AppliedDefaultColorsNeedRestartLabel" : "AppliedDefaultColorsLabel",
                 kNoticeIconInfo, 1, "Continue", "_nil", "_nil");
}

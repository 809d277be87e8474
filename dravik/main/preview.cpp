// The product's preview items and the picture of a saved group.
#include "dravik/main/preview.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/io.h"
#include "kernel/core/previewFile.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/hud/objpicture.h"

// Builds the version and creator items of a drawing's preview list, turns such a list into display
// lines when it comes back filled, and gathers the objects whose picture stands for a group.
// Writing and formatting rest on one layout: a text item holding a key is directly followed by the
// item holding its value. The formatter pairs items by that position alone, so nothing may be put
// between a key and its value. The gathering of objects shares no state with the list code.
ZR_SOURCE_NAME("dravik/main/preview");

namespace {

constexpr int32_t kSystemTag = 1;
constexpr int32_t kVersionTag = 2;
constexpr int32_t kPlainTag = 9;
constexpr int32_t kBoldTag = 10;
constexpr int32_t kValueBuffer = 100;

const char* const kKeys[] = {"DrvOstravendKernelVersion", "DrvMainVersion", "DrvLightVersion",
                             "DrvDrawingCreator"};

bool IsKey(const char* text)
{
    for (const char* key : kKeys)
        if (text && std::strcmp(text, key) == 0) return true;
    return false;
}

// The formatter rewrites or removes items with these two tags; an item with another tag stays in
// the list as it was.
bool IsTextTag(int32_t tag) { return tag == kPlainTag || tag == kBoldTag; }

// The version is held in hundredths: 652 / 100.0 is written as "V6.52", and 520 as "V5.20" since
// two decimals are fixed.
void AddVersionItems(strpseq* list, const char* key, int32_t version)
{
    char value[kValueBuffer];
    mSafeSPrintfN(value, kValueBuffer, "V%.2f", version / 100.0);
    AddPreviewText(list, kBoldTag, key);
    AddPreviewText(list, kBoldTag, value);
}

// The person named in the quotation header; empty while no quotation header is kept.
const char* DrawingCreator() { return ""; }

int32_t TagAt(const strpseq* list, int i) { return PreviewEntryCode(GetStrPSeq(list, i)->key); }
const char* TextAt(const strpseq* list, int i)
{
    return static_cast<const char*>(GetStrPSeq(list, i)->value);
}

// Frees the value as a heap text, so the index must be that of a text item; the number under tag 2
// is no pointer.
void RemoveTextItem(strpseq* list, int i)
{
    StrPair* pair = RemoveStrPSeqAt(list, i);
    if (!pair) return;
    std::free(pair->value);
    std::free(pair->key);
    std::free(pair);
}

void AddAlive(HashSet* set, pseq* members)
{
    for (int i = members->first; i <= members->last; ++i) {
        auto* member = static_cast<Snapper*>(members->cells[i]);
        if (IsFullyAlive(member)) PutHashSet(set, reinterpret_cast<intptr_t>(member));
    }
}

void CallObjSlot(Snapper* obj, int32_t slot)
{
    // An object without a class, or a class with an empty slot, is passed over.
    if (!obj || !obj->klass) return;
    if (auto fn = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[slot])) fn(obj);
}

}  // namespace

void DravikFormatWithValue(char* buffer, int32_t size, const char* format, const char* value)
{
    if (!buffer || size <= 0) return;
    std::string out;
    bool used = false;
    // With the value "V6.52" the format "Version %s, 100%% %s" becomes "Version V6.52, 100% %s":
    // the second "%s" is copied as plain text. The test for "%%" comes first, so "%%s" gives "%s"
    // and does not take the value.
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !used) {
            out += value ? value : "";
            used = true;
            ++p;
        } else {
            out += *p;
        }
    }
    // The finished text passes through a fixed "%s", so percent signs left in it are not read as a
    // format again.
    mSafeSPrintfN(buffer, size, "%s", out.c_str());
}

void DravikPutPreviewInfo(strpseq* list)
{
    if (!list) return;
    // Level 22 changes the system name and the version item shown, while the number under tag 2 is
    // DravikMainVersion at either level.
    const bool light = GetUserLevel() == 22;
    AddPreviewText(list, kSystemTag, light ? "DravikDesign" : "DravikSystem");
    // A number by its tag: the kernel stores tag 2 as an integer.
    AddPreviewInt(list, kVersionTag, DravikMainVersion);
    if (light)
        AddVersionItems(list, "DrvLightVersion", DravikLightVersion);
    else
        AddVersionItems(list, "DrvMainVersion", DravikMainVersion);
    AddVersionItems(list, "DrvOstravendKernelVersion", GetDrawingFileVersion());
    AddPreviewText(list, kBoldTag, "DrvDrawingCreator");
    AddPreviewText(list, kBoldTag, DrawingCreator());
}

void DravikFormatPreviewInfo(strpseq* list)
{
    if (!list) return;
    const int count = CountSeq(list);
    // Per item: the index of the value item of a key, -1 for none.
    std::vector<int> valueOf(static_cast<size_t>(count), -1);
    bool product = false, foreign = false;
    int pendingKey = -1;
    for (int i = 0; i < count && !foreign; ++i) {
        const int at = list->first + i;
        const int32_t tag = TagAt(list, at);
        // The item after a key is consumed here whatever its tag, so a value that equals a key's
        // text does not open a new pair. A key at position 2 with a text at position 3 gives
        // valueOf[2] = 3; a follower that is no text leaves -1.
        if (pendingKey >= 0) {
            if (IsTextTag(tag)) valueOf[static_cast<size_t>(pendingKey)] = i;
            pendingKey = -1;
            product = true;
            continue;
        }
        if (tag == kSystemTag) {
            const char* system = TextAt(list, at);
            if (!system || (std::strcmp(system, "DravikSystem") != 0 &&
                            std::strcmp(system, "DravikDesign") != 0))
                foreign = true;
        } else if (IsTextTag(tag) && IsKey(TextAt(list, at))) {
            pendingKey = i;
        }
    }
    // With product false no line is made, and the loop at the end then removes each text item of
    // the list.
    if (foreign) product = false;
    // The lines first, while every value item is still in place.
    std::vector<std::string> lines(static_cast<size_t>(count));
    for (int i = 0; product && i < count; ++i) {
        const int value = valueOf[static_cast<size_t>(i)];
        if (value < 0) continue;
        char line[kValueBuffer];
        DravikFormatWithValue(line, kValueBuffer,
                              GetRs("DravikMain", TextAt(list, list->first + i)),
                              TextAt(list, list->first + value));
        lines[static_cast<size_t>(i)] = line;
    }
    // From the end, so that the indexes of the items still to be seen stay valid.
    for (int i = count - 1; i >= 0; --i) {
        const int at = list->first + i;
        if (!IsTextTag(TagAt(list, at))) continue;
        const std::string& line = lines[static_cast<size_t>(i)];
        // An empty line stands for a value item, a text that is no key, a key without a text
        // value, or a format that gave nothing.
        if (line.empty()) {
            RemoveTextItem(list, at);
            continue;
        }
        StrPair* pair = GetStrPSeq(list, at);
        // The item owns its text, so the old key is freed before a fresh copy takes its place.
        std::free(pair->value);
        pair->value = CopyStr(line.c_str());
    }
}

intptr_t DravikFillPreviewData(PkgObject*, void* list)
{
    auto* items = static_cast<strpseq*>(list);
    if (!items) return 0;
    if (CountSeq(items) == 0)
        DravikPutPreviewInfo(items);
    else
        DravikFormatPreviewInfo(items);
    return 0;
}

HashSet* DravikCollectPreviewObjects(Snapper* obj)
{
    if (!obj) return nullptr;
    HashSet* set = NewHash(64);
    pseq* members = GetConnectedSet(obj, 1, 0, 1, 1);
    for (int i = members->first; i <= members->last; ++i) {
        auto* member = static_cast<Snapper*>(members->cells[i]);
        if (!IsFullyAlive(member)) continue;
        PutHashSet(set, reinterpret_cast<intptr_t>(member));
        auto* ref = static_cast<Snapper*>(GetObjPropOrNil(member, &zp::ref));
        if (!ref || !IsFullyAlive(ref)) continue;
        PutHashSet(set, reinterpret_cast<intptr_t>(ref));
        // The reference is broken only while the group around ref is collected. No exit lies
        // between the two slot calls, so a break is followed by its mend.
        CallObjSlot(ref, kSlotBreakRefObj);
        pseq* refGroup = GetConnectedSet(ref, 1, 0, 1, 1);
        AddAlive(set, refGroup);
        DeleteSeq(refGroup);
        CallObjSlot(ref, kSlotMendRefObj);
    }
    DeleteSeq(members);
    return set;
}

intptr_t DravikGatherPreviewObjects(PkgObject*, const char* file, void* obj)
{
    HashSet* set = DravikCollectPreviewObjects(static_cast<Snapper*>(obj));
    if (!set) return 0;
    // The result is 1 once a set was gathered, whatever the export does with it. The set is
    // released here, not the objects in it.
    ExportObjectsToEmfIfAny(file, set);
    DeleteHash(set);
    return 1;
}

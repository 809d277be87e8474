// The named-objects dictionary and multiline styles (see dict.h).
#include "kernel/custom/dwgdirect/dict.h"

#include <cstring>
#include <memory>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/root.h"

using velkdwg::CopyRecordText;

namespace {

// The flag bits in the order of the record's eight fields.
constexpr int kRecordFlagBits[8] = {0, 4, 5, 6, 1, 2, 3, 7};

}  // namespace

// The node takes over v, which its destructor deletes, but copies n, so the caller still frees its
// own string. A null name is kept as "", which lets FindNode and GetMemSize use name without a
// null test.
CDictNode::CDictNode(const char* n, CBasic* v) : name(CopyString(n ? n : "")), value(v) { }

// A deep copy for another owner: a nested dictionary copies its own nodes through this same
// constructor, and both kinds of value keep the source's handle. The type is tested before each
// cast because value is known only as a CBasic; any other type leaves the new node with its name
// and a null value.
CDictNode::CDictNode(CDictionary* owner, const CDictNode& source)
    : name(CopyString(source.name)), value(nullptr)
{
    if (!source.value) return;
    if (source.value->GetType() == kDwgDictionary)
        value = new CDictionary(*static_cast<const CDictionary*>(source.value), owner->GetRoot());
    else if (source.value->GetType() == kDwgMLineStyle)
        value = new CMLineStyle(*static_cast<const CMLineStyle*>(source.value), owner,
                                source.value->GetHandle());
}

// The record's kind decides the class to build, as the type does in the copy above. An entry of
// another kind still becomes a node, so its name stays in the dictionary and is found by FindNode.
CDictNode::CDictNode(CDictionary* owner, const velkdwg::DictEntry& entry)
    : name(CopyString(entry.name ? entry.name : "")), value(nullptr)
{
    if (!entry.value) return;
    if (entry.value->kind == velkdwg::kRecDictionary)
        value = new CDictionary(owner->GetRoot(),
                                *static_cast<const velkdwg::DictionaryRecord*>(entry.value));
    else if (entry.value->kind == velkdwg::kRecMLineStyle)
        value = new CMLineStyle(owner, *static_cast<const velkdwg::MLineStyleRecord*>(entry.value));
}

CDictNode::~CDictNode()
{
    delete[] name;
    // Deleted directly, not through Release: the reference count is not asked. A style's
    // destructor does not call back into its owner, so the node list being torn down is not
    // changed under the loop in ~CDictionary.
    delete value;
}

CDictionary::CDictionary(const CDictionary& source, CRoot* r) : CBasic(r, source.GetHandle())
{
    // The new nodes call GetRoot on this dictionary before its constructor has ended; that works
    // because the CBasic part is already built by then.
    for (const CDictNode* n : source.nodes) nodes.push_back(new CDictNode(this, *n));
}

CDictionary::CDictionary(CRoot* r, const velkdwg::DictionaryRecord& rec) : CBasic(r, rec.handle)
{
    // A record without an entry list gives an empty dictionary, and null items are passed over, so
    // there can be fewer nodes than the record counts.
    for (int32_t i = 0; rec.entries && i < rec.entries->count; i++) {
        if (rec.entries->items[i]) nodes.push_back(new CDictNode(this, *rec.entries->items[i]));
    }
}

CDictionary::~CDictionary()
{
    for (CDictNode* n : nodes) delete n;
}

uint32_t CDictionary::GetMemSize() const
{
    uint32_t size = sizeof(CDictionary);
    for (const CDictNode* n : nodes) {
        size += sizeof(CDictNode) + uint32_t(strlen(n->name) + 1);
        // A nested dictionary answers with its whole subtree, so the root dictionary's size covers
        // all levels.
        if (n->value) size += n->value->GetMemSize();
    }
    return size;
}

int32_t CDictionary::AddRef()
{
    // The count is returned as it stands. A dictionary lives until its node or root deletes it, so
    // a caller cannot prolong its life by a reference.
    if (IsDeveloperMode()) zprintf("CDictionary::AddRef: a dictionary is not counted\n");
    return refCount;
}

void CDictionary::Release()
{
    if (IsDeveloperMode()) zprintf("CDictionary::Release: a dictionary is not counted\n");
}

void CDictionary::Load()
{
    CBasic::Load();
    int32_t count = BinGetInt();
    // The count comes from the stream, so the end of the data stops the loop too: a count larger
    // than the data does not fill the list with empty nodes. A zero or negative count adds
    // nothing. Nodes already present are kept, as Load only appends.
    for (int32_t i = 0; i < count && !BinEof(); i++) {
        char* n = BinGetOptStr();
        CBasic* value = nullptr;
        // The short tells which class to create. The 0 that Save writes for a null value matches
        // neither case: the node is left without a value and nothing more is read for it.
        switch (BinGetShort()) {
        case kDwgDictionary:
            value = new CDictionary(root);
            break;
        case kDwgMLineStyle:
            value = new CMLineStyle(this);
            break;
        default:
            break;
        }
        // The node owns the value before the value reads itself, so it is not lost if reading
        // breaks off. The node has its own copy of the name, which is why n is freed next.
        nodes.push_back(new CDictNode(n, value));
        delete[] n;
        if (value) value->Load();
    }
}

void CDictionary::Save() const
{
    CBasic::Save();
    BinPutInt(int32_t(nodes.size()));
    for (const CDictNode* n : nodes) {
        BinPutOptStr(n->name);
        // The type goes ahead of the value because Load must know the class first. The 0 for a
        // null value has to be written as well, or Load would take the next entry's bytes for the
        // type.
        BinPutShort(int16_t(n->value ? n->value->GetType() : 0));
        if (n->value) n->value->Save();
    }
}

void CDictionary::AddNode(const char* n, CBasic* value)
{
    // No test for a name already present: of two nodes with one name, FindNode returns the one
    // added first.
    nodes.push_back(new CDictNode(n, value));
}

CDictNode* CDictionary::FindNode(const char* n) const
{
    for (CDictNode* node : nodes) {
        // An exact comparison, so upper and lower case differ. A null name matches nothing, not
        // even a node named "".
        if (n && strcmp(node->name, n) == 0) return node;
    }
    return nullptr;
}

// Drops the node that holds this very object, compared by address and not by name. The value
// itself is not deleted; that stays with the caller, as in CMLineStyle::Release.
void CDictionary::RemoveValue(const CBasic* value)
{
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        if ((*it)->value == value) {
            // The node's value is going away on its own: the node is left without one.
            (*it)->value = nullptr;
            delete *it;
            nodes.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
    }
}

// Names already here win. If this dictionary holds A and the other holds A and B, A stays as it is
// and only B is copied in. Where both sides hold a dictionary under one name, the same rule is
// applied one level down. A node with a null value counts as present and stays null.
void CDictionary::Merge(const CDictionary& other)
{
    for (const CDictNode* n : other.nodes) {
        CDictNode* mine = FindNode(n->name);
        if (!mine) {
            nodes.push_back(new CDictNode(this, *n));
        } else if (mine->value && n->value && mine->value->GetType() == kDwgDictionary &&
                   n->value->GetType() == kDwgDictionary) {
            static_cast<CDictionary*>(mine->value)
                ->Merge(*static_cast<const CDictionary*>(n->value));
        }
    }
}

void CDictionary::MergeRecord(const velkdwg::DictionaryRecord& rec)
{
    for (int32_t i = 0; rec.entries && i < rec.entries->count; i++) {
        const velkdwg::DictEntry* e = rec.entries->items[i];
        if (!e) continue;
        // A null name is looked up as "", the name the node constructor would give it; otherwise a
        // second merge would add the unnamed entry again.
        CDictNode* mine = FindNode(e->name ? e->name : "");
        if (!mine) {
            nodes.push_back(new CDictNode(this, *e));
        } else if (mine->value && mine->value->GetType() == kDwgDictionary && e->value &&
                   e->value->kind == velkdwg::kRecDictionary) {
            static_cast<CDictionary*>(mine->value)
                ->MergeRecord(*static_cast<const velkdwg::DictionaryRecord*>(e->value));
        }
    }
}

// Builds the record tree from the top down, nested dictionaries by recursion. The caller owns the
// result.
velkdwg::DictionaryRecord* CDictionary::ToRecord() const
{
    auto r = std::make_unique<velkdwg::DictionaryRecord>(handle);
    r->entries = new velkdwg::PtrArray<velkdwg::DictEntry>(int32_t(nodes.size()));
    for (size_t i = 0; i < nodes.size(); i++) {
        auto* e = r->entries->items[i] = new velkdwg::DictEntry;
        e->name = CopyRecordText(nodes[i]->name);
        const CBasic* v = nodes[i]->value;
        if (v && v->GetType() == kDwgDictionary)
            e->value = static_cast<const CDictionary*>(v)->ToRecord();
        else if (v && v->GetType() == kDwgMLineStyle)
            e->value = static_cast<const CMLineStyle*>(v)->ToRecord();
    }
    return r.release();
}

// ---- CMLineStyle ----

CMLineStyle::CMLineStyle(CDictionary* o) : CBasic(o->GetRoot(), 0), owner(o) { }

// Strings are copied, so the record may be freed afterwards. The flags start at 0 from their
// member initialiser and are gathered bit by bit in the body.
CMLineStyle::CMLineStyle(CDictionary* o, const velkdwg::MLineStyleRecord& rec)
    : CBasic(o->GetRoot(), rec.handle),
      owner(o),
      description(CopyString(rec.description)),
      name(CopyString(rec.name)),
      firstAngle(rec.firstAngle),
      secondAngle(rec.secondAngle),
      fill(CColor::FromRecord(rec.fill))
{
    // The record's field order differs from the bit order: flagBits[1] sets bit 4 (0x10) and
    // flagBits[4] sets bit 1 (0x02), so fields 0, 1 and 4 together give 0x13. ToRecord uses the
    // same table the other way round.
    for (int i = 0; i < 8; i++)
        if (rec.flagBits[i]) flags |= uint8_t(1u << kRecordFlagBits[i]);
    for (int32_t i = 0; rec.elements && i < rec.elements->count; i++) {
        const velkdwg::MLineElementRecord* e = rec.elements->items[i];
        if (e) AddElement(e->lineType, CColor::FromRecord(e->color), e->offset);
    }
}

CMLineStyle::CMLineStyle(const CMLineStyle& s, CDictionary* target, DwgHandle h)
    : CBasic(target->GetRoot(), h),
      owner(target),
      description(CopyString(s.description)),
      name(CopyString(s.name)),
      firstAngle(s.firstAngle),
      secondAngle(s.secondAngle),
      fill(s.fill),
      flags(s.flags)
{
    // Elements are rebuilt from the bare handle, not copied whole, so that their line type
    // references are bound to the target's root and not to the source's.
    for (const CMLineStyleElement* e : s.elements)
        AddElement(e->lineType.GetHandle(), e->colour, e->offset);
}

CMLineStyle::~CMLineStyle()
{
    for (CMLineStyleElement* e : elements) delete e;
    delete[] description;
    delete[] name;
}

uint32_t CMLineStyle::GetMemSize() const
{
    uint32_t size = sizeof(CMLineStyle) + 4 * uint32_t(elements.capacity());
    if (name) size += uint32_t(strlen(name) + 1);
    if (description) size += uint32_t(strlen(description) + 1);
    return size + uint32_t(elements.size() * sizeof(CMLineStyleElement));
}

// Replaces the style's own values and leaves its elements alone. Both strings are copied.
void CMLineStyle::Set(const char* n, const char* d, double first, double second, const CColor& f,
                      uint8_t fl)
{
    delete[] name;
    delete[] description;
    name = CopyString(n);
    description = CopyString(d);
    firstAngle = first, secondAngle = second, fill = f, flags = fl;
}

void CMLineStyle::AddElement(DwgHandle lt, const CColor& colour, double offset)
{
    auto* e = new CMLineStyleElement;
    // The reference is set with the style's root together with the handle, so the root must be
    // known before elements are added.
    e->lineType.Set(root, lt);
    e->colour = colour;
    e->offset = offset;
    elements.push_back(e);
}

void CMLineStyle::Load()
{
    CBasic::Load();
    // Save puts a short here. It is read only to keep the stream in step; its value is not
    // checked.
    BinGetShort();
    // Load may run on a style that already has its strings. The ones read next are heap arrays
    // that the destructor frees.
    delete[] name;
    delete[] description;
    name = BinGetOptStr();
    description = BinGetOptStr();
    firstAngle = BinGetReal();
    secondAngle = BinGetReal();
    fill.Load();
    flags = 0;
    // The stored form has one byte per flag in plain bit order, without the record's reordering.
    // Only the lowest bit counts, which is set in the -1 that Save passes for a set flag.
    for (int i = 0; i < 8; i++)
        if (BinGetByte() & 1) flags |= uint8_t(1u << i);
    int32_t count = BinGetInt();
    for (int32_t i = 0; i < count && !BinEof(); i++) {
        DwgHandle lt = BinGetHandle();
        CColor colour;
        colour.Load();
        double offset = BinGetReal();
        AddElement(lt, colour, offset);
    }
}

void CMLineStyle::Save() const
{
    CBasic::Save();
    BinPutShort(96);
    BinPutOptStr(name);
    BinPutOptStr(description);
    BinPutReal(firstAngle);
    BinPutReal(secondAngle);
    fill.Save();
    // One value for each of the 8 bits, clear ones too, because Load reads eight bytes whatever
    // the flags are.
    for (int i = 0; i < 8; i++) BinPutBool(flags & (1u << i) ? -1 : 0);
    BinPutInt(int32_t(elements.size()));
    for (const CMLineStyleElement* e : elements) {
        BinPutHandle(e->lineType.IsNull() ? 0 : e->lineType.GetHandle());
        e->colour.Save();
        BinPutReal(e->offset);
    }
}

void CMLineStyle::Release()
{
    // The last reference takes the style out of its dictionary before the count is given up;
    // otherwise the node would keep a pointer that its destructor deletes a second time. Clearing
    // owner first means the removal is not tried twice.
    if (refCount == 1 && owner) {
        CDictionary* from = owner;
        owner = nullptr;
        from->RemoveValue(this);
    }
    ReleaseCount();
}

void CMLineStyle::GatherHandles(std::map<DwgHandle, int32_t>* handles) const
{
    // The map serves as a set: a line type used by several elements leaves one entry, with the
    // value 1.
    for (const CMLineStyleElement* e : elements) (*handles)[e->lineType.GetHandle()] = 1;
}

velkdwg::MLineStyleRecord* CMLineStyle::ToRecord() const
{
    auto r = std::make_unique<velkdwg::MLineStyleRecord>(handle);
    r->name = CopyRecordText(name);
    r->description = CopyRecordText(description);
    r->secondAngle = secondAngle;
    r->firstAngle = firstAngle;
    r->fill = fill.ToRecordColor();
    // The inverse of the record constructor: flags 0x13 has bits 0, 1 and 4 set and gives
    // flagBits[0], flagBits[4] and flagBits[1].
    for (int i = 0; i < 8; i++) r->flagBits[i] = (flags >> kRecordFlagBits[i]) & 1;
    r->elements = new velkdwg::PtrArray<velkdwg::MLineElementRecord>(int32_t(elements.size()));
    for (size_t i = 0; i < elements.size(); i++) {
        auto* e = r->elements->items[i] = new velkdwg::MLineElementRecord;
        e->lineType = elements[i]->lineType.GetHandle();
        e->color = elements[i]->colour.ToRecordColor();
        e->offset = elements[i]->offset;
    }
    return r.release();
}

void CDictionary::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, nullptr);
    CBasic::Dump(w);
    for (const CDictNode* n : nodes) {
        TagIndent(w);
        // The name stands inside a quoted attribute, so it is escaped; a quote in it would end the
        // attribute early.
        TagPrintf(w, "<%s name=\"%s\">", "CDictNode", DumpEscaped(n->name).c_str());
        TagNewline(w);
        TagIndentMore(w);
        if (n->value) {
            n->value->Dump(w);
        } else {
            // A node without a value still writes a child, so the dump tells a dropped value from
            // a missing entry.
            TagEmpty(w, "null");
            TagNewline(w);
        }
        TagIndentLess(w);
        TagClose(w, "CDictNode");
        TagNewline(w);
    }
    DumpClassClose(w, this);
}

void CMLineStyle::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, nullptr);
    CBasic::Dump(w);
    DumpValue(w, "name", "%s", name ? name : "");
    DumpValue(w, "description", "%s", description ? description : "");
    TagOpen(w, "elements");
    TagNewline(w);
    TagIndentMore(w);
    // Just the number of elements is written, not the elements themselves.
    DumpValue(w, "elements", "%d", int32_t(elements.size()));
    TagIndentLess(w);
    TagClose(w, "elements");
    TagNewline(w);
    fill.Dump(w);
    DumpClassClose(w, this);
}

// The ACad3 registry, its handles and maps, and the entity records.
#include "std/common/acad/model.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <random>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/rs.h"
#include "kernel/core/compressor.h"

namespace {

// Handles live as long as the program: records of undo steps and old snappers may still name
// them after their model is gone.
std::deque<ACad3Handle>& HandleArena()
{
    // A deque that only grows at its end keeps its elements where they are, so the pointers given
    // out stay valid; a vector would move the handles when it grew.
    static std::deque<ACad3Handle> arena;
    return arena;
}

}  // namespace

// ---- keys and handles ----

ACad3Key ACad3KeyFromInt(uint64_t value)
{
    ACad3Key key {};
    // Fills from the last byte back, taking the lowest 8 bits each round: 0x1A2 ends as key[7] =
    // 0xA2, key[6] = 0x01 and zeros before them.
    for (int i = 7; i >= 0; i--, value >>= 8) key[i] = static_cast<uint8_t>(value & 0xFF);
    return key;
}

bool IsZeroACad3Key(const ACad3Key& key)
{
    for (uint8_t b : key)
        if (b) return false;
    return true;
}

uint32_t ACad3KeyHash(const ACad3Key& k)
{
    // Each byte is shifted 4 bits less than the one before, so neighbours overlap by half a byte
    // and are summed. The key of 0x1A2 gives (0x01 << 4) + 0xA2 = 178. Different keys may share a
    // hash; the map still compares all 8 bytes.
    uint32_t h = 0;
    for (int i = 0; i < 8; i++) h += static_cast<uint32_t>(k[i]) << (4 * (7 - i));
    return h;
}

const char* ACad3KeyText(const ACad3Key& k)
{
    // One buffer for all calls: the next call overwrites the text, so two keys can't be printed by
    // one zprintf. 16 digits and the end mark fit into the 20 bytes.
    static char text[20];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x%02x%02x", k[0], k[1], k[2], k[3],
                  k[4], k[5], k[6], k[7]);
    return text;
}

const char* ACad3HandleText(const ACad3Handle* h)
{
    // Also overwritten by the next call, but separate from the key text's buffer, so one message
    // may use both. A null handle prints type -1, the same as a removed one.
    static char text[100];
    std::snprintf(text, sizeof text, "[%p->%p:%d]", static_cast<const void*>(h),
                  h ? h->item : nullptr, h ? static_cast<int>(h->type) : -1);
    return text;
}

ACad3Handle* NewACad3Handle()
{
    HandleArena().emplace_back();
    return &HandleArena().back();
}

ACad3Handle* NewACad3Handle(ACad3Model* model)
{
    ACad3Handle* h = NewACad3Handle();
    // The model remembers just the latest handle made for it; a null model still gets a handle,
    // which is then remembered nowhere.
    if (model) model->scratch = h;
    return h;
}

ACad3Handle* ShareACad3Handle(ACad3Handle* handle)
{
    if (handle) handle->useCount++;
    return handle;
}

void ACad3AMapPut(ACad3AMap* map, const ACad3Key& key, ACad3Handle* handle)
{
    // A zero key is stored here, yet ACad3AMapGet answers null for it without looking; ACad3MapPut
    // is the way in that refuses such keys.
    if (!map) return;
    auto it = map->map.find(key);
    if (it != map->map.end()) {
        zprintf("ACad3AMapPut: redefined %s old: %p, new: %p\n", ACad3KeyText(key),
                static_cast<void*>(it->second), static_cast<void*>(handle));
        // The old entry has to go first, because emplace leaves an existing one as it is. The last
        // handle put under a key wins.
        map->map.erase(it);
    }
    map->map.emplace(key, handle);
}

void ACad3MapPut(ACad3AMap* map, const ACad3Key& key, ACad3Handle* handle)
{
    if (IsZeroACad3Key(key)) {
        zprintf("ACad3MapPut with zero key\n");
        return;
    }
    ACad3AMapPut(map, key, handle);
}

ACad3Handle* ACad3AMapGet(const ACad3AMap* map, const ACad3Key& key)
{
    if (!map || IsZeroACad3Key(key)) return nullptr;
    auto it = map->map.find(key);
    return it == map->map.end() ? nullptr : it->second;
}

void ACad3HMapPut(ACad3HMap* map, const ACad3Handle* handle, void* record)
{
    // Unlike ACad3RMapPut, a null handle is passed over without a message; AddAlias relies on this
    // for an alias without an objhandle.
    if (!map || !handle) return;
    auto it = map->map.find(handle);
    if (it != map->map.end()) {
        zprintf("ACad3HMapPut: redefined %s old: %p, new: %p\n", ACad3HandleText(handle),
                it->second, record);
        map->map.erase(it);
    }
    map->map.emplace(handle, record);
}

void ACad3HMapRemove(ACad3HMap* map, const ACad3Handle* handle)
{
    if (map && handle) map->map.erase(handle);
}

void* ACad3HMapGet(const ACad3HMap* map, const ACad3Handle* handle)
{
    if (!map || !handle) return nullptr;
    auto it = map->map.find(handle);
    return it == map->map.end() ? nullptr : it->second;
}

void ACad3RMapPut(ACad3RMap* map, const ACad3Handle* handle, const ACad3Key& key)
{
    if (!map) return;
    if (!handle) {
        zprintf("ACad3RMapPut with zero key\n");
        return;
    }
    // Replaces an earlier key without a message, unlike the other two maps.
    map->map[handle] = key;
}

const ACad3Key* ACad3RMapGet(const ACad3RMap* map, const ACad3Handle* handle)
{
    if (!map || !handle) return nullptr;
    auto it = map->map.find(handle);
    // Points into the map: a later put for the same handle changes the key seen through it, and
    // erasing the entry ends it. Copy the key if it must last.
    return it == map->map.end() ? nullptr : &it->second;
}

// ---- entities ----

ACad3Payload::ACad3Payload(const ACad3Payload& o)
    : attrs(o.attrs),
      text(o.text),
      tag(o.tag),
      prompt(o.prompt),
      pieces(o.pieces),
      vertices(o.vertices),
      lwVertices(o.lwVertices),
      points(o.points),
      fitPoints(o.fitPoints),
      weights(o.weights),
      knots(o.knots),
      segments(o.segments),
      block(o.block),
      handle2(o.handle2),
      acis(o.acis)
{
    // Members are copied one by one, so a new field of the payload must be added to the list above
    // or here; otherwise copies silently get its default.
    std::memcpy(p, o.p, sizeof p);
    std::memcpy(d, o.d, sizeof d);
    std::memcpy(i, o.i, sizeof i);
    std::memcpy(b, o.b, sizeof b);
    attribs.reserve(o.attribs.size());
    // The attributes are owned, so each is copied deeply through CopyACad3Ent, which comes back to
    // this constructor for its payload. Null cells are dropped, so the copy's list can be shorter
    // and positions in it may differ.
    for (const auto& a : o.attribs)
        if (a) attribs.push_back(CopyACad3Ent(a.get()));
    if (o.hatch) hatch.reset(new ACad3Hatch(*o.hatch));
}

bool HasACad3Payload(int16_t kind)
{
    // The marker kinds (block start and end, sequence end) and single vertices fall to the
    // default, as does 10001, although that one has a display name.
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
    case 19:
    case 22:
    case 23:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 35:
    case 10000:
    case 10002:
        return true;
    default:
        return false;
    }
}

ACad3EntPtr CopyACad3Ent(const ACad3Ent* ent)
{
    if (!ent) return nullptr;
    ACad3EntPtr copy(new ACad3Ent);
    // This copies the raw handle pointers of the header. The two counted ones are raised next; the
    // others, like the payload's block and handle2, are shared without a count.
    copy->header = ent->header;
    ShareACad3Handle(copy->header.layer);
    ShareACad3Handle(copy->header.ltype);
    if (ent->payload) copy->payload.reset(new ACad3Payload(*ent->payload));
    return copy;
}

void ACad3EntDelete(ACad3EntPtr ent)
{
    // The entity was taken over by value, so it is destroyed on return in each case, also after
    // the message below.
    if (!ent) return;
    if (ent->payload && !HasACad3Payload(ent->header.kind))
        zprintf("ACad3EntDelete: unknown entity %d\n", ent->header.kind);
    // Handles are never freed; the payload's sequences and attributes go with it.
}

const char* ACad3EntNameKey(int16_t kind)
{
    // The set differs from HasACad3Payload: 10 and 35 carry a payload but have no name here, while
    // 10001 has a name and no payload.
    switch (kind) {
    case 1:
        return "ACad3TTLine";
    case 2:
        return "ACad3TTPoint";
    case 3:
        return "ACad3TTCircle";
    case 5:
        return "ACad3TTEllipse";
    case 6:
        return "ACad3TTSpline";
    case 7:
        return "ACad3TTText";
    case 8:
        return "ACad3TTArc";
    case 9:
        return "ACad3TTTrace";
    case 11:
        return "ACad3TTSolid";
    case 14:
        return "ACad3TTInsert";
    case 15:
        return "ACad3TTAttdef";
    case 16:
        return "ACad3TTAttrib";
    case 19:
        return "ACad3TTPolyline";
    case 22:
        return "ACad3TTFace3D";
    case 23:
        return "ACad3TTDimension";
    case 25:
        return "ACad3TTSolid3D";
    case 26:
        return "ACad3TTRay";
    case 27:
        return "ACad3TTXline";
    case 28:
        return "ACad3TTMtext";
    case 29:
        return "ACad3TTLeader";
    case 30:
        return "ACad3TTTolerance";
    case 31:
        return "ACad3TTMline";
    case 10000:
        return "ACad3TTLWPoly";
    case 10001:
        return "ACad3TTArcAlignedText";
    case 10002:
        return "ACad3TTHatch";
    default:
        return "";
    }
}

const char* GetACad3EntName(const ACad3Ent* ent)
{
    // Shared by all calls and overwritten by the next one; a text of 1000 bytes or more is cut to
    // fit.
    static char name[1000];
    name[0] = 0;
    const char* key = ent ? ACad3EntNameKey(ent->header.kind) : "";
    if (*key) {
        const char* text = GetRs("StdCommon", key);
        std::snprintf(name, sizeof name, "%s", text ? text : "");
    }
    return name;
}

// ---- records ----

const char* const kACad3ViewportLayout = "hbibS22222233ddiiiidddidiidiii333ddhhHhi";
const char* const kACad3DimVarsLayout =
    "sbbddSdshhhdsssddddddbSdbdbbdbdbbbddddbbbbsbsbssbbbbsbbsbssshss";

std::vector<ACad3Field> MakeACad3Fields(const char* layout)
{
    // One field per letter, in the same order, so a letter's position is its index: the viewport
    // layout begins "hbibS", which puts the S at index 4, where kName reads it. Inserting a letter
    // shifts the indices after it.
    std::vector<ACad3Field> fields;
    for (const char* c = layout; *c; c++) {
        ACad3Field f;
        f.type = *c;
        fields.push_back(f);
    }
    return fields;
}

ACad3Handle* ACad3ViewportRec::Own() const
{
    // Looks for the capital H, the record's own handle; the fields of type h refer to other things
    // and are passed over. Null when the layout has no H.
    for (const auto& x : f)
        if (x.type == 'H') return x.h;
    return nullptr;
}

// A new record gets a fresh identifier, which is also the name it is registered under; the copy
// constructor below keeps the old one instead.
ACad3DrawingRec::ACad3DrawingRec() : id(NewACad3Id()) { }

ACad3DrawingRec::ACad3DrawingRec(const ACad3DrawingRec& o)
    : own(o.own),
      unitCopy(o.unitCopy),
      unit(o.unit),
      scale(o.scale),
      b(o.b),
      viewport(o.viewport ? new ACad3ViewportRec(*o.viewport) : nullptr),
      path(o.path),
      handle(o.handle),
      forceColor(o.forceColor),
      show(o.show),
      hideEmptyLayers(o.hideEmptyLayers),
      show3D(o.show3D),
      linked(o.linked),
      word(o.word),
      quality(o.quality),
      optimise3D(o.optimise3D),
      precision3D(o.precision3D),
      linkToFile(o.linkToFile),
      headerScale(o.headerScale),
      failed(o.failed),
      skip(o.skip),
      id(o.id)
{
}

std::string NewACad3Id()
{
    // Seeded once, at the first call; later identifiers continue the same sequence.
    static std::mt19937_64 random {std::random_device {}()};
    const uint64_t a = random(), b = random();
    char text[40];
    // The literal 4 and the bits 0x8000 mark a random (version 4) UUID, so the third group starts
    // with 4 and the fourth lies between 8000 and bfff. That leaves 122 random bits: 32 + 16 + 12
    // from a, 14 + 48 from b. The text needs 36 characters and the end mark.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

// ---- the registry ----

size_t ACad3NameHasher::operator()(const ACad3NameKey& key) const
{
    // Starting from the type lets a block and a layer of one name hash apart. Layer "0" gives (2 +
    // 48) * 2 = 100. The doubling pushes early characters out of the 32 bits, so just the last 31
    // have an effect; equality is decided by ACad3NameKey.
    uint32_t h = static_cast<uint32_t>(key.type);
    for (unsigned char c : key.name) h = (h + c) << 1;
    return h;
}

std::unique_ptr<ACad3Model> NewACad3Model() { return std::unique_ptr<ACad3Model>(new ACad3Model); }

namespace {

void FreeRecord(int32_t type, void* record)
{
    // The sets hold untyped pointers, so the type picks the destructor and must be the one the
    // record was created as. A record of another type number is left alone.
    switch (type) {
    case kACad3BlockItem:
        delete static_cast<ACad3BlockRec*>(record);
        break;
    case kACad3LayerItem:
        delete static_cast<ACad3LayerRec*>(record);
        break;
    case kACad3DrawingItem:
        delete static_cast<ACad3DrawingRec*>(record);
        break;
    case kACad3LTypeItem:
        delete static_cast<ACad3LTypeRec*>(record);
        break;
    case kACad3StyleItem:
        delete static_cast<ACad3StyleRec*>(record);
        break;
    case kACad3DimStyleItem:
        delete static_cast<ACad3DimStyleRec*>(record);
        break;
    case kACad3AliasItem:
        delete static_cast<ACad3Alias*>(record);
        break;
    default:
        break;
    }
}

const char* RecordName(int32_t type, void* record)
{
    // The pointer leads into the record's own string and dies with the record. Drawings go by
    // their id, not their path; aliases have no name and give null, which IsUsableItemName turns
    // away.
    switch (type) {
    case kACad3BlockItem:
        return static_cast<ACad3BlockRec*>(record)->header.name.c_str();
    case kACad3LayerItem:
        return static_cast<ACad3LayerRec*>(record)->name.c_str();
    case kACad3DrawingItem:
        return static_cast<ACad3DrawingRec*>(record)->id.c_str();
    case kACad3LTypeItem:
        return static_cast<ACad3LTypeRec*>(record)->name.c_str();
    case kACad3StyleItem:
        return static_cast<ACad3StyleRec*>(record)->name.c_str();
    case kACad3DimStyleItem:
        return static_cast<ACad3DimStyleRec*>(record)->name.c_str();
    default:
        return nullptr;
    }
}

ACad3Handle* RecordHandle(int32_t type, void* record)
{
    switch (type) {
    case kACad3BlockItem:
        return static_cast<ACad3BlockRec*>(record)->header.own;
    case kACad3LayerItem:
        return static_cast<ACad3LayerRec*>(record)->own;
    case kACad3DrawingItem:
        return static_cast<ACad3DrawingRec*>(record)->own;
    case kACad3LTypeItem:
        return static_cast<ACad3LTypeRec*>(record)->own;
    case kACad3StyleItem:
        return static_cast<ACad3StyleRec*>(record)->own;
    case kACad3DimStyleItem:
        return static_cast<ACad3DimStyleRec*>(record)->own;
    case kACad3AliasItem:
        // An alias is registered under the handle it redirects, not under its destination.
        return static_cast<ACad3Alias*>(record)->objhandle;
    default:
        return nullptr;
    }
}

void Tell(ACad3Model* model, int32_t added, ACad3Handle* handle, const char* name, int32_t type,
          void* record)
{
    // The name and record pointers are borrowed for the length of the call; a listener that needs
    // the name later must copy it.
    const ACad3Change change {added, handle, name, type, record};
    const auto listeners = model->listeners;  // a listener may add another
    for (const auto& l : listeners) l.first(change, l.second);
}

void EraseFromSet(std::vector<void*>& set, void* record)
{
    for (auto it = set.begin(); it != set.end(); ++it)
        if (*it == record) {
            // The erase ends the iterator, hence the return straight after it. The rest keep their
            // registration order.
            set.erase(it);
            return;
        }
}

}  // namespace

void DeleteACad3Model(std::unique_ptr<ACad3Model> model)
{
    if (!model) return;
    // Records are freed directly instead of through RemoveItem: no listener is told, and the maps
    // are not updated, since they go with the model.
    for (int32_t type = 1; type <= 7; type++) {
        for (void* record : model->sets[type]) {
            if (ACad3Handle* h = RecordHandle(type, record)) {
                // The handle may meanwhile name something else, such as an alias put in the
                // record's place, so it is cleared only while it still points here. Handles
                // outlive the model, and a cleared one resolves to null instead of to freed
                // memory.
                if (h->item == record) {
                    h->item = nullptr;
                    h->type = -1;
                }
            }
            FreeRecord(type, record);
        }
        model->sets[type].clear();
    }
}

namespace {
std::unique_ptr<ACad3Model>& CurrentModelSlot()
{
    // This slot owns the model, while the kernel is given just the plain pointer; PutACad3Model
    // keeps the two in step.
    static std::unique_ptr<ACad3Model> model;
    return model;
}
}  // namespace

ACad3Model* GetACad3Model() { return static_cast<ACad3Model*>(GetCurrentAcadModel()); }

void PutACad3Model(std::unique_ptr<ACad3Model> model)
{
    std::unique_ptr<ACad3Model>& slot = CurrentModelSlot();
    if (slot.get() != GetCurrentAcadModel()) slot.release();  // someone else's: not ours to free
    std::unique_ptr<ACad3Model> old = std::move(slot);
    slot = std::move(model);
    // The new model is made current before the old one is freed, so GetACad3Model does not return
    // a dying model. A null model leaves none current.
    PutCurrentAcadModel(slot.get());
    DeleteACad3Model(std::move(old));
}

bool IsUsableItemName(const char* name)
{
    if (!name || !*name || *name == '*') return false;
    if (std::strncmp(name, "VELK_", 5) == 0) {
        const char* p = name + 5;
        // "VELK_" alone is usable and so is "VELK_12a"; "VELK_12" is not.
        if (!*p) return true;
        while (*p >= '0' && *p <= '9') p++;
        if (!*p) return false;
    }
    return true;
}

int32_t AddItem(ACad3Model* model, ACad3Handle* handle, const char* name, int32_t type,
                void* record, int32_t quiet)
{
    // A null record or handle would leave a handle pointing nowhere (or write through null):
    // reported and refused.
    if (!record) {
        zprintf("AddItem zero item handle:%p, not registered\n", static_cast<void*>(handle));
        return 0;
    }
    if (!handle) {
        zprintf("AddItem zero handle item:%p, not registered\n", record);
        return 0;
    }
    // The type indexes sets, which has eight cells with cell 0 unused.
    if (!model || type < 1 || type > 7) return 0;
    ACad3HMapPut(&model->hmap, handle, record);
    // A later record of the same name and type takes the name over; the earlier one is still
    // reached by its handle and its set. Unusable names are registered too, but GetItemByName
    // won't find them.
    if (IsUsableItemName(name)) model->names[ACad3NameKey {name, type}] = record;
    auto& set = model->sets[type];
    // Registering a record again moves it to the end of its set instead of listing it twice.
    EraseFromSet(set, record);
    set.push_back(record);
    handle->item = record;
    handle->type = type;
    // Told last, when the handle, the maps and the set already show the new record, so a listener
    // can look it up.
    if (!quiet) Tell(model, 1, handle, name, type, record);
    return 1;
}

void RemoveItem(ACad3Model* model, ACad3Handle* handle, const char* name, int32_t type,
                void* record, int32_t quiet)
{
    if (!model) return;
    // Told first, while the record is still registered and can be looked up. The record itself
    // isn't freed here; that is left to the caller or to RemoveAndFreeItem.
    if (!quiet) Tell(model, 0, handle, name, type, record);
    // A mismatch is just logged: the removal goes on and the handle is cleared below all the same.
    if (handle && handle->item != record) zprintf("RemoveItem item != handle->item\n");
    if (handle && handle->type != type) zprintf("RemoveItem type != handle->type\n");
    ACad3HMapRemove(&model->hmap, handle);
    if (IsUsableItemName(name)) {
        auto it = model->names.find(ACad3NameKey {name, type});
        if (it != model->names.end()) model->names.erase(it);
    }
    if (type >= 1 && type <= 7) EraseFromSet(model->sets[type], record);
    if (handle) {
        // From here on, aliases that lead to this handle resolve to null as well.
        handle->item = nullptr;
        handle->type = -1;
    }
}

int32_t AddBlockItem(ACad3Model* m, ACad3BlockRec* r)
{
    // The handle and the name come from the record, so both must be set before this call; a null
    // record gives 0 before either is read. The five functions below work alike.
    return r ? AddItem(m, r->header.own, r->header.name.c_str(), kACad3BlockItem, r, 0) : 0;
}
int32_t AddLayerItem(ACad3Model* m, ACad3LayerRec* r, int32_t quiet)
{
    return r ? AddItem(m, r->own, r->name.c_str(), kACad3LayerItem, r, quiet) : 0;
}
int32_t AddDrawingItem(ACad3Model* m, ACad3DrawingRec* r)
{
    return r ? AddItem(m, r->own, r->id.c_str(), kACad3DrawingItem, r, 0) : 0;
}
int32_t AddLTypeItem(ACad3Model* m, ACad3LTypeRec* r)
{
    return r ? AddItem(m, r->own, r->name.c_str(), kACad3LTypeItem, r, 0) : 0;
}
int32_t AddStyleItem(ACad3Model* m, ACad3StyleRec* r)
{
    return r ? AddItem(m, r->own, r->name.c_str(), kACad3StyleItem, r, 0) : 0;
}
int32_t AddDimStyleItem(ACad3Model* m, ACad3DimStyleRec* r)
{
    return r ? AddItem(m, r->own, r->name.c_str(), kACad3DimStyleItem, r, 0) : 0;
}

void RemoveAndFreeItem(ACad3Model* model, int32_t type, void* record, int32_t quiet)
{
    if (!record) return;
    // The name points into the record and listeners get the record itself, so the freeing has to
    // come after this call.
    RemoveItem(model, RecordHandle(type, record), RecordName(type, record), type, record, quiet);
    FreeRecord(type, record);
}

int32_t AddAlias(ACad3Model* model, ACad3Alias* alias)
{
    if (!model || !alias) return 0;
    // The destination must resolve now, directly or through other aliases, to a record of the
    // stated type. On 0 nothing was registered and the alias still belongs to the caller.
    if (!GetItem(alias->destination, alias->destinationType)) {
        zprintf("Can't find alias destination, %p:%d\n", static_cast<void*>(alias->destination),
                alias->destinationType);
        return 0;
    }
    ACad3HMapPut(&model->hmap, alias->objhandle, alias);
    EraseFromSet(model->sets[kACad3AliasItem], alias);
    model->sets[kACad3AliasItem].push_back(alias);
    // Such an alias redirects nothing, but it is already in the set, so the model owns and frees
    // it; hence the 1.
    if (!alias->objhandle) {
        zprintf("Alias with nil objhandle %p\n", static_cast<void*>(alias));
        return 1;
    }
    // The handle is taken over even if it still names a record. That record stays in its set, so
    // to remain reachable by handle it needs another one, as merged layers get.
    if (alias->objhandle->item) zprintf("Objhandle %p redefined\n", static_cast<void*>(alias));
    alias->objhandle->item = alias;
    alias->objhandle->type = kACad3AliasItem;
    return 1;
}

void* GetItem(const ACad3Handle* handle, int32_t type)
{
    // Alias chains end after as many steps as there can be aliases: a loop gives null.
    for (int steps = 0; handle && steps < 1 << 20; steps++) {
        // The type is compared before an alias is followed, so asking for kACad3AliasItem gives
        // the alias itself. Asking for a layer (2) through an alias handle (7) fails here first,
        // moves on to the destination and returns the layer there.
        if (handle->type == type) return handle->item;
        // A handle that is new, removed or of another type ends the search with null.
        if (handle->type != kACad3AliasItem || !handle->item) return nullptr;
        handle = static_cast<const ACad3Alias*>(handle->item)->destination;
    }
    return nullptr;
}

void* GetItemByName(const ACad3Model* model, const char* name, int32_t type)
{
    if (!model || !IsUsableItemName(name)) return nullptr;
    auto it = model->names.find(ACad3NameKey {name, type});
    return it == model->names.end() ? nullptr : it->second;
}

size_t ACad3ItemCount(const ACad3Model* model, int32_t type)
{
    return model && type >= 1 && type <= 7 ? model->sets[type].size() : 0;
}

const std::vector<void*>& ACad3Items(const ACad3Model* model, int32_t type)
{
    static const std::vector<void*> none;
    // This is the model's own list, not a copy: registering or removing an item of the type while
    // walking it breaks the walk. Copy it first, as the two RemoveAll functions do.
    return model && type >= 1 && type <= 7 ? model->sets[type] : none;
}

void SetMainACad3Drawing(ACad3Model* model, ACad3DrawingRec* drawing)
{
    // The first drawing wins and later calls change nothing. The handle is kept rather than the
    // record, so a record replaced under it is still found.
    if (model && drawing && !model->mainDrawing) model->mainDrawing = drawing->own;
}

void AddACad3Listener(ACad3Model* model, void* user, ACad3ListenerFn fn)
{
    // The same pair added twice is told twice; listeners are called in the order they were added.
    if (model && fn) model->listeners.emplace_back(fn, user);
}

void RemoveAllACad3Layers(ACad3Model* model, int32_t quiet)
{
    if (!model) return;
    // A copy, since each removal below erases from the set being walked.
    const auto layers = model->sets[kACad3LayerItem];
    for (void* l : layers) RemoveAndFreeItem(model, kACad3LayerItem, l, quiet);
}

void RemoveAllACad3Aliases(ACad3Model* model)
{
    if (!model) return;
    const auto aliases = model->sets[kACad3AliasItem];
    // The redirected handles don't fall back to what they named before: they are marked removed
    // and resolve to null.
    for (void* a : aliases) RemoveAndFreeItem(model, kACad3AliasItem, a, 0);
}

int32_t IsACad3EntVisible(const ACad3Ent* ent, const ACad3LayerRec* layer)
{
    // A layer handle that resolves to nothing reaches this as a null layer and hides the entity.
    if (!ent || (ent->header.flags & 4) || !layer) return 0;
    if (layer->color <= 0 || layer->frozen) return 0;
    // An insert passes on a layer that is off because its block's entities may lie on layers that
    // are on; a frozen layer has already stopped it above.
    if (!layer->on && ent->header.kind != kACad3Insert) return 0;
    return 1;
}

int32_t UsesACad3ExtrusionAxes(const ACad3Ent* ent)
{
    if (!ent || !ent->payload) return 0;
    switch (ent->header.kind) {
    case 3:
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
    case 10000:
    case 10002:
        return 1;
    case 19:
        return (ent->payload->i[5] & (8 | 16 | 64)) ? 1 : 0;
    default:
        return 0;
    }
}

namespace {

using LayerCounts = std::unordered_map<const ACad3LayerRec*, int64_t>;

struct UseCounter {
    // Counts of a block's expansion by the layer its "0" entities take; kept only when no
    // block met again was skipped on the way, since that depends on the path.
    std::unordered_map<const ACad3BlockRec*, std::unordered_map<const ACad3LayerRec*, LayerCounts>>
        memo;
    // The blocks on the current path from the list down, not all blocks seen so far.
    std::unordered_set<const ACad3BlockRec*> expanding;

    static const ACad3LayerRec* Effective(const ACad3Ent& e, const ACad3LayerRec* inherited)
    {
        // The look-up follows aliases, so an entity on a merged layer counts for the target, and
        // it is the target's name that is compared with "0".
        auto* layer = GetItemAs<ACad3LayerRec>(e.header.layer, kACad3LayerItem);
        if (inherited && layer && layer->name == "0") return inherited;
        return layer;
    }

    // Adds the uses of a list's entities; false when a block met again was skipped.
    bool Count(const ACad3Ents& ents, const ACad3LayerRec* inherited, LayerCounts* out)
    {
        bool clean = true;
        for (const auto& e : ents) {
            if (!e) continue;
            const ACad3LayerRec* layer = Effective(*e, inherited);
            // The insert itself counts as one use of its layer, besides whatever its block adds.
            if (layer) (*out)[layer]++;
            if (!e->payload) continue;
            const int16_t kind = e->header.kind;
            // The call stands before "&& clean" on purpose: the other way round, one skipped block
            // would keep the later attributes from being counted. The same holds for Expand below.
            if (kind == kACad3Insert) clean = Count(e->payload->attribs, layer, out) && clean;
            if (kind != kACad3Insert && kind != kACad3Dimension) continue;
            auto* block = GetItemAs<ACad3BlockRec>(e->payload->block, kACad3BlockItem);
            if (!block) continue;
            // If the insert's layer doesn't resolve, null is handed down and the block's "0"
            // entities count for layer "0" itself.
            clean = Expand(block, layer, out) && clean;
        }
        return clean;
    }

    bool Expand(const ACad3BlockRec* block, const ACad3LayerRec* inherited, LayerCounts* out)
    {
        auto known = memo.find(block);
        if (known != memo.end()) {
            auto by = known->second.find(inherited);
            if (by != known->second.end()) {
                // Three "0" entities in a block inserted ten times on one layer: the first insert
                // counts them, the other nine add 3 each from here. With the ten inserts the layer
                // gets 40.
                for (const auto& c : by->second) (*out)[c.first] += c.second;
                return true;
            }
        }
        if (!expanding.insert(block).second) return false;  // a block inserting itself
        LayerCounts mine;
        const bool clean = Count(block->ents, inherited, &mine);
        // Taken off the path again, so that a second insert of the block beside this one is
        // expanded too.
        expanding.erase(block);
        for (const auto& c : mine) (*out)[c.first] += c.second;
        // Kept per inherited layer, as the block's "0" entities move with it. An incomplete count
        // is left out here and in the blocks around it, so those are walked again at each insert.
        if (clean) memo[block][inherited] = std::move(mine);
        return clean;
    }
};

}  // namespace

void CountLayerUse(const ACad3Ents& ents, std::unordered_map<const ACad3LayerRec*, int64_t>* uses)
{
    if (!uses) return;
    // The memo lasts for one call, so changes to blocks or layers between calls are seen. Counts
    // are added to what uses already holds, which lets several lists be summed; a layer without
    // uses gets no entry.
    UseCounter counter;
    counter.Count(ents, nullptr, uses);
}

// The root of the exchange model (see root.h).
#include "kernel/custom/dwgdirect/root.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"

namespace {

std::string UpperKey(const char* name)
{
    std::string key = name ? name : "";
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

// The block name of an imported file: its own name without its folders (the importing
// machine's folders would go into every later export) and its extension, '&' as '_'.
std::string BlockNameOfFile(const char* fileName)
{
    std::string n = fileName ? fileName : "";
    if (size_t cut = n.find_last_of("/\\:"); cut != std::string::npos) n.erase(0, cut + 1);
    if (size_t dot = n.rfind('.'); dot != std::string::npos && dot > 0) n.erase(dot);
    if (n.empty()) n = "drawing";
    for (char& c : n)
        if (c == '&') c = '_';
    return n;
}

}  // namespace

CRoot::CRoot() : CBasic(nullptr, 0)
{
    root = this;
    handle = NewHandle();
}

CRoot::~CRoot()
{
    destroying = true;
    objectsByHandle.clear();
    handlesByObject.clear();
    for (auto& [h, b] : blocks) delete b;
    for (auto& [k, l] : layers) delete l;
    for (auto& [k, l] : lineTypes) delete l;
    for (auto& [k, a] : regApps) delete a;
    for (auto& [k, s] : textStyles) delete s;
    for (auto& [h, i] : insertInfos) delete i;
    delete dictionary;
}

uint32_t CRoot::GetMemSize() const
{
    uint32_t size = sizeof(CRoot) + uint32_t(insertInfos.size() * sizeof(CInsertInfo));
    for (const auto& [h, b] : blocks) size += b->GetMemSize();
    for (const auto& [k, l] : layers) size += l->GetMemSize();
    for (const auto& [k, l] : lineTypes) size += l->GetMemSize();
    for (const auto& [k, s] : textStyles) size += s->GetMemSize();
    for (const auto& [k, a] : regApps) size += a->GetMemSize();
    if (dictionary) size += dictionary->GetMemSize();
    return size;
}

// ---- Handles ----

DwgHandle CRoot::AssignHandle(DwgHandle wanted)
{
    if (!translation) return wanted;
    DwgHandle fresh = NewHandle();
    (*translation)[wanted] = fresh;
    return fresh;
}

CRoot::TranslationAside::TranslationAside(CRoot* r) : root(r)
{
    if (!root) return;
    translation = std::move(root->translation);
    pending = std::move(root->pending);
}

CRoot::TranslationAside::~TranslationAside()
{
    if (!root) return;
    root->translation = std::move(translation);
    root->pending = std::move(pending);
}

void CRoot::TranslateHandleRef(DwgHandle* field, DwgHandle h)
{
    *field = h;
    if (translation) {
        if (auto it = translation->find(h); it != translation->end()) {
            *field = it->second;
            return;
        }
    }
    if (pending) pending->insert(field);
}

void CRoot::EnterHandle(CBasic* object)
{
    if (!object || destroying) return;
    const DwgHandle h = object->GetHandle();
    if (auto it = handlesByObject.find(object); it != handlesByObject.end() && it->second != h) {
        auto old = objectsByHandle.find(it->second);
        if (old != objectsByHandle.end() && old->second == object) objectsByHandle.erase(old);
    }
    objectsByHandle[h] = object;
    handlesByObject[object] = h;
    RunListeners();
}

void CRoot::RemoveHandle(DwgHandle h)
{
    if (destroying) return;
    auto it = objectsByHandle.find(h);
    if (it == objectsByHandle.end()) return;
    handlesByObject.erase(it->second);
    objectsByHandle.erase(it);
    RunListeners();
}

void CRoot::RemoveObject(CBasic* object)
{
    if (destroying) return;
    auto it = handlesByObject.find(object);
    if (it == handlesByObject.end()) return;
    auto by = objectsByHandle.find(it->second);
    // Only the object's own entry: another object may have taken the handle since.
    if (by != objectsByHandle.end() && by->second == object) objectsByHandle.erase(by);
    handlesByObject.erase(it);
    RunListeners();
}

CBasic* CRoot::FindByHandle(DwgHandle h) const
{
    auto it = objectsByHandle.find(h);
    return it == objectsByHandle.end() ? nullptr : it->second;
}

void CRoot::AddChangeListener(void (*listener)())
{
    if (listener) changeListeners.insert(listener);
}

void CRoot::RunListeners()
{
    for (auto* listener : changeListeners) listener();
}

void CRoot::AddPendingAddRef(DwgHandleRef* ref)
{
    if (pendingAddRef) pendingAddRef->insert(ref);
}

bool CRoot::TakePendingAddRef(DwgHandleRef* ref)
{
    // A reference that goes away also leaves the fields still to be rewritten.
    if (pending) pending->erase(ref->Field());
    return pendingAddRef && pendingAddRef->erase(ref) > 0;
}

void CRoot::AddPendingField(DwgHandle* field)
{
    if (pending) pending->insert(field);
}

void CRoot::BeginTemporaries()
{
    translation = std::make_unique<std::map<DwgHandle, DwgHandle>>();
    pending = std::make_unique<std::unordered_set<DwgHandle*>>();
    pendingAddRef = std::make_unique<std::unordered_set<DwgHandleRef*>>();
}

void CRoot::ResolvePendingAddRefs()
{
    if (!pendingAddRef) return;
    std::unique_ptr<std::unordered_set<DwgHandleRef*>> refs = std::move(pendingAddRef);
    for (DwgHandleRef* ref : *refs) ref->Resolve();
}

void CRoot::EndTemporaries(bool zeroUnknown)
{
    if (pending && translation) {
        for (DwgHandle* field : *pending) {
            auto it = translation->find(*field);
            if (it != translation->end())
                *field = it->second;
            else if (zeroUnknown)
                *field = 0;
        }
    }
    pending.reset();
    ResolvePendingAddRefs();
    translation.reset();
}

// ---- Tables ----

template <class T> void CRoot::AddRow(std::map<std::string, T*>& table, T* row)
{
    if (row) table[UpperKey(row->GetName())] = row;
}

template <class T>
T* CRoot::TakeRow(std::map<std::string, T*>& table, const char* name, const T* only)
{
    if (destroying) return nullptr;
    auto it = table.find(UpperKey(name));
    if (it == table.end() || (only && it->second != only)) {
        if (only) RemoveObject(const_cast<T*>(only));
        return nullptr;
    }
    T* row = it->second;
    table.erase(it);
    RemoveObject(row);
    return row;
}

void CRoot::AddBlock(CBlock* block)
{
    if (!block) return;
    auto [at, fresh] = blocks.emplace(block->GetHandle(), block);
    if (!fresh) {
        at->second = block;
        blockIndexValid = false;
        return;
    }
    // The index takes the new block as its rebuild would (the lowest handle of a name wins):
    // made again after each of thousands of blocks, the search by name grew with the square.
    if (!blockIndexValid) return;
    auto [named, added] = blockIndex.emplace(UpperKey(block->GetName()), block);
    if (!added && named->second->GetHandle() > block->GetHandle()) named->second = block;
}

CBlock* CRoot::FindBlock(const char* name) const
{
    if (!blockIndexValid) {
        blockIndex.clear();
        for (const auto& [h, b] : blocks) blockIndex.emplace(UpperKey(b->GetName()), b);
        blockIndexValid = true;
    }
    auto it = blockIndex.find(UpperKey(name));
    return it == blockIndex.end() ? nullptr : it->second;
}

CBlock* CRoot::RemoveBlock(DwgHandle h)
{
    if (destroying) return nullptr;
    auto it = blocks.find(h);
    if (it == blocks.end()) return nullptr;
    CBlock* block = it->second;
    blocks.erase(it);
    blockIndexValid = false;
    blockFiles.erase(h);
    RemoveObject(block);
    return block;
}

void CRoot::RenameBlock(CBlock* block, const char* name)
{
    block->SetName(name);
    blockIndexValid = false;
}

void CRoot::AddLayer(CLayer* l) { AddRow(layers, l); }
void CRoot::AddLineType(CLineType* l) { AddRow(lineTypes, l); }
void CRoot::AddTextStyle(CStyle* s) { AddRow(textStyles, s); }
void CRoot::AddRegApp(CRegApp* a) { AddRow(regApps, a); }

namespace {
template <class T> T* FindRow(const std::map<std::string, T*>& table, const char* name)
{
    auto it = table.find(UpperKey(name));
    return it == table.end() ? nullptr : it->second;
}
}  // namespace

CLayer* CRoot::FindLayer(const char* name) const { return FindRow(layers, name); }
CLineType* CRoot::FindLineType(const char* name) const { return FindRow(lineTypes, name); }
CStyle* CRoot::FindTextStyle(const char* name) const { return FindRow(textStyles, name); }
CRegApp* CRoot::FindRegApp(const char* name) const { return FindRow(regApps, name); }
CLayer* CRoot::RemoveLayer(const char* name, const CLayer* only)
{
    return TakeRow(layers, name, only);
}
CLineType* CRoot::RemoveLineType(const char* name, const CLineType* only)
{
    return TakeRow(lineTypes, name, only);
}
CStyle* CRoot::RemoveTextStyle(const char* name, const CStyle* only)
{
    return TakeRow(textStyles, name, only);
}

CBlock* CRoot::GetModelSpace() const
{
    CBasic* b = modelSpace.Get();
    return b && b->GetType() == kDwgBlock ? static_cast<CBlock*>(b) : nullptr;
}

void CRoot::SetDictionary(CDictionary* d)
{
    if (d == dictionary) return;
    delete dictionary;
    dictionary = d;
}

// ---- Insert infos ----

CInsertInfo* CRoot::FindInsertInfo(DwgHandle h) const
{
    auto it = insertInfos.find(h);
    return it == insertInfos.end() ? nullptr : it->second;
}

CInsertInfo* CRoot::TakeInsertInfo(DwgHandle h)
{
    if (destroying) return nullptr;
    auto it = insertInfos.find(h);
    if (it == insertInfos.end()) return nullptr;
    CInsertInfo* info = it->second;
    insertInfos.erase(it);
    return info;
}

void CRoot::AddInsertInfo(DwgHandle h, CInsertInfo* info)
{
    CInsertInfo*& slot = insertInfos[h];
    if (slot != info) delete slot;
    slot = info;
}

void CRoot::PurgeInsertInfos()
{
    for (auto it = insertInfos.begin(); it != insertInfos.end();) {
        if (!it->second->GetSnapper() && std::fabs(it->second->GetScale()) < 1e-10) {
            // Out of the map first: the info's reference may release the entity's last count,
            // and the entity then leaves its block, which asks for its insert info.
            CInsertInfo* info = it->second;
            it = insertInfos.erase(it);
            delete info;
        } else {
            ++it;
        }
    }
}

// ---- The stored form ----

void CRoot::Save() const
{
    CBasic::Save();
    BinPutShort(2);
    BinPutHandle(nextHandle);
    modelSpace.Save();
    BinPutReal(scale);
    BinPutInt(int32_t(textStyles.size()));
    for (const auto& [k, s] : textStyles) s->Save();
    BinPutInt(int32_t(lineTypes.size()));
    for (const auto& [k, l] : lineTypes) l->Save();
    BinPutInt(int32_t(layers.size()));
    for (const auto& [k, l] : layers) l->Save();
    BinPutInt(int32_t(blocks.size()));
    for (const auto& [h, b] : blocks) b->Save();
    BinPutInt(int32_t(regApps.size()));
    for (const auto& [k, a] : regApps) a->Save();
    BinPutByte(dictionary ? 1 : 0);
    if (dictionary) dictionary->Save();
    BinPutInt(int32_t(insertInfos.size()));
    for (const auto& [h, i] : insertInfos) i->Save();
}

// Rows of equal upper-cased names: the first stays, the later ones are dropped and every
// reference to them is redirected to the first once the whole root is read (in every version:
// a replaced row would leak and stay in the handle maps).
template <class T>
void CRoot::LoadTable(std::map<std::string, T*>& table, std::map<DwgHandle, DwgHandle>* dups)
{
    const int32_t count = BinGetInt();
    for (int32_t i = 0; i < count && !BinEof(); i++) {
        std::unique_ptr<T> row(new T(this));
        row->Load();
        auto [it, added] = table.emplace(UpperKey(row->GetName()), row.get());
        if (added) {
            row.release();
            continue;
        }
        zprintf("wtf! duplicate %s %s(%" PRId64 ") in load (existing %" PRId64 ")\n",
                GetTypeName(row.get()), row->GetName(), row->GetHandle(), it->second->GetHandle());
        if (row->GetHandle() != it->second->GetHandle())
            (*dups)[row->GetHandle()] = it->second->GetHandle();
        RemoveObject(row.get());
        if (FindByHandle(it->second->GetHandle()) == nullptr) EnterHandle(it->second);
    }
}

// An entity's layer and line type are a layer and a line type. A damaged handle can name
// anything, the entity itself too, which would then hold itself and be freed twice.
bool CRoot::EntityRefsFit() const
{
    auto fits = [this](DwgHandle h, int32_t type) {
        const CBasic* target = h ? FindByHandle(h) : nullptr;
        return !target || target->GetType() == type;
    };
    for (const auto& [bh, block] : blocks)
        for (const auto& [eh, e] : block->GetEntities())
            if (!fits(e->GetLayerHandle(), kDwgLayer) ||
                !fits(e->GetLineTypeHandle(), kDwgLineType))
                return false;
    return true;
}

void CRoot::Load()
{
    CBasic::Load();
    BinGetShort();
    nextHandle = BinGetHandle();
    pending = std::make_unique<std::unordered_set<DwgHandle*>>();
    pendingAddRef = std::make_unique<std::unordered_set<DwgHandleRef*>>();
    std::map<DwgHandle, DwgHandle> dups;
    try {
        modelSpace.Load(this);
        scale = BinGetReal();
        LoadTable(textStyles, &dups);
        LoadTable(lineTypes, &dups);
        LoadTable(layers, &dups);
        const int32_t count = BinGetInt();
        for (int32_t i = 0; i < count && !BinEof(); i++) {
            std::unique_ptr<CBlock> block(new CBlock(this));
            block->Load();
            if (blocks.count(block->GetHandle())) {
                // Two blocks of one handle: the second cannot be told apart from the first.
                RemoveObject(block.get());
                EnterHandle(blocks[block->GetHandle()]);
                continue;
            }
            AddBlock(block.release());
        }
        LoadTable(regApps, &dups);
        if (BinGetByte()) {
            auto* d = new CDictionary(this);
            SetDictionary(d);
            d->Load();
        }
        const int32_t infos = BinGetInt();
        for (int32_t i = 0; i < infos && !BinEof(); i++) {
            std::unique_ptr<CInsertInfo> info(new CInsertInfo);
            info->Load(this);
            const DwgHandle h = info->GetEntityHandle();
            AddInsertInfo(h, info.release());
        }
    } catch (...) {
        pending.reset();
        pendingAddRef.reset();
        throw;
    }
    for (DwgHandle* field : *pending) {
        auto it = dups.find(*field);
        if (it == dups.end()) continue;
        CBasic* now = FindByHandle(it->second);
        zprintf("broken %" PRId64 " >>", *field);
        zprintf("found %" PRId64 " %s\n", it->second,
                now && GetTypeName(now) ? GetTypeName(now) : "<null>");
        *field = it->second;
    }
    pending.reset();
    if (!EntityRefsFit()) {
        pendingAddRef.reset();
        throw Dwg::CEntError {Dwg::kEntErrorDamaged};
    }
    ResolvePendingAddRefs();
    blockIndexValid = false;
}

CRoot* LoadDwgModel(std::string* message)
{
    const int errorsBefore = BinErrorCount();
    auto* root = new CRoot;
    bool damaged = false;
    try {
        root->Load();
    } catch (const Dwg::CEntError&) {
        damaged = true;
    } catch (const std::bad_alloc&) {
        damaged = true;
    }
    if (!damaged && BinErrorCount() == errorsBefore) return root;
    delete root;
    if (message)
        *message = "The imported DWG drawing stored in this file is damaged; it was left out.";
    return nullptr;
}

// ---- Whole-model operations ----

void CRoot::EnsureDefaults()
{
    if (!FindBlock("*Model_Space")) {
        auto* ms = new CBlock("*Model_Space", "", CPoint3D(0, 0, 0), this, NewHandle());
        ms->SetFlags(ms->GetFlags() | CBlock::kModelSpace);
        AddBlock(ms);
        modelSpace.Set(this, ms->GetHandle());
    }
    if (!FindLineType("Continuous"))
        AddLineType(new CLineType("Continuous", "", 0, this, NewHandle()));
    if (!FindLayer("0")) {
        CLineType* cont = FindLineType("Continuous");
        AddLayer(new CLayer("0", cont ? cont->GetHandle() : 0, this, NewHandle()));
    }
}

void CRoot::ListXRefBlocks(std::vector<CBlock*>* out) const
{
    for (const auto& [h, b] : blocks)
        if (b->GetXRefPath()) out->push_back(b);
}

void CRoot::PurgeModelSpace()
{
    if (CBlock* ms = GetModelSpace()) ms->PurgeWithoutInsertInfo();
}

DwgHandle CRoot::Merge(CRoot& other)
{
    if (!translation) return MergeRoot(other);
    for (const auto& [k, l] : other.lineTypes) {
        if (CLineType* mine = FindLineType(l->GetName()))
            (*translation)[l->GetHandle()] = mine->GetHandle();
        else
            AddLineType(l->CopyTo(this, l->GetHandle()));
    }
    for (const auto& [k, l] : other.layers) {
        if (CLayer* mine = FindLayer(l->GetName()))
            (*translation)[l->GetHandle()] = mine->GetHandle();
        else
            AddLayer(l->CopyTo(this, l->GetHandle()));
    }
    for (const auto& [k, s] : other.textStyles) {
        if (CStyle* mine = FindTextStyle(s->GetName()))
            (*translation)[s->GetHandle()] = mine->GetHandle();
        else
            AddTextStyle(s->CopyTo(this, s->GetHandle()));
    }
    DwgHandle last = 0;
    CBlock* otherMs = other.GetModelSpace();
    for (const auto& [h, b] : other.blocks) {
        if (b == otherMs) {
            CBlock* ms = GetModelSpace();
            if (!ms) {
                EnsureDefaults();
                ms = GetModelSpace();
            }
            for (const auto& [eh, e] : b->GetEntities()) {
                if (CEntBase* copy = e->Clone(ms, eh)) {
                    ms->AddEntity(copy);
                    last = copy->GetHandle();
                }
            }
        } else if (!b->GetName() || b->GetName()[0] == '*') {
            // A stored block may come without a name: it is kept as an anonymous one.
            AddBlock(b->CopyTo(this, h));
        } else if (CBlock* mine = FindBlock(b->GetName())) {
            (*translation)[h] = mine->GetHandle();
        } else {
            AddBlock(b->CopyTo(this, h));
        }
    }
    if (other.dictionary) {
        if (dictionary)
            dictionary->Merge(*other.dictionary);
        else
            SetDictionary(new CDictionary(*other.dictionary, this));
    }
    return last;
}

DwgHandle CRoot::MergeRoot(CRoot& other)
{
    if (&other == this) return 0;
    BeginTemporaries();
    DwgHandle last = Merge(other);
    EndTemporaries(true);
    return last;
}

CRoot* CRoot::CopyOfEntity(DwgHandle h) const
{
    CBasic* object = FindByHandle(h);
    const int32_t type = object ? object->GetType() : 0;
    if (type < kDwgEntFirst || type > kDwgEntLast) return nullptr;
    const auto* entity = static_cast<const CEntBase*>(object);
    auto own = std::make_unique<CRoot>();
    own->nextHandle = std::max(own->nextHandle, nextHandle);
    own->scale = scale;
    own->basePoint = basePoint;
    for (const auto& [k, l] : lineTypes) own->AddLineType(l->CopyTo(own.get(), l->GetHandle()));
    for (const auto& [k, l] : layers) own->AddLayer(l->CopyTo(own.get(), l->GetHandle()));
    for (const auto& [k, s] : textStyles) own->AddTextStyle(s->CopyTo(own.get(), s->GetHandle()));
    for (const auto& [k, a] : regApps)
        own->AddRegApp(new CRegApp(a->GetName(), own.get(), a->GetHandle()));
    std::map<DwgHandle, int32_t> used;
    entity->CollectHandles(&used);
    const CBlock* ms = GetModelSpace();
    for (const auto& [bh, b] : blocks)
        if (b != ms && used.count(bh)) own->AddBlock(b->CopyTo(own.get(), bh));
    // The entity stands in the model space there, wherever it stood here: the snapper that shows
    // it places it by itself.
    const DwgHandle msHandle = ms ? ms->GetHandle() : own->NewHandle();
    auto* space = new CBlock("*Model_Space", "", CPoint3D(0, 0, 0), own.get(), msHandle);
    space->SetFlags(space->GetFlags() | CBlock::kModelSpace);
    own->AddBlock(space);
    own->modelSpace.Set(own.get(), msHandle);
    CEntBase* copy = entity->Clone(space, h);
    if (!copy) return nullptr;
    space->AddEntity(copy);
    own->EnsureDefaults();
    return own.release();
}

bool CRoot::LoadAsBlock(const velkdwg::RootRecord& rec, CBlock** out, double sc,
                        const DwgFileIdentity* file)
{
    *out = nullptr;
    std::string baseName = BlockNameOfFile(rec.fileName);
    CBlock* existing = FindBlock(baseName.c_str());
    if (existing && !existing->GetEntities().empty()) {
        auto known = blockFiles.find(existing->GetHandle());
        if (file && known != blockFiles.end() && known->second == *file) {
            *out = existing;
            return true;
        }
        // Another file of that name, or this one changed since: a block of a free name.
        for (int n = 2;; n++) {
            std::string tryName = baseName + "_" + std::to_string(n);
            CBlock* b = FindBlock(tryName.c_str());
            if (!b || b->GetEntities().empty()) {
                baseName = tryName;
                existing = b;
                break;
            }
        }
    }
    BeginTemporaries();
    for (int32_t i = 0; rec.lineTypes && i < rec.lineTypes->count; i++) {
        const velkdwg::LineTypeRecord* r = rec.lineTypes->items[i];
        if (!r) continue;
        if (CLineType* mine = FindLineType(r->name))
            (*translation)[r->handle] = mine->GetHandle();
        else
            AddLineType(new CLineType(*r, this));
    }
    for (int32_t i = 0; rec.layers && i < rec.layers->count; i++) {
        const velkdwg::LayerRecord* r = rec.layers->items[i];
        if (!r) continue;
        if (CLayer* mine = FindLayer(r->name))
            (*translation)[r->handle] = mine->GetHandle();
        else
            AddLayer(new CLayer(*r, this));
    }
    for (int32_t i = 0; rec.textStyles && i < rec.textStyles->count; i++) {
        const velkdwg::TextStyleRecord* r = rec.textStyles->items[i];
        if (!r) continue;
        if (CStyle* mine = FindTextStyle(r->name))
            (*translation)[r->handle] = mine->GetHandle();
        else
            AddTextStyle(new CStyle(*r, this));
    }
    for (int32_t i = 0; rec.blocks && i < rec.blocks->count; i++) {
        const velkdwg::BlockRecord* r = rec.blocks->items[i];
        if (!r) continue;
        if (r->handle == rec.modelSpace) {
            if (existing) {
                existing->AddDataEntities(r->entities);
                *out = existing;
            } else {
                auto* b = new CBlock(*r, this);
                b->SetName(baseName.c_str());
                b->SetFlags((b->GetFlags() & ~CBlock::kModelSpace) | CBlock::kLoadedDrawing);
                AddBlock(b);
                *out = b;
            }
        } else if (r->flags & 2) {
            continue;
        } else if (r->flags & 1) {
            auto* b = new CBlock(*r, this);
            b->CutAnonymousSuffix();
            AddBlock(b);
        } else if (CBlock* mine = FindBlock(r->name)) {
            (*translation)[r->handle] = mine->GetHandle();
        } else {
            AddBlock(new CBlock(*r, this));
        }
    }
    if (!GetModelSpace())
        if (CBlock* ms = FindBlock("*Model_Space")) modelSpace.Set(this, ms->GetHandle());
    scale = sc * rec.unitScale;
    if (rec.dictionary) {
        if (dictionary)
            dictionary->MergeRecord(*rec.dictionary);
        else
            SetDictionary(new CDictionary(this, *rec.dictionary));
    }
    EndTemporaries(true);
    blockIndexValid = false;
    if (*out && file) blockFiles[(*out)->GetHandle()] = *file;
    return *out != nullptr;
}

CEntBlockRef* CRoot::InsertRecordTree(const velkdwg::RootRecord& rec, double sc,
                                      const DwgFileIdentity* file)
{
    CBlock* block = nullptr;
    if (!LoadAsBlock(rec, &block, sc, file) || !block) return nullptr;
    if (!GetModelSpace()) EnsureDefaults();
    const CPoint3D ax(rec.axisX.x, rec.axisX.y, rec.axisX.z),
        ay(rec.axisY.x, rec.axisY.y, rec.axisY.z);
    const CPoint3D normal(ax.y * ay.z - ax.z * ay.y, ax.z * ay.x - ax.x * ay.z,
                          ax.x * ay.y - ax.y * ay.x);
    // The frame of the two axes maps (1, 0, 0) onto the first axis: its angle in that plane.
    const double rotation = -std::atan2(ax.y, ax.x);
    CLayer* layer = FindLayer("0");
    CLineType* cont = FindLineType("Continuous");
    auto* ref = new CEntBlockRef(block->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), normal,
                                 rotation, layer ? layer->GetHandle() : 0,
                                 cont ? cont->GetHandle() : 0, GetModelSpace(), NewHandle());
    GetModelSpace()->AddEntity(ref);
    return ref;
}

CEntBlockRef* CRoot::AddBlockReference(CBlock* owner, DwgHandle block)
{
    if (!owner) return nullptr;
    CLayer* layer = FindLayer("0");
    CLineType* cont = FindLineType("Continuous");
    auto* ref = new CEntBlockRef(block, CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                                 layer ? layer->GetHandle() : 0, cont ? cont->GetHandle() : 0,
                                 GetModelSpace() ? static_cast<CBasic*>(GetModelSpace()) : owner,
                                 NewHandle());
    owner->AddEntity(ref);
    return ref;
}

velkdwg::RootRecord* CRoot::MakeRecordTree(const DwgExportParams& params) const
{
    std::unique_ptr<velkdwg::RootRecord> r;
    try {
        r = std::make_unique<velkdwg::RootRecord>(handle);
        r->lineTypes = new velkdwg::PtrArray<velkdwg::LineTypeRecord>(int32_t(lineTypes.size()));
        int32_t i = 0;
        for (const auto& [k, l] : lineTypes) r->lineTypes->items[i++] = l->ToRecord();
        r->textStyles = new velkdwg::PtrArray<velkdwg::TextStyleRecord>(int32_t(textStyles.size()));
        i = 0;
        for (const auto& [k, s] : textStyles) r->textStyles->items[i++] = s->ToRecord();
        r->blocks = new velkdwg::PtrArray<velkdwg::BlockRecord>(int32_t(blocks.size()));
        i = 0;
        for (const auto& [h, b] : blocks) r->blocks->items[i++] = b->ToRecord();
        r->layers = new velkdwg::PtrArray<velkdwg::LayerRecord>(int32_t(layers.size()));
        i = 0;
        for (const auto& [k, l] : layers) r->layers->items[i++] = l->ToRecord();
        r->viewPorts = new velkdwg::PtrArray<velkdwg::ViewPortRecord>(1);
        auto* vp = new velkdwg::ViewPortRecord(nextHandle + 1);
        r->viewPorts->items[0] = vp;
        vp->name = velkdwg::CopyRecordText("*Active");
        double x0 = params.view[0], y0 = params.view[1], x1 = params.view[2], y1 = params.view[3];
        const double grow = 0.05 * std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0));
        x0 -= grow, y0 -= grow, x1 += grow, y1 += grow;
        const double k = params.scale != 0 ? 1 / params.scale : 1;
        vp->centre = {((x0 + x1) / 2 - params.basePoint.x) * k,
                      -((y0 + y1) / 2 - params.basePoint.y) * k};
        vp->width = std::fabs(x1 - x0) * k;
        vp->height = std::fabs(y1 - y0) * k;
        if (dictionary) r->dictionary = dictionary->ToRecord();
        r->version = 521;
        r->unitScale = scale;
        r->basePoint = {basePoint.x, basePoint.y, basePoint.z};
        r->measurement = params.measurement;
        r->insertionUnits = params.insertionUnits;
    } catch (const std::bad_alloc&) {
        zprintf("MakeRecordTree: out of memory, nothing is exported\n");
        return nullptr;
    }
    return r.release();
}

void CRoot::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, nullptr);
    CBasic::Dump(w);
    auto list = [&](const char* name, const auto& rows) {
        DumpListOpen(w, name, " nr=\"%d\"", int32_t(rows.size()));
        for (const auto& [k, row] : rows) row->Dump(w);
        DumpListClose(w, name);
    };
    list("blocks", blocks);
    list("layers", layers);
    list("linetypes", lineTypes);
    list("regapps", regApps);
    for (const char* empty : {"dimstyles"}) {
        DumpListOpen(w, empty, " nr=\"%d\"", 0);
        DumpListClose(w, empty);
    }
    list("textstyles", textStyles);
    for (const char* empty : {"ucss", "viewports"}) {
        DumpListOpen(w, empty, " nr=\"%d\"", 0);
        DumpListClose(w, empty);
    }
    if (dictionary) dictionary->Dump(w);
    DumpListOpen(w, "insertInfos", " nr=\"%d\"", int32_t(insertInfos.size()));
    for (const auto& [h, i] : insertInfos) i->Dump(w);
    DumpListClose(w, "insertInfos");
    DumpClassClose(w, this);
}

// Blocks of the exchange model (see block.h).
#include "kernel/custom/dwgdirect/block.h"

#include <cstring>
#include <memory>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/core/connect.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/pickindex.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/facemesh.h"
#include "kernel/custom/dwgdirect/root.h"

using velkdwg::CopyRecordText;

// Holds the entities of one drawing block in a map keyed by handle and carries them between the
// exchange records, the stored binary form and other models. Entities enter through AddEntity and
// leave through RemoveEntity, which keep the map, the root's handle table and the cached pick
// index in step. The block owns what is in the map, and a removed entity belongs to the caller.
// Purging and merging first collect handles and then remove, because removal alters the map being
// walked. Load and Save must read and write the same fields in the same order.
CBlock::CBlock(CRoot* r) : CNamedBasic("", r, 0) { }

CBlock::CBlock(const char* n, const char* c, const CPoint3D& o, CRoot* r, DwgHandle h)
    : CNamedBasic(n, r, h), comment(CopyString(c)), origin(o)
{
}

CBlock::CBlock(const char* n, const char* c, const char* path, bool x, const CPoint3D& o, CRoot* r,
               DwgHandle h)
    : CNamedBasic(n, r, h), comment(CopyString(c)), xrefPath(CopyString(path)), xref(x), origin(o)
{
}

CBlock::CBlock(const velkdwg::BlockRecord& rec, CRoot* r)
    : CNamedBasic(rec.name, r, rec.handle),
      comment(CopyString(rec.comment)),
      xrefPath(CopyString(rec.xrefPath)),
      xref(rec.flags & 8),
      origin(rec.origin.x, rec.origin.y, rec.origin.z),
      flags(rec.flags & 2 ? uint32_t(kModelSpace) : 0u)
{
    // Runs last, since each entity is created with this block as its owner and the flags must be
    // set by then.
    AddDataEntities(rec.entities);
}

CBlock::~CBlock()
{
    // A block freed with its last insert takes its entities out of the root's handle table
    // too: a DwgBlock (or a later object at the same address) must not find them there.
    for (auto& [h, e] : entities) {
        // The root is told first, while the entity can still be read.
        if (root) root->RemoveObject(e);
        delete e;
    }
    delete[] comment;
    delete[] xrefPath;
}

// Sums the base part, the comment with its terminating zero and what each entity reports for
// itself.
uint32_t CBlock::GetMemSize() const
{
    uint32_t size = CNamedBasic::GetMemSize() + (comment ? uint32_t(strlen(comment) + 1) : 0);
    for (const auto& [h, e] : entities) size += e->GetMemSize();
    return size;
}

// Takes ownership. Null is ignored, and adding an entity that is already here under its handle
// changes nothing. A different entity with the same handle is deleted and replaced, so callers
// must not keep pointers to the old one.
void CBlock::AddEntity(CEntBase* entity)
{
    if (!entity) return;
    pickIndex.reset();
    // Entities are kept by handle: one that came without (a record of handle 0) gets its own,
    // so that it does not take another's place.
    if (!entity->GetHandle() && root) entity->GiveHandle(root->NewHandle());
    auto [it, added] = entities.emplace(entity->GetHandle(), entity);
    if (added || it->second == entity) return;
    // An entry of the same handle is replaced; the old entity would be lost, so it goes.
    CEntBase* old = it->second;
    it->second = entity;
    if (root) root->RemoveObject(old);
    delete old;
    // Both entities share one handle, so the new one is entered after the old one has been taken
    // out; the other order could leave the handle without an entry.
    if (root) root->EnterHandle(entity);
}

CEntBase* CBlock::RemoveEntity(DwgHandle h)
{
    auto it = entities.find(h);
    if (it == entities.end()) return nullptr;
    CEntBase* entity = it->second;
    entities.erase(it);
    pickIndex.reset();
    if (root) {
        root->RemoveObject(entity);
        // In the model space an insert info belongs to the entity's handle, so it goes along with
        // the entity. In other blocks the root's insert infos are left alone.
        if (IsModelSpace()) delete root->TakeInsertInfo(h);
    }
    return entity;
}

const CPickIndex* CBlock::GetPickIndex() const
{
    // Adding and removing reset the index; the count is compared as a second check. The returned
    // pointer holds only until the next entity comes or goes.
    if (!pickIndex || pickIndex->GetEntityCount() != entities.size())
        pickIndex = std::make_unique<CPickIndex>(entities);
    return pickIndex.get();
}

CEntBase* CBlock::RemoveEntity(CEntBase* entity)
{
    auto it = entity ? entities.find(entity->GetHandle()) : entities.end();
    // A matching handle is not enough: if another object is stored under it, nothing is removed
    // and the result is null.
    if (it == entities.end() || it->second != entity) return nullptr;
    return RemoveEntity(entity->GetHandle());
}

// Null records and null items are skipped. A record for which no entity can be made is dropped,
// with a message in developer mode only, and the rest still load.
void CBlock::AddDataEntities(const velkdwg::PtrArray<velkdwg::EntityRecord>* records)
{
    for (int32_t i = 0; records && i < records->count; i++) {
        const velkdwg::EntityRecord* r = records->items[i];
        if (!r) continue;
        if (CEntBase* e = CreateEntFromRecord(r->kind, r, this)) {
            // A mesh of more vertices than its stored form can count goes in parts.
            if (e->GetType() == kDwgEntPolyFaceMesh) {
                auto* mesh = static_cast<CEntPolyFaceMesh*>(e);
                auto parts = SplitPolyFaceMesh(*mesh);
                if (!parts.empty()) {
                    zprintf("CBlock::AddDataEntities split a mesh of %d vertices into %d parts\n",
                            int(mesh->vertices.size()), int(parts.size()));
                    // The whole mesh was never put in the map, so RemoveEntity would not find it;
                    // it is taken out of the root and deleted by hand. The message above must come
                    // first because it reads the mesh.
                    if (root) root->RemoveObject(mesh);
                    delete mesh;
                    for (auto& part : parts) AddEntity(part.release());
                    continue;
                }
            }
            AddEntity(e);
        } else if (IsDeveloperMode()) {
            zprintf("FILE: '%s'\n", "kernel/custom/dwgdirect/block");
            zprintf("CBlock::AddDataEntities no entity created type = %d\n", r->kind);
        }
    }
}

// Pointers obtained earlier from GetXRefPath are dead after this call. With an empty path the
// block still counts as an external reference, but GetXRefPath gives null.
void CBlock::SetXRef(const char* path)
{
    delete[] xrefPath;
    xrefPath = CopyString(path);
    xref = true;
}

void CBlock::Load()
{
    CNamedBasic::Load();
    BinGetShort();
    delete[] comment;
    comment = BinGetOptStr();
    origin.x = BinGetReal();
    origin.y = BinGetReal();
    origin.z = BinGetReal();
    // The three flags follow in the order Save writes them. kBit1 is not stored, so it is clear
    // after loading.
    flags = 0;
    if (BinGetFlag()) flags |= kModelSpace;
    if (BinGetFlag()) flags |= kLoadedDrawing;
    if (BinGetFlag()) flags |= kNotExported;
    xref = BinGetFlag();
    delete[] xrefPath;
    xrefPath = BinGetByte() ? BinGetOptStr() : nullptr;
    const int32_t count = BinGetInt();
    // The end-of-data test stops a count larger than what is stored from running on.
    for (int32_t i = 0; i < count && !BinEof(); i++) {
        const int16_t type = BinGetShort();
        std::unique_ptr<CEntBase> entity(CreateEntByType(type, this));
        if (!entity) {
            // The stored form carries no lengths: what follows an unknown entity cannot be
            // found, so the model is damaged from here on.
            zprintf("CBlock::Load - Fatal error!, failed to create ent %d\n", type);
            throw Dwg::CEntError {Dwg::kEntErrorDamaged};
        }
        try {
            entity->Load();
        } catch (const Dwg::CEntError& error) {
            // The failed entity was never added, so it is taken out of the root here and the
            // unique_ptr frees it. Code 0 skips just this entity and reading goes on; any other
            // code ends the load.
            if (root) root->RemoveObject(entity.get());
            if (error.code == 0) continue;
            throw;
        }
        // Added only after its Load, because AddEntity files it under the handle it has at that
        // moment.
        AddEntity(entity.release());
    }
}

void CBlock::Save() const
{
    CNamedBasic::Save();
    BinPutShort(1);
    BinPutOptStr(comment);
    BinPutReal(origin.x);
    BinPutReal(origin.y);
    BinPutReal(origin.z);
    BinPutFlag(flags & kModelSpace);
    BinPutFlag(flags & kLoadedDrawing);
    BinPutFlag(flags & kNotExported);
    BinPutFlag(xref);
    // This presence byte tells Load whether a path string follows.
    BinPutBool(xrefPath ? 1 : 0);
    if (xrefPath) BinPutOptStr(xrefPath);
    BinPutInt(int32_t(entities.size()));
    for (const auto& [h, e] : entities) {
        // The type goes before the entity's own data, as Load needs it to create the right object.
        BinPutShort(int16_t(e->GetType()));
        e->Save();
    }
}

void CBlock::Release()
{
    // With the last reference about to go, the root must forget the block while its handle can
    // still be read; ReleaseCount may free it.
    if (refCount == 1 && root) root->RemoveBlock(handle);
    ReleaseCount();
}

// Works on the model space only; other blocks, or a block without a root, stay as they are.
void CBlock::PurgeWithoutInsertInfo()
{
    if (!IsModelSpace() || !root) return;
    std::vector<DwgHandle> gone;
    for (const auto& [h, e] : entities)
        if (!root->FindInsertInfo(h)) gone.push_back(h);
    for (DwgHandle h : gone) delete RemoveEntity(h);
}

void CBlock::PurgeUnplaced(bool (*isShown)(const Snapper*, DwgHandle))
{
    std::vector<DwgHandle> gone;
    for (const auto& [h, e] : entities) {
        // A count of -1 condemns the entity in whatever block it is; the tests below apply to the
        // model space alone.
        if (e->GetRefCount() == -1) {
            gone.push_back(h);
            continue;
        }
        if (!IsModelSpace() || !root) continue;
        const CInsertInfo* info = root->FindInsertInfo(h);
        const Snapper* s = info ? info->GetSnapper() : nullptr;
        if (!info || (s && !(isShown ? isShown(s, h) : IsFullyAlive(s) != 0))) gone.push_back(h);
    }
    for (DwgHandle h : gone) {
        // The insert info's reference would release the entity as it goes; it is deleted here.
        std::unique_ptr<CInsertInfo> info(IsModelSpace() && root ? root->TakeInsertInfo(h)
                                                                 : nullptr);
        if (info) info->entRef.Drop();
        delete RemoveEntity(h);
    }
}

bool CBlock::MergeFacesToMesh()
{
    CFaceMeshAccumulator faces;
    std::vector<DwgHandle> merged;
    std::vector<int32_t> hidden;
    const CEntFace* first = nullptr;
    for (const auto& [h, e] : entities) {
        if (e->GetType() != kDwgEntFace) continue;
        const auto* face = static_cast<const CEntFace*>(e);
        merged.push_back(h);
        const int32_t n = face->GetVertexCount();
        faces.AddFace(face->corner, n);
        // One bit for each hidden edge, within the face's own corners. With n = 4 and visibleEdges
        // = 13 (binary 1101), the result is 2: only edge 1 is hidden. A triangle uses the mask 7.
        hidden.push_back(~face->visibleEdges & ((1 << n) - 1));
        if (!first) first = face;
    }
    // Nothing has been changed yet, so returning false leaves the block whole.
    if (!first || !root) return false;
    // The mesh takes the first face's entity part under a handle of this model.
    auto mesh = std::make_unique<CEntPolyFaceMesh>(*first, this, root->NewHandle());
    // The mesh had to be built before this, since first points at one of the faces deleted here.
    for (DwgHandle h : merged) delete RemoveEntity(h);
    mesh->vertices = faces.GetVertices();
    mesh->faces.reserve(faces.GetFaces().size());
    // A face's hidden edges stay hidden: the mesh marks them by a negative corner.
    for (size_t i = 0; i < faces.GetFaces().size(); i++) {
        // hidden[i] is matched by position, which relies on the accumulator keeping one face for
        // each AddFace, in order.
        const auto& f = faces.GetFaces()[i];
        CEntPolyFaceMesh::Face out {{f[0], f[1], f[2], f[3]}};
        for (int32_t k = 0; k < 4; k++)
            if (hidden[i] & (1 << k)) out.index[k] = -out.index[k];
        // A triangle repeats its third corner as the fourth; copying it after the marking gives
        // both the same sign.
        if (f[3] == f[2]) out.index[3] = out.index[2];
        mesh->faces.push_back(out);
    }
    AddEntity(mesh.release());
    return true;
}

// Entities keep their handles in the copy. One that cannot be cloned is logged and left out, so
// the copy may hold fewer entities than this block.
CBlock* CBlock::CopyTo(CRoot* other, DwgHandle h) const
{
    auto* copy = new CBlock(name, comment, xrefPath, xref, origin, other, h);
    copy->flags = flags & (kModelSpace | kBit1 | kLoadedDrawing | kNotExported);
    copy->data = data;
    for (const auto& [eh, e] : entities) {
        if (CEntBase* c = e->Clone(copy, eh))
            copy->AddEntity(c);
        else
            zprintf("Copy failed %s %lld\n", GetTypeName(e) ? GetTypeName(e) : "", (long long)eh);
    }
    return copy;
}

// Gives null for a block marked kNotExported; otherwise the caller owns the record.
velkdwg::BlockRecord* CBlock::ToRecord() const
{
    if (flags & kNotExported) return nullptr;
    auto r = std::make_unique<velkdwg::BlockRecord>(handle);
    if (!data.empty()) {
        r->bytes = new velkdwg::ByteBuffer(int32_t(data.size()));
        memcpy(r->bytes->items, data.data(), data.size());
    }
    // Collected first because some entities give no record; the array can then be made to the
    // exact size, without null gaps.
    std::vector<std::unique_ptr<velkdwg::EntityRecord>> made;
    for (const auto& [h, e] : entities) {
        std::unique_ptr<velkdwg::EntityRecord> er(e->MakeExchangeRecord(nullptr));
        if (er) made.push_back(std::move(er));
    }
    if (!made.empty()) {
        r->entities = new velkdwg::PtrArray<velkdwg::EntityRecord>(int32_t(made.size()));
        for (size_t i = 0; i < made.size(); i++) r->entities->items[i] = made[i].release();
    }
    r->name = CopyRecordText(name);
    r->comment = CopyRecordText(comment);
    r->xrefPath = CopyRecordText("");
    r->origin = {origin.x, origin.y, origin.z};
    // The record has its own bit numbers: model space is 2, as the record constructor reads it,
    // and a loaded drawing is 4. A block with both gives 6.
    r->flags = (flags & kLoadedDrawing ? 4 : 0) | (flags & kModelSpace ? 2 : 0);
    return r.release();
}

void CBlock::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, name);
    CBasic::Dump(w);
    DumpValue(w, "comment", "%s", comment ? comment : "");
    // Written only for a block that is an external reference with a path that is not empty.
    if (const char* path = GetXRefPath()) DumpValue(w, "xref", "%s", path);
    DumpValue(w, "origin", "x %g, y %g, z %g", origin.x, origin.y, origin.z);
    DumpListOpen(w, "entities", " nr=\"%d\"", int32_t(entities.size()));
    for (const auto& [h, e] : entities) e->Dump(w);
    DumpListClose(w, "entities");
    DumpClassClose(w, this);
}

// A block of the exchange model: a named container of entities with an origin, optionally an
// external reference to another drawing. The model space is the block "*Model_Space".
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/symref.h"
#include "libs/velkdwg/records.h"

class CEntBase;
class CPickIndex;
struct Snapper;

class CBlock : public CNamedBasic {
public:
    enum : uint32_t {
        kModelSpace = 1u << 0,
        kBit1 = 1u << 1,
        kLoadedDrawing = 1u << 2,
        kNotExported = 1u << 3
    };

    explicit CBlock(CRoot* root);
    CBlock(const char* name, const char* comment, const CPoint3D& origin, CRoot* root,
           DwgHandle handle);
    CBlock(const char* name, const char* comment, const char* xrefPath, bool xref,
           const CPoint3D& origin, CRoot* root, DwgHandle handle);
    CBlock(const velkdwg::BlockRecord& record, CRoot* root);
    ~CBlock() override;

    int32_t GetType() const override { return kDwgBlock; }
    void Dump(TagWriter* w) const override;
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    void Release() override;

    void AddEntity(CEntBase* entity);
    // The entity leaves the block (and the root's handle maps); the caller owns it then.
    CEntBase* RemoveEntity(DwgHandle handle);
    CEntBase* RemoveEntity(CEntBase* entity);
    const std::map<DwgHandle, CEntBase*>& GetEntities() const { return entities; }
    // The grid a pick looks through, built on first use and dropped as entities come or go.
    const CPickIndex* GetPickIndex() const;
    void AddDataEntities(const velkdwg::PtrArray<velkdwg::EntityRecord>* records);
    void PurgeWithoutInsertInfo();
    // Drops the entities nobody references; in the model space also those that no snapper
    // places any more (no insert info, or one whose snapper fails isShown for the entity's
    // handle; without a test, one that is no longer fully alive). An insert info without
    // snapper keeps its entity.
    void PurgeUnplaced(bool (*isShown)(const Snapper*, DwgHandle) = nullptr);
    // All 3D faces of the block become one polyface mesh (the first face's layer, colour and
    // line type); false, and the block unchanged, when it has none.
    bool MergeFacesToMesh();
    CBlock* CopyTo(CRoot* other, DwgHandle handle) const;
    velkdwg::BlockRecord* ToRecord() const;

    const char* GetComment() const { return comment; }
    const char* GetXRefPath() const { return xref && xrefPath && *xrefPath ? xrefPath : nullptr; }
    void SetXRef(const char* path);
    bool IsXRef() const { return xref; }
    const std::vector<uint8_t>& GetData() const { return data; }
    void SetData(const std::vector<uint8_t>& bytes) { data = bytes; }
    const CPoint3D& GetOrigin() const { return origin; }
    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t f) { flags = f; }
    bool IsModelSpace() const { return flags & kModelSpace; }

private:
    std::map<DwgHandle, CEntBase*> entities;
    mutable std::unique_ptr<CPickIndex> pickIndex;
    char* comment = nullptr;
    char* xrefPath = nullptr;
    std::vector<uint8_t> data;
    bool xref = false;
    CPoint3D origin;
    uint32_t flags = 0;
};

// The root of one exchange model: it owns the tables (blocks with their entities, layers, line
// types, text styles, registered applications), the named-objects dictionary and the insert
// infos, hands out the handles of all model objects and keeps the maps between handles and
// objects. It stores itself in the drawing file, merges other roots, reads the record tree of an
// imported drawing and builds one for an export.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/dict.h"
#include "kernel/custom/dwgdirect/symref.h"
#include "kernel/custom/dwgdirect/tables.h"

class CInsertInfo;
class CEntBase;
class CEntBlockRef;

// Which file a drawing was read from, so that a block is reused for that file only.
struct DwgFileIdentity {
    std::string path;  // full path
    int64_t size = 0;
    int64_t time = 0;
    bool operator==(const DwgFileIdentity& o) const = default;
};

struct DwgExportParams {
    int32_t measurement = 0;
    int32_t insertionUnits = 0;
    CPoint3D basePoint;
    double scale = 1.0;
    int32_t onlyMarked = 0;
    // The objects shown in the drawing window (x0, y0, x1, y1), for the "*Active" view port.
    double view[4] = {0, 0, 0, 0};
};

class CRoot : public CBasic {
public:
    CRoot();
    ~CRoot() override;
    CRoot(const CRoot&) = delete;
    CRoot& operator=(const CRoot&) = delete;

    int32_t GetType() const override { return kDwgRoot; }
    void Dump(TagWriter* w) const override;
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;

    // ---- Handles ----
    DwgHandle NewHandle() { return nextHandle++; }
    DwgHandle GetNextHandle() const { return nextHandle; }
    DwgHandle AssignHandle(DwgHandle wanted);
    void TranslateHandleRef(DwgHandle* field, DwgHandle handle);
    // While an entity that comes in builds what stands for it, the handles it makes and copies
    // are this model's own: the translation of the incoming drawing waits meanwhile.
    class TranslationAside {
    public:
        explicit TranslationAside(CRoot* root);
        ~TranslationAside();
        TranslationAside(const TranslationAside&) = delete;
        TranslationAside& operator=(const TranslationAside&) = delete;

    private:
        CRoot* root;
        std::unique_ptr<std::map<DwgHandle, DwgHandle>> translation;
        std::unique_ptr<std::unordered_set<DwgHandle*>> pending;
    };
    void EnterHandle(CBasic* object);
    void RemoveHandle(DwgHandle handle);
    void RemoveObject(CBasic* object);
    CBasic* FindByHandle(DwgHandle handle) const;
    size_t GetHandleCount() const { return objectsByHandle.size(); }
    void AddChangeListener(void (*listener)());
    void SetLastHit(CEntBase* entity) { lastHit = entity; }
    CEntBase* GetLastHit() const { return lastHit; }

    // The temporaries of a merge, tree load or binary load.
    bool IsDestroying() const { return destroying; }
    bool HasPendingAddRef() const { return pendingAddRef != nullptr; }
    void AddPendingAddRef(DwgHandleRef* ref);
    bool TakePendingAddRef(DwgHandleRef* ref);
    void AddPendingField(DwgHandle* field);

    // ---- Tables ----
    void AddBlock(CBlock* block);
    CBlock* FindBlock(const char* name) const;
    CBlock* RemoveBlock(DwgHandle handle);
    void RenameBlock(CBlock* block, const char* name);
    void AddLayer(CLayer* layer);
    void AddLineType(CLineType* lineType);
    void AddTextStyle(CStyle* style);
    void AddRegApp(CRegApp* app);
    CLayer* FindLayer(const char* name) const;
    CLineType* FindLineType(const char* name) const;
    CStyle* FindTextStyle(const char* name) const;
    CRegApp* FindRegApp(const char* name) const;
    // By name; with a row given, only that row (it leaves the handle maps in any case).
    CLayer* RemoveLayer(const char* name, const CLayer* only = nullptr);
    CLineType* RemoveLineType(const char* name, const CLineType* only = nullptr);
    CStyle* RemoveTextStyle(const char* name, const CStyle* only = nullptr);
    const std::map<DwgHandle, CBlock*>& GetBlocks() const { return blocks; }
    const std::map<std::string, CLayer*>& GetLayers() const { return layers; }
    const std::map<std::string, CLineType*>& GetLineTypes() const { return lineTypes; }
    const std::map<std::string, CStyle*>& GetTextStyles() const { return textStyles; }
    const std::map<std::string, CRegApp*>& GetRegApps() const { return regApps; }
    CBlock* GetModelSpace() const;
    CDictionary* GetDictionary() const { return dictionary; }
    void SetDictionary(CDictionary* d);
    double GetScale() const { return scale; }
    const CPoint3D& GetBasePoint() const { return basePoint; }

    // ---- Insert infos ----
    CInsertInfo* FindInsertInfo(DwgHandle handle) const;
    CInsertInfo* TakeInsertInfo(DwgHandle handle);
    void AddInsertInfo(DwgHandle handle, CInsertInfo* info);
    void PurgeInsertInfos();
    const std::map<DwgHandle, CInsertInfo*>& GetInsertInfos() const { return insertInfos; }

    // ---- Whole-model operations ----
    void EnsureDefaults();
    // Reads an imported drawing's tree as one block; the file says when an earlier block of
    // the same name may serve again. False when the tree gives no block.
    bool LoadAsBlock(const velkdwg::RootRecord& record, CBlock** block, double scale,
                     const DwgFileIdentity* file = nullptr);
    // LoadAsBlock, then an insert of that block into the model space, placed by the drawing's
    // axes. Null when the tree gives no block.
    CEntBlockRef* InsertRecordTree(const velkdwg::RootRecord& record, double scale,
                                   const DwgFileIdentity* file = nullptr);
    CEntBlockRef* AddBlockReference(CBlock* owner, DwgHandle block);
    DwgHandle Merge(CRoot& other);
    DwgHandle MergeRoot(CRoot& other);
    // A root of its own with that entity alone in its model space, the blocks it draws from and
    // every table row, all under their handles here: what a copy of the entity carries into
    // another drawing (MergeRoot takes it in there). Null when the handle names no entity.
    CRoot* CopyOfEntity(DwgHandle handle) const;
    // The tree for an export, or null when it could not be built whole (the caller writes
    // nothing then). The caller deletes it.
    velkdwg::RootRecord* MakeRecordTree(const DwgExportParams& params) const;
    void ListXRefBlocks(std::vector<CBlock*>* out) const;
    void PurgeModelSpace();

private:
    template <class T> void AddRow(std::map<std::string, T*>& table, T* row);
    template <class T>
    T* TakeRow(std::map<std::string, T*>& table, const char* name, const T* only);
    template <class T>
    void LoadTable(std::map<std::string, T*>& table, std::map<DwgHandle, DwgHandle>* dups);
    void BeginTemporaries();
    void EndTemporaries(bool zeroUnknown);
    void ResolvePendingAddRefs();
    // Whether every entity's layer and line type name a layer and a line type (or nothing).
    bool EntityRefsFit() const;
    void RunListeners();

    std::map<DwgHandle, CBasic*> objectsByHandle;
    std::map<CBasic*, DwgHandle> handlesByObject;
    DwgHandle nextHandle = 1;
    std::map<DwgHandle, CInsertInfo*> insertInfos;
    std::map<DwgHandle, CBlock*> blocks;
    std::map<std::string, CLayer*> layers;
    std::map<std::string, CLineType*> lineTypes;
    std::map<std::string, CStyle*> textStyles;
    std::map<std::string, CRegApp*> regApps;
    double scale = 1.0;
    CPoint3D basePoint;
    std::set<void (*)()> changeListeners;
    CEntBase* lastHit = nullptr;
    DwgHandleRef modelSpace;
    CDictionary* dictionary = nullptr;
    std::unique_ptr<std::map<DwgHandle, DwgHandle>> translation;
    std::unique_ptr<std::unordered_set<DwgHandle*>> pending;
    std::unique_ptr<std::unordered_set<DwgHandleRef*>> pendingAddRef;
    // Blocks by upper-cased name (the first in handle order), made again after a change: the
    // export asks for blocks by name once per object.
    mutable std::map<std::string, CBlock*> blockIndex;
    mutable bool blockIndexValid = false;
    // The files that this run read into blocks, by block handle.
    std::map<DwgHandle, DwgFileIdentity> blockFiles;
    bool destroying = false;
};

// Reads a root stored in the drawing file. A damaged model (unknown entity kinds, data that ends
// early, failed reads) gives null and a message; the rest of the drawing is not touched.
CRoot* LoadDwgModel(std::string* message);

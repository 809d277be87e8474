// The exchange model's base: every object of an imported DWG drawing (the root, its tables, the
// blocks and their entities) is a CBasic with a 64-bit handle, a reference count and its root.
// Also the counted reference by handle (DwgHandleRef), the type ids and the small string and
// stream helpers that every model class writes itself with.
#pragma once

#include <cstdint>

#include "kernel/basic/iobuf.h"

typedef int64_t DwgHandle;  // 0: no handle

class CRoot;
struct TagWriter;

namespace Dwg {
// Thrown by a Load that cannot keep what it read. Code 0: drop this entity and go on; code
// kEntErrorDamaged: the stored model cannot be read on (its forms carry no lengths), so the
// whole model's load unwinds.
struct CEntError {
    int32_t code;
};
constexpr int32_t kEntErrorDamaged = 2;
}  // namespace Dwg

enum DwgTypeId : int32_t {
    kDwgRoot = 2,
    kDwgBlock = 3,
    kDwgLayer = 4,
    kDwgStyle = 5,
    kDwgLineType = 6,
    kDwgViewPort = 7,
    kDwgDimStyle = 8,
    kDwgUcs = 9,
    kDwgRegApp = 10,
    kDwgDictionary = 25,
    kDwgMLineStyle = 26,
    kDwgEntFirst = 101,
    kDwgEntBlockRef = 101,
    kDwgEntLine = 104,
    kDwgEntArc = 108,
    kDwgEntCircle = 109,
    kDwgEntEllipse = 110,
    kDwgEntPoint = 111,
    kDwgEntText = 112,
    kDwgEntPolyline = 117,
    kDwgEntFace = 116,
    kDwgEntPolyFaceMesh = 120,
    kDwgEntAttribute = 132,
    kDwgEntAttrDef = 133,
    kDwgEntLast = 134
};

class CBasic {
public:
    CBasic(CRoot* root, DwgHandle handle);
    virtual ~CBasic() = default;
    virtual int32_t GetType() const = 0;
    // The object as indented tags (the dump of the exchange model).
    virtual void Dump(TagWriter* w) const;
    virtual uint32_t GetMemSize() const;
    virtual void Load();
    virtual void Save() const;
    virtual int32_t AddRef();
    virtual void Release();

    DwgHandle GetHandle() const { return handle; }
    CRoot* GetRoot() const { return root; }
    // An object that came without a handle gets one from its root (and enters its maps).
    void GiveHandle(DwgHandle h);
    int32_t GetRefCount() const { return refCount; }

protected:
    // The count falls by one; 1 when that destroyed the object. Overrides that leave their
    // table first call it after.
    bool ReleaseCount();

    DwgHandle handle = 0;
    int32_t refCount = -1;  // -1: never counted
    CRoot* root;
    uint32_t spare = 0;
};

class CNamedBasic : public CBasic {
public:
    CNamedBasic();
    CNamedBasic(const char* name, CRoot* root, DwgHandle handle);
    ~CNamedBasic() override;
    CNamedBasic(const CNamedBasic&) = delete;
    CNamedBasic& operator=(const CNamedBasic&) = delete;
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;

    const char* GetName() const { return name; }
    void SetName(const char* text);
    void CutAnonymousSuffix();

protected:
    char* name;
};

// The counted reference of one model object to another, by handle: it holds one AddRef on its
// target while it designates it. Resolved lazily through the root.
class DwgHandleRef {
public:
    explicit DwgHandleRef(DwgHandle h = 0) : handle(h) { }
    ~DwgHandleRef();
    DwgHandleRef(const DwgHandleRef&) = delete;
    DwgHandleRef& operator=(const DwgHandleRef&) = delete;

    void Set(CRoot* in, DwgHandle h);
    CBasic* Get() const;
    bool IsNull() const { return Get() == nullptr; }
    DwgHandle GetHandle() const { return handle; }
    void Load(CRoot* in);
    void Save() const;
    // The handle field itself, for the root's rewriting after a merge or load.
    DwgHandle* Field() { return &handle; }
    // Counts the target once the root has resolved what was read (end of a load or merge).
    void Resolve();
    // The root goes away: forget the target without releasing it.
    void Drop();

private:
    DwgHandle handle;
    CRoot* root = nullptr;
    mutable CBasic* cached = nullptr;
};

const char* GetTypeName(int32_t type);
inline const char* GetTypeName(const CBasic* object)
{
    return object ? GetTypeName(object->GetType()) : nullptr;
}

char* CopyString(const char* text);  // new[] copy; null for null
char* CopyStringUpper(const char* text);
void MakeUpperAscii(char* text);
void BinPutOptStr(const char* text);
char* BinGetOptStr();  // new[] text, or null
void BinPutHandle(DwgHandle handle);
DwgHandle BinGetHandle();
void HandleToString(DwgHandle handle, char* buffer, int32_t size);
// A flag byte: written from 0 or -1; the reader takes bit 0.
inline void BinPutFlag(bool set) { BinPutBool(set ? -1 : 0); }
bool BinGetFlag();

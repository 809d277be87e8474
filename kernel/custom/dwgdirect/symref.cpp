// The exchange model's base classes and helpers (see symref.h).
#include "kernel/custom/dwgdirect/symref.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/root.h"

// Gives the model's objects their identity, their lifetime and their links. An object with a root
// and a handle enters the root's maps when it is built, loaded or given the handle; a DwgHandleRef
// finds its target through those maps and holds a count on it, and the last Release deletes the
// object. While the root has its pending set, a reference only registers itself, and Resolve takes
// the count later, when the target can be found. The string and handle helpers fix how a value
// stands in the stream, so writer and reader have to change together.
CBasic::CBasic(CRoot* r, DwgHandle h) : root(r)
{
    if (!root) return;
    // The root decides the handle, so the object may end up with another one than h. With h 0 it
    // stays out of the maps until GiveHandle.
    handle = h ? root->AssignHandle(h) : 0;
    // Only the CBasic part exists at this point, so EnterHandle must not call GetType or another
    // virtual method of the object.
    if (handle) root->EnterHandle(this);
}

uint32_t CBasic::GetMemSize() const { return sizeof(CBasic); }

void CBasic::Load()
{
    BinGetShort();
    // The stored handle is taken as it stands, without AssignHandle.
    handle = BinGetHandle();
    if (root && handle) root->EnterHandle(this);
}

void CBasic::Save() const
{
    BinPutShort(1);
    BinPutHandle(handle);
}

// h is not passed through AssignHandle, so it has to be a handle of this root already, such as one
// from NewHandle.
void CBasic::GiveHandle(DwgHandle h)
{
    handle = h;
    if (root && handle) root->EnterHandle(this);
}

int32_t CBasic::AddRef()
{
    // The first reference starts the count: -1 becomes 0, then 1. From then on the matching
    // Release destroys the object.
    if (refCount == -1) refCount = 0;
    return ++refCount;
}

bool CBasic::ReleaseCount()
{
    // An object that was never counted is not destroyed by a release; its owner deletes it. After
    // a return of true the object is gone and no member may be touched.
    if (refCount == -1) return false;
    if (--refCount > 0) return false;
    delete this;
    return true;
}

void CBasic::Release() { ReleaseCount(); }

CNamedBasic::CNamedBasic() : CBasic(nullptr, 0), name(CopyString("")) { }

CNamedBasic::CNamedBasic(const char* n, CRoot* r, DwgHandle h)
    : CBasic(r, h), name(CopyString(n ? n : ""))
{
}

CNamedBasic::~CNamedBasic() { delete[] name; }

uint32_t CNamedBasic::GetMemSize() const
{
    return sizeof(CNamedBasic) + (name ? uint32_t(strlen(name) + 1) : 0);
}

void CNamedBasic::Load()
{
    CBasic::Load();
    delete[] name;
    // The name can be null after this, when the stream says that there was none; the constructors
    // and SetName put an empty string instead.
    name = BinGetOptStr();
}

void CNamedBasic::Save() const
{
    CBasic::Save();
    BinPutOptStr(name);
}

void CNamedBasic::SetName(const char* text)
{
    delete[] name;
    name = CopyString(text ? text : "");
}

// Cuts the name of an anonymous block at its first digit: "*U12" becomes "*U", while
// "*Model_Space" has no digit and stays. The character after the star is kept even when it is a
// digit.
void CNamedBasic::CutAnonymousSuffix()
{
    if (!name || name[0] != '*' || !name[1]) return;
    for (size_t i = 2; name[i]; i++) {
        if (name[i] >= '0' && name[i] <= '9') {
            name[i] = 0;
            return;
        }
    }
}

DwgHandleRef::~DwgHandleRef()
{
    // When the root is being destroyed the target may be gone already, so nothing is looked up. A
    // reference still in the pending set never took its count and must not give one back.
    if (!root || root->IsDestroying()) return;
    if (root->TakePendingAddRef(this)) return;
    if (CBasic* target = Get()) target->Release();
}

void DwgHandleRef::Set(CRoot* in, DwgHandle h)
{
    // Setting the same target again must not release it first: with a count of 1 that would
    // destroy it.
    if (h == handle && in == root) return;
    if (root && !root->IsDestroying() && !root->TakePendingAddRef(this)) {
        if (CBasic* target = Get()) target->Release();
    }
    root = nullptr;
    handle = 0;
    cached = nullptr;
    if (!in || !h) return;
    root = in;
    // The root writes the field itself, because during a merge the handle can stand for another
    // one in this model.
    root->TranslateHandleRef(&handle, h);
    if (root->HasPendingAddRef()) {
        root->AddPendingAddRef(this);
    } else if (CBasic* target = Get()) {
        target->AddRef();
    }
}

CBasic* DwgHandleRef::Get() const
{
    if (!root || !handle) return nullptr;
    // Only a hit is kept. A miss is looked up again at the next call, so a target that enters the
    // maps later is still found.
    if (!cached) cached = root->FindByHandle(handle);
    return cached;
}

// Takes no count, as the target may stand further on in the stream. It registers itself for
// Resolve and its handle field for rewriting. An earlier target is not released, so this is for a
// fresh reference.
void DwgHandleRef::Load(CRoot* in)
{
    root = in;
    cached = nullptr;
    handle = BinGetHandle();
    if (!root) return;
    if (root->HasPendingAddRef()) root->AddPendingAddRef(this);
    root->AddPendingField(&handle);
}

void DwgHandleRef::Save() const { BinPutHandle(handle); }

void DwgHandleRef::Resolve()
{
    // The handle may have been rewritten through Field since the last lookup, so the cached
    // pointer cannot be kept.
    cached = nullptr;
    if (CBasic* target = Get()) target->AddRef();
}

void DwgHandleRef::Drop()
{
    // Without a root the destructor does nothing. The handle value stays readable.
    root = nullptr;
    cached = nullptr;
}

namespace {

struct TypeName {
    int32_t id;
    const char* name;
};

constexpr TypeName kTypeNames[] = {{2, "CRoot"},
                                   {3, "CBlock"},
                                   {4, "CLayer"},
                                   {5, "CStyle"},
                                   {6, "CLineType"},
                                   {7, "CViewPort"},
                                   {8, "CDimStyle"},
                                   {9, "CUcs"},
                                   {10, "CRegApp"},
                                   {25, "CDictionary"},
                                   {26, "CMLineStyle"},
                                   {101, "CEntBlockRef"},
                                   {102, "CEntBlockStart"},
                                   {103, "CEntBlockEnd"},
                                   {104, "CEntLine"},
                                   {105, "CEntMLine"},
                                   {106, "CEntXLine"},
                                   {107, "CEntRay"},
                                   {108, "CEntArc"},
                                   {109, "CEntCircle"},
                                   {110, "CEntEllipse"},
                                   {111, "CEntPoint"},
                                   {112, "CEntText"},
                                   {113, "CEntMText"},
                                   {114, "CEntTrace"},
                                   {115, "CEntSolid"},
                                   {116, "CEntFace"},
                                   {117, "CEntPolyline"},
                                   {118, "CEnt2dPolyline"},
                                   {119, "CEnt3dPolyline"},
                                   {120, "CEntPolyFaceMesh"},
                                   {121, "CEntDimAligned"},
                                   {122, "CEntDimOrdinate"},
                                   {123, "CEntDimRotated"},
                                   {124, "CEntDimRadial"},
                                   {125, "CEntDimDiametric"},
                                   {126, "CEntDim2LineAngular"},
                                   {127, "CEntDim3PointAngular"},
                                   {128, "CEntSpline"},
                                   {129, "CEntLeader"},
                                   {130, "CEntHatch"},
                                   {131, "CEntPolygonMesh"},
                                   {132, "CEntAttribute"},
                                   {133, "CEntAttrDef"},
                                   {134, "CEntProxyRef"}};

}  // namespace

const char* GetTypeName(int32_t type)
{
    for (const TypeName& t : kTypeNames) {
        if (t.id == type) return t.name;
    }
    return nullptr;
}

char* CopyString(const char* text)
{
    if (!text) return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

char* CopyStringUpper(const char* text)
{
    char* copy = CopyString(text);
    if (copy) MakeUpperAscii(copy);
    return copy;
}

void MakeUpperAscii(char* text)
{
    // Works on plain a to z only, whatever the locale; other bytes, such as those of UTF-8
    // letters, stay as they are and the length does not change.
    for (; text && *text; text++) {
        if (*text >= 'a' && *text <= 'z') *text = char(*text - 'a' + 'A');
    }
}

void BinPutOptStr(const char* text)
{
    // The leading byte keeps null apart from an empty string.
    BinPutBool(text ? 1 : 0);
    if (text) BinPutStr(text);
}

char* BinGetOptStr()
{
    if (!BinGetByte()) return nullptr;
    int size = 200;
    char* buffer = new char[size];
    // The buffer goes in by address, so the one freed below is whatever it points to after the
    // read. A failed read gives an empty string, not null.
    char* result = BinGetStr(&buffer, &size) ? CopyString(buffer) : CopyString("");
    delete[] buffer;
    return result;
}

void BinPutHandle(DwgHandle h)
{
    BinPutInt(int32_t(uint32_t(uint64_t(h))));
    BinPutInt(int32_t(uint32_t(uint64_t(h) >> 32)));
}

DwgHandle BinGetHandle()
{
    // The cast to uint32_t stops sign extension: a low half of 0x80000000 comes back as a negative
    // int and would otherwise fill the high half with ones.
    uint64_t low = uint32_t(BinGetInt());
    uint64_t high = uint32_t(BinGetInt());
    return DwgHandle(low | high << 32);
}

void HandleToString(DwgHandle h, char* buffer, int32_t size)
{
    if (!buffer || size <= 0) return;
    // The longest 64-bit decimal has 20 characters with its sign, so 24 bytes always hold it. With
    // size 4, handle 12345 gives "123" and a message.
    char text[24];
    snprintf(text, sizeof text, "%" PRId64, h);
    if (int32_t(strlen(text)) >= size) zprintf("HandleToString: '%s' cut to %d\n", text, size - 1);
    snprintf(buffer, size_t(size), "%s", text);
}

bool BinGetFlag() { return (BinGetByte() & 1) != 0; }

void CBasic::Dump(TagWriter* w) const
{
    // GetType and GetMemSize are virtual, so this element describes the derived object even when a
    // derived Dump calls it by its qualified name.
    const char* n = GetTypeName(GetType());
    char attribute[256];
    snprintf(attribute, sizeof attribute, " datatype=\"%s(%d)\" ", n ? n : "unknown", GetType());
    TagIndent(w);
    TagPrintf(w, "<CBasic%s handle=\"%lld\" mem=\"%d\" refcount=\"%d\">\n", attribute,
              (long long)handle, int(GetMemSize()), refCount);
    TagIndentMore(w);
    TagNewline(w);
    TagIndentLess(w);
    TagClose(w, "CBasic");
    TagNewline(w);
}

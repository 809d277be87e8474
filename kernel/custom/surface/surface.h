// Surfaces: every colourable part of a class or object is a named surface (an RGB colour, a
// named material state, a texture with its mapping, or an external material kept only as stored
// data). A class declares its surfaces in the table of its property `Surfaces`; an object reads
// its class's table until one of its surfaces changes and it gets a copy of its own. The table's
// copy, free, save and load methods, the owners of object tables, the texture images listed as
// the drawing's external files, and the binary form of surfaces and tables (drawing files, the
// classes' .srf files and the render settings' default table).
//
// A table keeps one entry per name holding the surface with its four functions, so a name is
// with all its functions or not there at all. Entries are walked, and saved, in the order they
// were entered: a table read from a file walks in the stored order, so that it is saved again as
// it was, and a surface put in place of another keeps that one's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "kernel/basic/colour.h"

struct PropertyHolder;
struct SurfaceTable;
struct SurfaceRecord;

enum SurfaceType : int32_t {
    kSurfacePlaceholder = 0,
    kSurfaceRgb = 1,
    kSurfaceState = 2,
    kSurfaceTexture = 3,
    kSurfaceExternal = 4,
};

// Versions of the binary form.
constexpr int32_t kSurfaceTableVersion = 101;
constexpr int32_t kSurfaceVersion = 112;

// Made only by this module's makers: its texts live in the record's own block.
struct SurfaceColor {
    char* name;  // " " when none: a key of SurfaceRGBColor, "Custom", or a plain colour name
    rgb colour;
    char* transparency;  // shader names of the material made for the colour
    char* reflectance;
    char* displacement;
    char* category;     // of the RGB colour database, " " when none
    char* definedName;  // of the RGB colour database, " " when none
};

// The state record (a state name) and the texture record (an image file name) alike. Made only
// by this module's makers: the name lives in the record's own block, so another name means
// another record (it is not freed or replaced by itself).
struct SurfaceMaterialName {
    const char* name;
};

struct FloatTriple {
    float x, y, z;
};

enum TextureSpaceKind : int32_t {
    kTextureSpaceNone = 0,
    kTextureSpaceArbitraryPlane = 1,
    kTextureSpaceCylindrical = 2,
    kTextureSpaceSpherical = 3,
    kTextureSpaceXPlane = 4,
    kTextureSpaceYPlane = 5,
    kTextureSpaceZPlane = 6,
    kTextureSpaceLocalAutoAxis = 7,
    kTextureSpaceUV = 8,
};

// The mapping of a texture; the parameters of all eight kinds at once, so that a change of kind
// keeps the others' values.
struct TextureSpace {
    int32_t ownMapping;  // 0: the applying code's default mapping is used
    char* kindName;      // also the name of the renderer's texture-space shader; set by
                         // SetTextureSpaceKind
    double arbScale, arbAspectRatio;
    FloatTriple arbOrigin, arbNormal, arbUp;
    double cylScaleAround, cylScaleAlong;
    FloatTriple cylCentre, cylOrigin, cylAxis;
    double sphLatitudeScale, sphLongitudeScale;
    FloatTriple sphCentre, sphOrigin, sphAxis;
    double xPlaneScale, yPlaneScale, zPlaneScale, autoAxisScale, uScale, vScale;
};

struct SurfaceExternalRef {
    char* source;
    char* material;
};

struct SurfaceRecord {
    SurfaceTable* owner;  // the table holding the surface, null while in none
    int32_t type;         // SurfaceType
    char* name;           // equal to its key in the table; in the record's block, as the label
    char* label;          // resource key of the part's label
    int32_t in2D;         // the part is drawn in 2D as well
    SurfaceColor* color;
    SurfaceMaterialName* state;
    SurfaceMaterialName* texture;
    TextureSpace* textureSpace;
    SurfaceExternalRef* external;
};

typedef SurfaceRecord* (*SurfaceCopyFn)(const SurfaceRecord* surface);
typedef void (*SurfaceFreeFn)(SurfaceRecord* surface);
typedef void (*SurfaceSaveFn)(const SurfaceRecord* surface);
typedef SurfaceRecord* (*SurfaceLoadFn)();

struct SurfaceEntry {
    SurfaceRecord* surface;  // owned
    SurfaceCopyFn copy;
    SurfaceFreeFn free;
    SurfaceSaveFn save;
    SurfaceLoadFn load;
};

// The blocks the records of surfaces and tables are made of: cells of a few sizes kept by this
// module (a drawing's load makes thousands, and every heap call is costly under Wine). A block
// goes back only through GiveSurfaceBlock; null for none.
void* TakeSurfaceBlock(size_t bytes);
void GiveSurfaceBlock(void* block);

template <class T> struct SurfaceBlockAllocator {
    using value_type = T;
    SurfaceBlockAllocator() = default;
    template <class U> SurfaceBlockAllocator(const SurfaceBlockAllocator<U>&) { }
    T* allocate(size_t n)
    {
        void* block = TakeSurfaceBlock(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { GiveSurfaceBlock(block); }
    friend bool operator==(const SurfaceBlockAllocator&, const SurfaceBlockAllocator&)
    {
        return true;
    }
};

// A table holds a class's or an object's few parts: its names are found by comparing them in
// turn, which costs less than a hash's allocations when thousands of tables are read.
struct SurfaceTable {
    using Item = std::pair<std::string, SurfaceEntry*>;
    std::vector<Item, SurfaceBlockAllocator<Item>> entries;  // in walk order
    char* current = nullptr;  // the name last chosen in the surface dialog, " " at first (a block)
};

// ---- Records ----
SurfaceColor* NewSurfaceColor(rgb colour, const char* name, const char* category,
                              const char* definedName);
SurfaceColor* CopySurfaceColor(const SurfaceColor* color);
void DeleteSurfaceColor(SurfaceColor* color);
SurfaceMaterialName* NewSurfaceMaterialName(const char* text);
SurfaceMaterialName* CopySurfaceMaterialName(const SurfaceMaterialName* record);
void DeleteSurfaceMaterialName(SurfaceMaterialName* record);
TextureSpace* NewTextureSpace(const char* kindName, int32_t ownMapping);
void DeleteTextureSpace(TextureSpace** space);
TextureSpace* CopyTextureSpace(const TextureSpace* space);
// The kind name is a block of the record's own (TakeSurfaceBlock): changed only here.
void SetTextureSpaceKind(TextureSpace* space, const char* kindName);
FloatTriple* NewFloatTriple(float x, float y, float z);
// Sets the kind "arbitrary plane" and its five parameters; frees the three triples it is given
// (made by NewFloatTriple). ownMapping is left as it is.
void SetArbitraryPlaneTextureSpace(TextureSpace** space, double scale, double aspectRatio,
                                   FloatTriple* origin, FloatTriple* normal, FloatTriple* up);
// The kind number of an exact kind name, 0 for any other text.
int32_t TextureSpaceKindOf(const char* kindName);
SurfaceExternalRef* NewSurfaceExternalRef(const char* source, const char* material);
SurfaceExternalRef* CopySurfaceExternalRef(const SurfaceExternalRef* ref);
void DeleteSurfaceExternalRef(SurfaceExternalRef* ref);

// Takes the four parts over; registers nothing.
SurfaceRecord* NewSurface(const char* name, const char* label, int32_t type, int32_t in2D,
                          SurfaceColor* color, SurfaceMaterialName* state,
                          SurfaceMaterialName* texture, TextureSpace* textureSpace);

// ---- Parts of a surface ----
void SetSurfaceColor(SurfaceRecord* surface, SurfaceColor* color);
void SetSurfaceState(SurfaceRecord* surface, SurfaceMaterialName* state);
// A new record replaces the present one (released and unregistered first) and is registered
// when an owner is known; null or the present record changes nothing.
void SetSurfaceTexture(SurfaceRecord* surface, SurfaceMaterialName* texture);
void ReleaseSurfaceTexture(SurfaceRecord* surface);
int32_t RegisterSurfaceTexture(SurfaceRecord* surface);
int32_t UnregisterSurfaceTexture(SurfaceRecord* surface);

// ---- Whole surfaces ----
void DeleteSurface(SurfaceRecord* surface);
SurfaceRecord* CopySurface(const SurfaceRecord* surface);
// Name, label and in2D from the base; the type and the part of that type from the donor; the
// other parts from the base. All copies; null when either is null.
SurfaceRecord* MergeSurface(const SurfaceRecord* donor, const SurfaceRecord* base);
void BinSaveSurface(const SurfaceRecord* surface);
SurfaceRecord* BinLoadSurface();

// ---- Tables ----
SurfaceTable* NewSurfaceTable();
void DeleteSurfaceTable(SurfaceTable* table);
SurfaceTable* CopySurfaceTable(const SurfaceTable* table);
// A surface already under the name is deleted first; the new one's owner becomes the table.
void PutSurface(SurfaceTable* table, SurfaceRecord* surface, const char* name, SurfaceFreeFn free,
                SurfaceCopyFn copy, SurfaceSaveFn save, SurfaceLoadFn load);
// The standard four functions.
void PutStdSurface(SurfaceTable* table, SurfaceRecord* surface);
SurfaceRecord* GetSurface(const SurfaceTable* table, const char* name);
SurfaceEntry* GetSurfaceEntry(const SurfaceTable* table, const char* name);
int32_t CountSurfaces(const SurfaceTable* table);
// The surface under the name gives way to another (the functions stay); the new one's owner is
// the table and its texture is registered with the table's holder.
void ReplaceSurfaceInTable(SurfaceTable* table, const char* name, SurfaceRecord* surface);
// The holder gets its own copy first when it has the table only through its class.
void RemoveSurface(PropertyHolder* holder, const char* name);
// The surface under the name taken out of the table, which no longer owns it (null: none).
SurfaceRecord* TakeSurfaceFromTable(SurfaceTable* table, const char* name);
void SetSurfaceTableCurrent(SurfaceTable* table, const char* name);
PropertyHolder* GetSurfaceTableOwner(const SurfaceTable* table);
void BinSaveSurfaceTable(const SurfaceTable* table);
// Reads a table against the template: stored surfaces the template declares come with its
// functions, others are read and dropped, and declared ones the stored table lacks are copies of
// the template's. Without template every stored surface is taken. Null for a count of 0 or less,
// or for a count the bytes left cannot hold.
SurfaceTable* BinLoadSurfaceTable(const SurfaceTable* templ);

// Each entry in the table's order: fn (name, entry). The table is not changed meanwhile.
template <class Fn> void ForEachSurfaceEntry(const SurfaceTable* table, Fn fn)
{
    if (!table) return;
    for (const auto& [name, entry] : table->entries) fn(name.c_str(), entry);
}

// ---- The property `Surfaces` ----
// A holder is an object when its class field is set, else a class record.
void CopySurfacesProp(PropertyHolder* holder, intptr_t* cell);
void FreeSurfacesProp(PropertyHolder* holder, intptr_t value);
void SaveSurfacesProp(PropertyHolder* holder, intptr_t value);
void LoadSurfacesProp(PropertyHolder* holder, intptr_t* cell);
void RegisterSurfaceTableOwner(PropertyHolder* holder, const SurfaceTable* table);
void UnregisterSurfaceTableOwner(PropertyHolder* holder, const SurfaceTable* table);
// The four methods on the property symbol (the custom symbols' registration calls it).
void RegisterSurfacesPropMethods();
// Puts a copy of the table as the holder's own surfaces. The table's methods are registered
// first: without its copy method the holder would keep the very table the caller frees.
void PutSurfacesCopy(PropertyHolder* holder, SurfaceTable* table);

// The holder's table with its class fall-back, or null (nothing reported).
SurfaceTable* GetHolderSurfaces(const PropertyHolder* holder);
// The holder's table, made its own first when it is only its class's.
SurfaceTable* GetOwnSurfaces(PropertyHolder* holder);

// Surface lookup and application: 2D colours, 3D materials and mappings, look keys, the Edit
// menu's entries.
#include "kernel/custom/surface/surfacelook.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/popup.h"

// Turns a named surface of an object or class into a 2D colour, calls that put a material and
// mapping on a 3D primitive, or a key text. The common path goes from the holder to its surface
// table, to the record of that name, and then to a switch on the record's type. State colours come
// from the table database through a small cache that is checked against the database's generation.
// The 3D and dialog work goes through hooks registered from outside, and each hook is tested
// before it is called. The default surface table, the key ids and the state colour cache live for
// the run in file-level variables.
ZR_SOURCE_NAME("kernel/custom/surface/surfacelook");

namespace {

// Rows are found by state name; the columns read here are r, g, b, explanation and isTexture.
constexpr const char* kStateTable = "SurfaceStateColor";

Surface3DHooks g3D {};
SurfaceDialogHooks gDialogs {};
SurfaceTable* gDefaultTable = nullptr;

// The key texts met this run, by text and by id; found by a view of the text, so that a lookup
// makes no string.
struct KeyHash {
    using is_transparent = void;
    // Stored strings and searched views go through the same hash, so equal texts land in the same
    // bucket. The transparent tag here and equal_to<> in the map are both needed for find to
    // accept a view.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};
// An id is the index of its text in texts, so both containers must grow together and no entry may
// be removed singly.
struct SurfaceKeys {
    std::vector<std::string> texts;
    std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> ids;
};

// Texts and numbers written one after the other into a buffer, cut at its end as the formatted
// printing would cut them; keys are made for every lookup, so without parsing a format.
class KeyText {
public:
    // The size must be at least 1, since the terminator is written at once.
    KeyText(char* buffer, size_t size) : buffer_(buffer), size_(size) { buffer_[0] = 0; }
    KeyText& operator<<(const char* text)
    {
        // One byte stays reserved for the terminator: a buffer of 4 takes 3 characters. Null is
        // written as an empty text.
        for (const char* c = text ? text : ""; *c && length_ + 1 < size_; ++c)
            buffer_[length_++] = *c;
        buffer_[length_] = 0;
        return *this;
    }
    KeyText& operator<<(int value)
    {
        char digits[16];
        // The longest int, -2147483648, takes 11 characters, so it fits with room to spare.
        // to_chars writes no terminator, hence the byte held back.
        auto end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
        *end = 0;
        return *this << digits;
    }
    size_t length() const { return length_; }

private:
    char* buffer_;
    size_t size_;
    size_t length_ = 0;
};
SurfaceKeys* gKeys = nullptr;

rgb DefaultColour() { return MakeRgbKind(RgbKindNone); }

// The table the holder shows: its own or its class's; a holder without the property is reported
// as any property lookup reports it.
SurfaceTable* TableOf(const PropertyHolder* holder)
{
    if (!holder) return nullptr;
    if (!HasProp(holder, &zcs::Surfaces)) {
        GetObjProp(holder, &zcs::Surfaces);
        return nullptr;
    }
    return GetHolderSurfaces(holder);
}

// Null covers a missing record, state or name alike. The record's type is not looked at, so
// callers test it first.
const char* StateName(const SurfaceRecord* s)
{
    return s && s->state && s->state->name ? s->state->name : nullptr;
}

// The holder matters only for a state, whose colour depends on the package searched. A texture
// shows the colour stored with it, or index colour 1 without one; an external material has no 2D
// colour of its own.
rgb ColourOf(const PropertyHolder* holder, const SurfaceRecord* s)
{
    if (!s) return DefaultColour();
    switch (s->type) {
    case kSurfaceRgb:
        return s->color ? s->color->colour : DefaultColour();
    case kSurfaceState:
        return StateName(s) ? GetHolderStateColor(holder, StateName(s)) : DefaultColour();
    case kSurfaceTexture:
        return s->color ? s->color->colour : GetIndexColor(1);
    default:
        return DefaultColour();
    }
}

// The package of the first of (the holder's package and its ancestors, StdCommon) whose table
// holds the state; null when none does.
const char* StatePkg(const PropertyHolder* holder, const char* stateName, bool stdCommon = true)
{
    if (!stateName) return nullptr;
    // The holder's side is asked first, so a row there hides a StdCommon row of the same name.
    if (const char* pkg = GetHolderPkgName(holder))
        if (const char* found = FindTuplePkg(pkg, kStateTable, stateName)) return found;
    return stdCommon ? FindTuplePkg("StdCommon", kStateTable, stateName) : nullptr;
}

void PutNamedState(SurfacePrim primitive, const char* name)
{
    // The package is fixed to "ZR" here, whatever package the holder's 2D colour comes from.
    if (g3D.putState) g3D.putState(primitive, "ZR", name, 1);
}

void PutPlain(SurfacePrim primitive, rgb colour)
{
    if (g3D.putPlainColour) g3D.putPlainColour(primitive, colour);
}

void ApplyTexture(SurfacePrim primitive, const SurfaceRecord* s)
{
    const char* name = s->texture ? s->texture->name : nullptr;
    if (!name || !*name) {
        PutNamedState(primitive, "PanelGrey");
        return;
    }
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, name);
    // The file must exist with some content and have a known extension. A name ending in ".png"
    // gives 0 and so the grey panel state, as does a missing file.
    const int32_t kind = GetFileSize(expanded) > 0 ? TextureImageKind(name) : 0;
    if (kind == 0) {
        PutNamedState(primitive, "PanelGrey");
        return;
    }
    if (g3D.putTexture) g3D.putTexture(primitive, expanded);
}

void Triple(char* out, size_t size, const FloatTriple& t)
{
    // For example (1,0,0.5). %g keeps six significant digits, so smaller differences do not show
    // in a key.
    mSafeSPrintfN(out, size, "(%g,%g,%g)", static_cast<double>(t.x), static_cast<double>(t.y),
                  static_cast<double>(t.z));
}

// The type's row of the key table, without the texture-space part.
void TypeKey(const SurfaceRecord* s, char* buffer)
{
    const size_t size = kSurfaceKeySize;
    const SurfaceColor* c = s ? s->color : nullptr;
    switch (s ? s->type : 0) {
    case kSurfaceRgb:
        if (c) {
            // The names are part of the key, so two records with the same red, green and blue but
            // different defined names have different looks.
            KeyText(buffer, size) << "RGB_" << c->name << "_" << c->transparency << "_"
                                  << c->reflectance << "_" << c->displacement << "_" << c->category
                                  << "_" << c->definedName << "_" << GetRgbRed(c->colour) << "_"
                                  << GetRgbGreen(c->colour) << "_" << GetRgbBlue(c->colour);
            return;
        }
        break;
    case kSurfaceState:
        if (StateName(s)) {
            KeyText(buffer, size) << "State_" << StateName(s);
            return;
        }
        break;
    case kSurfaceTexture:
        if (s->texture && s->texture->name) {
            mSafeSPrintfN(buffer, size, "TEXTURE_%s", s->texture->name);
            return;
        }
        break;
    case kSurfaceExternal:
        if (s->external) {
            mSafeSPrintfN(buffer, size, "State_%s_%s",
                          s->external->source ? s->external->source : "",
                          s->external->material ? s->external->material : "");
            return;
        }
        break;
    default:
        break;
    }
    mSafeSPrintfN(buffer, size, "%s", "None");
}

// True exactly where TypeKey writes something other than "None"; the two switches must be changed
// together. SurfaceEquals relies on this so that two incomplete records do not count as equal.
bool HasTypePart(const SurfaceRecord* s)
{
    switch (s->type) {
    case kSurfaceRgb:
        return s->color != nullptr;
    case kSurfaceState:
        return StateName(s) != nullptr;
    case kSurfaceTexture:
        return s->texture && s->texture->name;
    case kSurfaceExternal:
        return s->external != nullptr;
    default:
        return false;
    }
}

const char* HolderClassName(const PropertyHolder* holder)
{
    if (!holder) return "";
    // A holder without a klass is itself a class record, which is what makes the cast valid in
    // both cases.
    const auto* klass = static_cast<const ClassRecordHead*>(holder->klass ? holder->klass : holder);
    return klass->name ? klass->name : "";
}

void RunSurfaceEntry()
{
    // Tested when the entry is chosen, since OpenSurfaceDialog does not test it itself.
    if (IsInputBlocked()) return;
    OpenSurfaceDialog();
}

void RunDefaultColorEntry()
{
    if (IsInputBlocked()) return;
    OpenDefaultColorDialog();
}

}  // namespace

void SetSurface3DHooks(const Surface3DHooks& hooks) { g3D = hooks; }
const Surface3DHooks& GetSurface3DHooks() { return g3D; }
void SetSurfaceDialogHooks(const SurfaceDialogHooks& hooks) { gDialogs = hooks; }

// ---- 2D colours ----

rgb GetSurfaceRGB(const PropertyHolder* holder, const char* surfaceName)
{
    // Unlike ApplySurface, this does not turn to the default surface table when the holder has
    // none.
    return ColourOf(holder, GetSurface(TableOf(holder), surfaceName));
}

// Without a holder, a state's colour is searched in StdCommon only.
rgb GetSurfaceRecordRGB(const SurfaceRecord* surface) { return ColourOf(nullptr, surface); }

const char* GetHolderPkgName(const PropertyHolder* holder)
{
    if (!holder) return nullptr;
    const auto* klass = static_cast<const ClassRecord*>(holder->klass ? holder->klass : holder);
    return klass->pkgName;
}

namespace {

rgb LookUpStateColour(const PropertyHolder* holder, const char* stateName)
{
    // The package is settled once, so the three components come from one and the same row.
    const char* pkg = StatePkg(holder, stateName);
    if (!pkg) return DefaultColour();
    return MakeRgb(GetTupleINT(pkg, kStateTable, stateName, "r"),
                   GetTupleINT(pkg, kStateTable, stateName, "g"),
                   GetTupleINT(pkg, kStateTable, stateName, "b"));
}

// The answers by package and state, kept while the table database stays as it is: every draw
// of a part in a material asks, and the database answers with some ten lookups by text.
struct StateColourSlot {
    uint32_t generation = 0;  // the database's when filled; 0 for none
    // Tells a null package name from an empty one, as both are stored as "" in pkg.
    bool hasPkg;
    char pkg[32];
    char state[48];
    rgb colour;
};
// The count must stay a power of two and match the mask in GetHolderStateColor. Each key has one
// possible slot, and a newcomer overwrites what was there.
StateColourSlot gStateColours[64];

// Adds the text to the hash and answers its length.
size_t HashIn(uint32_t& h, const char* text)
{
    size_t n = 0;
    for (; text[n]; ++n) h = (h ^ static_cast<unsigned char>(text[n])) * 16777619u;
    // Mixes in an end mark, so that "ab" followed by "c" does not hash like "a" followed by "bc".
    h = (h ^ 0xffu) * 16777619u;
    return n;
}

bool Same(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace

// The cache key is the package and the state, not the holder, so all classes of a package share an
// answer. A slot counts as a hit only if the generation and both full texts agree; the hash merely
// picks the slot.
rgb GetHolderStateColor(const PropertyHolder* holder, const char* stateName)
{
    if (!stateName) return DefaultColour();
    const char* pkg = GetHolderPkgName(holder);
    const char* from = pkg ? pkg : "";
    uint32_t h = 2166136261u;
    // The terminator is counted, so "ZR" takes 3 bytes; the size test and the copies below depend
    // on that.
    const size_t pkgBytes = HashIn(h, from) + 1;
    const size_t stateBytes = HashIn(h, stateName) + 1;
    StateColourSlot& slot = gStateColours[(h ^ (h >> 16)) & 63u];
    // Texts too long for a slot bypass the cache. Cutting them instead could make two long names
    // look the same.
    if (pkgBytes > sizeof slot.pkg || stateBytes > sizeof slot.state)
        return LookUpStateColour(holder, stateName);
    if (slot.generation == GetTableDbGeneration() && slot.hasPkg == (pkg != nullptr) &&
        Same(slot.pkg, from) && Same(slot.state, stateName))
        return slot.colour;
    // A state found nowhere is kept too, with the default colour, so repeated misses cost no new
    // search until the generation changes.
    const rgb colour = LookUpStateColour(holder, stateName);
    // Taken after the lookup: asking may have read a package's tables.
    slot.generation = GetTableDbGeneration();
    slot.hasPkg = pkg != nullptr;
    std::memcpy(slot.pkg, from, pkgBytes);
    std::memcpy(slot.state, stateName, stateBytes);
    slot.colour = colour;
    return colour;
}

rgb GetSurfaceStateColor(const char* stateName) { return GetHolderStateColor(nullptr, stateName); }

const char* GetSurfaceStateExplanation(const PropertyHolder* holder, const char* stateName)
{
    if (!stateName) return "";
    // Only a holder with a klass starts from its own package; null and a holder without a klass
    // start from "ZR". StdCommon comes second in both cases.
    const char* from = holder && holder->klass ? GetHolderPkgName(holder) : "ZR";
    const char* pkg = from ? FindTuplePkg(from, kStateTable, stateName) : nullptr;
    if (!pkg) pkg = FindTuplePkg("StdCommon", kStateTable, stateName);
    if (!pkg) return "";
    const char* text = GetTupleSTR(pkg, kStateTable, stateName, "explanation");
    return text ? text : "";
}

int32_t IsStateTexture(const PropertyHolder* holder, const char* stateName)
{
    if (!holder || !stateName) return 0;
    // The row that gives the state its colour gives its texture too: a wood of the standard
    // package's table on a product is a texture that scales, as it is on a wall.
    const char* pkg = StatePkg(holder, stateName);
    return pkg ? (GetTupleINT(pkg, kStateTable, stateName, "isTexture") ? 1 : 0) : 0;
}

// ---- 3D ----

int32_t TextureImageKind(const char* fileName)
{
    // The whole tail is compared, so "wood.tiff" does not match ".tif" and each spelling needs its
    // own row.
    static const struct {
        const char* extension;
        int32_t kind;
    } kKinds[] = {{".tga", 1}, {".lwi", 2}, {".tif", 3}, {".tiff", 3},
                  {".dib", 4}, {".bmp", 4}, {".jpg", 5}, {".jpeg", 5}};
    if (!fileName) return 0;
    for (const auto& k : kKinds)
        if (HasTailEx(fileName, k.extension, 1)) return k.kind;
    return 0;
}

// The fallbacks differ by case. A null record or unknown type gets the state "White", an RGB or
// state record without its part gets the plain default colour, and a texture that cannot be used
// gets "PanelGrey". An external material is also put as the plain default colour.
void ApplySurfaceRecord(SurfacePrim primitive, const SurfaceRecord* s)
{
    if (!s) {
        PutNamedState(primitive, "White");
        return;
    }
    switch (s->type) {
    case kSurfaceRgb:
        // With a colour but no putColour hook nothing is applied; the default colour is only for a
        // record that has no colour.
        if (s->color && g3D.putColour)
            g3D.putColour(primitive, s->color->colour, s->color->transparency,
                          s->color->reflectance, s->color->displacement);
        else if (!s->color)
            PutPlain(primitive, DefaultColour());
        return;
    case kSurfaceState:
        if (StateName(s))
            PutNamedState(primitive, StateName(s));
        else
            PutPlain(primitive, DefaultColour());
        return;
    case kSurfaceTexture:
        ApplyTexture(primitive, s);
        return;
    case kSurfaceExternal:
        PutPlain(primitive, DefaultColour());
        return;
    default:
        PutNamedState(primitive, "White");
        return;
    }
}

void ApplySurface(const PropertyHolder* holder, SurfacePrim primitive, const char* surfaceName)
{
    SurfaceTable* table = TableOf(holder);
    // Only a missing table is replaced. A name absent from the holder's own table is not searched
    // in the default table.
    if (!table) table = GetDefaultSurfaceTable();
    if (!table) return;
    ApplySurfaceRecord(primitive, GetSurface(table, surfaceName));
}

// Puts only the mapping; the material comes from ApplySurface. Plain colours and states that are
// not textures are left alone. Without a holder IsStateTexture answers 0, so then only a texture
// file is mapped.
void ApplySurfaceTexture(const PropertyHolder* holder, SurfacePrim primitive,
                         const char* surfaceName, const TextureSpace* defaultSpace)
{
    SurfaceTable* table = TableOf(holder);
    if (!table) table = GetDefaultSurfaceTable();
    const SurfaceRecord* s = GetSurface(table, surfaceName);
    if (!s) return;
    const bool mapped = (s->type == kSurfaceState && IsStateTexture(holder, StateName(s))) ||
                        s->type == kSurfaceTexture;
    if (!mapped) return;
    // The record's space counts only when ownMapping is set; otherwise the caller's space is used,
    // and if that is null nothing is applied.
    const TextureSpace* space =
        s->textureSpace && s->textureSpace->ownMapping ? s->textureSpace : defaultSpace;
    if (space && space->kindName) ApplyTextureSpace(primitive, space->kindName, space);
}

void ApplySurfaceRecordTexture(SurfacePrim primitive, const SurfaceRecord* s)
{
    // There is no holder to look a state up with, so states are left out here even if they are
    // textures.
    if (!s || s->type != kSurfaceTexture) return;
    TextureSpace* defaultSpace = NewTextureSpace("local auto axis", 1);
    const TextureSpace* space =
        s->textureSpace && s->textureSpace->ownMapping ? s->textureSpace : defaultSpace;
    if (space->kindName) ApplyTextureSpace(primitive, space->kindName, space);
    // The temporary space goes as soon as the hook has returned, so a putTextureSpace hook must
    // read what it needs during the call and not keep the pointer.
    DeleteTextureSpace(&defaultSpace);
}

void ApplyTextureSpace(SurfacePrim primitive, const char* kindName, const TextureSpace* space)
{
    if (g3D.putTextureSpace && kindName && space) g3D.putTextureSpace(primitive, kindName, space);
}

SurfaceTable* GetDefaultSurfaceTable()
{
    // The module owns the table. A pointer obtained here is good until SetDefaultSurfaceTable or
    // FreeDefaultSurfaceTable is called.
    if (gDefaultTable) return gDefaultTable;
    gDefaultTable = NewSurfaceTable();
    const char* parts[][2] = {{"Floor", "Floor"}, {"Roof", "Ceiling"}};
    for (const auto& part : parts)
        PutStdSurface(gDefaultTable, NewSurface(part[0], part[1], kSurfaceState, 0, nullptr,
                                                NewSurfaceMaterialName("AntiqueWhite"), nullptr,
                                                NewTextureSpace("local auto axis", 0)));
    return gDefaultTable;
}

void SetDefaultSurfaceTable(const SurfaceTable* table)
{
    // Copied before the old table is deleted, so passing the current default table itself works.
    SurfaceTable* copy = CopySurfaceTable(table);
    DeleteSurfaceTable(gDefaultTable);
    gDefaultTable = copy;
}

void FreeDefaultSurfaceTable()
{
    DeleteSurfaceTable(gDefaultTable);
    // With the pointer cleared, the next GetDefaultSurfaceTable builds the initial table again.
    gDefaultTable = nullptr;
}

// ---- Keys ----

char* SurfaceRecordDescription(const SurfaceRecord* surface, char* buffer)
{
    // The order matters: TypeKey starts the text afresh, and TextureSpaceKey appends to what is
    // there.
    TypeKey(surface, buffer);
    if (surface && surface->textureSpace) TextureSpaceKey(surface->textureSpace, buffer);
    return buffer;
}

char* SurfaceDescription(const PropertyHolder* holder, const char* surfaceName, char* buffer)
{
    return SurfaceRecordDescription(GetSurface(TableOf(holder), surfaceName), buffer);
}

void TextureSpaceKey(const TextureSpace* space, char* buffer)
{
    if (!space) return;
    // Room is ample: %g gives at most 13 characters for a double, so a triple takes at most 43,
    // and two scales with three triples and four underscores take 159.
    char params[600];
    char a[200], b[200], c[200];
    // Only the fields of the space's own kind enter the key, so values left over from another kind
    // do not tell two looks apart. A local auto axis space named "local auto axis", with
    // ownMapping 1 and scale 2, adds "_TxtSpc_1_local auto axis_2".
    switch (TextureSpaceKindOf(space->kindName)) {
    case kTextureSpaceArbitraryPlane:
        Triple(a, sizeof a, space->arbOrigin);
        Triple(b, sizeof b, space->arbNormal);
        Triple(c, sizeof c, space->arbUp);
        mSafeSPrintf(params, "%g_%g_%s_%s_%s", space->arbScale, space->arbAspectRatio, a, b, c);
        break;
    case kTextureSpaceCylindrical:
        Triple(a, sizeof a, space->cylCentre);
        Triple(b, sizeof b, space->cylOrigin);
        Triple(c, sizeof c, space->cylAxis);
        mSafeSPrintf(params, "%g_%g_%s_%s_%s", space->cylScaleAround, space->cylScaleAlong, a, b,
                     c);
        break;
    case kTextureSpaceSpherical:
        Triple(a, sizeof a, space->sphCentre);
        Triple(b, sizeof b, space->sphOrigin);
        Triple(c, sizeof c, space->sphAxis);
        mSafeSPrintf(params, "%g_%g_%s_%s_%s", space->sphLatitudeScale, space->sphLongitudeScale, a,
                     b, c);
        break;
    case kTextureSpaceXPlane:
        mSafeSPrintf(params, "%g", space->xPlaneScale);
        break;
    case kTextureSpaceYPlane:
        mSafeSPrintf(params, "%g", space->yPlaneScale);
        break;
    case kTextureSpaceZPlane:
        mSafeSPrintf(params, "%g", space->zPlaneScale);
        break;
    case kTextureSpaceLocalAutoAxis:
        mSafeSPrintf(params, "%g", space->autoAxisScale);
        break;
    case kTextureSpaceUV:
        mSafeSPrintf(params, "%g_%g", space->uScale, space->vScale);
        break;
    default:
        mSafeSPrintf(params, "%s", "None");
        break;
    }
    char part[kSurfaceKeySize];
    mSafeSPrintf(part, "_TxtSpc_%d_%s_%s", space->ownMapping,
                 space->kindName ? space->kindName : "", params);
    mSafeStrCatN(buffer, kSurfaceKeySize, part);
}

// The class name is part of the key, not the object, so objects of one class with the same look
// for a surface share an id, and an object with a different look gets another.
int32_t SurfaceKeyId(const PropertyHolder* holder, const char* surfaceName)
{
    char description[kSurfaceKeySize];
    SurfaceDescription(holder, surfaceName, description);
    char key[kSurfaceKeySize];
    KeyText text(key, sizeof key);
    text << HolderClassName(holder) << "_" << surfaceName << "_" << description;
    if (!gKeys) gKeys = new SurfaceKeys;
    const std::string_view view(key, text.length());
    if (auto found = gKeys->ids.find(view); found != gKeys->ids.end()) return found->second;
    // Taken before the text is added, so ids run 0, 1, 2 and each is the index its text is about
    // to get.
    const auto id = static_cast<int32_t>(gKeys->texts.size());
    gKeys->ids.emplace(std::string(view), id);
    gKeys->texts.emplace_back(view);
    return id;
}

void FreeSurfaceKeys()
{
    // Numbering starts at 0 again afterwards, so ids handed out earlier must not be compared with
    // later ones.
    delete gKeys;
    gKeys = nullptr;
}

int32_t SurfaceEquals(const SurfaceRecord* a, const SurfaceRecord* b)
{
    // The types are compared first because keys alone can coincide: a state "Oak_Red" and an
    // external material with source "Oak" and material "Red" both give "State_Oak_Red".
    if (!a || !b || a->type != b->type || a->type < kSurfaceRgb || a->type > kSurfaceExternal)
        return 0;
    if (!HasTypePart(a) || !HasTypePart(b)) return 0;
    // A state's and a texture's key is their name behind a fixed word: names of a length the
    // key holds whole tell at once.
    const char* na = a->type == kSurfaceState     ? StateName(a)
                     : a->type == kSurfaceTexture ? a->texture->name
                                                  : nullptr;
    // The limit is 1000 characters and is tested on the first name only: if the second is longer,
    // the comparison already finds them different. Longer names, RGB and external records go on to
    // the full keys.
    if (na && std::strlen(na) < kSurfaceKeySize / 2)
        return std::strcmp(na, a->type == kSurfaceState ? StateName(b) : b->texture->name) == 0;
    char ka[kSurfaceKeySize], kb[kSurfaceKeySize];
    TypeKey(a, ka);
    TypeKey(b, kb);
    return std::strcmp(ka, kb) == 0 ? 1 : 0;
}

// ---- Menus ----

void AddSurfaceMenuItems(pseq* items)
{
    if (!items) return;
    Snapper* selected = GetSelectObj();
    // Settled when the items are made, from the selection at that moment. The default colour entry
    // needs no selection and is always enabled.
    const int enabled = selected && HasProp(selected, &zcs::Surfaces) ? 1 : 0;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "StdColorChangeMenuItem",
                                    GetRs("StdCommon", "StdColorChangeMenuItem"), "", "", enabled,
                                    0, 0, &RunSurfaceEntry, nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "DefaultColorMenuItem",
                                    GetRs("StdCommon", "DefaultColorMenuItem"), "", "", 1, 0, 0,
                                    &RunDefaultColorEntry, nullptr));
}

intptr_t OpenSurfaceDialog()
{
    // The hook runs before the popup callback, and the callback's result is what the caller gets,
    // with or without a hook.
    if (gDialogs.showSurface) gDialogs.showSurface();
    return RunPopupCallback("ZR", "Surface");
}

intptr_t OpenDefaultColorDialog()
{
    if (gDialogs.showDefaultColor) gDialogs.showDefaultColor();
    return RunPopupCallback("ZR", "DefaultColor");
}

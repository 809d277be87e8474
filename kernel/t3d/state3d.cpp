// Shared 3D states and the named material table.
#include "kernel/t3d/state3d.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/t3d/state3d");

namespace {

// Constructors by package and name. DeleteStateTables3D drops them, and InitStates3D brings back
// only the named table's.
StrHash2* gConstructors = nullptr;
// States already built, by package and name. This one holds the ordinary variants and
// gSeeThroughCache the see-through ones, so both can exist at once.
StrHash2* gNormal = nullptr;
StrHash2* gSeeThroughCache = nullptr;
// The set of states FindState3D has built and the tables own. FreeStates3D frees from this set,
// and IsSharedState3D looks here.
HashTable* gShared = nullptr;
// The program-wide switch. A state from FindState3D is see-through only when this is on and the
// caller asks for it.
int32_t gSeeThrough = 0;

// ---- The named material table ----

// One argument of a named state: on the colour ('c') or the reflectance ('r') shader, a colour
// ('C'), a float ('F') or a point ('P').
struct NamedArg {
    char shader;
    char kind;
    const char* name;
    // A colour or a point uses all three numbers; a float uses the first and leaves the others 0.
    double v[3];
};

// Plain rows are built from their shaders and arguments alone; the other two kinds need an image
// file and get their own branches in BuildNamed.
enum NamedKind {
    kPlainNamed,
    kWrappedBeech,
    kOldLogs
};

struct NamedState {
    const char* name;
    const char* colour;
    const char* reflectance;
    // Unfilled entries are zero, and the first one without a name ends the list. Gold fills all
    // twelve, so a longer row needs a larger array.
    NamedArg args[12];
    int32_t seeThrough;  // 0: the see-through variant keeps the transparency's own colour
    NamedKind kind;
};

#define RGB(r, g, b)                    \
    {                                   \
        'c', 'C', "colour", { r, g, b } \
    }
// A plain colour on a matte surface, by far the most common row; the 1 lets the see-through
// variant grey its transparency.
#define PLAIN(name, r, g, b)                                   \
    {                                                          \
        name, "plain", "matte", {RGB(r, g, b)}, 1, kPlainNamed \
    }
#define PLASTIC(name, r, g, b)                                   \
    {                                                            \
        name, "plain", "plastic", {RGB(r, g, b)}, 1, kPlainNamed \
    }
#define COL(name, r, g, b)          \
    {                               \
        'c', 'C', name, { r, g, b } \
    }
#define FLT(name, x)                \
    {                               \
        'c', 'F', name, { x, 0, 0 } \
    }
#define RCOL(name, r, g, b)         \
    {                               \
        'r', 'C', name, { r, g, b } \
    }
#define RFLT(name, x)               \
    {                               \
        'r', 'F', name, { x, 0, 0 } \
    }
#define AXIS                                        \
    {                                               \
        'c', 'P', "point on axis", { 0, -1.5, 0.5 } \
    }
// Two colours and a scale on the "simple wood" shader. These rows share one axis point, which AXIS
// supplies.
#define WOOD(name, lr, lg, lb, dr, dg, db, scale)                                       \
    {                                                                                   \
        name, "simple wood", "matte",                                                   \
            {COL("light wood colour", lr, lg, lb), COL("dark wood colour", dr, dg, db), \
             FLT("scale", scale), AXIS},                                                \
            1, kPlainNamed                                                              \
    }
// The numbers are given in the order of the arguments below, with three for each colour. For Pine,
// 0.05 is the pattern scale, 0.98, 0.89, 0.7 the wood colour, 0.97, 0.88, 0.69 the ring colour and
// 0.4 the ring width. A number left out or swapped moves the rest without any complaint about its
// meaning.
#define RINGED(name, shader, ps, wr, wg, wb, rr, rg, rb, rw, fi, fo, gn, gr, cr, cg, cb, fg, gs) \
    {                                                                                            \
        name, shader, "plastic",                                                                 \
            {FLT("pattern scale", ps),                                                           \
             COL("wood colour", wr, wg, wb),                                                     \
             COL("ring colour", rr, rg, rb),                                                     \
             FLT("ring width", rw),                                                              \
             FLT("ring fuzz in", fi),                                                            \
             FLT("ring fuzz out", fo),                                                           \
             FLT("gnarl", gn),                                                                   \
             FLT("grain", gr),                                                                   \
             COL("grain colour", cr, cg, cb),                                                    \
             FLT("ring fuzz grain", fg),                                                         \
             FLT("grain scale", gs)},                                                            \
            1, kPlainNamed                                                                       \
    }
// The extra arguments vary from glass to glass. One that is left out is not sent to the shader at
// all: GreenGlass, for instance, gives no transmission factor.
#define GLASS(name, r, g, b, ...)                                           \
    {                                                                       \
        name, "plain", "glass", {RGB(r, g, b), __VA_ARGS__}, 1, kPlainNamed \
    }
#define SPEC(x) RFLT("specular factor", x)
#define TRANS(x) RFLT("transmission factor", x)
#define MIRROR(x) RFLT("mirror factor", x)
#define ROUGH(x) RFLT("roughness", x)
#define REFR(x) RFLT("refraction", x)

// A row's position is its identity: the constructor with the same index builds it, so rows and
// constructors stay in step by themselves. Names must be unique, since NamedByName stops at the
// first match and the constructor table is keyed by name.
const NamedState kNamed[] = {
    PLAIN("PanelGrey", 0.85, 0.87, 0.875),
    PLAIN("White", 0.95, 0.95, 0.95),
    PLAIN("AntiqueWhite", 0.98, 0.92, 0.84),
    PLAIN("LightGrey", 0.8, 0.8, 0.8),
    PLAIN("Grey", 0.5, 0.5, 0.5),
    PLAIN("DarkGrey", 0.3, 0.3, 0.3),
    PLAIN("PastelYellow", 1, 0.55, 0.24),
    PLAIN("LwYellow", 1, 1, 0),
    PLAIN("MatteGreen", 0.165, 0.24, 0.165),
    PLAIN("SpringGreen", 0, 1, 0.5),
    PLAIN("Black", 0.1, 0.1, 0.1),
    PLAIN("PastelBlue", 0.35, 0.35, 0.7),
    PLAIN("MatteBlue", 0.2, 0.2, 0.4),
    PLAIN("PastelGreen", 0.35, 0.7, 0.35),
    PLAIN("PastelRed", 0.7, 0.35, 0.35),
    PLAIN("LwTomato", 1, 0.39, 0.28),
    PLAIN("Brown", 0.8667, 0.5059, 0.1216),
    PLAIN("DarkBrown", 0.52002, 0.30354, 0.07296),
    PLAIN("LwBrown", 0.65, 0.16, 0.16),
    PLAIN("LwRosyBrown", 0.74, 0.56, 0.56),
    PLAIN("LwSaddleBrown", 0.55, 0.27, 0.27),
    PLAIN("LwSandyBrown", 0.96, 0.64, 0.38),
    PLAIN("FlowerGreen", 0.5, 0.68, 0.1),
    PLAIN("DarkFlowerGreen", 0.04921, 0.3472, 0.05467),
    PLAIN("LightFlowerGreen", 0.08436, 0.5952, 0.09372),
    {"AppleRed",
     "simple wood",
     "matte",
     {COL("light wood colour", 0.7, 0.8, 0.1), COL("dark wood colour", 0.9, 0.3, 0.1),
      FLT("scale", 0.08), FLT("noise", 0.1)},
     1,
     kPlainNamed},
    {"SimpleWood",
     "simple wood",
     "matte",
     {COL("light wood colour", 0.848, 0.81832, 0.6784),
      COL("dark wood colour", 0.83104, 0.7208, 0.44944), FLT("scale", 0.0005), FLT("noise", 0.3)},
     1,
     kPlainNamed},
    {"VarnishedWood",
     "simple wood",
     "phong",
     {COL("light wood colour", 0.664, 0.5638688, 0.467456),
      COL("dark wood colour", 0.65072, 0.496672, 0.3096896), FLT("scale", 0.0005),
      FLT("noise", 0.3), SPEC(1), RFLT("exponent", 18),
      RCOL("specular colour", 0.65072, 0.496672, 0.3096896)},
     1,
     kPlainNamed},
    PLAIN("FiberBoard", 0.4, 0.25, 0.2),
    {"WrappedBeech", "wrapped image", "matte", {}, 1, kWrappedBeech},
    WOOD("Beech", 0.9, 0.65, 0.45, 0.88, 0.63, 0.43, 0.04),
    WOOD("BrownBeech", 0.85, 0.55, 0.35, 0.83, 0.53, 0.33, 0.04),
    WOOD("MahognyBeech", 0.32, 0.06, 0.017, 0.3, 0.04, 0.01, 0.04),
    WOOD("Birch", 0.92, 0.84, 0.69, 0.94, 0.86, 0.71, 0.1),
    WOOD("WhiteBirch", 0.9, 0.9, 0.9, 0.9, 0.88, 0.75, 0.1),
    WOOD("LightGreyBirch", 0.35, 0.25, 0.3, 0.3, 0.2, 0.25, 0.02),
    WOOD("GreyBirch", 0.25, 0.15, 0.2, 0.2, 0.1, 0.15, 0.02),
    WOOD("BrownBirch", 0.7, 0.24, 0.08, 0.6, 0.17, 0.05, 0.02),
    WOOD("MahognyBirch", 0.35, 0.07, 0.017, 0.31, 0.05, 0.01, 0.02),
    WOOD("BlackBirch", 0.025, 0.015, 0.02, 0.02, 0.01, 0.015, 0.02),
    RINGED("Pine", "wood", 0.05, 0.98, 0.89, 0.7, 0.97, 0.88, 0.69, 0.4, 1, 0.3, 0.07, 0.4, 0.92,
           0.8, 0.5, 0.1, 0.1),
    RINGED("Spruce", "wood", 0.05, 0.98, 0.91, 0.83, 0.96, 0.88, 0.79, 0.08, 0.6, 0.4, 0.05, 0.4,
           0.92, 0.8, 0.5, 0.1, 0.15),
    RINGED("Oak", "oak", 0.03, 0.57, 0.29, 0.12, 0.56, 0.28, 0.11, 0.4, 0.8, 0.04, 0.3, 0.3, 0.3,
           0.18, 0.06, 0.5, 0.3),
    PLASTIC("BlackPlastic", 0.025, 0.025, 0.025),
    PLASTIC("WhitePlastic", 0.9, 0.9, 0.9),
    {"ChinaBlue",
     "wrapped polka",
     "phong",
     {COL("spot colour", 0.4, 0.4, 0.8), SPEC(1)},
     1,
     kPlainNamed},
    {"Brick", "wrapped brick", "matte", {FLT("scale", 0.1)}, 1, kPlainNamed},
    PLAIN("Concrete", 0.7, 0.7, 0.8),
    {"OldLogs", "wrapped image", "matte", {}, 1, kOldLogs},
    GLASS("Vitrine", 0.8, 0.8, 0.88, SPEC(0.7), TRANS(0.8), MIRROR(0.38), ROUGH(0.06), REFR(1.05)),
    GLASS("Glass", 0.64, 0.67, 0.69, SPEC(0.6), TRANS(0.9), MIRROR(0.4), ROUGH(0.1), REFR(1.05)),
    GLASS("DarkGlass", 0.64, 0.67, 0.69, SPEC(0.6), TRANS(0.6), MIRROR(0.4), ROUGH(0.1),
          REFR(1.462)),
    {"MilkGlass",
     "plain",
     "glass",
     {RGB(1, 1, 1), SPEC(1), TRANS(1), MIRROR(0), ROUGH(1), REFR(1)},
     0,
     kPlainNamed},
    GLASS("GreenGlass", 0.1, 1, 0.1, SPEC(0.6), MIRROR(0.2), ROUGH(0.1), REFR(1.05)),
    GLASS("LightGreenGlass", 0.95, 1, 0.95, SPEC(0.05), TRANS(1), MIRROR(0.2), ROUGH(0.2),
          REFR(1.05)),
    GLASS("BlueGlass", 0.2, 0.2, 1, SPEC(0.6), MIRROR(0.2), ROUGH(0.1), REFR(1.05)),
    GLASS("RedGlass", 1, 0.2, 0.2, SPEC(0.6), MIRROR(0.2), ROUGH(0.1), REFR(1.05)),
    GLASS("SlightlyMirroredGlass", 0.75, 0.75, 0.75, SPEC(0.5), TRANS(0.95), MIRROR(0.15),
          ROUGH(0.1), REFR(1.05)),
    GLASS("HighlyMirroredGlass", 0.64, 0.67, 0.69, SPEC(0.6), TRANS(0.9), MIRROR(0.6), ROUGH(0.1),
          REFR(1.05)),
    GLASS("HeavilySootedGlass", 0.64, 0.67, 0.69, SPEC(0.6), TRANS(0.5), MIRROR(0.2), ROUGH(0.1),
          REFR(1.05)),
    GLASS("SlightlySootedGlass", 0.64, 0.67, 0.69, SPEC(0.6), TRANS(0.7), MIRROR(0.3), ROUGH(0.1),
          REFR(1.05)),
    {"Aluminium",
     "plain",
     "metal",
     {RGB(0.9, 0.922, 0.924), ROUGH(0.4), SPEC(0.8), RFLT("ambient factor", 0.1)},
     1,
     kPlainNamed},
    {"RawSteel",
     "plain",
     "metal",
     {RGB(0.81, 0.8298, 0.8316), ROUGH(0.14), SPEC(1), RFLT("ambient factor", 0.1)},
     1,
     kPlainNamed},
    {"Steel",
     "plain",
     "metal",
     {RGB(0.81, 0.8298, 0.8316), ROUGH(0.05), SPEC(1), RFLT("ambient factor", 0.1)},
     1,
     kPlainNamed},
    {"Chrome", "plain", "chrome 2D", {ROUGH(0.04), SPEC(1)}, 1, kPlainNamed},
    {"Gold",
     "plain",
     "conductor",
     {RGB(0.95, 0.7, 0.39), RFLT("ambient factor", 0.02), RFLT("diffuse factor", 0.7), SPEC(0.3),
      MIRROR(0), ROUGH(0.1), RFLT("refraction red", 0.186), RFLT("refraction green", 0.59),
      RFLT("refraction blue", 1.518), RFLT("absorption red", 3.756),
      RFLT("absorption green", 2.297), RFLT("absorption blue", 1.897)},
     1,
     kPlainNamed},
    {"Mirror",
     "plain",
     "mirror",
     {RGB(0.85, 0.87, 0.875), RFLT("ambient factor", 0.01)},
     1,
     kPlainNamed},
};

#undef RGB
#undef PLAIN
#undef PLASTIC
#undef COL
#undef FLT
#undef RCOL
#undef RFLT
#undef AXIS
#undef WOOD
#undef RINGED
#undef GLASS
#undef SPEC
#undef TRANS
#undef MIRROR
#undef ROUGH
#undef REFR

constexpr int kNamedCount = int(sizeof kNamed / sizeof kNamed[0]);
// Adding or removing a row stops the build here until the number is changed too.
static_assert(kNamedCount == 67, "the kernel names 67 states");

// The transparency shader is chosen when the state is built, so turning the switch later does not
// alter a state that already exists.
const char* Transparency(int32_t mode) { return mode == 1 && gSeeThrough ? "plain" : "none"; }

// The LightWorks home folder when it names a file that is no folder (the kit home is missing).
bool LwHomeIsAFile()
{
    const char* home = GetLwHomeDir();
    return home && IsDirectory(home) == 0;
}

// Declared ahead because NamedByName and BuildNamed call each other. The recursion ends at once:
// the only names asked for, SimpleWood and PanelGrey, are plain rows.
State3D* BuildNamed(int index, int32_t mode);

// Builds a new state from the table without asking the caches, so each call makes another one. An
// unknown name gives null.
State3D* NamedByName(const char* name, int32_t mode)
{
    for (int i = 0; i < kNamedCount; ++i)
        if (std::strcmp(kNamed[i].name, name) == 0) return BuildNamed(i, mode);
    return nullptr;
}

// Turns one row of the table into a new state: the shaders first, then the arguments, then the
// see-through colour. The caller gets a state that is not yet shared; FindState3D does the naming
// and caching.
State3D* BuildNamed(int index, int32_t mode)
{
    const NamedState& n = kNamed[index];
    // NewImageState3D does the whole work for this row, with its own see-through colour and its
    // own fallback to PanelGrey, so the row's shaders and arguments are not read.
    if (n.kind == kOldLogs) return NewImageState3D(mode, 1, "floors/floorbd2.lwi");
    // Without the image folder the beech is drawn as simple wood. FindState3D still names the
    // result "WrappedBeech", so callers do not see the change in the name.
    if (n.kind == kWrappedBeech && LwHomeIsAFile()) return NamedByName("SimpleWood", mode);
    State3D* state = NewMaterial3D(n.colour, Transparency(mode), n.reflectance, "none");
    if (n.kind == kWrappedBeech) {
        char file[260];
        mSafeSPrintf(file, "%s/textures/wood/beech.lwi", GetLwHomeDir());
        PutColourArgString3D(state, "file name", file);
    }
    // Letters in the row choose the setter. On the reflectance shader anything but a colour is
    // sent as a float, so a point there would lose two of its numbers; the table has points on the
    // colour shader only.
    for (const NamedArg& a : n.args) {
        if (!a.name) break;
        if (a.shader == 'r') {
            if (a.kind == 'C')
                PutReflectanceArgColour3D(state, a.name, a.v[0], a.v[1], a.v[2]);
            else
                PutReflectanceArgFloat3D(state, a.name, a.v[0]);
        } else if (a.kind == 'C') {
            PutColourArgColour3D(state, a.name, a.v[0], a.v[1], a.v[2]);
        } else if (a.kind == 'P') {
            PutColourArgPoint3D(state, a.name, a.v[0], a.v[1], a.v[2]);
        } else {
            PutColourArgFloat3D(state, a.name, a.v[0]);
        }
    }
    // MilkGlass is the one row with 0 here: its see-through variant keeps the colour that the
    // transparency shader starts with.
    if (n.seeThrough) ApplySeeThrough3D(mode, state);
    return state;
}

// A constructor receives the mode and nothing else, so the row number has to be part of the
// function itself. There is one instance for each row: NamedConstructor<0> builds PanelGrey, the
// first.
template <int I> State3D* NamedConstructor(int32_t mode) { return BuildNamed(I, mode); }

template <int... I>
constexpr std::array<State3DConstructor, sizeof...(I)>
MakeConstructors(std::integer_sequence<int, I...>)
{
    return {&NamedConstructor<I>...};
}

// Built from 0 to kNamedCount - 1, the order of kNamed, so one index serves both arrays in
// InitStates3D.
const auto kConstructors = MakeConstructors(std::make_integer_sequence<int, kNamedCount>());

const char* const* NamedNames()
{
    // One static array, filled with the same pointers at each call. It belongs to this function
    // and must not be freed.
    static const char* names[kNamedCount];
    for (int i = 0; i < kNamedCount; ++i) names[i] = kNamed[i].name;
    return names;
}

// Creates only what is missing, so it can be called at any entry and also brings the tables back
// after DeleteStateTables3D. The constructors are not refilled here; that takes InitStates3D.
void MakeTables()
{
    if (!gConstructors) gConstructors = NewStrHash2(4, 8);
    if (!gNormal) gNormal = NewStrHash2(4, 8);
    if (!gSeeThroughCache) gSeeThroughCache = NewStrHash2(4, 8);
    if (!gShared) gShared = NewHash(32);
}

}  // namespace

const char* const* GetNamedStates3D(int32_t* count)
{
    *count = kNamedCount;
    return NamedNames();
}

// Finds or builds the shared state of a name as seen from a package. The search starts in the
// package itself and climbs through its parents, so a nearer definition hides one of the same name
// further up. The state returned belongs to the tables and lasts until FreeStates3D; a caller must
// not free it or keep it across a reset. Null comes back for a null argument, an unknown name or a
// constructor that returns null.
State3D* FindState3D(const char* package, const char* name, int32_t flag)
{
    if (!package || !name) return nullptr;
    MakeTables();
    // Flag and switch are reduced to 0 or 1, and that picks the cache. Turning the switch
    // therefore needs no clearing: the next lookup simply uses the other cache.
    const int32_t mode = flag && gSeeThrough ? 1 : 0;
    StrHash2* cache = mode ? gSeeThroughCache : gNormal;
    const char* at = package;
    State3DConstructor constructor = nullptr;
    for (;;) {
        // At each level the cache is asked before the constructors, so a state is built once for
        // each mode and later lookups stop here.
        auto* cached = reinterpret_cast<State3D*>(GetStrHash2(cache, at, name));
        if (cached) return cached;
        constructor = reinterpret_cast<State3DConstructor>(GetStrHash2(gConstructors, at, name));
        if (constructor) break;
        const char* parent = GetRSPkgParent(at);
        if (!parent) {
            // No parent is left, so the name is unknown. Only developers are told; others just get
            // null.
            if (IsDeveloper()) ZR_ERROR("ERROR", "FindState3D: state %s not defined", name);
            return nullptr;
        }
        at = parent;
    }
    // The package's name may live in a table that the constructor changes: keep a copy.
    char* where = CopyStr(at);
    State3D* state = constructor(mode);
    if (!state) {
        ZR_ERROR("ERROR", "FindState3D: constructor returned nil: %s %s", where, name);
    } else {
        // The names are set here for all constructors alike, so a state built by a fallback still
        // bears the name and package under which it was found.
        ReplaceStr(&state->name, name);
        ReplaceStr(&state->package, where);
        // From here on IsSharedState3D answers 1 for the state, and FreeStates3D will free it.
        PutHashSet(gShared, intptr_t(state));
    }
    // Stored under the package that owns the constructor, not the one asked for, so all packages
    // below it share one state. A null is stored as well, but a lookup takes zero for no entry, so
    // the constructor is tried again next time.
    PutStrHash2(cache, where, name, intptr_t(state));
    std::free(where);
    return state;
}

void PutPrimState3D(Obj3D primitive, const char* package, const char* name, int32_t flag)
{
    PutPrimMaterial3D(primitive, FindState3D(package, name, flag));
}

// Can be called before InitStates3D, as the tables are made on demand. A reset deletes the
// constructors, and a package has to register its own again afterwards, for example from a
// function given to AddPostReset3D. A state already cached under the same name keeps being
// returned until FreeStates3D.
void PutState3DConstructor(const char* package, const char* name, State3DConstructor constructor)
{
    MakeTables();
    PutStrHash2(gConstructors, package, name, reinterpret_cast<intptr_t>(constructor));
}

// Tells states owned by the tables from those a caller made for itself, such as the RGB and
// texture states. Answers 0 for null and when no tables exist.
int32_t IsSharedState3D(const State3D* state)
{
    return gShared && state && IsInHashSet(gShared, intptr_t(state)) ? 1 : 0;
}

// Affects later lookups and new states only; primitives keep the states they were given.
void SetSeeThrough3D(int32_t flag) { gSeeThrough = flag; }

int32_t IsSeeThrough3D() { return gSeeThrough; }

void InitStates3D()
{
    MakeTables();
    for (int i = 0; i < kNamedCount; ++i)
        PutState3DConstructor("", kNamed[i].name, kConstructors[size_t(i)]);
}

// Frees every shared state but keeps the tables and the constructors, so the next FindState3D
// builds afresh. With no tables there is nothing to do, which makes repeated calls during a reset
// harmless.
void FreeStates3D()
{
    if (!gShared) return;
    // The states are listed in a second set first, because the shared set is emptied before any
    // state is freed. By then IsSharedState3D answers 0 for each of them and neither cache can
    // hand one out.
    HashTable* copy = NewHash(16);
    // The mask is the index of the last bucket, hence the <=.
    for (int b = 0; b <= gShared->mask; ++b)
        for (auto* e = static_cast<HashLink*>(gShared->buckets[b]); e; e = e->next)
            PutHashSet(copy, e->key);
    ClearHashSet(gShared);
    ClearStrHash2(gSeeThroughCache);
    ClearStrHash2(gNormal);
    for (int b = 0; b <= copy->mask; ++b)
        for (auto* e = static_cast<HashLink*>(copy->buckets[b]); e; e = e->next)
            FreeState3D(reinterpret_cast<State3D*>(e->key));
    DeleteHash(copy);
}

// Deletes the tables, not the states in them: FreeStates3D must have run before, or the states
// could no longer be reached.
void DeleteStateTables3D()
{
    if (gNormal) DeleteStrHash2(gNormal);
    if (gSeeThroughCache) DeleteStrHash2(gSeeThroughCache);
    if (gConstructors) DeleteStrHash2(gConstructors);
    if (gShared) DeleteHash(gShared);
    // Cleared so that MakeTables creates new tables and IsSharedState3D and FreeStates3D see that
    // there are none.
    gNormal = gSeeThroughCache = gConstructors = nullptr;
    gShared = nullptr;
}

// Makes a new state at each call. It enters neither the caches nor the shared set, so FreeStates3D
// does not free it.
State3D* NewRgbStateWith3D(int32_t red, int32_t green, int32_t blue, const char* transparency,
                           const char* reflectance, const char* displacement)
{
    State3D* state = NewMaterial3D("plain", transparency, reflectance, displacement);
    // Channels of 0 to 255 become 0 to 1: 255 gives 1 and 128 about 0.502.
    PutColourArgColour3D(state, "colour", red / 255.0, green / 255.0, blue / 255.0);
    // Channels up to 255 need at most 17 characters, as in "RGB 255, 255, 255", and the closing
    // zero.
    char name[30];
    mSafeSPrintf(name, "RGB %d, %d, %d", red, green, blue);
    ReplaceStr(&state->package, "");
    ReplaceStr(&state->name, name);
    return state;
}

// Follows the switch alone, as there is no mode to ask with. The transparency shader keeps its own
// colour, because ApplySeeThrough3D is not called.
State3D* NewRgbState3D(int32_t red, int32_t green, int32_t blue)
{
    return NewRgbStateWith3D(red, green, blue, gSeeThrough ? "plain" : "none", "matte", "none");
}

State3D* NewRgbWordState3D(rgb colour)
{
    return NewRgbState3D(GetRgbRed(colour), GetRgbGreen(colour), GetRgbBlue(colour));
}

State3D* NewRgbWordStateWith3D(rgb colour, const char* transparency, const char* reflectance,
                               const char* displacement)
{
    return NewRgbStateWith3D(GetRgbRed(colour), GetRgbGreen(colour), GetRgbBlue(colour),
                             transparency, reflectance, displacement);
}

// The image's name is passed on as given, with no folder put before it and no check of the kit's
// home; NewImageState3D does both. The result is not shared.
State3D* NewTextureState3D(int32_t mode, const char* imageFile)
{
    State3D* state =
        NewMaterial3D("wrapped image", mode && gSeeThrough ? "plain" : "none", "matte", "none");
    PutColourArgString3D(state, "file name", imageFile);
    // These two weaken the matte surface's factors; NewImageState3D leaves them at the shader's
    // own values.
    PutReflectanceArgFloat3D(state, "ambient factor", 0.1);
    PutReflectanceArgFloat3D(state, "diffuse factor", 0.7);
    ApplySeeThrough3D(mode, state);
    return state;
}

// An image wrapped on a matte surface. With inTextureFolder set the name is taken below the kit's
// texture folder: "floors/floorbd2.lwi" becomes "<home>/textures/floors/floorbd2.lwi". Otherwise
// it is used as it stands.
State3D* NewImageState3D(int32_t mode, int32_t inTextureFolder, const char* imageFile)
{
    // This test comes before inTextureFolder is looked at, so a bad home turns images from
    // elsewhere into PanelGrey too.
    if (LwHomeIsAFile()) return NamedByName("PanelGrey", mode);
    State3D* state =
        NewMaterial3D("wrapped image", mode && gSeeThrough ? "plain" : "none", "matte", "none");
    if (inTextureFolder) {
        char file[260];
        mSafeSPrintf(file, "%s/textures/%s", GetLwHomeDir(), imageFile);
        PutColourArgString3D(state, "file name", file);
    } else {
        PutColourArgString3D(state, "file name", imageFile);
    }
    ApplySeeThrough3D(mode, state);
    return state;
}

// Gives the transparency shader a middle grey, 0.5 in each channel. Mode 0 leaves the state
// untouched, so builders can call this for both variants.
void ApplySeeThrough3D(int32_t mode, State3D* state)
{
    if (mode) PutTransparencyArgColour3D(state, "colour", 0.5, 0.5, 0.5);
}

// lads.dll: our own rendering kit behind the LightWorks kit interface that the 3D kernel binds at
// run time. This header is the whole C interface: the typed value record, the status bits, the
// codes the kernel passes, the 112 entry points and the contents records that the export walks
// read. Everything is cdecl with undecorated names (lads.def); integers are 32-bit, handles are
// 32-bit ids in the kit's own tables (never pointers), so the i686 and x86_64 builds behave alike.
//
// Reference rules (what the kernel may rely on):
// - A Create answers a handle holding one reference; Destroy gives that reference back. An object
//   lives while anything holds it: a list holds its members, a material its shaders, a primitive
//   its material, transform and texture space, an instance its list.
// - LiMaterialGetShader, LiPrimitiveGetTextureSpace and LiPrimitiveGetTransform answer a new
//   reference, given back with LiShaderDestroy or LiTransformDestroy. LiPrimitiveGetMaterial does
//   not: the material stays the primitive's.
// - LiPrimitiveReferenceDestroy and LiShaderReferenceDestroy give back one reference of a list
//   (or of a single primitive or shader); their flag is accepted and changes nothing, so members
//   that their makers still hold survive.
// - LiZrTerminate ends every object: every handle made before it is invalid afterwards, and a
//   call with a stale handle answers a status, never a crash. Until LiInstallModules starts the
//   kit again every call answers LI_STATUS_NOT_INITIALISED (or 0 where a handle is the answer).
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define LADS_API extern "C"
#else
#define LADS_API
#endif

typedef uint32_t LtStatus;
typedef uint32_t LtHandle;  // 0: none or failure
typedef void (*LtFunc)(void);

// Status bits of LtStatus; 0 is success.
enum {
    LI_STATUS_OK = 0,
    LI_STATUS_FAIL = 0x00000002,
    LI_STATUS_MEMORY = 0x00000004,
    LI_STATUS_MATHS = 0x00000008,
    LI_STATUS_INVALID_CALL = 0x00000010,
    LI_STATUS_INTERNAL = 0x00000020,
    LI_STATUS_INTERRUPT = 0x00000040,
    LI_STATUS_NOT_INITIALISED = 0x00000080,
    LI_STATUS_UNSUPPORTED = 0x00000100,
    LI_STATUS_DEBUG = 0x10000000,
    LI_STATUS_WARNING = 0x20000000,
    LI_STATUS_ERROR = 0x40000000,
};

// The typed value: type code at 0, value from offset 8 (its first 4 or 8 bytes, or all 12 for
// three floats; pointers take the pointer's width).
typedef struct LiTypedValue {
    int32_t type;
    int32_t unused;
    union {
        int32_t integer;  // 1 integer, 2 natural number, 5 enumeration, 6 boolean, 39 mask
        uint32_t natural;
        float real;        // 3
        double dbl;        // 4
        float triple[3];   // 7 colour, 8 vector, 9 point
        const char* text;  // 10
        uint32_t handle;   // 11 kit handle or open kit file, 52 shader
        void* pointer;     // 11 buffers (tone curves), 14 vertex arrays
        LtFunc function;   // 22
    } value;
} LiTypedValue;

enum {
    LI_TYPE_INTEGER = 1,
    LI_TYPE_NATURAL = 2,
    LI_TYPE_FLOAT = 3,
    LI_TYPE_DOUBLE = 4,
    LI_TYPE_ENUM = 5,
    LI_TYPE_BOOLEAN = 6,
    LI_TYPE_COLOUR = 7,
    LI_TYPE_VECTOR = 8,
    LI_TYPE_POINT = 9,
    LI_TYPE_STRING = 10,
    LI_TYPE_HANDLE = 11,
    LI_TYPE_ARRAY = 14,  // address of an array of three floats per vertex
    LI_TYPE_FUNCTION = 22,
    LI_TYPE_MASK = 39,
    LI_TYPE_SHADER = 52,
};

// Shader classes.
enum {
    LI_SHADER_CLASS_COLOUR = 0x50001,
    LI_SHADER_CLASS_REFLECTANCE = 0x50002,
    LI_SHADER_CLASS_TRANSPARENCY = 0x50003,
    LI_SHADER_CLASS_DISPLACEMENT = 0x50004,
    LI_SHADER_CLASS_TEXTURE_SPACE = 0x50005,
    LI_SHADER_CLASS_FOREGROUND = 0x50006,
    LI_SHADER_CLASS_BACKGROUND = 0x50007,
    LI_SHADER_CLASS_LIGHT = 0x50008,
    LI_SHADER_CLASS_REFLECTANCE_USE = 0x50009,
    LI_SHADER_CLASS_FILTER = 0x5000A,
    LI_SHADER_CLASS_ALL = 0x5000B,
    LI_SHADER_CLASS_TONE = 0x5000C,
    LI_SHADER_CLASS_POSTPROCESS = 0x440001,
};

// Shader parameter enquiries (LiShaderParameterEnquire): a text in a type 10 value.
enum {
    LI_SHADER_ENQUIRE_RANGE = 0x9B000B,
    LI_SHADER_ENQUIRE_HINT = 0x9B000C
};

enum {
    LI_VIEW_CURRENT = 0,
    LI_PROJ_ORTHOGRAPHIC = 1,
    LI_PROJ_PERSPECTIVE = 2
};

// Callback kinds. The progress callback is LtStatus (*)(uint32_t flags, const LiTypedValue* data)
// with flags = module << 16 | process << 8 | report kind (2 start, 4 progress, 8 end).
enum {
    LI_CALL_PROGRESS = 0x1000C,
    LI_CALL_DRIVER_CHECK_INTERRUPT = 0x1A001A
};

// Controls (LiControlSet / LiControlGet); every other code answers LI_STATUS_UNSUPPORTED.
enum {
    LI_CONTROL_CREASE_ANGLE = 0x20006,  // double, degrees (LiVertexResetProperty)
    LI_CONTROL_CREASE_MASK = 0x20007,   // mask: 4 keeps creases when normals are reset
    LI_CONTROL_REFLECTION_REVERSES_VERTICES = 0x20008,  // boolean
    LI_CONTROL_RAYTRACE_LEVEL = 0xC0013,                // integer
    LI_CONTROL_FACET_REFINEMENT = 0xD0001,              // handle of a facet refinement
    LI_CONTROL_FACET_VIEW_DEPEND = 0xD0002,             // boolean
    LI_CONTROL_GEOMETRY_TOLERANCE = 0xD0005,            // double
    LI_CONTROL_HIDDEN_INPUT_MASK = 0x190001,            // mask
    LI_CONTROL_HIDDEN_EDGE_GEOMETRY = 0x190005,         // boolean
    LI_CONTROL_DRIVER_CLEAR = 0x1A000C,                 // boolean
    LI_CONTROL_DRIVER_FILE = 0x1A000D,                  // driver control: open kit file
    LI_CONTROL_DRIVER_COMPRESSION = 0x1A001C,           // driver control: enumeration
    LI_CONTROL_VRML_FILE = 0x430001,                    // open kit file
    LI_CONTROL_VRML_OUTPUT_TEXTURES = 0x430005,         // boolean
    LI_CONTROL_DRVJPG_QUALITY = 0x4F0001,               // driver control: integer
    LI_CONTROL_QTVR_OBJ_PAN_MIN = 0x500001,             // 0x500001 .. 0x500014: QuickTime VR movie
    LI_CONTROL_QTVR_OBJ_PAN_MAX = 0x500002,
    LI_CONTROL_QTVR_OBJ_PAN_INITIAL = 0x500003,
    LI_CONTROL_QTVR_OBJ_PAN_FRAMES = 0x500004,
    LI_CONTROL_QTVR_OBJ_TILT_MIN = 0x500005,
    LI_CONTROL_QTVR_OBJ_TILT_MAX = 0x500006,
    LI_CONTROL_QTVR_OBJ_TILT_INITIAL = 0x500007,
    LI_CONTROL_QTVR_OBJ_TILT_FRAMES = 0x500008,
    LI_CONTROL_QTVR_INFO = 0x500009,
    LI_CONTROL_QTVR_COPYRIGHT = 0x50000A,
    LI_CONTROL_QTVR_CREDITS = 0x50000B,
    LI_CONTROL_QTVR_EXECUTION_METHOD = 0x50000C,
    LI_CONTROL_QTVR_PNR_MOVIE_WIDTH = 0x50000D,
    LI_CONTROL_QTVR_PNR_MOVIE_HEIGHT = 0x50000E,
    LI_CONTROL_QTVR_PNR_SLIT_NUMBER = 0x50000F,
    LI_CONTROL_QTVR_MOVIE_FILE = 0x500011,
    LI_CONTROL_QTVR_PNR_WIDTH_SCALE = 0x500013,
    LI_CONTROL_QTVR_OBJ_FIXED_LIGHTS = 0x500014,
    // The interactive (OpenGL) renderer's look, as the window driver "lidrvwin" draws the
    // installed scene (the detail levels set them; every value is an enumeration):
    //   0x6F0002  4: hidden lines, black edges on white; 1: shaded as 0x6F0007 says;
    //             0: as 0x6F0005 says
    //   0x6F0005  with 0x6F0002 = 0: 4 the polygons' edges in their surfaces' colours
    //             (wireframe); anything else lit by the pixel, with pictures and patterns
    //   0x6F0007  with 0x6F0002 = 1: 1 one lit colour a facet (flat), 2 lit by the vertex
    //             (smooth); both in the surfaces' mean colours
    // The others of 0x6F0002 .. 0x6F0017 and 0x740001, 0x740002 are kept and change nothing.
    LI_CONTROL_GL_SURFACES = 0x6F0002,
    LI_CONTROL_GL_UNSHADED = 0x6F0005,
    LI_CONTROL_GL_SHADING = 0x6F0007,
    // Driver control of "lidrvwin" (our own number): the window it draws into, a type 11 value
    // with the window's handle in `pointer`; a null pointer lets go of the window. While
    // "lidrvwin" is the current driver with a window, LI_EXECUTE_GOURAUD draws the installed scene
    // there in the interactive look, at the window's size, and the driver puts the picture back
    // whenever the window is painted; other executions show their pictures there row by row.
    LI_CONTROL_DRIVER_WINDOW = 0x1A0100,
    LI_CONTROL_SCREEN_BUFFER_WIDTH = 0x450001,  // screen buffer control: natural number
    LI_CONTROL_SCREEN_BUFFER_HEIGHT = 0x450002,
};

// Execution modes of LiExecute.
enum {
    LI_EXECUTE_GOURAUD = 0xC0002,
    LI_EXECUTE_PHOTO_PREVIEW = 0x200001,
    LI_EXECUTE_PHOTO_FULL = 0x200002,
    LI_EXECUTE_RAYTRACE = 0x890001,
    LI_EXECUTE_HIDDEN_LINES = 0xA0001,
    LI_EXECUTE_HIDDEN_LINES_MASKED = 0x190001,
    LI_EXECUTE_VRML_OUTPUT = 0x430001,
    LI_EXECUTE_POSTPROCESS = 0x440002,
    LI_EXECUTE_QTVR_PANORAMA = 0x500001,
    LI_EXECUTE_QTVR_OBJECT = 0x500002,
    LI_EXECUTE_SKETCH = 0x820001,
};

// Facet refinement criteria. What they mean here (our tessellation):
// IMAGE_FLATNESS  double, pixels: largest chord deviation on screen (with view-dependent
//                 faceting on); 0 turns it off
// SILHO_FLATNESS  double: silhouette refinement; 0 off, 1 doubles the segments of curved surfaces
// MIN_PIXEL_AREA  double, pixels: no facet smaller on screen; 0 off
// MAX_ANGLE       double, degrees: largest turn of the normal between neighbouring facets
// MIN_SIZE        double, drawing units: no facet edge shorter; 0 off
// ASPECT_RATIO    double: longest facets of bands are cut when longer than this times their width
// MAX_LEVEL       integer: at most 4 * 2^level segments around a full turn
enum {
    LI_FACET_CRIT_IMAGE_FLATNESS = 0,
    LI_FACET_CRIT_SILHO_FLATNESS = 1,
    LI_FACET_CRIT_MIN_PIXEL_AREA = 2,
    LI_FACET_CRIT_MAX_ANGLE = 4,
    LI_FACET_CRIT_MIN_SIZE = 5,
    LI_FACET_CRIT_ASPECT_RATIO = 6,
    LI_FACET_CRIT_MAX_LEVEL = 8,
};

// Vertex properties: creation arrays (type 14, three floats per vertex) and vertex queries.
enum {
    LI_VERTEX_POSITION = 1025,
    LI_VERTEX_NORMAL = 1030,
    LI_VERTEX_TEXTURE = 1034
};

// Primitive types: the low four bits of LiPrimitiveGetFlags.
enum {
    LI_PRIM_TYPE_POLYGON = 1,
    LI_PRIM_TYPE_POLYLINE = 2,
    LI_PRIM_TYPE_MESH = 3,
    LI_PRIM_TYPE_GROUP = 9,      // an instance of a primitive list
    LI_PRIM_TYPE_INSTANCE = 10,  // an instance of one primitive
    LI_PRIM_TYPE_SURFACE = 12,   // patch, disk, sphere, cylinder, torus: faceted on demand
    LI_PRIM_TYPE_MASK = 0xF,
    LI_PRIM_FLAG_NORMALS = 0x10,     // the vertices carry normals
    LI_PRIM_FLAG_TEXTURE = 0x20,     // the vertices carry texture coordinates
    LI_PRIM_FLAG_FACETS = 0x40,      // LiPrimitiveCreateFacets has made its facets
    LI_PRIM_FLAG_TRIMMED = 0x80,     // linear trimming loops are set
    LI_PRIM_FLAG_TRIANGLES = 0x100,  // every polygon is a triangle
};

// Primitive properties (LiPrimitiveGetProperty) and polygon properties (LiPolygonGetProperty).
// What is written at the address: a pointer (pointer-wide) for 262, 266, 292 and 514, a 32-bit
// primitive handle for 286. A primitive without such contents gets a null pointer / 0 handle and
// the answer LI_STATUS_OK; an unknown code answers LI_STATUS_UNSUPPORTED and writes nothing.
enum {
    LI_PRIM_PROP_FIRST_POLYGON = 262,     // LiContentsPolygon*
    LI_PRIM_PROP_FIRST_VERTEX = 266,      // LiContentsVertex*
    LI_PRIM_PROP_FACETS = 286,            // LtHandle: the mesh made by LiPrimitiveCreateFacets
    LI_PRIM_PROP_MEMBERS = 292,           // LiContentsMember*: a group's or instance's member ring
    LI_POLY_PROP_FIRST_VERTEX_REF = 514,  // LiContentsVertexRef*
};

// Contents offsets (LiContentsFindOffset): the byte offset of the next link in a record.
enum {
    LI_CONTENTS_NEXT_POLYGON = 516,
    LI_CONTENTS_NEXT_VERTEX = 1026
};

// The contents records of a polygon, polyline or mesh primitive. Vertices, polygons, vertex
// references and members each form a ring that returns to its first element. The records live in
// the kit and stay valid until the primitive is changed (triangulated, its normals reset) or
// destroyed; vertices and polygons are found along the next links at the offsets that
// LiContentsFindOffset reports (never at offset 0), vertex references and members along `next`
// at offset 0.
typedef struct LiContentsVertex {
    uint32_t index;  // position in the ring, from 0
    uint32_t reserved;
    struct LiContentsVertex* next;  // offset LI_CONTENTS_NEXT_VERTEX
    float position[3];
    float normal[3];   // (0, 0, 0) when the primitive has no normals
    float texture[3];  // (0, 0, 0) when it has no texture coordinates
} LiContentsVertex;

typedef struct LiContentsVertexRef {
    struct LiContentsVertexRef* next;
    LiContentsVertex* vertex;
} LiContentsVertexRef;

typedef struct LiContentsPolygon {
    uint32_t index;                  // position in the ring, from 0
    uint32_t count;                  // vertex references in its ring
    struct LiContentsPolygon* next;  // offset LI_CONTENTS_NEXT_POLYGON
    LiContentsVertexRef* first;      // also its property 514
    float normal[3];                 // the plane's normal, by the vertices' order
} LiContentsPolygon;

typedef struct LiContentsMember {
    struct LiContentsMember* next;
    LtHandle primitive;  // 0 for a member destroyed since
} LiContentsMember;

// Start, end, journal, version and memory.
LADS_API void LiInstallModules(unsigned char flag);
LADS_API LtStatus LiZrTerminate(void);
LADS_API void LiJournalText(const char* text);
LADS_API void LiJournalEnd(void);
LADS_API const char* LiVersionString(uint32_t format);
LADS_API void* LiAllocate(uint32_t bytes);
LADS_API void LiDeallocate(void* block);

// Controls, callbacks and progress.
LADS_API LtStatus LiControlSet(uint32_t control, const LiTypedValue* value);
LADS_API LtStatus LiControlGet(uint32_t control, LiTypedValue* value);
LADS_API LtStatus LiCallBackSet(uint32_t kind, LtFunc function);
LADS_API LtStatus LiProgressControlSet(uint32_t module, uint32_t control,
                                       const LiTypedValue* value);
LADS_API const char* LiModuleString(uint32_t module);
LADS_API const char* LiProgressGetProcessString(uint32_t module, uint32_t process);

// View, scene and execution. Points, vectors and colours by address are three floats.
LADS_API LtStatus LiViewSetPinhole(uint32_t view, const float* eye, const float* target,
                                   const float* up, uint32_t projection, double angle);
LADS_API LtStatus LiViewRoll(uint32_t view, double angle);
LADS_API LtStatus LiViewSetProjection(uint32_t view, uint32_t projection);
LADS_API LtStatus LiViewSetResolution(uint32_t view, uint32_t width, uint32_t height,
                                      double pixelAspect);
LADS_API LtStatus LiViewAutoClipping(uint32_t view);
LADS_API LtStatus LiViewGetClipping(uint32_t view, double* nearDist, double* farDist);
LADS_API LtStatus LiViewSetClipping(uint32_t view, double nearDist, double farDist);
LADS_API LtStatus LiBoundsGet(float* bounds);  // x min, x max, y min, y max, z min, z max
LADS_API LtHandle LiPrimitiveListCreate(uint32_t count, const LtHandle* primitives);
LADS_API LtStatus LiPrimitiveListSet(LtHandle list);
LADS_API LtHandle LiPrimitiveReferenceExpand(LtHandle list, uint32_t depth);
LADS_API LtStatus LiPrimitiveReferenceDestroy(LtHandle reference, uint32_t flag);
LADS_API LtHandle LiShaderListCreate(uint32_t count, const LtHandle* shaders);
LADS_API LtStatus LiLightListSet(LtHandle list);
LADS_API LtStatus LiShaderReferenceDestroy(LtHandle reference, uint32_t flag);
LADS_API LtStatus LiLightCreateShadow(LtHandle light);
LADS_API LtStatus LiLightDestroyShadow(LtHandle light);
LADS_API LtStatus LiBackgroundSet(LtHandle shader);
LADS_API LtStatus LiForegroundSet(LtHandle shader);
LADS_API LtStatus LiExecute(uint32_t mode);

// Facet refinement.
LADS_API LtHandle LiFacetRefinementCreate(void);
LADS_API LtStatus LiFacetRefinementSetCriterion(LtHandle refinement, uint32_t criterion,
                                                const LiTypedValue* value);
LADS_API LtStatus LiFacetRefinementGetCriterion(LtHandle refinement, uint32_t criterion,
                                                LiTypedValue* value);

// Drivers, files and images. A driver's enquiry function is
// LtStatus (*)(uint32_t code, LiTypedValue* answer).
LADS_API LtHandle LiDriverCreate(LtFunc enquire);
LADS_API LtStatus LiDriverDestroy(LtHandle driver);
LADS_API LtHandle LiDriverFindFromName(const char* name);
LADS_API LtStatus LiDriverSet(LtHandle driver);
LADS_API LtHandle LiDriverGet(void);
LADS_API LtStatus LiDriverEnable(LtHandle driver);
LADS_API LtStatus LiDriverImageType(LtHandle driver, uint32_t type);
LADS_API LtStatus LiDriverSetControl(LtHandle driver, uint32_t control, const LiTypedValue* value);
LADS_API LtStatus LiDriverReset(LtHandle driver);
LADS_API LtStatus LiDriverSetCallBack(LtHandle driver, uint32_t kind, LtFunc function);
LADS_API LtStatus LiDriverCopyImage(LtHandle driver, LtHandle image);
// Modes: 1 reading; 2 writing (bit 1), any other bits beside it (such as 34) change nothing. A
// file opened for writing is written beside its target ("<name>.lads-new") and moved over the
// target by LiFileClose only when every write succeeded and something was written; otherwise
// the target keeps what it had and the close answers LI_STATUS_FAIL.
LADS_API LtHandle LiFileOpen(const char* name, uint32_t mode);
LADS_API LtStatus LiFileClose(LtHandle file);
LADS_API LtHandle LiImageRead(const char* name);
LADS_API LtStatus LiImageDestroy(LtHandle image);

// Primitives. Vertex data comes as property arrays: `properties[i]` names the property of
// `values[i]` (type 14: three floats per vertex): LI_VERTEX_POSITION (required), _NORMAL, _TEXTURE.
LADS_API LtHandle LiPrimitiveCreatePolygon(uint32_t vertexCount, uint32_t propertyCount,
                                           const uint32_t* properties, const LiTypedValue* values);
// A mesh: polygonCount polygons, sizes[i] vertices each, their zero-based vertex indices one
// polygon after the other in `indices`; vertexCount vertices in each property array.
LADS_API LtHandle LiPrimitiveCreateMesh(uint32_t polygonCount, const uint32_t* sizes,
                                        const uint32_t* indices, uint32_t vertexCount,
                                        uint32_t propertyCount, const uint32_t* properties,
                                        const LiTypedValue* values);
LADS_API LtHandle LiPrimitiveCreatePolyLine(uint32_t vertexCount, uint32_t propertyCount,
                                            const uint32_t* properties, const LiTypedValue* values);
// The analytic shapes take points and directions as three doubles. A patch's corners are in the
// order (u0 v0), (u0 v1), (u1 v0), (u1 v1); its flag is reserved (0).
LADS_API LtHandle LiPrimitiveCreateBiLinearPatch(uint32_t flag, const double* p00,
                                                 const double* p01, const double* p10,
                                                 const double* p11);
LADS_API LtHandle LiPrimitiveCreateDisk(const double* centre, const double* normal, double inner,
                                        double outer);
LADS_API LtHandle LiPrimitiveCreateSphere(const double* centre, double radius);
LADS_API LtHandle LiPrimitiveCreateCylinder(const double* base, const double* top, double radius);
// The torus: `major` is the radius of the tube's centre circle about the axis, `minor` the tube's.
LADS_API LtHandle LiPrimitiveCreateTorus(const double* centre, const double* axis, double major,
                                         double minor);
LADS_API LtHandle LiPrimitiveCreateInstance(LtHandle primitiveOrList);
// A cylinder's section: the part swept from `start` (a direction across the axis) by `angle`
// degrees, counter-clockwise about the axis from base to top.
LADS_API LtStatus LiPrimitiveSectionCylinder(LtHandle primitive, const float* start, double angle);
// A torus's section: swept from `start` by `sweep` degrees about the axis; the tube from
// `tubeFrom` to `tubeTo` degrees (0 outward, 90 towards the axis's direction).
LADS_API LtStatus LiPrimitiveSectionTorus(LtHandle primitive, const float* start, double sweep,
                                          double tubeFrom, double tubeTo);
// Trimming loops in the unit parameter square (u, v pairs, loop after loop). A counter-clockwise
// loop keeps its inside, a clockwise one cuts it away; with no counter-clockwise loop the whole
// square is the outline.
LADS_API LtStatus LiPrimitiveLinearTrimming(LtHandle primitive, uint32_t loopCount,
                                            const uint32_t* counts, const double* uv);
LADS_API LtStatus LiPrimitiveDestroy(LtHandle primitive);
LADS_API LtStatus LiPrimitiveSetMaterial(LtHandle primitive, LtHandle material);
LADS_API LtHandle LiPrimitiveGetMaterial(LtHandle primitive);
LADS_API LtStatus LiPrimitiveSetTransform(LtHandle primitive, LtHandle transform);
LADS_API LtHandle LiPrimitiveGetTransform(LtHandle primitive);
LADS_API LtStatus LiPrimitiveSetTextureSpace(LtHandle primitive, LtHandle shader);
LADS_API LtHandle LiPrimitiveGetTextureSpace(LtHandle primitive);
// Sidedness: 0 (the start) and 1 show both sides of the facets, 2 only the front (the side from
// which the vertices turn counter-clockwise); the kernel asks for 1 where both sides must show.
LADS_API LtStatus LiPrimitiveSetSidedness(LtHandle primitive, uint32_t sidedness);
LADS_API LtStatus LiPrimitiveSetShadowCast(LtHandle primitive, uint32_t flag);
LADS_API uint32_t LiPrimitiveGetFlags(LtHandle primitive);
LADS_API LtStatus LiPrimitiveGetProperty(LtHandle primitive, uint32_t property, void* out);
LADS_API LtStatus LiPolygonGetProperty(LtHandle primitive, const LiContentsPolygon* polygon,
                                       uint32_t property, void* out);
// Vertex properties 1025, 1030, 1034: three floats.
LADS_API LtStatus LiVertexGetProperty(LtHandle primitive, const LiContentsVertex* vertex,
                                      uint32_t property, void* out);
// Recomputes a vertex property from the geometry; a null vertex means every vertex (only
// LI_VERTEX_NORMAL can be recomputed). A polygon corner's normal is the area-weighted mean of the
// planes of the polygons around its vertex; while control 0x20007 holds the mask bit 4 (its start
// value) only of those whose planes turn by at most the crease angle (control 0x20006, degrees,
// start 60) from the corner's own polygon, so a vertex on a crease gets one normal per side.
LADS_API LtStatus LiVertexResetProperty(LtHandle primitive, const LiContentsVertex* vertex,
                                        uint32_t property);
LADS_API LtHandle LiPrimitiveGetContents(LtHandle primitive);
LADS_API intptr_t LiContentsFindOffset(LtHandle contents, uint32_t item);
// Makes the primitive's facets (a mesh, property 286, sharing its transform and material) by the
// refinement, or the current one (control 0xD0001) for 0.
LADS_API LtStatus LiPrimitiveCreateFacets(LtHandle primitive, LtHandle refinement);
LADS_API LtStatus LiPrimitiveTriangulate(LtHandle primitive, uint32_t flag);

// Transforms: 4 x 4 doubles row by row, points as rows (p' = p M, translation in the last row).
// Each operation applies after those before it: Translate then Rotate moves, then turns the
// moved point. LiTransformConcatenate(a, b) makes a "a, then b".
typedef double LtMatrix[16];
LADS_API LtHandle LiTransformCreate(void);
LADS_API LtStatus LiTransformDefine(LtHandle transform, const double* matrix);
LADS_API LtStatus LiTransformDestroy(LtHandle transform);
LADS_API LtStatus LiTransformGetMatrix(LtHandle transform, double* matrix);
LADS_API LtStatus LiTransformConcatenate(LtHandle transform, LtHandle then);
LADS_API LtStatus LiTransformTranslate(LtHandle transform, const float* by);
// Right-handed turn by `angle` degrees about the line through `point` along `axis`.
LADS_API LtStatus LiTransformRotateAxis(LtHandle transform, const float* point, const float* axis,
                                        double angle);
LADS_API LtStatus LiTransformScale(LtHandle transform, double sx, double sy, double sz);
// A shear along `along`: a point moves by tan(angle) times its distance along `across` (the part
// of `across` at right angles to `along`), so `across` turns by `angle` towards `along`.
LADS_API LtStatus LiTransformSkew(LtHandle transform, const float* across, const float* along,
                                  double angle);

// Materials and shaders.
LADS_API LtHandle LiMaterialCreate(void);
LADS_API LtStatus LiMaterialDestroy(LtHandle material);
LADS_API LtStatus LiMaterialSetShader(LtHandle material, LtHandle shader);
LADS_API LtHandle LiMaterialGetShader(LtHandle material, uint32_t shaderClass);
LADS_API LtStatus LiMaterialGetAverageColour(LtHandle material, float* colour);
LADS_API LtStatus LiMaterialSetColour(LtHandle material, const float* colour);
LADS_API LtHandle LiShaderCreate(uint32_t shaderClass, const char* name);
LADS_API LtStatus LiShaderDestroy(LtHandle shader);
// Arguments are checked against the shader catalogue: an unknown name or a value of the wrong
// type answers LI_STATUS_UNSUPPORTED, a value outside the argument's range LI_STATUS_FAIL. Texts
// are copied. LiShaderSetArg also takes an interface of LiInterfaceCreate.
LADS_API LtStatus LiShaderSetArg(LtHandle shader, const char* argument, const LiTypedValue* value);
LADS_API LtStatus LiShaderGetArg(LtHandle shader, const char* argument, LiTypedValue* value);
// The class code, the name (owned by the kit), the number of arguments the shader takes and the
// number that were set.
LADS_API LtStatus LiShaderEnquire(LtHandle shader, uint32_t* shaderClass, const char** name,
                                  uint32_t* argumentCount, uint32_t* setCount);
LADS_API LtStatus LiShaderParameterEnquire(LtHandle shader, const char* argument, uint32_t enquiry,
                                           LiTypedValue* answer);

// Post-processing and render styles.
LADS_API LtHandle LiScreenBufferCreate(void);
LADS_API LtStatus LiScreenBufferAllocateData(LtHandle buffer, uint32_t data);
LADS_API LtStatus LiScreenBufferSetControl(LtHandle buffer, uint32_t control,
                                           const LiTypedValue* value);
LADS_API LtStatus LiScreenBufferSet(LtHandle buffer);
LADS_API LtHandle LiScreenBufferGet(void);
LADS_API LtStatus LiScreenBufferDestroy(LtHandle buffer);
LADS_API LtStatus LiPostprocessListSet(LtHandle list);
LADS_API LtHandle LiPostprocessListGet(void);
LADS_API LtHandle LiInterfaceCreate(const char* name);
LADS_API LtStatus LiRenderStyleExecute(LtHandle style);

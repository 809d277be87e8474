// The further entity kinds of an imported drawing: splines, traces and solids, the heavy 2D and
// 3D polylines, polygon meshes, 3D faces, rays and construction lines, multiline texts and
// dimensions. The curves are drawn, bounded, picked and taken apart through their outlines like
// the plain entities; rays and construction lines are carried only (they have no end to draw
// to); a dimension shows what its dimension block holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/custom/dwgdirect/ent/hatchparts.h"
#include "kernel/custom/dwgdirect/ent/plain.h"

class CBlock;
class CRoot;
class CEntBlockRef;

// Drawn as the polyline through its fit points, else through its control points; the curve
// itself is not evaluated.
class CEntSpline : public CEntOutlined {
public:
    explicit CEntSpline(CBasic* owner) : CEntOutlined(owner) { }
    CEntSpline(const velkdwg::SplineRecord& r, CBasic* owner);
    CEntSpline(const CEntSpline& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return 128; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    std::vector<CPoint3D> fitPoints, controlPoints;
    std::vector<double> knots, weights;
    CPoint3D startTangent, endTangent;
    int32_t degree = 3;
    int32_t flags = 0;  // bit 0 rational, 1 closed, 2 periodic
};

// The trace (type 114) and the solid (115): filled areas of their corners. Four corners are
// taken in the order 1, 2, 4, 3 (the record's order crosses over); any other count in the stored
// order, and fewer than three give no area.
class CEntTrace : public CEntOutlined {
public:
    CEntTrace(CBasic* owner, int32_t type) : CEntOutlined(owner), type(type) { }
    CEntTrace(const velkdwg::TraceRecord& r, CBasic* owner);
    CEntTrace(const CEntTrace& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return type; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    void Fills(std::vector<std::vector<CPoint3D>>* polygons) const override;
    // The corners in drawing order, in entity coordinates.
    std::vector<CPoint3D> GetOutlineCorners() const;

    int32_t type;
    std::vector<CPoint3D> corners;  // in the plane of the normal
    CPoint3D normal {0, 0, 1};
    double thickness = 0;
};

// The heavy 2D polyline: vertices with bulges and widths in the plane of its normal at its
// elevation. The frame points of a spline-fit polyline are not drawn.
class CEnt2dPolyline : public CEntOutlined {
public:
    struct Vertex {
        CPoint3D position;
        double startWidth = 0, endWidth = 0, bulge = 0;
        int32_t flags = 0;  // 8 made by curve fitting, 16 a spline frame point
    };
    explicit CEnt2dPolyline(CBasic* owner) : CEntOutlined(owner) { }
    CEnt2dPolyline(const velkdwg::Polyline2dRecord& r, CBasic* owner);
    CEnt2dPolyline(const CEnt2dPolyline& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return 118; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    void Fills(std::vector<std::vector<CPoint3D>>* polygons) const override;
    void Corners(std::vector<CPoint3D>* corners) const override;

    std::vector<Vertex> vertices;
    bool closed = false;
    int32_t curveType = 0;
    CPoint3D normal {0, 0, 1};
    double elevation = 0, thickness = 0, startWidth = 0, endWidth = 0;

private:
    // The vertices as a lightweight polyline's, spline frame points left out.
    std::vector<CEntPolyline::Vertex> FlatVertices() const;
};

// The 3D polyline (119) and the polygon mesh (131): points in block coordinates, a polyline or an
// M x N grid of them. A mesh takes part only while 3D faces are shown; a grid with fewer points
// than M x N draws nothing (its points are kept). A mesh whose record brings faces that stand for
// it keeps them, joined into one polyface mesh, in a block "*P" of its own (left out of an
// export), and draws, bounds, picks and takes apart through that block; its outline stays the
// grid's, which is also what its export writes.
class CEnt3dPolyline : public CEntOutlined {
public:
    CEnt3dPolyline(CBasic* owner, int32_t type) : CEntOutlined(owner), type(type) { }
    CEnt3dPolyline(const velkdwg::Polyline3dRecord& r, CBasic* owner);
    CEnt3dPolyline(const velkdwg::PolygonMeshRecord& r, CBasic* owner);
    CEnt3dPolyline(const CEnt3dPolyline& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return type; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    // A polyline's vertices; a mesh has none (its grid points are no corners of a plan).
    void Corners(std::vector<CPoint3D>* corners) const override;
    // A mesh's quads, the closed rows and columns wrapping round.
    void Faces(std::vector<std::vector<CPoint3D>>* faces) const override;
    bool IsSwitchedOn() const override;
    bool IsMesh() const { return type == 131; }
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    int32_t AddExtents(CBoundBox3D* box, CBlockInfo& info) const override;
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
    void CollectHandles(std::map<DwgHandle, int32_t>* handles) const override;
    // The mesh's block of faces joined into one mesh, when it has one.
    CBlock* GetFacesBlock() const;

    int32_t type;
    std::vector<CPoint3D> points;
    std::vector<uint8_t> pointFlags;
    int32_t flags = 0;  // polyline: bit 8 closed; mesh: bit 0 M closed, bit 1 N closed
    int32_t mSize = 0, nSize = 0, mDensity = 0, nDensity = 0;

private:
    DwgHandleRef block;
};

// Three or four corners with the visibility of each edge; shown only while 3D faces are.
class CEntFace : public CEntOutlined {
public:
    explicit CEntFace(CBasic* owner) : CEntOutlined(owner) { }
    CEntFace(const velkdwg::FaceRecord& r, CBasic* owner);
    CEntFace(const CEntFace& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return kDwgEntFace; }
    uint32_t GetMemSize() const override { return sizeof(CEntFace); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    // Its corners, hidden edges or not.
    void Faces(std::vector<std::vector<CPoint3D>>* faces) const override;
    bool IsSwitchedOn() const override;
    // Three when the fourth corner repeats the third.
    int32_t GetVertexCount() const;

    CPoint3D corner[4];
    int32_t visibleEdges = 15;  // bit k: the edge from corner k is shown
};

// The ray (107) and the construction line (106): a base point and a direction, carried through
// save, copies and export but neither drawn nor bounded nor picked.
class CEntXLine : public CEntBase {
public:
    CEntXLine(CBasic* owner, int32_t type) : CEntBase(owner), type(type) { }
    CEntXLine(const velkdwg::XLineRecord& r, CBasic* owner);
    CEntXLine(const CEntXLine& s, CBasic* owner, DwgHandle handle)
        : CEntBase(s, owner, handle), type(s.type), base(s.base), direction(s.direction)
    {
    }
    int32_t GetType() const override { return type; }
    uint32_t GetMemSize() const override { return sizeof(CEntXLine); }
    void Load() override;
    void Save() const override;
    void Draw(PixWindowRec*, int32_t, CBlockInfo&, Snapper*) const override { }
    int32_t AddExtents(CBoundBox3D*, CBlockInfo&) const override { return 0; }
    int32_t Pick(const CPoint2D&, CBlockInfo&) const override { return 0; }
    void MakeShapes(CBlockInfo&, CShapeSink*) const override { }
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;

    int32_t type;
    CPoint3D base, direction {1, 0, 0};
};

// Multiline text: the format codes dropped, "\P" breaking lines, each line a text box below the
// one before, placed by the attachment point (1 top left ... 9 bottom right). One that came with
// substitute graphics draws, bounds, picks and is taken apart through their block "*P" instead
// (kept out of an export; the text itself is still saved and exported).
class CEntMText : public CEntOutlined {
public:
    explicit CEntMText(CBasic* owner) : CEntOutlined(owner) { }
    CEntMText(const velkdwg::MTextRecord& r, CBasic* owner);
    CEntMText(const CEntMText& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return 113; }
    uint32_t GetMemSize() const override { return sizeof(CEntMText) + uint32_t(contents.size()); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // Each line in Arial, like a single-line text.
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    int32_t AddExtents(CBoundBox3D* box, CBlockInfo& info) const override;
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;
    // Each line as a text for the sink.
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    void CollectHandles(std::map<DwgHandle, int32_t>* handles) const override;
    // The lines of the contents without their format codes.
    std::vector<std::string> GetLines() const;
    // The block of its substitute graphics, none when it has none.
    CBlock* GetGraphicsBlock() const;

    std::string contents;
    CPoint3D position, xAxis {1, 0, 0};
    double height = 0, width = 0, lineSpacing = 1;
    int32_t attachment = 1, direction = 1, spacingStyle = 1;

private:
    // Each line's start on its base line (entity coordinates), the direction and the part of
    // its measured width it is moved back by.
    struct Line {
        std::string text;
        CPoint3D start;
        double along;
    };
    std::vector<Line> Layout(CPoint3D* direction) const;
    DwgHandleRef style, block;
};
// The lines of a multiline text's contents: "\P" breaks them, braces and the format codes go,
// "\~" is a space and a stacked fraction "\S1^2;" becomes "1/2".
std::vector<std::string> SplitMTextLines(const std::string& contents);

// The hatch: its boundary loops in the plane of its normal at its elevation, drawn as their
// outlines and, when solid, filled (a loop inside another leaves a hole), else with its pattern's
// lines within them: the finished segments it has, else lines made from its pattern's
// definition lines. Shown only while hatch patterns are. The values it only carries (between the
// file, its stored form, copies and the export) are named by what they stand for in the file.
class CEntHatch : public CEntOutlined {
public:
    // The most pattern strokes one hatch draws.
    static constexpr size_t kMaxPatternStrokes = 200000;
    explicit CEntHatch(CBasic* owner) : CEntOutlined(owner) { }
    CEntHatch(const velkdwg::HatchRecord& r, CBasic* owner);
    CEntHatch(const CEntHatch& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return 130; }
    uint32_t GetMemSize() const override;
    void Dump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;
    // Taken apart as drawn: its boundary and, for a pattern hatch, its pattern's strokes
    // (snapping takes the boundary only).
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    bool IsSwitchedOn() const override;
    // The area it fills: the loops by the even-odd rule (the shoelace formula on each).
    double GetFillArea() const;
    // A pattern hatch's strokes within its loops (even-odd), dashed, in entity coordinates.
    void PatternStrokes(std::vector<std::vector<CPoint3D>>* strokes) const;
    // Takes the loop over and answers it.
    template <class L> L* AddLoop(L* loop)
    {
        loops.emplace_back(loop);
        return loop;
    }
    // The colour a gradient hatch is filled with (red in bits 0-7): halfway between its first
    // two colours, or a one-colour gradient's colour halfway to its tint.
    uint32_t GetGradientFill() const;

    CPoint3D normal {0, 0, 1};
    bool associative = false;
    bool solid = true;
    double elevation = 0;
    double hatchValue1 = 0;  // the pixel size
    double hatchValue2 = 0;  // a one-colour gradient's tint
    int32_t style = 0;
    int32_t objType = 0;  // 1 a gradient object
    std::string patternName;
    int32_t patternType = 1;
    double hatchValue3 = 0;  // the pattern's angle (radians)
    double hatchValue4 = 1;  // the pattern's scale
    int32_t hatchFlag = 0;   // the pattern doubled (0 or not)
    std::vector<std::unique_ptr<CEntHatchLoopBase>> loops;
    std::vector<CEntHatchPatternDef> patternDefs;
    std::vector<CEntHatchSegment> lines;
    std::vector<CPoint2D> seedPoints;
    std::unique_ptr<CEntHatchGradient> gradient;

private:
    // The forms before today's (version 1 to 3).
    void LoadEarlierForm(int16_t version);
};

// The seven dimensions (121 aligned ... 127 three-point angular): the record's points and values,
// shown through the dimension block that holds their lines, arrows and texts, and exported as a
// reference to that block.
class CEntDimension : public CEntBase {
public:
    CEntDimension(CBasic* owner, int32_t type) : CEntBase(owner), type(type) { }
    CEntDimension(const velkdwg::DimensionRecord& r, CBasic* owner);
    CEntDimension(const CEntDimension& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return type; }
    uint32_t GetMemSize() const override { return sizeof(CEntDimension); }
    void Load() override;
    void Save() const override;
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    int32_t AddExtents(CBoundBox3D* box, CBlockInfo& info) const override;
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void CollectHandles(std::map<DwgHandle, int32_t>* handles) const override;
    CBlock* GetDimBlock() const;
    DwgHandle GetDimBlockHandle() const { return dimBlock.GetHandle(); }

    int32_t type;
    CPoint3D normal {0, 0, 1}, position, textMiddle;
    CPoint3D points[4];
    double rotation = 0, leaderLength = 0, measurement = 0;
    std::string text;

private:
    std::unique_ptr<CEntBlockRef> MakeShownRef() const;
    DwgHandleRef dimBlock;
};

// The leader (129): carried only. Its path, its annotation's size and type and its two object
// references are read, stored, copied and dumped; it draws nothing and has no record of its own
// making, so an export leaves it out (and says how many).
class CEntLeader : public CEntBase {
public:
    explicit CEntLeader(CBasic* owner) : CEntBase(owner) { }
    CEntLeader(const velkdwg::LeaderRecord& r, CBasic* owner);
    CEntLeader(const CEntLeader& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return 129; }
    uint32_t GetMemSize() const override
    {
        return uint32_t(sizeof(CEntLeader) + vertices.capacity() * sizeof(CPoint3D));
    }
    void Dump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
    void Draw(PixWindowRec*, int32_t, CBlockInfo&, Snapper*) const override { }
    int32_t AddExtents(CBoundBox3D*, CBlockInfo&) const override { return 0; }
    int32_t Pick(const CPoint2D&, CBlockInfo&) const override { return 0; }
    void MakeShapes(CBlockInfo&, CShapeSink*) const override { }
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override
    {
        delete context;
        return nullptr;
    }
    DwgHandle GetFirstRef() const { return firstRef.GetHandle(); }
    DwgHandle GetSecondRef() const { return secondRef.GetHandle(); }

    std::vector<CPoint3D> vertices;
    double annoHeight = 0, annoWidth = 0;
    int32_t annoType = 0;  // stored in 16 bits

private:
    DwgHandleRef firstRef, secondRef;
};

// The multiline (105): element lines along its vertices, element i at vertex j at the vertex's
// point plus its miter times the first segment parameter of entry i. The number of lines and
// their colours come from its style; a vertex lacking an element's parameters leaves that element
// out at that vertex.
class CEntMLine : public CEntOutlined {
public:
    struct Parameters {
        std::vector<double> areaFills, segments;
    };
    struct Vertex {
        CPoint3D point, axis, miter;
        std::vector<Parameters> parameters;
    };
    explicit CEntMLine(CBasic* owner) : CEntOutlined(owner) { }
    CEntMLine(const velkdwg::MLineRecord& r, CBasic* owner);
    CEntMLine(const CEntMLine& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return 105; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    void CollectHandles(std::map<DwgHandle, int32_t>* handles) const override;
    void ResetColor() override;
    // The style's element count, 0 when the style is not found.
    int32_t GetElementCount() const;
    DwgHandle GetStyleHandle() const { return style.GetHandle(); }

    std::vector<Vertex> vertices;
    CPoint3D normal {0, 0, 1};
    double scale = 1;
    uint8_t justification = 0;
    bool closed = false, noStartCaps = false, noEndCaps = false;

private:
    // Element i's line (empty when no vertex has its parameters).
    std::vector<CPoint3D> ElementLine(int32_t i) const;
    DwgHandleRef style;
};

// How many leaders the root's blocks hold: what an export of the root leaves out.
int32_t CountLeadersLeftOut(const CRoot& root);

// An entity of a class the library does not convert (134): its class and DXF names, and its
// graphics as the entities of a block "*P" of its own, which it draws, bounds, picks and takes
// apart through (in its own coordinates) and is exported as a reference to.
class CEntProxyRef : public CEntBase {
public:
    explicit CEntProxyRef(CBasic* owner) : CEntBase(owner) { }
    CEntProxyRef(const velkdwg::ProxyRecord& r, CBasic* owner);
    CEntProxyRef(const CEntProxyRef& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return 134; }
    uint32_t GetMemSize() const override
    {
        return uint32_t(sizeof(CEntProxyRef) + className.size() + dxfName.size());
    }
    void Dump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    int32_t AddExtents(CBoundBox3D* box, CBlockInfo& info) const override;
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void CollectHandles(std::map<DwgHandle, int32_t>* handles) const override;
    CBlock* GetGraphicsBlock() const;

    std::string className, dxfName;
    bool hasClassName = false, hasDxfName = false;

private:
    DwgHandleRef block;
};

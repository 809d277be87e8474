/*
 * Turns a prepared frame into OpenGL buffers and textures once, then draws it in the asked look
 * for a given view and tile. The constructor runs Upload, which prepares materials and lights,
 * cuts faces where needed, sorts the triangles and fills the vertex and index buffers. Draw then
 * clears to the background, draws the opaque groups, lays the see-through triangles over them from
 * far to near, and adds edge lines for the wireframe and hidden-line looks. Edge data is made on
 * the first draw that needs it. Surfaces and lines take their matrix from the same DepthRange and
 * TileMatrix, so their depths can be compared. The calls work on the current OpenGL context and
 * rely on the vertex array, texture unit and program bound by the step before.
 */
#include "libs/lads/gl/glscene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "libs/lads/gl/lightgrid.h"
#include "libs/lads/gl/materials.h"
#include "libs/lads/gl/shaders.h"
#include "libs/lads/scene/vecmath.h"
#include "libs/lads/shade/texspace.h"

namespace lads::gl {

namespace {

constexpr double kPi = 3.141592653589793;
// The triangles drawn before the rasteriser is handed what is drawn so far.
constexpr int kPieceIndices = 16384 * 3;
// Smooth neighbours meeting at more than this show their edge in the hidden-line look.
constexpr double kCreaseCosine = 0.866;  // 30 degrees

// One corner as it lies in the vertex buffer: offsets 0, 12, 24 and 32, 36 bytes in all.
// AttribPointers describes this layout to OpenGL, so a field added or retyped here needs a
// matching change there.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t colour[4];
};

uint8_t Byte(float x) { return uint8_t(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); }

// The unit normal from the order of the corners: (0,0,0), (1,0,0), (0,1,0) gives +z, and swapping
// two corners turns it round. The hidden-line look decides from this direction which way a
// triangle faces.
Vec3 FaceNormal(const Frame& f, const FrameTriangle& t)
{
    Vec3 a = Vec3 {f.vertices[t.v[0]].position[0], f.vertices[t.v[0]].position[1],
                   f.vertices[t.v[0]].position[2]};
    Vec3 b = Vec3 {f.vertices[t.v[1]].position[0], f.vertices[t.v[1]].position[1],
                   f.vertices[t.v[1]].position[2]};
    Vec3 c = Vec3 {f.vertices[t.v[2]].position[0], f.vertices[t.v[2]].position[1],
                   f.vertices[t.v[2]].position[2]};
    return Normalize(Cross(b - a, c - a));
}

Vec3 At(const FrameVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

// Needs the target vertex array and its GL_ARRAY_BUFFER bound already, because each
// glVertexAttribPointer call records the buffer bound at that moment.
void AttribPointers(const Api& gl)
{
    const GLsizei stride = sizeof(Vertex);
    gl.glEnableVertexAttribArray(kAttrPosition);
    gl.glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(offsetof(Vertex, position)));
    gl.glEnableVertexAttribArray(kAttrNormal);
    gl.glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(offsetof(Vertex, normal)));
    gl.glEnableVertexAttribArray(kAttrUv);
    gl.glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(offsetof(Vertex, uv)));
    gl.glEnableVertexAttribArray(kAttrColour);
    // GL_TRUE makes OpenGL scale the bytes, so the program sees 255 as 1.0.
    gl.glVertexAttribPointer(kAttrColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<void*>(offsetof(Vertex, colour)));
}

// Line vertices: a place, a picture position and a colour.
struct LineVertex {
    float position[3];
    float uv[2];
    uint8_t colour[4];
};

// The counterpart of AttribPointers for LineVertex, with the same need for a bound vertex array
// and buffer. There is no normal, as lines are not lit.
void LinePointers(const Api& gl)
{
    const GLsizei stride = sizeof(LineVertex);
    gl.glEnableVertexAttribArray(kAttrPosition);
    gl.glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(offsetof(LineVertex, position)));
    gl.glEnableVertexAttribArray(kAttrUv);
    gl.glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<void*>(offsetof(LineVertex, uv)));
    gl.glEnableVertexAttribArray(kAttrColour);
    gl.glVertexAttribPointer(kAttrColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             reinterpret_cast<void*>(offsetof(LineVertex, colour)));
}

// Returns a new texture name that the caller must delete, and leaves it bound on the active
// texture unit.
unsigned MakeTexture(const Api& gl, const Image& image, bool repeat)
{
    unsigned texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    GLenum format = image.channels == 4 ? GL_RGBA : image.channels == 3 ? GL_RGB : GL_RED;
    // Rows are tightly packed: five RGB pixels take 15 bytes, which the default alignment of 4
    // would read as 16 and so skew the picture.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, image.channels == 1 ? GL_R8 : GL_RGBA8, GLsizei(image.width),
                    GLsizei(image.height), 0, format, GL_UNSIGNED_BYTE, image.pixels.data());
    // No smaller levels are uploaded, and OpenGL's default minifying filter wants them; without
    // this line the texture would be incomplete and could not be sampled.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A one-channel picture holds red only; reading green and blue from red as well makes it show
    // as grey.
    if (image.channels == 1) {
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    }
    return texture;
}

int Uniform(const Api& gl, unsigned program, const char* name)
{
    // A name the program does not use gives -1, and OpenGL ignores a uniform set at -1. So the
    // same uniforms can be sent to programs built with different parts.
    return gl.glGetUniformLocation(program, name);
}

// The background's plain colour; black for none and for what this renderer does not draw.
void BackgroundColour(const Frame& f, Look look, float rgb[3])
{
    // White for the hidden-line look, whose edges are drawn black; that look ignores the frame's
    // background altogether.
    rgb[0] = rgb[1] = rgb[2] = look == Look::HiddenLine ? 1.0f : 0.0f;
    if (look == Look::HiddenLine || !f.background) return;
    if (f.background->Find("colour")) f.background->Triple("colour", rgb);
}

bool gReuseOrder = true;

// Spreads the lowest 10 bits of x to every third bit.
uint32_t Spread(uint32_t x)
{
    // Only 10 bits are kept, so three spread values fit in 30 bits. Each step doubles the gaps
    // between the bits: 3 (binary 11) ends as 9, with bits 0 and 3 set.
    x &= 0x3FF;
    x = (x | (x << 16)) & 0x030000FF;
    x = (x | (x << 8)) & 0x0300F00F;
    x = (x | (x << 4)) & 0x030C30C3;
    return (x | (x << 2)) & 0x09249249;
}

// One object's triangles in the order of their centres along a space-filling curve, so that
// the triangles drawn one after the other lie together and share their vertices: OpenGL's
// vertex program then runs about once a vertex instead of once for each triangle of a long row.
// The curve's cells are cubes (one scale for all axes) so that a thin object keeps its order.
void OrderForReuse(const std::vector<FrameVertex>& vertices,
                   const std::vector<FrameTriangle>& triangles, uint32_t* order, size_t count)
{
    // Short runs keep their order, as there is little to gain from sorting them.
    if (count < 256) return;
    std::vector<std::array<float, 3>> centres(count);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (size_t k = 0; k < count; k++)
        for (int a = 0; a < 3; a++) {
            const uint32_t* v = triangles[order[k]].v;
            const float centre = (vertices[v[0]].position[a] + vertices[v[1]].position[a] +
                                  vertices[v[2]].position[a]) /
                                 3;
            centres[k][a] = centre;
            // With a centre that is not a number the comparison inside min and max is false, so lo
            // and hi keep their values and one bad vertex does not spoil the cells of the rest.
            lo[a] = std::min(lo[a], centre);
            hi[a] = std::max(hi[a], centre);
        }
    const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    // Written as a negated test so that it also catches an extent that is not a number. With all
    // centres in one place there is nothing to sort, and the scale below would divide by zero.
    if (!(extent > 0)) return;
    const float scale = 1023 / extent;
    std::vector<std::pair<uint32_t, uint32_t>> keyed(count);
    for (size_t k = 0; k < count; k++) {
        uint32_t code = 0;
        for (int a = 0; a < 3; a++) {
            // Places that are not numbers go to the first cell.
            const float cell = (centres[k][a] - lo[a]) * scale;
            // Bits of x, y and z take turns in the code: cells (1, 1, 0) give 1 | 2 = 3, and cell
            // (0, 0, 1) gives 4. The largest cell is 1023, the most Spread can take.
            code |= Spread(cell > 0 ? uint32_t(std::min(cell, 1023.0f)) : 0) << a;
        }
        keyed[k] = {code, order[k]};
    }
    // Triangles in the same cell fall back to their index, the second of the pair, so the result
    // does not depend on how std::sort treats equal keys.
    std::sort(keyed.begin(), keyed.end());
    for (size_t k = 0; k < count; k++) order[k] = keyed[k].second;
}

}  // namespace

// Read while a scene uploads, so a change affects scenes made afterwards and not those already
// built.
void SetReuseOrder(bool on) { gReuseOrder = on; }

// Gives the distances along the view direction that map to the ends of the depth buffer.
// TileMatrix divides by far minus near, so the two must differ. DrawEdges and SetUniforms both
// call this with the same view and frame.
void DepthRange(const FrameView& view, const Frame& frame, double* nearDist, double* farDist)
{
    // Distances given by the view win when they make a valid range; the 0.1 percent of slack keeps
    // surfaces exactly at the limits from being clipped.
    if (view.nearDist > 0 && view.farDist > view.nearDist) {
        *nearDist = view.nearDist * 0.999;
        *farDist = view.farDist * 1.001;
        return;
    }
    Vec3 eye = Vec3::Of(view.eye), f = Vec3::Of(view.forward);
    double lo = 1e300, hi = -1e300;
    // The bits of c choose the minimum or maximum on each axis, so 0 to 7 visits the eight corners
    // of the bounds; c = 5 is max x, min y, max z.
    for (int c = 0; c < 8; c++) {
        Vec3 corner {c & 1 ? frame.boundsMax[0] : frame.boundsMin[0],
                     c & 2 ? frame.boundsMax[1] : frame.boundsMin[1],
                     c & 4 ? frame.boundsMax[2] : frame.boundsMin[2]};
        double d = Dot(corner - eye, f);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // With the whole scene behind the eye, or bounds that are not numbers, any positive far
    // distance will do.
    if (!(hi > 0)) hi = 1;
    // A scene flat across the view has no depth of its own; the floor keeps near and far apart.
    // With corners from 2 to 12 the span is 10, giving near 1.9 and far 12.1.
    double span = std::max(hi - lo, 1e-6 * hi);
    *farDist = hi + span * 0.01;
    *nearDist = std::max(lo - span * 0.01, hi * 1e-4);
    // A perspective near distance must stay positive, hence its floor of far/10000, which also
    // applies when the eye is inside the scene. An orthographic one may be negative, so surfaces
    // behind the eye point are kept.
    if (view.projection == LI_PROJ_ORTHOGRAPHIC) *nearDist = lo - span * 0.01;
}

// Builds the world-to-clip matrix for one tile of the whole picture, as projection P times view M.
// The tile's x0 and y0 count from the picture's top left corner, and its matrix maps just that
// rectangle to the clip range, so separately drawn tiles join up.
void TileMatrix(const FrameView& view, const Tile& tile, double n, double f, float out[16])
{
    const double W = view.width, H = view.height, tw = tile.width, th = tile.height;
    // The focal length in pixels. The angle spans the picture's width in degrees, and dividing by
    // 360 halves it on the way to radians: a width of 640 at 90 degrees gives 320.
    const double s = (W / 2) / std::tan(view.angle * kPi / 360);
    const double asp = view.pixelAspect;
    double P[4][4] = {};
    if (view.projection == LI_PROJ_ORTHOGRAPHIC) {
        // An orthographic view is scaled to match the perspective one at the target distance; a
        // distance of zero or less is replaced by 1 to avoid dividing by it.
        const double D = view.targetDistance > 0 ? view.targetDistance : 1;
        P[0][0] = 2 * s / (tw * D);
        P[0][3] = (W - 2 * tile.x0) / tw - 1;
        P[1][1] = 2 * s * asp / (th * D);
        P[1][3] = 1 - (H - 2 * tile.y0) / th;
        P[2][2] = 2 / (f - n);
        P[2][3] = -(f + n) / (f - n);
        P[3][3] = 1;
    } else {
        P[0][0] = 2 * s / tw;
        // Shifts the view axis to its place relative to the tile. For a picture 640 wide and a
        // tile with x0 = 320 and width 320 this is 0 / 320 - 1 = -1, the tile's left edge, which
        // is the middle of the picture.
        P[0][2] = (W - 2 * tile.x0) / tw - 1;
        P[1][1] = 2 * s * asp / th;
        // The sign is opposite to the horizontal term because rows count downwards and clip y
        // upwards: height 480, y0 = 240 and tile height 240 give 1, the tile's top edge.
        P[1][2] = 1 - (H - 2 * tile.y0) / th;
        // Depth runs along +forward here, so w is the distance itself (P[3][2] = 1). At distance n
        // the result is -n / n = -1, and at f it is f / f = 1.
        P[2][2] = (f + n) / (f - n);
        P[2][3] = -2 * f * n / (f - n);
        P[3][2] = 1;
    }
    // World to eye space: the rows are the view's axes, and the last column moves the eye to the
    // origin.
    double M[4][4] = {};
    const double* axes[3] = {view.right, view.up, view.forward};
    for (int r = 0; r < 3; r++) {
        double d = 0;
        for (int c = 0; c < 3; c++) {
            M[r][c] = axes[r][c];
            d += axes[r][c] * view.eye[c];
        }
        M[r][3] = -d;
    }
    M[3][3] = 1;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            double sum = 0;
            for (int k = 0; k < 4; k++) sum += P[r][k] * M[k][c];
            // OpenGL takes matrices column by column, so row r of column c lands at c * 4 + r; the
            // uploads pass GL_FALSE for transposing accordingly.
            out[c * 4 + r] = float(sum);
        }
}

// The scene shares ownership of the frame because draws still read its triangles, background and
// bounds after the upload. An OpenGL context must be current.
GlScene::GlScene(const Api& gl, std::shared_ptr<const Frame> frame, bool cutFaces)
    : gl_(gl), frame_(std::move(frame)), cutFaces_(cutFaces)
{
    Upload();
}

// Must run with the context that holds these objects current. The names start at zero until made,
// so edge objects that were never needed are passed over.
GlScene::~GlScene()
{
    if (vbo_) gl_.glDeleteBuffers(1, &vbo_);
    if (ibo_) gl_.glDeleteBuffers(1, &ibo_);
    if (vao_) gl_.glDeleteVertexArrays(1, &vao_);
    if (edgeVbo_) gl_.glDeleteBuffers(1, &edgeVbo_);
    if (edgeVao_) gl_.glDeleteVertexArrays(1, &edgeVao_);
    if (photometry_) gl_.glDeleteTextures(1, &photometry_);
    if (!textures_.empty()) gl_.glDeleteTextures(GLsizei(textures_.size()), textures_.data());
}

// Prepares the state about lights that later steps read: CutFaces uses lights_, SetUniforms uses
// lights_ and bands_, and Draw uses features_ and uneven_. It therefore runs before the faces are
// cut.
void GlScene::UploadLights(const std::vector<GlMaterial>& materials)
{
    const Frame& f = *frame_;
    // The lights as the software renderers take them; the goniometric ones' shapes as a table.
    lights_ = PrepareLights(f.lights, f.view);
    std::vector<float> bands;
    // bands_ gets one entry for each light up to kMaxLights, by the same limit as in SetUniforms,
    // so both can index it by light. -1 marks a light without a table.
    for (size_t i = 0; i < lights_.direct.size() && i < size_t(kMaxLights); i++) {
        const Light& l = lights_.direct[i];
        if (l.type != LightType::Goniometric || !l.photometry) {
            bands_.push_back(-1);
            continue;
        }
        // Taken before the table is appended, so it is the number of tables already there: the
        // first goniometric light gets 0, the second 1. The tables lie one under the other in a
        // single texture.
        bands_.push_back(int(bands.size() / (kPhotometryColumns * kPhotometryRows)));
        // Columns run from 0 to 180 degrees and rows from 0 to 360, both ends included, hence the
        // division by count minus one. Values are relative to the light's peak.
        for (int h = 0; h < kPhotometryRows; h++)
            for (int v = 0; v < kPhotometryColumns; v++)
                bands.push_back(float(l.photometry->Candela(v * 180.0 / (kPhotometryColumns - 1),
                                                            h * 360.0 / (kPhotometryRows - 1)) /
                                      l.photometry->peak));
    }
    // A table of ones keeps the texture from having no rows when no light needs one.
    if (bands.empty()) bands.assign(size_t(kPhotometryColumns) * kPhotometryRows, 1.0f);
    // The parts of the surface programs the scene's lights and models need.
    features_ = 0;
    uneven_ = false;
    for (size_t i = 0; i < lights_.direct.size() && i < size_t(kMaxLights); i++) {
        const Light& l = lights_.direct[i];
        if (bands_[i] >= 0) features_ |= kFeaturePhotometry;
        if (l.type == LightType::Spot) features_ |= kFeatureSpots;
        if (l.type == LightType::Spot || l.type == LightType::Goniometric ||
            (l.type == LightType::Point && l.fallOff != 0))
            uneven_ = true;
    }
    for (const GlMaterial& m : materials)
        if (m.surface.model >= Reflectance::Metal) features_ |= kFeatureMirrors;
    gl_.glGenTextures(1, &photometry_);
    gl_.glBindTexture(GL_TEXTURE_2D, photometry_);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, kPhotometryColumns,
                     GLsizei(bands.size() / kPhotometryColumns), 0, GL_RED, GL_FLOAT, bands.data());
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Order matters here: materials first, then lights, then the cut, which needs both, and only then
// the sorting and the vertices, which work on the cut mesh if there is one.
void GlScene::Upload()
{
    const Frame& f = *frame_;
    std::vector<GlMaterial> materials;
    materials.reserve(f.materials.size());
    for (const FrameMaterial& m : f.materials) materials.push_back(PrepareGlMaterial(m));

    // A flat block of kMaterialTexels four-float entries a material, indexed by material number;
    // UseGroup sends one such slice.
    materialTexels_.assign(materials.size() * kMaterialTexels * 4, 0.0f);
    for (size_t id = 0; id < materials.size(); id++)
        MaterialTexels(materials[id], &materialTexels_[id * kMaterialTexels * 4]);

    UploadLights(materials);

    LightingMesh cut;
    const bool cutting = CutFaces(materials, &cut);
    const std::vector<FrameVertex>& verts = cutting ? cut.vertices : f.vertices;
    const std::vector<FrameTriangle>& tris = cutting ? cut.triangles : f.triangles;

    // One texture a readable picture; the triangles ordered by picture and material (a draw
    // each), see-through ones last.
    std::vector<int> textureOf(materials.size(), -1);
    for (size_t i = 0; i < materials.size(); i++)
        if (materials[i].picture) {
            textureOf[i] = int(textures_.size());
            textures_.push_back(MakeTexture(gl_, *materials[i].picture, true));
        }
    // The arrays compare entry by entry: opaque before see-through, then picture (-1 for none
    // comes first), material and sidedness. Triangles with equal keys can go out in one draw call.
    auto keyOf = [&](const FrameTriangle& t) {
        int translucent = materials[t.material].seeThrough ? 1 : 0;
        int frontOnly = f.objects[t.object].sidedness == 2 ? 1 : 0;
        return std::array<int64_t, 4> {translucent, textureOf[t.material], t.material, frontOnly};
    };
    std::vector<uint32_t> order(tris.size());
    for (uint32_t i = 0; i < order.size(); i++) order[i] = i;
    // Stable, so triangles with equal keys keep the frame's order and the runs of one object stay
    // together for the loop below.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return keyOf(tris[a]) < keyOf(tris[b]); });
    if (gReuseOrder)
        for (size_t run = 0, end = 0; run < order.size(); run = end) {
            const FrameTriangle& t = tris[order[run]];
            for (end = run + 1; end < order.size() && tris[order[end]].object == t.object;) end++;
            if (!materials[t.material].seeThrough)
                OrderForReuse(verts, tris, &order[run], end - run);
        }

    // Vertices shared by the triangles that meet there; a flat triangle has its own three (the
    // pieces of a cut face share theirs), with its plane's normal. Each takes its surface's colour
    // and picture position there, through its object's texture space as the software renderers take
    // them.
    std::vector<Vertex> vertices;
    vertices.reserve(verts.size());
    // Maps a mesh vertex to its place in the buffer; UINT32_MAX means it has not been made yet.
    std::vector<uint32_t> shared(verts.size(), UINT32_MAX);
    std::unordered_map<uint64_t, uint32_t> sharedFlat;  // by the whole face and the vertex
    std::vector<uint32_t> indices(order.size() * 3);
    // Appends one buffer vertex and returns its index. Colour and picture position are worked out
    // here once, so draws only interpolate them; a changed material therefore needs a new scene.
    // World and local normals are both passed because a texture space may work in the object's own
    // coordinates.
    auto add = [&](const FrameVertex& fv, const GlMaterial& m, const FrameObject& o,
                   const float* normal, const float* localNormal) {
        Vertex v {};
        for (int a = 0; a < 3; a++) {
            v.position[a] = fv.position[a];
            v.normal[a] = normal[a];
        }
        SurfaceGeometry g;
        g.world = Vec3::Of(fv.position);
        g.worldNormal = Vec3::Of(normal);
        g.local = Vec3::Of(fv.local);
        g.localNormal = Vec3::Of(localNormal);
        g.uv[0] = fv.uv[0];
        g.uv[1] = fv.uv[1];
        g.hasTexture = o.hasTexture;
        v.uv[0] = fv.uv[0];
        v.uv[1] = fv.uv[1];
        // With a picture, the vertex's own uv is replaced by what the object's texture space maps
        // it to.
        if (m.picture) {
            TexturePoint t = MapTexture(o.textureSpace.get(), g);
            v.uv[0] = float(t.u);
            v.uv[1] = float(t.v);
        }
        const Vec3 rgb = SurfaceColour(m.surface, o.textureSpace.get(), g);
        v.colour[0] = Byte(float(rgb.x));
        v.colour[1] = Byte(float(rgb.y));
        v.colour[2] = Byte(float(rgb.z));
        v.colour[3] = 255;
        vertices.push_back(v);
        return uint32_t(vertices.size() - 1);
    };
    // Starts at the end of the index buffer, which stands for an empty see-through part, until the
    // first see-through triangle sets it.
    seeThroughFirst_ = int(indices.size());
    for (size_t k = 0; k < order.size(); k++) {
        const FrameTriangle& t = tris[order[k]];
        const GlMaterial& m = materials[t.material];
        const FrameObject& o = f.objects[t.object];
        const bool flat = (t.flags & kTriangleFlat) != 0;
        const std::array<int64_t, 4> key = keyOf(t);
        const bool seeThrough = key[0] != 0;
        Group g;
        g.first = int(k * 3);
        g.texture = int(key[1]);
        g.offset[0] = m.offset[0];
        g.offset[1] = m.offset[1];
        g.material = t.material;
        g.frontOnly = key[3] != 0;
        if (seeThrough) {
            if (seeThroughFirst_ == int(indices.size())) seeThroughFirst_ = int(k * 3);
        } else if (groups_.empty() || keyOf(tris[order[k - 1]]) != key) {
            // A new group starts where the key differs from the preceding triangle's. k - 1 is
            // valid there, because a group exists only once an earlier triangle has made it.
            groups_.push_back(g);
        }
        if (!seeThrough) groups_.back().count += 3;
        if (flat) {
            // A piece of a cut face takes the whole face's normal.
            const uint32_t whole = cutting ? cut.source[order[k]] : order[k];
            const FrameTriangle& plane = f.triangles[whole];
            Vec3 n = FaceNormal(f, plane);
            Vec3 la = Vec3::Of(f.vertices[plane.v[0]].local);
            Vec3 ln = Normalize(Cross(Vec3::Of(f.vertices[plane.v[1]].local) - la,
                                      Vec3::Of(f.vertices[plane.v[2]].local) - la));
            const float face[3] = {float(n.x), float(n.y), float(n.z)};
            const float local[3] = {float(ln.x), float(ln.y), float(ln.z)};
            for (int c = 0; c < 3; c++) {
                if (!cutting) {
                    indices[k * 3 + c] = add(verts[t.v[c]], m, o, face, local);
                    continue;
                }
                // The key holds the whole face in the upper 32 bits and the vertex in the lower.
                // Pieces of face 7 meeting at vertex 12 share one entry, while face 8 gets its own
                // at that vertex, since its normal may differ.
                auto [it, fresh] =
                    sharedFlat.try_emplace(uint64_t(whole) << 32 | t.v[c], uint32_t(0));
                if (fresh) it->second = add(verts[t.v[c]], m, o, face, local);
                indices[k * 3 + c] = it->second;
            }
        } else {
            for (int c = 0; c < 3; c++) {
                const uint32_t vi = t.v[c];
                if (shared[vi] == UINT32_MAX)
                    shared[vi] = add(verts[vi], m, o, verts[vi].normal, verts[vi].localNormal);
                indices[k * 3 + c] = shared[vi];
            }
        }
        // Kept apart with their indices and centre, because their order depends on the eye and is
        // made anew for each draw. The braces zero the centre, which the loop adds to.
        if (seeThrough) {
            SeeThrough s {};
            for (int c = 0; c < 3; c++) {
                s.v[c] = indices[k * 3 + c];
                for (int a = 0; a < 3; a++) s.centre[a] += verts[t.v[c]].position[a] / 3;
            }
            s.group = g;
            seeThrough_.push_back(s);
        }
    }
    UploadBuffers(vertices.data(), vertices.size() * sizeof(Vertex), indices);
}

// The index buffer is bound while the vertex array is, since that binding belongs to the vertex
// array. Binding array 0 at the end protects this state from later calls.
void GlScene::UploadBuffers(const void* vertices, std::size_t bytes,
                            const std::vector<uint32_t>& indices)
{
    gl_.glGenVertexArrays(1, &vao_);
    gl_.glBindVertexArray(vao_);
    gl_.glGenBuffers(1, &vbo_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), vertices, GL_STATIC_DRAW);
    gl_.glGenBuffers(1, &ibo_);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    AttribPointers(gl_);
    gl_.glBindVertexArray(0);
}

// Where a light's strength changes across a face, the faces get corners of their own near it for
// lighting by the vertex; see-through ones stay whole (they are sorted every frame).
bool GlScene::CutFaces(const std::vector<GlMaterial>& materials, LightingMesh* cut) const
{
    bool cutting = false;
    // A distant light is equally strong everywhere, so it alone is no reason to cut; any other
    // kind is. Without lights nothing is cut.
    if (cutFaces_)
        for (const Light& l : lights_.direct) cutting = cutting || l.type != LightType::Distant;
    // The cut is left untouched here, and the caller goes on with the frame's own vertices and
    // triangles.
    if (!cutting) return false;
    const Frame& f = *frame_;
    std::vector<uint8_t> wanted(f.triangles.size());
    for (size_t t = 0; t < wanted.size(); t++)
        wanted[t] = materials[f.triangles[t].material].seeThrough ? 0 : 1;
    *cut = CutForLighting(f.vertices, f.triangles, wanted);
    return true;
}

void GlScene::UploadEdges()
{
    // Made once, on demand: the frame does not change, so the list serves later draws too, and
    // looks without lines never pay for it.
    if (edgesMade_) return;
    edgesMade_ = true;
    const Frame& f = *frame_;
    // Edges by their welded ends: an edge of two triangles is shared, of one a border.
    std::unordered_map<uint64_t, size_t> index;
    index.reserve(f.triangles.size() * 2);
    for (size_t t = 0; t < f.triangles.size(); t++) {
        const FrameTriangle& tri = f.triangles[t];
        for (int e = 0; e < 3; e++) {
            uint32_t a = tri.v[e], b = tri.v[(e + 1) % 3];
            uint32_t wa = f.vertices[a].weld, wb = f.vertices[b].weld;
            // Both ends are welded to one place, so the edge has no length.
            if (wa == wb) continue;
            // The smaller weld number goes in the upper half, so that both directions meet in one
            // entry: 3 to 5 and 5 to 3 give the same key.
            uint64_t key = wa < wb ? (uint64_t(wa) << 32 | wb) : (uint64_t(wb) << 32 | wa);
            bool outline = (tri.flags & (kTriangleEdge0 << e)) != 0;
            auto [it, fresh] = index.try_emplace(key, edges_.size());
            if (fresh) {
                edges_.push_back({a, b, int32_t(t), -1, outline});
            } else {
                Edge& edge = edges_[it->second];
                // f1 stays -1 for a border. A third triangle on the same edge does not replace the
                // second, but its outline flag still counts.
                if (edge.f1 < 0) edge.f1 = int32_t(t);
                edge.outline = edge.outline || outline;
            }
        }
    }
    gl_.glGenVertexArrays(1, &edgeVao_);
    gl_.glBindVertexArray(edgeVao_);
    gl_.glGenBuffers(1, &edgeVbo_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, edgeVbo_);
    // The buffer has no contents yet; the pointers record its name, so they remain valid when
    // DrawEdges fills it.
    LinePointers(gl_);
    gl_.glBindVertexArray(0);
}

// Sends what depends on the view and the lights, and leaves the program in use. glUniform calls
// act on the program in use, so glUseProgram must come before them.
void GlScene::SetUniforms(unsigned program, const FrameView& view, const Tile& tile)
{
    double nearDist = 0, farDist = 0;
    DepthRange(view, *frame_, &nearDist, &farDist);
    float clip[16];
    TileMatrix(view, tile, nearDist, farDist, clip);
    gl_.glUseProgram(program);
    gl_.glUniformMatrix4fv(Uniform(gl_, program, "uClip"), 1, GL_FALSE, clip);
    const float eye[3] = {float(view.eye[0]), float(view.eye[1]), float(view.eye[2])};
    const float forward[3] = {float(view.forward[0]), float(view.forward[1]),
                              float(view.forward[2])};
    gl_.glUniform3fv(Uniform(gl_, program, "uEye"), 1, eye);
    gl_.glUniform3fv(Uniform(gl_, program, "uForward"), 1, forward);
    gl_.glUniform1i(Uniform(gl_, program, "uOrtho"), view.projection == LI_PROJ_ORTHOGRAPHIC);
    // Texture unit 1 for pictures and unit 2 for the photometric table; Draw binds them to these
    // units.
    gl_.glUniform1i(Uniform(gl_, program, "uPicture"), 1);

    const float up[3] = {float(view.upGiven[0]), float(view.upGiven[1]), float(view.upGiven[2])};
    Vec3 upWay = Normalize(Vec3::Of(up));
    // Falls back to the view's computed up axis when the given one has no direction.
    if (Length(upWay) == 0) upWay = Vec3::Of(view.up);
    const float upUnit[3] = {float(upWay.x), float(upWay.y), float(upWay.z)};
    gl_.glUniform3fv(Uniform(gl_, program, "uUp"), 1, upUnit);
    gl_.glUniform1i(Uniform(gl_, program, "uPhotometry"), 2);

    const float ambient[3] = {float(lights_.ambient.x), float(lights_.ambient.y),
                              float(lights_.ambient.z)};
    // The fourth entries carry extra values: the kind in pos, the fall-off in aim and the table
    // number in zero (-1 for none). Unused lights stay zero, so the arrays can be sent whole with
    // uLightCount telling how many apply.
    float pos[kMaxLights][4] = {}, aim[kMaxLights][4] = {}, power[kMaxLights][4] = {},
          cone[kMaxLights][4] = {}, zero[kMaxLights][4] = {};
    int count = 0;
    for (size_t i = 0; i < lights_.direct.size() && count < kMaxLights; i++, count++) {
        const Light& l = lights_.direct[i];
        // 0 is distant, 1 point or goniometric, 2 spot and 3 eye. These numbers are an agreement
        // with the surface programs and have to change on both sides together.
        int kind = l.type == LightType::Distant ? 0
                   : l.type == LightType::Spot  ? 2
                   : l.type == LightType::Eye   ? 3
                                                : 1;
        // An eye light goes where the eye of this draw is.
        const Vec3 aimed = l.type == LightType::Eye ? Vec3::Of(view.forward) : l.aim;
        const double at[3] = {l.position.x, l.position.y, l.position.z};
        const double way[3] = {aimed.x, aimed.y, aimed.z};
        const double strength[3] = {l.power.x, l.power.y, l.power.z};
        const double across[3] = {l.zero.x, l.zero.y, l.zero.z};
        for (int a = 0; a < 3; a++) {
            pos[count][a] = float(at[a]);
            aim[count][a] = float(way[a]);
            power[count][a] = float(strength[a]);
            zero[count][a] = float(across[a]);
        }
        pos[count][3] = float(kind);
        aim[count][3] = float(l.fallOff);
        zero[count][3] = float(bands_[i]);
        if (kind == 2) {
            cone[count][0] = float(l.cosOuter);
            cone[count][1] = float(l.cosInner);
            cone[count][2] = float(l.beam);
            cone[count][3] = float(l.halfCone);
        }
    }
    gl_.glUniform3fv(Uniform(gl_, program, "uAmbient"), 1, ambient);
    gl_.glUniform1i(Uniform(gl_, program, "uLightCount"), count);
    gl_.glUniform4fv(Uniform(gl_, program, "uLightPos"), kMaxLights, &pos[0][0]);
    gl_.glUniform4fv(Uniform(gl_, program, "uLightAim"), kMaxLights, &aim[0][0]);
    gl_.glUniform4fv(Uniform(gl_, program, "uLightPower"), kMaxLights, &power[0][0]);
    gl_.glUniform4fv(Uniform(gl_, program, "uLightCone"), kMaxLights, &cone[0][0]);
    gl_.glUniform4fv(Uniform(gl_, program, "uLightZero"), kMaxLights, &zero[0][0]);
}

// Needs vao_ bound, as Draw leaves it: binding the index buffer below acts on the current vertex
// array. It also expects the opaque groups to have been drawn.
void GlScene::DrawSeeThrough(const FrameView& view, unsigned program, bool pictures, bool blend)
{
    if (seeThrough_.empty()) return;
    // From the farthest to the nearest, so that each is laid over what lies behind it.
    const Vec3 eye = Vec3::Of(view.eye), forward = Vec3::Of(view.forward);
    const bool ortho = view.projection == LI_PROJ_ORTHOGRAPHIC;
    std::vector<double> distance(seeThrough_.size());
    for (size_t i = 0; i < seeThrough_.size(); i++) {
        const Vec3 d = Vec3::Of(seeThrough_[i].centre) - eye;
        // The squared distance sorts like the distance itself and saves the root. In an
        // orthographic view only the depth along the view direction tells what lies in front.
        distance[i] = ortho ? Dot(d, forward) : Dot(d, d);
    }
    sortScratch_.resize(seeThrough_.size());
    for (uint32_t i = 0; i < sortScratch_.size(); i++) sortScratch_[i] = i;
    // Stable, so triangles at equal distances keep the same order from draw to draw and do not
    // flicker.
    std::stable_sort(sortScratch_.begin(), sortScratch_.end(),
                     [&](uint32_t a, uint32_t b) { return distance[a] > distance[b]; });
    std::vector<uint32_t> indices;
    indices.reserve(seeThrough_.size() * 3);
    for (uint32_t i : sortScratch_)
        indices.insert(indices.end(), seeThrough_[i].v, seeThrough_[i].v + 3);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Overwrites the see-through part of the index buffer in the new order; the opaque indices
    // before seeThroughFirst_ stay as uploaded.
    gl_.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(seeThroughFirst_ * sizeof(uint32_t)),
                        GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data());

    if (blend) {
        gl_.glEnable(GL_BLEND);
        // The new colour is added in full to what is behind it, scaled by the program's second
        // output for each channel in a core context, or by one minus alpha otherwise. The
        // per-channel form lets a surface tint what shows through.
        gl_.glBlendFunc(GL_ONE, gl_.core ? GL_SRC1_COLOR : GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so opaque surfaces hide these triangles, but not written, so they
        // do not hide each other.
        gl_.glDepthMask(GL_FALSE);
    }
    gl_.glUniform1i(Uniform(gl_, program, "uTranslucent"), blend ? 1 : 0);
    // Runs of one picture and material, in the order drawn.
    auto same = [](const Group& a, const Group& b) {
        // The picture offset need not be compared: it is copied from the material, so equal
        // materials have equal offsets.
        return a.texture == b.texture && a.material == b.material && a.frontOnly == b.frontOnly;
    };
    size_t run = 0;
    while (run < sortScratch_.size()) {
        const Group& first = seeThrough_[sortScratch_[run]].group;
        size_t end = run + 1;
        // Only neighbours in the sorted order are joined, since drawing out of order would break
        // the blending: materials A A B A take three draws.
        while (end < sortScratch_.size() && same(seeThrough_[sortScratch_[end]].group, first))
            end++;
        // The first run sends all its state, because there may have been no opaque group to set it
        // for this program.
        UseGroup(program, first, pictures, run == 0);
        gl_.glDrawElements(
            GL_TRIANGLES, GLsizei((end - run) * 3), GL_UNSIGNED_INT,
            reinterpret_cast<void*>((size_t(seeThroughFirst_) + run * 3) * sizeof(uint32_t)));
        run = end;
    }
    if (blend) {
        gl_.glDisable(GL_BLEND);
        gl_.glDepthMask(GL_TRUE);
    }
}

// Sends only what differs from the group used last, remembered in used_. The caller must pass
// reset for the first group after a change of program or of pictures, as the remembered state then
// says nothing about the current one.
void GlScene::UseGroup(unsigned program, const Group& g, bool pictures, bool reset)
{
    const Group was = used_;
    used_ = g;
    const size_t texels = size_t(kMaterialTexels) * 4;
    if ((reset || g.material != was.material) &&
        materialTexels_.size() >= (g.material + 1) * texels)
        gl_.glUniform4fv(Uniform(gl_, program, "uMat"), kMaterialTexels,
                         &materialTexels_[g.material * texels]);
    // The front only: the back faces culled before they make pixels (a program that could
    // discard would keep the rasteriser from testing depth before it shades).
    if (reset || g.frontOnly != was.frontOnly) {
        if (g.frontOnly) {
            gl_.glEnable(GL_CULL_FACE);
            gl_.glCullFace(GL_BACK);
        } else {
            gl_.glDisable(GL_CULL_FACE);
        }
    }
    const bool picture = pictures && g.texture >= 0;
    // Compares what the program was told before, not the texture numbers: going from one picture
    // to another leaves the switch alone.
    if (reset || picture != (pictures && was.texture >= 0))
        gl_.glUniform1i(Uniform(gl_, program, "uTextured"), picture ? 1 : 0);
    if (reset || g.offset[0] != was.offset[0] || g.offset[1] != was.offset[1])
        gl_.glUniform2fv(Uniform(gl_, program, "uPictureOffset"), 1, g.offset);
    // Binds on the active unit, which Draw has set to the picture unit. After a group without a
    // picture was.texture is -1, so the binding is made.
    if (picture && (reset || g.texture != was.texture))
        gl_.glBindTexture(GL_TEXTURE_2D, textures_[g.texture]);
}

// Relies on Draw having turned depth writes on, since glClear leaves the depth buffer alone while
// they are off.
void GlScene::DrawBackground(const FrameView& view, Look look, const Tile& tile)
{
    float rgb[3];
    BackgroundColour(*frame_, look, rgb);
    gl_.glClearColor(rgb[0], rgb[1], rgb[2], 1);
    gl_.glClearDepth(1.0);
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A graduated background: each row of the picture its mix, from the top colour at the top
    // edge to the bottom colour at the bottom edge (rows of the tile counted from its top).
    const FrameShader* bg = frame_->background.get();
    if (look == Look::HiddenLine || !bg || !bg->Find("top colour") || !bg->Find("bottom colour") ||
        view.height == 0)
        return;
    float top[3], bottom[3];
    bg->Triple("top colour", top);
    bg->Triple("bottom colour", bottom);
    gl_.glEnable(GL_SCISSOR_TEST);
    for (int r = 0; r < tile.height; r++) {
        // Measured at the row's middle and against the whole picture's height, so the mix runs on
        // across tiles: in a picture 100 rows high, row 0 gets 0.005 and row 99 gets 0.995.
        const float t = float((tile.y0 + r + 0.5) / view.height);
        // The scissor box counts from the bottom: in a tile 64 rows high, the top row 0 is at y =
        // 63.
        gl_.glScissor(0, tile.height - 1 - r, tile.width, 1);
        gl_.glClearColor(top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t,
                         top[2] + (bottom[2] - top[2]) * t, 1);
        gl_.glClear(GL_COLOR_BUFFER_BIT);
    }
    gl_.glDisable(GL_SCISSOR_TEST);
}

// Chooses the edges on the processor for each draw, because silhouettes depend on the eye, and
// streams them as line vertices.
void GlScene::DrawEdges(const FrameView& view, Look look, const Tile& tile)
{
    UploadEdges();
    const Frame& f = *frame_;
    // Facing of each triangle for the silhouettes of the hidden-line look.
    std::vector<int8_t> facing;
    // Filled for the hidden-line look only; the wireframe branch below never reads it.
    if (look == Look::HiddenLine) {
        facing.resize(f.triangles.size());
        Vec3 eye = Vec3::Of(view.eye), forward = Vec3::Of(view.forward);
        bool ortho = view.projection == LI_PROJ_ORTHOGRAPHIC;
        for (size_t t = 0; t < f.triangles.size(); t++) {
            const FrameTriangle& tri = f.triangles[t];
            Vec3 n = FaceNormal(f, tri);
            // Parallel view rays share one direction. In perspective any corner of the triangle
            // will do, since the eye lies on the same side of the plane seen from each of them.
            Vec3 toEye = ortho ? -forward : eye - At(f.vertices[tri.v[0]]);
            facing[t] = Dot(n, toEye) >= 0 ? 1 : -1;
        }
    }
    std::vector<LineVertex> lines;
    lines.reserve(edges_.size() * 2 / (look == Look::HiddenLine ? 4 : 1));
    for (const Edge& e : edges_) {
        bool keep;
        if (look == Look::Wireframe) {
            keep = e.outline;
        } else {
            // A border edge is kept at once, and the test comes first because f1 = -1 must not be
            // used as an index below.
            keep = e.f1 < 0;
            if (!keep) {
                const FrameTriangle& t0 = f.triangles[e.f0];
                const FrameTriangle& t1 = f.triangles[e.f1];
                // Keeps an outline edge whose faces turn by more than 30 degrees, such as a cube's
                // (cosine 0), and an edge between a front and a back face, the silhouette, whether
                // it is an outline or not.
                keep = (e.outline && Dot(FaceNormal(f, t0), FaceNormal(f, t1)) < kCreaseCosine) ||
                       facing[e.f0] != facing[e.f1];
            }
        }
        if (!keep) continue;
        // A shared edge takes the average colour of its first triangle's material.
        uint32_t material = f.triangles[e.f0].material;
        const float* mean = f.materials[material].average;
        for (uint32_t vi : {e.a, e.b}) {
            LineVertex v {};
            for (int a = 0; a < 3; a++) v.position[a] = f.vertices[vi].position[a];
            for (int a = 0; a < 3; a++) v.colour[a] = Byte(mean[a]);
            v.colour[3] = 255;
            lines.push_back(v);
        }
    }
    const Programs& programs = GetPrograms(gl_);
    double nearDist = 0, farDist = 0;
    DepthRange(view, f, &nearDist, &farDist);
    float clip[16];
    // The same depth range and matrix as for the surfaces; another one would shift the lines
    // against the depths they are tested with.
    TileMatrix(view, tile, nearDist, farDist, clip);
    gl_.glUseProgram(programs.lines);
    gl_.glUniformMatrix4fv(Uniform(gl_, programs.lines, "uClip"), 1, GL_FALSE, clip);
    const float black[4] = {0, 0, 0, 1}, none[4] = {0, 0, 0, 0};
    gl_.glUniform4fv(Uniform(gl_, programs.lines, "uColour"), 1,
                     look == Look::HiddenLine ? black : none);
    gl_.glUniform1i(Uniform(gl_, programs.lines, "uTextured"), 0);
    gl_.glBindVertexArray(edgeVao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, edgeVbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(LineVertex)), lines.data(),
                     GL_STREAM_DRAW);
    gl_.glDrawArrays(GL_LINES, 0, GLsizei(lines.size()));
    gl_.glBindVertexArray(0);
}

// Sets the OpenGL state it depends on at the start instead of trusting what an earlier draw left.
// The caller provides the current context and the framebuffer to draw into.
void GlScene::Draw(const FrameView& view, Look look, const Tile& tile)
{
    const Programs& programs = GetPrograms(gl_);
    gl_.glViewport(0, 0, tile.width, tile.height);
    gl_.glDisable(GL_BLEND);
    gl_.glDisable(GL_CULL_FACE);
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LEQUAL);
    gl_.glDepthMask(GL_TRUE);
    DrawBackground(view, look, tile);
    // Without working programs the picture is just the background.
    if (!programs.ok) return;

    if (look != Look::Wireframe) {
        // Gouraud goes over to lighting by the pixel when a light is uneven (a spot, a goniometric
        // light or a point light with fall-off), as its strength can change too much between
        // corners for interpolation.
        int mode = look == Look::Flat                 ? kLitFlat
                   : look == Look::Textured           ? kLitByPixel
                   : look == Look::HiddenLine         ? kOneColour
                   : look == Look::Normals            ? kNormals
                   : look == Look::Gouraud && uneven_ ? kLitByPixel
                                                      : kLitByVertex;
        const unsigned program =
            SurfaceProgram(gl_, mode != kLitFlat && mode != kLitByPixel, features_);
        SetUniforms(program, view, tile);
        bool pictures = look == Look::Textured || look == Look::Gouraud;
        gl_.glUniform1i(Uniform(gl_, program, "uMode"), mode);
        gl_.glUniform1i(Uniform(gl_, program, "uVertexColours"), pictures ? 1 : 0);
        const float white[4] = {1, 1, 1, 1};
        gl_.glUniform4fv(Uniform(gl_, program, "uColour"), 1, white);
        // Unit 2 gets the table first and unit 1 is made active last, so the pictures bound by
        // UseGroup land on unit 1.
        gl_.glActiveTexture(GL_TEXTURE2);
        gl_.glBindTexture(GL_TEXTURE_2D, photometry_);
        gl_.glActiveTexture(GL_TEXTURE1);
        if (look == Look::HiddenLine) {
            // The surfaces only hide: pushed back a little so that their own edges show.
            gl_.glEnable(GL_POLYGON_OFFSET_FILL);
            gl_.glPolygonOffset(1.0f, 1.0f);
        }
        gl_.glBindVertexArray(vao_);
        gl_.glUniform1i(Uniform(gl_, program, "uTranslucent"), 0);
        bool reset = true;
        // Pieces handed on as they are made: the rasteriser's threads fill the pixels of one
        // while this thread transforms and sets up the triangles of the next.
        int sinceFlush = 0;
        for (const Group& g : groups_) {
            UseGroup(program, g, pictures, reset);
            reset = false;
            for (int first = 0; first < g.count;) {
                // A draw ends with its group or with the piece, whichever comes first. A group of
                // 60000 indices goes out as 49152, a flush, then 10848, leaving room for 38304
                // from later groups. All these counts are multiples of three, so no triangle is
                // split.
                const int count = std::min(g.count - first, kPieceIndices - sinceFlush);
                gl_.glDrawElements(
                    GL_TRIANGLES, count, GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(size_t(g.first + first) * sizeof(uint32_t)));
                first += count;
                sinceFlush += count;
                if (sinceFlush == kPieceIndices) {
                    gl_.glFlush();
                    sinceFlush = 0;
                }
            }
        }
        // In the hidden-line and normals looks see-through surfaces are drawn as solid ones,
        // without blending and with depth written.
        DrawSeeThrough(view, program, pictures, look != Look::HiddenLine && look != Look::Normals);
        gl_.glBindVertexArray(0);
        // The last group may have left culling on, and the offset was on for the hidden-line look;
        // neither should reach later drawing.
        gl_.glDisable(GL_CULL_FACE);
        gl_.glDisable(GL_POLYGON_OFFSET_FILL);
        gl_.glActiveTexture(GL_TEXTURE0);
    }
    // Lines come last so that in the hidden-line look the surfaces' depths already hide those
    // behind. The wireframe draws no surfaces, so there all its edges show.
    if (look == Look::Wireframe || look == Look::HiddenLine) DrawEdges(view, look, tile);
}

}  // namespace lads::gl

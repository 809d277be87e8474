// A frame drawn by OpenGL: its triangles in one vertex buffer ordered by picture and material, a
// draw each, its materials and lights as uniforms, its pictures as textures, and the edges the line
// looks need. Drawn in one of the looks below into whatever framebuffer is bound, for any rectangle
// of the view's picture, so a large picture can be drawn in tiles. Made, drawn and destroyed with
// the kit's context current (context.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/lads/gl/context.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/shade/lights.h"

namespace lads::gl {

struct GlMaterial;
struct LightingMesh;

enum class Look : uint8_t {
    Wireframe,   // the polygons' edges in their surfaces' colours, unlit
    Flat,        // one lit colour a facet, the surfaces' mean colours
    Smooth,      // light by the vertex, the surfaces' mean colours
    HiddenLine,  // black edges on white, the hidden ones left out
    Textured,    // light by the pixel, with the surfaces' pictures and patterns
    Gouraud,     // light by the vertex, with pictures and patterns: the Gouraud render
    Normals,     // the facing normal of each pixel as a colour, n * 0.5 + 0.5 (the sketch's)
};

// A rectangle of the view's picture (pixels, y down) drawn into the bound framebuffer's
// viewport (0, 0, width, height).
struct Tile {
    int x0 = 0, y0 = 0;
    int width = 0, height = 0;
};

class GlScene {
public:
    // `cutFaces`: the view's large faces are cut into small triangles where a light's strength
    // changes across a face (lightgrid.h), so that lighting by the vertex shows it.
    GlScene(const Api& gl, std::shared_ptr<const Frame> frame, bool cutFaces = false);
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    // Clears to the background and draws. `view` may differ from the frame's own (another eye,
    // another size); its near and far distances are taken when set, else made from the bounds.
    void Draw(const FrameView& view, Look look, const Tile& tile);

    const Frame& frame() const { return *frame_; }

private:
    // A draw: triangles of one picture, material and sidedness.
    struct Group {
        int first = 0, count = 0;  // in indices
        int texture = -1;          // index into textures_, -1 for none
        float offset[2] = {0, 0};
        uint32_t material = 0;
        bool frontOnly = false;  // sidedness 2
    };
    void Upload();
    // The lights' uniforms and photometry table, and the parts of the programs they need.
    void UploadLights(const std::vector<GlMaterial>& materials);
    bool CutFaces(const std::vector<GlMaterial>& materials, LightingMesh* cut) const;
    void UploadBuffers(const void* vertices, std::size_t bytes,
                       const std::vector<uint32_t>& indices);
    void UploadEdges();
    void SetUniforms(unsigned program, const FrameView& view, const Tile& tile);
    void DrawBackground(const FrameView& view, Look look, const Tile& tile);
    void DrawEdges(const FrameView& view, Look look, const Tile& tile);
    void DrawSeeThrough(const FrameView& view, unsigned program, bool pictures, bool blend);
    // Sets what a group draws with where it differs from the draw before (all after `reset`).
    void UseGroup(unsigned program, const Group& g, bool pictures, bool reset);

    const Api& gl_;
    std::shared_ptr<const Frame> frame_;
    bool cutFaces_ = false;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    unsigned edgeVao_ = 0, edgeVbo_ = 0;
    unsigned photometry_ = 0;  // the goniometric lights' table texture
    std::vector<unsigned> textures_;
    std::vector<Group> groups_;
    std::vector<float> materialTexels_;  // kMaterialTexels RGBA texels a material
    Lights lights_;
    std::vector<int> bands_;  // by light of lights_.direct: its photometry band, -1 none
    unsigned features_ = 0;   // SurfaceFeature: what the scene needs of the programs
    // A light whose cone or fall-off changes across a face: the Gouraud look lights by the pixel,
    // since a large face's corners can all lie outside a spot's cone that lights its middle.
    bool uneven_ = false;
    // See-through triangles: after the groups' in the index buffer, drawn from the farthest.
    struct SeeThrough {
        uint32_t v[3];
        float centre[3];
        Group group;
    };
    std::vector<SeeThrough> seeThrough_;
    Group used_;               // what UseGroup set last
    int seeThroughFirst_ = 0;  // in indices
    std::vector<uint32_t> sortScratch_;
    // The edges for the line looks: kept edges always drawn, smooth ones at silhouettes.
    struct Edge {
        uint32_t a, b;   // vertex indices of the frame
        int32_t f0, f1;  // neighbouring triangles (-1 none)
        bool outline;    // an edge of its source polygon (not a diagonal)
    };
    std::vector<Edge> edges_;
    bool edgesMade_ = false;
    std::vector<float> edgeScratch_;
};

// The projection of a tile of the view as the column-major matrix OpenGL takes, from world
// coordinates; near and far as GlScene::Draw takes them.
void TileMatrix(const FrameView& view, const Tile& tile, double nearDist, double farDist,
                float out[16]);
// For tests: a large object's triangles drawn in an order that shares their vertices (true, as
// the scene draws them), or in the frame's own order (false).
void SetReuseOrder(bool on);
// The near and far distances Draw uses for a view of the frame.
void DepthRange(const FrameView& view, const Frame& frame, double* nearDist, double* farDist);

}  // namespace lads::gl

// VRML output: a small scene, two textured squares and the furnished room written as VRML97
// worlds under the artifacts folder, each with what an independent reader must find in it
// (tests/libs/lads/check_vrml.py reads them after this test, ctest lads_vrml_check).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "libs/lads/core/files.h"
#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"
#include "tests/support/room3d.h"

namespace lads_test {
namespace {

std::filesystem::path Folder(const char* unixPath)
{
    std::string p(unixPath);
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}

LtStatus WriteVrml(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    LtHandle file = LiFileOpen(path.string().c_str(), 2);
    EXPECT_NE(file, 0u);
    Control(LI_CONTROL_VRML_FILE, Handle(file));
    Control(LI_CONTROL_VRML_OUTPUT_TEXTURES, Int(1, LI_TYPE_BOOLEAN));
    LtStatus st = LiExecute(LI_EXECUTE_VRML_OUTPUT);
    EXPECT_EQ(LiFileClose(file), 0u);
    return st;
}

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LadsVrml, SmallSceneForTheReader)
{
    Kit kit;
    LtHandle red = Material(Shader(LI_SHADER_CLASS_COLOUR, "plain", {{"colour", 0.8f, 0.1f, 0.1f}}),
                            Shader(LI_SHADER_CLASS_REFLECTANCE, "plastic"));
    LtHandle a = Dressed(Box(1, 2, 3, 2, 4, 6), red);
    LtHandle b = Dressed(Box(-1, -1, -1, 0, 0, 0), red);
    const float line[9] = {0, 0, 0, 5, 0, 0, 5, 5, -1};
    uint32_t code = LI_VERTEX_POSITION;
    LiTypedValue data = Array(line);
    LtHandle poly = LiPrimitiveCreatePolyLine(3, 1, &code, &data);
    InstallPrimitives({a, b, poly});
    InstallLights({DistantLight(0, 0, 1),
                   Shader(LI_SHADER_CLASS_LIGHT, "point", {{"location", 1.0f, 1.0f, -3.0f}}),
                   Shader(LI_SHADER_CLASS_LIGHT, "spot",
                          {{"location", 0.0f, 0.0f, -4.0f}, {"cone angle", 40.0}}),
                   Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 0.5}})});
    SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", 0.2f, 0.3f, 0.4f}}));
    View({6, 7, -8}, {0.5, 1, 1}, {0, 0, -1}, 45, 400, 300);
    const std::filesystem::path out = Folder(ZR_LADS_ARTIFACTS) / "scene.wrl";
    ASSERT_EQ(WriteVrml(out), 0u);
    const std::string text = Read(out);
    ASSERT_EQ(text.rfind("#VRML V2.0 utf8\n", 0), 0u);
    // What the reader must find, counted here from the scene as built: two materials, the red one
    // (defined once, used twice) and the default one of the polyline.
    std::ofstream expect(Folder(ZR_LADS_ARTIFACTS) / "scene.wrl.expect");
    const double sight = std::sqrt(5.5 * 5.5 + 6 * 6 + 9 * 9);  // from the eye to the target
    expect
        << "shapes 3\nfaces 24\nlines 2\npoints 19\nDirectionalLight 1\nPointLight 1\nSpotLight 1\n"
           "materials 2\nviewpoint 6 7 -8\n"
        << "looking " << -5.5 / sight << " " << -6 / sight << " " << 9 / sight
        << "\n"
           "point 1 2 3\npoint 2 4 6\npoint 1 4 6\npoint -1 -1 -1\npoint 0 0 0\npoint 5 5 -1\n"
           // Written with the heights (minus z) along VRML's y, the plan's y along its -z.
           "vrmlpoint 1 -3 -2\nvrmlpoint 5 1 -5\nupright\n";
}

TEST(LadsVrml, FurnishedRoomForTheReader)
{
    Kit kit;
    room3d::Kit k = room3d::LinkedKit();
    room3d::FullControls(k);
    const std::filesystem::path data = Folder(ZR_LADS_DATA);
    room3d::ShowRoom(k, {(data / "floorlamp.ies").string(), (data / "pendant.dat").string()}, 400,
                     300, false);
    lads::Frame f;
    ASSERT_EQ(lads::BuildFrame(LI_EXECUTE_VRML_OUTPUT, f), 0u);
    const std::filesystem::path out = Folder(ZR_LADS_ARTIFACTS) / "room.wrl";
    ASSERT_EQ(WriteVrml(out), 0u);
    size_t shapes = 0, lines = 0;
    for (const lads::FrameObject& o : f.objects) shapes += o.triangleCount || o.segmentCount;
    for (const lads::FrameObject& o : f.objects) lines += o.segmentCount;
    std::ofstream expect(Folder(ZR_LADS_ARTIFACTS) / "room.wrl.expect");
    expect << "shapes " << shapes << "\nfaces " << f.triangles.size() << "\nlines " << lines
           << "\npoints " << f.vertices.size() << "\nDirectionalLight 1\nPointLight 2\n"
           << "viewpoint " << room3d::kEye[0] << " " << room3d::kEye[1] << " " << room3d::kEye[2]
           << "\nbounds " << f.boundsMin[0] << " " << f.boundsMin[1] << " " << f.boundsMin[2] << " "
           << f.boundsMax[0] << " " << f.boundsMax[1] << " " << f.boundsMax[2] << "\n";
}

// A picture of four quarters, rows from the top: red, green / blue, white.
bool FourQuarters(const char* path, lads::Image& out)
{
    if (std::string(path) != "quarters.test") return false;
    out.width = out.height = 2;
    out.channels = 3;
    out.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return true;
}

// The kit's JPEG driver as the test sees it: the picture it is given goes into its file as a
// binary PPM, which the test reads back.
class PictureDriver {
public:
    PictureDriver(bool present) : before_(lads::GetDriverHooks()), reader_(lads::GetImageReader())
    {
        present_ = present;
        lads::DriverHooks hooks = before_;
        hooks.findFromName = [](const char* name) {
            return present_ && std::string(name) == "lidrvjpg" ? LtHandle(77) : LtHandle(0);
        };
        hooks.setControl = [](LtHandle driver, uint32_t control, const LiTypedValue* v) {
            if (driver != 77 || control != LI_CONTROL_DRIVER_FILE) return LtStatus(LI_STATUS_FAIL);
            file_ = v->value.handle;
            return LtStatus(LI_STATUS_OK);
        };
        hooks.copyImage = [](LtHandle driver, LtHandle image) {
            std::shared_ptr<const lads::Image> p = lads::FindImage(image);
            if (driver != 77 || !p) return LtStatus(LI_STATUS_FAIL);
            copies_++;
            const std::string head =
                "P6\n" + std::to_string(p->width) + " " + std::to_string(p->height) + "\n255\n";
            return lads::FileWrite(file_, head.data(), head.size()) &&
                           lads::FileWrite(file_, p->pixels.data(), p->pixels.size())
                       ? LtStatus(LI_STATUS_OK)
                       : LtStatus(LI_STATUS_FAIL);
        };
        lads::SetDriverHooks(hooks);
        lads::SetImageReader(&FourQuarters);
        copies_ = 0;
    }
    ~PictureDriver()
    {
        lads::SetDriverHooks(before_);
        lads::SetImageReader(reader_);
    }
    static int copies() { return copies_; }

private:
    lads::DriverHooks before_;
    lads::ImageReader reader_;
    static inline bool present_ = false;
    static inline LtHandle file_ = 0;
    static inline int copies_ = 0;
};

// Two squares 2 x 2 in materials that wear one picture through a "z plane" of scale 2.
void PictureSquares()
{
    std::vector<LtHandle> squares;
    for (float x : {0.0f, 3.0f}) {
        LtHandle square = Mesh({x, 0, 0, x + 2, 0, 0, x + 2, 2, 0, x, 2, 0}, {4}, {0, 1, 2, 3});
        LiPrimitiveSetMaterial(square, Material(Shader(LI_SHADER_CLASS_COLOUR, "wrapped image",
                                                       {{"file name", "quarters.test"}}),
                                                Shader(LI_SHADER_CLASS_REFLECTANCE, "matte")));
        LtHandle space = Shader(LI_SHADER_CLASS_TEXTURE_SPACE, "z plane", {{"scale", 2.0}});
        LiPrimitiveSetTextureSpace(square, space);
        LiShaderDestroy(space);
        squares.push_back(square);
    }
    InstallPrimitives(squares);
    View({2.5, 1, -6}, {2.5, 1, 0}, {0, 1, 0}, 45, 200, 100);
}

// The texture coordinates of a world's shapes, in order, as "u v" pairs rounded to 1e-4.
std::vector<std::pair<long, long>> TextureCoordinates(const std::string& text)
{
    std::vector<std::pair<long, long>> uv;
    for (size_t at = text.find("TextureCoordinate"); at != std::string::npos;
         at = text.find("TextureCoordinate", at + 1)) {
        std::istringstream in(text.substr(text.find('[', at) + 1));
        std::string a, b;
        while (in >> a && a != "]" && in >> b)
            uv.emplace_back(std::lround(std::stod(a) * 1e4),
                            std::lround(std::stod(b.substr(0, b.size() - 1)) * 1e4));
    }
    return uv;
}

// The picture a textured material wears is written once beside the world through the kit's
// JPEG driver; each shape names it and maps its corners where the renderers put the picture.
TEST(LadsVrml, TexturesBesideTheWorld)
{
    Kit kit;
    PictureDriver driver(true);
    PictureSquares();
    const std::filesystem::path out = Folder(ZR_LADS_ARTIFACTS) / "textured.wrl";
    const std::filesystem::path picture = Folder(ZR_LADS_ARTIFACTS) / "textured_1.jpg";
    std::filesystem::remove(picture);
    ASSERT_EQ(WriteVrml(out), 0u);
    EXPECT_EQ(PictureDriver::copies(), 1);
    const std::string file = Read(picture);
    const std::string pixels = {'\xFF', 0, 0, 0, '\xFF', 0, 0, 0, '\xFF', '\xFF', '\xFF', '\xFF'};
    EXPECT_EQ(file, "P6\n2 2\n255\n" + pixels);
    const std::string text = Read(out);
    size_t urls = 0;
    for (size_t at = text.find("url \"textured_1.jpg\""); at != std::string::npos;
         at = text.find("url \"textured_1.jpg\"", at + 1))
        urls++;
    EXPECT_EQ(urls, 2u);
    // Every corner at (x, y) lies at (x / 2, y / 2) of the picture, which repeats.
    const std::vector<std::pair<long, long>> uv = TextureCoordinates(text);
    lads::Frame f;
    ASSERT_EQ(lads::BuildFrame(LI_EXECUTE_VRML_OUTPUT, f), 0u);
    std::vector<std::pair<long, long>> expected;
    for (const lads::FrameObject& o : f.objects)
        for (uint32_t k = o.firstTriangle; k < o.firstTriangle + o.triangleCount; k++)
            // The corners in the order the world writes them: the first, the third, the second
            // (its frame is the mirror of the kit's).
            for (int c : {0, 2, 1}) {
                const float* p = f.vertices[f.triangles[k].v[c]].position;
                expected.emplace_back(std::lround(p[0] / 2 * 1e4), std::lround(p[1] / 2 * 1e4));
            }
    EXPECT_EQ(uv, expected);
    EXPECT_EQ(uv.size(), 12u);
    std::ofstream expect(Folder(ZR_LADS_ARTIFACTS) / "textured.wrl.expect");
    expect << "shapes 2\nfaces 4\nmaterials 2\ntextures 2\npoint 5 2 0\n";
}

// Without the JPEG driver the materials keep their colours and nothing is written beside.
TEST(LadsVrml, NoTexturesWithoutTheirDriver)
{
    Kit kit;
    PictureDriver driver(false);
    PictureSquares();
    const std::filesystem::path out = Folder(ZR_LADS_ARTIFACTS) / "untextured.wrl";
    ASSERT_EQ(WriteVrml(out), 0u);
    const std::string text = Read(out);
    EXPECT_EQ(text.find("ImageTexture"), std::string::npos);
    EXPECT_EQ(text.find("TextureCoordinate"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Folder(ZR_LADS_ARTIFACTS) / "untextured_1.jpg"));
    EXPECT_EQ(PictureDriver::copies(), 0);
}

// A file that is not open for writing is no place for a world.
TEST(LadsVrml, RefusesAFileNotOpenForWriting)
{
    Kit kit;
    InstallPrimitives({Box(0, 0, 0, 1, 1, 1)});
    Control(LI_CONTROL_VRML_FILE, Handle(0));
    EXPECT_EQ(LiExecute(LI_EXECUTE_VRML_OUTPUT), LtStatus(LI_STATUS_INVALID_CALL));
}

}  // namespace
}  // namespace lads_test

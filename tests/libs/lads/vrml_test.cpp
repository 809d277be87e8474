// VRML output: a small scene and the furnished room written as VRML97 worlds under the
// artifacts folder, each with what an independent reader must find in it (tests/libs/lads/
// check_vrml.py reads both after this test, ctest lads_vrml_check).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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
           "point 1 2 3\npoint 2 4 6\npoint 1 4 6\npoint -1 -1 -1\npoint 0 0 0\npoint 5 5 -1\n";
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

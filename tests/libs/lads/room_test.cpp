// The furnished-room scene in every style.
#include <chrono>
#include <filesystem>

#include "libs/lads/render/frame.h"
#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/kit.h"
#include "tests/support/room3d.h"

namespace lads_test {
namespace {

std::filesystem::path Folder(const char* unixPath)
{
    std::string p(unixPath);
    return std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p);
}

TEST(LadsRoom, Explore)
{
    Kit kit;
    CaptureDrivers drivers;
    room3d::Kit k = room3d::LinkedKit();
    room3d::FullControls(k);
    const std::filesystem::path data = Folder(ZR_LADS_DATA);
    room3d::Lamps lamps {(data / "floorlamp.ies").string(), (data / "pendant.dat").string()};
    room3d::ShowRoom(k, lamps, 800, 600, true);
    lads::Frame f;
    auto t0 = std::chrono::steady_clock::now();
    lads::BuildFrame(LI_EXECUTE_PHOTO_FULL, f);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("triangles %zu vertices %zu objects %zu frame %.0f ms\n", f.triangles.size(),
                f.vertices.size(), f.objects.size(),
                std::chrono::duration<double, std::milli>(t1 - t0).count());
    for (uint32_t mode : {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL, LI_EXECUTE_RAYTRACE, LI_EXECUTE_GOURAUD}) {
        auto a = std::chrono::steady_clock::now();
        EXPECT_EQ(LiExecute(mode), 0u);
        auto b = std::chrono::steady_clock::now();
        std::printf("mode %x: %.0f ms\n", mode, std::chrono::duration<double, std::milli>(b - a).count());
        char name[64];
        std::snprintf(name, sizeof name, "explore-%x.ppm", mode);
        drivers.captured.Save(Folder(ZR_LADS_ARTIFACTS) / name);
    }
}

}  // namespace
}  // namespace lads_test

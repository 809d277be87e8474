// The OpenGL view of the kit's window driver: a scene of 100,000 triangles drawn into an
// 800 x 600 window at detail level 5 (light by the pixel, pictures), the eye moving round it as
// the mouse orbits a preview; then a room of long walls lit by a spot at level 3 (light by the
// vertex, its large faces cut for it). The kit's objects are linked in; the bench makes its own
// driver table in which the window driver is current.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "libs/lads/core/registry.h"
#include "libs/lads/gl/windriver.h"
#include "libs/lads/lads.h"
#include "tests/bench/bench.h"

namespace {

LtHandle WindowDriver() { return 1; }
LtHandle FindWindowDriver(const char*) { return 1; }

// A wavy sheet of n x n quads, 2 n^2 triangles, with normals.
LtHandle Sheet(int n)
{
    std::vector<float> positions, normals;
    for (int j = 0; j <= n; j++)
        for (int i = 0; i <= n; i++) {
            float x = float(i) / n * 4 - 2, y = float(j) / n * 4 - 2;
            float z = 0.2f * std::sin(3 * x) * std::cos(3 * y);
            positions.insert(positions.end(), {x, y, z});
            float dx = 0.6f * std::cos(3 * x) * std::cos(3 * y);
            float dy = -0.6f * std::sin(3 * x) * std::sin(3 * y);
            float l = std::sqrt(dx * dx + dy * dy + 1);
            normals.insert(normals.end(), {-dx / l, -dy / l, 1 / l});
        }
    std::vector<uint32_t> sizes, indices;
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            uint32_t a = j * (n + 1) + i;
            for (uint32_t t : {a, a + 1, a + n + 2, a, a + n + 2, a + n + 1}) indices.push_back(t);
            sizes.push_back(3);
            sizes.push_back(3);
        }
    const uint32_t properties[2] = {LI_VERTEX_POSITION, LI_VERTEX_NORMAL};
    LiTypedValue values[2] {};
    values[0].type = values[1].type = LI_TYPE_ARRAY;
    values[0].value.pointer = positions.data();
    values[1].value.pointer = normals.data();
    return LiPrimitiveCreateMesh(uint32_t(sizes.size()), sizes.data(), indices.data(),
                                 uint32_t(positions.size() / 3), 2, properties, values);
}

// A box from corner to corner, 12 triangles.
LtHandle Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    std::vector<float> positions;
    for (int c = 0; c < 8; c++)
        positions.insert(positions.end(), {c & 1 ? x1 : x0, c & 2 ? y1 : y0, c & 4 ? z1 : z0});
    const uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<uint32_t> sizes(12, 3), indices;
    for (const auto& q : quads)
        for (uint32_t t : {q[0], q[1], q[2], q[0], q[2], q[3]}) indices.push_back(t);
    const uint32_t properties[1] = {LI_VERTEX_POSITION};
    LiTypedValue values[1] {};
    values[0].type = LI_TYPE_ARRAY;
    values[0].value.pointer = positions.data();
    return LiPrimitiveCreateMesh(12, sizes.data(), indices.data(), 8, 1, properties, values);
}

void Control(uint32_t code, int32_t value)
{
    LiTypedValue v {};
    v.type = LI_TYPE_ENUM;
    v.value.integer = value;
    LiControlSet(code, &v);
}

}  // namespace

int main()
{
    LiInstallModules(1);
    lads::DriverHooks hooks = lads::GetDriverHooks();
    hooks.get = &WindowDriver;
    hooks.findFromName = &FindWindowDriver;
    lads::SetDriverHooks(hooks);

    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "bench-glview";
    RegisterClassA(&wc);
    RECT r = {0, 0, 800, 600};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window =
        CreateWindowA("bench-glview", "OpenGL view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                      r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    LiTypedValue w {};
    w.type = LI_TYPE_HANDLE;
    w.value.pointer = window;
    lads::gl::WindowDriverSetControl(LI_CONTROL_DRIVER_WINDOW, &w);

    // The sheets of the size ladder: 100,000, 200,000 and 400,000 triangles, near enough.
    std::map<int, LtHandle> lists;
    for (int n : {100000, 200000, 400000}) {
        LtHandle sheet = Sheet(int(std::lround(std::sqrt(n / 2.0))));
        lists[n] = LiPrimitiveListCreate(1, &sheet);
    }
    LiPrimitiveListSet(lists[100000]);
    LtHandle light = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "distant");
    LtHandle lights = LiShaderListCreate(1, &light);
    LiLightListSet(lights);
    Control(LI_CONTROL_GL_SURFACES, 0);
    Control(LI_CONTROL_GL_UNSHADED, 5);
    LiViewSetResolution(LI_VIEW_CURRENT, 800, 600, 1);

    auto orbit = [&](int i) {
        double a = i * 0.1;
        const float eye[3] = {float(5 * std::cos(a)), float(5 * std::sin(a)), -3};
        const float target[3] = {0, 0, 0}, up[3] = {0, 0, -1};
        LiViewSetPinhole(LI_VIEW_CURRENT, eye, target, up, LI_PROJ_PERSPECTIVE, 50);
        LiExecute(LI_EXECUTE_GOURAUD);
    };
    int frame = 0;
    auto first = bench::Clock::now();
    orbit(frame++);
    std::printf("first frame with the scene's upload: %.1f ms\n", bench::Ms(first));
    // After a rung's last frame the next sheet is set and uploaded by a frame of its own, untimed.
    const int runs = 21;
    int done = 0;
    bench::LadderPutBack(
        "OpenGL view of 100k triangles at 800 x 600, level 5", 100000, runs, 40,
        [&](int) { orbit(frame++); },
        [&](int n) {
            if (++done % runs == 0 && lists.count(2 * n)) {
                LiPrimitiveListSet(lists[2 * n]);
                orbit(frame++);
            }
        });

    // A room of 12 x 8 m, 2.5 m high: its floor and four walls, a spot before a long wall.
    LtHandle room[5] = {Box(-6, -4, 0, 6, 4, 0.2f), Box(-6, -4.2f, -2.5f, 6, -4, 0),
                        Box(-6, 4, -2.5f, 6, 4.2f, 0), Box(-6.2f, -4, -2.5f, -6, 4, 0),
                        Box(6, -4, -2.5f, 6.2f, 4, 0)};
    LiPrimitiveListSet(LiPrimitiveListCreate(5, room));
    LtHandle spot = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "spot");
    LiTypedValue at {}, to {};
    at.type = to.type = LI_TYPE_POINT;
    const float from[3] = {0, -3.3f, -1.25f}, aim[3] = {0, -4, -1.25f};
    std::copy(from, from + 3, at.value.triple);
    std::copy(aim, aim + 3, to.value.triple);
    LiShaderSetArg(spot, "location", &at);
    LiShaderSetArg(spot, "to", &to);
    LtHandle roomLights[2] = {light, spot};
    LiLightListSet(LiShaderListCreate(2, roomLights));
    Control(LI_CONTROL_GL_SURFACES, 1);
    Control(LI_CONTROL_GL_SHADING, 2);
    auto inside = [&](int i) {
        double a = i * 0.1;
        const float eye[3] = {float(2 * std::cos(a)), float(2 * std::sin(a)), -1.5f};
        const float target[3] = {0, -4, -1.25f}, up[3] = {0, 0, -1};
        LiViewSetPinhole(LI_VIEW_CURRENT, eye, target, up, LI_PROJ_PERSPECTIVE, 60);
        LiExecute(LI_EXECUTE_GOURAUD);
    };
    auto cut = bench::Clock::now();
    inside(0);
    bench::Report("room lit by a spot, level 3: first frame with the faces cut", bench::Ms(cut),
                  400);
    bench::Report("room lit by a spot, level 3: a frame", bench::Median(21, inside), 40);
    DestroyWindow(window);
    LiZrTerminate();
    return 0;
}

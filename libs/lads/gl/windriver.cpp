/*
 * Shows rendered pictures in one window of the program and puts them back when that window is
 * painted. Pictures come by two routes, an OpenGL draw read back from an offscreen target or rows
 * handed to a sink, and both fill the one shared Shown buffer that Blit copies from. To see the
 * paint messages, Hold puts Repaint in front of the window's own procedure, and LetGo takes it out
 * again. A hash over the installed scene decides whether the kept scene can be drawn again or must
 * be rebuilt. An OpenGL execution fails until a window has been set.
 */
#include "libs/lads/gl/windriver.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "libs/lads/core/controls.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/gl/context.h"
#include "libs/lads/gl/glscene.h"
#include "libs/lads/gl/offscreen.h"
#include "libs/lads/gl/shaders.h"
#include "libs/lads/scene/store.h"

namespace lads::gl {
namespace {

// A picture as the window shows it: 32-bit pixels, rows from the bottom (a DIB's order).
struct Shown {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

struct Driver {
    HWND window = nullptr;
    Shown shown;
    // The scene drawn last, kept while the installed scene stays the same.
    uint64_t signature = 0;
    std::shared_ptr<const Frame> frame;
    std::unique_ptr<GlScene> scene;
    std::unique_ptr<Offscreen> target;
};

Driver& D()
{
    static Driver driver;
    return driver;
}

// The program's own window procedures of the windows the driver holds.
std::unordered_map<HWND, WNDPROC>& Previous()
{
    static std::unordered_map<HWND, WNDPROC> previous;
    return previous;
}

void Blit(HWND window, const Shown& s)
{
    // Width 0 means no picture yet, or one dropped by a reset, so the program's own painting stays
    // visible.
    if (!window || s.width == 0) return;
    HDC dc = GetDC(window);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = s.width;
    // A positive height tells GDI that the first row in memory is the bottom one, as Shown stores
    // them.
    bi.bmiHeader.biHeight = s.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, DWORD(s.width), DWORD(s.height), 0, 0, 0, UINT(s.height),
                      s.bgra.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(window, dc);
}

void LetGo(HWND window);

LRESULT CALLBACK Repaint(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto it = Previous().find(window);
    if (it == Previous().end()) return DefWindowProcA(window, message, w, l);
    // Copied out of the map because LetGo erases the entry, which would leave the iterator
    // dangling before the call below.
    WNDPROC previous = it->second;
    if (message == WM_NCDESTROY) {
        LetGo(window);
        return CallWindowProcA(previous, window, message, w, l);
    }
    LRESULT result = CallWindowProcA(previous, window, message, w, l);
    // The program paints first and the picture goes over it; in the other order its background
    // would cover the picture.
    if (message == WM_PAINT && window == D().window) Blit(window, D().shown);
    return result;
}

void Hold(HWND window)
{
    // Holding a window twice would record Repaint as its own predecessor, and the first message
    // would then recurse without end.
    if (!window || Previous().count(window)) return;
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Repaint)));
    if (previous) Previous()[window] = previous;
}

void LetGo(HWND window)
{
    auto it = Previous().find(window);
    if (it == Previous().end()) return;
    // Restored only while Repaint is still the outermost procedure; otherwise this would cut off
    // one that was installed later.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == &Repaint)
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second));
    Previous().erase(it);
    if (D().window == window) {
        D().window = nullptr;
        D().shown = Shown();
    }
}

// A fingerprint of the installed scene: lists, primitives, their geometry, transforms,
// materials and texture spaces, the lights and the background. Drawing again from the same
// fingerprint only moves the eye.
struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t bytes)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        // Xor, then multiply, byte by byte, so the same values in another order give another hash.
        for (size_t i = 0; i < bytes; i++) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the value's own bytes: a pointer counts as its address, not as what it points to, and
    // padding inside a type would count too.
    template <class T> void Add(const T& value) { Add(&value, sizeof value); }

    void Material(LtHandle m)
    {
        Add(m);
        if (auto* mo = Find<MaterialObject>(m)) {
            Add(mo->colour);
            for (const Ref& s : mo->shaders) Shader(s.get());
        }
    }
    void Shader(LtHandle s)
    {
        Add(s);
        if (auto* so = FindShaderLike(s)) Add(so->setMask);
    }
    void Primitive(LtHandle handle, int depth)
    {
        Add(handle);
        PrimitiveObject* p = Find<PrimitiveObject>(handle);
        // The handle is already hashed here, so a stale one still counts. The depth limit ends
        // instances that refer back to themselves: scene members start at depth 0, depth 64 is
        // still read in full, and depth 65 adds its handle only.
        if (!p || depth > 64) return;
        Add(p->shape);
        Add(p->sidedness);
        Add(p->mesh.get());
        if (p->mesh) Add(p->mesh->positions.size());
        const ShapeData& sd = p->data;
        for (const Vec3& v : sd.p) Add(v);
        Add(sd.axis);
        Add(sd.r1);
        Add(sd.r2);
        Add(sd.sectioned);
        Add(sd.start);
        Add(sd.sweep);
        Add(sd.tubeFrom);
        Add(sd.tubeTo);
        Add(p->trimming.size());
        Add(PrimitiveMatrix(*p));
        Material(p->material.get());
        Shader(p->textureSpace.get());
        // An instance may refer to a list or to a single primitive; either is followed, so a
        // change inside a shared list shows in the hash of the scene that uses it.
        if (p->shape == Shape::Instance) {
            if (auto* list = Find<PrimitiveListObject>(p->reference.get())) {
                Add(list->members.size());
                for (auto& m : list->members) Primitive(m->get(), depth + 1);
            } else {
                Primitive(p->reference.get(), depth + 1);
            }
        }
    }
};

// The view and the look controls stay out, because both are passed to Draw on each execution and
// need no rebuild.
uint64_t SceneFingerprint()
{
    Fingerprint f;
    const SceneState& s = Scene();
    f.Add(s.primitiveList.get());
    if (auto* list = Find<PrimitiveListObject>(s.primitiveList.get()))
        for (auto& m : list->members) f.Primitive(m->get(), 0);
    f.Add(s.lightList.get());
    if (auto* lights = Find<ShaderListObject>(s.lightList.get()))
        for (auto& m : lights->members) f.Shader(m->get());
    f.Shader(s.background.get());
    // Another refinement can facet the same shapes differently, so its handle counts as part of
    // the scene.
    f.Add(ControlInt(LI_CONTROL_FACET_REFINEMENT));
    return f.h;
}

// The look the detail controls choose (lads.h).
Look InteractiveLook()
{
    // For example, surfaces 1 with shading 2 falls to the default case and gives Smooth, while
    // surfaces 0 with unshaded 4 gives Wireframe. Values other than 0 and 4 are treated like 1.
    switch (ControlInt(LI_CONTROL_GL_SURFACES)) {
    case 4:
        return Look::HiddenLine;
    case 0:
        return ControlInt(LI_CONTROL_GL_UNSHADED) == 4 ? Look::Wireframe : Look::Textured;
    default:
        return ControlInt(LI_CONTROL_GL_SHADING) == 1 ? Look::Flat : Look::Smooth;
    }
}

// Rows of another execution, shown as they come.
class WindowSink : public FrameSink {
public:
    LtStatus Begin(uint32_t width, uint32_t height) override
    {
        Shown& s = D().shown;
        s.width = int(width);
        s.height = int(height);
        // Zero filling makes rows that have not arrived yet black if the window is painted midway.
        s.bgra.assign(size_t(width) * height * 4, 0);
        return LI_STATUS_OK;
    }
    LtStatus Row(uint32_t y, const uint8_t* rgb) override
    {
        Shown& s = D().shown;
        if (int(y) >= s.height) return LI_STATUS_INVALID_CALL;
        // Row 0 is the top of the picture but the last in the buffer: with height 480, y 0 goes to
        // buffer row 479 and y 479 to row 0.
        uint8_t* out = &s.bgra[size_t(s.height - 1 - int(y)) * s.width * 4];
        for (int x = 0; x < s.width; x++) {
            out[4 * x] = rgb[3 * x + 2];
            out[4 * x + 1] = rgb[3 * x + 1];
            out[4 * x + 2] = rgb[3 * x];
            out[4 * x + 3] = 255;
        }
        // Without a window the row is still stored. With one, it is sent as a picture one row
        // high, placed at y from the top.
        if (HWND window = D().window) {
            HDC dc = GetDC(window);
            BITMAPINFO bi {};
            bi.bmiHeader.biSize = sizeof bi.bmiHeader;
            bi.bmiHeader.biWidth = s.width;
            bi.bmiHeader.biHeight = 1;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            SetDIBitsToDevice(dc, 0, int(y), DWORD(s.width), 1, 0, 0, 0, 1, out, &bi,
                              DIB_RGB_COLORS);
            ReleaseDC(window, dc);
        }
        return LI_STATUS_OK;
    }
    LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
    {
        if (HWND window = D().window) {
            HDC dc = GetDC(window);
            MoveToEx(dc, x0, y0, nullptr);
            LineTo(dc, x1, y1);
            ReleaseDC(window, dc);
        }
        return LI_STATUS_OK;
    }
    LtStatus End() override { return LI_STATUS_OK; }
};

}  // namespace

LtStatus WindowDriverSetControl(uint32_t control, const LiTypedValue* value)
{
    if (control != LI_CONTROL_DRIVER_WINDOW) return LI_STATUS_UNSUPPORTED;
    if (!value || value->type != LI_TYPE_HANDLE) return LI_STATUS_INVALID_CALL;
    HWND window = static_cast<HWND>(value->value.pointer);
    if (window && !IsWindow(window)) return LI_STATUS_INVALID_CALL;
    Driver& d = D();
    // Must come before the new window is stored: LetGo clears the old picture only while the
    // driver still points at the old window. Handing over the same window again keeps its picture.
    if (d.window && d.window != window) LetGo(d.window);
    d.window = window;
    Hold(window);
    return LI_STATUS_OK;
}

LtStatus WindowDriverReset()
{
    // Only the picture goes; the window stays held and the kept scene can be drawn again.
    D().shown = Shown();
    return LI_STATUS_OK;
}

// The sink writes into the driver's shared buffer, so the picture outlives the sink.
std::unique_ptr<FrameSink> WindowDriverSink() { return std::make_unique<WindowSink>(); }

void WindowDriverTerminate()
{
    Driver& d = D();
    if (d.window) LetGo(d.window);
    d.target.reset();
    d.scene.reset();
    d.frame.reset();
    d.signature = 0;
}

bool WindowDriverDraws()
{
    const DriverHooks& h = GetDriverHooks();
    if (!D().window || !h.get || !h.findFromName) return false;
    LtHandle current = h.get();
    // The test for a nonzero handle matters: with no current driver and an unknown name, both
    // sides could be 0 and compare equal.
    return current && current == h.findFromName(kWindowDriverName);
}

LtStatus WindowDriverExecute(uint32_t mode)
{
    Driver& d = D();
    const Api* gl = Gl();
    if (!gl || !GetPrograms(*gl).ok || !d.window) return LI_STATUS_FAIL;
    uint64_t signature = SceneFingerprint();
    if (!d.scene || signature != d.signature) {
        // Dropped before building, so that if BuildFrame fails the next execution finds no scene
        // and tries again, whatever the stored signature says.
        d.scene.reset();
        auto frame = std::make_shared<Frame>();
        if (LtStatus st = BuildFrame(mode, *frame)) return st;
        d.frame = frame;
        d.scene = std::make_unique<GlScene>(*gl, frame, true);
        d.signature = signature;
    }
    RECT client {};
    GetClientRect(d.window, &client);
    int width = std::min<int>(client.right - client.left, gl->maxSize);
    int height = std::min<int>(client.bottom - client.top, gl->maxSize);
    // A minimised window has an empty client area; that counts as success, and the last picture is
    // kept.
    if (width <= 0 || height <= 0) return LI_STATUS_OK;
    // A copy, so the window's size does not overwrite the resolution set in the scene's own view.
    FrameView view = Scene().view;
    DeriveView(view);
    view.width = uint32_t(width);
    view.height = uint32_t(height);
    if (!d.target || d.target->width() != width || d.target->height() != height) {
        d.target.reset();
        d.target = std::make_unique<Offscreen>(*gl, width, height, 0);
        if (!d.target->ok()) {
            d.target.reset();
            return LI_STATUS_FAIL;
        }
    }
    d.target->Bind();
    d.scene->Draw(view, InteractiveLook(), {0, 0, width, height});
    d.shown.width = width;
    d.shown.height = height;
    d.shown.bgra.resize(size_t(width) * height * 4);
    // Blue first, four bytes a pixel, is the layout Blit describes to GDI, so no conversion is
    // needed.
    d.target->ReadColour(GL_BGRA, d.shown.bgra.data());
    Blit(d.window, d.shown);
    return LI_STATUS_OK;
}

}  // namespace lads::gl

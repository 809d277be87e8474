/*
 * Brings up one OpenGL context on a hidden window and hands out its table of functions. The first
 * Gl() call that is not forbidden runs Start, which loads the library, makes the window and a
 * plain context, trades that for a core one where it can, and then loads the functions and checks
 * the version. The outcome is kept in a single static State, so later calls only make the context
 * current again when another one is.
 */
#include "libs/lads/gl/context.h"

#include <GL/wglext.h>

#include <cstdlib>
#include <cstring>

namespace lads::gl {
namespace {

using CreateContextFn = HGLRC(WINAPI*)(HDC);
using DeleteContextFn = BOOL(WINAPI*)(HGLRC);
using MakeCurrentFn = BOOL(WINAPI*)(HDC, HGLRC);
using GetProcFn = PROC(WINAPI*)(LPCSTR);
using GetCurrentFn = HGLRC(WINAPI*)();

// `tried` records that Start has run and `ok` how it ended; `forbidden` is a switch apart from
// both, so setting it and clearing it again leaves a working context in place.
struct State {
    bool tried = false;
    bool forbidden = false;
    HMODULE library = nullptr;
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    MakeCurrentFn makeCurrent = nullptr;
    GetCurrentFn getCurrent = nullptr;
    GetProcFn getProc = nullptr;
    Api api;
    bool ok = false;
};

State& S()
{
    static State state;
    return state;
}

template <class F> F Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Core entry points are exported by opengl32 itself, the rest come from the driver.
void* Find(State& s, const char* name)
{
    void* p = reinterpret_cast<void*>(s.getProc(name));
    // Some drivers answer small integers for names they do not know.
    if (reinterpret_cast<uintptr_t>(p) <= 3 || reinterpret_cast<intptr_t>(p) == -1) p = nullptr;
    if (!p) p = reinterpret_cast<void*>(GetProcAddress(s.library, name));
    return p;
}

// Looks up every name even after one is missing, but a single missing one makes the whole start
// fail, so callers need not test single pointers.
bool LoadFunctions(State& s)
{
    bool all = true;
#define LADS_GL_LOAD(name)                                               \
    s.api.name = reinterpret_cast<decltype(s.api.name)>(Find(s, #name)); \
    all = all && s.api.name;
    LADS_GL_CORE(LADS_GL_LOAD)
#undef LADS_GL_LOAD
#define LADS_GL_LOAD(name, type)                         \
    s.api.name = reinterpret_cast<type>(Find(s, #name)); \
    all = all && s.api.name;
    LADS_GL_EXT(LADS_GL_LOAD)
#undef LADS_GL_LOAD
    return all;
}

LRESULT CALLBACK HiddenProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcA(window, message, w, l);
}

bool MakeWindow(State& s)
{
    static const char kClass[] = "lads-opengl";
    WNDCLASSA wc {};
    // The window keeps one device context of its own, so the one fetched below can be held and
    // used for every later makeCurrent.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = HiddenProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);  // fails harmlessly when it is registered already
    s.window = CreateWindowExA(0, kClass, "", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                               16, 16, nullptr, nullptr, wc.hInstance, nullptr);
    if (!s.window) return false;
    s.dc = GetDC(s.window);
    PIXELFORMATDESCRIPTOR pfd {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    int format = ChoosePixelFormat(s.dc, &pfd);
    // ChoosePixelFormat answers 0 when it fails. The format has to be set before a context can be
    // created on this device context.
    return format && SetPixelFormat(s.dc, format, &pfd);
}

// The core context when the driver makes one, else the plain context it already is.
void PreferCore(State& s, CreateContextFn, DeleteContextFn deleteContext)
{
    // wglGetProcAddress needs a current context, which is why Start makes the plain one current
    // before coming here.
    auto attribs =
        reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(Find(s, "wglCreateContextAttribsARB"));
    if (!attribs) return;
    // Pairs of attribute and value, ended by 0: version 3.3 with the core profile.
    const int wanted[] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                          3,
                          WGL_CONTEXT_MINOR_VERSION_ARB,
                          3,
                          WGL_CONTEXT_PROFILE_MASK_ARB,
                          WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                          0};
    HGLRC core = attribs(s.dc, nullptr, wanted);
    if (!core) return;
    // The plain context is released before it is deleted, and it is given up only once the core
    // one exists; on the returns above it stays current.
    s.makeCurrent(nullptr, nullptr);
    deleteContext(s.context);
    s.context = core;
    s.makeCurrent(s.dc, s.context);
    s.api.core = true;
}

bool Start(State& s)
{
    s.library = LoadLibraryExA("opengl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!s.library) return false;
    auto createContext = Entry<CreateContextFn>(s.library, "wglCreateContext");
    auto deleteContext = Entry<DeleteContextFn>(s.library, "wglDeleteContext");
    s.makeCurrent = Entry<MakeCurrentFn>(s.library, "wglMakeCurrent");
    s.getCurrent = Entry<GetCurrentFn>(s.library, "wglGetCurrentContext");
    s.getProc = Entry<GetProcFn>(s.library, "wglGetProcAddress");
    if (!createContext || !deleteContext || !s.makeCurrent || !s.getCurrent || !s.getProc)
        return false;
    if (!MakeWindow(s)) return false;
    s.context = createContext(s.dc);
    if (!s.context || !s.makeCurrent(s.dc, s.context)) return false;
    PreferCore(s, createContext, deleteContext);
    // Loaded after PreferCore, because the addresses wglGetProcAddress gives belong to the current
    // context and may differ in another.
    if (!LoadFunctions(s)) return false;
    const char* version = reinterpret_cast<const char*>(s.api.glGetString(GL_VERSION));
    if (!version) return false;
    // atoi stops at the first character that is no digit, so a text beginning "4.6.0" gives major
    // 4 and, from behind the first dot, minor 6.
    s.api.major = std::atoi(version);
    const char* dot = std::strchr(version, '.');
    s.api.minor = dot ? std::atoi(dot + 1) : 0;
    // Framebuffer objects, vertex arrays and GLSL 1.30 come with OpenGL 3.0.
    if (s.api.major < 3) return false;
    s.api.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &s.api.maxSize);
    s.api.glGetIntegerv(GL_MAX_SAMPLES, &s.api.maxSamples);
    return s.api.maxSize >= 64;
}

}  // namespace

const Api* Gl()
{
    State& s = S();
    if (s.forbidden) return nullptr;
    if (!s.tried) {
        // Set before the attempt, so a failed start is not repeated on each call.
        s.tried = true;
        s.ok = Start(s);
    }
    if (!s.ok) return nullptr;
    // Another context may have been made current on this thread since the last call; the switch is
    // skipped when ours still is.
    if (s.getCurrent() != s.context && !s.makeCurrent(s.dc, s.context)) return nullptr;
    return &s.api;
}

// Looked at only in Gl(), so a pointer to the Api handed out earlier is not taken back.
void SetNoOpenGL(bool none) { S().forbidden = none; }

}  // namespace lads::gl

// The kit's OpenGL: opengl32.dll from the system folder, loaded when first needed, one hidden
// window of the kit's own with a context (OpenGL 3.3 core through wglCreateContextAttribsARB
// where the driver offers it, else the driver's plain context when that gives OpenGL 3.0 or
// later), and the functions the renderers call. Every picture is drawn into a framebuffer object
// of its own, so the hidden window is never shown. Without such a context Gl() answers null and
// the OpenGL modes fall back to software (gouraud.cpp).
//
// Only the thread that calls in uses the context; it is made current there on each Gl() call.
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace lads::gl {

// clang-format off
#define LADS_GL_CORE(X)                                                                            \
    X(glBindTexture) X(glBlendFunc) X(glClear) X(glClearColor) X(glCullFace) X(glDeleteTextures)   \
    X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDrawArrays) X(glDrawElements) X(glEnable)       \
    X(glFinish) X(glFlush) X(glGenTextures) X(glGetError) X(glGetIntegerv) X(glGetString)          \
    X(glLineWidth) X(glPixelStorei) X(glPolygonOffset) X(glReadPixels) X(glTexImage2D)            \
    X(glTexParameteri) X(glViewport) X(glColorMask) X(glFrontFace) X(glReadBuffer) X(glClearDepth) \
    X(glScissor)
#define LADS_GL_EXT(X)                                                                             \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC) X(glAttachShader, PFNGLATTACHSHADERPROC)            \
    X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC) X(glBindBuffer, PFNGLBINDBUFFERPROC)      \
    X(glBindFragDataLocation, PFNGLBINDFRAGDATALOCATIONPROC)                                       \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                 \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                               \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC) X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)  \
    X(glBufferData, PFNGLBUFFERDATAPROC) X(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                   \
    X(glCompileShader, PFNGLCOMPILESHADERPROC) X(glCreateProgram, PFNGLCREATEPROGRAMPROC)          \
    X(glCreateShader, PFNGLCREATESHADERPROC) X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)            \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) X(glDeleteProgram, PFNGLDELETEPROGRAMPROC) \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) X(glDeleteShader, PFNGLDELETESHADERPROC) \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                           \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                                 \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                 \
    X(glGenBuffers, PFNGLGENBUFFERSPROC) X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)            \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC) \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)    \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) X(glGetShaderiv, PFNGLGETSHADERIVPROC)        \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) X(glLinkProgram, PFNGLLINKPROGRAMPROC)    \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                                         \
    X(glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC)                   \
    X(glShaderSource, PFNGLSHADERSOURCEPROC) X(glUniform1f, PFNGLUNIFORM1FPROC)                    \
    X(glUniform1i, PFNGLUNIFORM1IPROC) X(glUniform1iv, PFNGLUNIFORM1IVPROC)                        \
    X(glUniform2fv, PFNGLUNIFORM2FVPROC)                        \
    X(glUniform3fv, PFNGLUNIFORM3FVPROC) X(glUniform4fv, PFNGLUNIFORM4FVPROC)                      \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) X(glUseProgram, PFNGLUSEPROGRAMPROC)          \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)
// clang-format on

struct Api {
#define LADS_GL_MEMBER(name) decltype(&::name) name = nullptr;
    LADS_GL_CORE(LADS_GL_MEMBER)
#undef LADS_GL_MEMBER
#define LADS_GL_MEMBER(name, type) type name = nullptr;
    LADS_GL_EXT(LADS_GL_MEMBER)
#undef LADS_GL_MEMBER
    int major = 0, minor = 0;
    bool core = false;  // a core profile: no fixed function, vertex arrays required
    int maxSize = 0;    // the largest renderbuffer side
    int maxSamples = 0;
};

// The context made current on the calling thread, or null without OpenGL.
const Api* Gl();

// For tests: as if the machine had no OpenGL (true), or back to the real answer (false).
void SetNoOpenGL(bool none);

}  // namespace lads::gl

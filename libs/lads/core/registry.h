// The registration points of lads.dll: the scene store answers every entry point itself, and hands
// what it does not do to the parts registered here (renderers, drivers, pictures, render styles,
// shader evaluation). Each part registers from its own file with a static initialiser:
//     [[maybe_unused]] static const bool registered = lads::RegisterExecute(0x200001,
//     &RenderPhoto);
// The DLL links every object of libs/lads, so such a file needs no other reference. What is not
// registered answers LI_STATUS_UNSUPPORTED (or a null handle).
#pragma once

#include <cstdint>
#include <memory>

#include "libs/lads/lads.h"

namespace lads {

struct Image;
struct Frame;
struct FrameShader;
struct FrameSink;

// LiExecute(mode) runs the function registered for the mode; it builds its frame itself
// (BuildFrame, render/frame.h). A later registration for a mode replaces the earlier.
using ExecuteFn = LtStatus (*)(uint32_t mode);
bool RegisterExecute(uint32_t mode, ExecuteFn fn);
ExecuteFn FindExecute(uint32_t mode);
// The software stand-in of an OpenGL mode (the ray tracer at level 1): the OpenGL renderer
// registers the mode itself and runs the stand-in when the machine gives it no OpenGL context.
bool RegisterFallbackExecute(uint32_t mode, ExecuteFn fn);
// The stand-in given by RegisterFallbackExecute, else what RegisterExecute registered for the mode.
ExecuteFn FindFallbackExecute(uint32_t mode);
// The OpenGL renderer's own execution of a mode: FindExecute answers it whatever RegisterExecute
// registers for the mode, before or after (static initialisers run in no fixed order), and that
// registration becomes its stand-in.
bool RegisterPreferredExecute(uint32_t mode, ExecuteFn fn);

// LiRenderStyleExecute runs the style registered under the interface's name (any letter case),
// given the interface's parameters (class kRenderStyleClass, catalogue defaults where not set);
// without one it answers LI_STATUS_UNSUPPORTED. LiInterfaceCreate makes an interface for every
// name the catalogue lists as a render style ("pencil").
using RenderStyleFn = LtStatus (*)(const FrameShader& parameters);
bool RegisterRenderStyle(const char* name, RenderStyleFn fn);
RenderStyleFn FindRenderStyle(const char* name);

// The drivers: the eleven LiDriver* entry points go to these (each may be null), and a render
// reaches the current drivers through openSink (its picture) and checkInterrupt (the drivers'
// LI_CALL_DRIVER_CHECK_INTERRUPT callbacks: LI_STATUS_INTERRUPT asks the render to stop).
struct DriverHooks {
    LtHandle (*create)(LtFunc enquire);
    LtStatus (*destroy)(LtHandle driver);
    LtHandle (*findFromName)(const char* name);
    LtStatus (*set)(LtHandle driver);
    LtHandle (*get)();
    LtStatus (*enable)(LtHandle driver);
    LtStatus (*imageType)(LtHandle driver, uint32_t type);
    LtStatus (*setControl)(LtHandle driver, uint32_t control, const LiTypedValue* value);
    LtStatus (*reset)(LtHandle driver);
    LtStatus (*setCallBack)(LtHandle driver, uint32_t kind, LtFunc function);
    LtStatus (*copyImage)(LtHandle driver, LtHandle image);
    std::unique_ptr<FrameSink> (*openSink)();
    LtStatus (*checkInterrupt)();
    void (*terminate)();  // at LiZrTerminate: forget every driver
};
bool SetDriverHooks(const DriverHooks& hooks);
const DriverHooks& GetDriverHooks();

// Picture files: LiImageRead and the textures of "wrapped image" read through this reader (the
// picture library registers it). It fills `out` and answers true, or answers false.
using ImageReader = bool (*)(const char* path, Image& out);
bool SetImageReader(ImageReader reader);
ImageReader GetImageReader();

// The colour of a procedural colour shader at a point (solid patterns in object space, wrapped
// ones at (u, v, 0) of their texture space): the average colour samples it. shade/patterns.cpp
// registers the kit's patterns; a renderer with patterns of its own registers them instead.
using ColourAtFn = bool (*)(const FrameShader& colourShader, const float point[3], float rgb[3]);
bool SetColourEvaluator(ColourAtFn fn);
ColourAtFn GetColourEvaluator();

}  // namespace lads

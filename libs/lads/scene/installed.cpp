// Lists of primitives and shaders, what is installed for an execution (primitive list, lights,
// background, foreground, post-process list, screen buffer), reference expansion, bounds and the
// dispatch of executions and render styles to what is registered.
#include <cmath>

#include "libs/lads/core/progress.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/scene/bounds.h"
#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"

namespace lads {
namespace {

// Builds lists whose members each hold a reference, and installs lists, shaders and screen buffers
// in the slots of one shared SceneState. StartScene gives that state its default material, and
// EndScene empties it once the handle table has freed the objects. ExpandReferences turns nested
// instances into a flat list of placed primitives. Execute and ExecuteRenderStyle look up a
// registered function and run it inside an ExecutionScope.
struct ScreenBufferObject : Object {
    static constexpr Kind kKind = Kind::ScreenBuffer;
    ScreenBuffer buffer;
};

constexpr int kDeepest = 64;

// A count of 0 makes a valid empty list, while a count without an array gives 0. Each member gets
// its own Ref, so a handle given twice is listed and held twice.
template <class List> LtHandle MakeList(uint32_t count, const LtHandle* members, Kind memberKind)
{
    if (!IsInstalled() || (count && !members)) return 0;
    auto list = std::make_unique<List>();
    for (uint32_t i = 0; i < count; i++) {
        // A member that is not (or no longer) there is left out; the rest still make the list.
        bool fits = memberKind == Kind::Shader ? FindShaderLike(members[i]) != nullptr
                                               : KindOf(members[i]) == memberKind;
        if (!fits) continue;
        list->members.push_back(std::make_unique<Ref>());
        list->members.back()->Hold(members[i]);
    }
    return AddObject(List::kKind, std::move(list));
}

// Handle 0 empties the slot. A handle of the wrong kind is refused before the slot is touched, so
// what was installed stays.
LtStatus Install(Ref& slot, LtHandle handle, Kind kind)
{
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    if (handle && KindOf(handle) != kind) return LI_STATUS_INVALID_CALL;
    slot.Hold(handle);
    return LI_STATUS_OK;
}

// Checks the class as well as the kind; an interface is refused, because the lookup is for
// ShaderObject alone.
LtStatus InstallShader(Ref& slot, LtHandle shader, uint32_t shaderClass)
{
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    if (shader) {
        ShaderObject* s = Find<ShaderObject>(shader);
        if (!s) return LI_STATUS_INVALID_CALL;
        if (s->spec->shaderClass != shaderClass) return LI_STATUS_INVALID_CALL;
    }
    slot.Hold(shader);
    return LI_STATUS_OK;
}

// The leaves below a primitive down to `depth` instances, each as a primitive placed in the
// list's space: the primitive itself when nothing was above it, else a copy with the composed
// transform and what it inherits.
void Expand(LtHandle handle, const Mat4& above, bool placed, LtHandle material, LtHandle space,
            int depth, std::vector<LtHandle>* out)
{
    PrimitiveObject* p = Find<PrimitiveObject>(handle);
    if (!p || depth > kDeepest) return;
    Mat4 world = PrimitiveMatrix(*p) * above;
    LtHandle mat = p->material.get() && p->material.get() != Scene().defaultMaterial
                       ? p->material.get()
                       : material;
    LtHandle tex = p->textureSpace.get() ? p->textureSpace.get() : space;
    // Depth counts down, and at 0 an instance is treated as a leaf. With depth 1, an instance
    // inside an instance is not opened but copied below, keeping its reference and getting the
    // composed transform.
    if (p->shape == Shape::Instance && depth > 0) {
        if (auto* list = Find<PrimitiveListObject>(p->reference.get())) {
            for (auto& m : list->members) Expand(m->get(), world, true, mat, tex, depth - 1, out);
        } else {
            Expand(p->reference.get(), world, true, mat, tex, depth - 1, out);
        }
        return;
    }
    if (!placed) {
        // The output owns one reference per entry. An original is shared with its list and needs a
        // new one, while a copy brings the one it got from AddObject.
        Retain(handle);
        out->push_back(handle);
        return;
    }
    auto copy = std::make_unique<PrimitiveObject>();
    copy->shape = p->shape;
    copy->mesh = p->mesh;
    copy->data = p->data;
    copy->trimming = p->trimming;
    copy->reference.Hold(p->reference.get());
    copy->material.Hold(mat ? mat : Scene().defaultMaterial);
    copy->textureSpace.Hold(tex);
    copy->sidedness = p->sidedness;
    copy->shadowCast = p->shadowCast;
    auto t = std::make_unique<TransformObject>();
    // The copy stands directly in the new list, so its transform has to carry the whole path, its
    // own step included.
    t->matrix = world;
    copy->transform.Adopt(AddObject(Kind::Transform, std::move(t)));
    if (LtHandle h = AddObject(Kind::Primitive, std::move(copy))) out->push_back(h);
}

}  // namespace

SceneState& Scene()
{
    static SceneState scene;
    return scene;
}

// A repeated call keeps a default material that still exists. The handle table has to be ready by
// then, since CreateMaterial adds an object to it.
void StartScene()
{
    SceneState& s = Scene();
    if (!Find<MaterialObject>(s.defaultMaterial)) s.defaultMaterial = CreateMaterial();
    DeriveView(s.view);
}

// Forget drops the ids without releasing them, so this has to run after the table is emptied, not
// before.
void EndScene()
{
    // The handle table has freed every object: what is left here are ids of nothing.
    SceneState& s = Scene();
    s.defaultMaterial = 0;
    for (Ref* r : {&s.primitiveList, &s.lightList, &s.background, &s.foreground, &s.postprocessList,
                   &s.screenBuffer})
        r->Forget();
    s.view = FrameView();
}

LtHandle CreatePrimitiveList(uint32_t count, const LtHandle* primitives)
{
    return MakeList<PrimitiveListObject>(count, primitives, Kind::Primitive);
}

LtStatus SetPrimitiveList(LtHandle list)
{
    return Install(Scene().primitiveList, list, Kind::PrimitiveList);
}

// Gives a new list and leaves the old one as it is. With depth 0 no instance is opened, and the
// new list refers to the same primitives.
LtHandle ExpandReferences(LtHandle list, uint32_t depth)
{
    auto* l = Find<PrimitiveListObject>(list);
    if (!l) return 0;
    std::vector<LtHandle> leaves;
    // Capped before the cast to int, so a depth of 4294967295 becomes 64 and not -1.
    for (auto& m : l->members)
        Expand(m->get(), Mat4::Identity(), false, 0, 0, int(std::min<uint32_t>(depth, kDeepest)),
               &leaves);
    auto out = std::make_unique<PrimitiveListObject>();
    // The list takes over the references that Expand made.
    for (LtHandle h : leaves) {
        out->members.push_back(std::make_unique<Ref>());
        out->members.back()->Adopt(h);
    }
    return AddObject(Kind::PrimitiveList, std::move(out));
}

LtStatus DestroyPrimitiveReference(LtHandle reference)
{
    Kind k = KindOf(reference);
    if (k != Kind::PrimitiveList && k != Kind::Primitive) return BadHandle();
    Release(reference);
    return LI_STATUS_OK;
}

LtHandle CreateShaderList(uint32_t count, const LtHandle* shaders)
{
    return MakeList<ShaderListObject>(count, shaders, Kind::Shader);
}

LtStatus SetLightList(LtHandle list) { return Install(Scene().lightList, list, Kind::ShaderList); }

LtStatus DestroyShaderReference(LtHandle reference)
{
    Kind k = KindOf(reference);
    if (k != Kind::ShaderList && k != Kind::Shader && k != Kind::Interface) return BadHandle();
    Release(reference);
    return LI_STATUS_OK;
}

// Only sets a flag; BuildFrame combines it with the light's own argument when it next builds a
// frame.
LtStatus CreateShadow(LtHandle light, bool make)
{
    ShaderObject* s = Find<ShaderObject>(light);
    if (!s) return BadHandle();
    if (s->spec->shaderClass != LI_SHADER_CLASS_LIGHT) return LI_STATUS_INVALID_CALL;
    s->shadow = make;
    return LI_STATUS_OK;
}

LtStatus SetBackground(LtHandle shader)
{
    return InstallShader(Scene().background, shader, LI_SHADER_CLASS_BACKGROUND);
}

LtStatus SetForeground(LtHandle shader)
{
    return InstallShader(Scene().foreground, shader, LI_SHADER_CLASS_FOREGROUND);
}

// Writes low and high in turn for each axis: a box from (-1, 0, 2) to (3, 4, 5) gives -1, 3, 0, 4,
// 2, 5. An empty scene gives six zeros and still succeeds.
LtStatus GetBounds(float* bounds)
{
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    if (!bounds) return LI_STATUS_INVALID_CALL;
    Box box = InstalledBounds();
    if (box.Empty()) {
        for (int i = 0; i < 6; i++) bounds[i] = 0;
        return LI_STATUS_OK;
    }
    for (int a = 0; a < 3; a++) {
        bounds[2 * a] = float(box.min[a]);
        bounds[2 * a + 1] = float(box.max[a]);
    }
    return LI_STATUS_OK;
}

// An unknown mode returns before a scope is opened; otherwise the scope lasts until the registered
// function is done.
LtStatus Execute(uint32_t mode)
{
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    ExecuteFn fn = FindExecute(mode);
    if (!fn) return LI_STATUS_UNSUPPORTED;
    ExecutionScope scope;
    return fn(mode);
}

LtHandle CreateScreenBuffer()
{
    return AddObject(Kind::ScreenBuffer, std::make_unique<ScreenBufferObject>());
}

// Width and height have to be set first, as a size of zero fails. A failed call leaves the planes
// of an earlier one alone.
LtStatus AllocateScreenBufferData(LtHandle buffer, uint32_t data)
{
    auto* b = Find<ScreenBufferObject>(buffer);
    if (!b) return BadHandle();
    ScreenBuffer& s = b->buffer;
    // At most 16 million pixels (4096 by 4096), 16 bytes each with colour and depth.
    if (s.width == 0 || s.height == 0 || uint64_t(s.width) * s.height > (uint64_t(1) << 24))
        return LI_STATUS_FAIL;
    // With data 5 both planes are made: 640 by 480 is 307200 pixels, so 921600 colour values and
    // 307200 depths, all zero. A plane not asked for is emptied.
    size_t pixels = size_t(s.width) * s.height;
    s.data = data;
    // Bit 0: colour; bit 2: depth.
    s.colour.assign(data & 1 ? pixels * 3 : 0, 0.0f);
    s.depth.assign(data & 4 ? pixels : 0, 0.0f);
    return LI_STATUS_OK;
}

// Accepts 1 to 32768 per side and only notes the size. Memory comes with AllocateScreenBufferData,
// which limits the product too.
LtStatus SetScreenBufferControl(LtHandle buffer, uint32_t control, const LiTypedValue* value)
{
    auto* b = Find<ScreenBufferObject>(buffer);
    if (!b) return BadHandle();
    if (control != LI_CONTROL_SCREEN_BUFFER_WIDTH && control != LI_CONTROL_SCREEN_BUFFER_HEIGHT)
        return LI_STATUS_UNSUPPORTED;
    if (!value || (value->type != LI_TYPE_NATURAL && value->type != LI_TYPE_INTEGER))
        return LI_STATUS_INVALID_CALL;
    if (value->value.integer <= 0 || value->value.integer > 32768) return LI_STATUS_FAIL;
    (control == LI_CONTROL_SCREEN_BUFFER_WIDTH ? b->buffer.width : b->buffer.height) =
        value->value.natural;
    return LI_STATUS_OK;
}

LtStatus SetScreenBuffer(LtHandle buffer)
{
    return Install(Scene().screenBuffer, buffer, Kind::ScreenBuffer);
}

LtHandle GetScreenBuffer()
{
    return Find<ScreenBufferObject>(Scene().screenBuffer.get()) ? Scene().screenBuffer.get() : 0;
}

LtStatus DestroyScreenBuffer(LtHandle buffer)
{
    if (!Find<ScreenBufferObject>(buffer)) return BadHandle();
    Release(buffer);
    return LI_STATUS_OK;
}

// Points into the object itself, so the result is good only while the buffer exists.
ScreenBuffer* CurrentScreenBuffer()
{
    auto* b = Find<ScreenBufferObject>(Scene().screenBuffer.get());
    return b ? &b->buffer : nullptr;
}

LtStatus SetPostprocessList(LtHandle list)
{
    return Install(Scene().postprocessList, list, Kind::ShaderList);
}

LtHandle GetPostprocessList()
{
    return KindOf(Scene().postprocessList.get()) == Kind::ShaderList ? Scene().postprocessList.get()
                                                                     : 0;
}

LtStatus ExecuteRenderStyle(LtHandle style)
{
    auto* s = Find<InterfaceObject>(style);
    if (!s) return BadHandle();
    RenderStyleFn fn = FindRenderStyle(s->spec->name);
    if (!fn) return LI_STATUS_UNSUPPORTED;
    // Copied before the scope opens. It cannot be null here: the interface was found above and
    // Snapshot starts at depth 0.
    std::shared_ptr<const FrameShader> parameters = SnapshotShader(style);
    ExecutionScope scope;
    return fn(*parameters);
}

}  // namespace lads

/*
 * Collects post-processing shaders in a list and runs them through the kit. The append functions
 * add handles in the order in which they are to stand in the list. Post3DExecute then installs the
 * list, executes, uninstalls it and destroys the screen buffer made by Post3DCreateScreenBuffer.
 * The tone shaders share one buffer that belongs to the list, so FreePostProcessList3D must wait
 * until the shaders no longer need it.
 */
#include "kernel/t3d/post3d.h"

#include <cmath>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/lwdll.h"

ZR_SOURCE_NAME("kernel/t3d/post3d");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kToneIntervals = 100;
// One interval of the ceiling's linear approximation.
constexpr size_t kToneEntryBytes = 24;

LtHandle NewPostShader(const char* name)
{
    return LW_CALL(LiShaderCreate, uint32_t(LI_SHADER_CLASS_POSTPROCESS), name);
}

// Status codes go through the range check together with the argument's name, so a refused value
// can be traced to its argument.
void Put(LtHandle shader, const char* argument, const LiTypedValue& value)
{
    CheckShaderArgRange(LW_CALL(LiShaderSetArg, shader, argument, &value), shader, argument);
}

void PutFloat(LtHandle shader, const char* argument, double x)
{
    LiTypedValue v {};
    v.type = LI_TYPE_FLOAT;
    v.value.real = static_cast<float>(x);
    Put(shader, argument, v);
}

void PutNatural(LtHandle shader, const char* argument, uint32_t n)
{
    LiTypedValue v {};
    v.type = LI_TYPE_NATURAL;
    v.value.natural = n;
    Put(shader, argument, v);
}

void PutPointer(LtHandle shader, const char* argument, void* pointer)
{
    // Zeroed first because a pointer may be wider than the other members of the union.
    LiTypedValue v {};
    v.type = LI_TYPE_HANDLE;
    v.value.pointer = pointer;
    Put(shader, argument, v);
}

// The whole value read back, through the range check: a pointer keeps all its bytes.
LiTypedValue ReadArg(LtHandle shader, const char* argument)
{
    LiTypedValue value {};
    LtStatus status = LW_CALL(LiShaderGetArg, shader, argument, &value);
    CheckShaderArgRange(status, shader, argument);
    // After a failed read the caller gets a null pointer and a count of 0 instead of a half-filled
    // value.
    if (status != 0) value = LiTypedValue {};
    return value;
}

}  // namespace

PostSettings3D* NewPostSettings3D() { return new PostSettings3D {}; }

void DeletePostSettings3D(PostSettings3D* settings) { delete settings; }

void PutPostAperture3D(PostSettings3D* settings, double aperture)
{
    if (settings) settings->aperture = aperture;
}

double GetPostAperture3D(const PostSettings3D* settings)
{
    return settings ? settings->aperture : 0.0;
}

// The aperture alone does not ask for post-processing; one of the three switches must be set. Null
// settings answer 0.
int32_t HasPostProcess3D(const PostSettings3D* settings)
{
    return settings && (settings->depthOfField || settings->lensFlares || settings->toneMapping)
               ? 1
               : 0;
}

PostProcessList3D* NewPostProcessList3D()
{
    PostProcessList3D* list = new PostProcessList3D {};
    list->shaders = NewSeq(5);
    return list;
}

// Frees the sequence of handles and the tone buffers, not the shaders themselves. A shader that
// still points to a tone buffer must not run afterwards.
void FreePostProcessList3D(PostProcessList3D* list)
{
    if (!list) return;
    DeleteSeq(list->shaders);
    for (void* buffer : list->toneBuffers) std::free(buffer);
    delete list;
}

void Post3DAppend(PostProcessList3D* list, LtHandle shader)
{
    // Handles are kept in the 32-bit cells of a seq. Post3DSetList reads the same cells back as an
    // array of LtHandle, so the two types must have the same size.
    if (list) AppendSeq(list->shaders, static_cast<int32_t>(shader));
}

void Post3DAppendDepthOfField(PostProcessList3D* list, double focalLength, double aperture,
                              double focusPlane)
{
    zprintf("Post3DAppendDepthOfField focalLength:%f aperture:%f focusPlane:%f\n", focalLength,
            aperture, focusPlane);
    LtHandle depth = NewPostShader("render depth");
    LtHandle field = NewPostShader("depth of field");
    PutFloat(field, "focal length", focalLength);
    PutFloat(field, "aperture", aperture);
    PutFloat(field, "focus plane", focusPlane);
    // The depth shader stands directly before the depth of field shader in the list; keep this
    // order.
    Post3DAppend(list, depth);
    Post3DAppend(list, field);
}

void Post3DAppendFlare(PostProcessList3D* list)
{
    zprintf("Post3DAppendFlare\n");
    LtHandle flares = NewPostShader("lens flares");
    LiTypedValue lens {};
    lens.type = LI_TYPE_STRING;
    lens.value.text = "lens50";
    Put(flares, "lens", lens);
    LtHandle lights = NewPostShader("render lights");
    // The lights shader is made second but goes into the list first, in front of the flares.
    Post3DAppend(list, lights);
    Post3DAppend(list, flares);
}

LtHandle Post3DAppendToneCeiling(PostProcessList3D* list)
{
    LtHandle ceiling = NewPostShader("tone linear ceiling");
    // 100 intervals of 24 bytes, 2400 bytes of zeros. The ceiling shader and later the tone shader
    // get this same address, so the list keeps the buffer until it is freed itself.
    void* buffer = std::calloc(kToneIntervals, kToneEntryBytes);
    if (list && buffer) list->toneBuffers.push_back(buffer);
    PutNatural(ceiling, "interval count", kToneIntervals);
    PutPointer(ceiling, "linear approximation", buffer);
    Post3DAppend(list, ceiling);
    if (!list) std::free(buffer);
    return ceiling;
}

// Links the tone step to an earlier ceiling step by reading back its buffer address and interval
// count, so both work on the same memory with the same size. The ceiling must already have its
// arguments set. The polynomial is a tone shader and enters the post-process list indirectly,
// through the "tone list" argument of the "tone" shader.
void Post3DAppendToneFromCeiling(PostProcessList3D* list, LtHandle ceiling)
{
    LiTypedValue approximation = ReadArg(ceiling, "linear approximation");
    LiTypedValue count = ReadArg(ceiling, "interval count");
    LtHandle polynomial =
        LW_CALL(LiShaderCreate, uint32_t(LI_SHADER_CLASS_TONE), "polynomial approximation");
    PutPointer(polynomial, "polynomial function", approximation.value.pointer);
    PutNatural(polynomial, "interval count", count.value.natural);
    LtHandle tone = NewPostShader("tone");
    LiTypedValue toneList {};
    toneList.type = LI_TYPE_HANDLE;
    toneList.value.handle = LW_CALL(LiShaderListCreate, 1u, &polynomial);
    Put(tone, "tone list", toneList);
    Post3DAppend(list, tone);
}

void Post3DAppendTone(PostProcessList3D* list)
{
    Post3DAppendToneFromCeiling(list, Post3DAppendToneCeiling(list));
}

// Takes the full angle in degrees and halves it: 90 gives 36 / (2 * tan 45), which is 18. A wider
// angle gives a shorter focal length.
double FocalLengthFromFov(double degrees)
{
    return 36.0 / (2.0 * std::tan(degrees / 2.0 * kPi / 180.0));
}

// The angle is half the field of view in radians; it is doubled and turned into degrees for
// FocalLengthFromFov, so pi/4 becomes 90 degrees and a focal length of 18. The distance runs from
// eye to target: an offset of (3, 4, 0) gives 5. If either output is null the answer is 0 and
// neither is written.
int32_t GetCameraFocus3D(const double* eye, const double* target, double angle, double* focalLength,
                         double* distance)
{
    if (!focalLength || !distance) return 0;
    // Subtracted in double and rounded to float afterwards, so large coordinates that lie close
    // together keep their difference.
    float dx = static_cast<float>(target[0] - eye[0]);
    float dy = static_cast<float>(target[1] - eye[1]);
    float dz = static_cast<float>(target[2] - eye[2]);
    *distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    *focalLength = FocalLengthFromFov(2.0 * angle * 180.0 / kPi);
    zprintf("Field of view %f\n", angle);
    return 1;
}

void Post3DCreateScreenBuffer(PostProcessList3D* list, int32_t width, int32_t height)
{
    if (!list) return;
    LtHandle buffer = LW_CALL(LiScreenBufferCreate);
    // Width and height must be set before the data are allocated, since the allocation call is not
    // given a size. The handle is kept in the list so that Post3DDestroyScreenBuffer can find it.
    LiTypedValue size {};
    size.type = LI_TYPE_NATURAL;
    size.value.natural = static_cast<uint32_t>(width);
    LW_CALL(LiScreenBufferSetControl, buffer, uint32_t(LI_CONTROL_SCREEN_BUFFER_WIDTH), &size);
    size.value.natural = static_cast<uint32_t>(height);
    LW_CALL(LiScreenBufferSetControl, buffer, uint32_t(LI_CONTROL_SCREEN_BUFFER_HEIGHT), &size);
    LW_CALL(LiScreenBufferAllocateData, buffer, 5u);
    list->screenBuffer = buffer;
    LW_CALL(LiScreenBufferSet, buffer);
}

void Post3DSetList(PostProcessList3D* list)
{
    // A null list installs handle 0, which Post3DClearList also uses to uninstall.
    LtHandle installed = 0;
    if (list) {
        const seq* s = list->shaders;
        // The live cells of a seq begin at its first index, not at the start of the array.
        const int32_t* cells = s->cells + s->first;
        installed = LW_CALL(LiShaderListCreate, static_cast<uint32_t>(CountSeq(s)),
                            reinterpret_cast<const LtHandle*>(cells));
        list->installed = installed;
    }
    ReportLiStatus(LW_CALL(LiPostprocessListSet, installed), "mLiPostprocessListSet(ppList)");
}

void Post3DClearList()
{
    LtHandle installed = LW_CALL(LiPostprocessListGet);
    // The list is uninstalled before it is destroyed, so the kit is never left with a destroyed
    // list as its current one.
    LW_CALL(LiPostprocessListSet, LtHandle(0));
    LW_CALL(LiShaderReferenceDestroy, installed, 1u);
}

void Post3DDestroyScreenBuffer(PostProcessList3D* list)
{
    if (!list || !list->screenBuffer) return;
    // Uninstalls the buffer only if it is still the current one, so a buffer set by someone else
    // in the meantime stays in place. Clearing the field afterwards makes a second call do
    // nothing.
    if (LW_CALL(LiScreenBufferGet) == list->screenBuffer) LW_CALL(LiScreenBufferSet, LtHandle(0));
    LW_CALL(LiScreenBufferDestroy, list->screenBuffer);
    list->screenBuffer = 0;
}

// A failed execution is reported, and the clean-up below still runs. The list itself stays with
// the caller, who frees it with FreePostProcessList3D.
void Post3DExecute(PostProcessList3D* list, uint32_t mode)
{
    if (!list) return;
    Post3DSetList(list);
    ReportLiStatus(LW_CALL(LiExecute, mode), "mLiExecute(mode)");
    Post3DClearList();
    Post3DDestroyScreenBuffer(list);
}

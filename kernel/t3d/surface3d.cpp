// Surfaces on 3D primitives.
#include "kernel/t3d/surface3d.h"

#include "kernel/basic/error.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"

// Gives primitives their materials and texture spaces on behalf of the kernel's surface module,
// which reaches the functions here through hooks that RegisterSurface3D fills. Colours and
// pictures become new unshared states on each call, while named states go by package and name to
// the shared records. The average colour of a picture is found by dressing a throwaway primitive,
// asking for its colour and deleting it again in a batch.
ZR_SOURCE_NAME("kernel/t3d/surface3d");

namespace {

void PutState(SurfacePrim primitive, const char* package, const char* name, int32_t flag)
{
    PutPrimState3D(primitive, package, name, flag);
}

// The state is built for this one primitive, so a deletion batch that marks the primitive frees
// the state with it.
void PutColour(SurfacePrim primitive, rgb colour, const char* transparency, const char* reflectance,
               const char* displacement)
{
    PutPrimMaterial3D(primitive,
                      NewRgbWordStateWith3D(colour, transparency, reflectance, displacement));
}

void PutPlainColour(SurfacePrim primitive, rgb colour)
{
    PutPrimMaterial3D(primitive, NewRgbWordState3D(colour));
}

void PutTexture(SurfacePrim primitive, const char* imageFile)
{
    // The mode is the see-through setting at the moment of the call.
    PutPrimMaterial3D(primitive, NewTextureState3D(IsSeeThrough3D(), imageFile));
}

// Points and vectors are separate argument types to the renderer, hence two helpers for the same
// three numbers.
void Point(LtHandle shader, const char* argument, const FloatTriple& t)
{
    PutShaderArgPoint3D(shader, argument, t.x, t.y, t.z);
}

void Vector(LtHandle shader, const char* argument, const FloatTriple& t)
{
    PutShaderArgVector3D(shader, argument, t.x, t.y, t.z);
}

// The shader of the kind's name with the kind's arguments; another name gets its shader bare.
void PutTextureSpace(SurfacePrim primitive, const char* kindName, const TextureSpace* t)
{
    LtHandle shader = NewTextureSpace3D(kindName);
    // Each kind reads its own fields of t, and nothing outside the cases reads it, so a name that
    // falls to the default needs no valid t.
    switch (TextureSpaceKindOf(kindName)) {
    case kTextureSpaceArbitraryPlane:
        PutShaderArgFloat3D(shader, "scale", t->arbScale);
        PutShaderArgFloat3D(shader, "aspect ratio", t->arbAspectRatio);
        Point(shader, "origin", t->arbOrigin);
        Vector(shader, "normal vector", t->arbNormal);
        Vector(shader, "up", t->arbUp);
        break;
    case kTextureSpaceCylindrical:
        PutShaderArgFloat3D(shader, "scale around axis", t->cylScaleAround);
        PutShaderArgFloat3D(shader, "scale along axis", t->cylScaleAlong);
        Point(shader, "centre point", t->cylCentre);
        Point(shader, "origin", t->cylOrigin);
        Vector(shader, "axis direction", t->cylAxis);
        break;
    case kTextureSpaceSpherical:
        PutShaderArgFloat3D(shader, "latitude scale", t->sphLatitudeScale);
        PutShaderArgFloat3D(shader, "longitude scale", t->sphLongitudeScale);
        Point(shader, "centre point", t->sphCentre);
        Point(shader, "origin", t->sphOrigin);
        Vector(shader, "axis direction", t->sphAxis);
        break;
    case kTextureSpaceXPlane:
        PutShaderArgFloat3D(shader, "scale", t->xPlaneScale);
        break;
    case kTextureSpaceYPlane:
        PutShaderArgFloat3D(shader, "scale", t->yPlaneScale);
        break;
    case kTextureSpaceZPlane:
        PutShaderArgFloat3D(shader, "scale", t->zPlaneScale);
        break;
    case kTextureSpaceLocalAutoAxis:
        PutShaderArgFloat3D(shader, "scale", t->autoAxisScale);
        break;
    case kTextureSpaceUV:
        PutShaderArgFloat3D(shader, "u scale", t->uScale);
        PutShaderArgFloat3D(shader, "v scale", t->vScale);
        break;
    default:
        break;
    }
    PutPrimTextureSpace3D(primitive, shader);
}

}  // namespace

rgb GetTextureAverageRGB(const char* imageFile)
{
    // Black is the answer if GetPrimRGB3D leaves the colour unwritten.
    rgb colour = MakeRgb(0, 0, 0);
    Obj3D box = ClosedTube3D(0, 0, 0, 0.5, 0.5, 0.5);
    State3D* material = NewMaterial3D("wrapped image", "none", "matte", "none");
    PutColourArgString3D(material, "file name", imageFile ? imageFile : "");
    // Both factors are 1.0 so that the reflectance does not scale the picture's colours down.
    PutReflectanceArgFloat3D(material, "ambient factor", 1.0);
    PutReflectanceArgFloat3D(material, "diffuse factor", 1.0);
    PutPrimMaterial3D(box, material);
    LtHandle space = NewTextureSpace3D("auto axis");
    PutShaderArgFloat3D(space, "scale", 0.05);
    PutPrimTextureSpace3D(box, space);
    // The colour must be read before the batch below destroys the primitive and its material.
    GetPrimRGB3D(box, &colour);
    // The batch also collects the unshared material and the texture-space shader. EndPrimDelete3D
    // destroys whatever is marked by then, so calling this between another batch's marks and its
    // end finishes that batch early.
    BeginPrimDelete3D();
    MarkPrimForDelete3D(box);
    EndPrimDelete3D();
    return colour;
}

void RegisterSurface3D()
{
    // The hooks are filled by position, so this order must follow the members of the hook struct.
    SetSurface3DHooks({&PutState, &PutColour, &PutPlainColour, &PutTexture, &PutTextureSpace,
                       &GetTextureAverageRGB});
}

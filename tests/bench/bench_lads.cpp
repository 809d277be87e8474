// The rendering kit through the real lads.dll, loaded from beside the benchmark as the program
// loads it: building and deleting 10,000 primitives with their materials (and 20,000 and 40,000
// for the growth).
#include <windows.h>

#include <string>

#include "libs/lads/lads.h"
#include "tests/bench/bench.h"

namespace {

// Looks up one export and casts it to the type the caller takes by decltype from the header's
// declaration, so a changed signature there carries over to each call. The name is passed
// separately as text and must match the export; GetProcAddress gives null for one it doesn't find.
template <class Fn> Fn Entry(HMODULE dll, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

}  // namespace

// Loads the DLL, resolves its entry points, prepares one box shared by each primitive, then times
// build and delete together. Returns 1 when the DLL can't be loaded.
int main()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    // Keeps the trailing separator so the DLL's name can be appended directly: "C:\b\x.exe"
    // becomes "C:\b\". With no separator, npos + 1 wraps to 0 and the directory is empty.
    dir.resize(dir.find_last_of("\\/") + 1);
    HMODULE dll = LoadLibraryA((dir + "lads.dll").c_str());
    if (!dll) {
        std::printf("lads.dll not found beside the benchmark\n");
        return 1;
    }
    auto install = Entry<decltype(&LiInstallModules)>(dll, "LiInstallModules");
    auto terminate = Entry<decltype(&LiZrTerminate)>(dll, "LiZrTerminate");
    auto mesh = Entry<decltype(&LiPrimitiveCreateMesh)>(dll, "LiPrimitiveCreateMesh");
    auto materialCreate = Entry<decltype(&LiMaterialCreate)>(dll, "LiMaterialCreate");
    auto materialDestroy = Entry<decltype(&LiMaterialDestroy)>(dll, "LiMaterialDestroy");
    auto materialSetShader = Entry<decltype(&LiMaterialSetShader)>(dll, "LiMaterialSetShader");
    auto materialGetShader = Entry<decltype(&LiMaterialGetShader)>(dll, "LiMaterialGetShader");
    auto shaderCreate = Entry<decltype(&LiShaderCreate)>(dll, "LiShaderCreate");
    auto shaderDestroy = Entry<decltype(&LiShaderDestroy)>(dll, "LiShaderDestroy");
    auto shaderSetArg = Entry<decltype(&LiShaderSetArg)>(dll, "LiShaderSetArg");
    auto setMaterial = Entry<decltype(&LiPrimitiveSetMaterial)>(dll, "LiPrimitiveSetMaterial");
    auto destroy = Entry<decltype(&LiPrimitiveDestroy)>(dll, "LiPrimitiveDestroy");
    auto transformCreate = Entry<decltype(&LiTransformCreate)>(dll, "LiTransformCreate");
    auto translate = Entry<decltype(&LiTransformTranslate)>(dll, "LiTransformTranslate");
    auto setTransform = Entry<decltype(&LiPrimitiveSetTransform)>(dll, "LiPrimitiveSetTransform");
    auto transformDestroy = Entry<decltype(&LiTransformDestroy)>(dll, "LiTransformDestroy");

    // Eight corners of a unit cube, three floats each: 0 to 3 at z = 0, 4 to 7 above them at z =
    // 1.
    const float box[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const uint32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    // Four corner numbers for each of the six faces, wound so that the normals point outwards: 0,
    // 3, 2, 1 runs clockwise seen from above, so the bottom faces down.
    const uint32_t indices[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                                  2, 3, 7, 6, 1, 2, 6, 5, 0, 4, 7, 3};
    const uint32_t position = LI_VERTEX_POSITION;
    LiTypedValue data {};
    data.type = LI_TYPE_ARRAY;
    data.value.pointer = const_cast<float*>(box);
    LiTypedValue colour {};
    colour.type = LI_TYPE_COLOUR;
    colour.value.triple[0] = 0.5f;
    // 10,000 of them, and 20,000 and 40,000 for the growth.
    constexpr int kCount = 10000;
    // Sized for the largest step, 40,000 handles each, and static to keep them off the stack.
    static LtHandle prims[4 * kCount], materials[4 * kCount];

    // Runs before the other calls into the library; its counterpart terminate() comes after the
    // last one.
    install(1);
    // As the kernel builds a box with its own colour and place, and deletes the batch after.
    bench::Ladder(
        "lads: build and delete 10,000 primitives with materials", kCount, 7, 50, [&](int n) {
            for (int i = 0; i < n; i++) {
                LtHandle m = materialCreate();
                const char* names[4] = {"plain", "none", "matte", "none"};
                const uint32_t classes[4] = {LI_SHADER_CLASS_COLOUR, LI_SHADER_CLASS_TRANSPARENCY,
                                             LI_SHADER_CLASS_REFLECTANCE,
                                             LI_SHADER_CLASS_DISPLACEMENT};
                for (int k = 0; k < 4; k++) {
                    LtHandle s = shaderCreate(classes[k], names[k]);
                    materialSetShader(m, s);
                    // Gives up only this handle: the material still hands out its colour shader
                    // below, and that handle is destroyed in its turn.
                    shaderDestroy(s);
                }
                LtHandle c = materialGetShader(m, LI_SHADER_CLASS_COLOUR);
                shaderSetArg(c, "colour", &colour);
                shaderDestroy(c);
                LtHandle p = mesh(6, sizes, indices, 8, 1, &position, &data);
                setMaterial(p, m);
                LtHandle t = transformCreate();
                // Spaces the boxes one unit apart along x, so box 3 starts at x = 3.
                const float at[3] = {float(i), 0, 0};
                translate(t, at);
                setTransform(p, t);
                transformDestroy(t);
                prims[i] = p;
                materials[i] = m;
            }
            // Deletes each primitive before the material it was given.
            for (int i = 0; i < n; i++) {
                destroy(prims[i]);
                materialDestroy(materials[i]);
            }
        });
    terminate();
    FreeLibrary(dll);
    return 0;
}

// The 3D import's readers in the mutation test of every file reader: 3DS, binary STL (and the
// ASCII test before it) and the Viz3I files as the import reads them, over damaged copies of the
// fixtures the python3 writer made.
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/t3d/viz3i.h"
#include "std/common/t3d/import/model.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

const std::filesystem::path kModels = SourceFolder(ZR_IMPORT3D_FIXTURES);

volatile double gModelTouched = 0;

// Reads every corner through its index and every normal, so that a wrong count or index faults.
bool Touch(Import3DModel* model)
{
    if (!model) return false;
    double sum = 0;
    for (const ImportMesh& m : model->meshes) {
        size_t corner = 0;
        for (int32_t count : m.counts)
            for (int32_t k = 0; k < count; ++k) {
                const size_t v = static_cast<size_t>(m.indices.at(corner++)) * 3;
                sum += m.vertices.at(v + 2);
                if (!m.normals.empty()) sum += m.normals.at(v + 2);
                if (!m.uv.empty()) sum += m.uv.at(v / 3 * 2 + 1);
            }
        sum += m.diffuse[0] + m.opacity + static_cast<double>(m.material.size());
    }
    gModelTouched = sum;
    FreeImport3DModel(model);
    return true;
}

}  // namespace

TEST_F(Readers, Model3DS)
{
    ReaderSpec spec {"3DS model", {kModels / "table.3ds"}, CaseFile("x.3ds")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) { return Touch(Load3DSModel(path.c_str())); };
    Run(spec);
}

TEST_F(Readers, ModelSTL)
{
    ReaderSpec spec {
        "STL model", {kModels / "cube.stl", kModels / "solidname.stl"}, CaseFile("x.stl")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        IsBinarySTL(path.c_str());
        return Touch(LoadSTLModel(path.c_str()));
    };
    Run(spec);
}

TEST_F(Readers, ModelSTLText)
{
    ReaderSpec spec {"STL model, ASCII test", {kModels / "ascii.stl"}, CaseFile("x.stl")};
    // Good: recognised as ASCII (and so refused by the reader), or read whole as binary.
    spec.read = [](const std::string& path) {
        const bool ascii = IsBinarySTL(path.c_str()) == 0;
        Import3DModel* model = LoadSTLModel(path.c_str());
        if (ascii && model) ADD_FAILURE() << "an ASCII file read as binary";
        return Touch(model) || ascii;
    };
    Run(spec);
}

TEST_F(Readers, ModelViz3I)
{
    ReaderSpec spec {"Viz3I model", {kTestData / "t3d/data/tree.3d"}, CaseFile("x.3d")};
    spec.read = [](const std::string& path) { return Touch(LoadViz3IModel(path.c_str())); };
    spec.reset = [] { FreeViz3IRoot(); };
    Run(spec);
}

}  // namespace mutation

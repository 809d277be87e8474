// ACIS bodies of an imported drawing in 3D through the stand-in converter: in developer mode a
// body gets the converter's model once, a failing, hanging or missing converter gives it none
// (the missing one told once) and the next body is still converted, a failed one is tried again,
// the temporary files go, and outside developer mode nothing is run; the model is kept with the
// body through the drawing file (written and read in memory, no temporary file) and goes into the
// Viz3I export.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/core/binload.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/acad/acis.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/storage.h"
#include "tests/support/model_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> gAcisNotices;
void AcisNotice(const char*, const char* text, int32_t) { gAcisNotices.push_back(text); }

class ACad3Acis : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        char buffer[32768] = "";
        path_.assign(buffer, GetEnvironmentVariableA("PATH", buffer, sizeof buffer));
        char full[MAX_PATH] = "";
        GetFullPathNameA(ZR_FAKE_ZRSAT_DIR, MAX_PATH, full, nullptr);
        converter_ = full;
        log_ = fs::temp_directory_path() / ("zr-acis-" + std::to_string(GetCurrentProcessId()));
        SetEnvironmentVariableA("ZRSAT_LOG", log_.string().c_str());
        developer_ = IsDeveloperMode();
        SetDeveloperMode(1, 0);
        OnPath(true);
        gAcisNotices.clear();
        SetACad3NoticeSink(&AcisNotice);
        SetACad3AcisTimeout(1500);
        ForgetACad3AcisModels();
        PutACad3Model(NewACad3Model());
        ACad3Model* m = GetACad3Model();
        drawing_ = new ACad3DrawingRec;
        drawing_->own = NewACad3Handle(m);
        drawing_->unit = 4;
        AddDrawingItem(m, drawing_);
        layer_ = new ACad3LayerRec;
        layer_->name = "0";
        layer_->own = NewACad3Handle(m);
        AddLayerItem(m, layer_, 1);
        data_.loaded = 1;
        data_.drawingptr = ShareACad3Handle(drawing_->own);
        temps_ = Temps();
    }
    void TearDown() override
    {
        for (auto& e : data_.ents) ACad3EntDelete(std::move(e));
        data_.ents.clear();
        ForgetACad3AcisModels();
        SetACad3AcisTimeout(60000);
        SetACad3NoticeSink(nullptr);
        SetDeveloperMode(developer_, 0);
        SetEnvironmentVariableA("PATH", path_.c_str());
        SetEnvironmentVariableA("ZRSAT_LOG", nullptr);
        fs::remove(log_);
        PutACad3Model(nullptr);
        ModelTest::TearDown();
    }
    void OnPath(bool on) const
    {
        SetEnvironmentVariableA("PATH", on ? (converter_ + ";" + path_).c_str() : path_.c_str());
    }
    void Body(const char* text, int16_t kind = kACad3Solid3D)
    {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kind;
        e->header.layer = ShareACad3Handle(layer_->own);
        e->payload.reset(new ACad3Payload);
        e->payload->pieces = {text, "\n"};
        data_.ents.push_back(std::move(e));
    }
    void Line()
    {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kACad3Line;
        e->header.layer = ShareACad3Handle(layer_->own);
        e->payload.reset(new ACad3Payload);
        e->payload->p[1] = {1000, 0, 0};
        data_.ents.push_back(std::move(e));
    }
    ACad3Body3DCount Convert()
    {
        ACad3Body3DCount count;
        MakeACad3DataBody3D(&data_, &count);
        return count;
    }
    // The converter's runs so far (it logs its two arguments a run).
    int Runs() const
    {
        std::ifstream in(log_);
        int lines = 0;
        for (std::string l; std::getline(in, l);) lines++;
        return lines / 2;
    }
    // The SAT and Viz3I files in the temporary folder.
    static int Temps()
    {
        int n = 0;
        for (const auto& f : fs::directory_iterator(fs::temp_directory_path()))
            n += f.path().extension() == ".sat" || f.path().extension() == ".3d";
        return n;
    }
    // The entities as the drawing file holds them.
    static std::string Saved(const ACad3Ents& ents, const fs::path& file)
    {
        const int mode = GetBinFileMode();
        SetBinFileMode(1);
        std::string bytes;
        if (BinOpen(file.string().c_str(), "wb")) {
            SaveACad3Ents(ents);
            BinClose();
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        SetBinFileMode(mode);
        return bytes;
    }
    static ACad3Ents Loaded(const fs::path& file)
    {
        const int mode = GetBinFileMode();
        const int32_t version = BinLoadVersion();
        SetBinFileMode(1);
        SetBinLoadVersion(560);
        ACad3Ents loaded;
        if (BinOpen(file.string().c_str(), "rb")) {
            LoadACad3Ents(&loaded);
            BinClose();
        }
        SetBinFileMode(mode);
        SetBinLoadVersion(version);
        return loaded;
    }
    std::string path_, converter_;
    fs::path log_;
    int32_t developer_ = 0;
    int temps_ = 0;
    ACad3DrawingRec* drawing_ = nullptr;
    ACad3LayerRec* layer_ = nullptr;
    ACad3Data data_;
};

TEST_F(ACad3Acis, ABodyGetsItsModelOnceAndAFailedOneIsTriedAgain)
{
    Body("FAIL");
    Body("body A", kACad3Region);
    EXPECT_EQ(Convert().bodies, 1) << "the body after the failing one";
    EXPECT_EQ(Runs(), 2);
    EXPECT_EQ(Convert().bodies, 1);
    EXPECT_EQ(Runs(), 3) << "only the failed body runs again";
    Body("EMPTY", kACad3Body);
    EXPECT_EQ(Convert().bodies, 1) << "an empty answer is no model";
    EXPECT_EQ(Temps(), temps_) << "the converter's files stay behind";
    EXPECT_TRUE(gAcisNotices.empty());
}

TEST_F(ACad3Acis, AHangingConverterIsEndedAndTheNextBodyConverted)
{
    Body("HANG");
    Body("body B");
    EXPECT_EQ(Convert().bodies, 1);
    EXPECT_EQ(Runs(), 2);
    EXPECT_EQ(Temps(), temps_);
}

TEST_F(ACad3Acis, AMissingConverterIsToldOnceAndTheRestStillComesIn3D)
{
    OnPath(false);
    Body("body C");
    Line();
    drawing_->show3D = 1;
    for (int i = 0; i < 2; i++) {
        const ACad3Body3DCount count = Convert();
        EXPECT_EQ(count.bodies, 0);
        EXPECT_GT(count.lines + count.faces, 0) << "the line is lost with the body";
    }
    ASSERT_EQ(gAcisNotices.size(), 1u);
    EXPECT_EQ(gAcisNotices[0], GetRs("StdCommon", "ACad3AcisMissing"));
    EXPECT_EQ(Temps(), temps_);
    // Found again, the body gets its model.
    OnPath(true);
    EXPECT_EQ(Convert().bodies, 1);
}

// The converted body saved with the drawing and read back carries its model: no converter runs
// for it again, while a body saved without one (as the files of before hold every body) reads
// with none. The developer's Viz3I export holds the converter's mesh beside the layers' meshes.
TEST_F(ACad3Acis, ABodysModelIsKeptInTheDrawingFileAndGoesIntoTheViz3IExport)
{
    Body("body E");
    Body("FAIL");
    EXPECT_EQ(Convert().bodies, 1);
    EXPECT_EQ(Runs(), 2);
    ASSERT_NE(data_.ents[0]->payload->acis, nullptr);
    ASSERT_EQ(data_.ents[1]->payload->acis, nullptr);

    const fs::path file = log_.string() + ".bin";
    const int mode = GetBinFileMode();
    const int32_t version = BinLoadVersion();
    SetBinFileMode(1);
    ASSERT_TRUE(BinOpen(file.string().c_str(), "wb"));
    SaveACad3Ents(data_.ents);
    ASSERT_EQ(BinClose(), 0);
    {
        // The model's list begins with the name and version of its form.
        std::ifstream bytes(file, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(bytes)),
                                std::istreambuf_iterator<char>());
        EXPECT_NE(saved.find("body model 1"), std::string::npos);
    }
    ACad3Ents loaded;
    SetBinLoadVersion(560);
    ASSERT_TRUE(BinOpen(file.string().c_str(), "rb"));
    EXPECT_EQ(LoadACad3Ents(&loaded), 1);
    BinClose();
    SetBinFileMode(mode);
    SetBinLoadVersion(version);
    fs::remove(file);
    ASSERT_EQ(loaded.size(), 2u);
    ForgetACad3AcisModels();
    EXPECT_NE(GetACad3BodyModel(*loaded[0]->payload), nullptr);
    EXPECT_EQ(Runs(), 2) << "the saved model was converted again";
    EXPECT_EQ(loaded[1]->payload->acis, nullptr);
    for (auto& e : loaded) ACad3EntDelete(std::move(e));

    const fs::path exported = log_.string() + ".3d";
    Line();
    ASSERT_EQ(WriteACad3DataViz3I(&data_, exported.string().c_str()), 1);
    std::ifstream in(exported);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(exported);
    EXPECT_NE(text.find("(Mesh \"body\" 6 8"), std::string::npos) << text;
}

// A user-data folder where no temporary file can be made either.
std::string gNoFolder;
const char* NoFolder() { return gNoFolder.c_str(); }

// A body's stored model is written and read in memory: with no temporary file to be had, its
// lines are those of the model's Viz3I text file, they read back to a model of the same lines,
// and the model stored with the entities, read and stored again, is the same to the byte.
TEST_F(ACad3Acis, ABodysStoredModelIsWrittenAndReadWithoutATemporaryFile)
{
    Body("body E");
    ASSERT_EQ(Convert().bodies, 1);
    const Viz3IEntity* model = data_.ents[0]->payload->acis.get();
    ASSERT_NE(model, nullptr);
    const fs::path text = log_.string() + ".3d";
    SetViz3IBinaryByName(text.string().c_str());
    OpenViz3IFile(text.string().c_str());
    PrintViz3I(model, 0);
    ASSERT_EQ(CloseViz3IFile(), 1);
    std::vector<std::string> expected;
    {
        std::ifstream in(text);
        for (std::string line; std::getline(in, line);) expected.push_back(line);
    }
    fs::remove(text);
    ASSERT_GT(expected.size(), 2u);

    // The temporary folder and its fall-back are below a file.
    const fs::path blocker = log_.string() + ".file";
    std::ofstream(blocker) << "a file, not a folder";
    gNoFolder = blocker.string();
    const std::string below = (blocker / "temp").string();
    char tmp[MAX_PATH] = "", temp[MAX_PATH] = "";
    GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
    GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    SetEnvironmentVariableA("TMP", below.c_str());
    SetEnvironmentVariableA("TEMP", below.c_str());
    ZrSetUserDataDirFunction(&NoFolder);
    char probe[260] = "";
    const bool tempMade = MakeTempFileName(probe) != nullptr;

    const std::vector<std::string> lines = ACad3BodyModelLines(model);
    const std::shared_ptr<const Viz3IEntity> back = ACad3BodyModelFromLines(lines);
    const fs::path file = log_.string() + ".bin";
    const std::string first = Saved(data_.ents, file);
    ACad3Ents loaded = Loaded(file);
    const std::string again = Saved(loaded, file);

    ZrSetUserDataDirFunction(&GetUserDataDir);
    SetEnvironmentVariableA("TMP", tmp);
    SetEnvironmentVariableA("TEMP", temp);
    fs::remove(blocker);
    fs::remove(file);
    EXPECT_FALSE(tempMade) << "a temporary file could still be made: " << probe;
    EXPECT_EQ(lines, expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ACad3BodyModelLines(back.get()), expected);
    // The stored model, from its form's name to the end, is the same after a read.
    const size_t stored = first.find("body model 1");
    ASSERT_NE(stored, std::string::npos);
    EXPECT_EQ(again.substr(std::min(again.find("body model 1"), again.size())),
              first.substr(stored));
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_NE(loaded[0]->payload->acis, nullptr);
    EXPECT_EQ(ACad3BodyModelLines(loaded[0]->payload->acis.get()), expected);
    for (auto& e : loaded) ACad3EntDelete(std::move(e));
    EXPECT_EQ(Temps(), temps_);
}

TEST_F(ACad3Acis, OutsideDeveloperModeNoConverterRuns)
{
    SetDeveloperMode(0, 0);
    Body("body D");
    const ACad3Body3DCount count = Convert();
    SetDeveloperMode(1, 0);
    EXPECT_EQ(count.bodies, 0);
    EXPECT_EQ(Runs(), 0);
}

}  // namespace

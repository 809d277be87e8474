// Drawing frames of older drawing files: a drawing of version 304 or 316 holding two frames, one
// of a file that is there and one of a file that is gone, opens with two linked imported drawings
// in the frames' places and one notice naming the missing file; saved and opened again, the one
// whose file is gone still holds its path and scale.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/frame.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/route.h"
#include "std/common/acad/storage.h"
#include "std/common/classes.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace fs = std::filesystem;

namespace {

struct FrameNotice {
    std::string caption, text;
};
std::vector<FrameNotice> gFrameNotices;
void RecordFrameNotice(const char* caption, const char* text, int32_t)
{
    gFrameNotices.push_back({caption ? caption : "", text ? text : ""});
}

// The frame records as the older versions wrote them.
int32_t gWriteVersion = 0;
void WriteOldFrame(PropertyHolder*, intptr_t value)
{
    const auto* rec = reinterpret_cast<const ACadFrameRec*>(value);
    BinPutStr(rec->path.c_str());
    if (gWriteVersion < 305) {
        BinPutReal(1 / rec->unit);
    } else {
        BinPutReal(rec->scale);
        BinPutReal(rec->unit);
    }
    if (gWriteVersion > 302) BinPutInt(rec->word);
}
void WriteNoFrame(PropertyHolder*, intptr_t) { }

class ACadFrames : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The standard package as installed: its drawing-file sections and its texts.
        ASSERT_TRUE(files_test::UseHomeIn(dir()));
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        // Texts of its own: the languages and files that tests before it loaded are not this
        // installation's.
        FreeRsTables();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        LoadPkg("StdCommon");
        frame_ = static_cast<SnapperClass*>(GetClass("StdCommon", "ACadFrame"));
        ASSERT_NE(frame_, nullptr);
        ASSERT_NE(GetClass("StdCommon", "ACad3"), nullptr);
        PutACad3Model(NewACad3Model());
        gFrameNotices.clear();
        SetACad3NoticeSink(&RecordFrameNotice);
        dir_ = fs::temp_directory_path() / "acad_frame_test";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(std::string(ZR_DWG_DATA) + "/entities-2000.dxf", dir_ / "plan.dxf");
    }
    void TearDown() override
    {
        PutPropSaveMethod(&StdCommonProp::ACad, &WriteNoFrame);
        SetACad3NoticeSink(nullptr);
        ClearWindow(GetCurWindow());
        FlushDeadpool();
        fs::remove_all(dir_);
        CurDrawingTest::TearDown();
        files_test::LeaveHome();
        FreeRsTables();
    }
    Snapper* Frame(const std::string& path, double x, double y, double rot, double scale,
                   double unit)
    {
        Snapper* obj = Place(frame_, x, y, rot, 10);
        auto* rec = new ACadFrameRec;
        rec->path = path;
        rec->scale = scale;
        rec->unit = unit;
        PutStructProp(obj, &StdCommonProp::ACad, reinterpret_cast<intptr_t>(rec));
        return obj;
    }
    // The window's objects.
    static std::vector<Snapper*> Objects()
    {
        std::vector<Snapper*> out;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (e->link && e->link->obj && IsFullyAlive(e->link->obj)) out.push_back(e->link->obj);
        return out;
    }
    static ACad3DrawingRec* Drawing(Snapper* obj) { return GetACad3DataDrawing(GetACad3Data(obj)); }
    // The drawing saved now, written as a file of `version`.
    void SaveAs(const fs::path& path, int32_t version)
    {
        gWriteVersion = version;
        PutPropSaveMethod(&StdCommonProp::ACad, &WriteOldFrame);
        ASSERT_EQ(SaveDrawingFile(path.string().c_str(), 1), 1);
        PutPropSaveMethod(&StdCommonProp::ACad, &WriteNoFrame);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        const char word[4] = {0, 0, char(version >> 8), char(version & 0xFF)};
        f.write(word, 4);
        ASSERT_TRUE(f.good());
    }

    SnapperClass* frame_ = nullptr;
    fs::path dir_;
};

TEST_F(ACadFrames, TwoFramesOfAnOlderDrawingBecomeLinkedDrawingsWithOneNotice)
{
    struct Case {
        int32_t version;
        double scale, unit;  // the kept file's; the missing one's unit is 0
        double wantScale, wantUnit;
    } const cases[] = {
        {304, 1, 0.001, 1, 0.001},  // one double: the drawing units per metre
        {304, 1, 2, 1, 2},
        {316, 2, 0.001, 2, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ClearWindow(GetCurWindow());
        FlushDeadpool();
        gFrameNotices.clear();
        const std::string kept = (dir_ / "plan.dxf").string();
        const std::string gone = (dir_ / "gone.dxf").string();
        Frame(kept, 2, 3, 0, c.scale, c.unit);
        Frame(gone, 5, 1, 0.5, 3, c.version < 305 ? 1 : 0);
        const fs::path old = dir_ / "old.zr";
        SaveAs(old, c.version);
        ClearWindow(GetCurWindow());
        FlushDeadpool();
        ASSERT_EQ(LoadDrawingFile(old.string().c_str(), 0), kLoadOk);
        FlushDeadpool();
        std::vector<Snapper*> objs = Objects();
        ASSERT_EQ(objs.size(), 2u);
        for (Snapper* obj : objs) {
            ASSERT_TRUE(IsACad3Object(obj)) << ObjClass(obj)->name;
            // Drawn in the window, as the objects the read made are.
            EXPECT_NE(GetLinkDrawMode(GetObjViewLink(obj)), kDrawModeHidden);
        }
        ASSERT_EQ(gFrameNotices.size(), 1u);
        EXPECT_NE(gFrameNotices[0].text.find(gone), std::string::npos) << gFrameNotices[0].text;
        EXPECT_EQ(gFrameNotices[0].text.find(kept), std::string::npos) << gFrameNotices[0].text;
        if (Drawing(objs[0])->path != kept) std::swap(objs[0], objs[1]);
        ACad3DrawingRec* here = Drawing(objs[0]);
        ACad3DrawingRec* missing = Drawing(objs[1]);
        ASSERT_NE(here, nullptr);
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(here->path, kept);
        EXPECT_EQ(here->linked, 1);
        EXPECT_EQ(here->failed, 0);
        EXPECT_FALSE(GetACad3Data(objs[0])->ents.empty());
        EXPECT_NEAR(here->scale, c.wantScale, 1e-12);
        EXPECT_NEAR(here->unit, c.wantUnit, 1e-12);
        // The lower left of the drawing lies on the frame's place.
        const PointValue start = GetPointPropOrZero(objs[0], &StdCommonProp::BoundBoxStartP);
        const PointValue at = TransformObjPos(objs[0], start);
        EXPECT_NEAR(at.x, 2, 1e-9);
        EXPECT_NEAR(at.y, 3, 1e-9);
        // The file that is gone: kept with its path, scale, place and turn, marked not loaded.
        EXPECT_EQ(missing->path, gone);
        EXPECT_EQ(missing->linked, 1);
        EXPECT_EQ(missing->failed, 1);
        EXPECT_NEAR(missing->scale, c.version < 305 ? 1 : 3, 1e-12);
        EXPECT_NEAR(missing->unit, 1, 1e-12);  // a unit of 0 counts as 1
        EXPECT_NEAR(GetObjRot(objs[1]), 0.5, 1e-12);
        const PointValue mat =
            TransformObjPos(objs[1], GetPointPropOrZero(objs[1], &StdCommonProp::BoundBoxStartP));
        EXPECT_NEAR(mat.x, 5, 1e-9);
        EXPECT_NEAR(mat.y, 1, 1e-9);

        // Saved in this version and opened again: both are there, the missing file still named.
        // The model section and the objects' values saved as a drawing file holds them, then read
        // into a fresh model: both drawings come back, the missing file still named with its
        // scale, and its absence told once.
        const fs::path section = dir_ / "model.bin";
        const int mode = GetBinFileMode();
        SetBinFileMode(1);
        ASSERT_TRUE(BinOpen(section.string().c_str(), "wb"));
        ASSERT_EQ(SaveACad3ModelSection(), 1);
        for (Snapper* obj : objs) SaveACad3DataValue(GetACad3Data(obj));
        ASSERT_EQ(BinClose(), 0);
        PutACad3Model(NewACad3Model());
        gFrameNotices.clear();
        SetBinLoadVersion(kDrawingFileVersion);
        ResetBinErrorCount();
        ASSERT_TRUE(BinOpen(section.string().c_str(), "rb"));
        ASSERT_EQ(LoadACad3ModelSection(), 1);
        std::vector<std::unique_ptr<ACad3Data>> read;
        for (size_t i = 0; i < objs.size(); i++) {
            int32_t good = 0;
            read.emplace_back(LoadACad3DataValue(&good));
            EXPECT_EQ(good, 1);
        }
        EXPECT_EQ(BinErrorCount(), 0);
        BinClose();
        SetBinFileMode(mode);
        std::vector<std::pair<std::string, double>> paths;
        for (const auto& d : read) {
            ASSERT_NE(d, nullptr);
            ASSERT_NE(d->drawing, nullptr);
            paths.emplace_back(d->drawing->path, d->drawing->scale);
            EXPECT_EQ(d->drawing->failed, d->drawing->path == gone ? 1 : 0);
            EXPECT_EQ(d->ents.empty(), d->drawing->path == gone);
            for (auto& e : d->ents) ACad3EntDelete(std::move(e));
        }
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, (std::vector<std::pair<std::string, double>> {
                             {gone, c.version < 305 ? 1 : 3}, {kept, c.wantScale}}));
        ASSERT_EQ(gFrameNotices.size(), 1u);
        EXPECT_NE(gFrameNotices[0].text.find(gone), std::string::npos) << gFrameNotices[0].text;
    }
}

// The package as installed: every kind the loader keeps names itself in the user's language, each
// kind its own name.
TEST_F(ACadFrames, EveryEntityKindHasItsNameInEnglishAndGerman)
{
    const int16_t kinds[] = {kACad3Line, 2,  3,  5,  6,  7,  8,  9,  11, 14,    15,    16,   19,
                             22,         23, 25, 26, 27, 28, 29, 30, 31, 10000, 10001, 10002};
    LoadRsLanguage("german");
    for (const char* language : {"", "german"}) {
        SetRsLanguage(*language ? language : "default");
        std::set<std::string> names;
        for (int16_t kind : kinds) {
            ACad3Ent e;
            e.header.kind = kind;
            const std::string key = ACad3EntNameKey(kind), name = GetACad3EntName(&e);
            EXPECT_FALSE(key.empty()) << kind;
            EXPECT_FALSE(name.empty()) << language << " " << kind;
            EXPECT_NE(name, key) << language << " " << kind;
            EXPECT_TRUE(names.insert(name).second) << language << ": " << name << " twice";
        }
        ACad3Ent line, insert;
        line.header.kind = kACad3Line;
        insert.header.kind = kACad3Insert;
        EXPECT_EQ(std::string(GetACad3EntName(&line)), *language ? "Linie" : "Line");
        EXPECT_EQ(std::string(GetACad3EntName(&insert)), *language ? "Blockreferenz" : "Insert");
    }
    SetRsLanguage("default");
    UnloadRsLanguage("german");
}

std::vector<int32_t> gCritical;
int16_t RecordCritical(int32_t code)
{
    gCritical.push_back(code);
    return 0;
}

// The codec's critical errors: a file that cannot be read and damaged data are told at once; the
// route's handler answers each code and reports memory refused and an overrun in the package's
// words.
TEST_F(ACadFrames, TheCodecTellsItsCriticalErrorsAndTheRouteAnswersThem)
{
    dwg::SetCriticalErrorHandler(&RecordCritical);
    gCritical.clear();
    const fs::path damaged = dir_ / "damaged.dxf", notDrawing = dir_ / "note.txt";
    std::ofstream(damaged, std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n";
    std::ofstream(notDrawing, std::ios::binary) << "a note";
    struct Case {
        fs::path file;
        std::vector<int32_t> told;
    } const cases[] = {
        {dir_ / "gone.dxf", {1}},
        {damaged, {6}},
        {notDrawing, {}},
        {dir_ / "plan.dxf", {}},
    };
    for (const Case& c : cases) {
        gCritical.clear();
        dwg::Drawing* d = dwg::OpenDrawing(c.file.string().c_str());
        EXPECT_EQ(d != nullptr, c.file.filename() == "plan.dxf") << c.file;
        if (d) dwg::CloseDrawing(d);
        EXPECT_EQ(gCritical, c.told) << c.file << ": " << dwg::LastErrorText();
    }
    dwg::SetCriticalErrorHandler(nullptr);

    const struct {
        int32_t code;
        int16_t answer;
        const char* reported;  // resource key, or none
    } answers[] = {{1, 0, nullptr}, {2, 0, "ACad3MallocFailed"},  {3, 2, nullptr},
                   {4, 0, nullptr}, {5, 0, "ACad3BufferOverrun"}, {6, 0, nullptr},
                   {99, 0, nullptr}};
    for (const auto& a : answers) {
        Reports().clear();
        EXPECT_EQ(ACad3CriticalError(a.code), a.answer) << a.code;
        if (a.reported) {
            ASSERT_EQ(Reports().size(), 1u) << a.code;
            EXPECT_NE(Reports()[0].find(GetRs("StdCommon", a.reported)), std::string::npos)
                << Reports()[0];
            EXPECT_NE(std::string(GetRs("StdCommon", a.reported)), a.reported);
        } else {
            EXPECT_TRUE(Reports().empty()) << a.code << ": " << Reports()[0];
        }
    }
    Reports().clear();
}
}  // namespace

// The route sets the codec up to read and write through the program's own files: a path with the
// home folder's variable is found and a drawing saved to one lands there. Its quit callback puts
// the codec's own files back, which take the variable as a folder's name.
TEST_F(ACadFrames, TheRouteReadsAndWritesThroughTheProgramsFilesUntilItQuits)
{
    const fs::path home = dir() / "home";
    fs::copy_file(dir_ / "plan.dxf", home / "plan.dxf");
    const std::string plan = (dir_ / "plan.dxf").string();
    for (const bool setUp : {true, false}) {
        SCOPED_TRACE(setUp ? "set up" : "after quitting");
        if (setUp)
            InitACad3Route();
        else
            CloseACad3Toolkit();
        dwg::Drawing* d = dwg::OpenDrawing("$ZR_HOME\\plan.dxf");
        EXPECT_EQ(d != nullptr, setUp) << dwg::LastErrorText();
        if (!d) d = dwg::OpenDrawing(plan.c_str());
        ASSERT_NE(d, nullptr) << dwg::LastErrorText();
        fs::remove(home / "copy.dxf");
        EXPECT_EQ(dwg::SaveDrawing(d, "$ZR_HOME\\copy.dxf", dwg::FileKind::Dxf,
                                   dwg::Version::AC1015, nullptr, nullptr),
                  setUp)
            << dwg::LastErrorText();
        dwg::CloseDrawing(d);
        EXPECT_EQ(fs::exists(home / "copy.dxf"), setUp);
        for (const fs::directory_entry& e : fs::directory_iterator(home))
            EXPECT_NE(e.path().extension(), ".~tmp") << "left: " << e.path();
        if (setUp) {
            dwg::Drawing* copy = dwg::OpenDrawing((home / "copy.dxf").string().c_str());
            EXPECT_NE(copy, nullptr) << dwg::LastErrorText();
            dwg::CloseDrawing(copy);
        }
    }
    EXPECT_FALSE(dwg::IsCodecReady());
    Reports().clear();
}

// Drawing files: the object records, the reader, the container and the commands. Round trips
// byte for byte for every property type and graph kind, plain and compressed; archives with the
// files their drawing uses; files of older versions built here by hand from the format; damaged
// copies; saves that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/core/archive.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/compressor.h"
#include "kernel/core/curve.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/dump.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "kernel/pkg/pkg.h"
#include "tests/core/graph/every_kind.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Big-endian pieces of a file built by hand.
struct Bytes {
    std::string s;
    Bytes& b(int v)
    {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& i(int32_t v)
    {
        for (int k = 3; k >= 0; --k)
            s.push_back(static_cast<char>((uint32_t(v) >> (8 * k)) & 0xff));
        return *this;
    }
    Bytes& d(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int k = 7; k >= 0; --k) s.push_back(static_cast<char>((bits >> (8 * k)) & 0xff));
        return *this;
    }
    Bytes& str(const char* t)
    {
        s.push_back(3);
        s += t;
        s.push_back(0);
        return *this;
    }
    int32_t at() const { return static_cast<int32_t>(s.size()); }
};

int32_t Sym(EnumSym symbol)
{
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(symbol)));
}

class Records : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        dir_ = std::make_unique<TempDir>("records");
    }
    void TearDown() override
    {
        dir_.reset();
        DrawingTest::TearDown();
    }

    std::string File(const char* name) const { return (dir_->path() / name).string(); }

    // Saves the drawing, empties it and opens the file again; answers the file's bytes.
    std::string SaveAndOpen(const char* name, int32_t compress = 0)
    {
        std::string path = File(name);
        SaveDrawingCommand(path.c_str(), 0, compress, 0, 0);
        EXPECT_EQ(HadSaveProblem(), 0);
        std::string bytes = ReadBytes(path);
        ClearDrawing();
        OpenDrawingCommand(path.c_str());
        EXPECT_EQ(HadLoadProblem(), 0) << (Messages().empty() ? "" : Messages().back().second);
        return bytes;
    }

    // A shelf holding one property of every type; other is the target of its SNAPPER values.
    Snapper* FillEveryType(Snapper* obj, Snapper* other)
    {
        PutProp(obj, &tp::Bool, 1);
        PutProp(obj, &tp::Byte, 200);
        PutProp(obj, &tp::Int, -123456789);
        PutRealProp(obj, &tp::Real, 1e-300);
        PutStrProp(obj, &tp::Str, "Regal \xe4\xf6\xfc");
        PutPointProp(obj, &tp::Point, -1.25, 3e8);
        PutObjProp(obj, &tp::Obj, other);
        strseq* texts = NewStrSeq(4);
        AppendStrSeq(texts, "a");
        AppendStrSeq(texts, "");
        AppendStrSeq(texts, "long text");
        PutProp(obj, &tp::StrSeq, reinterpret_cast<intptr_t>(texts));
        PutRectProp(obj, &tp::Rect, RectValue {1.5, -2.5, 3.25f, 4.5f});
        PutProp(obj, &tp::Enum, reinterpret_cast<intptr_t>(&zg::left));
        seq* numbers = NewSeq(4);
        AppendSeq(numbers, 7);
        AppendSeq(numbers, -1);
        AppendSeq(numbers, INT32_MAX);
        PutProp(obj, &tp::Seq, reinterpret_cast<intptr_t>(numbers));
        HashSet* set = NewHash(4);
        PutHashSet(set, reinterpret_cast<intptr_t>(other));
        PutHashSet(set, reinterpret_cast<intptr_t>(obj));
        PutProp(obj, &tp::ObjSet, reinterpret_cast<intptr_t>(set));
        PropertyHolder* colour = drawing_test::MakeCustCol("Birch", (3u << 24) | 0x102030);
        PutProp(colour, &tp::Int, 99);
        PutProp(obj, &tp::CustCol, reinterpret_cast<intptr_t>(colour));
        PutProp(obj, &tp::Rgb, static_cast<intptr_t>((5u << 24) | 0x00c0b0a0));
        auto* box = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
        *box = 4242;
        PutProp(obj, &tp::Struct, reinterpret_cast<intptr_t>(box));
        Curve* curve = NewCurve(3, 0.1);
        AddCurvePoint(curve, 0, 0);
        AddCurvePoint(curve, 1, 0.5);
        AddCurvePoint(curve, 2, -1e-9);
        PutProp(obj, &tp::Curve, reinterpret_cast<intptr_t>(curve));
        PutProp(obj, &tp::Graph, reinterpret_cast<intptr_t>(NewEveryKindGraph(&gd::Line)));
        fseq* reals = NewFSeq(3);
        AppendFSeq(reals, 0.1);
        AppendFSeq(reals, -1e300);
        PutProp(obj, &tp::FSeq, reinterpret_cast<intptr_t>(reals));
        auto* counter = new drawing_test::Counter;
        counter->number = 17;
        counter->text = "seventeen";
        PutProp(obj, &tp::Class, reinterpret_cast<intptr_t>(counter));
        PutProp(obj, &tp::NoSave, 5);
        return obj;
    }

    std::unique_ptr<TempDir> dir_;
};

// ---- Round trips ----

// Older drawings keep codes in enum properties that no translation table names (a line type
// 90152): they are read as those numbers, for the classes to convert, and written back as such.
TEST_F(Records, AnEnumValueThatIsNoSymbolIsKeptAsItsNumber)
{
    Snapper* a = Place(MakeShelfClass(), 1, 2);
    PutProp(a, &tp::Enum, 90152);
    std::string first = SaveAndOpen("code.zr");
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(GetProp(Drawing()[0], &tp::Enum), 90152);
    EXPECT_TRUE(SaveAndOpen("code2.zr") == first);
    EXPECT_EQ(GetProp(Drawing()[0], &tp::Enum), 90152);
    // Stored as the number itself, most significant byte first.
    EXPECT_NE(first.find(std::string("\x00\x01\x60\x28", 4)), std::string::npos);
    for (const std::string& report : Reports())
        EXPECT_EQ(report.find("No such enum"), std::string::npos) << report;
}

TEST_F(Records, EveryPropertyTypeRoundTripsByteForByte)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 1, 2, 0.5);
    Snapper* b = Place(shelf, -3, 4);
    FillEveryType(a, b);
    std::string first = SaveAndOpen("every.zr");
    ASSERT_EQ(Drawing().size(), 2u);
    Snapper* a2 = Drawing()[0];
    Snapper* b2 = Drawing()[1];
    // Each value as stored, compared with what was put above.
    EXPECT_EQ(GetProp(a2, &tp::Bool), 1);
    EXPECT_EQ(GetProp(a2, &tp::Byte), 200);
    EXPECT_EQ(GetProp(a2, &tp::Int), -123456789);
    EXPECT_EQ(GetRealProp(a2, &tp::Real), 1e-300);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(a2, &tp::Str)), "Regal \xe4\xf6\xfc");
    EXPECT_EQ(GetPointProp(a2, &tp::Point).y, 3e8);
    EXPECT_EQ(GetObjProp(a2, &tp::Obj), b2);
    auto* texts = reinterpret_cast<strseq*>(GetProp(a2, &tp::StrSeq));
    ASSERT_EQ(CountSeq(texts), 3);
    EXPECT_STREQ(texts->cells[texts->first + 2], "long text");
    EXPECT_EQ(GetRectProp(a2, &tp::Rect).width, 3.25f);
    EXPECT_EQ(GetProp(a2, &tp::Enum), reinterpret_cast<intptr_t>(&zg::left));
    auto* numbers = reinterpret_cast<seq*>(GetProp(a2, &tp::Seq));
    ASSERT_EQ(CountSeq(numbers), 3);
    EXPECT_EQ(numbers->cells[numbers->first + 2], INT32_MAX);
    auto* set = reinterpret_cast<HashSet*>(GetProp(a2, &tp::ObjSet));
    ASSERT_EQ(set->count, 2);
    EXPECT_TRUE(IsInHashSet(set, reinterpret_cast<intptr_t>(a2)));
    EXPECT_TRUE(IsInHashSet(set, reinterpret_cast<intptr_t>(b2)));
    auto* colour = reinterpret_cast<drawing_test::CustCol*>(GetProp(a2, &tp::CustCol));
    EXPECT_STREQ(colour->name, "Birch");
    EXPECT_EQ(colour->colour, (3u << 24) | 0x102030u);
    EXPECT_EQ(GetProp(colour, &tp::Int), 99);
    EXPECT_EQ(static_cast<uint32_t>(GetProp(a2, &tp::Rgb)), (5u << 24) | 0x00c0b0a0u);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(GetProp(a2, &tp::Struct)), 4242);
    auto* curve = reinterpret_cast<Curve*>(GetProp(a2, &tp::Curve));
    ASSERT_EQ(CountSeq(curve->points), 3);
    EXPECT_EQ(curve->arcRes, 0.1);
    auto* counter = reinterpret_cast<drawing_test::Counter*>(GetProp(a2, &tp::Class));
    EXPECT_EQ(counter->number, 17);
    EXPECT_EQ(counter->text, "seventeen");
    EXPECT_EQ(HasOwnProp(a2, &tp::NoSave), 0);  // not saved
    EXPECT_EQ(GetObjPos(a2).x, 1);
    EXPECT_EQ(GetObjRot(a2), 0.5);
    // Saving what was read gives the same bytes.
    std::string second = SaveAndOpen("every2.zr");
    EXPECT_TRUE(first == second);
}

TEST_F(Records, PlainAndCompressedDrawingsReadTheSame)
{
    SnapperClass* shelf = MakeShelfClass();
    SetClassSaveGraphs(shelf);
    for (int k = 0; k < 40; ++k) {
        Snapper* obj = Place(shelf, k, 0);
        PutObjGraphs(obj, NewEveryKindGraph(&gd::Rect), NewEveryKindGraph(&gd::Circle));
        PutProp(obj, &tp::Int, k);
        if (k) ConnectBoth(obj, Drawing()[k - 1], kPi, &zg::dflt);
    }
    drawing_test::gOrigin = {2.5, -7};
    drawing_test::gScale = 20;
    std::string plain = SaveAndOpen("chain.zr");
    std::string packed = SaveAndOpen("chain-packed.zr", 1);
    EXPECT_LT(packed.size(), plain.size());
    ASSERT_EQ(Drawing().size(), 40u);
    for (int k = 1; k < 40; ++k) EXPECT_TRUE(IsConnectedTo(Drawing()[k], Drawing()[k - 1])) << k;
    EXPECT_EQ(drawing_test::gOrigin.x, 2.5);
    EXPECT_EQ(drawing_test::gScale, 20);
    std::string again = SaveAndOpen("chain-again.zr");
    EXPECT_TRUE(plain == again);
    // The status line names the file and the version.
    EXPECT_NE(drawing_test::gStatus.find("V5.60"), std::string::npos);
}

TEST_F(Records, SnapsAttachesAndConnectionsKeepTheirState)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    Snapper* b = Place(shelf, 1, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    BreakConnectAt(a, 0, &zg::dflt);
    a->snap->flags = (a->snap->flags & ~kSnapStateMask) | 3;
    a->snap->next->saveGroup = &zg::dflt;
    DeactivateAttach(b->attach);
    auto* data = static_cast<AttachPointData*>(b->attach->geometry);
    data->snapAngles->enabled = 0;
    const bool aBroken = FirstConnect(a)->flags & kConnectBroken;
    const bool bBroken = FirstConnect(b)->flags & kConnectBroken;
    SaveAndOpen("state.zr");
    ASSERT_EQ(Drawing().size(), 2u);
    Snapper* a2 = Drawing()[0];
    Snapper* b2 = Drawing()[1];
    EXPECT_EQ(GetSnapState(a2->snap), 3);
    EXPECT_EQ(a2->snap->next->saveGroup, &zg::dflt);
    EXPECT_EQ(IsAttachActive(b2->attach), 0);
    EXPECT_EQ(static_cast<AttachPointData*>(b2->attach->geometry)->snapAngles->enabled, 0);
    ASSERT_EQ(CountConnects(a2), 1);
    EXPECT_EQ(FirstConnect(a2)->other, b2);
    EXPECT_TRUE(aBroken);
    EXPECT_EQ((FirstConnect(a2)->flags & kConnectBroken) != 0, aBroken);
    EXPECT_EQ((FirstConnect(b2)->flags & kConnectBroken) != 0, bBroken);
}

// ---- One reshape per object and read ----

std::vector<std::string> gShapeEvents;

std::string ShapeEvent(char what, const Snapper* obj)
{
    return what + std::to_string(static_cast<int>(obj->p.x));
}

intptr_t CountedReshape(Snapper* obj)
{
    gShapeEvents.push_back(ShapeEvent('R', obj));
    return 0;
}

// As a class asks for its own new shape and its neighbour's once it is loaded.
void AskReshape(Snapper* obj)
{
    if (!HoldReadReshape(obj)) CountedReshape(obj);
}

intptr_t LoadedAsksReshapes(Snapper* obj)
{
    gShapeEvents.push_back(ShapeEvent('L', obj));
    AskReshape(obj);
    for (Snapper* other : drawing_test::Objects())
        if (other != obj) AskReshape(other);
    return 0;
}

// Reshapes asked for while a read tells its objects they are loaded wait for its reshape step,
// which reshapes each object once, after all were told; outside a read they are made at once.
TEST_F(Records, AReadReshapesEachObjectOnceAfterAllAreLoaded)
{
    SnapperClass* shelf = MakeShelfClass();
    ClassSlots(shelf)[kObjSlotLoaded] = reinterpret_cast<SnapperMethod>(&LoadedAsksReshapes);
    ClassSlots(shelf)[kObjSlotReshape] = reinterpret_cast<SnapperMethod>(&CountedReshape);
    Place(shelf, 0, 0);
    Place(shelf, 1, 0);
    Place(shelf, 2, 0);
    gShapeEvents.clear();
    SaveAndOpen("shapes.zr");
    ASSERT_EQ(Drawing().size(), 3u);
    EXPECT_EQ(gShapeEvents, (std::vector<std::string> {"L0", "L1", "L2", "R0", "R1", "R2"}));
    gShapeEvents.clear();
    LoadedAsksReshapes(Drawing()[1]);
    EXPECT_EQ(gShapeEvents, (std::vector<std::string> {"L1", "R1", "R0", "R2"}));
    for (Snapper* obj : Drawing())
        EXPECT_EQ(obj->flags & (kObjReadReshapeAhead | kObjReadReshapeHeld), 0u);
}

// The objects read from a file have stamps no object had before, also where an object read lands
// on the address of one of those it was saved from.
TEST_F(Records, ObjectsReadTakeStampsNoObjectHadBefore)
{
    SnapperClass* shelf = MakeShelfClass();
    std::set<uint64_t> seen;
    for (int i = 0; i < 3; ++i) {
        Snapper* obj = Place(shelf, i, 0);
        PutProp(obj, &tp::Int, i);
        seen.insert(GetChangeStamp(obj));
    }
    for (int round = 0; round < 2; ++round) {
        SaveAndOpen("stamps.zr");
        ASSERT_EQ(Drawing().size(), 3u);
        for (Snapper* obj : Drawing()) EXPECT_TRUE(seen.insert(GetChangeStamp(obj)).second);
    }
}

// ---- Mended faults of the writer ----

TEST_F(Records, PointersWithoutSaveMethodAreLeftOutAndKept)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    int marker = 0;
    PutProp(a, &tp::Ptr, reinterpret_cast<intptr_t>(&marker));
    PutProp(a, &tp::Int, 8);
    SaveAndOpen("ptr.zr");
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(HasOwnProp(Drawing()[0], &tp::Ptr), 0);
    EXPECT_EQ(GetProp(Drawing()[0], &tp::Int), 8);
    // The live object kept its pointer while it was saved.
    Snapper* c = Place(shelf, 0, 0);
    PutProp(c, &tp::Ptr, reinterpret_cast<intptr_t>(&marker));
    std::string path = File("ptr2.zr");
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    EXPECT_EQ(GetProp(c, &tp::Ptr), reinterpret_cast<intptr_t>(&marker));
}

TEST_F(Records, ValuesNamingDeadObjectsAreWrittenAsNone)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    Snapper* gone = Make(shelf, 5, 5);  // never in the drawing
    PutObjProp(a, &tp::Obj, gone);
    HashSet* set = NewHash(4);
    PutHashSet(set, reinterpret_cast<intptr_t>(gone));
    PutProp(a, &tp::ObjSet, reinterpret_cast<intptr_t>(set));
    DeleteSnapper(gone);
    SaveAndOpen("dead.zr");
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(GetPropOrNil(Drawing()[0], &tp::Obj), 0);
    // An object outside the file is not re-linked to anything.
    auto* loaded = reinterpret_cast<HashSet*>(GetPropOrNil(Drawing()[0], &tp::ObjSet));
    EXPECT_TRUE(loaded == nullptr || loaded->count == 0);
}

TEST_F(Records, WorkAreaScaleMustBeFiniteAndPositive)
{
    const double scales[] = {0.0, -3.0, NAN, INFINITY};
    for (double scale : scales) {
        ClearDrawing();
        Place(MakeShelfClass(("S" + std::to_string(int(&scale - scales))).c_str()), 0, 0);
        drawing_test::gScale = scale;
        SaveAndOpen("scale.zr");
        EXPECT_EQ(drawing_test::gScale, 50) << scale;
    }
}

// ---- Reference numbers ----

TEST_F(Records, ReferenceNumbersFillGapsAndSurviveLoading)
{
    SnapperClass* shelf = MakeShelfClass();
    SnapperClass* label = MakeClass("Label");
    Snapper* objs[3];
    Snapper* refs[3];
    for (int k = 0; k < 3; ++k) {
        objs[k] = Place(shelf, k, 0);
        refs[k] = Place(label, k, 1);
        NewRef("DravikQ5", "Shelves", objs[k], refs[k], 16);
        EXPECT_EQ(GetRefId(objs[k]), k + 1);
    }
    RemoveRef("DravikQ5", "Shelves", objs[1]);
    EXPECT_EQ(GetRefObj("DravikQ5", "Shelves", 2), nullptr);
    Snapper* again = Place(label, 9, 9);
    NewRef("DravikQ5", "Shelves", objs[1], again, 16);
    EXPECT_EQ(GetRefId(objs[1]), 2);
    SaveAndOpen("refs.zr");
    ASSERT_EQ(Drawing().size(), 6u);
    int seen = 0;
    for (Snapper* obj : Drawing()) {
        if (ObjClass(obj) != shelf) continue;
        int32_t id = GetRefId(obj);
        EXPECT_EQ(GetRefObj("DravikQ5", "Shelves", id), GetObjProp(obj, &zp::ref));
        seen |= 1 << id;
    }
    EXPECT_EQ(seen, 0b1110);
}

// A new drawing forgets the references of the one before: the cleared window deletes them
// without their packages' removal, and an entry left would name freed memory, which the next
// object made there would be taken for (a save's purge then deleted that object).
TEST_F(Records, ANewDrawingKeepsNoReferenceOfTheOneBefore)
{
    SnapperClass* shelf = MakeShelfClass();
    SnapperClass* label = MakeClass("Label");
    for (int k = 0; k < 3; ++k)
        NewRef("DravikQ5", "Shelves", Place(shelf, k, 0), Place(label, k, 1), 16);
    ClearDrawing();
    for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(GetRefObj("DravikQ5", "Shelves", n), nullptr) << n;
    Snapper* section = Place(shelf, 0, 0);
    NewRef("DravikQ5", "Shelves", section, Place(label, 0, 1), 16);
    EXPECT_EQ(GetRefId(section), 1) << "the new drawing's first reference";
    SaveAndOpen("after-new.zr");
    EXPECT_EQ(Drawing().size(), 2u);
}

// A plan object its class does not keep on load takes its reference (the object whose ref0 it
// is, as an elevation's section) along, and the load report tells the user.
intptr_t KeepUnlessThirteen(Snapper* obj, int32_t) { return GetProp(obj, &tp::Int) == 13 ? 0 : 1; }

TEST_F(Records, AnObjectNotKeptTakesItsReferenceAlongAndIsReported)
{
    SnapperClass* shelf = MakeShelfClass();
    ClassSlots(shelf)[kObjSlotVerifyLoad] = reinterpret_cast<SnapperMethod>(&KeepUnlessThirteen);
    SnapperClass* elevation = MakeClass("Elevation");
    for (int k = 0; k < 3; ++k) {
        Snapper* section = Place(shelf, k, 0);
        Snapper* ref = Place(elevation, k, 3);
        NewRef("DravikQ5", "Shelves", section, ref, 16);
        PutObjProp(ref, &zp::ref0, section);
        PutProp(section, &tp::Int, k == 1 ? 13 : k);
    }
    const std::string path = File("notkept.zr");
    SaveDrawingCommand(path.c_str(), 0, 0, 0, 0);
    ASSERT_EQ(HadSaveProblem(), 0);
    ClearDrawing();
    ClearMessages();
    OpenDrawingCommand(path.c_str());
    ASSERT_EQ(Drawing().size(), 4u);
    for (Snapper* obj : Drawing()) {
        if (ObjClass(obj) != elevation) continue;
        auto* section = reinterpret_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref0));
        ASSERT_NE(section, nullptr);
        EXPECT_TRUE(IsFullyAlive(section));
        EXPECT_NE(GetProp(section, &tp::Int), 13);
    }
    EXPECT_EQ(HadLoadProblem(), 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().first, "ComponentsLoadProblem");
    Reports().clear();
}

// An elevation copied without its plan section cannot stand alone: the paste keeps none of it,
// says so, and writes nothing to the error log.
TEST_F(Records, AReferencePastedWithoutItsPartnerIsNotKeptAndIsReported)
{
    SnapperClass* shelf = MakeShelfClass();
    SnapperClass* elevation = MakeClass("Elevation");
    Snapper* section = Place(shelf, 0, 0);
    Snapper* ref = Place(elevation, 0, 3);
    NewRef("DravikQ5", "Shelves", section, ref, 16);
    PutObjProp(ref, &zp::ref0, section);
    PutProp(ref, &zp::OneOneRef, 1);
    const std::string path = File("elevation.zrg");
    ASSERT_TRUE(WriteGroupFile(ref, path.c_str(), 1, 0));
    ClearMessages();
    Reports().clear();
    PasteFile(path.c_str(), PointValue {5, 0}, 0, 0);
    ReportPasteResult();
    EXPECT_EQ(Drawing().size(), 2u);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().first, "ComponentsPasteProblem");
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    std::ifstream log(dir() / "log.cfg");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(logged.find("paste to non reference"), std::string::npos) << logged;
}

// What hangs on such an elevation by its reference (a holder on its shelf) goes with it, before
// it, so that it leaves with no count behind it: the paste keeps neither, says so, and writes
// nothing to the error log.
intptr_t KeepWithLiveRef(Snapper* obj, int32_t) { return HasLiveRef(obj); }
// A holder lets go of its reference as it goes, as the series' classes do.
void LetGoOfRef(Snapper* obj)
{
    if (obj->klass && !std::strcmp(ObjClass(obj)->name, "Holder") && HasProp(obj, &zp::ref))
        RemoveRef("DravikQ5", "Shelves", obj);
}

TEST_F(Records, WhatHangsOnAReferenceNotKeptGoesWithItUnlogged)
{
    SnapperClass* shelf = MakeShelfClass();
    SnapperClass* elevation = MakeClass("Elevation");
    SnapperClass* holder = MakeClass("Holder");
    ClassSlots(holder)[kObjSlotVerifyLoad] = reinterpret_cast<SnapperMethod>(&KeepWithLiveRef);
    AddDeleteHook(&LetGoOfRef);
    Snapper* section = Place(shelf, 0, 0);
    Snapper* ref = Place(elevation, 0, 3);
    NewRef("DravikQ5", "Shelves", section, ref, 16);
    PutObjProp(ref, &zp::ref0, section);
    Snapper* hung = Place(holder, 1, 3);
    AddToRef(hung, ref);
    ConnectBoth(ref, hung, 0, &zg::dflt);
    const std::string path = File("hung.zrg");
    ASSERT_TRUE(WriteGroupFile(ref, path.c_str(), 1, 0));
    ClearMessages();
    Reports().clear();
    std::filesystem::remove(dir() / "log.cfg");
    PasteFile(path.c_str(), PointValue {5, 0}, 0, 0);
    ReportPasteResult();
    EXPECT_EQ(Drawing().size(), 3u);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().first, "ComponentsPasteProblem");
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    std::ifstream log(dir() / "log.cfg");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(logged.find("Failed on"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("refCount"), std::string::npos) << logged;
}

// A group copied while one of its sections is on its way out (in the deadpool, still joined to
// the others): the file holds only the sections that stay, so the paste keeps every section it
// reads and the error log names none it refused, even when the gone one's elevation has left too.
TEST_F(Records, AGroupCopiedWithAMemberOnItsWayOutPastesWhatStays)
{
    SnapperClass* shelf = MakeShelfClass();
    ClassSlots(shelf)[kObjSlotVerifyLoad] = reinterpret_cast<SnapperMethod>(&KeepWithLiveRef);
    SnapperClass* elevation = MakeClass("Elevation");
    Snapper* sections[2] = {};
    for (int k = 0; k < 2; ++k) {
        sections[k] = Place(shelf, k, 0);
        Snapper* ref = Place(elevation, k, 3);
        NewRef("DravikQ5", "Shelves", sections[k], ref, 16);
        PutObjProp(ref, &zp::ref0, sections[k]);
        PutProp(ref, &zp::OneOneRef, 1);
    }
    ConnectBoth(sections[0], sections[1], 0, &zg::dflt);
    Snapper* going = sections[1];
    auto* goingRef = static_cast<Snapper*>(GetObjPropOrNil(going, &zp::ref));
    PutInDeadpool(going, 1);
    PutInDeadpool(goingRef, 1);
    const std::string path = File("going.zrg");
    ASSERT_TRUE(WriteGroupFile(sections[0], path.c_str(), 1, 0));
    FlushDeadpool();
    ClearMessages();
    Reports().clear();
    std::filesystem::remove(dir() / "log.cfg");
    const size_t before = Drawing().size();
    PasteFile(path.c_str(), PointValue {5, 0}, 0, 0);
    ReportPasteResult();
    // The staying section and its elevation.
    EXPECT_EQ(Drawing().size(), before + 2);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    std::ifstream log(dir() / "log.cfg");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(logged.find("Failed on"), std::string::npos) << logged;
}

TEST_F(Records, GroupFileIsWrittenPostOrderAndPastesAsNewObjects)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    Snapper* b = Place(shelf, 1, 0);
    Snapper* c = Place(shelf, 2, 0);
    Snapper* alone = Place(shelf, 3, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::right);
    ConnectBoth(c, alone, 0, &zg::left);
    BreakConnectAt(c, 0, &zg::left);
    PutProp(a, &tp::Int, 1);
    PutProp(b, &tp::Int, 2);
    PutProp(c, &tp::Int, 3);
    std::string path = File("group.zr");
    ASSERT_TRUE(WriteGroupFile(a, path.c_str(), 2, 0));
    PasteFile(path.c_str(), PointValue {10, 0}, 0, 0);
    ReportPasteResult();
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(Drawing().size(), 7u);
    // Records in post-order: C, B, A; the root A last.
    EXPECT_EQ(GetProp(Drawing()[4], &tp::Int), 3);
    EXPECT_EQ(GetProp(Drawing()[5], &tp::Int), 2);
    EXPECT_EQ(GetProp(Drawing()[6], &tp::Int), 1);
    EXPECT_EQ(GetLastPasteRoot(), Drawing()[6]);
    EXPECT_EQ(GetObjPos(Drawing()[6]).x, 10);
    EXPECT_TRUE(IsConnectedTo(Drawing()[6], Drawing()[5]));
    EXPECT_TRUE(IsConnectedTo(Drawing()[5], Drawing()[4]));
    EXPECT_EQ(CountConnects(Drawing()[4]), 1);  // the connection leaving the group is not copied
}

// A group pasted again and again from one opened source (as a layout's copies are) gives what a
// paste of the file gives, plain and compressed; the source lets go of the file when closed.
TEST_F(Records, PasteFromAnOpenedSourceEqualsAPasteOfTheFile)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    Snapper* b = Place(shelf, 1, 2);
    ConnectBoth(a, b, 0, &zg::dflt);
    PutProp(a, &tp::Int, 1);
    PutProp(b, &tp::Int, 2);
    // Each pasted object as (Int, x less the offset, y, connections), in the drawing's order.
    struct Seen {
        int64_t value;
        double x, y;
        int32_t connects;
        bool operator==(const Seen&) const = default;
    };
    auto pastedSince = [&](size_t from, double dx) {
        std::vector<Seen> out;
        for (size_t i = from; i < Drawing().size(); i++) {
            Snapper* o = Drawing()[i];
            out.push_back(
                {GetProp(o, &tp::Int), GetObjPos(o).x - dx, GetObjPos(o).y, CountConnects(o)});
        }
        return out;
    };
    for (int32_t compressed : {0, 1}) {
        std::string path = File(compressed ? "group-c.zr" : "group.zr");
        ASSERT_TRUE(WriteGroupFile(a, path.c_str(), 2, compressed));
        size_t before = Drawing().size();
        PasteFile(path.c_str(), PointValue {10, 0}, 0, 0);
        ASSERT_GE(GetLoadedObjCount(), 0) << compressed;
        const std::vector<Seen> fromFile = pastedSince(before, 10);
        ASSERT_EQ(fromFile.size(), 2u) << compressed;
        PasteSource* source = OpenPasteSource(path.c_str());
        ASSERT_NE(source, nullptr);
        for (double dx : {20.0, 30.0}) {
            before = Drawing().size();
            PasteFromSource(source, PointValue {dx, 0}, 0);
            EXPECT_GE(GetLoadedObjCount(), 0) << compressed << " " << dx;
            EXPECT_EQ(pastedSince(before, dx), fromFile) << compressed << " " << dx;
            ASSERT_NE(GetLastPasteRoot(), nullptr);
            EXPECT_EQ(GetObjPos(GetLastPasteRoot()).x, dx) << compressed;
        }
        ClosePasteSource(source);
        ReportPasteResult();
        EXPECT_TRUE(Messages().empty()) << compressed;
        EXPECT_EQ(std::remove(path.c_str()), 0) << "the closed source still holds the file";
    }
    // A file too short for a drawing pastes nothing from a source either.
    std::string shortFile = File("short.zr");
    {
        std::ofstream(shortFile, std::ios::binary) << "short";
    }
    const size_t before = Drawing().size();
    PasteSource* source = OpenPasteSource(shortFile.c_str());
    ASSERT_NE(source, nullptr);
    PasteFromSource(source, PointValue {0, 0}, 0);
    EXPECT_EQ(GetLoadedObjCount(), -1);
    ClosePasteSource(source);
    EXPECT_EQ(Drawing().size(), before);
    EXPECT_EQ(OpenPasteSource(File("missing.zr").c_str()), nullptr);
}

// ---- Older versions, built here from the format ----

// A plain file of the given version: one shelf whose first snap has state 2 in group left, the
// second snap state 4; no connections and no properties.
std::string OldShelfFile(int32_t version)
{
    Bytes enumTable;
    Bytes body;
    body.s.assign(128, '\0');
    int32_t sectionA = body.at();
    body.i(0);
    int32_t sectionB = body.at();
    body.i(0);
    int32_t objects = body.at();
    body.b(1).b(31).b(1).b(33).d(0).d(0).b(2).b(1).b(34).d(25).b(2).b(2);
    body.b(37).i(0x343fd5b8).i(0).b(37).i(0x35710308);
    body.b(18).i(static_cast<int32_t>(0xc5f909dfu));
    body.b(1).b(35).i(0x767931ea).i(77).b(38).str("ModelTest").b(20).str("Shelf");
    body.b(21).i(0).b(39).i(0xffff).b(22).d(4).d(5).b(23).d(0).b(24).b(0);
    body.b(1).b(25).i(2);
    auto snap = [&](int state, EnumSym group) {
        if (version < 210)
            body.i(600 + state).i(Sym(group));
        else
            body.i(Sym(group)).b(state);
        if (version > 207) body.b(0);
    };
    snap(2, &zg::left);
    snap(4, &zg::none);
    body.b(2);
    body.b(1).b(27).i(2);
    if (version < 234)
        body.b(1).i(3).b(1).i(-1);
    else
        body.b(1).b(3).b(1);
    body.b(2);
    body.b(1).b(28).i(0).b(2);
    body.b(1).b(29).i(0).b(2);
    body.b(36).i(static_cast<int32_t>(0xd9daaf10u));
    body.b(19).i(0x7e8c49b3).i(1);
    int32_t enums = body.at();
    body.b(1).b(30).i(0x76741e70).i(2);
    body.i(Sym(&zg::left)).str("ZR:zgroup(left)");
    body.i(Sym(&zg::none)).str("ZR:zgroup(none)");
    body.b(2);
    Bytes header;
    header.i(version).i(sectionA).i(sectionB).i(objects).i(enums);
    header.i(version >= 223 ? static_cast<int32_t>(0xABCD1236u) : 0);
    header.i(version >= 223 ? static_cast<int32_t>(0xABDC1326u) : 0);
    header.i(0).i(1);
    header.s.resize(128, '\0');
    body.s.replace(0, 128, header.s);
    return body.s;
}

TEST_F(Records, OlderVersionsReadThroughTheirBranches)
{
    MakeShelfClass();
    const int32_t versions[] = {209, 220, 233, 300, 560};
    for (int32_t version : versions) {
        ClearDrawing();
        ClearMessages();
        std::string path = File("old.zr");
        WriteBytes(path, OldShelfFile(version));
        OpenDrawingCommand(path.c_str());
        ASSERT_EQ(HadLoadProblem(), 0)
            << version << " " << (Messages().empty() ? "" : Messages()[0].second);
        ASSERT_EQ(Drawing().size(), 1u) << version;
        Snapper* obj = Drawing()[0];
        EXPECT_EQ(GetObjPos(obj).y, 5) << version;
        EXPECT_EQ(GetSnapState(obj->snap), 2) << version;
        EXPECT_EQ(obj->snap->saveGroup, &zg::left) << version;
        EXPECT_EQ(GetSnapState(obj->snap->next), 4) << version;
        auto* data = static_cast<AttachPointData*>(obj->attach->geometry);
        EXPECT_EQ(data->snapAngles->enabled, 1) << version;
        EXPECT_EQ(data->snapAngles->next->enabled, 1) << version;
        EXPECT_EQ(drawing_test::gScale, 25) << version;
    }
}

// A picture file some object of the drawing uses.
class ArchivedPicture : public CSnapperExternalFile {
public:
    explicit ArchivedPicture(const std::string& path) : CSnapperExternalFile(path.c_str(), this) { }
    CExternalFile* CloneExternalFile(void*) override { return nullptr; }
    void ApplyExternalFile() override { }
    void EditExternalFile() override { }
    const char* GetExternalFileKinds() const override { return ".bmp"; }
};

int32_t WordOf(const std::string& bytes, size_t at)
{
    if (at + 4 > bytes.size()) return 0;
    return static_cast<int32_t>(uint32_t(uint8_t(bytes[at])) << 24 |
                                uint32_t(uint8_t(bytes[at + 1])) << 16 |
                                uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]));
}

// An archive carries the files its drawing uses: header word 16 points at an embedded file that
// is the compressed block of the external files (each stored file's path and bytes), and the
// drawing reads as before. Saved compressed but not as an archive, it carries none.
TEST_F(Records, AnArchiveCarriesTheFilesItsDrawingUses)
{
    Place(MakeShelfClass(), 0, 0);
    const std::string picture = MakeAbsolutePath(File("wood.bmp").c_str());
    const std::string image = "BM" + std::string(3000, 'w');
    WriteBytes(picture, image);
    auto* user = new ArchivedPicture(picture);
    ASSERT_EQ(RegisterExternalFile(user), 1);
    const std::string archive = File("plan.zrz");
    SaveDrawingCommand(archive.c_str(), 0, 1, 1, 0);
    ASSERT_EQ(HadSaveProblem(), 0);
    SaveDrawingCommand(File("plan-packed.zr").c_str(), 0, 1, 0, 0);
    EXPECT_EQ(WordOf(ReadBytes(File("plan-packed.zr")), 4 * kWordArchive), 0);

    const std::string bytes = ReadBytes(archive);
    const int32_t at = WordOf(bytes, 4 * kWordArchive);
    ASSERT_GT(at, 0);
    ASSERT_EQ(bytes[at], 5) << "no embedded file";
    const int32_t length = WordOf(bytes, at + 1);
    ASSERT_EQ(static_cast<size_t>(at) + 5 + length, bytes.size());
    WriteBytes(File("files.blk"), bytes.substr(at + 5, length));
    CompressedBlock* block = DecompressFile(File("files.blk").c_str());
    ASSERT_EQ(block->count, 0) << "the block does not decode";
    const std::string files(reinterpret_cast<const char*>(block->data), block->uncompressedCount);
    FreeCompressedBlock(block);
    // One entry, stored: t = 3, k = 1, its offset, then its path and the picture's bytes.
    EXPECT_EQ(WordOf(files, 0), 3);
    EXPECT_EQ(WordOf(files, 4), 1);
    const int32_t stored = WordOf(files, 8);
    ASSERT_EQ(stored, 12);
    Bytes expected;
    expected.i(1).str(picture.c_str()).b(5).i(static_cast<int32_t>(image.size()));
    EXPECT_EQ(files.substr(stored), expected.s + image);

    ClearDrawing();
    OpenDrawingCommand(archive.c_str());
    EXPECT_EQ(HadLoadProblem(), 0);
    EXPECT_EQ(Drawing().size(), 1u);
    delete user;
}

TEST_F(Records, HeaderChecksGiveTheirCodes)
{
    struct Case {
        const char* name;
        std::string bytes;
        int32_t code;
        const char* message;
    };
    std::string good = OldShelfFile(560);
    std::string wrongMagic = good;
    wrongMagic[23] ^= 1;
    std::string tooOld = OldShelfFile(300);
    tooOld[2] = 0;
    tooOld[3] = 101;  // version 101, below every readable one
    std::string packedOld = good;
    Bytes packedHeader;
    packedHeader.i(417)
        .i(0)
        .i(0)
        .i(0)
        .i(0)
        .i(static_cast<int32_t>(0xABCD6321u))
        .i(static_cast<int32_t>(0xABDC6231u));
    packedOld.replace(0, packedHeader.s.size(), packedHeader.s);
    // A header that reads but whose sections do not: the load stops after it.
    std::string noEnums = good, noObjects = good;
    std::memset(&noEnums[4 * kWordEnumTable], 0, 4);
    std::memset(&noObjects[4 * kWordObjects], 0x7f, 4);
    MakeShelfClass("Shelf");
    const Case cases[] = {
        {"short.zr", std::string(127, '\x01'), kLoadTooShort, "NotZrFile"},
        {"magic.zr", wrongMagic, kLoadNotDrawing, "NotZrFile"},
        {"old.zr", tooOld, kLoadTooOld, "BadVersion"},
        {"packed-old.zr", packedOld, kLoadTooOld, "BadVersion"},
        {"no-enums.zr", noEnums, kLoadAborted, "UnrecoverableLoadProblem"},
        {"no-objects.zr", noObjects, kLoadAborted, "UnrecoverableLoadProblem"},
    };
    for (const Case& c : cases) {
        ClearMessages();
        std::string path = File(c.name);
        WriteBytes(path, c.bytes);
        EXPECT_EQ(LoadDrawingFile(path.c_str(), 0), c.code) << c.name;
        ClearMessages();
        OpenDrawingCommand(path.c_str());
        ASSERT_EQ(Messages().size(), 1u) << c.name;
        EXPECT_EQ(Messages().back().first, c.message) << c.name;
        EXPECT_EQ(HadLoadProblem(), 1) << c.name;
        EXPECT_EQ(Drawing().size(), 0u) << c.name;
    }
}

// ---- Damaged files ----

TEST_F(Records, CutFilesLoadNothingAndSaySo)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 12; ++k) {
        Snapper* obj = Place(shelf, k, k);
        FillEveryType(obj, obj);
    }
    for (int compress = 0; compress < 2; ++compress) {
        std::string path = File("whole.zr");
        ASSERT_TRUE(SaveDrawing(path.c_str(), 0, compress, 0, 0, nullptr));
        std::string bytes = ReadBytes(path);
        ClearDrawing();
        const double cuts[] = {0.2, 0.5, 0.7, 0.9, 0.99};
        for (double cut : cuts) {
            ClearMessages();
            std::string cutPath = File("cut.zr");
            WriteBytes(cutPath, bytes.substr(0, static_cast<size_t>(bytes.size() * cut)));
            OpenDrawingCommand(cutPath.c_str());
            EXPECT_EQ(HadLoadProblem(), 1) << cut << " " << compress;
            EXPECT_FALSE(Messages().empty()) << cut;
            EXPECT_EQ(Drawing().size(), 0u) << cut << " " << compress;
        }
        // The whole file still loads.
        OpenDrawingCommand(path.c_str());
        EXPECT_EQ(Drawing().size(), 12u);
    }
}

// A reshape that builds the object's snaps anew, as the standard objects' reshapes do.
SnapClass* gReshapePattern = nullptr;
intptr_t ReshapeWithNewSnaps(Snapper* obj)
{
    const char* pkg = gReshapePattern->pkgName;
    Snap* left =
        NewSnapXY(pkg, gReshapePattern, nullptr, 0, 0, 3.141592653589793, &zt::any, &zn::left);
    NewSnapXY(pkg, gReshapePattern, left, 1, 0, 0, &zt::any, &zn::right);
    PutObjSnaps(obj, left);
    return 0;
}
intptr_t LoadedReshapes(Snapper* obj)
{
    if (!HoldReadReshape(obj)) ReshapeWithNewSnaps(obj);
    return 0;
}

// Loading the same drawing again and again holds no more snap records than one load: each
// object's records go with its snaps, also those its reshape replaced.
TEST_F(Records, RepeatedLoadsKeepTheSnapRecordsOfOneLoad)
{
    constexpr int kCount = 25;
    gReshapePattern = GetSnapPattern();
    SnapperClass* shelf = MakeShelfClass();
    ClassSlots(shelf)[kObjSlotLoaded] = reinterpret_cast<SnapperMethod>(&LoadedReshapes);
    ClassSlots(shelf)[kObjSlotReshape] = reinterpret_cast<SnapperMethod>(&ReshapeWithNewSnaps);
    const int32_t templates = CountOwnSnapClasses();
    for (int k = 0; k < kCount; ++k) ReshapeWithNewSnaps(Place(shelf, k, 0));
    const int32_t placed = CountOwnSnapClasses();
    EXPECT_EQ(placed, templates + 2 * kCount);
    const std::string path = File("again.zr");
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    EXPECT_EQ(CountOwnSnapClasses(), templates);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
        ASSERT_EQ(Drawing().size(), static_cast<size_t>(kCount));
        EXPECT_EQ(CountOwnSnapClasses(), placed) << round;
        EXPECT_EQ(GetSnapName(Drawing()[3]->snap), static_cast<EnumSym>(&zn::left));
        EXPECT_EQ(GetSnapName(Drawing()[3]->snap->next), static_cast<EnumSym>(&zn::right));
        ClearDrawing();
    }
    EXPECT_EQ(CountOwnSnapClasses(), templates);
}

// Cancel in the load's progress window is pressed while the reader still holds the objects read
// so far: the load stops, and the drawing is emptied once the reader has let go of them.
TEST_F(Records, ACancelledLoadEndsWithAnEmptyDrawing)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 30; ++k) {
        Snapper* obj = Place(shelf, k, 0);
        if (k) ConnectBoth(obj, Drawing()[k - 1], kPi, &zg::dflt);
    }
    const std::string plain = File("cancel.zr"), packed = File("cancel-packed.zr");
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ASSERT_TRUE(SaveDrawing(packed.c_str(), 0, 1, 0, 0, nullptr));
    ClearDrawing();
    for (const std::string& path : {plain, packed}) {
        static int calls, opened, closed;
        calls = opened = closed = 0;
        DrawingHooks hooks {};
        hooks.openProgress = [](const char*, const char*) { opened++; };
        hooks.setProgress = [](int32_t, const char*) {
            // A load the user cancels lasts long enough for its window to open (a short one shows
            // none): each percentage shown takes a tenth of a second here, as on a slow machine.
            if (calls >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(110));
            // The objects read so far are still in the drawing when Cancel is pressed.
            if (++calls == 5) {
                EXPECT_FALSE(drawing_test::Objects().empty());
                CancelLoad();
                EXPECT_FALSE(drawing_test::Objects().empty());
            }
        };
        hooks.closeProgress = [] { closed++; };
        SetDrawingHooks(hooks);
        EXPECT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
        EXPECT_EQ(IsLoadAbortedByUser(), 1) << path << " calls " << calls;
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(Drawing().empty()) << path;
        // The next load reads the whole drawing again.
        calls = -1000;
        EXPECT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
        EXPECT_EQ(Drawing().size(), 30u);
        ClearDrawing();
    }
}

// A short load opens no progress window (making it costs more than the load) and shows its first
// percentage and the first of its last stretch only: the window repaints on every call.
TEST_F(Records, AShortLoadShowsNoWindowAndFewPercentages)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 30; ++k) Place(shelf, k, 0);
    const std::string path = File("short.zr");
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    static int opened, closed;
    static std::vector<int32_t> shown;
    opened = closed = 0;
    shown.clear();
    DrawingHooks hooks {};
    hooks.openProgress = [](const char*, const char*) { opened++; };
    hooks.setProgress = [](int32_t percent, const char*) { shown.push_back(percent); };
    hooks.closeProgress = [] { closed++; };
    SetDrawingHooks(hooks);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    const bool quick = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300);
    EXPECT_EQ(Drawing().size(), 30u);
    if (quick) {
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(closed, 0);
        EXPECT_LE(shown.size(), 3u) << ::testing::PrintToString(shown);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(shown.back(), 95);
    EXPECT_EQ(opened, closed);
}

// A load of many objects shows each percentage of its progress once: the window repaints on every
// call, and a call per object made the load of a large drawing take seconds.
TEST_F(Records, ALoadShowsEachPercentageOnce)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 600; ++k) Place(shelf, k % 30, k / 30);
    const std::string path = File("many.zr");
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    ClearDrawing();
    static std::vector<int32_t> shown;
    shown.clear();
    DrawingHooks hooks {};
    hooks.setProgress = [](int32_t percent, const char*) { shown.push_back(percent); };
    SetDrawingHooks(hooks);
    EXPECT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    EXPECT_EQ(Drawing().size(), 600u);
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.size(), 101u);
    for (size_t i = 1; i < shown.size(); i++) EXPECT_GT(shown[i], shown[i - 1]) << i;
    EXPECT_GE(shown.back(), 95);
}

TEST_F(Records, FlippedBitsGiveAClearResult)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 6; ++k) {
        Snapper* obj = Place(shelf, k, 0);
        PutProp(obj, &tp::Int, k);
        PutStrProp(obj, &tp::Str, "text");
        if (k) ConnectBoth(obj, Drawing()[k - 1], kPi, &zg::dflt);
    }
    std::string path = File("flip.zr");
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    std::string bytes = ReadBytes(path);
    ClearDrawing();
    int clean = 0, reported = 0;
    for (size_t at = 0; at < bytes.size(); at += 53) {
        ClearMessages();
        ClearDrawing();
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ (1 << (at % 8)));
        std::string flipPath = File("flipped.zr");
        WriteBytes(flipPath, damaged);
        OpenDrawingCommand(flipPath.c_str());
        if (HadLoadProblem()) {
            reported++;
            EXPECT_FALSE(Messages().empty());
        } else {
            clean++;
        }
        // Whatever was kept is whole: a class, and connections only to objects of the drawing.
        for (Snapper* obj : Drawing()) {
            ASSERT_NE(obj->klass, nullptr);
            for (Connect* c = FirstConnect(obj); c; c = c->next)
                EXPECT_NE(std::find(Drawing().begin(), Drawing().end(), c->other), Drawing().end());
        }
    }
    EXPECT_GT(reported, 0);
    EXPECT_GT(clean, 0);  // flips in values such as positions are no damage the file can see
}

// Damage that a loader could take for a whole file: each is told in the load report. What can
// be read is loaded where the reader skips a broken record; a whole file stays silent.
TEST_F(Records, DamageTheCountsDoNotShowIsReported)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 13; ++k) {
        Snapper* obj = Place(shelf, k, 0);
        if (k) ConnectBoth(obj, Drawing()[k - 1], kPi, &zg::dflt);
    }
    const std::string path = File("thirteen.zr");
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    const std::string bytes = ReadBytes(path);
    ClearDrawing();
    auto wordAt = [&](size_t at) {
        int32_t v = 0;
        for (int k = 0; k < 4; ++k) v = (v << 8) | uint8_t(bytes[at + k]);
        return v;
    };
    auto withWord = [&](std::string b, size_t at, int32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = static_cast<char>((uint32_t(v) >> (24 - 8 * k)) & 255);
        return b;
    };
    ASSERT_EQ(wordAt(4 * kWordObjectCount), 13);
    // The connection count of the sixth record: after its tags 1 and 28.
    size_t connects = static_cast<size_t>(wordAt(4 * kWordObjects));
    for (int n = 0; n < 6; ++n) connects = bytes.find(std::string("\x01\x1c", 2), connects + 1);
    ASSERT_NE(connects, std::string::npos);
    ASSERT_EQ(wordAt(connects + 2), 2) << "a shelf in the middle of the chain";
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        size_t loaded;
    } cases[] = {
        {"whole", bytes, nullptr, 13},
        {"connections -1", withWord(bytes, connects + 2, -1), "ComponentsLoadProblem", 12},
        {"section A past the end", withWord(bytes, 4 * kWordSectionA, int32_t(bytes.size() + 40)),
         "DamagedLoadProblem", 13},
        {"section B past the end", withWord(bytes, 4 * kWordSectionB, int32_t(bytes.size())),
         "DamagedLoadProblem", 13},
        {"object count", withWord(bytes, 4 * kWordObjectCount, 39629), "DamagedLoadProblem", 13},
        // The directories the writer always writes, and the previews a load does not read.
        {"section B directory 0", withWord(bytes, 4 * kWordSectionB, 0), "DamagedLoadProblem", 13},
        {"section A count -1", withWord(bytes, size_t(wordAt(4 * kWordSectionA)), -1),
         "DamagedLoadProblem", 13},
        {"preview picture past the end",
         withWord(bytes, 4 * kWordPreviewPicture, int32_t(bytes.size() + 64)), "DamagedLoadProblem",
         13},
        {"preview data past the end",
         withWord(bytes, 4 * kWordPreviewData, int32_t(bytes.size() + 4)), "DamagedLoadProblem",
         13},
        {"preview picture cut",
         withWord(bytes + std::string("\0\0\x03\xe8", 4) + std::string(10, 'j'),
                  4 * kWordPreviewPicture, int32_t(bytes.size())),
         "DamagedLoadProblem", 13},
        {"preview picture whole",
         withWord(bytes + std::string("\0\0\0\x0a", 4) + std::string(10, 'j'),
                  4 * kWordPreviewPicture, int32_t(bytes.size())),
         nullptr, 13},
    };
    for (const Case& c : cases) {
        ClearMessages();
        const std::string damaged = File("damaged.zr");
        WriteBytes(damaged, c.bytes);
        OpenDrawingCommand(damaged.c_str());
        EXPECT_EQ(Drawing().size(), c.loaded) << c.name;
        EXPECT_EQ(HadLoadProblem(), c.message ? 1 : 0) << c.name;
        ASSERT_EQ(Messages().size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(Messages().back().first, c.message) << c.name;
        }
        ClearDrawing();
    }
}

// A package section whose reader fails counts as damage the load reports; the objects and the
// other sections are read all the same.
intptr_t WriteWord(PkgObject*)
{
    BinPutInt(7);
    return 1;
}
intptr_t RefuseSection(PkgObject*) { return 0; }
intptr_t ReadWord(PkgObject*) { return BinGetInt() == 7 ? 1 : 0; }

TEST_F(Records, AFailedPackageSectionIsReportedAndTheRestLoads)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 3; ++k) Place(shelf, k, 0);
    PkgClass* klass = NewPkgClass("SectionReaders", nullptr);
    PutPkg("SectionReaders", NewPkg(klass));
    SetPkgSlot(klass, kSlotWriteSectionB, &WriteWord);
    struct Case {
        const char* name;
        intptr_t (*read)(PkgObject*);
        bool damaged;
    } const cases[] = {
        {"read", &ReadWord, false},
        {"refused", &RefuseSection, true},
    };
    const std::string path = File("sections.zr");
    SaveDrawingCommand(path.c_str(), 0, 0, 0, 0);
    ASSERT_EQ(HadSaveProblem(), 0);
    for (const Case& c : cases) {
        SetPkgSlot(klass, kSlotReadSectionB, c.read);
        ClearDrawing();
        ClearMessages();
        OpenDrawingCommand(path.c_str());
        EXPECT_EQ(Drawing().size(), 3u) << c.name;
        EXPECT_EQ(HadLoadProblem(), c.damaged ? 1 : 0) << c.name;
        if (c.damaged && !Messages().empty()) {
            EXPECT_EQ(Messages().back().first, "DamagedLoadProblem") << c.name;
        }
    }
    // Its directory entry pointing outside the file loses the section: the report says so.
    SetPkgSlot(klass, kSlotReadSectionB, &ReadWord);
    std::string bytes = ReadBytes(path);
    auto wordAt = [&](size_t at) {
        int32_t v = 0;
        for (int k = 0; k < 4; ++k) v = (v << 8) | uint8_t(bytes[at + k]);
        return v;
    };
    const size_t entry = bytes.find("SectionReaders", size_t(wordAt(4 * kWordSectionB)));
    ASSERT_NE(entry, std::string::npos);
    const size_t offset = entry + std::strlen("SectionReaders") + 1;
    for (int k = 0; k < 4; ++k) bytes[offset + k] = k == 0 ? '\x7f' : '\0';
    const std::string damaged = File("outside.zr");
    WriteBytes(damaged, bytes);
    ClearDrawing();
    ClearMessages();
    OpenDrawingCommand(damaged.c_str());
    EXPECT_EQ(Drawing().size(), 3u);
    EXPECT_EQ(HadLoadProblem(), 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().first, "DamagedLoadProblem");
    // The package stays registered for the process: it no longer writes or reads.
    SetPkgSlot(klass, kSlotWriteSectionB, PkgSlot {});
    SetPkgSlot(klass, kSlotReadSectionB, PkgSlot {});
    Reports().clear();
}

// ---- Saves that fail ----

TEST_F(Records, FailedSaveLeavesThePreviousFile)
{
    SnapperClass* shelf = MakeShelfClass();
    Place(shelf, 0, 0);
    std::string path = File("kept.zr");
    WriteBytes(path, "previous contents");
    // A target that cannot be replaced: another program holds it open.
    FILE* held = std::fopen(path.c_str(), "rb");
    ASSERT_NE(held, nullptr);
    SaveDrawingCommand(path.c_str(), 1, 0, 0, 0);
    std::fclose(held);
    EXPECT_EQ(HadSaveProblem(), 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().first, "FileIsWriteProtectedErrorMessage");
    EXPECT_EQ(ReadBytes(path), "previous contents");
    // Nothing but the target and its backup stays in the folder.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_->path())) {
        (void)entry;
        files++;
    }
    EXPECT_LE(files, 2u);
}

FILE* RefusingOpener(const char* path, const char* mode)
{
    FILE* file = std::fopen(path, mode);
    // A stream without a buffer that cannot take a byte, as on a full disk.
    if (file && std::strchr(mode, 'w')) {
        std::fclose(file);
        file = std::fopen(path, "rb");
    }
    return file;
}

TEST_F(Records, FullDiskLeavesThePreviousFile)
{
    SnapperClass* shelf = MakeShelfClass();
    for (int k = 0; k < 50; ++k) Place(shelf, k, 0);
    std::string path = File("full.zr");
    WriteBytes(path, "previous contents");
    SetBinStreamOpener(RefusingOpener);
    SaveDrawingCommand(path.c_str(), 1, 0, 0, 0);
    SetBinStreamOpener(nullptr);
    EXPECT_EQ(HadSaveProblem(), 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().first, "DiskIsFullErrorMessage");
    EXPECT_EQ(ReadBytes(path), "previous contents");
    EXPECT_FALSE(fs::exists(path + "~"));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_->path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// ---- Group files ("Copy to file") replace the previous file only when complete ----

TEST_F(Records, FailedGroupFileKeepsThePreviousFile)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    ConnectBoth(a, Place(shelf, 1, 0), 0, &zg::dflt);
    for (int32_t compressed : {0, 1}) {
        std::string path = File(compressed ? "full-packed.zrg" : "full.zrg");
        WriteBytes(path, "previous group");
        SetBinStreamOpener(RefusingOpener);
        EXPECT_EQ(WriteGroupFile(a, path.c_str(), 1, compressed), 0);
        SetBinStreamOpener(nullptr);
        EXPECT_EQ(ReadBytes(path), "previous group") << compressed;
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_->path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

// The group's file is written beside the chosen one: what the user sees in a message is the
// chosen name.
TEST_F(Records, GroupFileMessagesNameTheChosenFile)
{
    Snapper* a = Place(MakeShelfClass(), 0, 0);
    std::string path = File("missing-folder\\copy.zrg");
    InitRs();
    PutRs("ZRWritePermissionDenied", "default", strdup("Cannot write %s"));
    EXPECT_EQ(WriteGroupFile(a, path.c_str(), 1, 0), 0);
    FreeRsTables();
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().first, "WritePermissionDenied");
    EXPECT_EQ(Messages().back().second.find(".new"), std::string::npos) << Messages().back().second;
    EXPECT_NE(Messages().back().second.find("copy.zrg"), std::string::npos)
        << Messages().back().second;
}

// The process is killed as soon as the file is opened for writing (death tests run the test
// again in a child process, which finds the folder through the environment).
FILE* KillingOpener(const char* path, const char* mode)
{
    FILE* file = std::fopen(path, mode);
    if (file && std::strchr(mode, 'w') && std::strstr(path, "kill-target")) {
        std::fputs("cut", file);
        std::fflush(file);
        std::_Exit(9);  // no clean-up of any kind, as when the process is killed
    }
    return file;
}

TEST_F(Records, GroupFileKilledWhileWrittenKeepsThePreviousFile)
{
    if (!std::getenv("ZR_KILL_TARGET")) _putenv_s("ZR_KILL_TARGET", File("kill-target").c_str());
    const std::string folder = std::getenv("ZR_KILL_TARGET");
    fs::create_directories(folder);
    // A child killed on purpose leaves its own folders behind: each run lists them here, and the
    // parent removes the children's at the end.
    char own[32];
    std::snprintf(own, sizeof own, "~VL%lx-", static_cast<unsigned long>(GetCurrentProcessId()));
    std::ofstream(folder + "\\folders.txt", std::ios::app) << dir().string() << "\n"
                                                           << dir_->text() << "\n"
                                                           << own << "\n";
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    ConnectBoth(a, Place(shelf, 1, 0), 0, &zg::dflt);
    for (int32_t compressed : {0, 1}) {
        const std::string path = folder + (compressed ? "\\packed.zrg" : "\\plain.zrg");
        WriteBytes(path, "previous group");
        EXPECT_EXIT(
            {
                SetBinStreamOpener(KillingOpener);
                WriteGroupFile(a, path.c_str(), 1, compressed);
            },
            ::testing::ExitedWithCode(9), "");
        EXPECT_EQ(ReadBytes(path), "previous group") << compressed;
    }
    // The children's folders, and their temporary files (named by their process id).
    std::ifstream listed(folder + "\\folders.txt");
    for (std::string line; std::getline(listed, line);) {
        std::error_code ignored;
        if (line.rfind("~VL", 0) == 0) {
            if (line == own) continue;
            for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ignored))
                if (entry.path().filename().string().rfind(line, 0) == 0)
                    fs::remove(entry.path(), ignored);
        } else if (line != dir().string() && line != dir_->text()) {
            fs::remove_all(line, ignored);
        }
    }
    _putenv_s("ZR_KILL_TARGET", "");
}

// ---- Files left beside a target by a save that was killed ----

TEST_F(Records, NextSaveRemovesStaleFilesLeftBesideTheTarget)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* a = Place(shelf, 0, 0);
    struct Case {
        const char* name;
        int64_t age;
        bool kept;
    } cases[] = {
        {"plan.zr.4711-3.new", 3600, false},   // left by a killed save of plan.zr
        {"PLAN.ZR.12-1.new", 900, false},      // the same, in other letters
        {"plan.zr.4711-4.new", 30, true},      // perhaps another program's save at work
        {"plan.zr.4711-5.new", 3600, true},    // held open below: a writer is at work on it
        {"other.zr.4711-6.new", 3600, true},   // another drawing's
        {"plan.zr.draft.new", 3600, true},     // not a name the program gives
        {"plan.zrg.4711-7.new", 3600, false},  // the group file's, removed by its own write
    };
    for (const Case& c : cases) {
        WriteBytes(File(c.name), "half a file");
        fs::last_write_time(File(c.name),
                            fs::file_time_type::clock::now() - std::chrono::seconds(c.age));
    }
    FILE* held = std::fopen(File("plan.zr.4711-5.new").c_str(), "rb");
    ASSERT_NE(held, nullptr);
    SaveDrawingCommand(File("plan.zr").c_str(), 0, 0, 0, 0);
    EXPECT_EQ(HadSaveProblem(), 0);
    ASSERT_TRUE(WriteGroupFile(a, File("plan.zrg").c_str(), 1, 0));
    std::fclose(held);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(File(c.name)), c.kept) << c.name;
}

TEST_F(Records, BackupIsTakenWhenTheFileIsReplaced)
{
    SnapperClass* shelf = MakeShelfClass();
    Place(shelf, 0, 0);
    std::string path = File("backup.zr");
    WriteBytes(path, "first version");
    SaveDrawingCommand(path.c_str(), 1, 0, 0, 0);
    EXPECT_EQ(HadSaveProblem(), 0);
    EXPECT_EQ(ReadBytes(path + "~"), "first version");
    EXPECT_TRUE(IsPlainDrawingFile(path.c_str()));
    EXPECT_NE(drawing_test::gStatus.find(path.substr(path.size() - 9)), std::string::npos);
}

}  // namespace

namespace {

// ---- Dump ----

TEST_F(Records, DumpShowsEveryFieldOfABareObject)
{
    SnapperClass* bare = MakeClass("Bare");
    Snapper* obj = Place(bare, 1.5, -2, kPi / 2);
    std::string path = File("dump.txt");
    FILE* file = std::fopen(path.c_str(), "w");
    DumpSnapper(obj, file);
    std::fclose(file);
    std::string text = ReadBytes(path);
    for (const char* field : {"(class Bare ", "(pkg ModelTest ", "(p (1.5 -2) ", "(rot 90 ",
                              "(snap ", "(attach ", "(connect ", "(props ", "(isEdge false "})
        EXPECT_NE(text.find(field), std::string::npos) << field;
}

// The snaps are listed in their order inside the snap field, and the fields follow each other.
TEST_F(Records, DumpListsTheSnapsInTheirOrderBeforeTheOtherLists)
{
    gReshapePattern = GetSnapPattern();
    Snapper* obj = Place(MakeShelfClass(), 1, 0);
    ReshapeWithNewSnaps(obj);
    std::string path = File("snaps.txt");
    FILE* file = std::fopen(path.c_str(), "w");
    DumpSnapper(obj, file);
    std::fclose(file);
    const std::string text = ReadBytes(path);
    size_t at = 0;
    for (const char* field : {"(snap ", "left", "(p (0 0) ", "right", "(p (1 0) ", "(attach ",
                              "(connect ", "(props "}) {
        const size_t next = text.find(field, at);
        ASSERT_NE(next, std::string::npos) << field << " after " << at << " in " << text;
        at = next;
    }
}

}  // namespace

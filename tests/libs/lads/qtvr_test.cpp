// The QuickTime VR executions of the kit: a finished picture reported for each pan and tilt (and
// nothing of the pictures' own renders), a movie file that starts with its media data, a stop
// request that ends the run and leaves the file that was there, and no run without a movie file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "libs/lads/gl/context.h"
#include "tests/libs/lads/glcapture.h"

namespace lads_test {
namespace {

using namespace gltest;

// Drives the two QuickTime VR modes through the public entry points against a file in the temp
// folder. The fixture installs a scene and registers a progress callback that counts into two
// globals, reset before each test. Run sets the frame counts, opens the file, executes and closes
// it, returning the execution's status and leaving that of the close in closed_. The tests then
// compare counters, statuses and the bytes left in the file.
int gFrames = 0, gInner = 0;
LtStatus Progress(uint32_t flags, LiTypedValue* data)
{
    // The module sits in the high 16 bits of flags and the kind of report in the low byte. A movie
    // report short of 100 counts nowhere, while a report of another module counts as inner
    // whatever its kind.
    if ((flags >> 16) == lads::kModuleQtvr && (flags & 0xFF) == 4 && data->value.dbl == 100)
        gFrames++;
    else if ((flags >> 16) != lads::kModuleQtvr)
        gInner++;
    return 0;
}

std::string Read(const std::filesystem::path& file)
{
    // Binary mode keeps byte offsets exact, which the check at offset 4 relies on.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LadsQtvr : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(lads::gl::Gl(), nullptr);
        const double centre[3] = {0, 0, 0};
        InstallPrimitives({LiPrimitiveCreateSphere(centre, 1), Cube()});
        const float eye[3] = {0, -6, -2}, at[3] = {0, 0, 0};
        Look(eye, at, 40, 64, 48);
        LiTypedValue method = Int(LI_EXECUTE_GOURAUD, LI_TYPE_ENUM);
        LiControlSet(LI_CONTROL_QTVR_EXECUTION_METHOD, &method);
        LiCallBackSet(LI_CALL_PROGRESS, reinterpret_cast<LtFunc>(&Progress));
        gFrames = gInner = 0;
        file_ = std::filesystem::temp_directory_path() / "lads-qtvr-test.mov";
        // The temporary stream is flushed and closed at the end of this statement, so the old
        // content is on disk before Run opens the file.
        std::ofstream(file_, std::ios::binary) << "before";
    }
    void TearDown() override { std::filesystem::remove(file_); }
    LtStatus Run(uint32_t mode, int pan, int tilt)
    {
        LiTypedValue p = Int(pan, LI_TYPE_NATURAL), t = Int(tilt, LI_TYPE_NATURAL);
        LiControlSet(LI_CONTROL_QTVR_OBJ_PAN_FRAMES, &p);
        LiControlSet(LI_CONTROL_QTVR_OBJ_TILT_FRAMES, &t);
        // Both modes' controls are set on each run, so one helper serves both; the 8 slits are the
        // 8 pictures expected of the panorama.
        LiTypedValue slits = Int(8, LI_TYPE_NATURAL), w = Int(64, LI_TYPE_NATURAL);
        LiControlSet(LI_CONTROL_QTVR_PNR_SLIT_NUMBER, &slits);
        LiControlSet(LI_CONTROL_QTVR_PNR_MOVIE_WIDTH, &w);
        LiControlSet(LI_CONTROL_QTVR_PNR_MOVIE_HEIGHT, &w);
        LtHandle movie = LiFileOpen(file_.string().c_str(), 34);
        LiTypedValue h = Handle(movie);
        LiControlSet(LI_CONTROL_QTVR_MOVIE_FILE, &h);
        LtStatus st = LiExecute(mode);
        // Closed after a failed execution too, and before a test reads the file. The status is
        // kept apart because an interrupted run must also show at the close.
        closed_ = LiFileClose(movie);
        return st;
    }
    Kit kit_;
    std::filesystem::path file_;
    LtStatus closed_ = 0;
};

TEST_F(LadsQtvr, EveryPanAndTiltIsAFinishedPicture)
{
    CaptureDrivers drivers;
    ASSERT_EQ(Run(LI_EXECUTE_QTVR_OBJECT, 5, 2), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(closed_, LtStatus(LI_STATUS_OK));
    // 5 pans times 2 tilts.
    EXPECT_EQ(gFrames, 10);
    EXPECT_EQ(gInner, 0);
    std::string bytes = Read(file_);
    // Stops here on a short file, since substr throws when its start lies past the end.
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(4, 4), "mdat");
    EXPECT_NE(bytes.find("NAVG"), std::string::npos);
    // The pictures went into the movie, none to the drivers.
    EXPECT_EQ(CaptureDrivers::Picture().begins, 0);

    ASSERT_EQ(Run(LI_EXECUTE_QTVR_PANORAMA, 1, 1), LtStatus(LI_STATUS_OK));
    // The counter is not reset between the two runs, so the 8 slits come on top of the 10 object
    // pictures.
    EXPECT_EQ(gFrames, 10 + 8);
    EXPECT_NE(Read(file_).find("pano"), std::string::npos);
}

TEST_F(LadsQtvr, AStopEndsTheRunAndKeepsTheFileThatWasThere)
{
    CaptureDrivers drivers;
    CaptureDrivers::Interrupt() = true;
    for (uint32_t mode : {LI_EXECUTE_QTVR_OBJECT, LI_EXECUTE_QTVR_PANORAMA}) {
        gFrames = 0;
        EXPECT_EQ(Run(mode, 36, 3), LtStatus(LI_STATUS_INTERRUPT)) << mode;
        // One picture out of the 36 * 3 = 108 asked of the object movie: the stop takes effect
        // after the first.
        EXPECT_EQ(gFrames, 1) << mode;
        EXPECT_NE(closed_, LtStatus(LI_STATUS_OK)) << mode;
        EXPECT_EQ(Read(file_), "before") << mode;
    }
}

TEST_F(LadsQtvr, NoMovieFileNoRun)
{
    LiTypedValue none = Handle(0);
    LiControlSet(LI_CONTROL_QTVR_MOVIE_FILE, &none);
    EXPECT_EQ(LiExecute(LI_EXECUTE_QTVR_OBJECT), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiExecute(LI_EXECUTE_QTVR_PANORAMA), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(gFrames, 0);
}

}  // namespace
}  // namespace lads_test

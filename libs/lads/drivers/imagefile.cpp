// The picture file drivers "lidrvtga", "lidrvbmp", "lidrvjpg", "lidrvtif", "lidrvlwi" and
// "lidrvps": each gathers the picture an execution sends it (segments drawn black on white) and
// writes it, coded by the picture library, into the kit file of its LI_CONTROL_DRIVER_FILE when
// the picture ends; LiDriverCopyImage writes a read image the same way. A file is written once:
// the next picture needs the file control set again.
#include <cmath>
#include <cstring>

#include "libs/lads/core/files.h"
#include "libs/lads/drivers/drivers.h"
#include "libs/picture/picture.h"

namespace lads {
namespace {

// Write has one case for each value; a coding added here without a case there leaves `coded`
// false, so its writes fail. It also needs an entry in the table of FindFileDriver.
enum class Coding {
    Tga,
    Bmp,
    Jpeg,
    Tiff,
    Lwi,
    PostScript
};

constexpr int kDefaultJpegQuality = 75;

// Two paths lead to Write: Begin, then Row and Line calls, then End for a picture built up here,
// and CopyImage for a finished one. Compression and quality stay set from picture to picture,
// while the file handle is used up by each Write.
class FileDriver : public DriverOutput {
public:
    explicit FileDriver(Coding coding) : coding_(coding) { }

    LtStatus Begin(uint32_t width, uint32_t height) override
    {
        // The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits and pass
        // the limit.
        if (!width || !height || uint64_t(width) * height > picture::kMaxPixels)
            return LI_STATUS_INVALID_CALL;
        picture_.width = width, picture_.height = height, picture_.channels = 3;
        // Every byte starts at 255, so rows that never arrive stay white. A second Begin without
        // an End starts over on a fresh white picture.
        picture_.pixels.assign(size_t(width) * height * 3, 255);
        begun_ = true;
        return LI_STATUS_OK;
    }

    LtStatus Row(uint32_t y, const uint8_t* rgb) override
    {
        // The bound on y keeps the copy inside the pixels; rgb must hold RowBytes() bytes, which
        // is not checked.
        if (!begun_ || y >= picture_.height || !rgb) return LI_STATUS_INVALID_CALL;
        memcpy(picture_.Row(y), rgb, picture_.RowBytes());
        return LI_STATUS_OK;
    }

    LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
    {
        if (!begun_) return LI_STATUS_INVALID_CALL;
        DrawLine(x0, y0, x1, y1);
        return LI_STATUS_OK;
    }

    LtStatus End() override
    {
        if (!begun_) return LI_STATUS_INVALID_CALL;
        // Cleared before the write, so the picture is over even when Write fails, and a second End
        // answers LI_STATUS_INVALID_CALL.
        begun_ = false;
        LtStatus status = Write(picture_);
        picture_ = picture::Picture {};
        return status;
    }

    LtStatus SetControl(uint32_t control, const LiTypedValue* v) override
    {
        // All four types are read through value.integer below.
        const bool integer = v->type == LI_TYPE_INTEGER || v->type == LI_TYPE_NATURAL ||
                             v->type == LI_TYPE_ENUM || v->type == LI_TYPE_BOOLEAN;
        switch (control) {
        case LI_CONTROL_DRIVER_FILE:
            if (v->type != LI_TYPE_HANDLE || !IsWriteFile(v->value.handle))
                return LI_STATUS_INVALID_CALL;
            // Only the handle is kept; nothing is written until End or CopyImage, so a later call
            // with another file replaces it.
            file_ = v->value.handle;
            return LI_STATUS_OK;
        case LI_CONTROL_DRIVER_COMPRESSION:
            if (!integer || v->value.integer < 0 || v->value.integer > 1)
                return LI_STATUS_INVALID_CALL;
            compress_ = v->value.integer == 1;
            return LI_STATUS_OK;
        case LI_CONTROL_DRVJPG_QUALITY:
            // Other codings refuse the control before its value is looked at.
            if (coding_ != Coding::Jpeg) return LI_STATUS_UNSUPPORTED;
            if (!integer || v->value.integer < 0 || v->value.integer > 100)
                return LI_STATUS_INVALID_CALL;
            // A quality of 0 is taken and stored as 1; 101 has already been refused above.
            quality_ = v->value.integer ? v->value.integer : 1;
            return LI_STATUS_OK;
        default:
            return LI_STATUS_UNSUPPORTED;
        }
    }

    LtStatus CopyImage(const Image& image) override
    {
        // A local picture is used, so one begun in picture_ keeps its pixels. The file is shared,
        // though: after a CopyImage between Begin and End, End has no file unless the control is
        // set again.
        picture::Picture p;
        p.width = image.width, p.height = image.height, p.channels = image.channels;
        p.pixels = image.pixels;
        return Write(p);
    }

    // Drops the pixels only; the file, compression and quality stay as they were set.
    void Reset() override
    {
        begun_ = false;
        picture_ = picture::Picture {};
    }

private:
    // Codes the picture and writes it into the file; a failure marks the file failed, so that
    // closing it keeps the target as it was.
    LtStatus Write(const picture::Picture& p)
    {
        LtHandle file = file_;
        // Taken out before anything can fail, so a failed write uses up the file as well.
        file_ = 0;
        // The handle was checked when it was set, but it may have been closed since.
        if (!IsWriteFile(file)) return LI_STATUS_FAIL;
        std::string bytes;
        bool coded = false;
        switch (coding_) {
        case Coding::Tga:
            coded = picture::WriteTga(p, compress_, bytes);
            break;
        case Coding::Bmp:
            coded = picture::WriteBmp(p, bytes);
            break;
        case Coding::Jpeg:
            coded = picture::WriteJpeg(p, quality_, bytes);
            break;
        case Coding::Tiff:
            coded = picture::WriteTiff(p, compress_, bytes);
            break;
        case Coding::Lwi:
            coded = picture::WriteLwi(p, bytes);
            break;
        case Coding::PostScript:
            coded = picture::WritePostScript(p, FileName(file), bytes);
            break;
        }
        // The file is not touched by FileWrite when the coding failed, as the test stops at the
        // first half.
        if (!coded || !FileWrite(file, bytes.data(), bytes.size())) {
            FileFail(file);
            return LI_STATUS_FAIL;
        }
        return LI_STATUS_OK;
    }

    static std::string FileName(LtHandle file)
    {
        std::string path = FilePath(file);
        // Either kind of slash ends the folder part: "out/a.ps" gives "a.ps", and a path without
        // one is answered whole.
        size_t slash = path.find_last_of("/\\");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    // A black segment, clipped to the picture first so that far-off ends cost nothing.
    void DrawLine(double x0, double y0, double x1, double y1)
    {
        // The last pixel's coordinates. Begin refuses a zero side and Line needs a begun picture,
        // so the unsigned subtraction cannot wrap.
        const double w = picture_.width - 1, h = picture_.height - 1;
        // t0 to t1 is the part of the segment still kept, as fractions of the way from the first
        // end to the second.
        double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
        // Cuts the segment at one edge of the picture. A negative p means it enters across that
        // edge and may raise t0; a positive p means it leaves and may lower t1; with p at 0 it
        // runs parallel and is kept only on the inner side. From x -10 to 10, the left edge has p
        // = -20 and q = -10, so t0 becomes 0.5 and the start moves to x = 0.
        auto clip = [&](double p, double q) {
            if (p == 0) return q >= 0;
            double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                if (r > t0) t0 = r;
            } else {
                if (r < t0) return false;
                if (r < t1) t1 = r;
            }
            return true;
        };
        if (!clip(-dx, x0) || !clip(dx, w - x0) || !clip(-dy, y0) || !clip(dy, h - y0)) return;
        int ax = int(std::lround(x0 + t0 * dx)), ay = int(std::lround(y0 + t0 * dy));
        int bx = int(std::lround(x0 + t1 * dx)), by = int(std::lround(y0 + t1 * dy));
        int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        // Bresenham's steps with one error term for both axes. From (0,0) to (3,1), ex is 3, ey is
        // -1 and err starts at 2; the pixels set are (0,0), (1,0), (2,1) and (3,1).
        int ex = std::abs(bx - ax), ey = -std::abs(by - ay), err = ex + ey;
        for (;;) {
            if (ax >= 0 && ay >= 0 && uint32_t(ax) < picture_.width &&
                uint32_t(ay) < picture_.height)
                memset(picture_.Row(uint32_t(ay)) + size_t(ax) * 3, 0, 3);
            if (ax == bx && ay == by) break;
            // Both tests use the error from before the step, so one pass may move along x and y
            // together.
            int e2 = 2 * err;
            if (e2 >= ey) err += ey, ax += sx;
            if (e2 <= ex) err += ex, ay += sy;
        }
    }

    Coding coding_;
    LtHandle file_ = 0;
    bool compress_ = false;
    int quality_ = kDefaultJpegQuality;
    bool begun_ = false;
    picture::Picture picture_;
};

// A DriverFactory is a plain function without arguments, so each coding gets a function of its
// own.
template <Coding C> std::unique_ptr<DriverOutput> Make() { return std::make_unique<FileDriver>(C); }

}  // namespace

DriverFactory FindFileDriver(const std::string& lowerName)
{
    static const struct {
        const char* name;
        DriverFactory make;
    } drivers[] = {
        {"lidrvtga", &Make<Coding::Tga>},  {"lidrvbmp", &Make<Coding::Bmp>},
        {"lidrvjpg", &Make<Coding::Jpeg>}, {"lidrvtif", &Make<Coding::Tiff>},
        {"lidrvlwi", &Make<Coding::Lwi>},  {"lidrvps", &Make<Coding::PostScript>},
    };
    // The comparison is exact, so the caller has to lower the name's letters first.
    for (const auto& d : drivers)
        if (lowerName == d.name) return d.make;
    return nullptr;
}

}  // namespace lads

// QuickTime movie files of the QuickTime VR writer: frames of JPEG data in one media data atom,
// then the movie atom with one video track. An object movie is a QuickTime VR 1.0 object movie:
// its frames pan by pan in rows by tilt, the object controller ('ctyp' "stna") and the navigation
// atom ('NAVG') in the movie's user data. A panorama is a single-node cylindrical panorama as
// QuickTime VR 2 keeps it: a QTVR track (the world and its one node), a panorama track (the
// panorama's sample) and the image track of its tiles. All numbers are big-endian; angles are
// 16.16 fixed in the navigation atom and IEEE floats in the panorama's atoms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libs/lads/lads.h"

namespace lads::gl {

struct MovieTexts {
    std::string copyright, credits, info;
};

struct ObjectMovieInfo {
    uint16_t columns = 1, rows = 1;       // pan frames, tilt frames
    double startHPan = 0, endHPan = 360;  // degrees
    double startVPan = 90, endVPan = -90;
    double initialHPan = 180, initialVPan = 0;
    double fieldOfView = 180;
    uint32_t posterFrame = 0;  // the frame shown first
};

struct PanoramaInfo {
    uint32_t imageWidth = 0, imageHeight = 0;  // the whole panorama, not turned
    uint16_t tiles = 1;                        // frames across it, each the full height
    double minTilt = -30, maxTilt = 30;
    double minFieldOfView = 5, maxFieldOfView = 60, defaultFieldOfView = 60;
    double defaultPan = 0, defaultTilt = 0;
    uint32_t viewWidth = 320, viewHeight = 240;  // the movie's window
};

// The movie's time: 600 units a second, a tenth of a second a frame.
constexpr uint32_t kMovieTimeScale = 600;
constexpr uint32_t kFrameDuration = 60;

class MovieWriter {
public:
    // Starts the media data in the open kit file (core/files.h).
    explicit MovieWriter(LtHandle file);
    // One frame of JPEG data of the frames' size.
    bool AddFrame(const std::string& jpeg, uint32_t width, uint32_t height);
    // The movie atom after the frames; false when a write failed.
    bool FinishObject(const ObjectMovieInfo& info, const MovieTexts& texts);
    bool FinishPanorama(const PanoramaInfo& info, const MovieTexts& texts);
    bool ok() const { return ok_; }

private:
    uint32_t Append(const std::string& bytes);
    bool Finish(const std::string& movie);
    LtHandle file_;
    int64_t start_ = 0;
    uint64_t end_ = 0;
    uint32_t width_ = 0, height_ = 0;
    std::vector<uint32_t> offsets_, sizes_;
    bool ok_ = true;
};

}  // namespace lads::gl

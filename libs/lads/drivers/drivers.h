// The kit's drivers: where an execution's picture goes. The eleven LiDriver* entry points work on
// the drivers kept here (registered as the DriverHooks of core/registry.h).
//
// Drivers
//   - Built-in drivers are found by name (LiDriverFindFromName, any letter case): the picture
//     files "lidrvtga", "lidrvbmp", "lidrvjpg", "lidrvtif", "lidrvlwi" and "lidrvps" (a PostScript
//     page holding the picture), and whatever other part of the kit registers with
//     RegisterNamedDriver below. One driver of a name lives at a time; finding the name again
//     answers the same handle until LiDriverDestroy.
//   - Program drivers are made by LiDriverCreate from the program's enquiry function (below).
//     LiDriverFindFromName finds them too, by the name their enquiry gives.
//   - LiDriverSet makes a driver the current one (LiDriverGet answers it), LiDriverEnable adds
//     one as a further output; an execution's picture goes to the current driver and every
//     enabled one, each once. LiDriverDestroy ends a driver and takes it out of both.
//   - LiDriverImageType (driver, type): 1 a program driver takes line segments, 2 rows; the
//     built-in drivers take both (segments are drawn black on white into their picture).
//   - LiDriverReset: the driver forgets a picture it has begun; a program driver's reset function
//     (enquiry 1) is called.
//   - LiDriverSetCallBack (driver, LI_CALL_DRIVER_CHECK_INTERRUPT, LtStatus (*)(void)): the
//     renderers' CheckInterrupt (render/frame.h) asks every output driver's; LI_STATUS_INTERRUPT
//     from any asks the render to stop.
//   - Driver controls (LiDriverSetControl) of the built-in file drivers: LI_CONTROL_DRIVER_FILE
//     (type 11, a kit file open for writing, which the driver writes into), LI_CONTROL_DRIVER_
//     COMPRESSION (enumeration, boolean or integer: 0 none, 1 compressed: Deflate for TIFF, RLE for
//     TGA; the others have one coding and take it without a change), LI_CONTROL_DRVJPG_QUALITY
//     ("lidrvjpg" only, an integer 1 to 100, default 75). A program driver takes no controls
//     (LI_STATUS_UNSUPPORTED).
//   - LiDriverCopyImage (driver, image): a file driver writes the picture to its file; a program
//     driver gets it as an image of rows (begin, every row, end).
//   - A file driver writes when its picture ends (or at LiDriverCopyImage). Without a file, or when
//     a write fails, it answers LI_STATUS_FAIL and marks the file failed, so that LiFileClose
//     leaves the target as it was.
//
// The program's drivers (the protocol between the kit and an enquiry function)
//   The enquiry function is LtStatus (*)(uint32_t code, LiTypedValue* answer). LiDriverCreate asks:
//     6   the driver's name, type 10 (a text the kit copies);
//     12  the function lookup, type 22: LtStatus (*)(uint32_t flag, uint32_t id, LtFunc* place),
//         which the kit calls with flag 0 for each identifier below and keeps what it stores;
//     1   optional, type 22: the reset function, LtStatus (*)(void), called by LiDriverReset;
//     2   optional, type 22: the protocol version, uint32_t (*)(void); 0x1nn is version 1 (this
//         protocol), any other answer refuses the driver (LiDriverCreate answers 0).
//   An enquiry that answers nonzero or leaves the type unset gives nothing. Without a lookup the
//   driver is refused. The functions by identifier, each answering a status (nonzero other than
//   LI_STATUS_WARNING stops the picture):
//     0x1A0003  begin: LtStatus (*)(uint32_t firstX, uint32_t lastX, uint32_t firstY,
//               uint32_t lastY), the picture's pixels, 0-based and inclusive;
//     0x1A000F  one row: LtStatus (*)(uint32_t y, uint8_t* pixels), (lastX - firstX + 1) pixels of
//               red, green, blue bytes; the buffer is the kit's copy and the driver may change it;
//     0x1A001C  one segment: LtStatus (*)(const uint32_t from[2], const uint32_t to[2]), x and y
//               in pixels of the picture;
//     0x1A001D  end of the segments: LtStatus (*)(void), called once before the end of a picture
//               that had segments;
//     0x1A0004  end: LtStatus (*)(void).
//   Calls come only from the thread that called the kit, inside LiExecute, LiRenderStyleExecute
//   or LiDriverCopyImage.
//
// For the renderers
//   OpenFrameSink() (render/frame.h) answers the sink of the current and enabled drivers (null
//   when there is none). Use: Begin(width, height); then Row(y, rgb) for y = 0 .. height - 1 in
//   order (width red, green, blue bytes; the sink copies them) and/or Line(x0, y0, x1, y1) for
//   segments (pixels, y down); then End(). Each answers the first failing driver's status; a
//   renderer stops at LI_STATUS_INTERRUPT and may go on past others. A whole picture at once goes
//   through SendPicture below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "libs/lads/core/image.h"
#include "libs/lads/lads.h"

namespace lads {

// What a built-in driver does: a picture begins, takes rows and segments, ends; controls; and a
// whole picture copied to it.
class DriverOutput {
public:
    virtual ~DriverOutput() = default;
    virtual LtStatus Begin(uint32_t width, uint32_t height) = 0;
    virtual LtStatus Row(uint32_t y, const uint8_t* rgb) = 0;
    virtual LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    virtual LtStatus End() = 0;
    virtual LtStatus SetControl(uint32_t control, const LiTypedValue* value) = 0;
    virtual LtStatus CopyImage(const Image& image) = 0;
    virtual void Reset() = 0;
};

// A further built-in driver (such as a window driver): made once per session when its name is
// first found. Names compare in any letter case. Call from a static initialiser.
using DriverFactory = std::unique_ptr<DriverOutput> (*)();
bool RegisterNamedDriver(const char* name, DriverFactory factory);

// The image file drivers' factory by name ("lidrvtga" ...), null for another name.
DriverFactory FindFileDriver(const std::string& lowerName);

// A whole picture (rows from the top, red, green, blue bytes) to the current and enabled drivers.
LtStatus SendPicture(const uint8_t* rgb, uint32_t width, uint32_t height);

}  // namespace lads

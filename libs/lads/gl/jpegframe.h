// The JPEG data of a QuickTime VR frame: baseline JPEG, YCbCr without subsampling, the standard
// quantisation tables scaled to a quality and the standard Huffman tables, as every QuickTime
// "jpeg" decompressor takes them.
#pragma once

#include <cstdint>
#include <string>

namespace lads::gl {

// `rgb`: width x height RGB triples, rows from the top. Quality 1 (smallest) to 100 (best).
std::string EncodeJpegFrame(const uint8_t* rgb, uint32_t width, uint32_t height, int quality);

}  // namespace lads::gl

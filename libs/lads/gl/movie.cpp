#include "libs/lads/gl/movie.h"

#include <cmath>
#include <cstring>

#include "libs/lads/core/files.h"

namespace lads::gl {
namespace {

// Big-endian bytes with nested atoms: Open writes a header whose size Close fills in.
class Bytes {
public:
    std::string s;
    void U8(uint32_t x) { s += char(x & 0xFF); }
    void U16(uint32_t x)
    {
        U8(x >> 8);
        U8(x);
    }
    void U32(uint32_t x)
    {
        U16(x >> 16);
        U16(x);
    }
    void Type(const char* t) { s.append(t, 4); }
    void Zero(size_t n) { s.append(n, '\0'); }
    void Fixed(double x) { U32(uint32_t(int32_t(std::lround(x * 65536)))); }
    void Float(double x)
    {
        float f = float(x);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    size_t Open(const char* type)
    {
        size_t at = s.size();
        U32(0);
        Type(type);
        return at;
    }
    void Close(size_t at)
    {
        uint32_t size = uint32_t(s.size() - at);
        for (int i = 0; i < 4; i++) s[at + i] = char(size >> (24 - 8 * i));
    }
    // A QT atom of an atom container: its header holds an id and the count of its children.
    size_t OpenQt(const char* type, uint32_t id, uint16_t children)
    {
        size_t at = Open(type);
        U32(id);
        U16(0);
        U16(children);
        U32(0);
        return at;
    }
};

void Matrix(Bytes& b)
{
    const uint32_t m[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (uint32_t x : m) b.U32(x);
}

void Mvhd(Bytes& b, uint32_t duration, uint32_t poster, uint32_t nextTrack)
{
    size_t at = b.Open("mvhd");
    b.U32(0);  // version, flags
    b.U32(0);  // created
    b.U32(0);  // modified
    b.U32(kMovieTimeScale);
    b.U32(duration);
    b.U32(0x00010000);  // rate 1
    b.U16(0x0100);      // volume 1
    b.Zero(10);
    Matrix(b);
    b.U32(0);  // preview time
    b.U32(0);  // preview duration
    b.U32(poster);
    b.U32(0);       // selection time
    b.U32(0);       // selection duration
    b.U32(poster);  // current time
    b.U32(nextTrack);
    b.Close(at);
}

void Handler(Bytes& b, const char* component, const char* subtype, const char* name)
{
    size_t at = b.Open("hdlr");
    b.U32(0);
    b.Type(component);
    b.Type(subtype);
    b.U32(0);  // manufacturer
    b.U32(0);  // flags
    b.U32(0);  // flags mask
    b.U8(uint32_t(std::strlen(name)));
    b.s += name;
    b.Close(at);
}

// What a sample table holds: equal durations, sizes and places in the file.
struct Samples {
    std::vector<uint32_t> sizes, offsets;
    uint32_t duration = kFrameDuration;  // of each
};

void SampleTable(Bytes& b, const std::string& description, const Samples& samples)
{
    size_t stbl = b.Open("stbl");
    size_t stsd = b.Open("stsd");
    b.U32(0);
    b.U32(1);
    b.s += description;
    b.Close(stsd);
    size_t stts = b.Open("stts");
    b.U32(0);
    b.U32(1);
    b.U32(uint32_t(samples.sizes.size()));
    b.U32(samples.duration);
    b.Close(stts);
    size_t stsc = b.Open("stsc");
    b.U32(0);
    b.U32(1);
    b.U32(1);  // from chunk 1
    b.U32(1);  // one sample a chunk
    b.U32(1);  // description 1
    b.Close(stsc);
    size_t stsz = b.Open("stsz");
    b.U32(0);
    b.U32(0);  // sizes differ
    b.U32(uint32_t(samples.sizes.size()));
    for (uint32_t size : samples.sizes) b.U32(size);
    b.Close(stsz);
    size_t stco = b.Open("stco");
    b.U32(0);
    b.U32(uint32_t(samples.offsets.size()));
    for (uint32_t offset : samples.offsets) b.U32(offset);
    b.Close(stco);
    b.Close(stbl);
}

void DataInformation(Bytes& b)
{
    size_t dinf = b.Open("dinf");
    size_t dref = b.Open("dref");
    b.U32(0);
    b.U32(1);
    size_t alis = b.Open("alis");
    b.U32(1);  // version 0, flags 1: the data is in this file
    b.Close(alis);
    b.Close(dref);
    b.Close(dinf);
}

std::string JpegDescription(uint32_t width, uint32_t height)
{
    Bytes b;
    size_t at = b.Open("jpeg");
    b.Zero(6);
    b.U16(1);      // data reference 1
    b.U16(0);      // version
    b.U16(0);      // revision
    b.U32(0);      // vendor
    b.U32(0);      // temporal quality
    b.U32(0x200);  // spatial quality: normal
    b.U16(width);
    b.U16(height);
    b.Fixed(72);
    b.Fixed(72);
    b.U32(0);  // data size
    b.U16(1);  // frames a sample
    const char name[] = "Photo - JPEG";
    b.U8(sizeof name - 1);
    b.s.append(name, sizeof name - 1);
    b.Zero(31 - (sizeof name - 1));
    b.U16(24);      // depth
    b.U16(0xFFFF);  // no colour table
    b.Close(at);
    return b.s;
}

// A sample description of its type and nothing more, with `data` after the common fields.
std::string PlainDescription(const char* type, const std::string& data)
{
    Bytes b;
    size_t at = b.Open(type);
    b.Zero(6);
    b.U16(0);
    b.s += data;
    b.Close(at);
    return b.s;
}

struct TrackSpec {
    uint32_t id;
    bool enabled;
    uint32_t duration;
    uint32_t width, height;
    const char* media;  // 'vide', 'qtvr', 'pano'
    const char* name;
    std::string description;
    Samples samples;
    const char* referenceType = nullptr;  // a track reference, with the track it names
    uint32_t referenceTo = 0;
};

void Track(Bytes& b, const TrackSpec& t)
{
    size_t trak = b.Open("trak");
    size_t tkhd = b.Open("tkhd");
    // Flags: 1 enabled, 2 in the movie, 4 in the preview, 8 in the poster.
    b.U32(t.enabled ? 0xF : 0xE);
    b.U32(0);
    b.U32(0);
    b.U32(t.id);
    b.U32(0);
    b.U32(t.duration);
    b.Zero(8);
    b.U16(0);  // layer
    b.U16(0);  // alternate group
    b.U16(0);  // volume
    b.U16(0);
    Matrix(b);
    b.Fixed(t.width);
    b.Fixed(t.height);
    b.Close(tkhd);
    if (t.referenceType) {
        size_t tref = b.Open("tref");
        size_t kind = b.Open(t.referenceType);
        b.U32(t.referenceTo);
        b.Close(kind);
        b.Close(tref);
    }
    size_t mdia = b.Open("mdia");
    size_t mdhd = b.Open("mdhd");
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.U32(kMovieTimeScale);
    b.U32(t.duration);
    b.U16(0);  // language
    b.U16(0);  // quality
    b.Close(mdhd);
    Handler(b, "mhlr", t.media, t.name);
    size_t minf = b.Open("minf");
    if (std::strcmp(t.media, "vide") == 0) {
        size_t vmhd = b.Open("vmhd");
        b.U32(1);
        b.U16(0x40);  // dither copy
        b.U16(0x8000);
        b.U16(0x8000);
        b.U16(0x8000);
        b.Close(vmhd);
    } else {
        size_t gmhd = b.Open("gmhd");
        size_t gmin = b.Open("gmin");
        b.U32(0);
        b.U16(0x40);
        b.U16(0x8000);
        b.U16(0x8000);
        b.U16(0x8000);
        b.U16(0);  // balance
        b.U16(0);
        b.Close(gmin);
        b.Close(gmhd);
    }
    Handler(b, "dhlr", "alis", "Dravik alias");
    DataInformation(b);
    SampleTable(b, t.description, t.samples);
    b.Close(minf);
    b.Close(mdia);
    b.Close(trak);
}

// A text of the user data in the form of the international text atoms.
void Text(Bytes& b, const char* type, const std::string& text)
{
    if (text.empty()) return;
    size_t at = b.Open(type);
    b.U16(uint32_t(std::min<size_t>(text.size(), 0xFFFF)));
    b.U16(0);  // English
    b.s.append(text, 0, std::min<size_t>(text.size(), 0xFFFF));
    b.Close(at);
}

void Texts(Bytes& b, const MovieTexts& texts)
{
    Text(b,
         "\xA9"
         "cpy",
         texts.copyright);
    Text(b,
         "\xA9"
         "src",
         texts.credits);
    Text(b,
         "\xA9"
         "inf",
         texts.info);
}

// An atom container: a header of ten zeros and a lock count, then the root atom holding the
// atoms `body` makes.
std::string Container(uint16_t children, void (*body)(Bytes&, const void*), const void* data)
{
    Bytes b;
    b.Zero(10);
    b.U16(0);
    size_t root = b.OpenQt("sean", 1, children);
    body(b, data);
    b.Close(root);
    return b.s;
}

void World(Bytes& b, const void*)
{
    size_t vrsc = b.OpenQt("vrsc", 1, 0);
    b.U16(2);  // major version
    b.U16(0);
    b.U32(0);  // no name
    b.U32(1);  // the default node
    b.U32(0);  // flags
    b.U32(0);
    b.U32(0);
    b.Close(vrsc);
    size_t imgp = b.OpenQt("imgp", 1, 1);
    size_t impn = b.OpenQt("impn", 1, 0);
    b.U16(2);
    b.U16(0);
    b.U32(1);  // static imaging
    b.U32(0);  // no property given: the defaults
    for (int i = 0; i < 4 + 6 + 2; i++) b.U32(0);
    b.Close(impn);
    b.Close(imgp);
    size_t vrnp = b.OpenQt("vrnp", 1, 1);
    size_t vrni = b.OpenQt("vrni", 1, 1);
    size_t nloc = b.OpenQt("nloc", 1, 0);
    b.U16(2);
    b.U16(0);
    b.Type("pano");
    b.U32(0);  // in this file
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.Close(nloc);
    b.Close(vrni);
    b.Close(vrnp);
}

void Node(Bytes& b, const void*)
{
    size_t ndhd = b.OpenQt("ndhd", 1, 0);
    b.U16(2);
    b.U16(0);
    b.Type("pano");
    b.U32(1);  // node 1
    b.U32(0);  // no name
    b.U32(0);  // no comment
    b.U32(0);
    b.U32(0);
    b.Close(ndhd);
}

void Panorama(Bytes& b, const void* data)
{
    const PanoramaInfo& p = *static_cast<const PanoramaInfo*>(data);
    size_t pdat = b.OpenQt("pdat", 1, 0);
    b.U16(2);
    b.U16(0);
    b.U32(1);  // the image track: the first of the track's references
    b.U32(0);  // no hot spots
    b.Float(0);
    b.Float(360);
    b.Float(p.minTilt);
    b.Float(p.maxTilt);
    b.Float(p.minFieldOfView);
    b.Float(p.maxFieldOfView);
    b.Float(p.defaultPan);
    b.Float(p.defaultTilt);
    b.Float(p.defaultFieldOfView);
    b.U32(p.imageWidth);
    b.U32(p.imageHeight);
    b.U16(p.tiles);
    b.U16(1);
    b.U32(0);  // hot spot image
    b.U32(0);
    b.U16(0);
    b.U16(0);
    b.U32(1);  // the frames are not turned: a horizontal cylinder
    b.Type("hcyl");
    b.U32(0);
    b.Close(pdat);
}

}  // namespace

MovieWriter::MovieWriter(LtHandle file) : file_(file)
{
    start_ = FileTell(file);
    Bytes b;
    b.U32(0);  // filled in by Finish
    b.Type("mdat");
    ok_ = start_ >= 0 && FileWrite(file, b.s.data(), b.s.size());
    end_ = uint64_t(std::max<int64_t>(start_, 0)) + 8;
}

uint32_t MovieWriter::Append(const std::string& bytes)
{
    uint32_t at = uint32_t(end_);
    if (ok_ && end_ + bytes.size() > 0xFFFFFFF0u) ok_ = false;
    if (ok_) ok_ = FileWrite(file_, bytes.data(), bytes.size());
    end_ += bytes.size();
    return at;
}

bool MovieWriter::AddFrame(const std::string& jpeg, uint32_t width, uint32_t height)
{
    width_ = width;
    height_ = height;
    offsets_.push_back(Append(jpeg));
    sizes_.push_back(uint32_t(jpeg.size()));
    return ok_;
}

bool MovieWriter::Finish(const std::string& movie)
{
    if (!ok_) return false;
    // The media data's size, then the movie atom after it.
    uint64_t size = end_ - uint64_t(start_);
    Bytes b;
    b.U32(uint32_t(size));
    ok_ = FileSeek(file_, uint64_t(start_)) && FileWrite(file_, b.s.data(), 4) &&
          FileSeek(file_, end_) && FileWrite(file_, movie.data(), movie.size());
    return ok_;
}

bool MovieWriter::FinishObject(const ObjectMovieInfo& info, const MovieTexts& texts)
{
    const uint32_t frames = uint32_t(sizes_.size());
    const uint32_t duration = frames * kFrameDuration;
    Bytes b;
    size_t moov = b.Open("moov");
    Mvhd(b, duration, std::min(info.posterFrame, frames ? frames - 1 : 0) * kFrameDuration, 2);
    TrackSpec video {1,
                     true,
                     duration,
                     width_,
                     height_,
                     "vide",
                     "Dravik video",
                     JpegDescription(width_, height_),
                     {sizes_, offsets_, kFrameDuration}};
    Track(b, video);
    size_t udta = b.Open("udta");
    size_t ctyp = b.Open("ctyp");
    b.Type("stna");
    b.Close(ctyp);
    size_t navg = b.Open("NAVG");
    b.U16(1);  // version
    b.U16(info.columns);
    b.U16(info.rows);
    b.U16(0);
    b.U16(1);  // frames shot at each place
    b.U16(kFrameDuration);
    b.U16(1);  // a standard object
    b.U16(0);  // ticks of a loop
    b.Fixed(info.fieldOfView);
    b.Fixed(info.startHPan);
    b.Fixed(info.endHPan);
    b.Fixed(info.endVPan);
    b.Fixed(info.startVPan);
    b.Fixed(info.initialHPan);
    b.Fixed(info.initialVPan);
    b.U32(0);
    b.Close(navg);
    Texts(b, texts);
    b.Close(udta);
    b.Close(moov);
    return Finish(b.s);
}

bool MovieWriter::FinishPanorama(const PanoramaInfo& info, const MovieTexts& texts)
{
    const uint32_t tiles = uint32_t(sizes_.size());
    const uint32_t duration = tiles * kFrameDuration;
    const std::string node = Container(1, &Node, nullptr);
    const std::string pano = Container(1, &Panorama, &info);
    Samples nodeSample {{uint32_t(node.size())}, {Append(node)}, duration};
    Samples panoSample {{uint32_t(pano.size())}, {Append(pano)}, duration};
    Bytes b;
    size_t moov = b.Open("moov");
    Mvhd(b, duration, 0, 4);
    // The QTVR track's description holds the world: its header, imaging and node list.
    Bytes description;
    description.U32(0);  // the description's own first fields, as every description has them
    description.U16(0);
    description.U16(0);
    description.s += Container(3, &World, nullptr);
    TrackSpec qtvr {1,      true,        duration, info.viewWidth, info.viewHeight,
                    "qtvr", "Dravik VR", "",       nodeSample};
    {
        Bytes d;
        size_t at = d.Open("qtvr");
        d.s += description.s;
        d.Close(at);
        qtvr.description = d.s;
    }
    Track(b, qtvr);
    TrackSpec panorama {
        2,          true,   duration, 0, 0, "pano", "Dravik panorama", PlainDescription("pano", ""),
        panoSample, "imgt", 3};
    Track(b, panorama);
    TrackSpec image {3,
                     false,
                     duration,
                     info.imageWidth / std::max<uint32_t>(1, tiles),
                     info.imageHeight,
                     "vide",
                     "Dravik panorama image",
                     JpegDescription(width_, height_),
                     {sizes_, offsets_, kFrameDuration}};
    Track(b, image);
    size_t udta = b.Open("udta");
    size_t ctyp = b.Open("ctyp");
    b.Type("qtvr");
    b.Close(ctyp);
    Texts(b, texts);
    b.Close(udta);
    b.Close(moov);
    return Finish(b.s);
}

}  // namespace lads::gl

/*
 * Turns an administrator password into a one-line salted record, reads such a record back from
 * disk and checks typed text against it. SHA-256 is computed here and feeds the HMAC that PBKDF2
 * repeats to derive the 32-byte key. Reading sorts the file into absent, hashed, old form or
 * damaged, and the check branches on that kind, so a caller reads first and then checks the record
 * it got. Writing builds the line, puts it into a temporary file beside the target and swaps that
 * in.
 */
#include "kernel/ui/dbedit/adminpass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

ZR_SOURCE_NAME("kernel/dbms/passwd");

namespace {

// n must lie between 1 and 31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value. The calls here pass constants from 2 to 25.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Folds one 64-byte block into the state h in place, so calling it on successive blocks chains
// them. p must have 64 readable bytes.
void Block(uint32_t h[8], const unsigned char* p)
{
    uint32_t w[64];
    // Bytes are joined high byte first whatever the machine's byte order: 61 62 63 80 becomes
    // 0x61626380.
    for (int i = 0; i < 16; i++)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 |
               uint32_t(p[4 * i + 2]) << 8 | uint32_t(p[4 * i + 3]);
    // Each later word is built from those 16, 15, 7 and 2 places back, so the loop has to run
    // upwards.
    for (int i = 16; i < 64; i++) {
        uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; i++) {
        uint32_t t1 =
            k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The shift runs from the last variable to the first, so that each takes its neighbour's
        // old value before that one is overwritten.
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The unsigned loop variable matters: a signed byte from 0x80 up would give a negative index
    // into digits. 0xAF comes out as "af".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes exactly the given number of lower-case digits, which is what Hex writes: "2f" gives 2 * 16
// + 15 = 47. After a bad digit out holds the bytes decoded so far, so a caller must look at the
// answer first.
bool Unhex(const char* text, size_t digits, std::string* out)
{
    if (std::strlen(text) != digits || digits % 2) return false;
    out->clear();
    for (size_t i = 0; i < digits; i += 2) {
        int v = 0;
        for (size_t j = i; j < i + 2; j++) {
            char c = text[j];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        *out += static_cast<char>(v);
    }
    return true;
}

// The first line of the file, at most kAdminPassLineMax bytes; false when it cannot be read or
// the line is longer.
bool ReadLine(const char* path, std::string* line)
{
    // Binary mode, so that the bytes of the old scrambled form arrive untranslated.
    FILE* file = FOpenStd(path, "rb");
    if (!file) return false;
    line->clear();
    bool ok = true;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        // A byte of value 255 ends the line just as a line feed does.
        if (c == '\n' || c == 255) break;
        // Tested before the append: a line of exactly 1003 bytes passes and one more byte fails. A
        // closing '\r' counts too, as it is taken off only after the loop.
        if (static_cast<int32_t>(line->size()) >= kAdminPassLineMax) {
            ok = false;
            break;
        }
        *line += static_cast<char>(c);
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    FClose(file);
    return ok;
}

}  // namespace

std::string Sha256(const std::string& data)
{
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string m = data;
    // Taken from data, because m grows with the padding.
    const uint64_t bits = uint64_t(data.size()) * 8;
    // The padding stops 8 bytes short of a multiple of 64 to leave room for the bit count. 3 bytes
    // of data fill one block; 56 bytes no longer fit with the padding and take two.
    m += static_cast<char>(0x80);
    while (m.size() % 64 != 56) m += '\0';
    for (int i = 7; i >= 0; i--) m += static_cast<char>((bits >> (8 * i)) & 0xFF);
    for (size_t i = 0; i < m.size(); i += 64)
        Block(h, reinterpret_cast<const unsigned char*>(m.data() + i));
    std::string out;
    for (uint32_t v : h)
        for (int i = 3; i >= 0; i--) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string HmacSha256(const std::string& key, const std::string& data)
{
    // A key over 64 bytes is replaced by its 32-byte hash; the result is then filled with zeros to
    // the block size, so k has exactly 64 bytes in the loop below.
    std::string k = key.size() > 64 ? Sha256(key) : key;
    k.resize(64, '\0');
    std::string inner(64, '\0'), outer(64, '\0');
    for (int i = 0; i < 64; i++) {
        inner[i] = static_cast<char>(k[i] ^ 0x36);
        outer[i] = static_cast<char>(k[i] ^ 0x5c);
    }
    return Sha256(outer + Sha256(inner + data));
}

std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int32_t iterations,
                         size_t length)
{
    std::string out;
    // Blocks count from 1 and give 32 bytes each: a length of 32 takes one pass, 40 takes two and
    // the surplus is cut off at the end.
    for (uint32_t block = 1; out.size() < length; block++) {
        std::string index;
        for (int i = 3; i >= 0; i--) index += static_cast<char>((block >> (8 * i)) & 0xFF);
        std::string u = HmacSha256(password, salt + index);
        std::string t = u;
        // The first round is already in t, so n iterations cost n HMACs per block; each round
        // hashes the previous one and is XORed into t.
        for (int32_t i = 1; i < iterations; i++) {
            u = HmacSha256(password, u);
            for (size_t j = 0; j < t.size(); j++) t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        out += t;
    }
    out.resize(length);
    return out;
}

// Differences are collected with OR instead of leaving at the first one, so the loop visits all
// bytes. Two empty strings count as equal.
int32_t ConstantTimeEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return 0;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); i++) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0 ? 1 : 0;
}

AdminPassRecord ParseAdminPassLine(const std::string& line)
{
    // Starts as damaged, so that each early return below reports damage without setting anything.
    AdminPassRecord record {kAdminPassDamaged, 0, {}, {}, {}};
    if (line.compare(0, 6, "ZRPW1 ") != 0) return record;
    char iterations[16] = "", salt[40] = "", key[72] = "", rest[2] = "";
    // The widths are one less than the buffers, leaving room for the terminator. The fourth field
    // catches trailing text: with anything after the key the count is 4, not 3, and the line is
    // refused.
    if (std::sscanf(line.c_str() + 6, "%15s %39s %71s %1s", iterations, salt, key, rest) != 3)
        return record;
    char* end = nullptr;
    long n = std::strtol(iterations, &end, 10);
    // Bounded so that a damaged count cannot make a check run for hours.
    if (*end || n < 1000 || n > 200000) return record;
    // A bad key may leave the salt filled in; the kind is set last, so such a record still reads
    // as damaged.
    if (!Unhex(salt, 32, &record.salt) || !Unhex(key, 64, &record.key)) return record;
    record.iterations = static_cast<int32_t>(n);
    record.kind = kAdminPassHashed;
    return record;
}

// The 16 salt bytes and the 32 key bytes become the 32 and 64 hex digits that ParseAdminPassLine
// insists on. A null password is hashed as an empty one.
std::string MakeAdminPassLine(const char* password)
{
    std::random_device random;
    std::string salt;
    for (int i = 0; i < 16; i++) salt += static_cast<char>(random() & 0xFF);
    const std::string key = Pbkdf2Sha256(password ? password : "", salt, kAdminPassIterations, 32);
    char line[200];
    std::snprintf(line, sizeof line, "ZRPW1 %d %s %s", kAdminPassIterations, Hex(salt).c_str(),
                  Hex(key).c_str());
    return line;
}

// Bytes of the old form wrap modulo 256 when the offset is added back: 80 becomes 97, and 250
// becomes 11.
AdminPassRecord ReadAdminPassFile(const char* path)
{
    AdminPassRecord record {kAdminPassNone, 0, {}, {}, {}};
    if (!path || GetFileSize(path) < 0) return record;
    std::string line;
    // The file exists from here on, so a failure means damage and no longer "no file".
    record.kind = kAdminPassDamaged;
    if (!ReadLine(path, &line)) return record;
    // A file that is there holds a password: an empty one is a file cut to nothing, and a line
    // that is the start of the mark a hashed line cut short; neither is the old form.
    static const std::string kMark = "ZRPW1 ";
    if (line.empty() || kMark.compare(0, line.size(), line) == 0) return record;
    // A marked line of this form or a later one: what does not parse is damage.
    if (line.compare(0, 4, "ZRPW") == 0) return ParseAdminPassLine(line);
    // The old form: every byte lowered by the offset.
    for (char c : line) record.legacy += static_cast<char>((c + kAdminPassLegacyOffset) & 0xFF);
    record.kind = kAdminPassLegacy;
    return record;
}

// path must not be null. The new line goes to path + ".new" first, so a failed write leaves the
// old file as it was.
int32_t WriteAdminPassFile(const char* path, const char* password)
{
    const std::string line = MakeAdminPassLine(password) + "\n";
    const std::string temp = std::string(path) + ".new";
    FILE* file = FOpenStd(temp.c_str(), "wb");
    if (!file) return 0;
    bool ok = std::fputs(line.c_str(), file) >= 0;
    // FClose stands first in the expression, so the file is closed even after a failed write;
    // buffered data may also fail only at this point.
    ok = FClose(file) == 0 && ok;
    if (ok && ZrReplaceFile(temp.c_str(), path)) return 1;
    RemoveFile(temp.c_str());
    return 0;
}

int32_t CheckAdminPassRecord(const AdminPassRecord& record, const char* typed)
{
    const std::string text = typed ? typed : "";
    // The iteration count comes from the record, not from kAdminPassIterations, so lines made with
    // another count in the accepted range can still be checked.
    if (record.kind == kAdminPassHashed)
        return ConstantTimeEqual(Pbkdf2Sha256(text, record.salt, record.iterations, 32),
                                 record.key);
    // The old form is compared by hash too, so that the time does not tell the length.
    if (record.kind == kAdminPassLegacy && !record.legacy.empty())
        return ConstantTimeEqual(Sha256(text), Sha256(record.legacy));
    return 0;
}

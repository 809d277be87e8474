// The administrator password file: never the password itself, only a salted, slow hash of it
// (PBKDF2 with HMAC-SHA-256) behind a version marker, one line:
//   ZRPW1 <iterations> <salt, 32 hex digits> <key, 64 hex digits>
// A file in the old scrambled form (one line of bytes lowered by the scrambling offset) is read
// once and replaced by the hashed form. Lines are bounded. A file that is there but cannot be
// read, an empty one, a line that is too long, a marked line that does not parse and the start of
// a mark alone (a hashed line cut short) are damage: such a file holds a password that nothing
// matches, so that damage never opens the editor to anyone.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kAdminPassIterations = 20000;
constexpr int32_t kAdminPassLineMax = 1003;
constexpr int32_t kAdminPassLegacyOffset = 17;

// The hash of the SHA-256 family, for the key derivation and its tests.
std::string Sha256(const std::string& data);  // 32 bytes
std::string HmacSha256(const std::string& key, const std::string& data);
std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int32_t iterations,
                         size_t length);

enum AdminPassKind : int32_t {
    kAdminPassNone = 0,  // no file
    kAdminPassHashed = 1,
    kAdminPassLegacy = 2,  // the old scrambled form
    kAdminPassDamaged = 3,
};

struct AdminPassRecord {
    int32_t kind;  // AdminPassKind
    int32_t iterations;
    std::string salt, key;  // raw bytes (hashed form)
    std::string legacy;     // the unscrambled old password (old form only)
};

// One hashed line of the password with a fresh salt (no line end), and such a line read back;
// other texts are kAdminPassDamaged. Other password stores (the price lists') keep these lines.
std::string MakeAdminPassLine(const char* password);
AdminPassRecord ParseAdminPassLine(const std::string& line);
// Reads the file; damage gives kAdminPassDamaged, which CheckAdminPassRecord never accepts.
AdminPassRecord ReadAdminPassFile(const char* path);
// Writes a fresh salt and the key of the password; the old file is replaced only when the new one
// is complete. Answers 1 when written.
int32_t WriteAdminPassFile(const char* path, const char* password);
// 1 when the typed text is the password of the record (constant-time comparison).
int32_t CheckAdminPassRecord(const AdminPassRecord& record, const char* typed);
// Compares in time that depends only on the lengths.
int32_t ConstantTimeEqual(const std::string& a, const std::string& b);

// UUIDs.
#include "kernel/arch/win32/sysdep/os/uuid.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cstring>
#include <rpc.h>

#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/launch");

namespace {

const char kUuidSource[] = "kernel/arch/win32/sysdep/uuid";

}  // namespace

ZrUuid* ZrNewUuid(int* localOnly)
{
    UUID id;
    RPC_STATUS status = UuidCreate(&id);
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) {
        ZrLogLine(kUuidSource, 53, "UuidCreate failed\n");
        return nullptr;
    }
    if (localOnly) *localOnly = status == RPC_S_UUID_LOCAL_ONLY;
    ZrUuid* uuid = new ZrUuid {};
    memcpy(uuid, &id, sizeof *uuid);
    return uuid;
}

ZrUuid* ZrUuidFromString(const char* text)
{
    UUID id;
    if (text == nullptr ||
        UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(text)), &id) != RPC_S_OK) {
        ZrLogLine(kUuidSource, 107, "UuidFromString failed\n");
        return nullptr;
    }
    ZrUuid* uuid = new ZrUuid {};
    memcpy(uuid, &id, sizeof *uuid);
    return uuid;
}

char* ZrUuidToString(const ZrUuid* uuid)
{
    RPC_CSTR text = nullptr;
    UUID id;
    if (uuid) memcpy(&id, uuid, sizeof id);
    if (uuid == nullptr || UuidToStringA(&id, &text) != RPC_S_OK) {
        ZrLogLine(kUuidSource, 146, "UuidToString failed\n");
        return nullptr;
    }
    size_t n = strlen(reinterpret_cast<char*>(text));
    char* copy = new char[n + 1];
    memcpy(copy, text, n + 1);
    RpcStringFreeA(&text);
    return copy;
}

ZrUuid* ZrMakeUuid(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    ZrUuid* uuid = new ZrUuid {};
    uint32_t words[4] = {w0, w1, w2, w3};
    static_assert(sizeof(ZrUuid) == sizeof words, "a UUID is four 32-bit words");
    memcpy(uuid, words, sizeof words);
    return uuid;
}

ZrUuid* ZrCopyUuid(const ZrUuid* uuid) { return uuid ? new ZrUuid(*uuid) : nullptr; }

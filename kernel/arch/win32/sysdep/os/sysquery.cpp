// System queries: Windows family and name, processor name, wheel step, monitors, clocks and
// the Terminal Services test. Answers that cannot change during a run are asked once.
#include "kernel/arch/win32/sysdep/os/sysquery.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cpuid.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/report.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sysquery");

namespace {

const char kUtilSource[] = "kernel/arch/win32/sysdep/util";

struct VersionAnswer {
    bool done = false;
    int answer = 0;
    int32_t once = 0;
};

// The basic version record, asked once per test; a failure is reported once by that test.
int AskVersion(VersionAnswer& cache, const char* failure, bool (*test)(const OSVERSIONINFOA&))
{
    if (!cache.done) {
        cache.done = true;
        OSVERSIONINFOA info {};
        info.dwOSVersionInfoSize = sizeof info;
        if (!GetVersionExA(&info)) {
            if (cache.once == 0) ZrDoError(failure, "ERROR", kUtilSource, __LINE__, &cache.once);
            return 0;
        }
        cache.answer = test(info) ? 1 : 0;
    }
    return cache.answer;
}

// Appends what fits and reports an overrun; the text so far is kept.
void AppendPiece(char* buffer, int size, const char* piece)
{
    mSafeStrCatAt(kUtilSource, __LINE__, buffer, static_cast<size_t>(size), piece);
}

void FormatPiece(char* buffer, int size, const char* format, const char* text, const char* part,
                 int build)
{
    std::string copy(text);
    if (part)
        mSafeSPrintfSizedAt(kUtilSource, __LINE__, buffer, static_cast<size_t>(size), format,
                            copy.c_str(), part, build);
    else
        mSafeSPrintfSizedAt(kUtilSource, __LINE__, buffer, static_cast<size_t>(size), format,
                            copy.c_str(), build);
}

int ArchitectureFor52()
{
    typedef void(WINAPI * NativeInfoFn)(LPSYSTEM_INFO);
    SYSTEM_INFO info {};
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto native = kernel ? reinterpret_cast<NativeInfoFn>(reinterpret_cast<void*>(
                               GetProcAddress(kernel, "GetNativeSystemInfo")))
                         : nullptr;
    if (native)
        native(&info);
    else
        GetSystemInfo(&info);
    return info.wProcessorArchitecture;
}

// The first version of each product name from version 6.1 on.
struct LaterName {
    uint32_t major, minor, build;
    const char* workstation;
    const char* server;
};
const LaterName kLaterNames[] = {
    {10, 0, 26100, "Windows 11", "Windows Server 2025"},
    {10, 0, 22000, "Windows 11", "Windows Server 2022"},
    {10, 0, 20348, "Windows 10", "Windows Server 2022"},
    {10, 0, 17763, "Windows 10", "Windows Server 2019"},
    {10, 0, 0, "Windows 10", "Windows Server 2016"},
    {6, 3, 0, "Windows 8.1", "Windows Server 2012 R2"},
    {6, 2, 0, "Windows 8", "Windows Server 2012"},
    {6, 1, 0, "Windows 7", "Windows Server 2008 R2"},
};

const char* LaterProduct(const ZrOsVersion& v, bool workstation)
{
    for (const LaterName& n : kLaterNames)
        if (v.major == n.major && v.minor == n.minor && v.build >= n.build)
            return workstation ? n.workstation : n.server;
    return nullptr;
}

const char* ServerEdition(const ZrOsVersion& v, int arch)
{
    uint16_t suite = v.suiteMask;
    bool datacenter = suite & 0x80, enterprise = suite & 0x2;
    if (v.major >= 6) {
        if (datacenter) return " Datacenter";
        if (enterprise) return " Enterprise";
        return " Standard";
    }
    if (v.major == 5 && v.minor == 2) {
        if (arch == 6) {
            if (datacenter) return " Datacenter Edition for Itanium-based Systems";
            if (enterprise) return " Enterprise Edition for Itanium-based Systems";
            return nullptr;
        }
        if (arch == 9) {
            if (datacenter) return " Datacenter x64 Edition";
            if (enterprise) return " Enterprise x64 Edition";
            return " Standard x64 Edition";
        }
        if (datacenter) return " Datacenter Edition";
        if (enterprise) return " Enterprise Edition";
        if (suite == 0x400) return " Web Edition";
        return " Standard Edition";
    }
    if (v.major == 5 && v.minor == 0) {
        if (datacenter) return " Datacenter Server";
        if (enterprise) return " Advanced Server";
        return " Server";
    }
    if (enterprise) return " Server 4.0, Enterprise Edition";
    return " Server 4.0";
}

// The true version: the version call answers 6.2 to programs that do not declare the later
// systems, so the system's own record is asked first.
int SystemVersion(ZrOsVersion* out)
{
    typedef LONG(WINAPI * RtlVersionFn)(OSVERSIONINFOEXW*);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto rtl = ntdll ? reinterpret_cast<RtlVersionFn>(
                           reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                     : nullptr;
    OSVERSIONINFOEXW w {};
    w.dwOSVersionInfoSize = sizeof w;
    if (rtl && rtl(&w) == 0) {
        out->major = w.dwMajorVersion;
        out->minor = w.dwMinorVersion;
        out->build = w.dwBuildNumber;
        out->platform = w.dwPlatformId;
        out->suiteMask = w.wSuiteMask;
        out->productType = w.wProductType;
        if (!WideCharToMultiByte(CP_ACP, 0, w.szCSDVersion, -1, out->servicePack,
                                 sizeof out->servicePack, nullptr, nullptr))
            out->servicePack[0] = '\0';
        return 2;
    }
    OSVERSIONINFOEXA v {};
    v.dwOSVersionInfoSize = sizeof v;
    int answer = 2;
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&v))) {
        v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&v))) return 0;
        answer = 1;
    }
    out->major = v.dwMajorVersion;
    out->minor = v.dwMinorVersion;
    out->build = v.dwBuildNumber;
    out->platform = v.dwPlatformId;
    out->suiteMask = v.wSuiteMask;
    out->productType = v.wProductType;
    memcpy(out->servicePack, v.szCSDVersion, sizeof out->servicePack);
    out->servicePack[sizeof out->servicePack - 1] = '\0';
    return answer;
}

int SystemServerR2() { return GetSystemMetrics(SM_SERVERR2) != 0; }

int SystemProductType(char* buffer, int size)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    DWORD bytes = static_cast<DWORD>(size);
    LONG rc = RegQueryValueExA(key, "ProductType", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || bytes > static_cast<DWORD>(size)) return 0;
    buffer[size - 1] = '\0';
    return 1;
}

int SystemHotfix()
{
    HKEY hotfix = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                      "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009", 0,
                      KEY_QUERY_VALUE, &hotfix) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(hotfix);
    return 1;
}

int SystemProductSuite(std::string* out)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ProductOptions", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    int read = 0;
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExA(key, "ProductSuite", nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        bytes > 0) {
        std::string data(bytes, '\0');
        if (RegQueryValueExA(key, "ProductSuite", nullptr, &type, reinterpret_cast<BYTE*>(&data[0]),
                             &bytes) == ERROR_SUCCESS &&
            type == REG_MULTI_SZ) {
            data.resize(std::min<size_t>(bytes, data.size()));
            *out = data;
            read = 1;
        }
    }
    RegCloseKey(key);
    return read;
}

int SystemTerminalServices()
{
    typedef ULONGLONG(WINAPI * ConditionMaskFn)(ULONGLONG, DWORD, BYTE);
    typedef BOOL(WINAPI * VerifyFn)(LPOSVERSIONINFOEXA, DWORD, DWORDLONG);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    if (ntdll == nullptr || kernel == nullptr) return 0;
    auto mask = reinterpret_cast<ConditionMaskFn>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "VerSetConditionMask")));
    auto verify = reinterpret_cast<VerifyFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "VerifyVersionInfoA")));
    if (mask == nullptr || verify == nullptr) return 0;
    OSVERSIONINFOEXA info {};
    info.dwOSVersionInfoSize = sizeof info;
    info.wSuiteMask = VER_SUITE_TERMINAL;
    return verify(&info, VER_SUITENAME, mask(0, VER_SUITENAME, VER_AND)) ? 1 : 0;
}

ZrOsQueries gOsQueries;

ZrOsQueries Queries()
{
    ZrOsQueries q = gOsQueries;
    if (!q.version) q.version = SystemVersion;
    if (!q.serverR2) q.serverR2 = SystemServerR2;
    if (!q.nativeArchitecture) q.nativeArchitecture = ArchitectureFor52;
    if (!q.productType) q.productType = SystemProductType;
    if (!q.hotfixQ246009) q.hotfixQ246009 = SystemHotfix;
    if (!q.productSuite) q.productSuite = SystemProductSuite;
    if (!q.terminalServices) q.terminalServices = SystemTerminalServices;
    return q;
}

}  // namespace

int ZrIsWin32()
{
    static VersionAnswer cache;
    return AskVersion(cache, "ZrIsWin32: GetVersionEx failed",
                      [](const OSVERSIONINFOA& v) { return v.dwPlatformId == 0; });
}

int ZrIsWin95()
{
    static VersionAnswer cache;
    return AskVersion(cache, "ZrIsWin95: GetVersionEx failed", [](const OSVERSIONINFOA& v) {
        return v.dwPlatformId == 1 && v.dwMinorVersion == 0;
    });
}

int ZrIsWin98()
{
    static VersionAnswer cache;
    return AskVersion(cache, "ZrIsWin98: GetVersionEx failed", [](const OSVERSIONINFOA& v) {
        return v.dwPlatformId == 1 && v.dwMinorVersion != 0;
    });
}

int ZrIsWinNT4()
{
    static VersionAnswer cache;
    return AskVersion(cache, "ZrIsWinNT4: GetVersionEx failed", [](const OSVERSIONINFOA& v) {
        return v.dwPlatformId == 2 && v.dwMajorVersion > 3;
    });
}

void ZrGetMemoryStatus(uint64_t* totalPhys, uint64_t* availPhys, uint64_t* totalVirtual,
                       uint64_t* availVirtual)
{
    MEMORYSTATUS status {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    if (totalPhys) *totalPhys = status.dwTotalPhys;
    if (availPhys) *availPhys = status.dwAvailPhys;
    if (totalVirtual) *totalVirtual = status.dwTotalVirtual;
    if (availVirtual) *availVirtual = status.dwAvailVirtual;
}

void ZrSetOsQueries(const ZrOsQueries* queries)
{
    gOsQueries = queries ? *queries : ZrOsQueries {};
}

int ZrGetOSName(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    const ZrOsQueries q = Queries();
    ZrOsVersion v {};
    int record = q.version(&v);
    if (record == 0) return 0;
    v.servicePack[sizeof v.servicePack - 1] = '\0';
    bool extended = record == 2;
    const char* maker = "Microsoft ";
    if (v.platform == 0) {
        AppendPiece(buffer, size, maker);
        AppendPiece(buffer, size, "Win32s");
        return 1;
    }
    if (v.platform == 1) {
        char sp = v.servicePack[0] ? v.servicePack[1] : '\0';
        if (v.major == 4 && v.minor == 0) {
            AppendPiece(buffer, size, maker);
            AppendPiece(buffer, size, "Windows 95");
            if (sp == 'C' || sp == 'B') AppendPiece(buffer, size, " OSR2");
        } else if (v.major == 4 && v.minor == 10) {
            AppendPiece(buffer, size, maker);
            AppendPiece(buffer, size, "Windows 98");
            if (sp == 'A') AppendPiece(buffer, size, " SE");
        } else if (v.major == 4 && v.minor == 90) {
            AppendPiece(buffer, size, maker);
            AppendPiece(buffer, size, "Windows Me");
        }
        return 1;
    }
    if (v.platform != 2) return 1;

    const int workstation = 1;
    int arch = v.major == 5 && v.minor == 2 ? q.nativeArchitecture() : 0;
    const char* product = "Windows NT";
    bool withMaker = true;
    char later[48];
    if (const char* name = LaterProduct(v, v.productType == workstation)) {
        product = name;
    } else if (v.major > 6 && v.major != 10) {
        // A system newer than the names known here still says which version it is.
        snprintf(later, sizeof later, "Windows %u.%u", v.major, v.minor);
        product = later;
    } else if (v.major == 6 && v.minor == 0) {
        if (v.productType == workstation)
            product = "Windows Vista";
        else {
            product = "Windows Server \"Longhorn\"";
            withMaker = false;
        }
    } else if (v.major == 5 && v.minor == 2) {
        if (q.serverR2())
            product = "Windows Server 2003 \"R2\"";
        else if (v.productType == workstation && arch == 9)
            product = "Windows XP Professional x64 Edition";
        else
            product = "Windows Server 2003,";
    } else if (v.major == 5 && v.minor == 1) {
        product = "Windows XP";
    } else if (v.major == 5 && v.minor == 0) {
        product = "Windows 2000";
    }
    if (withMaker) AppendPiece(buffer, size, maker);
    AppendPiece(buffer, size, product);

    if (extended) {
        if (v.productType == workstation && arch != 9) {
            if (v.major == 4)
                AppendPiece(buffer, size, " Workstation 4.0");
            else if (v.suiteMask & 0x200)
                AppendPiece(buffer, size, " Home Edition");
            else
                AppendPiece(buffer, size, " Professional");
        } else if (v.productType == 3 || v.productType == 2) {
            if (const char* edition = ServerEdition(v, arch)) AppendPiece(buffer, size, edition);
        }
    } else {
        char type[80] = "";
        if (!q.productType(type, sizeof type)) return 0;
        if (_stricmp(type, "WINNT") == 0)
            AppendPiece(buffer, size, " Workstation");
        else if (_stricmp(type, "LANMANNT") == 0)
            AppendPiece(buffer, size, " Server");
        else if (_stricmp(type, "SERVERNT") == 0)
            AppendPiece(buffer, size, " Advanced Server");
        char version[32];
        snprintf(version, sizeof version, " %u.%u", v.major, v.minor);
        AppendPiece(buffer, size, version);
    }

    int build = static_cast<int>(v.build & 0xFFFF);
    bool sp6a = v.major == 4 && _stricmp(v.servicePack, "Service Pack 6") == 0 && q.hotfixQ246009();
    if (sp6a)
        FormatPiece(buffer, size, "%s, Service Pack 6a (Build %d)", buffer, nullptr, build);
    else if (v.servicePack[0])
        FormatPiece(buffer, size, "%s, %s (Build %d)", buffer, v.servicePack, build);
    else
        // Systems since Windows 8 have no service packs: no empty piece between the commas.
        FormatPiece(buffer, size, "%s (Build %d)", buffer, nullptr, build);
    return 1;
}

int ZrHasCPUID()
{
    // The compiler's probe tests the identification flag instead of catching a fault.
    static int answer = -1;
    if (answer < 0) answer = __get_cpuid_max(0, nullptr) != 0;
    return answer;
}

uint32_t ZrGetMaxExtendedCPUID() { return __get_cpuid_max(0x80000000, nullptr); }

std::string ZrGetProcessorName()
{
    std::string name;
    if (!ZrHasCPUID() || ZrGetMaxExtendedCPUID() < 0x80000004u) return name;
    char brand[49] = {};
    for (unsigned i = 0; i < 3; i++) {
        unsigned regs[4] = {0, 0, 0, 0};
        __cpuid(0x80000002 + i, regs[0], regs[1], regs[2], regs[3]);
        char part[17] = {};
        memcpy(part, regs, 16);
        strncat(brand, part, 16);
    }
    name = brand;
    return name;
}

int ZrGetWheelScrollLines()
{
    int lines = 3;
    if (ZrIsWinNT4()) {
        UINT value = 0;
        if (SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &value, 0))
            lines = static_cast<int>(value);
        return lines;
    }
    HWND driver = FindWindowA("MouseZ", "Magellan MSWHEEL");
    if (driver) {
        static UINT message = 0;
        if (message == 0) message = RegisterWindowMessageA("MSH_SCROLL_LINES_MSG");
        if (message) lines = static_cast<int>(SendMessageA(driver, message, 0, 0));
    }
    return lines;
}

int ZrIsWheelMessage(uint32_t message)
{
    static UINT wheel = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    return message != 0 && message == wheel;
}

uint32_t ZrTickCount() { return GetTickCount(); }

double ZrCurrentMilliseconds()
{
    static double frequency = 0;
    if (frequency == 0) {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        frequency = static_cast<double>(f.QuadPart);
    }
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / (frequency / 1000.0);
}

int ZrValidateProductSuite(const char* name)
{
    if (name == nullptr) return 0;
    std::string list;
    if (!Queries().productSuite(&list)) return 0;
    list.append(2, '\0');
    for (const char* s = list.c_str(); *s; s += strlen(s) + 1)
        if (strcmp(s, name) == 0) return 1;
    return 0;
}

int ZrIsTerminalServer()
{
    const ZrOsQueries q = Queries();
    ZrOsVersion v {};
    // The Windows 95 family (and Win32s) has no Terminal Services.
    if (!q.version(&v) || v.platform != 2) return 0;
    if (v.major < 5) return ZrValidateProductSuite("Terminal Server");
    return q.terminalServices();
}

int ZrScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ZrScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

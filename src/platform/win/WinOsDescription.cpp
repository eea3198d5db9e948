/*
 * Builds a one-line description of the running Windows in two stages. The first gathers facts from
 * the kernel, the processor and the registry into one structure; the second turns that structure
 * into text without asking the system anything, so it gives the same answer for the same facts on
 * any machine. A source that fails leaves its default behind, and the text falls back to a plainer
 * form instead of reporting an error.
 */
#include "WinOsDescription.h"

#include "WinStrings.h"

#include <windows.h>

namespace quivvo::platform {

namespace {

constexpr const wchar_t* currentVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

std::string number(std::uint32_t value)
{
    return std::to_string(value);
}

std::wstring registryString(const wchar_t* name)
{
    DWORD size = 0;
    // With no buffer the call only reports the size needed, in bytes and including the terminating
    // null.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, currentVersionKey, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size < sizeof(wchar_t)) {
        return {};
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, currentVersionKey, name, RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    // The buffer still holds the terminator: "22H2" takes 10 bytes, so five characters were
    // allocated, and the text is cut to four.
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    return text;
}

std::uint32_t registryNumber(const wchar_t* name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    // The type flag makes a value that is not a DWORD fail like a missing one, and both give 0.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, currentVersionKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS) {
        return 0;
    }
    return value;
}

} // namespace

// Client and server releases share version numbers, so the product type decides between them;
// within 10.0 the build number has to decide as well.
std::string windowsProductName(const WindowsVersionFacts& facts)
{
    const bool server = !facts.workstation;
    const auto version = [&](std::uint32_t major, std::uint32_t minor) {
        return facts.major == major && facts.minor == minor;
    };
    if (version(5, 0)) {
        return "Windows 2000";
    }
    if (version(5, 1)) {
        return "Windows XP";
    }
    if (version(5, 2)) {
        // Version 5.2 on a workstation without x64 falls through to the server names.
        if (facts.workstation && facts.x64) {
            return "Windows XP"; // Windows XP Professional x64 Edition shares the server's kernel version
        }
        return facts.serverR2 ? "Windows Server 2003 R2" : "Windows Server 2003";
    }
    if (version(6, 0)) {
        return server ? "Windows Server 2008" : "Windows Vista";
    }
    if (version(6, 1)) {
        return server ? "Windows Server 2008 R2" : "Windows 7";
    }
    if (version(6, 2)) {
        return server ? "Windows Server 2012" : "Windows 8";
    }
    if (version(6, 3)) {
        return server ? "Windows Server 2012 R2" : "Windows 8.1";
    }
    if (version(10, 0)) {
        if (server) {
            // The highest threshold is tested first: build 20348 gives 2022, 17763 gives 2019 and
            // 14393 gives 2016.
            if (facts.build >= 20348) {
                return "Windows Server 2022";
            }
            return facts.build >= 17763 ? "Windows Server 2019" : "Windows Server 2016";
        }
        // Windows 11 still reports version 10.0, so only the build tells it apart: 22631 is
        // Windows 11, 19045 is Windows 10.
        return facts.build >= 22000 ? "Windows 11" : "Windows 10";
    }
    return "Windows";
}

std::string composeWindowsDescription(const WindowsVersionFacts& facts)
{
    const std::string name = windowsProductName(facts);
    const std::string edition = facts.x64 || facts.arm64 ? "64-bit Edition" : "32-bit Edition";
    // The display version takes precedence, and a service pack is then left out of the line.
    if (!facts.displayVersion.empty()) {
        return name + " (Version " + facts.displayVersion + ", OS Build " + number(facts.build) + "." +
               number(facts.updateBuildRevision) + ", " + edition + ")";
    }
    // This tail closes a parenthesis that both returns below open. Version 6.1, build 7601,
    // service pack 1 on x64 gives "Windows 7 Service Pack 1 (Version 6.1, Build 7601, 64-bit
    // Edition)".
    const std::string version = "Version " + number(facts.major) + "." + number(facts.minor) + ", Build " +
                                number(facts.build) + ", " + edition + ")";
    if (facts.servicePack > 0) {
        return name + " Service Pack " + number(facts.servicePack) + " (" + version;
    }
    return name + " (" + version;
}

WindowsVersionFacts readWindowsVersionFacts()
{
    WindowsVersionFacts facts;
    // RtlGetVersion tells the truth; GetVersionEx answers programs without a compatibility manifest with 6.2.
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    OSVERSIONINFOEXW version{};
    // The size has to be set before the call: it tells the system that this is the extended
    // structure, whose service pack and product type are read below.
    version.dwOSVersionInfoSize = sizeof version;
    // The module is already loaded in the process and this call adds no reference, so there is
    // nothing to free.
    if (const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        const auto rtlGetVersion =
            reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        // Zero is STATUS_SUCCESS. Otherwise the version stays 0.0, which the naming turns into
        // plain "Windows".
        if (rtlGetVersion != nullptr && rtlGetVersion(&version) == 0) {
            facts.major = version.dwMajorVersion;
            facts.minor = version.dwMinorVersion;
            facts.build = version.dwBuildNumber;
            facts.servicePack = version.wServicePackMajor;
            facts.workstation = version.wProductType == VER_NT_WORKSTATION;
        }
    }
    facts.serverR2 = GetSystemMetrics(SM_SERVERR2) != 0;
    SYSTEM_INFO system{};
    // The native variant reports the x64 processor even to a 32-bit program running under WOW64,
    // where GetSystemInfo would report a 32-bit one.
    GetNativeSystemInfo(&system);
    facts.x64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    facts.arm64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64;
    std::wstring displayVersion = registryString(L"DisplayVersion");
    // Earlier Windows 10 releases have only ReleaseId, such as "1909". If both are missing the
    // text stays empty, which selects the form with major and minor version.
    if (displayVersion.empty()) {
        displayVersion = registryString(L"ReleaseId");
    }
    facts.displayVersion = win::narrow(displayVersion);
    facts.updateBuildRevision = registryNumber(L"UBR");
    return facts;
}

std::string describeOperatingSystem()
{
    return composeWindowsDescription(readWindowsVersionFacts());
}

} // namespace quivvo::platform

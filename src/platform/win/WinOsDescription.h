#pragma once

#include "../OsDescription.h"

#include <cstdint>
#include <string>

namespace quivvo::platform {

/** What Windows says about itself, as the operating-system line needs it. */
struct WindowsVersionFacts {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t servicePack = 0;         ///< the service pack's major number, 0 without one
    bool workstation = true;               ///< product type VER_NT_WORKSTATION; anything else is a server
    bool serverR2 = false;                 ///< GetSystemMetrics(SM_SERVERR2)
    bool x64 = false;                      ///< an x64 (AMD64) processor
    bool arm64 = false;                    ///< an ARM64 processor
    std::string displayVersion;            ///< "DisplayVersion", else "ReleaseId"; empty before Windows 10
    std::uint32_t updateBuildRevision = 0; ///< "UBR", 0 when absent
};

/** The product name for the version: "Windows 11", "Windows Server 2012 R2", ...; "Windows" when unknown. */
std::string windowsProductName(const WindowsVersionFacts& facts);

/**
 * The line in one of three shapes:
 * - "<name> (Version <display version>, OS Build <build>.<UBR>, <edition>)" when there is a display version;
 * - "<name> (Version <major>.<minor>, Build <build>, <edition>)" without one and without a service pack;
 * - "<name> Service Pack <n> (Version <major>.<minor>, Build <build>, <edition>)" with a service pack.
 * The edition is "64-bit Edition" on a 64-bit processor, else "32-bit Edition".
 */
std::string composeWindowsDescription(const WindowsVersionFacts& facts);

/** The facts of the running system: RtlGetVersion, the CurrentVersion registry key and the processor. */
WindowsVersionFacts readWindowsVersionFacts();

} // namespace quivvo::platform

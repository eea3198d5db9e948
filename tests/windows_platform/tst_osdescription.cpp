// The operating-system line: its three shapes and the name table from given facts, and the line the running
// system (Wine) gives.

#include "TestHarness.h"
#include "win/WinOsDescription.h"

#include <regex>
#include <string>
#include <windows.h>

using namespace quivvo::platform;

namespace {

// Checks the text that describes the operating system in two stages. Hand-built version facts
// first go through composeWindowsDescription and windowsProductName, and the results must equal
// fixed strings. Then the line describeOperatingSystem gives for the running machine is matched
// against patterns and the registry. The helper here fills in the version numbers, the workstation
// flag and the x64 flag; a test sets the other fields itself, and those it leaves alone keep the
// defaults of WindowsVersionFacts. Only the last test depends on the system it runs on.
WindowsVersionFacts facts(std::uint32_t major, std::uint32_t minor, std::uint32_t build, bool workstation = true,
                          bool x64 = true)
{
    WindowsVersionFacts f;
    f.major = major;
    f.minor = minor;
    f.build = build;
    f.workstation = workstation;
    f.x64 = x64;
    return f;
}

} // namespace

QV_TEST(threeShapes)
{
    struct Row {
        const char* name;
        WindowsVersionFacts facts;
        const char* line;
    };
    // The major version is still 10 for Windows 11, so the name has to come from the build: 22631
    // is past the 22000 boundary. A display version selects the "OS Build" shape, where the
    // revision follows the build after a dot, 22631.4602.
    WindowsVersionFacts win11 = facts(10, 0, 22631);
    win11.displayVersion = "23H2";
    win11.updateBuildRevision = 4602;
    // With x64 false and arm64 left alone the edition reads 32-bit, and with no revision set the
    // build is still printed with one, as 17763.0.
    WindowsVersionFacts releaseIdOnly = facts(10, 0, 17763, true, false);
    releaseIdOnly.displayVersion = "1809"; // from "ReleaseId"; no UBR value
    // Without a display version the line falls back to major and minor, here 6.1, and the service
    // pack stands between the name and the bracket.
    WindowsVersionFacts win7sp1 = facts(6, 1, 7601);
    win7sp1.servicePack = 1;
    // R2 is part of the product name, so it has to come before the service pack: "2003 R2 Service
    // Pack 2".
    WindowsVersionFacts server2003sp2 = facts(5, 2, 3790, false, false);
    server2003sp2.servicePack = 2;
    server2003sp2.serverR2 = true;
    const Row rows[] = {
        {"display version", win11, "Windows 11 (Version 23H2, OS Build 22631.4602, 64-bit Edition)"},
        {"release id, no UBR, 32-bit", releaseIdOnly, "Windows 10 (Version 1809, OS Build 17763.0, 32-bit Edition)"},
        {"no display version, no service pack", facts(6, 3, 9600),
         "Windows 8.1 (Version 6.3, Build 9600, 64-bit Edition)"},
        {"service pack", win7sp1, "Windows 7 Service Pack 1 (Version 6.1, Build 7601, 64-bit Edition)"},
        {"service pack on a 32-bit server", server2003sp2,
         "Windows Server 2003 R2 Service Pack 2 (Version 5.2, Build 3790, 32-bit Edition)"},
        {"unknown version", facts(11, 2, 30000), "Windows (Version 11.2, Build 30000, 64-bit Edition)"},
    };
    for (const Row& row : rows) {
        QV_COMPARE_IN(row.name, composeWindowsDescription(row.facts), std::string(row.line));
    }
}

QV_TEST(arm64IsA64BitEdition)
{
    // x64 stays false so that "64-bit" in the result can come only from the arm64 flag.
    WindowsVersionFacts arm = facts(10, 0, 26100, true, false);
    arm.arm64 = true;
    arm.displayVersion = "24H2";
    QV_COMPARE(composeWindowsDescription(arm),
               std::string("Windows 11 (Version 24H2, OS Build 26100.0, 64-bit Edition)"));
}

QV_TEST(nameTable)
{
    struct Row {
        std::uint32_t major, minor, build;
        bool workstation, x64, r2;
        const char* name;
    };
    // Neighbouring builds pin each boundary from both sides: 21999 and 22000 for Windows 11, 17762
    // and 17763 for Server 2019, 20347 and 20348 for Server 2022. Version 5.2 needs more than its
    // number: a workstation is Windows XP only when it is x64, and R2 is named by its own flag.
    // Versions outside the table, such as 4.0 and 6.4, give a bare "Windows".
    const Row rows[] = {
        {5, 0, 2195, true, false, false, "Windows 2000"},
        {5, 0, 2195, false, false, false, "Windows 2000"},
        {5, 1, 2600, true, false, false, "Windows XP"},
        {5, 1, 2600, false, false, false, "Windows XP"},
        {5, 2, 3790, true, true, false, "Windows XP"},
        {5, 2, 3790, true, false, false, "Windows Server 2003"},
        {5, 2, 3790, true, false, true, "Windows Server 2003 R2"},
        {5, 2, 3790, false, true, false, "Windows Server 2003"},
        {5, 2, 3790, false, true, true, "Windows Server 2003 R2"},
        {6, 0, 6002, true, true, false, "Windows Vista"},
        {6, 0, 6002, false, true, false, "Windows Server 2008"},
        {6, 1, 7601, true, true, false, "Windows 7"},
        {6, 1, 7601, false, true, false, "Windows Server 2008 R2"},
        {6, 2, 9200, true, true, false, "Windows 8"},
        {6, 2, 9200, false, true, false, "Windows Server 2012"},
        {6, 3, 9600, true, true, false, "Windows 8.1"},
        {6, 3, 9600, false, true, false, "Windows Server 2012 R2"},
        {10, 0, 19045, true, true, false, "Windows 10"},
        {10, 0, 21999, true, true, false, "Windows 10"},
        {10, 0, 22000, true, true, false, "Windows 11"},
        {10, 0, 14393, false, true, false, "Windows Server 2016"},
        {10, 0, 17762, false, true, false, "Windows Server 2016"},
        {10, 0, 17763, false, true, false, "Windows Server 2019"},
        {10, 0, 20347, false, true, false, "Windows Server 2019"},
        {10, 0, 20348, false, true, false, "Windows Server 2022"},
        {4, 0, 1381, true, false, false, "Windows"},
        {6, 4, 9841, true, true, false, "Windows"},
    };
    for (const Row& row : rows) {
        WindowsVersionFacts f = facts(row.major, row.minor, row.build, row.workstation, row.x64);
        f.serverR2 = row.r2;
        // Names the row by its inputs, for example "5.2.3790 server x64 R2", since several rows
        // share both version and product name.
        const std::string context = std::to_string(row.major) + "." + std::to_string(row.minor) + "." +
                                    std::to_string(row.build) + (row.workstation ? " workstation" : " server") +
                                    (row.x64 ? " x64" : "") + (row.r2 ? " R2" : "");
        QV_COMPARE_IN(context, windowsProductName(f), std::string(row.name));
    }
}

QV_TEST(theRunningSystemsLine)
{
    const std::string line = describeOperatingSystem();
    std::printf("       running system: %s\n", line.c_str());
    // All three patterns capture the build as group 1 and the bitness as group 2, so the checks
    // below need not know which one matched.
    static const std::regex displayShape(
        R"(^Windows[ 0-9A-Za-z]* \(Version [^,]+, OS Build (\d+)\.\d+, (32|64)-bit Edition\)$)");
    static const std::regex plainShape(
        R"(^Windows[ 0-9A-Za-z.]* \(Version \d+\.\d+, Build (\d+), (32|64)-bit Edition\)$)");
    static const std::regex servicePackShape(
        R"(^Windows[ 0-9A-Za-z.]* Service Pack \d+ \(Version \d+\.\d+, Build (\d+), (32|64)-bit Edition\)$)");
    std::smatch match;
    // Each attempt overwrites match, and || stops at the first success, so match ends up holding
    // the groups of the pattern that fitted.
    const bool shaped = std::regex_match(line, match, displayShape) ||
                        std::regex_match(line, match, servicePackShape) || std::regex_match(line, match, plainShape);
    QV_CHECK(shaped);
    // Its build number is the one the registry states as well, and the edition matches this 64-bit Wine.
    wchar_t build[32] = {};
    // RegGetValueW counts this size in bytes, not in characters.
    DWORD size = sizeof build;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"CurrentBuild",
                     RRF_RT_REG_SZ, nullptr, build, &size) == ERROR_SUCCESS) {
        // Going through a number turns the wide registry text into the same plain decimal form as
        // the captured group. The comparison is left out when the value cannot be read.
        QV_COMPARE(match[1].str(), std::to_string(std::wcstoul(build, nullptr, 10)));
    }
    QV_COMPARE(match[2].str(), std::string("64"));
    // The same facts give the same line: nothing in it depends on when it is asked.
    QV_COMPARE(composeWindowsDescription(readWindowsVersionFacts()), line);
}

QV_MAIN

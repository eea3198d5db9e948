// Version fields read from VERSIONINFO resources: this program's own (the program's resource script, made by
// its build's function), a block lacking keys, a block with two string tables, and files without a block.

#include "expected_version.h"
#include "TestHarness.h"
#include "VersionInfo.h"

#include <cstdio>
#include <string>
#include <windows.h>

using namespace quivvo::platform;

namespace {

/** The folder this test program lies in, where its fixture programs are built too, as UTF-8 with a separator. */
std::string ownFolder()
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L"\\/") + 1);
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

void checkNoRecord(const std::string& path)
{
    const auto info = readVersionInfo(path);
    QV_COMPARE_IN(path, info->hasRecord(), false);
    for (int field = vifCompanyName; field <= vifComments; ++field) {
        QV_COMPARE_IN(path, info->field(static_cast<VersionInfoField>(field)), std::string("Value Not Available"));
    }
    QV_COMPARE_IN(path, info->value("NoSuchKey"), std::string("Value Not Available"));
}

} // namespace

QV_TEST(ownBlockHoldsTheProgramsTenFields)
{
    const auto info = readOwnVersionInfo();
    QV_CHECK(info->hasRecord());
    const std::string version = expected::projectVersion;
    // The texts the About box and the splash screen show, exactly.
    QV_COMPARE(info->field(vifProductName), std::string("quivvoPad"));
    QV_COMPARE(info->field(vifOriginalFilename), std::string("quivvoPad"));
    QV_COMPARE(info->field(vifFileDescription), std::string("quivvoPad"));
    QV_COMPARE(info->field(vifFileVersion), version);
    QV_COMPARE(info->field(vifProductVersion), version);
    QV_COMPARE(info->field(vifInternalName), "quivvoPad " + version);
    // The maker's texts as the build defines them; the copyright sign comes back as the same UTF-8.
    QV_COMPARE(info->field(vifCompanyName), std::string(expected::company));
    QV_COMPARE(info->field(vifCopyright), std::string(expected::copyright));
    QV_CHECK(info->field(vifCopyright).find("\xC2\xA9") != std::string::npos);
    QV_COMPARE(info->field(vifTrademarks), std::string(expected::trademarks));
    QV_COMPARE(info->field(vifComments), std::string(expected::comments));
    QV_COMPARE(info->value("NoSuchKey"), std::string());
}

QV_TEST(ownBlockHasTheFixedVersionAndUsEnglishWithCodePage1252)
{
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    QV_CHECK(size > 0);
    std::string block(size, '\0');
    QV_CHECK(GetFileVersionInfoW(path, 0, size, block.data()));
    void* data = nullptr;
    UINT length = 0;
    QV_CHECK(VerQueryValueW(block.data(), L"\\", &data, &length) && length >= sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
    const unsigned parts[4] = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                               HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
    QV_COMPARE(std::string(text), std::string(expected::projectVersion));
    QV_COMPARE(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    QV_COMPARE(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    QV_CHECK(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &data, &length) && length >= 4);
    const auto* translation = static_cast<const WORD*>(data);
    QV_COMPARE(translation[0], static_cast<WORD>(0x0409));
    QV_COMPARE(translation[1], static_cast<WORD>(1252));
}

QV_TEST(keysMissingFromTheBlockReadEmpty)
{
    const auto info = readVersionInfo(ownFolder() + "fixture_partial_version.exe");
    QV_CHECK(info->hasRecord());
    QV_COMPARE(info->field(vifTrademarks), std::string());
    QV_COMPARE(info->field(vifComments), std::string());
    QV_COMPARE(info->field(vifInternalName), std::string());
    QV_COMPARE(info->field(vifProductName), std::string("quivvoPad"));
    QV_COMPARE(info->field(vifFileVersion), std::string("1.6.0.0"));
}

QV_TEST(theFirstTranslationNamesTheStringTable)
{
    // Its block lists German (Unicode) first, then US English; each table has its own texts.
    const auto info = readVersionInfo(ownFolder() + "fixture_two_translations.exe");
    QV_CHECK(info->hasRecord());
    QV_COMPARE(info->field(vifProductName), std::string("quivvoPad (deutsch)"));
    QV_COMPARE(info->field(vifComments), std::string("Gr\xC3\xBC\xC3\x9F"
                                                     "e"));
    QV_COMPARE(info->field(vifCompanyName), std::string()); // only the English table has it
}

QV_TEST(filesWithoutABlockReadValueNotAvailable)
{
    checkNoRecord(ownFolder() + "fixture_no_version.exe");
    checkNoRecord(ownFolder() + "no such file.exe");
    checkNoRecord("");
    checkNoRecord("C:\\bad \xFF UTF-8.exe");
    // A file that is no executable at all.
    const std::string text = ownFolder() + "not an executable.txt";
    if (FILE* file = std::fopen(text.c_str(), "wb")) {
        std::fputs("MZ but nothing more\r\n", file);
        std::fclose(file);
    }
    checkNoRecord(text);
    std::remove(text.c_str());
}

QV_MAIN

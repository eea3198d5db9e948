// The log-on entry in the real registry of the test's own Wine prefix: the current user's Run key.

#include "TestHarness.h"
#include "win/WinAutostartEntry.h"

#include <string>
#include <windows.h>

using namespace quivvo::platform;

namespace {

const std::string entryName = "quivvoPad";
const wchar_t* const entryNameW = L"quivvoPad";

/** The value as the registry holds it: its type and its raw bytes; type REG_NONE with no bytes when absent. */
struct RawValue {
    DWORD type = REG_NONE;
    std::wstring text; // the bytes read as UTF-16, terminating null included
    DWORD size = 0;
    bool present = false;
};

RawValue readRaw(HKEY root = HKEY_CURRENT_USER)
{
    RawValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, WinAutostartEntry::runKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return value;
    }
    wchar_t buffer[1024] = {};
    value.size = sizeof buffer;
    if (RegQueryValueExW(key, entryNameW, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &value.size) ==
        ERROR_SUCCESS) {
        value.present = true;
        value.text.assign(buffer, value.size / sizeof(wchar_t));
    }
    RegCloseKey(key);
    return value;
}

void deleteRaw()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, WinAutostartEntry::runKey, entryNameW);
}

void requireRunKey()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, WinAutostartEntry::runKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        throw quivvo::wintest::Skip{"the prefix has no HKCU Run key to write to"};
    }
    RegCloseKey(key);
}

} // namespace

QV_TEST(absentValueAndRemovingIt)
{
    requireRunKey();
    deleteRaw();
    WinAutostartEntry entry;
    QV_CHECK(!entry.exists(entryName));
    entry.remove(entryName); // no error
    QV_CHECK(!entry.exists(entryName));
    QV_CHECK(!readRaw().present);
}

QV_TEST(writeStoresTheQuotedPathAsAStringAndRemoveDeletesIt)
{
    requireRunKey();
    struct Row {
        const char* path;
        const wchar_t* stored;
    };
    const Row rows[] = {
        {"C:\\Program Files\\quivvo Pad\\quivvoPad.exe", L"\"C:\\Program Files\\quivvo Pad\\quivvoPad.exe\""},
        {"C:\\Users\\Zoë\\Программы\\quivvoPad.exe", L"\"C:\\Users\\Zoë\\Программы\\quivvoPad.exe\""},
        {"\\\\server\\share name\\quivvoPad.exe", L"\"\\\\server\\share name\\quivvoPad.exe\""},
    };
    WinAutostartEntry entry;
    for (const Row& row : rows) {
        deleteRaw();
        entry.write(entryName, row.path);
        QV_COMPARE_IN(row.path, entry.exists(entryName), true);
        const RawValue raw = readRaw();
        QV_COMPARE_IN(row.path, raw.type, static_cast<DWORD>(REG_SZ));
        // The data is the text with its terminating null character.
        const std::wstring expected = std::wstring(row.stored) + L'\0';
        QV_COMPARE_IN(row.path, raw.size, static_cast<DWORD>(expected.size() * sizeof(wchar_t)));
        QV_CHECK(raw.text == expected);

        entry.remove(entryName);
        QV_COMPARE_IN(row.path, entry.exists(entryName), false);
        QV_COMPARE_IN(row.path, readRaw().present, false);
    }
}

QV_TEST(aValueOfAnotherTypeCountsAsPresentAndWriteReplacesIt)
{
    requireRunKey();
    deleteRaw();
    const DWORD one = 1;
    QV_COMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, WinAutostartEntry::runKey, entryNameW, REG_DWORD, &one, sizeof one),
               static_cast<LSTATUS>(ERROR_SUCCESS));
    WinAutostartEntry entry;
    QV_CHECK(entry.exists(entryName));

    entry.write(entryName, "C:\\quivvoPad\\quivvoPad.exe");
    const RawValue raw = readRaw();
    QV_COMPARE(raw.type, static_cast<DWORD>(REG_SZ));
    QV_CHECK(raw.text == std::wstring(L"\"C:\\quivvoPad\\quivvoPad.exe\"") + L'\0');
    entry.remove(entryName);
    QV_CHECK(!readRaw().present);
}

QV_TEST(aMissingRunKeyIsNeitherCreatedNorWritten)
{
    // The current user's hive is redirected, for this process only, to an empty private key: a profile whose
    // Run key is missing, without touching the prefix's real one.
    const std::wstring rootPath =
        L"Software\\quivvoPad tests\\missing Run key " + std::to_wstring(GetCurrentProcessId());
    HKEY root = nullptr;
    QV_COMPARE(
        RegCreateKeyExW(HKEY_CURRENT_USER, rootPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr),
        static_cast<LSTATUS>(ERROR_SUCCESS));
    QV_COMPARE(RegOverridePredefKey(HKEY_CURRENT_USER, root), static_cast<LSTATUS>(ERROR_SUCCESS));
    struct Restore {
        HKEY root;
        std::wstring path;
        ~Restore()
        {
            RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
            RegCloseKey(root);
            RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
            RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
        }
    } restore{root, rootPath};

    WinAutostartEntry entry;
    QV_CHECK(!entry.exists(entryName));
    bool threw = false;
    try {
        entry.write(entryName, "C:\\Program Files\\quivvoPad\\quivvoPad.exe");
    } catch (const AutostartError& error) {
        threw = true;
        QV_COMPARE(std::string(error.what()), std::string("Failed to set data for 'quivvoPad'"));
    }
    QV_CHECK(threw);
    entry.remove(entryName); // no key, so no value: no error
    QV_CHECK(!entry.exists(entryName));
    HKEY run = nullptr;
    QV_COMPARE(RegOpenKeyExW(root, WinAutostartEntry::runKey, 0, KEY_READ, &run),
               static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));

    // The redirection is what the entry sees: with the key made there, the same write lands there.
    HKEY created = nullptr;
    QV_COMPARE(
        RegCreateKeyExW(root, WinAutostartEntry::runKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
        static_cast<LSTATUS>(ERROR_SUCCESS));
    RegCloseKey(created);
    entry.write(entryName, "C:\\quivvoPad.exe");
    QV_CHECK(entry.exists(entryName));
    QV_CHECK(readRaw(root).present);
}

QV_MAIN

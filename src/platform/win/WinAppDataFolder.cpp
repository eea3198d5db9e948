#include "WinAppDataFolder.h"

#include "WinStrings.h"

// windows.h first: the shell's headers build on its declarations.
// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

namespace quivvo::platform {

std::string WinAppDataFolder::roamingPath()
{
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
    std::string folder = SUCCEEDED(result) && path != nullptr ? win::narrow(path) : std::string();
    CoTaskMemFree(path); // owed even when the call failed
    return folder;
}

} // namespace quivvo::platform

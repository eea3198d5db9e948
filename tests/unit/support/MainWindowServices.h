#pragma once

// The services a main window needs, all of them stand-ins, for tests that open windows from its menu.

#include "FakePlatform.h"
#include "settings/uQuivvoDM.h"

namespace quivvo::test {

struct MainWindowServices {
    TempProfile profile;
    FakeAutostart autostart;
    FakeIdleClock idle;
    FakePointer pointer;
    Tdm dm{profile, autostart};
};

} // namespace quivvo::test

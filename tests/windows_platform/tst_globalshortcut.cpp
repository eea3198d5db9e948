// The global shortcut through RegisterHotKey: Qt's key names as virtual keys, a press sent through SendInput
// reaching the callback through the message-only window, keys another thread holds reported as taken, keys
// Windows has no code for reported as unknown, and keys let go being free for others.

#include "TestHarness.h"
#include "win/WinGlobalShortcut.h"
#include "WineDesktop.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

using namespace quivvo::platform;

namespace quivvo::platform {

std::ostream& operator<<(std::ostream& out, ShortcutBinding::State state)
{
    switch (state) {
    case ShortcutBinding::State::Bound:
        return out << "Bound";
    case ShortcutBinding::State::Pending:
        return out << "Pending";
    case ShortcutBinding::State::Taken:
        return out << "Taken";
    case ShortcutBinding::State::UnknownKey:
        return out << "UnknownKey";
    case ShortcutBinding::State::Refused:
        return out << "Refused";
    }
    return out << "?";
}

} // namespace quivvo::platform

namespace {

using State = ShortcutBinding::State;

KeyCombination combination(std::initializer_list<const char*> modifiers, const char* key)
{
    KeyCombination keys;
    for (const std::string modifier : modifiers) {
        keys.control = keys.control || modifier == "Ctrl";
        keys.alt = keys.alt || modifier == "Alt";
        keys.shift = keys.shift || modifier == "Shift";
        keys.meta = keys.meta || modifier == "Meta";
    }
    keys.key = key;
    return keys;
}

const KeyCombination ctrlAltP = combination({"Ctrl", "Alt"}, "P");

std::string shownHotKey(const std::optional<HotKey>& hotKey)
{
    if (!hotKey) {
        return "none";
    }
    return "vk " + std::to_string(hotKey->virtualKey) + ", modifiers " + std::to_string(hotKey->modifiers);
}

void dispatchAll()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

/** Dispatches this thread's messages until @p done says so, for at most @p milliseconds; whether it did. */
bool pumpUntil(const std::function<bool()>& done, DWORD milliseconds = 10000)
{
    const DWORD start = GetTickCount();
    for (;;) {
        dispatchAll();
        if (done()) {
            return true;
        }
        const DWORD waited = GetTickCount() - start;
        if (waited >= milliseconds) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - waited, QS_ALLINPUT);
    }
}

INPUT keyEvent(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

/** Presses the keys in order, as the keyboard does, and releases them in the reverse order. */
void press(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        inputs.push_back(keyEvent(key, false));
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        inputs.push_back(keyEvent(*key, true));
    }
    QV_COMPARE(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
               static_cast<UINT>(inputs.size()));
}

/** A shortcut of this thread's that counts its presses. */
struct Counted {
    std::unique_ptr<WinGlobalShortcut> shortcut = WinGlobalShortcut::create();
    int pressed = 0;
    std::vector<DWORD> threads;

    Counted()
    {
        QV_CHECK(shortcut != nullptr);
        shortcut->setPressedCallback([this] {
            ++pressed;
            threads.push_back(GetCurrentThreadId());
        });
    }
};

/**
 * A thread of its own, as another program's would be: @p start runs there, the thread then waits (holding whatever
 * windows and keys it took) until this goes, when @p finish runs there. Nothing there may throw.
 */
class AnotherThread {
public:
    explicit AnotherThread(std::function<void()> start, std::function<void()> finish = {})
        : m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_started(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        QV_CHECK(m_stop != nullptr && m_started != nullptr);
        m_thread = std::thread([this, start = std::move(start), finish = std::move(finish)] {
            start();
            SetEvent(m_started);
            WaitForSingleObject(m_stop, INFINITE);
            if (finish) {
                finish();
            }
        });
        QV_COMPARE(WaitForSingleObject(m_started, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    }
    ~AnotherThread() { stop(); }
    AnotherThread(const AnotherThread&) = delete;
    AnotherThread& operator=(const AnotherThread&) = delete;

    /** Runs @p finish there and ends the thread. */
    void stop()
    {
        if (m_thread.joinable()) {
            SetEvent(m_stop);
            m_thread.join();
        }
        for (HANDLE* event : {&m_stop, &m_started}) {
            if (*event != nullptr) {
                CloseHandle(*event);
                *event = nullptr;
            }
        }
    }

private:
    HANDLE m_stop;
    HANDLE m_started;
    std::thread m_thread;
};

/** Whether another thread could register @p keys just now (and let them go at once). */
bool freeForOthers(const KeyCombination& keys)
{
    const std::optional<HotKey> hotKey = hotKeyFor(keys.key);
    QV_CHECK(hotKey.has_value());
    bool registered = false;
    AnotherThread other([&] {
        registered = RegisterHotKey(nullptr, 7, hotKeyModifiers(keys) | hotKey->modifiers, hotKey->virtualKey);
        if (registered) {
            UnregisterHotKey(nullptr, 7);
        }
    });
    return registered;
}

} // namespace

QV_TEST(qtsKeyNamesAreWindowsVirtualKeys)
{
    // Wine's keyboard without a display is the US one, which the punctuation rows are written for.
    QV_COMPARE(LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))), WORD(0x0409));
    struct Row {
        const char* key;
        std::optional<HotKey> hotKey;
    };
    const Row rows[] = {
        {"A", HotKey{'A', 0}},
        {"P", HotKey{'P', 0}},
        {"Z", HotKey{'Z', 0}},
        {"p", HotKey{'P', 0}},
        {"0", HotKey{'0', 0}},
        {"9", HotKey{'9', 0}},
        {"F1", HotKey{VK_F1, 0}},
        {"F12", HotKey{VK_F12, 0}},
        {"F13", HotKey{VK_F13, 0}},
        {"F24", HotKey{VK_F24, 0}},
        {"F25", std::nullopt},
        {"F35", std::nullopt},
        {"F0", std::nullopt},
        {"F01", std::nullopt},
        {"F100", std::nullopt},
        {"F", HotKey{'F', 0}},
        {"Space", HotKey{VK_SPACE, 0}},
        {"Pause", HotKey{VK_PAUSE, 0}},
        {"Print", HotKey{VK_SNAPSHOT, 0}},
        {"Home", HotKey{VK_HOME, 0}},
        {"End", HotKey{VK_END, 0}},
        {"PgUp", HotKey{VK_PRIOR, 0}},
        {"PgDown", HotKey{VK_NEXT, 0}},
        {"Ins", HotKey{VK_INSERT, 0}},
        {"Del", HotKey{VK_DELETE, 0}},
        {"Left", HotKey{VK_LEFT, 0}},
        {"Up", HotKey{VK_UP, 0}},
        {"Right", HotKey{VK_RIGHT, 0}},
        {"Down", HotKey{VK_DOWN, 0}},
        {"Tab", HotKey{VK_TAB, 0}},
        {"Backspace", HotKey{VK_BACK, 0}},
        {"Return", HotKey{VK_RETURN, 0}},
        {"Enter", HotKey{VK_RETURN, 0}},
        {"Esc", HotKey{VK_ESCAPE, 0}},
        {"ScrollLock", HotKey{VK_SCROLL, 0}},
        {"Menu", HotKey{VK_APPS, 0}},
        {",", HotKey{VK_OEM_COMMA, 0}},
        {".", HotKey{VK_OEM_PERIOD, 0}},
        {"/", HotKey{VK_OEM_2, 0}},
        {"-", HotKey{VK_OEM_MINUS, 0}},
        {"=", HotKey{VK_OEM_PLUS, 0}},
        {"+", HotKey{VK_OEM_PLUS, MOD_SHIFT}},
        {"?", HotKey{VK_OEM_2, MOD_SHIFT}},
        {"!", HotKey{'1', MOD_SHIFT}},
        {"\xe2\x82\xac", std::nullopt},     // the euro sign: no key of the US layout types it
        {"\xf0\x9f\x98\x80", std::nullopt}, // beyond the BMP: two UTF-16 units, no key's character
        {"\xff", std::nullopt},             // not UTF-8
        {"\t", std::nullopt},               // a control character is no key's name
        {"", std::nullopt},
        {"Foo", std::nullopt},
        {"PgUpX", std::nullopt},
        {"Ctrl+P", std::nullopt},
    };
    for (const Row& row : rows) {
        QV_COMPARE_IN(row.key, shownHotKey(hotKeyFor(row.key)), shownHotKey(row.hotKey));
    }
    // Qt reads its names in any case.
    QV_COMPARE(shownHotKey(hotKeyFor("pgup")), shownHotKey(HotKey{VK_PRIOR, 0}));
    QV_COMPARE(shownHotKey(hotKeyFor("SCROLLLOCK")), shownHotKey(HotKey{VK_SCROLL, 0}));
    QV_COMPARE(shownHotKey(hotKeyFor("f7")), shownHotKey(HotKey{VK_F7, 0}));
}

QV_TEST(modifiersAreRegisterHotKeysAndTheTextIsQts)
{
    // MOD_NOREPEAT is seen only here: Wine 8's server posts a WM_HOTKEY for every repeated key-down whatever the
    // flag says, so one toggle per held key can only be had on Windows itself.
    struct Row {
        KeyCombination keys;
        UINT modifiers;
        std::string text;
    };
    const Row rows[] = {
        {ctrlAltP, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, "Ctrl+Alt+P"},
        {combination({}, "Pause"), MOD_NOREPEAT, "Pause"},
        {combination({"Shift"}, "F5"), MOD_SHIFT | MOD_NOREPEAT, "Shift+F5"},
        {combination({"Shift", "Meta"}, "Home"), MOD_SHIFT | MOD_WIN | MOD_NOREPEAT, "Meta+Shift+Home"},
        {combination({"Alt", "Shift", "Ctrl", "Meta"}, "+"), MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_WIN | MOD_NOREPEAT,
         "Meta+Ctrl+Alt+Shift++"},
    };
    for (const Row& row : rows) {
        QV_COMPARE_IN(row.text, hotKeyModifiers(row.keys), row.modifiers);
        QV_COMPARE_IN(row.text, keyText(row.keys), row.text);
    }
}

QV_TEST(theWindowIsMessageOnlyAndHearsOnlyItsOwnHotKey)
{
    quivvo::wintest::useTheDesktop();
    HWND window = nullptr;
    {
        Counted counted;
        window = FindWindowExW(HWND_MESSAGE, nullptr, globalShortcutWindowClass, nullptr);
        QV_CHECK(window != nullptr);
        QV_COMPARE(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
        QV_CHECK(!IsWindowVisible(window));

        // Nothing held yet: a WM_HOTKEY, even with the id, is no press.
        SendMessageW(window, WM_HOTKEY, globalShortcutHotKeyId, 0);
        QV_COMPARE(counted.pressed, 0);
        QV_COMPARE(counted.shortcut->bind(ctrlAltP).state, State::Bound);
        SendMessageW(window, WM_HOTKEY, globalShortcutHotKeyId + 1, 0);
        SendMessageW(window, WM_HOTKEY, IDHOT_SNAPDESKTOP, 0);
        QV_COMPARE(counted.pressed, 0);
        SendMessageW(window, WM_HOTKEY, globalShortcutHotKeyId, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'P'));
        QV_COMPARE(counted.pressed, 1);
        // Let go: a press that was still queued is not one any more.
        PostMessageW(window, WM_HOTKEY, globalShortcutHotKeyId, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'P'));
        counted.shortcut->release();
        dispatchAll();
        QV_COMPARE(counted.pressed, 1);
    }
    QV_CHECK(!IsWindow(window));
}

QV_TEST(theKeysPressedAnywhereCallBackOnThisThread)
{
    quivvo::wintest::useTheDesktop();
    struct Row {
        const char* name;
        KeyCombination keys;
        std::initializer_list<WORD> nearMiss;
        std::initializer_list<WORD> typed;
    };
    const Row rows[] = {
        {"Ctrl+Alt+P", ctrlAltP, {VK_CONTROL, 'P'}, {VK_CONTROL, VK_MENU, 'P'}},
        {"Ctrl+Alt+P, right-hand modifiers", ctrlAltP, {VK_RMENU, 'P'}, {VK_RCONTROL, VK_RMENU, 'P'}},
        {"Ctrl++, typed with Shift",
         combination({"Ctrl"}, "+"),
         {VK_CONTROL, VK_OEM_PLUS},
         {VK_CONTROL, VK_SHIFT, VK_OEM_PLUS}},
        {"Meta+Shift+F9", combination({"Meta", "Shift"}, "F9"), {VK_SHIFT, VK_F9}, {VK_LWIN, VK_SHIFT, VK_F9}},
        {"F24 alone", combination({}, "F24"), {VK_CONTROL, VK_F24}, {VK_F24}},
        {"Alt+PgDown", combination({"Alt"}, "PgDown"), {VK_MENU, VK_PRIOR}, {VK_MENU, VK_NEXT}},
    };
    for (const Row& row : rows) {
        Counted counted;
        const ShortcutBinding binding = counted.shortcut->bind(row.keys);
        QV_COMPARE_IN(row.name + (": " + binding.detail), binding.state, State::Bound);
        // First keys that are not the shortcut, then the shortcut: once its press has come, the other's would
        // have come before it.
        press(row.nearMiss);
        press(row.typed);
        QV_CHECK(pumpUntil([&] { return counted.pressed > 0; }));
        dispatchAll();
        QV_COMPARE_IN(row.name, counted.pressed, 1);
        QV_COMPARE_IN(row.name, counted.threads.front(), GetCurrentThreadId());
    }
}

QV_TEST(keysHeldByAnotherProgramAreTaken)
{
    quivvo::wintest::useTheDesktop();
    Counted counted;
    // Held first by a thread that is not ours, as another program holds them.
    bool held = false;
    AnotherThread other([&] { held = RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, 'P'); },
                        [] { UnregisterHotKey(nullptr, 7); });
    QV_CHECK(held);
    const ShortcutBinding taken = counted.shortcut->bind(ctrlAltP);
    QV_COMPARE(taken.state, State::Taken);
    QV_COMPARE(taken.detail, std::string("Ctrl+Alt+P is registered by another program"));
    // Other keys are not taken, and once the other program lets go, ours are to be had.
    QV_COMPARE(counted.shortcut->bind(combination({"Ctrl", "Alt", "Shift"}, "P")).state, State::Bound);
    other.stop();
    QV_COMPARE(counted.shortcut->bind(ctrlAltP).state, State::Bound);
}

QV_TEST(heldKeysAreTakenForOthersUntilLetGo)
{
    quivvo::wintest::useTheDesktop();
    std::optional<ShortcutBinding> second;
    {
        Counted counted;
        QV_COMPARE(counted.shortcut->bind(ctrlAltP).state, State::Bound);
        // Another shortcut of this program's kind, on another thread: a second instance, say.
        {
            AnotherThread other([&] {
                if (const auto shortcut = WinGlobalShortcut::create()) {
                    second = shortcut->bind(ctrlAltP);
                }
            });
            QV_CHECK(second.has_value());
            QV_COMPARE(second->state, State::Taken);
        }
        counted.shortcut->release();
        QV_CHECK(freeForOthers(ctrlAltP));
        // Asking again for the same keys is no conflict with itself.
        QV_COMPARE(counted.shortcut->bind(ctrlAltP).state, State::Bound);
        QV_COMPARE(counted.shortcut->bind(ctrlAltP).state, State::Bound);
        QV_CHECK(!freeForOthers(ctrlAltP));
        // New keys replace the old ones, which others may then have.
        const KeyCombination ctrlAltO = combination({"Ctrl", "Alt"}, "O");
        QV_COMPARE(counted.shortcut->bind(ctrlAltO).state, State::Bound);
        QV_CHECK(freeForOthers(ctrlAltP));
        QV_CHECK(!freeForOthers(ctrlAltO));
    }
    // The shortcut gone, with its keys still held: they are let go with it.
    QV_CHECK(freeForOthers(combination({"Ctrl", "Alt"}, "O")));
}

QV_TEST(keysWindowsHasNoCodeForAreUnknown)
{
    quivvo::wintest::useTheDesktop();
    struct Row {
        KeyCombination keys;
        std::string detail;
    };
    const Row rows[] = {
        {combination({"Ctrl"}, "F25"),
         "Ctrl+F25 cannot be registered: Windows has no key \"F25\" on this keyboard layout"},
        {combination({"Ctrl", "Alt"}, "F35"),
         "Ctrl+Alt+F35 cannot be registered: Windows has no key \"F35\" on this keyboard layout"},
        {combination({"Alt"}, "\xe2\x82\xac"),
         "Alt+\xe2\x82\xac cannot be registered: Windows has no key \"\xe2\x82\xac\" on this keyboard layout"},
        {combination({"Ctrl"}, ""), "Ctrl+ cannot be registered: Windows has no key \"\" on this keyboard layout"},
    };
    Counted counted;
    for (const Row& row : rows) {
        // Whatever was held before is let go for the keys asked for instead.
        QV_COMPARE_IN(row.detail, counted.shortcut->bind(ctrlAltP).state, State::Bound);
        const ShortcutBinding binding = counted.shortcut->bind(row.keys);
        QV_COMPARE_IN(row.detail, binding.state, State::UnknownKey);
        QV_COMPARE(binding.detail, row.detail);
        QV_CHECK(freeForOthers(ctrlAltP));
    }
}

QV_MAIN

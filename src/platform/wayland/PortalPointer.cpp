/*
 * Moves the pointer by relative steps through the RemoteDesktop portal, once the user has
 * consented. The factory checks that a portal answers, then starts a chain of three asynchronous
 * requests: CreateSession, SelectDevices and Start. Each one's Response signal reaches
 * responded(), which sends the next request or, after Start, sets the stage to Ready. moveBy()
 * sends motion in Ready and restarts the chain from Idle; errors lead back to Idle through fail(),
 * while a refusal ends in Declined. The callbacks hold a raw pointer to the object and run as the
 * bus connection is dispatched.
 */
#include "PortalPointer.h"

#include "../linux/SdBusConnection.h"
#include "../Log.h"
#include "PortalRequests.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace quivvo::platform {

namespace {

using portal::appendString;
using portal::appendUint;
using portal::busError;
using portal::readResults;

constexpr const char* portalName = portal::name;
constexpr const char* portalPath = portal::path;
constexpr const char* remoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* requestInterface = portal::requestInterface;
constexpr const char* sessionInterface = portal::sessionInterface;
// A bit in a mask: sent as "types" to ask for the pointer, then tested in the "devices" that Start
// grants.
constexpr std::uint32_t pointerDevice = 2;
constexpr std::uint32_t persistUntilRevoked = 2;
// Restore tokens are short (a UUID from today's portals); anything far longer is not one.
constexpr std::size_t longestToken = 1024;

/** The token of an earlier consent, or nothing when the file is missing or does not hold one. */
std::string readRestoreToken(const std::string& file)
{
    if (file.empty()) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::string token;
    // A first line of 1024 characters still passes, one of 1025 does not. An empty first line is
    // read successfully and returned as "", which callers treat as no token.
    if (!in || !std::getline(in, token) || token.size() > longestToken) {
        return {};
    }
    for (const char c : token) {
        // D-Bus strings must be UTF-8; a token is plain printable ASCII, so anything else is a damaged file.
        if (c < 0x21 || c > 0x7e) {
            return {};
        }
    }
    return token;
}

} // namespace

// Words for the start of a log message about the request under way; Stage::Starting is served by
// the default branch.
std::string PortalPointerInjector::stageName(Stage stage)
{
    switch (stage) {
    case Stage::CreatingSession:
        return "opening a session";
    case Stage::SelectingDevices:
        return "choosing the pointer";
    default:
        return "starting the session";
    }
}

// Dropping a slot also cancels its callback, for a pending call as for a signal match, so
// resetting a Slot member is how this class stops listening.
void PortalPointerInjector::SlotRelease::operator()(sd_bus_slot* slot) const
{
    sd_bus_slot_unref(slot);
}

std::unique_ptr<PortalPointerInjector> PortalPointerInjector::create(std::shared_ptr<SdBusConnection> bus,
                                                                     std::string tokenFile)
{
    if (!bus || !bus->hasOwner(portalName)) {
        return nullptr;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::uint32_t version = 0;
    std::string owner;
    int r = sd_bus_call_method(bus->get(), portalName, portalPath, "org.freedesktop.DBus.Properties", "Get", &error,
                               &reply, "ss", remoteDesktop, "version");
    if (r >= 0) {
        // The property arrives wrapped in a variant, hence "v" before "u". A reply of another type
        // makes r negative, and create() then returns null.
        r = sd_bus_message_read(reply, "v", "u", &version);
        if (const char* sender = sd_bus_message_get_sender(reply)) {
            // The sender string belongs to the reply, so it is copied before the reply is released
            // below. It is the portal's unique bus name, against which signal senders are compared
            // later.
            owner = sender;
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    if (r < 0 || owner.empty()) {
        return nullptr;
    }
    std::unique_ptr<PortalPointerInjector> pointer(
        new PortalPointerInjector(std::move(bus), std::move(tokenFile), std::move(owner), version));
    // Asks at once, so the consent dialog shows at start-up and the first nudge already moves.
    pointer->begin();
    return pointer;
}

// The token is read through the member m_tokenFile, since the parameter has been moved from by
// then. Members are initialised in declaration order, so m_tokenFile has to stay declared before
// m_restoreToken.
PortalPointerInjector::PortalPointerInjector(std::shared_ptr<SdBusConnection> bus, std::string tokenFile,
                                             std::string portalOwner, unsigned version)
    : m_bus(std::move(bus)), m_tokenFile(std::move(tokenFile)), m_portalOwner(std::move(portalOwner)),
      m_version(version), m_restoreToken(readRestoreToken(m_tokenFile))
{
}

// Besides closing the session, this drops the slots whose callbacks hold a pointer to this object,
// so none can run after it is gone.
PortalPointerInjector::~PortalPointerInjector()
{
    forgetSession();
}

void PortalPointerInjector::moveBy(int dx, int dy)
{
    // From Idle the move itself is not sent or queued: it only starts the request chain. Moves
    // made while the chain is under way, or after a refusal, are dropped as well.
    if (m_stage == Stage::Idle) {
        begin();
        return;
    }
    if (m_stage != Stage::Ready) {
        return;
    }
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, portalName, portalPath, remoteDesktop,
                                           "NotifyPointerMotion");
    if (r >= 0) {
        // The 0 is the number of entries in the options dictionary, which stays empty. A call of
        // moveBy(1, 0) thus sends the session path, no options, 1.0 and 0.0.
        r = sd_bus_message_append(call, "oa{sv}dd", m_session.c_str(), 0, static_cast<double>(dx),
                                  static_cast<double>(dy));
    }
    sd_bus_slot* slot = nullptr;
    if (r >= 0) {
        r = sd_bus_call_async(
            m_bus->get(), &slot, call,
            [](sd_bus_message* reply, void* self, sd_bus_error*) {
                static_cast<PortalPointerInjector*>(self)->motionReplied(reply);
                return 0;
            },
            this, 0);
    }
    // The queued call holds its own reference to the message, so ours is released whether or not
    // sending worked; a null message is accepted.
    sd_bus_message_unref(call);
    if (r < 0) {
        fail("moving the pointer failed: " + busError(nullptr, r));
        return;
    }
    // The nudge's two moves are 50 ms apart; should the first still be unanswered, only its check is lost.
    m_motionCall.reset(slot);
}

// The RemoteDesktop interface has no call that reports where the pointer is, so the answer is
// empty in every stage.
std::optional<PointerPosition> PortalPointerInjector::position()
{
    return std::nullopt;
}

// Absolute motion in this portal is relative to a screen-cast stream, and the sessions opened here
// have none, so the request is ignored.
void PortalPointerInjector::moveTo(PointerPosition) {}

void PortalPointerInjector::begin()
{
    if (m_stage != Stage::Idle) {
        return;
    }
    stepCreateSession();
}

// The count goes up before use and is not reset between sessions. From 0, CreateSession takes
// quivvo1 for its request and quivvo2 for the session, SelectDevices quivvo3 and Start quivvo4; a
// second session goes on with quivvo5.
std::string PortalPointerInjector::nextToken()
{
    // Request paths are ours alone (they hold our unique name), so a count keeps them apart.
    return "quivvo" + std::to_string(++m_tokenCount);
}

// Sends one step of the chain. The token must be the "handle_token" already put in the call,
// because the path listened on is derived from it. The caller keeps its reference to the call and
// releases it; on false, fail() has already run and the stage is Idle.
bool PortalPointerInjector::request(Stage stage, const char* method, sd_bus_message* call, const std::string& token)
{
    // The portal answers on the Request path it documents. Listening there before calling means no answer can
    // slip by before we hear it.
    m_requestPath = portal::requestPath(m_bus->get(), token);
    if (m_requestPath.empty()) {
        fail("no name on the session bus");
        return false;
    }
    sd_bus_slot* match = nullptr;
    // No sender is given to this match, so responded() has to compare the sender with
    // m_portalOwner itself.
    int r = sd_bus_match_signal_async(
        m_bus->get(), &match, nullptr, m_requestPath.c_str(), requestInterface, "Response",
        [](sd_bus_message* signal, void* self, sd_bus_error*) {
            static_cast<PortalPointerInjector*>(self)->responded(signal);
            return 0;
        },
        nullptr, this);
    if (r < 0) {
        fail(std::string("cannot listen for the portal's answer: ") + busError(nullptr, r));
        return false;
    }
    m_responseMatch.reset(match);
    sd_bus_slot* pending = nullptr;
    r = sd_bus_call_async(
        m_bus->get(), &pending, call,
        [](sd_bus_message* reply, void* self, sd_bus_error*) {
            static_cast<PortalPointerInjector*>(self)->replied(reply);
            return 0;
        },
        this, 0);
    if (r < 0) {
        fail(std::string(method) + " could not be sent: " + busError(nullptr, r));
        return false;
    }
    m_pendingCall.reset(pending);
    // Set after sending, so a failed step never appears to be under way. The reply cannot come in
    // between, since sd-bus runs callbacks when the connection is processed, not inside the
    // asynchronous call.
    m_stage = stage;
    return true;
}

void PortalPointerInjector::stepCreateSession()
{
    const std::string token = nextToken();
    const std::string sessionToken = nextToken();
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, portalName, portalPath, remoteDesktop, "CreateSession");
    // Each append runs only if the one before succeeded, so r keeps the first error for the
    // message below. The other two steps build their calls the same way.
    if (r >= 0 && (r = sd_bus_message_open_container(call, 'a', "{sv}")) >= 0 &&
        (r = appendString(call, "handle_token", token)) >= 0 &&
        (r = appendString(call, "session_handle_token", sessionToken)) >= 0) {
        r = sd_bus_message_close_container(call);
    }
    if (r < 0) {
        fail("CreateSession could not be built: " + busError(nullptr, r));
    } else {
        request(Stage::CreatingSession, "CreateSession", call, token);
    }
    sd_bus_message_unref(call);
}

void PortalPointerInjector::stepSelectDevices()
{
    const std::string token = nextToken();
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, portalName, portalPath, remoteDesktop, "SelectDevices");
    if (r >= 0 && (r = sd_bus_message_append(call, "o", m_session.c_str())) >= 0 &&
        (r = sd_bus_message_open_container(call, 'a', "{sv}")) >= 0 &&
        (r = appendString(call, "handle_token", token)) >= 0 && (r = appendUint(call, "types", pointerDevice)) >= 0) {
        // Keeping consent came with the interface's second version; older portals know no such options.
        if (m_version >= 2) {
            r = appendUint(call, "persist_mode", persistUntilRevoked);
            // Without a token the option is left out altogether, and the portal treats the request
            // as a first one.
            if (r >= 0 && !m_restoreToken.empty()) {
                r = appendString(call, "restore_token", m_restoreToken);
            }
        }
        if (r >= 0) {
            r = sd_bus_message_close_container(call);
        }
    }
    if (r < 0) {
        fail("SelectDevices could not be built: " + busError(nullptr, r));
    } else {
        request(Stage::SelectingDevices, "SelectDevices", call, token);
    }
    sd_bus_message_unref(call);
}

// The last step, at which the desktop may show its consent dialog. The method reply only names the
// Request object, so the user can take longer than the call's timeout: the decision comes later as
// a Response signal.
void PortalPointerInjector::stepStart()
{
    const std::string token = nextToken();
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, portalName, portalPath, remoteDesktop, "Start");
    // No parent window: the platform layer does not know the program's windows.
    if (r >= 0 && (r = sd_bus_message_append(call, "os", m_session.c_str(), "")) >= 0 &&
        (r = sd_bus_message_open_container(call, 'a', "{sv}")) >= 0 &&
        (r = appendString(call, "handle_token", token)) >= 0) {
        r = sd_bus_message_close_container(call);
    }
    if (r < 0) {
        fail("Start could not be built: " + busError(nullptr, r));
    } else {
        request(Stage::Starting, "Start", call, token);
    }
    sd_bus_message_unref(call);
}

// Handles the direct reply to a step's call, which carries the Request path and not the outcome.
// On success the stage stays as it is until responded() hears the Response; when that comes first,
// it drops m_pendingCall and this does not run for that step.
void PortalPointerInjector::replied(sd_bus_message* reply)
{
    m_pendingCall.reset();
    if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
        fail(stageName(m_stage) + " was refused: " + busError(error, EIO));
        return;
    }
    // Only the portal's current owner answers calls to its name; its signals alone are believed.
    if (const char* sender = sd_bus_message_get_sender(reply)) {
        // Taken afresh from each step's reply, so a portal that was restarted under another unique
        // name since create() is still recognised.
        m_portalOwner = sender;
    }
    const char* handle = nullptr;
    if (sd_bus_message_read(reply, "o", &handle) < 0) {
        fail(stageName(m_stage) + ": the portal's answer makes no sense");
        return;
    }
    if (m_requestPath != handle) {
        // Portals older than the predictable request path answer elsewhere: follow them there.
        m_requestPath = handle;
        sd_bus_slot* match = nullptr;
        const int r = sd_bus_match_signal_async(
            m_bus->get(), &match, nullptr, m_requestPath.c_str(), requestInterface, "Response",
            [](sd_bus_message* signal, void* self, sd_bus_error*) {
                static_cast<PortalPointerInjector*>(self)->responded(signal);
                return 0;
            },
            nullptr, this);
        if (r < 0) {
            fail(std::string("cannot listen for the portal's answer: ") + busError(nullptr, r));
            return;
        }
        // Replacing the slot also ends the match on the predicted path.
        m_responseMatch.reset(match);
    }
}

void PortalPointerInjector::responded(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    const char* path = sd_bus_message_get_path(signal);
    // A signal from another sender or for another request is ignored without touching any state,
    // so the wait for the real answer goes on.
    if (sender == nullptr || m_portalOwner != sender || path == nullptr || m_requestPath != path) {
        return;
    }
    // Kept aside because the next step's request() changes m_stage.
    const Stage stage = m_stage;
    // This has to happen before the switch: the next step stores its own match and call in the
    // same members, and a reset after it would cancel them.
    m_responseMatch.reset();
    // Answered either way; a reply still on its way would only point at the next step's request.
    m_pendingCall.reset();
    std::uint32_t response = 0;
    if (sd_bus_message_read(signal, "u", &response) < 0) {
        fail(stageName(stage) + ": the portal's answer makes no sense");
        return;
    }
    if (response != 0) {
        // 1: the user said no; 2: the dialog went some other way. Either way there is no consent, and asking
        // again at every nudge would only pester.
        forgetSession();
        // Nothing leads out of Declined: begin() acts only on Idle, moveBy() only on Idle or
        // Ready. It takes a new object to ask again.
        m_stage = Stage::Declined;
        logLine(LogLevel::Warning,
                "the user declined the desktop portal's request to move the pointer; quivvoPad will not move it");
        return;
    }
    std::string text;
    std::uint32_t devices = 0;
    switch (stage) {
    case Stage::CreatingSession: {
        // The path is checked because it is next used as a match path and as an object path
        // argument in later calls.
        if (readResults(signal, "session_handle", &text, nullptr, nullptr) < 0 || text.empty() ||
            !sd_bus_object_path_is_valid(text.c_str())) {
            fail("opening a session: the portal named no session");
            return;
        }
        // From here on forgetSession() has a session to close, so a failure in any later step also
        // ends it at the portal.
        m_session = text;
        sd_bus_slot* match = nullptr;
        const int r = sd_bus_match_signal_async(
            m_bus->get(), &match, m_portalOwner.c_str(), m_session.c_str(), sessionInterface, "Closed",
            [](sd_bus_message* closed, void* self, sd_bus_error*) {
                static_cast<PortalPointerInjector*>(self)->sessionClosed(closed);
                return 0;
            },
            nullptr, this);
        if (r < 0) {
            fail(std::string("cannot listen for the session's end: ") + busError(nullptr, r));
            return;
        }
        m_closedMatch.reset(match);
        stepSelectDevices();
        break;
    }
    // For this step the zero response code is all that is needed; no results are read.
    case Stage::SelectingDevices:
        stepStart();
        break;
    case Stage::Starting:
        if (readResults(signal, "restore_token", &text, "devices", &devices) < 0) {
            fail("starting the session: the portal's answer makes no sense");
            return;
        }
        // Other bits may be set as well: a mask of 3 gives 3 & 2 = 2 and passes, a mask of 1 gives
        // 0 and fails.
        if ((devices & pointerDevice) == 0) {
            fail("the portal started a session without the pointer");
            return;
        }
        // The portal may hand out a new token at each start, and the newest is the one to offer
        // next time. An empty or unchanged one leaves the stored token and its file alone.
        if (!text.empty() && text != m_restoreToken) {
            saveRestoreToken(text);
        }
        // Lets a failure seen before this success be logged again if it returns.
        m_lastFailure.clear();
        m_stage = Stage::Ready;
        break;
    default:
        break;
    }
}

void PortalPointerInjector::sessionClosed(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    if (sender == nullptr || m_portalOwner != sender || m_stage == Stage::Declined) {
        return;
    }
    // The desktop ended the session (the user revoked it, say): the next nudge opens a new one, and the
    // restore token spares the user the question if the consent still holds.
    m_closedMatch.reset();
    m_responseMatch.reset();
    m_pendingCall.reset();
    m_motionCall.reset();
    // Cleared without closeSession(), unlike in forgetSession(), since the portal has already
    // ended this session.
    m_session.clear();
    m_stage = Stage::Idle;
}

// A successful reply needs no action. An error gives up the whole session through fail(), so the
// next moveBy() opens a new one.
void PortalPointerInjector::motionReplied(sd_bus_message* reply)
{
    m_motionCall.reset();
    if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
        fail("moving the pointer failed: " + busError(error, EIO));
    }
}

// The common end of failed steps: closes what is open and returns to Idle, from which the next
// moveBy() tries again. Only the latest reason is remembered, so A, A, B, A is logged as A, B, A.
void PortalPointerInjector::fail(const std::string& why)
{
    // A lasting fault would otherwise repeat at every nudge.
    if (why != m_lastFailure) {
        logLine(LogLevel::Warning, "desktop portal: " + why);
        m_lastFailure = why;
    }
    forgetSession();
    m_stage = Stage::Idle;
}

// Leaves m_stage alone, so a caller that lives on has to set the stage itself: fail() sets Idle, a
// refusal Declined. It may be called with no session, in which case it just drops the slots.
void PortalPointerInjector::forgetSession()
{
    m_responseMatch.reset();
    m_pendingCall.reset();
    m_motionCall.reset();
    m_closedMatch.reset();
    if (m_session.empty()) {
        return;
    }
    portal::closeSession(m_bus->get(), m_session);
    m_session.clear();
}

void PortalPointerInjector::saveRestoreToken(const std::string& token)
{
    // Set before any file work, so a new session in this run uses the new token even when the file
    // cannot be written.
    m_restoreToken = token;
    if (m_tokenFile.empty()) {
        return;
    }
    // Written aside and renamed over the old one, so a crash leaves either token whole; 0600 because the
    // token stands for the user's consent.
    const std::filesystem::path file(m_tokenFile);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The temporary file lies in the same directory as the final one, because rename() replaces a
    // file in one step only within a file system. mkostemp() overwrites the six X characters in
    // this string, which then holds the real name.
    std::string temporary = m_tokenFile + ".XXXXXX";
    int fd = -1;
    if (!error) {
        fd = mkostemp(temporary.data(), O_CLOEXEC);
    }
    std::string why;
    if (error) {
        why = error.message();
    } else if (fd < 0) {
        why = std::strerror(errno);
    } else {
        const std::string line = token + "\n";
        // The chain stops at the first failure, and a short write counts as one. fsync() comes
        // before the rename so that the final name does not come to refer to data that has not
        // reached the disk.
        const bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                             write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
        // close() runs even after a failed write and may change errno, so the write's error is
        // saved first.
        const int savedErrno = errno;
        const bool closed = close(fd) == 0;
        if (!written || !closed || std::rename(temporary.c_str(), m_tokenFile.c_str()) != 0) {
            // The reason is taken before unlink(), which may change errno too. Removing the
            // temporary file leaves the earlier token file as it was.
            why = std::strerror(written ? errno : savedErrno);
            unlink(temporary.c_str());
        }
    }
    if (!why.empty()) {
        logLine(LogLevel::Warning, "the desktop portal's consent could not be kept in " + m_tokenFile + " (" + why +
                                       "); it will be asked for again at the next start");
    }
}

} // namespace quivvo::platform

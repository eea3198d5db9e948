#pragma once

#include "ControlRequest.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace quivvo {

/** What the program was started to do, read from its arguments. */
struct CommandLine {
    enum class Action {
        Run,        ///< no command: start, or show the instance that runs already
        Help,       ///< --help
        Version,    ///< --version
        Send,       ///< a command for the running instance
        UsageError, ///< arguments that make no sense; error says why
    };
    Action action = Action::Run;
    /** Send: the request, except for --pause-until, whose end is only known once the clock is read. */
    ControlRequest request;
    /** --pause-until: the time of day. */
    std::optional<QTime> pauseUntilClock;
    /** --status --json */
    bool json = false;
    QString error;
};

/**
 * Reads the arguments after the program's name. Options of two dashes are the program's: one command at most,
 * "--json" only beside "--status"; arguments of one dash are left to Qt ("-platform xcb"), as before, except
 * where an option of ours takes a value: the word after "--pause-until", and the word after "--pause" unless it
 * begins with two dashes, is that option's value whatever it begins with, so that "--pause -30m" is a wrong
 * duration, not a pause until resumed.
 */
CommandLine parseCommandLine(const QStringList& arguments);

/**
 * The request a Send command sends at @p now: for "--pause-until" with its end, the next time the clocks of the
 * system's zone show the time of day. Empty, with the reason in @p why, when that moment cannot be computed: the
 * zone the system names (TZ) is one the time-zone database does not have.
 */
std::optional<ControlRequest> requestToSend(const CommandLine& command, const QDateTime& now, QString* why);

/** The text of --help, GNU style. */
QString usageText();

/** The text of --version. */
QString versionText();

} // namespace quivvo

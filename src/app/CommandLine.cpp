#include "CommandLine.h"

#include "common/WallClock.h"

namespace quivvo {

namespace {

// Starts from a fresh CommandLine, so a command or request already read from earlier arguments
// does not reach the caller beside the error.
CommandLine usageError(const QString& why)
{
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = why;
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine result;
    bool haveCommand = false;
    bool json = false;
    const auto command = [&](CommandLine::Action action, ControlRequest::Kind kind = ControlRequest::Kind::Show) {
        if (haveCommand) {
            return false;
        }
        haveCommand = true;
        result.action = action;
        result.request.kind = kind;
        return true;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            // One dash is Qt's ("-platform xcb", "-style fusion"); a bare word belongs to no option of ours.
            if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
                continue;
            }
            if (i > 0 && arguments[i - 1].startsWith(QLatin1Char('-')) &&
                !arguments[i - 1].startsWith(QLatin1String("--"))) {
                continue; // the value of a Qt option
            }
            return usageError(QStringLiteral("unexpected argument '%1'").arg(argument));
        }
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const bool hasValue = argument.contains(QLatin1Char('='));
        const QString value = argument.section(QLatin1Char('='), 1);
        const auto noValue = [&] {
            return !hasValue;
        };
        bool accepted = true;
        if (name == QLatin1String("--help") && noValue()) {
            accepted = command(CommandLine::Action::Help);
        } else if (name == QLatin1String("--version") && noValue()) {
            accepted = command(CommandLine::Action::Version);
        } else if (name == QLatin1String("--status") && noValue()) {
            accepted = command(CommandLine::Action::Send, ControlRequest::Kind::Status);
        } else if (name == QLatin1String("--json") && noValue()) {
            json = true;
        } else if (name == QLatin1String("--show") && noValue()) {
            accepted = command(CommandLine::Action::Send, ControlRequest::Kind::Show);
        } else if (name == QLatin1String("--resume") && noValue()) {
            accepted = command(CommandLine::Action::Send, ControlRequest::Kind::Resume);
        } else if (name == QLatin1String("--toggle") && noValue()) {
            accepted = command(CommandLine::Action::Send, ControlRequest::Kind::Toggle);
        } else if (name == QLatin1String("--quit") && noValue()) {
            accepted = command(CommandLine::Action::Send, ControlRequest::Kind::Quit);
        } else if (name == QLatin1String("--pause")) {
            accepted = command(CommandLine::Action::Send, ControlRequest::Kind::Pause);
            // The duration is optional: "--pause=30m", or "--pause 30m" when the next word is no option of ours.
            // A word of one dash is its value too, and refused as a duration: "--pause -30m" must not pause for
            // ever.
            QString duration = value;
            bool given = hasValue;
            if (!hasValue && i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"))) {
                duration = arguments[++i];
                given = true;
            }
            if (accepted && given) {
                QString why;
                const auto ms = parseDuration(duration, &why);
                if (!ms) {
                    return usageError(QStringLiteral("invalid duration '%1': %2").arg(duration, why));
                }
                result.request.durationMs = ms;
            }
        } else if (name == QLatin1String("--pause-until")) {
            accepted = command(CommandLine::Action::Send, ControlRequest::Kind::PauseUntil);
            QString clock = value;
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    return usageError(QStringLiteral("--pause-until needs a time of day, HH:MM"));
                }
                clock = arguments[++i];
            }
            if (accepted) {
                QString why;
                result.pauseUntilClock = parseClockTime(clock, &why);
                if (!result.pauseUntilClock) {
                    return usageError(QStringLiteral("invalid time of day '%1': %2").arg(clock, why));
                }
            }
        } else if (hasValue) {
            return usageError(QStringLiteral("option '%1' takes no value").arg(name));
        } else {
            return usageError(QStringLiteral("unknown option '%1'").arg(argument));
        }
        if (!accepted) {
            return usageError(QStringLiteral("one command at a time ('%1' comes after another)").arg(name));
        }
    }
    if (json && !(result.action == CommandLine::Action::Send && result.request.kind == ControlRequest::Kind::Status)) {
        return usageError(QStringLiteral("--json goes with --status only"));
    }
    result.json = json;
    return result;
}

std::optional<ControlRequest> requestToSend(const CommandLine& command, const QDateTime& now, QString* why)
{
    ControlRequest request = command.request;
    if (command.pauseUntilClock) {
        QString zoneName;
        const std::optional<QTimeZone> zone = systemZone(&zoneName);
        if (!zone) {
            if (why != nullptr) {
                *why = QStringLiteral("cannot tell when %1 comes: the time zone '%2' is unknown (set TZ to a zone such "
                                      "as Europe/Berlin, or unset it)")
                           .arg(command.pauseUntilClock->toString(QStringLiteral("HH:mm")), zoneName);
            }
            return std::nullopt;
        }
        request.until = nextOccurrence(*command.pauseUntilClock, now, *zone);
        if (!request.until->isValid() || encodeRequest(request).isEmpty()) {
            if (why != nullptr) {
                *why =
                    QStringLiteral("cannot tell when %1 comes in the time zone '%2'")
                        .arg(command.pauseUntilClock->toString(QStringLiteral("HH:mm")), QString::fromUtf8(zone->id()));
            }
            return std::nullopt;
        }
    }
    return request;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: quivvoPad [OPTION]\n"
        "Keeps the computer from seeing you as idle: moves the pointer a few pixels and back every few minutes.\n"
        "Without an option it starts, or shows the window of the quivvoPad that runs already.\n"
        "\n"
        "Commands for the quivvoPad that runs in this session:\n"
        "  --status [--json]       print whether it is active or paused (one line, or one JSON object)\n"
        "  --pause [DURATION]      pause for DURATION (90s, 30m, 2h, 1h30m; at most 7 days),\n"
        "                          or until resumed when no DURATION follows; the word after\n"
        "                          --pause is its DURATION unless it begins with \"--\"\n"
        "  --pause-until HH:MM     pause until that time of day comes next (within 24 hours),\n"
        "                          in the time zone of the system (TZ)\n"
        "  --resume                resume a pause\n"
        "  --toggle                pause until resumed, or resume\n"
        "  --show                  show its window\n"
        "  --quit                  end it, as \"Quit\" does\n"
        "\n"
        "  --help                  display this help and exit\n"
        "  --version               output version information and exit\n"
        "\n"
        "--status --json prints one JSON object. Scripts read \"state\", \"rule\" and \"until\"\n"
        "(when what holds quivvoPad back ends, ISO 8601, or null); \"reason\" is for people and\n"
        "follows the language. \"minutes\" is the interval in use, \"storedMinutes\" the one\n"
        "of the settings, which applies from the next start.\n"
        "\n"
        "Exit status: 0 done (for --status: active), 1 paused (for --status) or refused\n"
        "(also a time that cannot be computed), 2 no quivvoPad runs in this session,\n"
        "3 the quivvoPad of this session did not answer, 64 wrong usage.\n");
}

QString versionText()
{
    // QStringLiteral builds its data at compile time, so QUIVVO_VERSION has to expand to a string
    // literal.
    return QStringLiteral("quivvoPad %1\n").arg(QStringLiteral(QUIVVO_VERSION));
}

} // namespace quivvo

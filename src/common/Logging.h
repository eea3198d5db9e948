#pragma once

#include <QLoggingCategory>

namespace quivvo {

// The program's log, by area. Information and warnings go to standard error as "quivvoPad: <message>"; debug
// messages are off unless turned on, e.g. QT_LOGGING_RULES="quivvo.activity.debug=true" for a line per sample.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // quivvo.platform: the desktop's services, as the platform layer found them
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // quivvo.app: start-up, the single-instance channel
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // quivvo.settings: the settings file
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)   // quivvo.update: the update check
Q_DECLARE_LOGGING_CATEGORY(lcActivity) // quivvo.activity: samples of the idle time, movements of the pointer

/**
 * Sends the program's categories to standard error through the platform layer's writer, and the platform
 * layer's own messages into quivvo.platform, so that one rule set governs both. Messages of other categories
 * (Qt's own) keep the handler they had. Called once, first thing in the program.
 */
void installLogging();

} // namespace quivvo

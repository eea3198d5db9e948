/*
 * Joins Qt's logging and the platform layer's into one stream on standard error. A platform line
 * enters through the sink, becomes an lcPlatform message, passes the category filter and reaches
 * handleMessage, which writes it out. Messages of foreign categories go to the handler kept in
 * previousHandler.
 */
#include "Logging.h"

#include "platform/Log.h"

#include <cstring>
#include <QByteArray>
#include <QString>

namespace quivvo {

Q_LOGGING_CATEGORY(lcPlatform, "quivvo.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "quivvo.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "quivvo.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "quivvo.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcActivity, "quivvo.activity", QtInfoMsg)

namespace {

QtMessageHandler previousHandler = nullptr;

bool isOurs(const QMessageLogContext& context)
{
    return context.category != nullptr && std::strncmp(context.category, "quivvo.", 7) == 0;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!isOurs(context)) {
        if (previousHandler != nullptr) {
            previousHandler(type, context, message);
        }
        return;
    }
    const QByteArray text = message.toUtf8();
    const auto level = type == QtDebugMsg || type == QtInfoMsg ? platform::LogLevel::Info : platform::LogLevel::Warning;
    // Not logLine: that would hand the line back to the sink set below, which logs through this
    // handler again.
    platform::standardErrorSink(level, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

} // namespace

void installLogging()
{
    // Must run once: a second call would store handleMessage as its own predecessor, and foreign
    // messages would recurse.
    previousHandler = qInstallMessageHandler(handleMessage);
    platform::setLogSink([](platform::LogLevel level, std::string_view line) {
        const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        if (level == platform::LogLevel::Warning) {
            qCWarning(lcPlatform).noquote() << text;
        } else {
            qCInfo(lcPlatform).noquote() << text;
        }
    });
}

} // namespace quivvo

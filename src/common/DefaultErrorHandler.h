#pragma once

#include <exception>
#include <functional>
#include <QApplication>
#include <QString>
#include <utility>

namespace quivvo {

/** The application's title: the executable's file name up to its first dot. */
QString applicationTitle();

/** The message as the error box shows it: a full stop is added when the last character sorts above ".". */
QString errorTextForDisplay(const QString& message);

/** The message of the innermost error that carries one. */
QString errorMessage(const std::exception& error);

/** Shows an error the way every unhandled error is shown: error icon, OK button, the application's title. */
void showDefaultError(const QString& message);

/**
 * Runs an event handler; an error escaping it is shown by the default error handler and the program carries
 * on. Every handler of ours runs through this, so no exception ever unwinds through Qt's event dispatch.
 */
template <typename Handler> void runHandler(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showDefaultError(errorMessage(error));
    }
}

/** Connects a signal to an event handler of the receiver's that runs through runHandler. */
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { runHandler([receiver, handler] { (receiver->*handler)(); }); });
}

/** QApplication whose event delivery shows an escaping error instead of ending the program. */
class QuivvoApplication final : public QApplication {
public:
    QuivvoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace quivvo

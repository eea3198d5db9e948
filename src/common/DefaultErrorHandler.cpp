#include "DefaultErrorHandler.h"

#include "FocusFrame.h"
#include "QuivvoError.h"

#include <QFileInfo>
#include <QMessageBox>

namespace quivvo {

QString applicationTitle()
{
    const QString fileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return fileName.section(QLatin1Char('.'), 0, 0);
}

QString errorTextForDisplay(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

QString errorMessage(const std::exception& error)
{
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        const QString innerMessage = errorMessage(inner);
        if (!innerMessage.isEmpty()) {
            return innerMessage;
        }
    } catch (...) {
    }
    if (const auto* ours = dynamic_cast<const QuivvoError*>(&error)) {
        return ours->message();
    }
    // The platform layer's texts are UTF-8 on every system, the standard library's plain ASCII; the local code
    // page of a Windows system is neither.
    return QString::fromUtf8(error.what());
}

void showDefaultError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorTextForDisplay(message), QMessageBox::Ok);
    KeyboardFocusFrame::addToButtonsOf(&box);
    box.exec();
}

QuivvoApplication::QuivvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuivvoApplication::notify(QObject* receiver, QEvent* event)
{
    // A backstop for handlers that are not ours; our own handlers catch their errors themselves.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showDefaultError(errorMessage(error));
        return false;
    }
}

} // namespace quivvo

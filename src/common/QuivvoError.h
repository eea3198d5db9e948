#pragma once

#include <exception>
#include <QByteArray>
#include <QString>

namespace quivvo {

/** An error whose message is shown to the user as it stands (the default error handler adds the full stop). */
class QuivvoError : public std::exception {
public:
    explicit QuivvoError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace quivvo

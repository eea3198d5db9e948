#pragma once

#include "settings/SettingsTable.h"

#include <csignal>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

namespace quivvo::test {

/** The store's place below a roaming folder. */
inline const QString relativeIniPath = QLatin1String(platform::programFolder) + QLatin1Char('/') + settings::fileName;

/** A roaming application-data folder of one test's own, gone with the test. */
class Profile {
public:
    Profile() { QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString())); }

    QString roaming() const { return m_dir.path(); }
    QString storeFolder() const { return m_dir.path() + QLatin1Char('/') + QLatin1String(platform::programFolder); }
    QString iniPath() const { return m_dir.path() + QLatin1Char('/') + relativeIniPath; }
    auto roamingFolder() const
    {
        return [path = m_dir.path()] {
            return path;
        };
    }

    /** Puts a file in the store's place, as another program or an earlier run left it. */
    void seed(const QByteArray& bytes) const
    {
        QVERIFY(QDir().mkpath(storeFolder()));
        writeBytes(iniPath(), bytes);
    }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return QByteArray();
        }
        return file.readAll();
    }

    /** Everything in the store's folder, hidden temporary files included. */
    QStringList storeFolderEntries() const
    {
        return QDir(storeFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_dir;
};

/**
 * While alive, no file of this process may grow past zero bytes. Unlike file permissions this holds for root
 * too, so a write fails for real; the signal the kernel would send instead is ignored for the while.
 */
class NoFileGrowth {
public:
    NoFileGrowth()
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0) {
            return;
        }
        const rlimit none{0, m_previous.rlim_max};
        m_active = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoFileGrowth()
    {
        if (m_active) {
            setrlimit(RLIMIT_FSIZE, &m_previous);
        }
        std::signal(SIGXFSZ, m_previousHandler);
    }
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace quivvo::test

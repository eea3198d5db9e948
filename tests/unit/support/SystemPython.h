#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

/**
 * The first of the Pythons on the PATH and the system's own (/usr/bin/python3, where Debian installs its python3-*
 * packages) that runs @p statement, or "" when none does. @p firstTheSystems asks the system's own first.
 */
inline QString pythonThatRuns(const QString& statement, bool firstTheSystems = false)
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString system = QStringLiteral("/usr/bin/python3");
    for (const QString& candidate : firstTheSystems ? QStringList{system, onPath} : QStringList{onPath, system}) {
        if (candidate.isEmpty()) {
            continue;
        }
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), statement});
        if (probe.waitForFinished(30'000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            return candidate;
        }
    }
    return {};
}

// A process that uses the settings store the way the program does, for the fault tests to break:
//
//   settings_writer loop <config home> [--clean-stale]
//       writes image 1, 2, 3, ... of the file for ever (one write each: Style = "image <n> " and n times "x",
//       so images differ in length); the killer stops it at random moments. --clean-stale removes the stale
//       temporary files of earlier, killed writers before each write, as the store does once it calls
//       removeStaleTemporaryFiles().
//   settings_writer write <config home> <key> <value>
//       one write of Settings/<key>; on failure prints "error: <message>" and exits 3. Either way it then prints
//       "memory: <value read back>", what the running program would go on using.
//   settings_writer start <config home>
//       what the start-up sequence reads: the five settings of the file, "<Name>=<value>" a line, or
//       "error: <message>" and exit 3 when the store cannot be used.

#include "common/QuivvoError.h"
#include "settings/IniStore.h"
#include "settings/SettingsTable.h"
#include "settings/StaleTemporaryFiles.h"

#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QString>

namespace {

using quivvo::IniStore;
using quivvo::QuivvoError;

const QString settings = QStringLiteral("Settings");

IniStore storeBelow(const char* configHome)
{
    const QString folder = QString::fromLocal8Bit(configHome);
    return IniStore([folder] { return folder; }, QLatin1String(quivvo::platform::programFolder) + QLatin1Char('/') + quivvo::settings::fileName);
}

int usage()
{
    std::fprintf(stderr, "usage: settings_writer loop <config home> [--clean-stale]\n"
                         "       settings_writer write <config home> <key> <value>\n"
                         "       settings_writer start <config home>\n");
    return 2;
}

int loop(IniStore& store, bool cleanStale)
{
    for (int image = 1;; ++image) {
        if (cleanStale) {
            quivvo::removeStaleTemporaryFiles(store.filePath(), std::chrono::seconds(2));
        }
        store.writeString(settings, QStringLiteral("Style"),
                          QStringLiteral("image %1 ").arg(image) + QString(image % 3000, QLatin1Char('x')));
    }
}

int writeOnce(IniStore& store, const QString& key, const QString& value)
{
    int status = 0;
    try {
        store.writeString(settings, key, value);
    } catch (const QuivvoError& error) {
        std::printf("error: %s\n", error.what());
        status = 3;
    }
    try {
        std::printf("memory: %s\n", qPrintable(store.readString(settings, key, QStringLiteral("(missing)"))));
    } catch (const QuivvoError& error) {
        std::printf("memory: none, the store cannot be used: %s\n", error.what());
    }
    return status;
}

int start(IniStore& store)
{
    // The defaults of the data module's properties.
    try {
        std::printf("Minutes=%d\n", store.readInteger(settings, QStringLiteral("Minutes"), 5));
        std::printf("Pixels=%d\n", store.readInteger(settings, QStringLiteral("Pixels"), 10));
        std::printf("StartUpMinimized=%d\n", store.readBool(settings, QStringLiteral("StartUpMinimized"), false));
        std::printf("StealthMode=%d\n", store.readBool(settings, QStringLiteral("StealthMode"), false));
        std::printf("Style=%s\n", qPrintable(store.readString(settings, QStringLiteral("Style"), "Windows")));
    } catch (const QuivvoError& error) {
        std::printf("error: %s\n", error.what());
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        return usage();
    }
    IniStore store = storeBelow(argv[2]);
    if (std::strcmp(argv[1], "loop") == 0 && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "--clean-stale") == 0))) {
        return loop(store, argc == 4);
    }
    if (std::strcmp(argv[1], "write") == 0 && argc == 5) {
        return writeOnce(store, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    if (std::strcmp(argv[1], "start") == 0 && argc == 3) {
        return start(store);
    }
    return usage();
}

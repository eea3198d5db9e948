#include "StaleTemporaryFiles.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quivvo {

namespace {

// A suffix that is a word in one letter case ("backup", "BACKUP") is more likely a copy the user made; a random
// suffix looks like that only about once in a hundred saves, too few strays to matter.
bool looksLikeAWord(const QString& suffix)
{
    const auto allOf = [&suffix](auto predicate) {
        return std::all_of(suffix.cbegin(), suffix.cend(), predicate);
    };
    return allOf([](QChar c) { return c >= u'a' && c <= u'z'; }) ||
           allOf([](QChar c) { return c >= u'A' && c <= u'Z'; });
}

} // namespace

int removeStaleTemporaryFiles(const QString& filePath, std::chrono::seconds minimumAge)
{
    const QFileInfo target(filePath);
    const QDir folder = target.absoluteDir();
    // Exactly the save's own names: the file name, a dot and six characters of a mkstemp-style suffix.
    const QRegularExpression ownName(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    int removed = 0;
    const QStringList candidates =
        folder.entryList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        if (!ownName.match(name).hasMatch() || looksLikeAWord(name.right(6))) {
            continue;
        }
        const QFileInfo candidate(folder.filePath(name));
        // A link is never one of ours, whatever it is called: deleting it could reach past the folder.
        if (candidate.isSymLink() || !candidate.isFile() || candidate.lastModified().toUTC() > oldest) {
            continue;
        }
        if (QFile::remove(candidate.filePath())) {
            ++removed;
        }
    }
    return removed;
}

} // namespace quivvo

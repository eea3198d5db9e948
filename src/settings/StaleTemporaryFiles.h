#pragma once

#include <chrono>
#include <QString>

namespace quivvo {

/**
 * Deletes the temporary files a settings write left beside @p filePath when its process died between creating
 * and renaming one: files named "<file name>.XXXXXX" (six letters or digits, the pattern the atomic save uses),
 * regular files only, not a word in one letter case such as "backup", last changed more than @p minimumAge ago, so that
 * a write another instance is making at this moment keeps its file. Nothing else in the folder is touched. Returns how
 * many were deleted; a file that cannot be deleted is left for the next time, since the write that follows matters more
 * than the clean-up.
 */
int removeStaleTemporaryFiles(const QString& filePath, std::chrono::seconds minimumAge = std::chrono::seconds(10));

} // namespace quivvo

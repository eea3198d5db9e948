// The maker's addresses, in a unit of their own, so that a build that points them elsewhere (QUIVVO_UPDATE_URL,
// QUIVVO_WEBSITE_URL) recompiles this unit only.

#include "uUpdate.h"

namespace quivvo {

const QString UpdateDocumentURL = QStringLiteral(QUIVVO_UPDATE_URL);
const QString WebSiteURL = QStringLiteral(QUIVVO_WEBSITE_URL);

} // namespace quivvo

// The maker's addresses, in a unit of their own: a build for the end-to-end tests links another definition of
// them (pointing at a local server) ahead of the library, and this one is then never pulled in.

#include "uUpdate.h"

namespace quivvo {

const QString UpdateDocumentURL = QStringLiteral(QUIVVO_UPDATE_URL);
const QString WebSiteURL = QStringLiteral(QUIVVO_WEBSITE_URL);

} // namespace quivvo

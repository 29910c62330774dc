/*
 * Binds the shared table page to the echo-sounder dialog and table section.
 */
#include "DealDepthPage.h"

CDealDepthPage::CDealDepthPage() : CDealTablePage(IDD, kSounderTableSection, FALSE) {}

/*
 * Passes the waterline dialog template and table section to CDealTablePage.
 */
#include "DealWaterPage.h"

CDealWaterPage::CDealWaterPage() : CDealTablePage(IDD, kWaterlineTableSection, TRUE) {}

// TDocument: the automatic filling of the album from the wizard's page plans.
#include "album/document/document.h"
#include "album/filling/auto_fill.h"
#include "album/filling/auto_fill_old.h"

namespace album {

void TDocument::AutoFillPages(const TAutoFillOptions& options) { TAutoFill(*this, options).Run(); }

void TDocument::AutoFillPagesOld(const TAutoFillOptions& options) {
  TAutoFillOld(*this, options).Run();
}

}  // namespace album

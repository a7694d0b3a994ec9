#pragma once

#include "editor/composition/plan_pages.h"

namespace editor {

// The older wizard's body plans: pageCount plans, the photos in list order, each page near the
// running average and the last page taking what is left. Pages after the photos run out stay
// empty. The records carry only the path and the turn.
TPagePlans PlanPagesOld(const TChosenPhotos& photos, int pageCount);

// The older wizard's single cover plan: every cover photo in the order of adding.
TPagePlans PlanCoverOld(const TChosenPhotos& coverPhotos);

}  // namespace editor

#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "album/filling/pag.h"
#include "editor/composition/composition_counts.h"

namespace editor {

using TPagePlans = std::vector<std::unique_ptr<album::TPag>>;

class TPlanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Distributes the chosen photos over pageCount pages, one plan per editable logical page in
// list order; an empty plan after a plan is the free facing page of a spread-wide photo.
// Featured photos get a page of their own and move in the list to where they are placed.
// spread tells whether the first page after the cover is a double page. Raises TPlanError when
// the featured slots leave no page for the other photos.
TPagePlans PlanPages(TChosenPhotos& photos, int pageCount, bool spread);

// The record a plan holds for a photo; both of its files are the photo's path until the layout
// pass points the first at a preview copy.
std::unique_ptr<album::Timapag> NewImapag(const TChosenPhoto& photo);

}  // namespace editor

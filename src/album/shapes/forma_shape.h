#pragma once

#include "engine/metafile/dtp_exposed_metafile.h"

namespace album {

// A vector shape of the resources (a metafile in the user's colours) on a page.
class TFormaShape : public engine::TdtpExposedMetafile {
 public:
  static constexpr const char* kClassName = "TFormaShape";

  const char* ClassName() const override { return kClassName; }
};

}  // namespace album

#pragma once

#include "engine/resources/dtp_resource.h"

namespace engine {

// Holds a resource's access lock for a scope, also when the scope is left by an exception.
class TResourceAccess {
 public:
  explicit TResourceAccess(TdtpResource& resource) : FResource(resource) {
    FResource.BeginAccess();
  }
  ~TResourceAccess() { FResource.EndAccess(); }
  TResourceAccess(const TResourceAccess&) = delete;
  TResourceAccess& operator=(const TResourceAccess&) = delete;

 private:
  TdtpResource& FResource;
};

}  // namespace engine

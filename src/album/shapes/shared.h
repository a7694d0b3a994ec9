#pragma once

#include <memory>

#include "engine/shapes/dtp_shape.h"

namespace album {

class TStateTemplates;

// What every content shape of an album answers, whatever engine class it derives from.
class IShared {
 public:
  virtual ~IShared() = default;

  // True while the shape shows no content of the user's.
  virtual bool GetEmpty() const = 0;
  virtual void ClearContent() = 0;
  // Lets go of the working file the shape shows, so that it can be deleted with its last user.
  virtual void ReleaseFile() = 0;
  virtual bool GetFixedContent() const = 0;
  virtual void SetFixedContent(bool value) = 0;
  virtual bool GetFixedParams() const = 0;
  virtual void SetFixedParams(bool value) = 0;
  // The shape's content for a template change; nullptr when it has none to keep.
  virtual std::unique_ptr<TStateTemplates> GetStateTemplates(bool all) = 0;
  // An empty shape of the same kind; nullptr for kinds that have none.
  virtual std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() = 0;
};

// The shape's shared interface; nullptr for engine shapes.
inline IShared* SharedOf(engine::TdtpShape* shape) { return dynamic_cast<IShared*>(shape); }

}  // namespace album

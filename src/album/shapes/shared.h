#pragma once

#include <memory>
#include <string>

#include "engine/shapes/dtp_shape.h"

namespace album {

class TStateTemplates;

// What every content shape of an album answers, whatever engine class it derives from, so that
// pages, property frames and persistence reach the shared properties without knowing the class.
class IShared {
 public:
  virtual ~IShared() = default;

  virtual bool GetShadowEnabled() const = 0;
  virtual void SetShadowEnabled(bool value) = 0;
  // The content is scaled to exactly the shape's box.
  virtual bool GetStretchShape() const = 0;
  virtual void SetStretchShape(bool value) = 0;
  virtual bool GetAlwaysPrint() const = 0;
  virtual void SetAlwaysPrint(bool value) = 0;
  // The content's file; empty for kinds without one.
  virtual std::string GetFileName() const = 0;
  virtual void SetFileName(const std::string& name) = 0;
  // True while the shape shows no content of the user's.
  virtual bool GetEmpty() const = 0;
  virtual void SetEmpty(bool value) = 0;
  virtual void ClearContent() = 0;
  // Lets go of the working file the shape shows, so that it can be deleted with its last user.
  virtual void ReleaseFile() = 0;
  // A shape with fixed content refuses to swap it.
  virtual bool GetFixedContent() const = 0;
  virtual void SetFixedContent(bool value) = 0;
  // The geometry is locked: no move, resize or rotation.
  virtual bool GetFixedParams() const = 0;
  virtual void SetFixedParams(bool value) = 0;
  // The shape's content as a state the caller owns; nullptr when it has none to keep.
  virtual std::unique_ptr<TStateTemplates> GetStateTemplates(bool full) = 0;
  virtual bool CanSwapContent(engine::TdtpShape* other) = 0;
  virtual void SwapContent(engine::TdtpShape* other) = 0;
  // An empty shape of the same kind; nullptr for kinds that have none.
  virtual std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() = 0;
};

// The shape's shared interface; nullptr for engine shapes.
inline IShared* SharedOf(engine::TdtpShape* shape) { return dynamic_cast<IShared*>(shape); }

}  // namespace album

/*
 * Adapts the shapes of a wrap-around cover when its width changes. ResizeCover sets the new bounds
 * and passes the width ratio to ResizeShapes, which works the former size back from the ratio and
 * the current bounds, so the bounds must be set first. Each shape that is not a background is then
 * shifted, scaled or stretched according to its kind, angle and position.
 */
#include "album/document/double_tapa.h"

#include <cmath>
#include <optional>
#include <vector>

#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/shapes/background.h"
#include "album/shapes/memo_shape.h"

namespace album {
namespace {

// Degrees to radians as the cover's layout has always converted them.
constexpr long double kDegreesPerRadian = 57.3L;

// Bounds are worked out in double and narrowed to float only when they are handed to the shape.
struct TBox {
  double Left, Top, Width, Height;
};

bool FollowsWidth(const engine::TdtpShape& shape) {
  if (const auto* frame = dynamic_cast<const TBitmapShape*>(&shape)) return frame->VarDocWidth();
  if (const auto* memo = dynamic_cast<const TMemoShape*>(&shape)) return memo->VarDocwidth();
  return false;
}

// The angle is compared exactly: a memo at 270 or 89.9 degrees does not count as spine text.
bool IsSpineText(const engine::TdtpShape& shape) {
  return dynamic_cast<const TMemoShape*>(&shape) && shape.DocAngle() == 90.0f;
}

}  // namespace

// The former width is read before SetDocBounds replaces it. The height ratio is passed as 1, so a
// new height does not scale the shapes.
void TDoubleTapa::ResizeCover(float left, float top, float width, float height) {
  const float former = DocWidth();
  SetDocBounds(left, top, width, height);
  // A cover without width has no layout to follow.
  if (former != 0) ResizeShapes(width / former, 1.0f);
}

void TDoubleTapa::ResizeShapes(float widthRatio, float heightRatio) {
  // A ratio of 0 names no former size.
  if (widthRatio == 0 || heightRatio == 0) return;
  const double W = DocWidth(), H = DocHeight();
  // With a new width of 420 and a ratio of 1.05, W0 is 400 and dW is 20.
  const double W0 = W / widthRatio, H0 = H / heightRatio, dW = W - W0;
  std::optional<TSwitchScope> bulk;
  if (TDocument* document = AlbumDocument())
    bulk.emplace([document](bool v) { document->SetBulkUpdate(v); }, document->BulkUpdate(), true);
  std::vector<engine::TdtpShape*> shapes;
  for (int i = 0; i < GetShapeCount(); ++i)
    if (!dynamic_cast<TBackGround*>(GetShapes(i))) shapes.push_back(GetShapes(i));
  for (engine::TdtpShape* shape : shapes) {
    const double x = shape->DocLeft(), y = shape->DocTop();
    const double w = shape->DocWidth(), hgt = shape->DocHeight();
    // With this divisor 90 degrees gives a cosine of about 0.0001, not exactly 0.
    const long double rad = shape->DocAngle() / kDegreesPerRadian;
    const double s = static_cast<double>(std::sin(rad)), c = static_cast<double>(std::cos(rad));
    TBox box{x, y, w, hgt};
    if (!FollowsWidth(*shape)) {
      // The left edge alone decides: with W0 = 400 and dW = 20 a shape at 100 stays, while one at
      // 250 goes to 270. One exactly at 200 moves too.
      box.Left = W0 / 2 > x ? x : x + dW;
    } else if (shape->DocAngle() == 0.0f) {
      box = {x / W0 * W, y / H0 * H, w / W0 * W, hgt / H0 * H};
    } else {
      // The growth runs along the cover's width, so a turned shape takes it by sine in its height
      // and by cosine in its width. A spine text 30 high at 90 degrees becomes 50 high for dW = 20
      // and practically keeps its width.
      box.Height = hgt + s * dW;
      box.Top = y + c * (hgt - box.Height) / 2;
      const bool straddles = W0 / 2 > x && W0 / 2 < x + w;
      if (IsSpineText(*shape) || straddles) {
        box.Width = w + c * dW;
        box.Left = x + s * (w - box.Width) / 2;
      } else {
        // A turned shape clear of the middle takes half the growth in its width. On the right its
        // gap to the cover's right edge is kept: at 90 degrees with W0 = 400, W = 420, x = 300 and
        // w = 50, the left becomes 420 - 50 - 50 = 320.
        box.Width = w + c * dW / 2;
        box.Left = W / 2 > x + w / 2 ? x + s * (w - box.Width) / 2
                                     : W - (W0 - (x + w)) - box.Width - s * (w - box.Width) / 2;
      }
    }
    // Shapes that the user may not move, such as the page-number text, have to follow the cover as
    // well.
    TSwitchScope move([shape](bool v) { shape->SetAllowMove(v); }, shape->AllowMove(), true);
    shape->SetDocBounds(static_cast<float>(box.Left), static_cast<float>(box.Top),
                        static_cast<float>(box.Width), static_cast<float>(box.Height));
  }
}

}  // namespace album

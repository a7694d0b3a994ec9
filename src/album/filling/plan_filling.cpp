/*
 * Provides the frame around a filling and the page steps its subclasses call. Run saves the
 * document's switches, calls the subclass's Fill and Finish, and restores the switches on success
 * and failure alike. Within Fill, a frame is added with AddPhotoFrame, given its picture by the
 * subclass, and then shaped by PlaceGridFrame, which depends on the picture's size. FinishPage
 * closes a page once its shapes are in place.
 */
#include "album/filling/plan_filling.h"

#include <typeinfo>

#include "album/document/document.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/shadow.h"
#include "album/filling/pag.h"
#include "album/filling/plan_grid.h"
#include "album/filling/plan_template.h"
#include "album/shapes/background.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"

namespace album {

namespace {

// Compares the exact type, so shapes of classes derived from TBitmapShape do not count as plain
// frames.
bool IsPlainFrame(const engine::TdtpShape& shape) { return typeid(shape) == typeid(TBitmapShape); }

}  // namespace

TPlanFilling::TPlanFilling(TDocument& document, const TAutoFillOptions& options)
    : FDocument(document), FOptions(options) {}

// The switches are read before anything changes them. A failed filling skips Finish and
// SetModified, and the exception goes on to the caller.
void TPlanFilling::Run() {
  const bool undo = FDocument.UndoEnabled();
  const bool autoPageUpdate = FDocument.AutoPageUpdate();
  FDocument.SetUndoEnabled(false);
  try {
    Fill();
    Finish();
  } catch (...) {
    Restore(undo, autoPageUpdate);
    throw;
  }
  FDocument.SetModified(true);
  Restore(undo, autoPageUpdate);
}

// The undo lists are emptied before undo is given back, so no step from before or during the
// filling can be undone onto the rebuilt pages. The bulk switch is always turned off, whatever it
// was before.
void TPlanFilling::Restore(bool undo, bool autoPageUpdate) {
  FDocument.SetBulkUpdate(false);
  FDocument.SetAutoPageUpdate(autoPageUpdate);
  FDocument.ClearUndo();
  FDocument.SetUndoEnabled(undo);
}

// Position 0 means the album shows no numbers, so there is nothing to turn off.
void TPlanFilling::DropPageNumbers() {
  if (FDocument.PageNumberPosition() == 0) return;
  for (int i = 0; i < FDocument.GetPageCount(); ++i) FDocument.GetPage(i)->SetShowPageNumbers(0);
}

// With a plain colour the file and the size are ignored.
void TPlanFilling::SetPageBackground(TPage& page, const std::string& file,
                                     platform::TFloatPoint size) {
  const int zone = page.EditableBackgroundZone();
  if (FOptions.BackgroundIsColor)
    page.SetBackgroundEffect(zone, platform::ColorToColor32(FOptions.BackgroundColor), nullptr);
  else
    page.SetBackgroundImage(zone, file, file, true, size, zone == 2);
}

TBitmapShape& TPlanFilling::AddPhotoFrame(TPage& page) {
  auto created = std::make_unique<TBitmapShape>();
  // Stays valid after the move, as the page then owns the frame.
  TBitmapShape& frame = *created;
  page.AddShape(std::move(created));
  frame.OnMissingImage = FDocument.OnMissingImage;
  frame.ShowPlaceholder();
  return frame;
}

bool TPlanFilling::PlaceGridFrame(TPage& page, TBitmapShape& frame,
                                  const platform::TFloatRect& cell) {
  frame.SetDocAngle(0);
  platform::TFloatRect rect = cell;
  // A frame without a picture size keeps the whole cell, since FitPicture returns the cell for
  // sizes of 0.
  if (FOptions.FitWholePhoto)
    rect = TPlanGrid::FitPicture(cell, static_cast<float>(frame.AmpProp()),
                                 static_cast<float>(frame.AlcProp()));
  try {
    frame.SetDocBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  } catch (const std::exception& error) {
    // Only standard exceptions are handled here, costing one frame; the filling goes on with the
    // next. Callers must drop their reference when false comes back.
    page.RemoveShape(&frame);
    if (FDocument.OnPageMessage) FDocument.OnPageMessage(&FDocument, error.what());
    return false;
  }
  frame.SetFixedParams(true);
  // Guards the divisions below. The origin is the share of the picture cut off on the left and
  // top: at 10 dots per mm, a picture 1000 wide in a frame 50 wide shows 500 dots, so (1000 - 500)
  // / 2 / 1000 = 0.25.
  if (frame.AmpProp() > 0 && frame.AlcProp() > 0) {
    const float dpm = FDocument.Resolution().GetDotsPerCm() / 10;
    const float ampProp = static_cast<float>(frame.AmpProp());
    const float alcProp = static_cast<float>(frame.AlcProp());
    frame.SetCropOrigin((ampProp - frame.DocWidth() * dpm) / 2 / ampProp,
                        (alcProp - frame.DocHeight() * dpm) / 2 / alcProp);
  }
  return true;
}

void TPlanFilling::AddFrameBorder(TBitmapShape& frame, int width) const {
  if (FOptions.Frames) SetFrameBorder(frame, FOptions.FrameColor, width);
}

// An existing border is reused, so repeated calls change its look without adding a second one.
void TPlanFilling::SetFrameBorder(TBitmapShape& frame, platform::TColor color, int width) {
  auto* border = dynamic_cast<TMarc*>(TEffectsManager::FindEffect<TMarc>(&frame));
  if (!border) {
    auto added = std::make_unique<TMarc>();
    border = added.get();
    TEffectsManager::AddEffectToShape(frame, std::move(added));
  }
  border->SetActive(1);
  border->SetColor(color);
  border->SetWidth(width);
}

// Null when no handler is set or the handler supplies no template; callers must check.
std::unique_ptr<IPlanTemplate> TPlanFilling::RequestPlanTemplate(int photos, int portraits,
                                                                 bool spread) {
  std::unique_ptr<IPlanTemplate> result;
  if (FDocument.OnPlanTemplateRequest)
    FDocument.OnPlanTemplateRequest(photos, portraits, result, spread);
  return result;
}

// The order matters: the thumbnail is drawn after the shadows so that it shows them, and the
// modified flag is cleared last, after the changes made here.
void TPlanFilling::FinishPage(TPage& page) {
  const uint8_t numbers = FDocument.PageNumberPosition();
  if (numbers != 0) page.SetShowPageNumbers(numbers);
  page.BringFixedShapesToFront();
  AddDefaultShadows(page);
  page.UpdateThumbnail();
  page.SetModified(false);
}

// Turns position and size into edges: left 200 and width 200 give right 400.
platform::TFloatRect TPlanFilling::LogicPageBounds(const TPage& page, int logicPage) {
  const TLogicPage& area = page.GetLogicPage(logicPage);
  return {area.Left(), area.Top(), area.Left() + area.Width(), area.Top() + area.Height()};
}

void TPlanFilling::ClearPageForAutoFill(TPage& page) {
  // Goes backwards because deleting a shape moves the later ones down an index. Backgrounds are
  // emptied, except on the cover, but stay on the page; frames with fixed content and virtual
  // images are kept.
  for (int i = page.GetShapeCount() - 1; i >= 0; --i) {
    engine::TdtpShape* child = page.GetShapes(i);
    if (auto* background = dynamic_cast<TBackGround*>(child)) {
      if (!page.IsCover()) background->ClearContent();
    } else if (auto* frame = dynamic_cast<TBitmapShape*>(child)) {
      if (!frame->GetFixedContent() && !frame->IsVirtualImage()) page.DeleteShape(i);
    } else if (dynamic_cast<TMemoShape*>(child)) {
      page.DeleteShape(i);
    }
  }
}

void TPlanFilling::AddDefaultShadows(TPage& page) {
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    engine::TdtpShape* child = page.GetShapes(i);
    if (!IsPlainFrame(*child)) continue;
    auto& frame = static_cast<TBitmapShape&>(*child);
    if (frame.GetEmpty()) continue;
    auto* shadow = dynamic_cast<TShadow*>(TEffectsManager::FindEffect<TShadow>(&frame));
    // A shadow already there is reused and its settings are overwritten with the defaults.
    if (!shadow) shadow = &TISharedUtility::AddShadow(frame);
    TShadowData& data = *shadow->GetData();
    data.SetEnabled(true);
    data.SetDeltaX(2);
    data.SetDeltaY(2);
    data.SetColor(0);
    data.SetBlur(5);
    data.SetIntensity(0.8f);
  }
}

void TPlanFilling::SetAutomaticMemoText(TPage& page, const std::string& text) {
  for (int i = 0; i < page.GetShapeCount(); ++i)
    if (auto* memo = dynamic_cast<TMemoShape*>(page.GetShapes(i)); memo && memo->UseInAutoMatic())
      memo->SetText(text);
}

// Takes the first match in the order of the list, or null when none is left. A frame of 10 by 10
// matches only landscape.
TBitmapShape* TPlanFilling::FindEmptyFrameByOrientation(const std::vector<TBitmapShape*>& frames,
                                                        bool landscape) {
  for (TBitmapShape* frame : frames)
    if (IsPlainFrame(*frame) && frame->GetEmpty() &&
        (frame->DocWidth() >= frame->DocHeight()) == landscape)
      return frame;
  return nullptr;
}

TBitmapShape* TPlanFilling::FindEmptyFrame(const std::vector<TBitmapShape*>& frames) {
  for (TBitmapShape* frame : frames)
    if (IsPlainFrame(*frame) && frame->GetEmpty()) return frame;
  return nullptr;
}

// A quarter turn flips the answer: 300 by 200 is landscape at 0 but not at 90. Only the exact
// values 90 and 270 count as quarter turns, so 450 would be taken as unturned.
bool TPlanFilling::ShowsLandscape(int width, int height, int rotation) {
  const bool quarterTurned = rotation == 90 || rotation == 270;
  return (width >= height) != quarterTurned;
}

}  // namespace album

/*
 * Applies border and shadow settings to the edited picture frame and copies them to the other
 * frames of its page or of the whole album. The single-frame commands change the frame inside an
 * undo group and mark it modified. The copying commands read the edited frame's effect and pass a
 * per-frame change to ForEachOtherFrame, which does the walk, the progress display and the page
 * updates under one undo group.
 */
#include "editor/properties/frame_dressing.h"

#include <exception>
#include <string>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/shadow.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/facade/progress_view.h"
#include "editor/properties/page_update_pause.h"
#include "editor/properties/property_frame_texts.h"
#include "editor/properties/property_values.h"
#include "editor/properties/undo_group_scope.h"

namespace editor {
namespace {

// The shadow of the frame, added with the manager's undo step when it has none.
album::TShadow& ShadowOf(album::TBitmapShape& frame) {
  // The returned reference points to an effect held by the frame, not by the temporary manager, so
  // it outlives this call. The second search picks up the effect just added.
  if (auto* shadow = frame.FindEffect<album::TShadow>()) return *shadow;
  album::TEffectsManager(&frame).AddEffectClass<album::TShadow>();
  return *frame.FindEffect<album::TShadow>();
}

// Copies values into the target's own shadow, so later changes to one frame's shadow do not show
// on another.
void CopyShadow(const album::TShadow& source, album::TShadow& target) {
  target.SetEnabled(source.Enabled());
  target.SetDeltaX(source.DeltaX());
  target.SetDeltaY(source.DeltaY());
  target.SetColor(source.Color());
  target.SetBlur(source.Blur());
  target.SetIntensity(source.Intensity());
}

}  // namespace

album::TBitmapShape* TFrameDressing::Frame() const {
  return dynamic_cast<album::TBitmapShape*>(FFrame.GetShape());
}

void TFrameDressing::ApplyBorder(bool active, platform::TColor color, int width) {
  album::TBitmapShape* frame = Frame();
  if (!frame) return;
  try {
    {
      // The inner block closes the undo group before the refresh; if SetMarc throws, the group is
      // closed before the handler reports the failure.
      TUndoGroupScope group(*frame, PropertyFrameText("IDS_87"));
      frame->SetMarc(active ? 1 : 0, color, width);
    }
    frame->RefreshAll();
    frame->SetModified(true);
  } catch (const std::exception& e) {
    FFrame.Fail(std::string("CBMarcVisibleClick:") + e.what());
  }
}

void TFrameDressing::ApplyShadow(const TShadowSettings& s) {
  album::TBitmapShape* frame = Frame();
  if (!frame) return;
  try {
    {
      TUndoGroupScope group(*frame, PropertyFrameText("IDS_89"));
      // Switching off keeps the shadow and its values and just disables it; a frame without a
      // shadow is left alone instead of getting one.
      if (s.Enabled) {
        album::TShadow& shadow = ShadowOf(*frame);
        shadow.SetEnabled(true);
        shadow.SetDeltaX(static_cast<float>(s.DeltaX));
        shadow.SetDeltaY(static_cast<float>(s.DeltaY));
        shadow.SetColor(s.Color);
        shadow.SetBlur(static_cast<float>(s.Blur));
        shadow.SetIntensity(ShadowIntensityOfPercent(s.Intensity));
      } else if (auto* shadow = frame->FindEffect<album::TShadow>()) {
        shadow->SetEnabled(false);
      }
    }
    frame->SetModified(true);
  } catch (const std::exception&) {
    // Empties the property frame without a message, unlike ApplyBorder, which reports the error
    // text.
    FFrame.LoadShape(nullptr);
  }
}

template <class F>
void TFrameDressing::ForEachOtherFrame(album::TBitmapShape& edited, bool all,
                                       const std::string& caption, F&& change) {
  // Runs the change on each non-empty picture frame except the edited one, on its page or on all
  // pages. Without a document nothing happens and no undo group is opened.
  album::TDocument* document = FFrame.Document();
  if (!document) return;
  const album::TPage* editedPage = edited.GetPage();
  TUndoGroupScope group(edited, caption);
  const int count = document->GetPageCount();
  const std::string title = PropertyFrameText("IDS_100");
  FProgress.SetTitle(title);
  FProgress.SetMax(count);
  FProgress.SetPosition(0);
  FProgress.Show();
  {
    // The block ends the pause before the document is marked modified and the progress view is
    // hidden.
    TPageUpdatePause pause(*document);
    for (int i = 0; i < count; ++i) {
      FProgress.SetTitle(title);
      FProgress.SetMax(count);
      FProgress.SetPosition(i);
      album::TPage* page = document->GetPage(i);
      // Tested after the progress calls, so the position follows the page index even over skipped
      // pages.
      if (!all && page != editedPage) continue;
      bool changed = false;
      for (int k = 0; k < page->GetShapeCount(); ++k) {
        auto* child = dynamic_cast<album::TBitmapShape*>(page->GetShapes(k));
        // The cast also accepts classes derived from TBitmapShape; comparing the class name keeps
        // the change to plain picture frames. The string_view makes this a comparison of text, not
        // of pointers.
        if (!child || child == &edited ||
            child->ClassName() != std::string_view(album::TBitmapShape::kClassName) ||
            child->GetEmpty())
          continue;
        change(*child);
        child->Refresh();
        changed = true;
      }
      // A page where no frame qualified keeps its thumbnail and its modified state.
      if (!changed) continue;
      page->UpdateThumbnail();
      page->SetModified(true);
    }
  }
  document->SetModified(true);
  FProgress.Hide();
}

void TFrameDressing::ApplyBorderToPages(bool all) {
  album::TBitmapShape* edited = Frame();
  if (!edited) return;
  // The pointer can be read throughout the walk because the edited frame, which holds the effect,
  // is skipped there.
  const album::TMarc* source = edited->FindEffect<album::TMarc>();
  ForEachOtherFrame(*edited, all, PropertyFrameText(all ? "IDS_98" : "IDS_99"),
                    [source](album::TBitmapShape& child) {
                      // Without a border on the edited frame, the others get an inactive one with
                      // white and width 2, so copying also clears borders.
                      if (source)
                        child.SetMarc(source->GetActive(), source->GetColor(), source->GetWidth());
                      else
                        child.SetMarc(0, 0xFFFFFF, 2);
                    });
}

void TFrameDressing::ApplyShadowToPages(bool all) {
  album::TBitmapShape* edited = Frame();
  if (!edited) return;
  const album::TShadow* source = edited->FindEffect<album::TShadow>();
  ForEachOtherFrame(*edited, all, PropertyFrameText(all ? "IDS_102" : "IDS_103"),
                    [source](album::TBitmapShape& child) {
                      // Gives the child a disabled shadow first, so the search below finds one to
                      // copy into; CopyShadow then sets its enabled state from the source.
                      if (!child.FindEffect<album::TShadow>()) {
                        auto made = std::make_unique<album::TShadow>();
                        made->SetEnabled(false);
                        album::TEffectsManager(&child).AddEffect(std::move(made));
                      }
                      // When the edited frame has no shadow, the child's is removed altogether; a
                      // source that is present but disabled is copied with its values.
                      if (source)
                        CopyShadow(*source, *child.FindEffect<album::TShadow>());
                      else
                        album::TEffectsManager::RemoveEffect<album::TShadow>(&child);
                    });
}

}  // namespace editor

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/document/barcode_record.h"
#include "album/document/logic_page.h"
#include "album/shapes/state_templates.h"
#include "engine/document/dtp_page.h"
#include "engine/effects/dtp_effect.h"
#include "foundation/images/resolution.h"
#include "foundation/util/ccp_item.h"
#include "platform/bitmap32.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace album {

class TDocument;
class TBackGround;
class TBitmapShape;
class IProgressGauge;

// A page of an album: the engine's page with its logical pages, its backgrounds under all other
// shapes, the handlers through which it reports to the album, its resolution and the state kept
// while a template is applied. Single covers, spreads and wrap-around covers derive from it.
class TPage : public engine::TdtpPage, public foundation::ICCPItem {
 public:
  static constexpr const char* kClassName = "TPage";
  static constexpr const char* kPageTitle = "PÁGINA ";

  using TPageEvent = std::function<void(TPage* page)>;
  using TPaintedEvent = std::function<void(TPage* page, platform::TBitmap32& bitmap, int mode)>;
  using TMessageEvent = std::function<void(TPage* page, const std::string& text)>;
  using TMissingImageEvent =
      std::function<void(engine::TdtpShape* shape, const std::string& fileName, bool& placeholder)>;

  // A class of page or album shape as stored by name.
  template <typename T>
  struct TClassEntry {
    const char* Name;
    std::unique_ptr<T> (*Create)();
  };
  using TPageClass = TClassEntry<TPage>;
  using TShapeClass = TClassEntry<engine::TdtpShape>;

  TPage() : TPage(1) {}

  const char* ClassName() const override { return kClassName; }
  // A new, empty page of the same class.
  virtual std::unique_ptr<TPage> NewOfSameClass() const { return std::make_unique<TPage>(); }

  // --- class maps (names compared exactly) ---
  static const TPageClass* PageClassByName(const std::string& name);
  static const TShapeClass* ShapeClassByName(const std::string& name);
  static bool IsCoverClassName(const std::string& name);

  // --- kinds and layout that the page kinds override ---
  virtual int GetBackgroundCount() const { return 1; }
  virtual void LayoutBackgrounds(bool first);
  virtual bool CanClearShape(const engine::TdtpShape& /*shape*/) const { return true; }
  virtual void LayoutLogicPages();
  virtual void EnableHiddenHalf() {}
  virtual void DisableHiddenHalf() {}
  virtual void CopyLayoutFrom(TPage& /*page*/) {}
  virtual int PhysicalPagesFor(int logicPages) const { return logicPages; }
  virtual void SetFoldSide(float /*position*/) {}
  virtual float GetFoldPosition() const { return 0; }
  virtual void ClearForTemplate();
  virtual std::string GetPageLabel() const;
  virtual bool IsClassNamed(const std::string& name) const { return name == ClassName(); }
  virtual std::string GetTitle() const { return kPageTitle + GetPageLabel(); }
  virtual int LogicPageOfShape(const engine::TdtpShape& /*shape*/, int /*mode*/) const { return 0; }
  virtual bool IsSinglePage() const { return true; }
  // 0 wrap-around cover, 1 single page or single cover, 2 spread.
  virtual int GetPageKind() const { return 1; }

  // --- engine overrides ---
  int AddShape(std::unique_ptr<engine::TdtpShape> child) override;
  void DeleteShape(int index) override;
  std::unique_ptr<engine::TdtpShape> ExtractShape(engine::TdtpShape* child) override;
  void Clear() override;
  void ClearShapes() override;
  void Changed() override;
  void PaintForeground(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void SetDocBoundsAngle(float left, float top, float width, float height, float angle) override;
  void LoadFromXml(pugi::xml_node node) override;

  // --- the album ---
  TDocument* AlbumDocument() const;
  bool IsCover() const;
  foundation::TResolution& GetResolution() { return FResolution; }
  int GetDotsPerCm() const;
  int GetDotsPerInch() const;
  bool ApplyingTemplate() const { return FApplyingTemplate; }
  void SetApplyingTemplate(bool value) { FApplyingTemplate = value; }
  const std::string& ExtraText() const { return FExtraText; }
  void SetExtraText(const std::string& value) { FExtraText = value; }
  // Stored with the page for the automatic filling and the template shift.
  bool AutomaticActive() const { return FAutomaticActive; }
  void SetAutomaticActive(bool value) { FAutomaticActive = value; }
  bool TemplateShiftActive() const { return FTemplateShiftActive; }
  void SetTemplateShiftActive(bool value) { FTemplateShiftActive = value; }
  // Whether the page-flip preview has written this page's images (not stored).
  bool PreviewRendered() const { return FPreviewRendered; }
  void SetPreviewRendered(bool value) { FPreviewRendered = value; }
  // The editor draws no margins, shading or fold over this page.
  bool NoOverlay() const { return FNoOverlay; }
  void SetNoOverlay(bool value) { FNoOverlay = value; }

  // --- template ---
  // Clears the page for the template and has the album's template reader pump it in.
  virtual void ApplyTemplate(const std::string& fileName);

  // --- background zones and the page's journal (page_backgrounds.cpp) ---
  static constexpr const char* kGradientKey =
      "EffectGradient:effectname:palmethod@col1@col2@preset@direction@fillmethod@idx";
  static constexpr const char* kBackgroundsKey =
      "backgrounds:filename1@backcolor1@isResource1@empty1@x1@y1@w1@h1@filename2@backcolor2@"
      "isResource2@empty2@x2@y2@w2@h2";
  static constexpr const char* kSwapKey =
      "Swap:index1@filename1@isResource1@empty1@index2@filename2@isResource2@empty2";
  static constexpr const char* kSwapCaption = "Intercambiar imágenes";
  // The back colour that resets a background: opaque white.
  static constexpr platform::TColor32 kPlainBackColor = 0xFFFFFFFF;
  // Previews are this many pixels on the page's longer side.
  static constexpr int kPreviewSide = 150;
  // The editor's question for the zone of a dropped background: its answer is the zone.
  using TZoneRoutine = std::function<int(TDocument* document, const std::string& fileName)>;

  virtual int GetBackgroundZoneCount() const { return 1; }
  const std::vector<std::unique_ptr<platform::TBitmap32>>& Previews() const { return FPreviews; }
  const std::string& PreviewSource() const { return FPreviewSource; }
  // One preview per zone from the file's thumbnail (mode 1) or from bitmap (any other mode).
  const std::vector<std::unique_ptr<platform::TBitmap32>>& BuildBackgroundPreviews(
      const std::string& fileName, const platform::TBitmap32* bitmap, int mode);
  void RenderBackgroundPreview(int zone, const std::string& fileName, int mode,
                               const platform::TBitmap32* bitmap);
  // The zone's part of a preview of the given size.
  virtual platform::TRect PreviewZoneRect(int zone, int width, int height) const;
  // The caption beside a zone's preview; a zone without one leaves caption as it was.
  virtual void GetZoneCaption(int /*zone*/, std::string& caption) const { caption.clear(); }
  virtual void GetZoneNames(std::vector<std::string>& /*names*/) const {}
  // nullptr for a zone the page does not have.
  virtual TBackGround* SetBackgroundImage(int zone, const std::string& fileName,
                                          const std::string& sourceName, bool isResource,
                                          platform::TFloatPoint sourceSize, bool clearOthers);
  // A plain colour, no colour corrections and the effect (a gradient), or no gradient without
  // one.
  virtual TBackGround* SetBackgroundEffect(int zone, platform::TColor32 color,
                                           std::unique_ptr<engine::TdtpEffect> effect);
  // The zone a background dropped at client point (x, y) goes to; the routine asks the user
  // where the page cannot tell.
  int DropBackgroundZone(const std::string& fileName, int x, int y, const TZoneRoutine& routine);
  void RelayoutBackgrounds() { LayoutBackgrounds(false); }
  void StoreBackgroundsUndo();
  void SetBackgroundFile(int zone, const std::string& fileName, bool isResource, bool clearOthers);
  // The zone a background for the page's editable part goes to: 0 a single page or the first
  // half, 1 the second half when the first is not editable, 2 the whole spread.
  int EditableBackgroundZone() const;
  TBitmapShape* FindPhotoFrameById(const std::string& id) const;
  // Exchanges the photos of two frames in one undo step.
  void SwapImages(engine::TdtpShape& target, engine::TdtpShape& dragged);
  void SetPropertyByName(const std::string& name, const std::string& value) override;

  // --- backgrounds ---
  TBackGround* GetBackground(int index) const;
  std::optional<int> IndexOfBackground(const engine::TdtpShape* shape) const;
  void CreateBackgrounds();
  // The editable and virtual-cover flags of page's logical pages, which the XML of a page does
  // not hold.
  void CopyLogicPageFlagsFrom(const TPage& page);
  // The angle, width, height and margins of page.
  void TakeGeometryOf(TPage& page);
  // Background i of this page becomes a copy of background i of page.
  void CopyBackgroundsFrom(TPage& page);

  // --- logical pages and numbering (page_numbering.cpp) ---
  int GetLogicPagesCnt() const { return static_cast<int>(FLogicPages.size()); }
  TLogicPage& GetLogicPage(int index) const { return *FLogicPages.at(index); }
  TLogicPage* FirstEditableLogicPage() const;
  TLogicPage* FirstNonEditableLogicPage() const;
  TLogicPage* LastEditableLogicPage() const;
  int GetEditableLogicPageCount() const;
  bool AllLogicPagesEditable() const;
  int LogicPageIndexAt(float x, float y) const;
  bool IsInsideLogicPage(float x, float y) const;
  int PrevLogicPageIndex(const TLogicPage& logicPage) const;
  int PrevNumberedPageIndex(int index) const;
  void RenumberFrom(int start);
  uint8_t ShowPageNumbers() const { return FShowPageNumbers; }
  void SetShowPageNumbers(uint8_t mode);
  const TBarcodeRecord& Barcode() const { return FBarcode; }
  void SetBarcode(const TBarcodeRecord& record);

  // --- the album's page count, on its last page (page_count.cpp) ---
  void SetAlbumPageCount(int count, IProgressGauge* gauge, bool rebuildThumbnails);

  // --- shapes (page_shapes.cpp) ---
  // The states of the children before a template replaces them; the number of full photo
  // frames among them.
  int SaveState(bool clearableOnly);
  void RestoreState(const std::vector<engine::TdtpShape*>& shapes);
  void DiscardState();
  bool HasState() const { return FStateList.has_value(); }
  int StateCount() const { return FStateList ? static_cast<int>(FStateList->size()) : 0; }
  void PrepareForAutoFill(const std::string& text);
  void BringFixedShapesToFront();
  void BringTextShapesToFront();
  // Every photo frame lets its decoded pictures go, and every shape its render buffer, to be
  // made again when the page is next painted: the page has left the view.
  void RefreshPhotoFrames();
  void SetPhotoFrameFlag(bool flag);
  int CountEmptyPhotoFrames() const;
  // Moves the virtual-image photo frames onto target, with their photos and effects.
  void MoveVirtualImagesTo(TPage& target);

  // --- ICCPItem ---
  void Copy() override {}
  void Cut() override;
  ICCPItem* CloneFor(foundation::ICCPDocument& document) override;

  TPaintedEvent OnPagePainted;
  TMessageEvent OnPageMessage;
  TMissingImageEvent OnMissingImage;
  TPageEvent OnPageCreated;

 protected:
  explicit TPage(int logicPageCount);

  // The album's template reader pumps the template into this page.
  void PumpTemplate(const std::string& fileName);

  // Deletes a child through the engine alone, whatever it is.
  void DeleteChildOutright(int index);

 private:
  static void RemoveDecorations(TBitmapShape& frame);
  std::vector<std::string> BackgroundFields(int index) const;
  void JournalBackgrounds();
  void JournalGradient(int index);
  void ReplayGradient(const std::string& value);
  void ReplaySwap(const std::string& value);
  void ReplayBackgrounds(const std::string& value);
  void BringNumbersToFront();
  void ForgetBackground(const engine::TdtpShape* shape);
  void RelinkChildren();
  void KeepUndoCopy(const std::string& fileName) const;

  std::vector<std::unique_ptr<TLogicPage>> FLogicPages;
  foundation::TResolution FResolution{foundation::TResolution::ruPerInch, -1};
  std::string FExtraText;
  bool FAutomaticActive = false;
  bool FTemplateShiftActive = false;
  bool FPreviewRendered = false;
  bool FNoOverlay = false;
  std::vector<TBackGround*> FBackgrounds;
  std::vector<std::unique_ptr<platform::TBitmap32>> FPreviews;
  std::string FPreviewSource;
  std::optional<std::vector<std::unique_ptr<TStateTemplates>>> FStateList;
  bool FApplyingTemplate = false;
  bool FClearing = false;
  uint8_t FShowPageNumbers = 0;
  TBarcodeRecord FBarcode;
};

// An engine text shape (text lines, text boxes, page numbers, speech bubbles): never cleared
// with a half of a spread, and kept above the other shapes after a template.
bool IsEngineTextShape(const engine::TdtpShape& shape);

}  // namespace album

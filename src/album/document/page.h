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
#include "foundation/images/resolution.h"
#include "foundation/util/ccp_item.h"

namespace album {

class TDocument;
class TBackGround;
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

  // --- backgrounds ---
  TBackGround* GetBackground(int index) const;
  std::optional<int> IndexOfBackground(const engine::TdtpShape* shape) const;
  void CreateBackgrounds();
  // The editable and virtual-cover flags of page's logical pages, which the XML of a page does
  // not hold.
  void CopyLogicPageFlagsFrom(const TPage& page);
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
  void SetPhotoFrameFlag(bool flag);
  int CountEmptyPhotoFrames() const;
  // Moves the virtual-image photo frames onto target.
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

  // Deletes a child through the engine alone, whatever it is.
  void DeleteChildOutright(int index);

 private:
  void BringNumbersToFront();
  void ForgetBackground(const engine::TdtpShape* shape);
  void RelinkChildren();
  void KeepUndoCopy(const std::string& fileName) const;

  std::vector<std::unique_ptr<TLogicPage>> FLogicPages;
  foundation::TResolution FResolution{foundation::TResolution::ruPerInch, -1};
  std::string FExtraText;
  std::vector<TBackGround*> FBackgrounds;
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

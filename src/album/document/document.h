#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/document/alertes.h"
#include "album/document/barcode_record.h"
#include "album/document/default_text_style.h"
#include "album/document/image_registry.h"
#include "album/document/page.h"
#include "engine/document/dtp_document.h"
#include "foundation/images/photo_store.h"
#include "foundation/images/picture_decoder.h"
#include "foundation/images/resolution.h"
#include "foundation/util/ccp_item.h"
#include "packages/resource_package.h"
#include "platform/stream.h"

namespace foundation {
class TWorkerPool;
}

namespace album {

class IPropertyEditor;
class IBalloonHint;
class IAlertDialogs;
class IProgressGauge;
class IPhotoFrame;
class IDragItem;
class IDragSource;
class IPlanTemplate;
class TBitmapShape;
class TBubbleShape;
class TClipartShape;
class TFormaShape;
class TMemoShape;
class TTextShape;
struct TAutoFillOptions;

// The album: the engine's document control with pages of the album kinds, page numbering and
// the cover that widens with the page count, the album's resolution reference, its alert
// switches and thresholds, the album effects it accepts, and copy, cut, paste, undo and redo
// through the engine's overrides. A new album has no pages.
class TDocument : public engine::TdtpDocument, public foundation::ICCPDocument {
 public:
  using TNotifyEvent = std::function<void(TDocument* sender)>;
  using TPageChangeEvent = std::function<void(TDocument* sender, int oldIndex, int newIndex)>;
  using TUndoChangedEvent = std::function<void(TDocument* sender, int kind)>;
  using TMessageEvent = std::function<void(TDocument* sender, const std::string& text)>;
  using TDropSourceEvent = std::function<void(TDocument* sender, const IDragSource& source)>;
  using TDropTextEvent =
      std::function<void(TDocument* sender, const IDragSource& source, platform::TFloatPoint p)>;
  using TDropImageEvent = std::function<void(TDocument* sender, platform::TFloatPoint p,
                                             const std::vector<std::string>& files)>;
  using TDropPointEvent = std::function<void(TDocument* sender, platform::TFloatPoint p)>;
  // The editor's page template for a plan of photos (portraits of them upright), for a whole
  // spread or one side; leaving the template empty lets the filling lay a grid.
  using TPlanTemplateEvent = std::function<void(
      int photos, int portraits, std::unique_ptr<IPlanTemplate>& result, bool spread)>;
  using TTemplateFileEvent =
      std::function<void(const std::string& file, std::unique_ptr<IPlanTemplate>& result)>;

  // The album's gestures of the mouse; see MouseDown.
  enum TMouseMode : uint8_t {
    mmIdle,
    mmIgnore,
    mmPan,
    mmSwap,
    mmPlaceText,
    mmPlaceFrame,
  };

  static constexpr const char* kPageName = "Página";
  static constexpr platform::TColor kControlColor = 0xFAF1E9;
  static constexpr int kThumbnailWidth = 130;
  static constexpr int kThumbnailHeight = 75;
  static constexpr float kResolutionDpi = 150;
  static constexpr uint16_t kDeleteKey = 46;
  static constexpr const char* kMoveError =
      "pages[oldindex].LogicPagesCnt<>pages[newindex].LogicPagesCnt";

  static float DefaultBadResolution() { return 0.5f; }
  static float DefaultLowResolution() { return 0.7f; }

  TDocument();
  ~TDocument() override;

  // --- effects ---
  void RegisterEffectClasses(const std::vector<std::string>& classNames);
  bool IsEffectClassRegistered(const std::string& className) const;
  const std::vector<std::string>& EffectClasses() const { return FEffectClasses; }

  // --- pages (document_pages.cpp) ---
  TPage* GetPage(int index) const;
  TPage* GetCurrentPage() const { return GetPage(CurrentPageIndex()); }
  int GetCurrentPageIndex() const { return CurrentPageIndex(); }
  int GetEditablePageCount() const;
  int AddPage(std::unique_ptr<TPage> page);
  void InsertAlbumPage(int index, std::unique_ptr<TPage> page);
  void DeleteAlbumPage(int index);
  std::unique_ptr<TPage> ExtractAlbumPage(int index);
  void CopyPage(int from, int to);
  // Raises kMoveError, before anything moves, when the virtual-cover flags would be exchanged
  // between pages of different logical page counts.
  void MovePage(int from, int to);
  void SetupPage(TPage& page);
  void SetCurrentPage(int index);
  void GoToPage(int index);
  void GoToFirstPage();
  void GoToLastPage();
  void GoToPreviousPage();
  void GoToNextPage();
  void RefreshView();
  // True when the cover-growth rule widened the cover.
  bool SetPageCount(int count, IProgressGauge* gauge, bool relayout);
  void SetCoverGrowth(int basePages, float extraPerPage, float baseWidth);
  uint8_t PageNumberPosition() const { return FPageNumberPosition; }
  void SetShowPageNumbers(uint8_t position);
  const TBarcodeRecord& PageBarcode() const { return FPageBarcode; }
  void SetPageBarcode(const TBarcodeRecord& values);
  bool ViewAlert() const { return FViewAlert; }
  void SetViewAlert(bool value);
  // The current page's background picture onto the other pages (with onlyEmpty only those that
  // have none), in the engine's own format.
  void CopyBackgroundToPages(bool onlyEmpty);
  int CountPhotoFrames();
  int PhotoFrameCount() const { return FPhotoFrameCount; }
  void SetPhotoFrameCount(int value) { FPhotoFrameCount = value; }
  int CountEmptyPhotoFrames() const;
  void CollectPagesWithEmptyFrames(std::vector<TPage*>& list) const;
  // Text boxes whose text the customer changed and that no longer fit; true when any was added.
  bool CollectChangedMemos(std::vector<TMemoShape*>& list) const;
  void ClearAllPhotoFrames();
  void NotifyPhotoChanged(engine::TdtpShape* frame);

  // --- engine overrides (document_undo.cpp) ---
  void CopySelection() override;
  void CutSelection() override;
  void LoadFromFile(const std::filesystem::path& fileName) override;
  void Paste() override;
  void Redo() override;
  void AddRedo(std::unique_ptr<engine::TdtpCommand> command) override;
  void SaveToFile(const std::filesystem::path& fileName) override;
  void Undo() override;
  void ClearUndo() override;
  void AddUndo(std::unique_ptr<engine::TdtpCommand> command) override;
  void KeyDown(uint16_t& key, engine::TShiftState shift) override;
  std::string GetUndoCaption() const;
  std::string GetRedoCaption() const;

  // --- selection and drops (document_interaction.cpp) ---
  // The topmost shape of the current page under the client point, -1 when none.
  int ShapeIndexAt(int x, int y) const;
  // ShapeIndexAt when that shape is a photo frame, else -1.
  int PhotoFrameAt(int x, int y) const;
  // The file of the non-empty photo frame under the point, empty otherwise.
  std::string GetImageNameAt(int x, int y) const;
  void SelectShape(int index, bool notify);
  void DeselectAll();
  // Hands the shape to the shape editor when the editor edits its kind; nullptr hides it.
  void ShowInEditor(engine::TdtpShape* shape, bool active);
  bool PropertyEditorActive() const { return FPropertyEditorActive; }
  void SetPropertyEditorActive(bool value);
  bool InDragOver() const { return FInDragOver; }
  // Whether a drag over the client point may drop there; may move the selection to the target.
  // nullptr (a drag from another program) and shapes without IShared are refused.
  bool DragOver(const IDragSource* source, int x, int y);
  // Whether the first item of a list drag object may land on the frame.
  bool CanDropOnFrame(engine::TdtpShape& frame, const IDragSource& source) const;
  static bool IsFrameTarget(const engine::TdtpShape& shape);
  // Drops the drag object at the client point; a browser item's drop is one undo step. Sources
  // from other programs (nullptr) are ignored. OnDropEnd fires also when the drop raises.
  void DragDrop(const IDragSource* source, int x, int y);

  // --- the album's mouse gestures (document_mouse.cpp) ---
  // Panning a photo in its frame, exchanging two photos by dragging one onto the other, and
  // placing a new shape, on top of the engine's selection, moves and resizes.
  void MouseDown(engine::TMouseButton button, engine::TShiftState shift, int x, int y) override;
  void MouseMove(engine::TShiftState shift, int x, int y) override;
  void MouseUp(engine::TMouseButton button, engine::TShiftState shift, int x, int y) override;
  uint8_t MouseMode() const { return FMouseMode; }
  int DragSourceIndex() const { return FDragSourceIndex; }
  TBitmapShape* PannedFrame() const { return FPannedFrame; }
  void SetPanPhotoMode(bool on);
  // A new shape put in its place without the placing click (a drop): the next click chooses a
  // shape again.
  void EndPlacing();

  // --- new shapes with their defaults (document_new_shapes.cpp); the editor inserts them ---
  // Under the pointer, showing the placeholder; with placing the next click places it.
  std::unique_ptr<TBitmapShape> NewPhotoFrame(bool placing);
  std::unique_ptr<TTextShape> NewTextShape();
  std::unique_ptr<TBubbleShape> NewBubbleShape();
  // In the default text style when one was chosen; not moved to the pointer.
  std::unique_ptr<TMemoShape> NewMemoShape();
  // The same memo for a filling, which places it itself: no click is awaited.
  std::unique_ptr<TMemoShape> CreateMemoShape();
  std::unique_ptr<TClipartShape> NewClipartShape();
  std::unique_ptr<TFormaShape> NewFormaShape();
  // Switches the shape's shadow flag and adds or removes its drop shadow with it.
  static void ApplyShadowFlag(engine::TdtpEffectShape& shape, bool on);
  struct TStyleFlags {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Shadow = false;
  };
  static TStyleFlags SplitStyleFlags(uint32_t flags);

  // --- hints and the pointer (document_hints.cpp) ---
  static constexpr int kBalloonMilliseconds = 5000;
  void ShowBalloonHint(const std::string& text, int x, int y);
  // Raises EHideHintExc ("hidehint:" + why) when the balloon cannot be hidden.
  void HideBalloonHint();
  // The pointer in client pixels, from the window when it tells one, else the last mouse
  // event's; a failure of the window raises EgetCursorPos ("GetCursorPos:" + why).
  platform::TPoint GetCursorPosition() const;
  std::function<platform::TPoint()> OnGetCursorPos;

  // --- zoom steps (document_interaction.cpp); each records the zoom mode RefreshView re-applies
  void ZoomIn() override;
  void ZoomOut() override;
  void ZoomFit();
  void ZoomActualSize();

  // --- page images (document_render.cpp) ---
  static constexpr float kMaxRenderDpi = 2400;
  // The page (or its part inside the margins) at dpi on opaque white; the page's sizes are
  // millimetres. A resolution outside (0, kMaxRenderDpi] or a picture past the pixel cap is
  // refused before the bitmap changes.
  void RenderPageShape(TPage& page, platform::TBitmap32& bitmap, bool insideMargins, float dpi);
  // The current page on the screen, its photos' copies for the screen decoded side by side first.
  void PaintView(platform::TBitmap32& target, const platform::TRect& clip) override;

  // --- automatic filling (document_auto_fill.cpp) ---
  // Builds the album from the wizard's page plans; see TAutoFill.
  void AutoFillPages(const TAutoFillOptions& options);
  // The older filling: the cover from the first cover plan, a grid of the photos on every other
  // logical page, page templates by file or by plan; see TAutoFillOld.
  void AutoFillPagesOld(const TAutoFillOptions& options);

  // --- the working folder (document_work_folder.cpp) ---
  const std::filesystem::path& WorkFolder() const { return FWorkPackage.WorkFolder; }
  void SetWorkFolder(const std::filesystem::path& folder) { FWorkPackage.WorkFolder = folder; }
  bool OwnsWorkFolder() const { return FOwnsWorkFolder; }
  void SetOwnsWorkFolder(bool value) { FOwnsWorkFolder = value; }
  // Deletes the working folder when it is a real folder under the package temporary folder
  // (never the temporary folder itself, never through a link); true when it was deleted.
  bool DeleteWorkFolder();
  // Creates the folder with "ima_src" and "thumbs", makes it the working folder and points
  // the photo frames' files into its "ima_src".
  void OpenWorkDir(const std::filesystem::path& folder);
  void RebaseImagePaths();
  const std::filesystem::path& GetWorkDir() const { return WorkFolder(); }
  std::filesystem::path GetImaSrcDir() const { return FWorkPackage.GetImaSrcDir(); }
  std::filesystem::path GetThumbsDir() const { return FWorkPackage.GetThumbsDir(); }
  static std::filesystem::path DefaultWorkRoot();
  std::filesystem::path GetDefFileName() const;
  // "~tmp~" and the local date and time, the same whatever the locale: "~tmp~27_12_2026_09_41_05".
  static std::string MakeTempDefName();
  bool HasTempDefName() const;
  const std::filesystem::path& GetPackageFileName() const { return FWorkPackage.PackageFile; }
  void SetPackageFileName(const std::filesystem::path& name) { FWorkPackage.PackageFile = name; }
  // Unpacks the album's package into the project work folder; the folder it went to.
  std::filesystem::path ExtractImagesFromPackage(
      bool withDefinition, bool folderOnly, bool direct,
      const packages::TPackage::TProgressEvent& progress);
  // Deletes the package temporary folder (only that folder, never through a link); raises
  // "error al borrar "<folder>"(<reason>)" when it stays.
  static void DeletePackageTempDir();
  // "Session.ini": the map from source file to working image, section "FILES".
  void LoadSessionIni();
  std::filesystem::path SaveSessionIni();
  // "FONTS.DAT": the embedded fonts; nothing (and an empty name) without font embedding.
  void LoadFontsFile();
  std::filesystem::path SaveFontsFile();

  // --- the image registry and import (document_images.cpp) ---
  struct TImportedImage {
    std::string WorkingPath;
    std::string ErrorText;  // empty after success
    float SourceWidth = 0;
    float SourceHeight = 0;
  };
  const TImageRegistry& ImageRegistry() const { return FImageRegistry; }
  // The working name recorded for the source, else a new one recorded: a GUID name, or the
  // source's file name without an undo copy's "UNDO_". Raises EAlbumError for a source that
  // names no file.
  std::string WorkNameFor(const std::string& source, bool unique);
  std::string NewUniqueImageName(const std::string& source) const;
  // Copies the source into "ima_src" once, re-encoded as a JPEG of quality 95 where the
  // picture needs it; never raises: a failure is told in ErrorText.
  TImportedImage ImportImageFile(const std::string& source, bool convert, bool unique);
  // The imports that LoadPhotoIntoFrame(file, keepOriginal = !convert) will make of these
  // files, their names recorded now in the order given and the copies posted to the pool; the
  // caller waits for the pool before it loads them. A copy that fails here is left to that
  // load, which makes it again and tells why.
  void ImportAhead(const std::vector<std::string>& files, bool convert,
                   foundation::TWorkerPool& pool);
  bool NeedsJpegConversion(const std::string& file) const;
  // Never raises: a photo that cannot be loaded leaves the frame empty with the placeholder.
  void LoadPhotoIntoFrame(IPhotoFrame& frame, const std::string& file, bool keepOriginal,
                          int rotation);
  void RegisterImageUser(IPhotoFrame& frame) { FImageRegistry.RegisterImageUser(frame); }
  // The source of a working image that was deleted when its last frame let it go, recorded
  // again as an undo brings the image back.
  void RecallImageSource(const std::string& workName) { FImageRegistry.RecallSource(workName); }
  void UnregisterImageUser(IPhotoFrame& frame, bool deleteFile);
  const TImageRegistry::TFrameList* UsersOfImage(const std::string& name) const;
  // Raises "No se encontró el fichero <source>" with mustExist when no file matches.
  const TImageRegistry::TFrameList* GetImageUsers(const std::string& source, bool mustExist) const;
  void DeleteUnusedImage(const std::string& name);
  std::string SourceNameOf(const std::string& workName) const {
    return FImageRegistry.SourceNameOf(workName);
  }
  std::string WorkNameOf(const std::string& source) const {
    return FImageRegistry.WorkNameOf(source);
  }
  bool IsWorkingFileName(const std::string& file) const {
    return FImageRegistry.IsWorkingFileName(file);
  }
  // The project store an opened album came from; its working folder then holds empty
  // placeholders whose pictures are read from the store. nullptr: none.
  void SetPhotoStore(std::shared_ptr<foundation::IPhotoStore> store) { FPhotoStore = store; }
  // The bytes of a picture: from the project store ("IMA_HIGHRES" and the file's name) when the
  // file is missing or empty and the album has a store, else from the file itself.
  std::unique_ptr<platform::TStream> OpenPictureStream(const std::filesystem::path& file) const;
  bool HasPhotoStore() const { return FPhotoStore != nullptr; }
  // An empty file of the working folder whose picture the project store holds.
  bool IsStorePlaceholder(const std::filesystem::path& file) const;
  // The store's "IMA_HIGHRES" copy of the file's name; only with a store.
  std::vector<uint8_t> ReadFromStore(const std::filesystem::path& file) const;
  // Width and height from the picture's header; an empty placeholder's from the store.
  void GetPictureSize(const std::filesystem::path& file, int& width, int& height) const;
  // The 250-pixel thumbnail of a working picture, an empty placeholder's from the store.
  std::unique_ptr<platform::TBitmap32> LoadPictureThumbnail(const std::filesystem::path& file,
                                                            int& width, int& height) const;
  // The picture of a working file at width x height (as LoadPicture gives it, reduced); size
  // gets its stored size.
  std::unique_ptr<platform::TBitmap32> LoadPictureReduced(const std::filesystem::path& file,
                                                          int width, int height,
                                                          foundation::TPictureSize& size) const;
  // The whole picture of a working file, an empty placeholder's from the store.
  void LoadPicture(const std::filesystem::path& file, platform::TBitmap32& bitmap,
                   bool colourManagement) const;

  // --- settings ---
  foundation::TResolution& Resolution() { return FResolution; }
  TAlertes& Alerts() { return FAlerts; }
  float BadResolutionRatio() const { return FBadResolutionRatio; }
  void SetBadResolutionRatio(float value) { FBadResolutionRatio = value; }
  float LowResolutionRatio() const { return FLowResolutionRatio; }
  void SetLowResolutionRatio(float value) { FLowResolutionRatio = value; }
  bool FixedBitmapShapes() const { return FFixedBitmapShapes; }
  void SetFixedBitmapShapes(bool value) { FFixedBitmapShapes = value; }
  bool SemiTranspMargins() const { return FSemiTranspMargins; }
  void SetSemiTranspMargins(bool value) { FSemiTranspMargins = value; }
  bool FreeTypo() const { return FFreeTypo; }
  void SetFreeTypo(bool value) { FFreeTypo = value; }
  const std::string& DefName() const { return FDefName; }
  void SetDefName(const std::string& value) { FDefName = value; }
  const TDefaultTextStyle& DefaultTextStyle() const { return FDefaultTextStyle; }
  void SetDefaultTextStyle(const TDefaultTextStyle& style) { FDefaultTextStyle = style; }
  // What the definition stores beside the album's pages: its description, the date and time
  // texts it was saved with and a free extra text.
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& value) { FDescription = value; }
  const std::string& DateText() const { return FDateText; }
  void SetDateText(const std::string& value) { FDateText = value; }
  const std::string& TimeText() const { return FTimeText; }
  void SetTimeText(const std::string& value) { FTimeText = value; }
  const std::string& ExtraText() const { return FExtraText; }
  void SetExtraText(const std::string& value) { FExtraText = value; }
  bool IsTemplate() const { return FIsTemplate; }
  void SetIsTemplate(bool value) { FIsTemplate = value; }
  int TemplateVersion() const { return FTemplateVersion; }
  void SetTemplateVersion(int value) { FTemplateVersion = value; }
  uint16_t AcceptedDropKinds() const { return FAcceptedDropKinds; }
  void SetAcceptedDropKinds(uint16_t value) { FAcceptedDropKinds = value; }
  bool UseCopyPasteManager() const { return FUseCopyPasteManager; }
  void SetUseCopyPasteManager(bool value) { FUseCopyPasteManager = value; }
  bool DeleteKeyEnabled() const { return FDeleteKeyEnabled; }
  void SetDeleteKeyEnabled(bool value) { FDeleteKeyEnabled = value; }
  uint8_t ZoomMode() const { return FZoomMode; }
  void SetZoomMode(uint8_t value) { FZoomMode = value; }
  float SavedZoom() const { return FSavedZoom; }
  bool IsLoaded() const { return FLoaded; }
  void SetLoaded(bool value) { FLoaded = value; }
  // A new album not yet saved as a project: saving asks for a name while it is set.
  bool Untitled() const { return FUntitled; }
  void SetUntitled(bool value) { FUntitled = value; }
  // The folder the customer's photos were last taken from; saved with the project.
  const std::string& PhotoFolder() const { return FPhotoFolder; }
  void SetPhotoFolder(const std::string& value) { FPhotoFolder = value; }
  const std::vector<std::string>& ConvertExtensions() const { return FConvertExtensions; }
  void SetConvertExtensions(std::vector<std::string> value) { FConvertExtensions = value; }

  // --- switches that pages and shapes read within one call chain ---
  bool BulkUpdate() const { return FBulkUpdate; }
  void SetBulkUpdate(bool value) { FBulkUpdate = value; }
  bool PagesRebuilding() const { return FPagesRebuilding; }
  void SetPagesRebuilding(bool value) { FPagesRebuilding = value; }
  bool UndoRedoBusy() const { return FUndoRedoBusy; }
  bool DeletingPage() const { return FDeletingPage; }
  bool AlertsSuppressed() const { return FAlertsSuppressed; }
  void SetAlertsSuppressed(bool value) { FAlertsSuppressed = value; }

  // --- the editor's pieces ---
  IPropertyEditor* CurrentEditor() const { return FCurrentEditor; }
  // The editor of the shape kinds the property frame knows; it becomes the current one.
  void SetShapeEditor(IPropertyEditor* editor) { FShapeEditor = FCurrentEditor = editor; }
  IBalloonHint* BalloonHint() const { return FBalloonHint; }
  void SetBalloonHint(IBalloonHint* hint) { FBalloonHint = hint; }
  IAlertDialogs* AlertDialogs() const { return FAlertDialogs; }
  void SetAlertDialogs(IAlertDialogs* dialogs) { FAlertDialogs = dialogs; }

  TPageChangeEvent OnPageChange;
  TNotifyEvent OnPagesChanged;
  TUndoChangedEvent OnUndoChanged;
  // The persistence layer's reader of a page template into a page.
  std::function<void(TPage& page, const std::string& fileName)> OnApplyTemplate;
  TNotifyEvent OnPhotoChanged;
  TNotifyEvent OnImagesSwapped;
  TNotifyEvent OnDropBegin;
  TNotifyEvent OnDropEnd;
  TDropSourceEvent OnDropColor;
  TDropTextEvent OnDropText;
  TDropImageEvent OnDropImage;
  TDropPointEvent OnDropClipart;
  TDropPointEvent OnDropShape;
  TPlanTemplateEvent OnPlanTemplateRequest;
  TTemplateFileEvent OnTemplateFileRequest;
  TMessageEvent OnPageMessage;
  TPage::TMissingImageEvent OnMissingImage;
  // A photo that cannot be read: leaving giveUp false reads it once more.
  std::function<void(bool& giveUp)> OnImageReadRetry;
  // A photo that could not be read; its frame shows the placeholder for this run.
  std::function<void(const std::string& file)> OnImageReadFailure;
  TPage::TPaintedEvent OnPagePainted;
  TPage::TPageEvent OnPageCreated;

 private:
  // The copy an import makes into "ima_src", decided on the document's thread.
  struct TImportCopy {
    std::string Source;
    std::string Target;
    // Re-encoded whatever its content; else a JPEG is re-encoded when its header asks for it.
    bool Reencode = false;
    bool CheckJpeg = false;
  };
  void UndoChanged();
  // Names the working image and fills result's path and size; nothing to copy when the image
  // was imported before. Raises what a failed step raises.
  std::optional<TImportCopy> PlanImport(const std::string& source, bool convert, bool unique,
                                        TImportedImage& result);
  // Safe on any thread: touches only the files.
  static void WriteImport(const TImportCopy& copy);
  void ReadSourceSize(const std::string& source, TImportedImage& image) const;
  // The wrap-around cover's width for the album's editable pages by the cover-growth rule.
  float GrownCoverWidth() const;
  void RebuildPageNumbers(int from, int to);
  void CheckMovable(int from, int to) const;
  void ExchangeVirtualCovers(int from, int to);
  void SelectionToEditor();
  bool DragOverShape(const IDragSource& source, int index);
  bool AcceptsWithoutShape(const IDragSource& source) const;
  void DropItem(IDragItem& item, int x, int y);
  void FitCoverToTemplate();
  void DropCallbacks(const IDragSource& source, int x, int y);
  // What a click does to the selection: left to the engine, kept by the album, moved by it.
  enum TClickSelection { csEngine, csKept, csMoved };
  TClickSelection MoveSelectionOnClick(engine::TMouseButton button, engine::TShiftState shift,
                                       int index);
  void StartGesture(int selected);
  void EndSwap(engine::TShiftState shift, int x, int y);
  void MouseMoveSwap(int index);
  template <class Shape>
  std::unique_ptr<Shape> NewShapeAtPointer();
  template <typename Visit>
  void ForEachShape(Visit visit) const;

  // Cover growth.
  float FCoverGrowthExtraPerPage = 0;
  int FCoverGrowthBasePages = 0;
  float FCoverGrowthBaseWidth = 0;

  std::vector<std::string> FEffectClasses;
  foundation::TResolution FResolution{foundation::TResolution::ruPerInch, kResolutionDpi};
  TAlertes FAlerts;
  float FBadResolutionRatio = DefaultBadResolution();
  float FLowResolutionRatio = DefaultLowResolution();
  bool FFixedBitmapShapes = false;
  bool FSemiTranspMargins = false;
  bool FFreeTypo = false;

  std::string FDefName;
  std::string FDescription;
  std::string FDateText;
  std::string FTimeText;
  std::string FExtraText;
  TDefaultTextStyle FDefaultTextStyle;
  uint8_t FPageNumberPosition = 0;
  TBarcodeRecord FPageBarcode;
  int FPhotoFrameCount = -1;
  bool FIsTemplate = false;
  int FTemplateVersion = 0;
  uint16_t FAcceptedDropKinds = 0;
  bool FUseCopyPasteManager = true;
  bool FDeleteKeyEnabled = true;
  bool FViewAlert = false;
  std::vector<std::string> FConvertExtensions;

  bool FLoaded = false;
  bool FUntitled = false;
  std::string FPhotoFolder;
  bool FBulkUpdate = false;
  bool FUndoRedoBusy = false;
  bool FDeletingPage = false;
  bool FPagesRebuilding = false;
  bool FAlertsSuppressed = false;
  uint8_t FZoomMode = 2;
  float FSavedZoom = 0;
  IPropertyEditor* FCurrentEditor = nullptr;
  IPropertyEditor* FShapeEditor = nullptr;
  bool FPropertyEditorActive = false;
  bool FInDragOver = false;
  uint8_t FMouseMode = mmIdle;
  int FDragSourceIndex = -1;
  TBitmapShape* FPannedFrame = nullptr;
  IBalloonHint* FBalloonHint = nullptr;
  IAlertDialogs* FAlertDialogs = nullptr;

  packages::TNVB FWorkPackage;
  TImageRegistry FImageRegistry;
  std::shared_ptr<foundation::IPhotoStore> FPhotoStore;
  bool FOwnsWorkFolder = true;
};

}  // namespace album

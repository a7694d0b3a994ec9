/*
 * Keeps the open album and the two packages it came from together, and frees them in a fixed
 * order. SetDocument stores a finished document with its host, and CloseProject takes both away
 * again after the handlers are cleared, so the two methods share the FDocument and FDocumentHost
 * pair. The template lookup turns the name stored in a project into a path inside the templates
 * folder. The overridden steps pass loading and saving on to the persistence manager. The drop
 * methods size and set up a shape that already exists, measured against the current page.
 */
#include "editor/facade/application_facade_he.h"

#include <algorithm>

#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/facade/disk_space.h"
#include "editor/facade/document_host.h"
#include "packages/project_package.h"
#include "packages/template_package.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

constexpr float kTextBoxWidth = 70;
constexpr float kTextBoxHeight = 15;
// Height of a bubble as a share of its width: the full 70 wide gives 38.5 high.
constexpr float kBubbleAspect = 0.55f;

// The room inside the current page's margins, less one unit each way.
struct TFreeRoom {
  float Width = 0;
  float Height = 0;
};

// A page 210 wide with margins of 10 on both sides leaves 210 - 10 - 10 - 1 = 189. The callers use
// the result as an upper bound for a new box.
TFreeRoom FreeRoomOf(album::TPage& page) {
  return {page.DocWidth() - page.GetMarginLeft() - page.GetMarginRight() - 1,
          page.DocHeight() - page.GetMarginTop() - page.GetMarginBottom() - 1};
}

// Every handler the editor sets on the album, so that none runs while it is destroyed.
void ClearEditorHandlers(album::TDocument& document) {
  document.OnPageChange = nullptr;
  document.OnPagesChanged = nullptr;
  document.OnUndoChanged = nullptr;
  document.OnApplyTemplate = nullptr;
  document.OnPhotoChanged = nullptr;
  document.OnPageMessage = nullptr;
  document.OnMissingImage = nullptr;
  document.OnImageReadRetry = nullptr;
  document.OnImageReadFailure = nullptr;
  document.OnPagePainted = nullptr;
  document.OnPageCreated = nullptr;
  document.OnAllowcopy = nullptr;
  document.OnDocumentChanged = nullptr;
  document.OnFocusShape = nullptr;
  document.OnShapeChanged = nullptr;
  document.OnMouseDown = nullptr;
  document.OnMouseUp = nullptr;
  document.OnPageChanged = nullptr;
  document.OnProgress = nullptr;
  document.OnAnimate = nullptr;
  document.OnCreateHandlePainter = nullptr;
  document.OnLoadError = nullptr;
  document.OnPaintBackground = nullptr;
  document.OnPaintForeground = nullptr;
  document.OnShapeDestroy = nullptr;
  document.OnShapeEditClosed = nullptr;
  document.OnUpdateScrollPosition = nullptr;
  document.OnShapeListChanged = nullptr;
  document.OnDragOut = nullptr;
  document.OnHintChanged = nullptr;
  document.OnOverlayChanged = nullptr;
  // These three are objects lent to the document rather than events, and they are detached for the
  // same reason as the handlers above.
  document.SetShapeEditor(nullptr);
  document.SetBalloonHint(nullptr);
  document.SetAlertDialogs(nullptr);
}

}  // namespace

// Defined here and not in the header because the unique_ptr members hold forward-declared package
// classes, which must be complete where they are destroyed.
ApplicationFacadeHE::ApplicationFacadeHE() : FreeSpaceQuery(AvailableDiskBytes) {}

ApplicationFacadeHE::~ApplicationFacadeHE() {
  // At the end of the program the panels are gone before the facade.
  FDocumentHost = nullptr;
  // With the host already null, CloseProject skips the Release call but still clears the handlers
  // and frees the packages and the document.
  CloseProject();
}

ApplicationFacadeHE& ApplicationFacadeHE::GetInstance() {
  return foundation::TSingleton::GetInstance<ApplicationFacadeHE>();
}

const std::vector<std::string>& ApplicationFacadeHE::GetPackImageExtensions() {
  static const std::vector<std::string> extensions{".PNG", ".BMP", ".JPG", ".GIF"};
  return extensions;
}

// The error_code overload does not throw, so a path that cannot be queried counts as not existing.
// A plain file of that name gives false too, because the test is for a folder.
bool ApplicationFacadeHE::TargetExists(const fs::path& target) const {
  std::error_code error;
  return fs::is_directory(target, error);
}

fs::path ApplicationFacadeHE::TemplateFileIn(const fs::path& templatesFolder,
                                             const fs::path& storedTemplate, bool version2) {
  // Just the file-name part is joined on, so a folder stored in the project does not lead the
  // lookup out of templatesFolder.
  const fs::path named = templatesFolder / album::FileNamePart(storedTemplate.string());
  fs::path packed = named;
  packed += "2";
  // A project names its template by the ".nvt" form, while the catalogue's download keeps the
  // ".nvt2" name it was offered under.
  std::error_code error;
  // With version2 the packed path is returned without looking at the disk. Otherwise "Boda.nvt"
  // gives "Boda.nvt2" when the first is absent and the second present. If neither exists the plain
  // name comes back, so a returned path does not prove that the file is there.
  if (version2 || (!fs::is_regular_file(named, error) && fs::is_regular_file(packed, error)))
    return packed;
  return named;
}

bool ApplicationFacadeHE::FindProjectFile(const fs::path& projectPackage, fs::path& folder,
                                          bool searchSubfolders) {
  const std::string name = packages::TNVC::GetTemplateFileName(projectPackage);
  std::error_code error;
  // Passing false lets TemplateFileIn fall back to the "2" form, while the subfolder search below
  // passes true and accepts that form alone.
  if (!searchSubfolders) return fs::is_regular_file(TemplateFileIn(folder, name, false), error);
  // A folder that cannot be opened yields an empty iteration and so false. The iteration order is
  // unspecified, so with several matching subfolders any of them may be the first.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
    if (fs::is_regular_file(TemplateFileIn(entry.path(), name, true), error)) {
      // Joining an empty path adds a trailing separator: "/t/a" becomes "/t/a/". The caller's
      // folder is changed on this path alone and keeps its value when nothing is found.
      folder = entry.path() / "";
      return true;
    }
  }
  return false;
}

void ApplicationFacadeHE::SetDocument(std::unique_ptr<album::TDocument> document,
                                      IDocumentHost& host) {
  FDocument = std::move(document);
  // The host is not owned and must stay alive until CloseProject. It is kept only beside a
  // document, so a null document also drops the host.
  FDocumentHost = FDocument ? &host : nullptr;
}

void ApplicationFacadeHE::CloseProject() {
  if (FDocument) {
    // Done before anything is freed, so that dropping the packages below cannot reach the editor
    // through a document event.
    ClearEditorHandlers(*FDocument);
    FDocument->SetAutoPageUpdate(false);
  }
  FTemplate.reset();
  FProject.reset();
  // The host is told while the document is still alive, since the reset on the next line destroys
  // it. A second CloseProject finds both pointers null and passes over this step.
  if (FDocument && FDocumentHost) FDocumentHost->Release(*FDocument);
  FDocument.reset();
  FDocumentHost = nullptr;
  // Templates and the tools build albums in design mode.
  album::TBitmapShape::SetDesignMode(true);
}

std::unique_ptr<album::TDocument> ApplicationFacadeHE::CreateDocumentView(
    const std::string& defName, IDocumentHost& host,
    const persist::TPersists::TErrorEvent& onLoadError, bool imagesStayInStore,
    const fs::path& packageFile) {
  auto document = ApplicationFacade::CreateDocumentView(defName, host, onLoadError,
                                                        imagesStayInStore, packageFile);
  // The base class may give no document, hence the test. The mark is set here so that it covers
  // each view made through this override.
  if (document) document->SetLoaded(false);
  return document;
}

void ApplicationFacadeHE::LoadDocument(const std::string& defName, album::TDocument& document,
                                       const persist::TPersists::TErrorEvent& onLoadError,
                                       bool newProject, bool imagesStayInStore) {
  // A saved project was unpacked by UnpackProject, so only its folder is taken; a new album's
  // package is unpacked into the working folder here, and the manager looks into that folder
  // for the definition first.
  if (newProject) fs::create_directories(packages::TNVC::GetWorkDir() / defName);
  Persistence().OpenProject(defName, document, onLoadError, !newProject, imagesStayInStore);
  document.RegisterEffectClasses({"TShadow"});
}

void ApplicationFacadeHE::SaveDocument(album::TDocument& document, const fs::path& target,
                                       const persist::TProjectStoreInfo& info, bool copyFirst,
                                       bool overwrite) {
  // A target without a folder part, such as "Viaje.nvc2", is replaced by the document's own
  // package file. "/home/u/Viaje.nvc2" has one and is used as given.
  const fs::path file = target.has_parent_path() ? target : document.GetPackageFileName();
  Persistence().SaveProject(document, file, info, copyFirst, false, overwrite);
}

// The shape's concrete class decides the treatment. A shape that is none of the three kinds, or a
// document without a current page, is left as it was.
void ApplicationFacadeHE::PlaceDroppedText(album::TDocument& document, engine::TdtpShape& shape) {
  album::TPage* page = document.GetCurrentPage();
  if (!page) return;
  const TFreeRoom room = FreeRoomOf(*page);
  const std::string text = Text("IDS_87");
  if (auto* memo = dynamic_cast<album::TMemoShape*>(&shape)) {
    memo->SetAllowEdit(false);
    // Text dropped on a cover page must not be rotated, while on the other pages it may be.
    memo->SetAllowRotate(!page->IsCover());
    memo->SetText(text);
    memo->SetDefaultText(text);
    // The smaller value wins: 189 of free width gives a box 70 wide, and 50 of free width gives
    // one 50 wide.
    memo->SetDocWidth(std::min(room.Width, kTextBoxWidth));
    memo->SetDocHeight(std::min(room.Height, kTextBoxHeight));
  } else if (auto* line = dynamic_cast<album::TTextShape*>(&shape)) {
    line->SetAllowEdit(false);
    line->SetAllowRotate(!page->IsCover());
    line->SetText(text);
    // Automatic sizing would fit the box back to the text: the line keeps the dropped box.
    line->SetAutoSize(false);
    line->SetDocWidth(std::min(room.Width, kTextBoxWidth));
    line->SetDocHeight(std::min(room.Height, kTextBoxHeight));
  } else if (auto* bubble = dynamic_cast<album::TBubbleShape*>(&shape)) {
    bubble->SetInnerTextEditable(false);
    bubble->SetAllowRotate(true);
    bubble->SetText(text);
    const float width = std::min(room.Width, kTextBoxWidth);
    bubble->SetDocWidth(width);
    // The height follows the width after it was limited, so a narrow page keeps the proportion: a
    // width of 50 gives 27.5, unless the free height is smaller still.
    bubble->SetDocHeight(std::min(room.Height, kBubbleAspect * width));
  }
}

void ApplicationFacadeHE::PlaceDroppedImage(album::TDocument& document,
                                            album::TBitmapShape& frame) {
  album::TPage* page = document.GetCurrentPage();
  if (!page) return;
  frame.SetAllowEdit(false);
  frame.SetAllowRotate(true);
  frame.SetAllowMove(true);
  frame.SetAllowResize(true);
  frame.SetEmpty(true);
  // A quarter of the page width serves for both sides, so the frame is square whatever the page
  // height: a page 200 wide gives 50 by 50.
  const float side = page->DocWidth() / 4;
  frame.SetDocWidth(side);
  frame.SetDocHeight(side);
}

}  // namespace editor

/*
 * Builds the resource tabs beside the album, puts each browser on its page and joins the open
 * document's drop events to the panel's answers. The facade gets the browser set at the end of
 * construction; a browser created later is shown through ShowBrowser, and its loading is reported
 * to FWait. BindDocument puts handlers on the document and ReleaseDocument takes those same
 * handlers off, so the two calls belong in pairs on one document. FDocument is null outside that
 * span, and the code that uses it checks for this. ShowTabsForPage then fits the visible tabs to
 * the current page.
 */
#include "editor/ui/resources/resource_tabs_panel.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "album/document/document.h"
#include "editor/facade/application_facade_he.h"
#include "editor/ui/colours/frame_select_color.h"
#include "editor/ui/properties/form_bk_cfg.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "editor/ui/resources/options_tab.h"
#include "editor/ui/resources/templates_tab.h"
#include "editor/ui/resources/toolbox_pictures.h"
#include "editor/ui/resources/web_photo_tabs.h"
#include "editor/view/editor_window_texts.h"
#include "editor/window/resource_tab_rules.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/util/folder_helpers.h"
#include "packages/project_package.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_color.h"
#include "sources/drag/drag_ima.h"
#include "sources/drag/drag_object_color.h"
#include "sources/drag/drag_object_text.h"
#include "sources/drag/drag_text.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/picker/frm_select_carpeta.h"
#include "sources/ui/busy_cursor.h"
#include "sources/ui/drag_button_view.h"
#include "sources/ui/frame_explorer_imas2_view.h"
#include "sources/ui/frm_select_carpeta_dialog.h"
#include "sources/ui/thumbnail_view.h"
#include "sources/ui/viewer_drag.h"

namespace editor {
namespace {

constexpr int kButtonWidth = 49;
constexpr int kButtonHeight = 38;

// The text kind travels inside the button model and comes back in DropText, where it decides which
// box is made.
std::unique_ptr<sources::TDragButton> TextButton(TToolboxKind picture,
                                                 sources::TDragText::TTextKind kind) {
  return std::make_unique<sources::TDragText>(ToolboxPicture(picture), kButtonWidth, kButtonHeight,
                                              kind);
}

}  // namespace

TResourceTabsPanel::TResourceTabsPanel(QTabWidget& pager, ApplicationFacadeHE& facade,
                                       QWidget& window, bool webPhotoSources)
    : FPager(pager), FFacade(facade), FWindow(window), FWait(*this), FDrops(facade) {
  // Tabs stand in the pager in the order of these calls. The captions matter too, since
  // SetResourceTabs finds the tabs to remove by their text.
  FCovers = AddTab("tstapes", "Tapas");
  FTemplates = AddTab("tstemplate", "Plantillas");
  FTemplatesTab = std::make_unique<TTemplatesTab>(*FTemplates, facade);
  FBackgrounds = AddTab("tsfondos", "Fondos");
  FColourFrame = new TFrameSelectColor(FBackgrounds);
  // The colour frame enters the page's column first, so whatever is added to that layout later
  // comes below it.
  FBackgrounds->layout()->addWidget(FColourFrame);
  FCliparts = AddTab("tscliparts", "Cliparts");
  FFrames = AddTab("tsframes", "Marcos");
  FMasks = AddTab("tsmascaras", "Máscaras");
  FShapes = AddTab("tsformas", "Formas");
  BuildToolbox(*AddTab("tsNewtextosImas", "Nuevos textos y casillas"));
  BuildExplorer(*AddTab("tabimages", "Mis fotos"));
  FOptionsTab =
      std::make_unique<TOptionsTab>(*AddTab("tsopciones", "Opciones del producto"), facade);
  if (webPhotoSources)
    FWebPhotos = new TWebPhotoTabs(
        FPager, [this](sources::TThumbnailViewer& viewer) { SetupPhotoViewer(viewer); });

  FBrowsers.OnPrepared = [this](TBrowserKind kind) { FWait.ClearLoaded(kind); };
  FBrowsers.OnCreated = [this](TBrowserKind kind, sources::TFrameEntradaSingle& browser) {
    ShowBrowser(kind, browser);
  };
  FBrowsers.OnLoaded = [this](TBrowserKind kind, int count) { FWait.BrowserLoaded(kind, count); };
  // The three template kinds share one setup and backgrounds have their own; viewers of the other
  // kinds are left as they come. The background setup reads the items of its browser, so that
  // browser has to be registered before its viewer is announced.
  FBrowsers.OnViewerCreated = [this](TBrowserKind kind, sources::TThumbnailViewer& viewer) {
    if (kind == TBrowserKind::Templates || kind == TBrowserKind::UserTemplates ||
        kind == TBrowserKind::Covers)
      TResourceViewers::SetupTemplateViewer(viewer, FFacade.Dialogs());
    if (kind != TBrowserKind::Backgrounds) return;
    TResourceViewers::SetupBackgroundViewer(viewer, FBrowsers.Browser(kind)->FolderItems(),
                                            ZoneQuestion());
  };
  FFocus.OnFocus = [this](TDropFocus focus) { Focus(focus); };
  // This comes after the callbacks are set, so a browser created through the facade finds its
  // display and its viewer setup in place.
  FFacade.SetResourceBrowsers(&FBrowsers);
}

TResourceTabsPanel::~TResourceTabsPanel() {
  // The facade holds a pointer to a member of this panel, so it is cleared before anything is
  // taken down.
  FFacade.SetResourceBrowsers(nullptr);
  // The views and frames hold the browsers, which go with this panel before the window's
  // widgets do.
  for (sources::TThumbnailView* view : FViews) delete view;
  // The frames go after the views, because a view placed in a collection is a Qt child of the
  // collection's host and would otherwise be destroyed with it before the loop deleted it.
  FCollections.DeleteFrames();
  delete FExplorerView;
  delete FWebPhotos;
}

// The explorer and the web photo tabs both come here, so photos from either source get the same
// setup and the same zone question.
void TResourceTabsPanel::SetupPhotoViewer(sources::TThumbnailViewer& viewer) {
  TResourceViewers::SetupPhotoViewer(viewer, FDocument, ZoneQuestion());
}

TResourceViewers::TZoneQuestion TResourceTabsPanel::ZoneQuestion() {
  // The question captures this panel and must not be asked once the panel is gone.
  return [this](album::TDocument* document, const std::string& file, bool isBackground) {
    return AskBackgroundZone(document, file, isBackground);
  };
}

void TResourceTabsPanel::BuildExplorer(QWidget& tab) {
  sources::TFrmSelectCarpeta& picker = sources::TFrmSelectCarpeta::GetInstance();
  // "Buscar mis imágenes" shows the picker over the window.
  new sources::TFrmSelectCarpetaDialog(picker, sources::TFrmSelectCarpetaDialog::SystemDrives(),
                                       &FWindow);
  FExplorer = std::make_unique<sources::TFrameExplorerImas2>(picker);
  // A folder can be chosen while no album is bound; then there is no document to remember it.
  FExplorer->OnPhotoFolderChosen = [this](const std::string& folder) {
    if (FDocument) FDocument->SetPhotoFolder(folder);
  };
  FExplorerView = new sources::TFrameExplorerImas2View(*FExplorer, &tab);
  tab.layout()->addWidget(FExplorerView);
  FExplorerView->LoadSettings();
  sources::TThumbnailView* view = FExplorerView->FrameEntradaSingle1;
  view->OnStartDrag = [view](sources::TThumbnailViewer& viewer) {
    sources::StartViewerDrag(view, viewer);
  };
  // Viewers are set up as the explorer announces them, since they need not exist yet when the tab
  // is built.
  FExplorer->FrameEntradaSingle1().OnViewerAnnounced = [this](sources::TThumbnailViewer& viewer) {
    SetupPhotoViewer(viewer);
  };
}

void TResourceTabsPanel::OpenPhotoFolder() {
  sources::TFrmSelectCarpeta& picker = sources::TFrmSelectCarpeta::GetInstance();
  const packages::TNVC* project = FFacade.GetProjectPackage();
  // An open project leads to its own folder, otherwise the picker's last folder stands. When that
  // path is not a folder, as with a project on a drive since unplugged, the picker starts from the
  // desktop.
  const std::string folder = project ? project->Dir : picker.GetFolder();
  picker.SetFolder(foundation::IsFolder(folder) ? std::filesystem::path(folder)
                                                : picker.Folders().Desktop);
  // The explorer's button without a user: the picker's folder is loaded again.
  FExplorer->BSeldirClick(false);
  // The document gets the folder read back from the picker, not the local one, which may have
  // given way to the desktop.
  if (FDocument) FDocument->SetPhotoFolder(picker.GetFolder());
}

QWidget* TResourceTabsPanel::AddTab(const char* name, const char* caption) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromUtf8(name));
  // The callers add their widgets through the page's layout, so it has to exist before the page is
  // returned. The pager takes ownership of the page.
  new QVBoxLayout(page);
  FPager.addTab(page, QString::fromUtf8(caption));
  return page;
}

QWidget& TResourceTabsPanel::PageOf(TBrowserKind kind) const {
  switch (kind) {
    case TBrowserKind::Templates:
      return FTemplatesTab->PredefinedHost();
    case TBrowserKind::UserTemplates:
      return FTemplatesTab->UserHost();
    case TBrowserKind::Covers:
      return *FCovers;
    case TBrowserKind::Backgrounds:
      return *FBackgrounds;
    case TBrowserKind::Cliparts:
      return *FCliparts;
    case TBrowserKind::Shapes:
      return *FShapes;
    case TBrowserKind::Frames:
      return *FFrames;
    // Masks leave the switch for the return below, which also gives the function a result for a
    // value outside the enumeration.
    case TBrowserKind::Masks:
      break;
  }
  return *FMasks;
}

// A kind that belongs to a collection gets a host made inside its page; the others use the page
// itself. As this creates a host and does not just look one up, it is called once for a browser,
// from ShowBrowser.
QWidget& TResourceTabsPanel::HostOf(TBrowserKind kind, sources::TFrameEntradaSingle& browser) {
  if (const auto collection = TCollectionTabs::KindOf(kind))
    return FCollections.Create(*collection, browser, PageOf(kind));
  return PageOf(kind);
}

void TResourceTabsPanel::ShowBrowser(TBrowserKind kind, sources::TFrameEntradaSingle& browser) {
  QWidget& page = HostOf(kind, browser);
  auto* view = new sources::TThumbnailView(browser, &page);
  view->setObjectName(QStringLiteral("FrameEntradaSingle"));
  view->OnStartDrag = [view](sources::TThumbnailViewer& viewer) {
    sources::StartViewerDrag(view, viewer);
  };
  page.layout()->addWidget(view);
  // The view is recorded so that the destructor can delete it ahead of the browser it refers to.
  FViews.push_back(view);
}

void TResourceTabsPanel::BuildToolbox(QWidget& tab) {
  struct TButton {
    const char* label;
    const char* text;
    std::unique_ptr<sources::TDragButton> model;
  };
  // The picture box has to stay the last entry, because the loop below knows it by its position. A
  // new text button goes before it.
  TButton buttons[] = {
      {"LTexteMulti",
       "Arrastra el botón sobre la página para añadir una nueva caja de texto multilínea",
       TextButton(TToolboxKind::MultiLineText, sources::TDragText::tkMemo)},
      {"LtexteDef",
       "Arrastra el botón sobre la página para añadir una nueva caja de texto deformable",
       TextButton(TToolboxKind::CurvedText, sources::TDragText::tkCurved)},
      {"LTexteBubble", "Arrastra el botón sobre la página para añadir un nuevo bocadillo de texto",
       TextButton(TToolboxKind::SpeechBubble, sources::TDragText::tkBubble)},
      {"LIma", "Arrastra el botón sobre la página para añadir una nueva caja de imagen",
       std::make_unique<sources::TDragIma>(ToolboxPicture(TToolboxKind::PictureBox), kButtonWidth,
                                           kButtonHeight)},
  };
  // The picture box's label and button are the panel PIma, which some albums do without.
  FToolbox = &tab;
  FPictureBox = new QWidget(&tab);
  FPictureBox->setObjectName(QStringLiteral("PIma"));
  (new QVBoxLayout(FPictureBox))->setContentsMargins(0, 0, 0, 0);
  for (TButton& button : buttons) {
    // With four entries the address matches at index 3, so the first three buttons go straight on
    // the tab and the fourth goes into the panel that can be hidden as a whole.
    const bool pictureBox = &button == &buttons[std::size(buttons) - 1];
    QWidget& panel = pictureBox ? *FPictureBox : tab;
    auto* label = new QLabel(QString::fromUtf8(button.text), &panel);
    label->setObjectName(QString::fromUtf8(button.label));
    label->setWordWrap(true);
    panel.layout()->addWidget(label);
    auto* view = new sources::TDragButtonView(&panel, std::move(button.model));
    panel.layout()->addWidget(view);
    panel.layout()->setAlignment(view, Qt::AlignHCenter);
  }
  // Adding the panel after the loop puts it under the text buttons. The stretch that follows takes
  // up the spare height and keeps everything at the top; the cast holds because AddTab gives its
  // pages a vertical layout.
  tab.layout()->addWidget(FPictureBox);
  static_cast<QVBoxLayout*>(tab.layout())->addStretch();
}

void TResourceTabsPanel::SetResourceTabs(bool cliparts, bool frames, bool masks, bool shapes) {
  // Tabs are compared by their visible caption, not by object name. The inner loop runs backwards
  // because a removal shifts the later tabs: with tab 4 gone, the old tab 5 becomes 4. The pager
  // does not delete a removed page, so pointers such as FCliparts stay valid.
  for (const std::string& name : TResourceWait::AbsentTabs(cliparts, frames, masks, shapes))
    for (int i = FPager.count() - 1; i >= 0; --i)
      if (FPager.tabText(i).toStdString() == name) FPager.removeTab(i);
}

void TResourceTabsPanel::StartWaiting(bool batchMode,
                                      const std::array<std::string, 4>& collectionPages) {
  FWait.Start(batchMode, collectionPages);
}

void TResourceTabsPanel::BindDocument(album::TDocument& document, bool savedProject,
                                      const std::string& projectName) {
  // This is set before the handlers, and the explorer's callbacks use it too. The handlers capture
  // this panel, so ReleaseDocument has to run before the panel is destroyed.
  FDocument = &document;
  FTemplatesTab->Bind(document, FBrowsers.Browser(TBrowserKind::Templates),
                      FBrowsers.Browser(TBrowserKind::UserTemplates));
  FOptionsTab->Bind(document, savedProject, projectName);
  document.OnDropBegin = [this](album::TDocument*) { DropBegin(true); };
  document.OnDropEnd = [this](album::TDocument*) { DropBegin(false); };
  document.OnDropText = [this](album::TDocument* sender, const album::IDragSource& source,
                               platform::TFloatPoint at) { DropText(*sender, source, at); };
  // Only the drop position is used; the list of file names is ignored, as the drop makes a picture
  // box.
  document.OnDropImage = [this](album::TDocument* sender, platform::TFloatPoint at,
                                const std::vector<std::string>&) {
    FDrops.DropPictureBox(*sender, at);
  };
  document.OnDropColor = [this](album::TDocument* sender, const album::IDragSource& source) {
    DropColour(*sender, source);
  };
  // The dropped item is taken to be the last shape of the current page: with 5 shapes, index 4 is
  // selected. It relies on the document adding the shape before it calls the handler, and on a
  // current page being there.
  const auto selectLast = [](album::TDocument* sender, platform::TFloatPoint) {
    sender->SelectShape(sender->GetCurrentPage()->GetShapeCount() - 1, false);
  };
  document.OnDropClipart = selectLast;
  document.OnDropShape = selectLast;
  document.OnPhotoChanged = [this](album::TDocument* sender) {
    TResourceViewers::RefreshPhotoUsage(FExplorer->FrameEntradaSingle1(), *sender);
  };
}

void TResourceTabsPanel::FollowPages(album::TDocument& document) {
  // The handler already on the document is copied into the new one before it is replaced, and
  // still runs first. Calling this again on the same document wraps it once more, so the tabs
  // would be worked out twice for a change.
  document.OnPagesChanged = [this, shown = document.OnPagesChanged](album::TDocument* sender) {
    if (shown) shown(sender);
    ShowTabsForPage();
    // The templates tab hears of the change only when both of its browsers have loaded.
    if (FWait.Loaded(TBrowserKind::Templates) && FWait.Loaded(TBrowserKind::UserTemplates))
      FTemplatesTab->PagesChanged();
  };
}

void TResourceTabsPanel::ShowTabsForPage() {
  if (!FDocument) return;
  const TResourceTabsShown shown = TResourceTabsShown::For(*FDocument, FWait);
  // The active page is noted before any tab is hidden, because the pager moves to another tab by
  // itself when its current one disappears. The check at the end then replaces Qt's choice with
  // ours.
  const QWidget* active = FPager.currentWidget();
  FPager.setTabVisible(FPager.indexOf(FCovers), shown.Covers);
  FPager.setTabVisible(FPager.indexOf(FTemplates), shown.Templates);
  FPager.setTabVisible(FPager.indexOf(FBackgrounds), shown.Backgrounds);
  FColourFrame->setVisible(shown.Backgrounds);
  // Without a value here, the box and the tab's caption stay as they were; a value of false hides
  // the box and changes the caption to match.
  if (shown.PictureBox) {
    FPictureBox->setVisible(*shown.PictureBox);
    FPager.setTabText(
        FPager.indexOf(FToolbox),
        QString::fromStdString(EditorWindowText(*shown.PictureBox ? "IDS_162" : "IDS_163")));
  }
  if (!FPager.isTabVisible(FPager.indexOf(active))) ShowAnotherTab();
}

// A tab the page hid gives way to the covers on a cover, else the page templates, else the
// first tab shown.
void TResourceTabsPanel::ShowAnotherTab() {
  // Without a document or a page the templates are preferred. If that tab is hidden the first
  // visible one is taken, and if none is visible the pager is left alone.
  const album::TPage* page = FDocument ? FDocument->GetCurrentPage() : nullptr;
  const int preferred = FPager.indexOf(page && page->IsCover() ? FCovers : FTemplates);
  if (FPager.isTabVisible(preferred)) return FPager.setCurrentIndex(preferred);
  for (int i = 0; i < FPager.count(); ++i)
    if (FPager.isTabVisible(i)) return FPager.setCurrentIndex(i);
}

// The document has to be the one given to BindDocument, or the bound one would keep handlers that
// call into this panel. With FDocument null, ShowTabsForPage does nothing.
void TResourceTabsPanel::ReleaseDocument(album::TDocument& document) {
  document.OnDropBegin = nullptr;
  document.OnDropEnd = nullptr;
  document.OnDropText = nullptr;
  document.OnDropImage = nullptr;
  document.OnDropColor = nullptr;
  document.OnDropClipart = nullptr;
  document.OnDropShape = nullptr;
  document.OnPhotoChanged = nullptr;
  FTemplatesTab->Release();
  FOptionsTab->Release();
  FDocument = nullptr;
}

void TResourceTabsPanel::DropBegin(bool begin) {
  // The tabs are disabled from the start of a drop to its end, so a begin without its end would
  // leave them disabled under a busy cursor.
  FPager.setEnabled(!begin);
  sources::ShowBusyCursor(begin);
}

void TResourceTabsPanel::DropText(album::TDocument& document, const album::IDragSource& source,
                                  platform::TFloatPoint at) {
  // The drag source may be of another type; the cast then gives null and the drop is ignored.
  // Otherwise the new box's focus goes to FFocus, which answers through Focus.
  const auto* text = dynamic_cast<const sources::TDragObjectText*>(&source);
  if (!text) return;
  FFocus.Start(FDrops.DropTextBox(document, text->Button().TextKind(), at));
}

void TResourceTabsPanel::DropColour(album::TDocument& document, const album::IDragSource& source) {
  const auto* colour = dynamic_cast<const sources::TDragObjectColor*>(&source);
  if (!colour) return;
  // The dragged swatch is painted into a small square bitmap, which the zone dialog receives as
  // the fill to show. The dialog runs only if ColourZone calls the question, and a cancelled
  // dialog answers -1.
  platform::TBitmap32 swatch(TResourceDrops::kSwatchSide, TResourceDrops::kSwatchSide);
  colour->Swatch().PaintTo(swatch);
  const int zone = TResourceDrops::ColourZone(
      document, swatch, [this](album::TPage& page, const platform::TBitmap32& fill, bool) {
        TFormBkCfg dialog(&FWindow);
        dialog.AskForColour(page, fill);
        const bool chosen = foundation::DialogRunner().ExecModal(dialog) == QDialog::Accepted;
        FWindow.setFocus();
        return chosen ? dialog.GetChosenZone() : -1;
      });
  // The colour applied is what the colour frame offers at this moment, not the painted swatch. The
  // zone is passed on as it came, so ApplyColour has to cope with -1.
  FDrops.ApplyColour(document, zone, FColourFrame->Fill().Offer());
}

int TResourceTabsPanel::AskBackgroundZone(album::TDocument* document, const std::string& file,
                                          bool isBackgroundResource) {
  // The answer -1 means no zone: there is no document or page to ask about, or the user cancelled
  // the dialog.
  if (!document || !document->GetCurrentPage()) return -1;
  const album::TPage* first = document->GetPage(0);
  TFormBkCfg dialog(&FWindow);
  dialog.AskForPicture(*document->GetCurrentPage(), file, isBackgroundResource,
                       first && first->IsCover());
  const bool chosen = foundation::DialogRunner().ExecModal(dialog) == QDialog::Accepted;
  // The keyboard goes back to the window whether the dialog was accepted or not.
  FWindow.setFocus();
  return chosen ? dialog.GetChosenZone() : -1;
}

void TResourceTabsPanel::Focus(TDropFocus focus) {
  TFrameBitmapHE* editor = TFrameBitmapHE::GetInstance();
  // Without an editor instance the request is dropped, and a focus value outside the three below
  // does nothing.
  if (!editor) return;
  if (focus == TDropFocus::MemoText) editor->FocusMemoText();
  if (focus == TDropFocus::TextContent) editor->FocusTextContent();
  if (focus == TDropFocus::BubbleText) editor->FocusBubbleText();
}

void TResourceTabsPanel::SetWindowEnabled(bool enabled) { FWindow.setEnabled(enabled); }

void TResourceTabsPanel::SetBusyCursor(bool busy) { sources::ShowBusyCursor(busy); }

bool TResourceTabsPanel::FirstPageIsCover() const {
  // The document comes from the facade and not from FDocument, so the answer does not depend on
  // BindDocument having run.
  const album::TDocument* document = FFacade.GetDocument();
  const album::TPage* first = document ? document->GetPage(0) : nullptr;
  return first && first->IsCover();
}

void TResourceTabsPanel::PagesChanged() {
  // The outside listener runs before the tabs are worked out. Unlike the handler of FollowPages,
  // this tells the templates tab without asking whether its browsers have loaded.
  if (OnPagesChanged) OnPagesChanged();
  ShowTabsForPage();
  FTemplatesTab->PagesChanged();
}

void TResourceTabsPanel::ShowCoversTab() { FPager.setCurrentWidget(FCovers); }

void TResourceTabsPanel::ChoosePredefinedTemplates() { FTemplatesTab->ChoosePredefined(); }

void TResourceTabsPanel::HideCollectionDownloads() { FCollections.SetDownloadPanelsVisible(false); }

void TResourceTabsPanel::ShowCollectionPages(const std::array<std::string, 4>& pages) {
  FCollections.ShowWebPages(pages);
}

}  // namespace editor

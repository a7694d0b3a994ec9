/*
 * Builds the organiser window once and refills it from a document at each visit. Execute renders
 * into the window's own page list and blocks until the window closes. Maximize wraps that visit
 * for the editor, whose separate page list is disabled before it, then rebuilt and given the
 * organiser's pictures.
 */
#include "editor/ui/pages/wnd_pages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "album/document/document.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/pages/page_list_view.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace editor {

// The skin and the translator are handed the window only after its controls have been created and
// named.
TWNDPages::TWNDPages() {
  setObjectName(QStringLiteral("WNDPages"));
  setWindowTitle(QStringLiteral("Visor de p\u00e1ginas"));
  FrameBarraSup1 = foundation::NamedControl(new foundation::TFrameBarraSup(this), "FrameBarraSup1");
  FrameBarraSup1->OwnerForm = this;
  P = foundation::NamedControl(new QTabWidget(this), "P");
  auto* viewer = new QWidget;
  // The tab widget takes ownership of the page, which is made without a parent.
  P->addTab(viewer, QStringLiteral("Visor de p\u00e1ginas"));
  auto* options = new QTabWidget(viewer);
  auto* optionsPage = new QWidget;
  options->addTab(optionsPage, QStringLiteral("Opciones"));
  Label1 = foundation::NamedControl(
      new QLabel(QStringLiteral("Reorganiza tu \u00e1lbum arrastrando la p\u00e1gina que desees "
                                "mover y solt\u00e1ndola en su nueva ubicaci\u00f3n"),
                 optionsPage),
      "Label1");
  Label1->setWordWrap(true);
  Bredo = foundation::NamedControl(new foundation::TJvXPButton(optionsPage), "Bredo");
  Bredo->setText(QStringLiteral("Cerrar"));
  auto* optionsLayout = new QHBoxLayout(optionsPage);
  optionsLayout->addWidget(Label1, 1);
  optionsLayout->addWidget(Bredo);
  lvPages = foundation::NamedControl(new TPageListView(viewer), "lvPages");
  auto* viewerLayout = new QVBoxLayout(viewer);
  viewerLayout->addWidget(options);
  viewerLayout->addWidget(lvPages, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(FrameBarraSup1);
  outer->addWidget(P, 1);
  // Closing a QDialog rejects it, which ends the modal run.
  connect(Bredo, &QPushButton::clicked, this, [this] { close(); });
  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TWNDPages");
  foundation::TSkinDataLoader::ApplySkin(*this);
  resize(900, 650);
}

// FPages is destroyed before the child widgets are. Unbinding here keeps lvPages from reaching
// into a deleted page list when its own destructor runs.
TWNDPages::~TWNDPages() { lvPages->SetPages(nullptr); }

TWNDPages& TWNDPages::GetInstance() {
  // Held by a plain pointer, so no destructor runs at program exit, when the Qt application may
  // already be gone.
  static TWNDPages* window = new TWNDPages;
  return *window;
}

int TWNDPages::Execute(album::TDocument& document) {
  // The first visit makes the page list and binds it to the view. Later visits keep both and drop
  // the old pictures, so the document is rendered afresh.
  if (FPages) {
    FPages->ClearImages();
  } else {
    FPages = std::make_unique<TListViewPages>();
    lvPages->SetPages(FPages.get());
  }
  FPages->SetDocument(&document);
  FPages->RefreshThumbnails(document.GetPageCount(), {});
  return foundation::DialogRunner().ExecModal(*this);
}

void TWNDPages::Maximize(TListViewPages& editorPages, album::TDocument& document) {
  // The order matters: the editor's list is disabled before the organiser can move pages, and is
  // enabled again only once it has its document and pictures back.
  editorPages.DisableView();
  TWNDPages& organiser = GetInstance();
  organiser.Execute(document);
  QCoreApplication::processEvents();
  // Detaching first makes the next call a real change of document, not a repeat of the one already
  // set. The pictures are copied only after that, into the list as it stands with the new page
  // order.
  editorPages.SetDocument(nullptr);
  editorPages.SetDocument(&document);
  editorPages.CopyImagesFrom(*organiser.Pages(), {});
  editorPages.EnableView();
}

void TWNDPages::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window is reused, so the language is followed at each showing and not just at
  // construction.
  platform::RunGuarded("TWNDPages.FormShow", [this] { siLangLinked1->FollowUserLanguage(); });
}

}  // namespace editor

#include <gtest/gtest.h>

#include <QAction>

#include "editor/facade/application_facade_he.h"
#include "editor/ui/form_doc_he2.h"
#include "shell/catalogue/album.h"
#include "shell/ui/editor_window_adapter.h"
#include "ui/ui_test_app.h"

namespace {

using shell::TEditorOpenMode;

TEST(EditorWindowAdapter, TheControllersRequestAndProductReachTheEditorWindow) {
  foundation::App();
  shell::TEditorWindowAdapter adapter;
  shell::TAlbum album("D1", "/tmp", "/tmp");
  shell::TSubAlbum& variant = album.AddVariant();
  variant.ProductCode = "C-20";
  variant.Description = "Tapa dura";
  variant.Pages = 20;
  album.AddVariant().ProductCode = "C-30";

  adapter.SetProduct(album, variant);
  adapter.SetResourceUrls({"a", "b", "c", "d"});
  adapter.SetProject("/p/viaje.nvc2", "P-1", "C-20", TEditorOpenMode::SavedProject);

  const editor::TProductSelection& product =
      editor::ApplicationFacadeHE::GetInstance().GetProduct();
  ASSERT_EQ(product.Variants.size(), 2u);
  EXPECT_EQ(product.Chosen.ProductCode, "C-20");
  EXPECT_EQ(product.Chosen.Description, "Tapa dura");
  EXPECT_EQ(product.Chosen.Pages, 20);
  const editor::TLoadRequest& request = adapter.Window().Model().Request();
  EXPECT_EQ(request.Kind, editor::TLoadKind::SavedProject);
  EXPECT_EQ(request.File, "/p/viaje.nvc2");
  EXPECT_EQ(request.ProductId, "P-1");
  EXPECT_EQ(request.CollectionPages[3], "d");
  EXPECT_EQ(adapter.OpenMode(), TEditorOpenMode::SavedProject);

  std::vector<int> exits;
  adapter.OnExit = [&](int code, bool&) { exits.push_back(code); };
  bool allow = true;
  adapter.Window().Model().OnExit(2, allow);
  EXPECT_EQ(exits, std::vector<int>{2});

  int manuals = 0;
  adapter.OnManualRequest = [&] { ++manuals; };
  foundation::Child<QAction>(adapter.Window(), "miGuia")->trigger();
  EXPECT_EQ(manuals, 1);
}

}  // namespace

/*
 * Checks that closing a project frees the album without calling its property editor and releases
 * the host once, or not at all when nothing is open.
 */
#include <gtest/gtest.h>

#include "album/document/document.h"
#include "album/interaction/property_editor.h"
#include "facade_fixture.h"

namespace {

// The editor's shape property frame, which is gone by the time the album is freed.
class TCountingEditor : public album::IPropertyEditor {
 public:
  int Calls = 0;
  void SetShape(engine::TdtpShape*) override { ++Calls; }
  void SetActive(bool) override { ++Calls; }
  // Not counted, unlike the other three calls.
  engine::TdtpShape* GetShape() const override { return nullptr; }
  void Refresh() override { ++Calls; }
};

class FacadeClose : public editortest::FacadeFixture {};

TEST_F(FacadeClose, TheEditorsPropertyFrameIsNotCalledWhileTheAlbumGoes) {
  Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\n"), &Host, nullptr);
  album::TDocument& album = *Facade.GetDocument();
  album.SetAutoPageUpdate(true);
  TCountingEditor editor;
  // The count covers attaching as well as closing, so neither may call the editor.
  album.SetShapeEditor(&editor);
  // Frees the document, so album must not be used from here on; the checks go through Facade and
  // Host.
  Facade.CloseProject();
  EXPECT_EQ(editor.Calls, 0);
  EXPECT_EQ(Facade.GetDocument(), nullptr);
  EXPECT_EQ(Facade.GetTemplatePackage(), nullptr);
  EXPECT_EQ(Facade.GetProjectPackage(), nullptr);
  EXPECT_EQ(Host.Shown, nullptr);
  EXPECT_EQ(Host.Releases, 1);
}

TEST_F(FacadeClose, ClosingWithNothingOpenDoesNothing) {
  Facade.CloseProject();
  EXPECT_EQ(Facade.GetDocument(), nullptr);
  EXPECT_EQ(Host.Releases, 0);
}

}  // namespace

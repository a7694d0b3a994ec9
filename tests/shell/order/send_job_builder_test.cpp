/*
 * Drives TSendJobBuilder against a working editor facade: an album is opened from a template,
 * given a product and saved, and Build then returns a job whose album facts, ids and paths come
 * from that state. The job also carries callables, WebPreview and Export, which are run here and
 * judged by the files they leave behind. With no album open Build returns nothing, so a test that
 * wants a job calls OpenSavedAlbum first.
 */
#include "shell/order/send_job_builder.h"

#include <gtest/gtest.h>

#include "editor/facade/facade_fixture.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "support/files.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// An album opened from a product template and saved as a project, as the editor has it when
// the customer orders it.
class SendJobBuilderTest : public editortest::FacadeFixture {
 protected:
  SendJobBuilderTest() { builder_.SetOrder("ALB2020", "ALB2020-24", "QUIRN"); }

  // The product is set after the template is open and before the save. A fatal assertion leaves
  // only this helper, so after a failed save the calling test still goes on to Build.
  void OpenSavedAlbum(int variantPages) {
    Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\n"), &Host, nullptr);
    editor::TProductSelection product;
    product.Chosen.Pages = variantPages;
    product.Chosen.TemplateFileName = "boda.nvt";
    Facade.SetProduct(product);
    ASSERT_TRUE(Facade.SaveProject(project_, false));
  }

  TSendJobPlaces Places() const { return {dir_ / "temp", dir_ / "Escritorio", ".nvb3", "3.2.1"}; }

  fs::path project_ = dir_ / "boda-pedido.nvc2";
  // Places() runs while the members are being initialised, which works because it reads only the
  // inherited dir_. The project path goes in as a callable that reads project_ when it is called.
  TSendJobBuilder builder_{Facade, persist::TPersistManager::GetInstance(), Places(),
                           [this] { return project_; }};
};

TEST_F(SendJobBuilderTest, NoOpenAlbumGivesNoOrder) { EXPECT_FALSE(builder_.Build()); }

TEST_F(SendJobBuilderTest, TheOrderNamesTheOpenAlbumItsVariantAndThePackagePaths) {
  OpenSavedAlbum(4);
  const std::optional<order::TSendJob> job = builder_.Build();
  ASSERT_TRUE(job);
  EXPECT_TRUE(job->Album.HasPages);
  EXPECT_TRUE(job->Album.FirstIsCover);
  EXPECT_EQ(job->Album.EditablePages, Facade.GetDocument()->GetEditablePageCount());
  EXPECT_EQ(job->VariantPages, 4);
  EXPECT_EQ(job->Ids.ProductId, "ALB2020");
  EXPECT_EQ(job->Ids.EditionId, "QUIRN");
  EXPECT_EQ(job->Ids.ProductCode, "ALB2020-24");
  EXPECT_EQ(job->Ids.TemplateFile, "boda.nvt");
  EXPECT_EQ(job->Ids.AppVersion, "3.2.1");
  EXPECT_EQ(job->Ids.OrderNumber, "");
  EXPECT_EQ(job->Files.Joined, packages::TNVB::GetWorkDir() / "send.nvb3");
  EXPECT_EQ(job->Files.Definition, packages::TNVB::GetWorkDir() / "album.def");
  EXPECT_EQ(job->Files.Preview, packages::TNVB::GetWorkDir() / "thumbs.zip");
  EXPECT_EQ(job->Files.Fonts, Facade.GetDocument()->GetWorkDir() / "FONTS.DAT");
  EXPECT_EQ(job->DesktopCopy, dir_ / "Escritorio" / "pedido.nvb3");
  EXPECT_EQ(job->CompiledExt, ".nvb3");
  EXPECT_FALSE(job->Language.empty());
}

TEST_F(SendJobBuilderTest, ThePreviewAndTheExportWriteTheOpenAlbum) {
  OpenSavedAlbum(4);
  const std::optional<order::TSendJob> job = builder_.Build();
  ASSERT_TRUE(job);
  std::vector<int> percents;
  job->WebPreview([&](int percent) { percents.push_back(percent); });
  EXPECT_TRUE(fs::exists(job->Files.Preview));
  EXPECT_TRUE(fs::exists(dir_ / "temp" / "PREVIEW_WEB" / "0.jpg"));
  persist::TProductionHeader header;
  header.Job = "4711";
  header.Product = "ALB2020";
  persist::TProductionEvents events;
  // The cancel flag comes by reference, and writing false at each report lets the export run to
  // its end.
  events.OnProgress = [](uint8_t, bool& cancel, int64_t, int64_t) { cancel = false; };
  EXPECT_TRUE(job->Export(header, events));
  const std::string definition =
      testsupport::ReadFileBytes(packages::TNVB::GetWorkDir() / "album.def");
  // The header's Job text has to reach the definition file; on failure the first 400 bytes are
  // printed instead of the whole file.
  EXPECT_NE(definition.find("4711"), std::string::npos) << definition.substr(0, 400);
}

}  // namespace
}  // namespace shell

/*
 * Checks the order form behind a burn or a drive copy: the customer's data kept in an INI-style
 * file, and the project object that validates it and follows the outcome. A project is given its
 * album and customer file with Begin, has its customer filled in, and is started on a channel;
 * Done later turns the result into a message and decides whether the form closes. The customer
 * file is also saved under injected write errors to show that it stays whole.
 */
#include "order/burn/burn_project.h"

#include <gtest/gtest.h>

#include "support/failing_file_ops.h"
#include "foundation/settings/app_folders.h"
#include "platform/file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace order {
namespace {
namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;
using TChannel = TBurnProject::TChannel;

constexpr const char* kEarlierOrder =
    "[CLIENT]\nNAME=Ana\nSURNAME=Pérez Gil\nADDRESS=Calle Mayor 1\nCITY=Huesca\n"
    "PHONE1=974000000\nPHONE2=600000000\nEMAIL=ana@example.com\n";

TEST(BurnCustomer, AnEarlierOrderPrefillsAllSevenFields) {
  TempDir dir;
  WriteFileBytes(dir / "temp.burn", kEarlierOrder);
  const TBurnCustomer c = TBurnCustomer::Load(dir / "temp.burn");
  EXPECT_EQ(
      (std::vector<std::string>{c.Name, c.Surname, c.Address, c.City, c.Phone1, c.Phone2, c.Email}),
      (std::vector<std::string>{"Ana", "Pérez Gil", "Calle Mayor 1", "Huesca", "974000000",
                                "600000000", "ana@example.com"}));
  // A missing file is no error: the fields are just empty, as for a first order.
  const TBurnCustomer none = TBurnCustomer::Load(dir / "missing.burn");
  EXPECT_TRUE(none.Name.empty() && none.Email.empty());
}

TEST(BurnCustomer, SavesAndReadsBack) {
  TempDir dir;
  TBurnCustomer c{"Ana", "Pérez", "", "", "974", "", ""};
  c.Save(dir / "Photobook/temp.burn");  // the profile's folder may not exist yet
  const TBurnCustomer back = TBurnCustomer::Load(dir / "Photobook/temp.burn");
  EXPECT_EQ(back.Surname, "Pérez");
  EXPECT_EQ(back.Phone1, "974");
  EXPECT_TRUE(back.Phone2.empty());
}

TEST(BurnCustomer, TheFileLivesInTheProfilesApplicationFolder) {
  EXPECT_EQ(TBurnCustomer::DefaultFile(), foundation::TAppFolders::GetUserAppDir() / "temp.burn");
}

TEST(BurnCustomer, EachFailedWriteLeavesAWholeFile) {
  TempDir dir;
  const TBurnCustomer changed{"Luis", "Sanz", "", "", "976", "", ""};
  const fs::path fresh = dir / "fresh.burn";
  // Saved without injected errors, this gives the exact bytes that a complete save of the changed
  // customer leaves.
  changed.Save(fresh);
  // Each round puts the earlier order back and fails one operation further on, until a save gets
  // through without meeting its failure.
  for (int n = 0;; ++n) {
    WriteFileBytes(dir / "temp.burn", kEarlierOrder);
    testsupport::TFailingNth ops(n);
    bool raised = false;
    {
      // The failing operations are in force for this block only, so the checks below run with the
      // usual ones.
      platform::TScopedFileOps scoped(ops);
      try {
        changed.Save(dir / "temp.burn");
      } catch (const platform::EFileWriteError&) {
        raised = true;
      }
    }
    if (!ops.Failed()) {
      // Ending at n above 3 means that at least four rounds had a failed operation; fewer would
      // suggest the save no longer goes through the replaceable file operations.
      EXPECT_GT(n, 3) << "every step of the save was failed once";
      break;
    }
    EXPECT_TRUE(raised) << "operation " << n;
    // Only a failed sync of the folder after the rename leaves the new file, whole.
    const std::string now = ReadFileBytes(dir / "temp.burn");
    EXPECT_TRUE(now == kEarlierOrder || now == ReadFileBytes(fresh)) << "operation " << n;
  }
}

TEST(BurnProject, RequiredFieldsBeforeAnythingIsWritten) {
  struct Case {
    TBurnCustomer customer;
    bool accepted;
  } cases[] = {
      {{"Ana", "Pérez", "", "", "974", "", ""}, true},  // telephone 2 and e-mail may stay empty
      {{"", "Pérez", "", "", "974", "", ""}, false},
      {{"Ana", "", "", "", "974", "", ""}, false},
      {{"Ana", "Pérez", "Calle", "Huesca", "", "600", "a@b.es"}, false},
  };
  // A new folder for each case, so that the customer file can exist only if this Start wrote it.
  // In the last case the second telephone does not make up for the missing first one.
  for (const Case& c : cases) {
    TempDir dir;
    TBurnProject project;
    project.Begin(dir / "album.nvb2", dir / "temp.burn");
    project.Customer() = c.customer;
    const std::string message = project.Start(TChannel::Disc);
    EXPECT_EQ(message.empty(), c.accepted) << c.customer.Name << c.customer.Surname;
    EXPECT_EQ(fs::exists(dir / "temp.burn"), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(message, "Ha de rellenar los campos marcados con un *");
    }
  }
}

TEST(BurnProject, TheEndOfABurnOrACopy) {
  struct Case {
    TChannel channel;
    bool result;
    const char* message;
  } cases[] = {
      {TChannel::Disc, true, "El proyecto se ha grabado correctamente"},
      {TChannel::Disc, false, "La grabación ha fallado o ha sido cancelada: Operación cancelada"},
      {TChannel::Drive, true, "El pedido se ha grabado correctamente"},
      {TChannel::Drive, false, "La escritura ha fallado o ha sido cancelada: Operación cancelada"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TBurnProject project;
    project.Begin(dir / "album.nvb2", dir / "temp.burn");
    // Cancel comes before the successful cases too: the message follows the result given to Done,
    // not the earlier request.
    project.Cancel(c.channel);
    EXPECT_FALSE(project.Enabled(c.channel));
    EXPECT_EQ(project.Done(c.channel, c.result, "Operación cancelada"), c.message);
    // After a failure the channel can be used again and the form stays open; after a success it
    // stays disabled and the form asks to close.
    EXPECT_EQ(project.Enabled(c.channel), !c.result) << c.message;
    EXPECT_EQ(project.CloseRequested(), c.result) << c.message;
    // After a burn or copy the editor stays open with the ordered album.
    EXPECT_EQ(project.ModalResult(), TBurnProject::kKeepEditor);
  }
}

}  // namespace
}  // namespace order

/*
 * Moves the fixture's clock forward and counts how often the reminder offers to save. An offer
 * comes after sixteen minutes with unsaved changes, provided that the view's state allows it, and
 * its answer is taken from the view's alert. Each test starts from a saved project that was just
 * opened, so the minutes count from there.
 */
#include <gtest/gtest.h>

#include "album/document/document.h"
#include "platform/unhandled.h"
#include "support/failing_file_ops.h"
#include "window_fixture.h"

namespace {

using std::chrono::minutes;

class SaveReminder : public editortest::WindowFixture {
 protected:
  SaveReminder() { OpenSavedProject(); }
};

TEST_F(SaveReminder, OffersToSaveAtTheSixteenthMinuteOfUnsavedChanges) {
  Album().SetModified(true);
  Advance(minutes(15));
  EXPECT_EQ(View.Alert.Asked, 0);
  Advance(minutes(1));
  EXPECT_EQ(View.Alert.Asked, 1);
  Advance(minutes(15));
  EXPECT_EQ(View.Alert.Asked, 1) << "cancelled: the next one waits 16 minutes again";
  Advance(minutes(1));
  EXPECT_EQ(View.Alert.Asked, 2);
}

TEST_F(SaveReminder, StaysSilentWhereItMust) {
  // Set is a plain function pointer, so the lambdas can capture nothing and change only the view
  // they are handed.
  struct TCase {
    const char* Name;
    void (*Set)(editortest::TRecordingView& view);
  };
  const std::vector<TCase> cases = {
      {"no changes", [](editortest::TRecordingView&) {}},
      {"the warning switched off", [](editortest::TRecordingView& v) { v.Alert.May = false; }},
      {"the dialog already shows", [](editortest::TRecordingView& v) { v.Alert.Showing = true; }},
      {"the menu item unchecked", [](editortest::TRecordingView& v) { v.Checked = false; }},
      {"a long operation runs", [](editortest::TRecordingView& v) { v.BusyNow = true; }},
      {"the window is disabled", [](editortest::TRecordingView& v) { v.Enabled = false; }},
      {"another program is in front", [](editortest::TRecordingView& v) { v.Active = false; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the switch that the case before had set, and its count of questions.
    View = {};
    // The first case is recognised by its text, so a new wording must be changed here too. The
    // std::string makes this a comparison of characters, not of pointers.
    Album().SetModified(std::string(c.Name) != "no changes");
    Model->Reminder().Start();
    c.Set(View);
    // Twenty minutes is past the limit of sixteen, so without the case's condition a question
    // would have been counted.
    Advance(minutes(20));
    EXPECT_EQ(View.Alert.Asked, 0);
  }
}

TEST_F(SaveReminder, AnAlbumWithoutChangesRenewsTheStampSoALaterChangeWaits) {
  Advance(minutes(16));
  Album().SetModified(true);
  Advance(minutes(15));
  EXPECT_EQ(View.Alert.Asked, 0);
  Advance(minutes(1));
  EXPECT_EQ(View.Alert.Asked, 1);
}

TEST_F(SaveReminder, WaitsForTheUserToComeBackToTheProgram) {
  Album().SetModified(true);
  View.Active = false;
  // Unlike an album without changes, an inactive program does not renew the stamp: the wait is
  // already over, and one minute after the return is enough.
  Advance(minutes(30));
  EXPECT_EQ(View.Alert.Asked, 0);
  View.Active = true;
  Advance(minutes(1));
  EXPECT_EQ(View.Alert.Asked, 1);
}

TEST_F(SaveReminder, SaveNowSavesAndAFailedSaveIsReportedLikeGuardar) {
  Album().SetModified(true);
  View.Alert.SaveNow = true;
  std::vector<std::string> reported;
  platform::SetExceptionReporter(
      [&](const std::string&, const std::string& message) { reported.push_back(message); });
  {
    testsupport::TFailingNth failing(0);
    platform::TScopedFileOps scope(failing);
    Advance(minutes(16));
  }
  // The reporter refers to the local vector, so it is taken out before that vector goes.
  platform::SetExceptionReporter({});
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].starts_with("Saveascomp error:")) << reported[0];
  EXPECT_TRUE(Album().Modified());

  // File operations work again by now. The second question shows that the failed save did not stop
  // the reminder, and this time the changes are saved.
  Advance(minutes(16));
  EXPECT_EQ(View.Alert.Asked, 2);
  EXPECT_FALSE(Album().Modified());
}

TEST_F(SaveReminder, StopsWithTheOrderCommand) {
  Confirmation.Answer = editor::IPurchaseConfirmation::kBackToEditing;
  // The user goes back to editing, yet the reminder stays off: twenty minutes with changes bring
  // no question.
  Model->OrderCommand(true);
  Album().SetModified(true);
  Advance(minutes(20));
  EXPECT_EQ(View.Alert.Asked, 0);
}

}  // namespace

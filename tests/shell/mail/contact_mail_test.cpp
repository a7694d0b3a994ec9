/*
 * Checks how the contact and suggestion messages are composed and how they reach the mail service.
 * Contact and Suggestion turn the form's fields into a message, and SendContactMail hands it to
 * the lab, whose journal shows the arguments that arrived. Refused and unreachable requests come
 * back as false or as an empty address instead of an exception.
 */
#include "shell/mail/contact_mail.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

class ContactMailTest : public ::testing::Test {
 protected:
  // Builds a new object per call, aimed at the lab of this test. The distributor can be changed to
  // one the lab does not know, such as "9999", to provoke a refusal.
  TContactMail Mail(const std::string& distributor = "2051") const {
    return TContactMail("http://", {lab_.HostPort()}, "/dbinterface.asmx", distributor,
                        "ideas@lab.example", "photobook");
  }
  // The arguments of the last sendMail the lab took.
  nlohmann::json LastSent() const {
    // Goes through the whole journal and lets later entries overwrite earlier ones, so the last
    // sendMail wins. Stays null when there was none.
    nlohmann::json args;
    for (const nlohmann::json& entry : lab_.Journal())
      if (entry.value("operation", "") == "sendMail") args = entry["args"];
    return args;
  }

  testsupport::LabsimOptions Options() const {
    testsupport::LabsimOptions options = installation_.Lab();
    options.journal = journal_ / "journal.jsonl";
    return options;
  }

  ShellInstallation installation_;
  testsupport::TempDir journal_;
  // Has to follow the two members above, because Options reads both while this one is initialised.
  testsupport::LabsimServer lab_{Options()};
};

TEST_F(ContactMailTest, TheMessagesOfBothMailboxes) {
  const TMailFields fields{"Ana", "600 1", "ana@lab.example", "Me gusta"};
  const TMailMessage contact = Mail().Contact(fields, "pedidos@fotoebro.example");
  EXPECT_EQ(contact.Sender, "ana@lab.example");
  EXPECT_EQ(contact.Recipient, "pedidos@fotoebro.example");
  EXPECT_EQ(contact.Subject, "Buzón de contacto photobook");
  // The comment, an empty line, the name and the phone. The e-mail is left out of the body, as it
  // travels as the sender.
  EXPECT_EQ(contact.Body, "Me gusta\r\n\r\nAna\r\n600 1");
  const TMailMessage suggestion = Mail().Suggestion(fields);
  EXPECT_EQ(suggestion.Recipient, "ideas@lab.example");
  EXPECT_EQ(suggestion.Subject, "Buzón de sugerencias photobook");
  EXPECT_EQ(suggestion.Body, contact.Body);
}

TEST_F(ContactMailTest, TheServiceSendsTheMessageUnderItsSignature) {
  EXPECT_TRUE(Mail().SendContactMail(
      {"ana@lab.example", "pedidos@fotoebro.example", "Buzón de contacto photobook", "Hola"}));
  const nlohmann::json sent = LastSent();
  EXPECT_EQ(sent["from"], "ana@lab.example");
  EXPECT_EQ(sent["to_"], "pedidos@fotoebro.example");
  EXPECT_EQ(sent["subject"], "Buzón de contacto photobook");
  EXPECT_EQ(sent["body"], "Hola");
  // The message carries no distributor; this comes from the one the mail object was built with.
  EXPECT_EQ(sent["id_distribuidor"], "2051");
}

TEST_F(ContactMailTest, AMessageWithoutSenderGoesFromTheSuggestionAddressWithTheNote) {
  const TMailFields fields{"", "", "", "Una idea"};
  EXPECT_TRUE(Mail().SendContactMail(Mail().Suggestion(fields)));
  const nlohmann::json sent = LastSent();
  EXPECT_EQ(sent["from"], "ideas@lab.example");
  // The note and an empty line come first. The three CR LF at the end are the usual body with
  // nothing to fill it: two after the comment, then an empty name, one more, and an empty phone.
  EXPECT_EQ(sent["body"],
            "ESTE MENSAJE NO SE PUEDE RESPONDER AL NO TENER REMITENTE\r\n\r\nUna idea\r\n\r\n\r\n");
}

TEST_F(ContactMailTest, ARefusalOrAnUnreachableServiceIsFalse) {
  // The service is running here and refuses the request; stopping it has to wait until this is
  // done.
  EXPECT_FALSE(Mail("9999").SendContactMail({"a@b.example", "c@d.example", "s", "b"}))
      << "the lab knows no such distributor";
  lab_.Stop();
  EXPECT_FALSE(Mail().SendContactMail({"a@b.example", "c@d.example", "s", "b"}));
}

TEST_F(ContactMailTest, TheDistributorsContactAddressComesFromItsRecord) {
  EXPECT_EQ(Mail().DistributorMail(), "pedidos@fotoebro.example");
  // A distributor without a record gives an empty address, which a caller can test without
  // catching anything.
  EXPECT_EQ(Mail("9999").DistributorMail(), "");
}

}  // namespace
}  // namespace shell

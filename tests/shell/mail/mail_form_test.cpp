/*
 * Checks the rules of the mail form apart from any window. Begin sets the mode and prepares the
 * fields for a showing, MissingField names what has still to be filled in, and SendResult says how
 * the form closes. The fields belong to the form and stay from one showing to the next, except for
 * the comment.
 */
#include "shell/mail/mail_form.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(MailFormTest, TheRequiredModeNamesTheFirstEmptyField) {
  struct Case {
    const char* name;
    TMailFields fields;
    bool required;
    std::optional<std::string> missing;
  };
  // The fields stand in the order name, phone, e-mail, comment. In the first case three are empty
  // and the name alone is reported; each later case fills one more and moves the message on.
  const Case cases[] = {
      {"no name", {"", "", "", "hola"}, true, "El campo \"Nombre\" es obligatorio"},
      {"no phone", {"Ana", "", "", "hola"}, true, "El campo \"Teléfono\" es obligatorio"},
      {"no e-mail", {"Ana", "600", "", "hola"}, true, "El campo \"E-mail\" es obligatorio"},
      {"all there", {"Ana", "600", "a@b.example", "hola"}, true, std::nullopt},
      {"optional mode", {"", "", "", "hola"}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    TMailForm form;
    form.Begin(c.required, "", "", "");
    // Set after Begin, which would otherwise empty the comment again.
    form.Fields = c.fields;
    EXPECT_EQ(form.MissingField(), c.missing) << c.name;
    // kSend even where a field is missing: SendResult goes by the comment, so required fields have
    // to be asked for through MissingField.
    EXPECT_EQ(form.SendResult(), TMailForm::kSend) << c.name;
  }
}

TEST(MailFormTest, AnEmptyCommentClosesAsCancelledInBothModes) {
  for (const bool required : {true, false}) {
    TMailForm form;
    // Begin leaves the comment empty, and that alone makes the form close as cancelled although
    // the other fields are complete.
    form.Begin(required, "Ana", "600", "a@b.example");
    EXPECT_EQ(form.MissingField(), std::nullopt) << required;
    EXPECT_EQ(form.SendResult(), TMailForm::kCancel) << required;
  }
}

TEST(MailFormTest, FieldsStayBetweenShowingsAndAPrefillNeverOverwritesOne) {
  TMailForm form;
  form.Begin(true, "", "", "recordado@lab.example");
  EXPECT_EQ(form.Fields.Mail, "recordado@lab.example");
  form.Fields = {"Ana", "600", "ana@lab.example", "hola"};
  // The second showing offers an e-mail again, but the field is already filled and keeps its text.
  // Only the comment starts empty, and the mode follows the new call.
  form.Begin(false, "", "", "recordado@lab.example");
  EXPECT_EQ(form.Fields.Name, "Ana");
  EXPECT_EQ(form.Fields.Phone, "600");
  EXPECT_EQ(form.Fields.Mail, "ana@lab.example");
  EXPECT_EQ(form.Fields.Comment, "");
  EXPECT_FALSE(form.Required());
}

}  // namespace
}  // namespace shell

/*
 * Checks the registration form without a window or a service: the rules for a mail address, the
 * order in which Validate refuses a form, and the country and province combos with their
 * selection. The refusal cases start from one form that passes and spoil a few fields each, so the
 * number of the notice tells which check spoke first. The combos are filled from a flat list of
 * provinces, and a customer's data later selects in them by province name.
 */
#include "order/send/registration_form.h"

#include <gtest/gtest.h>

#include <functional>

namespace order {
namespace {

TEST(RegistrationForm, MailRules) {
  const struct {
    const char* mail;
    bool valid;
  } cases[] = {
      {"ana@bc.de", true},      // five characters after "@", two after the first "."
      {"ana@b.de", false},      // four after "@"
      {"ana@bcdef.g", false},   // one after the first "."
      {"ana@bcd.e.f", true},    // three after the first "."
      {"ana@bc@de.fg", false},  // a second "@"
      {"@bcd.ef", false},       // no name
      {"ana.lopez_2-x@foto-sur.es", true},
      {"ana lopez@bcd.ef", false},  // a space
      {"añа@bcd.ef", false},        // a letter outside A-Z
      {"ana@bcdef", false},         // no "."
  };
  for (const auto& c : cases) EXPECT_EQ(TRegistrationForm::IsValidMail(c.mail), c.valid) << c.mail;
}

class RegistrationFormTest : public ::testing::Test {
 protected:
  // A form that passes every check.
  static TRegistrationForm Complete() {
    TRegistrationForm form;
    foundation::folianto_services::dt_provincia zaragoza;
    zaragoza.codigo = 50;
    zaragoza.provincia = "Zaragoza";
    zaragoza.pais = "España";
    form.Countries.Fill({zaragoza});
    // Fill puts the "choose" item at index 0, so the only province stands at 1. Leaving 0 selected
    // would make the form fail with 66.
    form.Countries.SelectProvince(1);
    form.Nombre = "Ana";
    form.Apellidos = "López";
    form.Direccion = "Calle Mayor 1";
    form.Localidad = "Zaragoza";
    form.CPostal = "50001";
    form.TelMovil = "600000000";
    form.Email = form.EmailConfirmation = "ana@foto.es";
    form.Password = "clave";
    // Marketing is an optional, and false is a given answer like true; what gets refused, with 59,
    // is a value never set.
    form.Marketing = false;
    form.TermsAccepted = true;
    return form;
  }
};

// Where a case spoils two fields, the expected number belongs to the check that must come first.
// Swapping two checks in Validate therefore shows up here, although the form would still be
// refused.
TEST_F(RegistrationFormTest, ChecksInTheirOrder) {
  using Change = std::function<void(TRegistrationForm&)>;
  const struct {
    const char* name;
    Change change;
    // 0 is a real refusal, a notice whose Ids is 0, so acceptance needs a value of its own.
    int ids;  // -1: accepted
  } cases[] = {
      {"complete", [](TRegistrationForm&) {}, -1},
      {"no country, every other field wrong too",
       [](TRegistrationForm& f) {
         // A fresh form has no countries filled in, so nothing can be selected; the other empty
         // fields and the short mail must not be reported ahead of that.
         f = TRegistrationForm();
         f.Email = "x";
       },
       0},
      {"confirmation differs before the terms",
       [](TRegistrationForm& f) {
         f.EmailConfirmation = "otra@foto.es";
         f.TermsAccepted = false;
       },
       57},
      {"terms before marketing",
       [](TRegistrationForm& f) {
         f.TermsAccepted = false;
         f.Marketing.reset();
       },
       58},
      {"marketing before the password",
       [](TRegistrationForm& f) {
         f.Marketing.reset();
         f.Password.clear();
       },
       59},
      {"no password before the name",
       [](TRegistrationForm& f) {
         f.Password.clear();
         f.Nombre.clear();
       },
       60},
      {"no name", [](TRegistrationForm& f) { f.Nombre.clear(); }, 61},
      {"no surnames", [](TRegistrationForm& f) { f.Apellidos.clear(); }, 62},
      {"no address", [](TRegistrationForm& f) { f.Direccion.clear(); }, 63},
      {"no postal code before the town",
       [](TRegistrationForm& f) {
         f.CPostal.clear();
         f.Localidad.clear();
       },
       64},
      {"no town", [](TRegistrationForm& f) { f.Localidad.clear(); }, 65},
      {"the combo's first item before the mail",
       [](TRegistrationForm& f) {
         f.Countries.SelectProvince(0);
         // "f.es" has four characters after the "@", one too few. Both mail fields change
         // together, or the comparison with the confirmation would refuse the form with 57 first.
         f.Email = f.EmailConfirmation = "ana@f.es";
       },
       66},
      {"invalid mail before the postal code",
       [](TRegistrationForm& f) {
         f.Email = f.EmailConfirmation = "ana@f.es";
         // Four digits would give 68 on their own, so getting 67 shows that the mail is checked
         // before the length of the postal code.
         f.CPostal = "0801";
       },
       67},
      {"four-digit postal code", [](TRegistrationForm& f) { f.CPostal = "0801"; }, 68},
      {"no telephone", [](TRegistrationForm& f) { f.TelMovil.clear(); }, 118},
      {"the fixed telephone is enough",
       [](TRegistrationForm& f) {
         // One of the two telephones has to be filled, whichever it is; with both empty the answer
         // is 118.
         f.TelMovil.clear();
         f.TelFijo = "976000000";
       },
       -1},
  };
  for (const auto& c : cases) {
    TRegistrationForm form = Complete();
    c.change(form);
    const std::optional<TSendNotice> refusal = form.Validate();
    // Mapping "no refusal" to -1 lets one number cover both outcomes, and a form accepted by
    // mistake fails the comparison instead of reading an empty optional.
    EXPECT_EQ(refusal ? refusal->Ids : -1, c.ids) << c.name;
    if (refusal) {
      EXPECT_EQ(refusal->Kind, TNoticeKind::Warning) << c.name;
    }
  }
}

TEST_F(RegistrationFormTest, ProvincesOfThreeCountriesGiveThreeCombos) {
  TRegistrationForm form;
  std::vector<foundation::folianto_services::dt_provincia> provinces;
  // Spain's two provinces are kept apart on purpose by Portugal, so a grouping that only joins
  // neighbours would give four countries.
  for (const auto& [country, province, code] : {std::tuple{"España", "Zaragoza", 50},
                                                {"Portugal", "Porto", 13},
                                                {"España", "Huesca", 22},
                                                {"Andorra", "Canillo", 1}}) {
    foundation::folianto_services::dt_provincia p;
    p.pais = country;
    p.provincia = province;
    p.codigo = code;
    // The price arrives as text and has to come out as the number 4.5.
    p.precio_transporte.Value = "4.5";
    provinces.push_back(p);
  }
  form.Countries.Fill(provinces);
  const std::vector<Tpais>& countries = form.Countries.Countries();
  // Countries keep the order in which they first appear, not the alphabet's: Andorra comes last in
  // the list and is not moved ahead of España.
  ASSERT_EQ(countries.size(), 3u);
  EXPECT_EQ(countries[0].Name, "España");
  // Three items for two provinces, as the "choose" item with code -1 counts too. It stays in front
  // while the provinces behind it are sorted, which puts Zaragoza at index 2.
  ASSERT_EQ(countries[0].Provinces.size(), 3u);
  EXPECT_EQ(countries[0].Provinces[0].Name, TCountryList::kChooseProvince);
  EXPECT_EQ(countries[0].Provinces[0].Code, -1);
  EXPECT_EQ(countries[0].Provinces[1].Name, "Huesca") << "each combo is sorted";
  EXPECT_EQ(countries[0].Provinces[2].Price, 4.5);
  for (const Tpais& country : countries)
    EXPECT_EQ(country.Provinces.front().Name, TCountryList::kChooseProvince) << country.Name;
  EXPECT_EQ(form.Countries.SelectedCountry(), 0u);
  EXPECT_EQ(form.Countries.SelectedProvince(), nullptr) << "the first item is no province";

  foundation::folianto_services::clientData client;
  // The customer's data gives no country here; Fill finds it through the province, so "Porto"
  // selects Portugal at index 1.
  client.provincia = "Porto";
  client.aceptaMarketing = true;
  form.Fill(client);
  EXPECT_EQ(form.Countries.SelectedCountry(), 1u);
  EXPECT_EQ(form.Countries.SelectedProvinceName(), "Porto");
  EXPECT_EQ(form.Marketing, true);
  // The form still has Porto selected from the call before, so this also shows that an unknown
  // name clears an earlier selection.
  client.provincia = "Lugo";
  form.Fill(client);
  EXPECT_FALSE(form.Countries.SelectedCountry()) << "an unknown province selects no country";
}

}  // namespace
}  // namespace order

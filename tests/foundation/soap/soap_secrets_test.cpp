/*
 * Two tables of literals pin which element names count as secret and what masking does to their
 * text. The first table asks about bare names; the second passes whole XML strings through the
 * masker and compares the result exactly, so tags, attributes and neighbouring elements have to
 * come back unchanged.
 */
#include "foundation/soap/soap_secrets.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(SoapSecrets, OnlyTheKnownSecretFieldsAreSecret) {
  // A name matches as a whole and by case: "password" is secret, "recordar_password" and
  // "Password" are not.
  const struct {
    const char* name;
    bool secret;
  } cases[] = {
      {"password", true},
      {"password_credito", true},
      {"clave", true},
      {"respuesta", true},
      {"pwd_input", true},
      {"pwd_thumbs", true},
      {"pwd_albums", true},
      {"pwd_high", true},
      {"ftp_passive", false},
      {"tapasSeparadas", false},
      {"recordar_password", false},
      {"usr_input", false},
      {"Password", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TSoapSecrets::IsSecretField(c.name), c.secret) << c.name;
}

TEST(SoapSecrets, MaskingReplacesSecretContentOnly) {
  // The prefix in t:clave does not hinder the match. Elements without content gain no asterisks, a
  // CDATA section goes as a whole, and text cut off before its closing tag comes back as it was.
  const struct {
    const char* xml;
    const char* masked;
  } cases[] = {
      {"<a><password>Ebro-7731</password><user>u</user></a>",
       "<a><password>***</password><user>u</user></a>"},
      {"<r xmlns:t=\"urn:x\"><t:clave a=\"1\">x&lt;y</t:clave></r>",
       "<r xmlns:t=\"urn:x\"><t:clave a=\"1\">***</t:clave></r>"},
      {"<d><recordar_password>true</recordar_password><ftp_passive>1</ftp_passive></d>",
       "<d><recordar_password>true</recordar_password><ftp_passive>1</ftp_passive></d>"},
      {"<d><pwd_input/><pwd_high></pwd_high></d>", "<d><pwd_input/><pwd_high></pwd_high></d>"},
      {"<d><password><![CDATA[a<b]]></password></d>", "<d><password>***</password></d>"},
      {"<d><password>cut", "<d><password>cut"},
      {"no markup", "no markup"},
  };
  for (const auto& c : cases) EXPECT_EQ(TSoapSecrets::MaskXml(c.xml), c.masked) << c.xml;
}

}  // namespace
}  // namespace foundation

#pragma once

#include <string>
#include <vector>

namespace album {
class TPage;
}

namespace editor {

// The page-template types a page accepts, as the section names of the template index: a single
// page takes "Simples", a spread with both halves editable "Simples", "Dobles" or both, and a
// spread with a hidden half only its own section.
struct TTemplatePageType {
  static constexpr const char* kAll = "Todas";
  static constexpr const char* kSimples = "Simples";
  static constexpr const char* kSingleOnlyText = "La página actual no admite las plantillas dobles";
  static constexpr const char* kNotAcceptedText = "La página actual no admite estas plantillas";

  std::vector<std::string> Offered;  // the type list, in its order
  std::string Forced;                // chosen when the chosen type is not accepted
  std::string Message;               // told then

  static TTemplatePageType Of(const album::TPage& page);
  bool Accepts(const std::string& type) const;
};

}  // namespace editor

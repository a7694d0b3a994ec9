/*
 * Joins the rotation codes into one text and splits it again at each "@", so a list survives the
 * round trip as long as no code holds "@" itself.
 */
#include "persist/production/shape_data.h"

namespace persist {

void TshapeData::SetRotateHistoricText(const std::string& text) {
  RotateHistoric.clear();
  std::string::size_type start = 0;
  for (std::string::size_type end = text.find('@'); end != std::string::npos;
       end = text.find('@', start)) {
    // "A@@B" gives "A" and an empty code.
    RotateHistoric.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string TshapeData::RotateHistoricText() const {
  std::string text;
  for (const std::string& code : RotateHistoric) text += code + "@";
  return text;
}

}  // namespace persist

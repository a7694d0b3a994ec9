/*
 * Copies a resource's whole encoded stream into a string and leaves the stream rewound for the
 * next reader.
 */
#include "resource_test_support.h"

namespace resourcetest {

std::string StreamText(engine::TdtpResource& resource) {
  engine::TMapStream& stream = resource.DataStream();
  std::string text(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(text.data(), text.size());
  stream.SetPosition(0);
  return text;
}

}  // namespace resourcetest

#pragma once

#include "engine/text/dtp_speech_bubble.h"

namespace album {

// A speech bubble with its text on a page.
class TBubbleShape : public engine::TdtpSpeechBubble {
 public:
  static constexpr const char* kClassName = "TBubbleShape";

  const char* ClassName() const override { return kClassName; }
};

}  // namespace album

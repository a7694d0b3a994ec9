#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/document/dtp_document.h"
#include "engine/engine_init.h"
#include "fake_control_window.h"
#include "fake_shape_document.h"

namespace enginetest {

// A document shown in a recording window, with the engine's registries filled.
struct DocumentFixture {
  DocumentFixture() {
    engine::InitEngine();
    document.SetParent(&window);
  }
  ~DocumentFixture() { document.SetParent(nullptr); }

  // Adds a base shape to the current page.
  engine::TdtpShape* AddShape(float left, float top, float width = 20, float height = 10) {
    auto shape = MakeShape(left, top, width, height);
    engine::TdtpShape* added = shape.get();
    document.AddShape(std::move(shape));
    return added;
  }

  FakeControlWindow window;
  engine::TdtpDocument document;
};

// The shape counts of the pages, in order: a fingerprint of which page is where.
inline std::vector<int> ShapeCounts(const engine::TdtpDocument& document) {
  std::vector<int> counts;
  for (int i = 0; i < document.GetPageCount(); ++i)
    counts.push_back(document.GetPages(i)->GetShapeCount());
  return counts;
}

// Gives page i of a document of n pages i + 1 shapes.
inline void FillPages(engine::TdtpDocument& document, int count) {
  document.SetPageCount(count);
  for (int i = 0; i < count; ++i)
    for (int k = 0; k <= i; ++k) document.GetPages(i)->AddShape(MakeShape(10.0f * k, 10, 5, 5));
}

}  // namespace enginetest

#pragma once

#include <QSize>

namespace testsupport {

// The offscreen screen of the harness's own tests.
inline constexpr QSize kScreen(1024, 768);

// The application of these tests: offscreen, on a screen of kScreen, in DejaVu Sans.
void TestApplication();

}  // namespace testsupport

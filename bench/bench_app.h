#pragma once

#include <QApplication>

namespace bench {

// The application the benchmarks' widgets need, made on first use; offscreen unless the caller
// chose a platform, so nothing shows on a screen.
QApplication& App();

}  // namespace bench

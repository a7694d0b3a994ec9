#pragma once

#include <filesystem>
#include <memory>

namespace album {
class TDocument;
}

namespace bench {

// An empty 600 x 300 album of a cover and three spreads over its own working folder: the
// composition benchmarks fill it.
std::unique_ptr<album::TDocument> CompositionAlbum(const std::filesystem::path& workDir);

}  // namespace bench

#pragma once

#include <filesystem>

namespace testsupport {

// Stages the sample installation into a fresh `dist` as `make run` does, through
// tests/support/stage_sample.sh: the build's installation rules (bin/ with connect.cfg and
// secrets.cfg, recursos/ beside it), then tools/stage-sample.sh through `pbtool`. Returns the
// script's exit status.
int StageSample(const std::filesystem::path& dist, const std::filesystem::path& pbtool);

}  // namespace testsupport

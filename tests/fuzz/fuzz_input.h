#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzing {

// One fuzz input as a file, for readers that take a file by name: the bytes go to a file of the
// given name in a fresh folder of this process, beside an empty folder for what the reader
// writes; both go when the object does.
class TFuzzInput {
 public:
  TFuzzInput(const uint8_t* data, size_t size, const std::string& name);
  ~TFuzzInput();
  TFuzzInput(const TFuzzInput&) = delete;
  TFuzzInput& operator=(const TFuzzInput&) = delete;

  const std::filesystem::path& File() const { return FFile; }
  // Where the reader may write; nothing may appear anywhere else.
  const std::filesystem::path& Output() const { return FOutput; }
  // Aborts the run as a finding when anything appeared in the input's folder outside the output
  // folder.
  void RequireNothingWrittenOutside() const;

 private:
  std::filesystem::path FFolder;
  std::filesystem::path FFile;
  std::filesystem::path FOutput;
};

// Reports a finding and stops the run (libFuzzer keeps the input as a crash).
[[noreturn]] void Finding(const std::string& what);

}  // namespace fuzzing

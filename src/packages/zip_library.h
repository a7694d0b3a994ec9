#pragma once

#include <zip.h>

#include <string>

#include "platform/shared_library.h"

namespace packages {

// The functions of libzip the archives call, loaded with the first archive opened or changed
// rather than at start: libzip and the cryptography library it needs cost the start-up an eighth
// of its instructions, and no archive is read before the user's first action. zip.h gives only
// the types and constants.
class TZipLibrary {
 public:
  static constexpr const char* kSoname = "libzip.so.4";

  // The process's library, loaded on the first call from any thread and never closed (an archive
  // may still be open on a worker thread while the statics are destroyed). Raises
  // platform::ELibraryUnavailable while it cannot be loaded (a later call tries again).
  static const TZipLibrary& Shared();

  // Loads the library of that name and resolves every function; raises
  // platform::ELibraryUnavailable naming the library, and the function when one is missing.
  explicit TZipLibrary(const std::string& soname);

  decltype(&zip_open) Open = nullptr;
  decltype(&zip_close) Close = nullptr;
  decltype(&zip_discard) Discard = nullptr;
  decltype(&zip_get_error) GetError = nullptr;
  decltype(&zip_error_code_zip) ErrorCodeZip = nullptr;
  decltype(&zip_error_init_with_code) ErrorInitWithCode = nullptr;
  decltype(&zip_error_strerror) ErrorStrerror = nullptr;
  decltype(&zip_error_fini) ErrorFini = nullptr;
  decltype(&zip_set_default_password) SetDefaultPassword = nullptr;
  decltype(&zip_get_num_entries) GetNumEntries = nullptr;
  decltype(&zip_stat_index) StatIndex = nullptr;
  decltype(&zip_file_get_external_attributes) FileGetExternalAttributes = nullptr;
  decltype(&zip_fopen_index) FopenIndex = nullptr;
  decltype(&zip_fread) Fread = nullptr;
  decltype(&zip_fclose) Fclose = nullptr;
  decltype(&zip_file_get_error) FileGetError = nullptr;
  decltype(&zip_source_file) SourceFile = nullptr;
  decltype(&zip_source_free) SourceFree = nullptr;
  decltype(&zip_file_add) FileAdd = nullptr;
  decltype(&zip_set_file_compression) SetFileCompression = nullptr;
  decltype(&zip_file_set_encryption) FileSetEncryption = nullptr;
  decltype(&zip_name_locate) NameLocate = nullptr;
  decltype(&zip_dir_add) DirAdd = nullptr;
  decltype(&zip_delete) Delete = nullptr;
  decltype(&zip_file_rename) FileRename = nullptr;
  decltype(&zip_register_progress_callback_with_state) RegisterProgressCallbackWithState = nullptr;
  decltype(&zip_register_cancel_callback_with_state) RegisterCancelCallbackWithState = nullptr;

 private:
  platform::TSharedLibrary FLibrary;
};

}  // namespace packages

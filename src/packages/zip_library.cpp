/*
 * Binds the libzip functions at run time: the constructor looks each exported C name up in the
 * loaded library and stores its address in the matching member pointer. All lookups happen there,
 * so a constructed object has its whole table filled, and callers reach it through Shared.
 */
#include "packages/zip_library.h"

namespace packages {

const TZipLibrary& TZipLibrary::Shared() {
  // The static is set only once the constructor returns, so a throw leaves it unset and the next
  // call constructs again. The object is held by a bare pointer so that no destructor runs at
  // exit.
  static const TZipLibrary* library = new TZipLibrary(kSoname);
  return *library;
}

// FLibrary is declared after the pointers, so their null defaults are in place before the library
// is opened and the body fills them.
TZipLibrary::TZipLibrary(const std::string& soname) : FLibrary(soname, "archive library") {
  FLibrary.Resolve(Open, "zip_open");
  FLibrary.Resolve(Close, "zip_close");
  FLibrary.Resolve(Discard, "zip_discard");
  FLibrary.Resolve(GetError, "zip_get_error");
  FLibrary.Resolve(ErrorCodeZip, "zip_error_code_zip");
  FLibrary.Resolve(ErrorInitWithCode, "zip_error_init_with_code");
  FLibrary.Resolve(ErrorStrerror, "zip_error_strerror");
  FLibrary.Resolve(ErrorFini, "zip_error_fini");
  FLibrary.Resolve(SetDefaultPassword, "zip_set_default_password");
  FLibrary.Resolve(GetNumEntries, "zip_get_num_entries");
  FLibrary.Resolve(StatIndex, "zip_stat_index");
  FLibrary.Resolve(FileGetExternalAttributes, "zip_file_get_external_attributes");
  FLibrary.Resolve(FopenIndex, "zip_fopen_index");
  FLibrary.Resolve(Fread, "zip_fread");
  FLibrary.Resolve(Fclose, "zip_fclose");
  FLibrary.Resolve(FileGetError, "zip_file_get_error");
  FLibrary.Resolve(SourceFile, "zip_source_file");
  FLibrary.Resolve(SourceFree, "zip_source_free");
  FLibrary.Resolve(FileAdd, "zip_file_add");
  FLibrary.Resolve(SetFileCompression, "zip_set_file_compression");
  FLibrary.Resolve(FileSetEncryption, "zip_file_set_encryption");
  FLibrary.Resolve(NameLocate, "zip_name_locate");
  FLibrary.Resolve(DirAdd, "zip_dir_add");
  FLibrary.Resolve(Delete, "zip_delete");
  FLibrary.Resolve(FileRename, "zip_file_rename");
  FLibrary.Resolve(RegisterProgressCallbackWithState, "zip_register_progress_callback_with_state");
  FLibrary.Resolve(RegisterCancelCallbackWithState, "zip_register_cancel_callback_with_state");
}

}  // namespace packages

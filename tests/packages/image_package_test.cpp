/*
 * Packs pictures into .nvr packages, which are zip archives, and takes the reduced copy out again.
 * A package holds the original under ima_src and the reduced copy under low. The tests look at the
 * entry names, at the files left on disk and at the exact error texts, and also make sure that the
 * work folder used while packing is gone afterwards, whether packing succeeded or not.
 */
#include "packages/image_package.h"

#include <gtest/gtest.h>

#include "../foundation/installation_fixture.h"
#include "engine/raster/jpeg_helpers.h"
#include "packages/zip_archive.h"
#include "platform/bitmap32.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using testsupport::WriteFileBytes;

class ImagePackage : public ::testing::Test {
 protected:
  // The work folder is set for TPackage as a whole, not for one object, so each test points it
  // into its own temporary folder.
  ImagePackage() { TPackage::SetWorkDir(dir_.path() / "work"); }

  // Writes a real JPEG of one colour, since Pack has to decode the picture to make the reduced
  // copy.
  void WriteJpeg(const fs::path& file, int width, int height) {
    platform::TBitmap32 bitmap(width, height);
    bitmap.Clear(0xFF336699u);
    platform::TMemoryStream stream;
    engine::SaveBitmap32ToJpegStream(bitmap, stream, 80);
    WriteFileBytes(file, std::string(stream.Bytes().begin(), stream.Bytes().end()));
  }
  // Returns the names in archive order, with the entries for folders among them.
  std::vector<std::string> EntryNames(const fs::path& zip) {
    TZipArchive archive(zip, TZipArchive::omRead);
    std::vector<std::string> names;
    for (const TZipEntry& entry : archive.Entries()) names.push_back(entry.Name);
    return names;
  }
  // Returns the text of the error, or "no error" when the call succeeds, so that a missing failure
  // shows up in the comparison. Other exception types pass through and fail the test.
  static std::string MessageOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const EPackageError& error) {
      return error.what();
    }
    return "no error";
  }

  // Members are destroyed in reverse order, so the package object is gone before the folder it
  // worked in.
  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  TNVR nvr_;
};

TEST_F(ImagePackage, PackedPictureUnpacksItsReducedCopy) {
  WriteJpeg(dir_.path() / "bg.jpg", 1200, 800);
  fs::create_directories(dir_.path() / "fondos");
  std::string name;
  nvr_.Pack(dir_.path() / "bg.jpg", dir_.path() / "fondos", true, name);
  // Pack reports the package path through its last argument: the picture's name with its extension
  // replaced, in the destination folder.
  EXPECT_EQ(name, (dir_.path() / "fondos" / "bg.nvr").string());
  const std::vector<std::string> entries = EntryNames(name);
  EXPECT_NE(std::find(entries.begin(), entries.end(), "ima_src/bg.jpg"), entries.end());
  EXPECT_NE(std::find(entries.begin(), entries.end(), "low/bg.jpg"), entries.end());
  EXPECT_FALSE(fs::exists(TNVR::GetWorkDir()));

  // A fresh object, so that LowFile can only have been set by the unpacking.
  TNVR reader;
  reader.UnpackLow(name, dir_.path() / "fondos", true);
  EXPECT_EQ(reader.LowFile, dir_.path() / "fondos" / "low" / "bg.jpg");
  EXPECT_FALSE(fs::exists(dir_.path() / "fondos" / "ima_src"));
}

TEST_F(ImagePackage, UnpackLowWithoutExtractFindsTheFirstFile) {
  const fs::path folder = dir_.path() / "f";
  fs::create_directories(folder / "low");
  WriteFileBytes(folder / "low" / "b.jpg", "b");
  WriteFileBytes(folder / "low" / "a.jpg", "a");
  nvr_.UnpackLow(dir_.path() / "absent.nvr", folder, false);
  // The package does not exist and is not needed without extraction. First means first by name:
  // a.jpg is found although b.jpg was written earlier.
  EXPECT_EQ(nvr_.LowFile, folder / "low" / "a.jpg");
}

TEST_F(ImagePackage, UnpackLowOfAPackageWithoutLowFails) {
  const fs::path source = dir_.path() / "only";
  fs::create_directories(source / "ima_src");
  WriteFileBytes(source / "ima_src" / "x.jpg", "x");
  const fs::path package = dir_.path() / "only.nvr";
  // The package is valid but has only the originals, so the failure comes from the low folder that
  // is absent after unpacking.
  nvr_.PackFolder(true, package, true, source);
  const fs::path destination = dir_.path() / "dest";
  EXPECT_EQ(MessageOf([&] { nvr_.UnpackLow(package, destination, true); }),
            "unpacklow:no existe el fichero \"" + (destination / "low").string() + "\"");
}

TEST_F(ImagePackage, PackOfAFolderNeedsBothCopies) {
  const fs::path source = dir_.path() / "pic";
  fs::create_directories(source / "ima_src");
  fs::create_directories(dir_.path() / "out");
  std::string name;
  EXPECT_EQ(MessageOf([&] { nvr_.Pack(source, dir_.path() / "out", true, name); }),
            "El directorio \"" + source.string() + "\" no tiene alta y baja");
  // The refusal comes without leaving a package behind; once low exists, the same folder packs.
  EXPECT_FALSE(fs::exists(dir_.path() / "out" / "pic.nvr"));
  fs::create_directories(source / "low");
  WriteFileBytes(source / "low" / "pic.jpg", "small");
  nvr_.Pack(source, dir_.path() / "out", false, name);
  EXPECT_EQ(EntryNames(name).size(), 3u);  // ima_src/, low/, low/pic.jpg
  EXPECT_EQ(MessageOf([&] { nvr_.Pack(source, dir_.path() / "missing", true, name); }),
            "no existe el directorio \"" + (dir_.path() / "missing").string() + "\"");
}

TEST_F(ImagePackage, FailedCopyLeavesNoWorkFolder) {
  fs::create_directories(dir_.path() / "out");
  std::string name;
  const std::string message =
      MessageOf([&] { nvr_.Pack(dir_.path() / "gone.jpg", dir_.path() / "out", true, name); });
  // Only the beginning of the message is compared; what follows it is left open.
  EXPECT_TRUE(message.starts_with("Imposible copiar el fichero")) << message;
  EXPECT_FALSE(fs::exists(TNVR::GetWorkDir()));
}

}  // namespace
}  // namespace packages

#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/resources/dtp_resource.h"
#include "engine/storage/zs_storage.h"

namespace resourcetest {

// A document stand-in: an archive in memory and a working folder.
class TOwner : public engine::IResourceOwner {
 public:
  engine::TzsStorage* Storage() const override { return FArchive.get(); }
  std::filesystem::path WorkingFolder() const override { return Folder; }

  std::filesystem::path Folder;

 private:
  std::unique_ptr<engine::TzsStorage> FArchive = std::make_unique<engine::TzsStorage>();
};

// The resource's encoded bytes from the start.
std::string StreamText(engine::TdtpResource& resource);

}  // namespace resourcetest

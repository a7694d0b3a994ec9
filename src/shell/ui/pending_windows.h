#pragma once

#include <string>

#include "shell/wizard/burn_window.h"
#include "shell/wizard/channel_chooser.h"
#include "shell/wizard/editor_window.h"
#include "shell/wizard/send_window.h"

namespace shell {

// The windows of the wizard that are not part of the program yet: each one says so and leads
// back to the start page, so the program's way stays whole while they are missing.
class TPendingWindows : public IEditorWindow,
                        public IChannelChooser,
                        public ISendWindow,
                        public IBurnWindow {
 public:
  static constexpr const char* kNotAvailable = "Esta ventana todavía no está disponible: ";

  // Editor: a project chosen in the open-project window is told that the editor is missing.
  void Hide() override {}
  void SetResourceUrls(const TResourceUrls&) override {}
  void SetResourceTabs(const TDistributorSwitches&) override {}
  void SetProduct(const TAlbum&, const TSubAlbum&) override {}
  void SetProject(const std::filesystem::path&, const std::string&, const std::string&,
                  TEditorOpenMode mode) override {
    FMode = mode;
  }
  TEditorOpenMode OpenMode() const override { return FMode; }
  void OpenProject(bool, const std::filesystem::path&) override;
  bool ProjectFileExists(const std::filesystem::path&, const std::filesystem::path&,
                         bool) override {
    return true;
  }
  void BringToFront() override {}
  void CloseDocument() override {}
  std::filesystem::path CurrentProjectFile() const override { return {}; }
  bool CopiedFirst() const override { return false; }

  int ChooseSendMode(bool, bool, bool, int&) override { return kCancelled; }
  void InitializeSend(bool, const TAlbumList&) override {}
  bool Prepared() const override { return false; }
  std::optional<foundation::dbinterface::distribuidorData> Distributor() const override {
    return std::nullopt;
  }
  void SetOrder(const std::string&, const std::string&, const std::string&,
                std::function<bool()>) override {}
  int ShowSendDialog(bool, bool, bool, bool) override { return 0; }
  int ShowBurnDialog(const std::filesystem::path&, const std::filesystem::path&, bool) override {
    return 0;
  }

 private:
  static void Tell(const std::string& window);

  TEditorOpenMode FMode = TEditorOpenMode::NewAlbum;
};

}  // namespace shell

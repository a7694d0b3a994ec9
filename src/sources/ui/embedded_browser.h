#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace sources {

// A web page shown inside a window whose file downloads the window handles itself.
class IEmbeddedBrowser {
 public:
  virtual ~IEmbeddedBrowser() = default;
  virtual QWidget* Widget() = 0;
  virtual void Navigate(const QString& address) = 0;

  // The page asked to download the file at that address (the browser downloads nothing).
  std::function<void(const QString& address)> OnFileDownload;
  std::function<void()> OnNavigationError;
  std::function<void()> OnDocumentComplete;
};

// Makes the browser of a window; the program's makes a Qt WebEngine view, none where the engine
// cannot run.
using TEmbeddedBrowserFactory = std::function<std::unique_ptr<IEmbeddedBrowser>(QWidget* parent)>;
TEmbeddedBrowserFactory WebEngineBrowserFactory();

}  // namespace sources

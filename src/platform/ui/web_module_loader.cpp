#include "platform/ui/web_module_loader.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <stdexcept>
#include <string>

#include <dlfcn.h>

// Qt's setter of the context that QOpenGLContext::globalShareContext() answers: exported by Qt
// GUI, declared among its private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {

namespace {

QOpenGLContext* gShareContext = nullptr;

void DeleteShareContext() {
  qt_gl_set_global_share_context(nullptr);
  delete gShareContext;
  gShareContext = nullptr;
}

// The context that the browser engine's OpenGL contexts and the windows' share. Linked into the
// program, the engine has the application make it at its start, which loads the OpenGL
// libraries; made here, before the engine loads, it costs the start nothing. (The attribute
// Qt::AA_ShareOpenGLContexts would have the application make it at its start too, and Qt
// refuses it once the application exists: the engine and its views need the context only.)
void ShareOpenGLContexts() {
  if (QOpenGLContext::globalShareContext() != nullptr) return;
  gShareContext = new QOpenGLContext;
  gShareContext->create();
  qt_gl_set_global_share_context(gShareContext);
  qAddPostRoutine(DeleteShareContext);
}

}  // namespace

std::filesystem::path TWebModuleLoader::File() {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
         PB_WEB_MODULE_FILE;
}

IWebModule& TWebModuleLoader::Get() {
  static IWebModule* module = nullptr;
  if (module != nullptr) return *module;
  const std::string file = File().string();
  ShareOpenGLContexts();
  void* library = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr)
    throw std::runtime_error("No se puede cargar el módulo web del programa: " +
                             std::string(dlerror()));
  auto entry = reinterpret_cast<TWebModuleEntry>(dlsym(library, kWebModuleEntry));
  if (entry == nullptr) {
    dlclose(library);
    throw std::runtime_error("El módulo web del programa no es válido: " + file);
  }
  module = entry();
  return *module;
}

}  // namespace platform

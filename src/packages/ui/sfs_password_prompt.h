#pragma once

class QWidget;

namespace packages {

class TSingleFileSystem;

// Installs the built-in prompt for a contained file's own password as the container's
// OnPassword handler: a text-input dialog titled "Password for "<file>"" with the label
// "Enter password: "; closing it without OK cancels.
void InstallPasswordPrompt(TSingleFileSystem& fileSystem, QWidget* parent);

}  // namespace packages

#pragma once

namespace editor {

// The save reminder's dialog "Información" with "Guardar ahora", "Cancelar" and "No volver a
// mostrar advertencia".
class ISaveAlert {
 public:
  virtual ~ISaveAlert() = default;
  virtual bool MustShow() const = 0;
  virtual bool Visible() const = 0;
  // Modal; true for "Guardar ahora".
  virtual bool AskSaveNow() = 0;
};

}  // namespace editor

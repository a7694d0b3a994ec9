/*
 * Forwards each call to the view that FFacade.ProgressView() returns at that moment. No view is
 * kept between calls, so values set on one view are not carried over to a later one, and the
 * facade, held by reference, has to outlive this object.
 */
#include "editor/window/facade_progress.h"

#include "editor/facade/application_facade.h"

namespace editor {

void TFacadeProgress::SetTitle(const std::string& text) { FFacade.ProgressView().SetTitle(text); }

void TFacadeProgress::SetMin(int64_t value) { FFacade.ProgressView().SetMin(value); }

void TFacadeProgress::SetMax(int64_t value) { FFacade.ProgressView().SetMax(value); }

void TFacadeProgress::SetPosition(int64_t value) { FFacade.ProgressView().SetPosition(value); }

bool TFacadeProgress::Visible() const { return FFacade.ProgressView().Visible(); }

void TFacadeProgress::Show() { FFacade.ProgressView().Show(); }

void TFacadeProgress::Refresh() { FFacade.ProgressView().Refresh(); }

void TFacadeProgress::Hide() { FFacade.ProgressView().Hide(); }

void TFacadeProgress::ProcessMessages() { FFacade.ProgressView().ProcessMessages(); }

}  // namespace editor

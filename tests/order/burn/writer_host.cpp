/*
 * Each call the writer makes on its host is recorded here, and the dispatcher that carries those
 * calls runs until OnTerminate.
 */
#include "writer_host.h"

#include <chrono>

namespace order {

bool TWriterHost::Confirm(const std::string& question) {
  // The count of earlier questions picks the answer, so it is read before the new question is
  // added.
  const bool yes = Questions.size() < Answers.size() && Answers[Questions.size()];
  Questions.push_back(question);
  return yes;
}

void TWriterHost::ShowProgress(int percent, const std::string& status) {
  Percents.push_back(percent);
  Statuses.push_back(status);
  if (OnStatus) OnStatus(status);
}

bool TWriterHost::Run(TOrderWriter& writer) {
  platform::TScopedDispatcher scoped(FDispatcher);
  bool ended = false;
  writer.OnTerminate = [&] { ended = true; };
  writer.SetTimeScale(0.001);
  writer.Start();
  return FDispatcher.ProcessUntil([&] { return ended; }, std::chrono::seconds(60));
}

}  // namespace order

#pragma once

#include <optional>
#include <string>

namespace order {

// Status: a text of the send page's main gauge rather than a message box.
enum class TNoticeKind { Notice, Warning, Error, Status };

// A message of the send window: its text key (IDS_n of the window's translation), an optional
// second key on the next line (the reason) and a text of the service or the system after it.
struct TSendNotice {
  TSendNotice(TNoticeKind kind, int ids, int reasonIds = 0, std::string detail = {})
      : Kind(kind), Ids(ids), ReasonIds(reasonIds), Detail(std::move(detail)) {}

  TNoticeKind Kind;
  int Ids;
  int ReasonIds;  // 0: none
  std::string Detail;
  bool operator==(const TSendNotice&) const = default;
};

// The dialogs the send window's decisions need; the window answers them with its message
// boxes, tests with a script.
class ISendDialogs {
 public:
  virtual ~ISendDialogs() = default;
  virtual void Show(const TSendNotice& notice) = 0;
  // A yes/no question; true for yes.
  virtual bool Ask(int ids) = 0;
  // The shop-code input box; nullopt when cancelled.
  virtual std::optional<std::string> AskShopCode(const std::string& defaultCode) = 0;
  // The invalid-code notice with its link.
  virtual void ShowInvalidShopCode(const std::string& link) = 0;
};

}  // namespace order

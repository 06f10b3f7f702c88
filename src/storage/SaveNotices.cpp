/*
 * Keeps texts for the player in one app-wide list: posting logs a text and appends it, and taking
 * hands over the list and leaves it empty.
 */
#include "storage/SaveNotices.h"

#include <utility>

#include "core/AppServices.h"
#include "core/log/LogManager.h"

namespace drovanel {
namespace {

ILog& SaveNoticesLog() {
  static ILog& log = LogManager::GetLogger("Saves");
  return log;
}

struct NoticeQueue {
  std::vector<std::string> notices;
};

}  // namespace

void SaveNotices::Post(std::string text) {
  // Logged first, because the next line moves the text away.
  SaveNoticesLog().Err(text);
  AppServices::Get<NoticeQueue>().notices.push_back(std::move(text));
}

bool SaveNotices::Waiting() { return !AppServices::Get<NoticeQueue>().notices.empty(); }

std::vector<std::string> SaveNotices::Take() { return std::exchange(AppServices::Get<NoticeQueue>().notices, {}); }

}  // namespace drovanel

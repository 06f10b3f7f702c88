#pragma once
#include <string>

#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "testkit/TempDir.h"

namespace drovanel::testing {

// A fresh, empty content folder (with `folder` made inside it) that the game reads from while
// this lives; the content folder before it comes back at the end.
class TempContent {
 public:
  explicit TempContent(const std::string& folder) : _previous(AppInfo::ContentPath()) {
    AppInfo::SetContentPath(_dir.Path());
    files::EnsureDirectory(_dir.Path() + "/" + folder);
  }
  ~TempContent() { AppInfo::SetContentPath(_previous); }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;
  const std::string& Path() const { return _dir.Path(); }

 private:
  TempDir _dir;
  std::string _previous;
};

}  // namespace drovanel::testing

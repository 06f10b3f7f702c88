// Writes the built-in configuration document from the default tables.
//
//   generate_gamestate [OUTPUT]      (default: the source tree's content/GameState.json)
//   generate_gamestate --stdout
//
// The ranged pack counts come from a fixed seed, so running it again changes nothing unless the
// tables changed. The shipped document names a local configuration server; the game's
// --config-server option points it elsewhere.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/AppModel.h"
#include "platform/system/Files.h"

int main(int argc, char** argv) {
  std::string output = std::string(DROVANEL_CONTENT_DIR) + "/GameState.json";
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [OUTPUT | --stdout]\n", argv[0]);
    return 2;
  }
  const std::string text = drovanel::AppModel::GenerateJson();
  if (argc == 2) {
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::printf("usage: %s [OUTPUT | --stdout]\n", argv[0]);
      return 0;
    }
    if (arg == "--stdout") {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    }
    output = argv[1];
  }
  if (!drovanel::files::WriteTextAtomic(output, text)) {
    std::fprintf(stderr, "cannot write %s\n", output.c_str());
    return 1;
  }
  std::printf("wrote %s (%zu bytes)\n", output.c_str(), text.size());
  return 0;
}

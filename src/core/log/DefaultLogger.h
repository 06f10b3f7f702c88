#pragma once
#include <string>

#include "core/log/ILog.h"
#include "platform/math/Math.h"

namespace drovanel {

// The logger every category gets: prints to the engine's console, prefixed with "[category]: "
// unless the category is "General".
class DefaultLogger final : public ILog {
 public:
  explicit DefaultLogger(std::string category);

  void SetColor(const Color& color) override;
  void SetLevel(LogLevel level) override { _level = level; }

  void Info(std::string_view msg) override;
  void Err(std::string_view msg) override;
  void DebugArgs(std::string_view format, std::span<const LogArg> args) override;
  void InfoArgs(std::string_view format, std::span<const LogArg> args) override;
  void WarnArgs(std::string_view format, std::span<const LogArg> args) override;
  void ErrArgs(std::string_view format, std::span<const LogArg> args) override;

  LogLevel Level() const { return _level; }
  bool IsEnabled() const { return _isEnabled; }
  void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
  // Kept with the logger for screens that show the log; not used in the printed text.
  int32_t TextSize() const { return _textSize; }
  void SetTextSize(int32_t size) { _textSize = size; }
  bool IsColored() const { return _isColored; }
  const Color& GetColor() const { return _c; }
  const std::string& Category() const { return _cat; }

 private:
  enum class Kind { Info, Warning, Error };
  bool Passes(Kind kind) const;
  std::string Prefixed(std::string_view msg) const;

  LogLevel _level = LogLevel::All;
  bool _isEnabled = true;
  int32_t _textSize = 10;
  bool _isColored = false;
  Color _c{};
  const std::string _cat;
};

}  // namespace drovanel

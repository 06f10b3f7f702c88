#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace drovanel {

// One argument of a composite format string ("{0}", "{1}" ...).
using LogArg = std::variant<std::string, int64_t, uint64_t, double, bool>;

// The engine's log console: standard error and a log file in the data folder (spdlog), whose
// lines carry the date and time. Every entry is written through logtext::Escape, so no text can
// start a line of its own or drive the terminal. Safe to call before Open() (then standard error
// only) and from any thread.
namespace Console {
// Debug is the detail a developer asks for (each call to an outside service); it is below the
// default minimum level, so it is not written unless asked for.
enum class Level { Debug, Info, Warning, Error };

// Starts writing to `logFilePath` as well (created or appended). Empty path: standard error only.
void Open(const std::string& logFilePath);
void Close();
// Lowest level that reaches the console: "debug", "info" (the default), "warning" (or "warn"),
// "error" or "off", in any letter case. An unknown name is reported as a warning and leaves the
// level as it was.
void SetMinimumLevel(std::string_view level);

void Write(Level level, std::string_view text);
// Fills {0}, {1} ... from `args` (fmt syntax, so "{0:.2f}" works). A format string that does not
// match its arguments is reported as an error entry carrying the raw text; it never throws.
void WriteFormat(Level level, std::string_view format, std::span<const LogArg> args);
// The text WriteFormat would print, for callers that need it; the raw format text when it does
// not match its arguments.
std::string Format(std::string_view format, std::span<const LogArg> args);
// As Format, but nullopt (and `error` filled with the reason) when the format does not match.
// Arguments beyond the highest placeholder are ignored, as in composite formatting.
std::optional<std::string> TryFormat(std::string_view format, std::span<const LogArg> args,
                                     std::string* error = nullptr);

// Tests: every entry written from now on (that passes the minimum level) is also passed to
// `sink` (nullptr to stop). The sink is called under the console's lock, one entry at a time.
using Sink = void (*)(Level, std::string_view, void* user);
void SetCaptureSink(Sink sink, void* user);
}  // namespace Console

}  // namespace drovanel

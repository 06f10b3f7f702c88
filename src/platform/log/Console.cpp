/*
 * Sends log entries to stderr, to an optional file and to an optional capture function. Write
 * drops entries below an atomic threshold, then takes the lock and lets WriteLocked escape the
 * text and pass it on. WriteFormat runs TryFormat first, and a bad format string becomes an error
 * entry instead of an exception. The logger is made on first use, so Write works before Open and
 * after Close, which add and remove the file.
 */
#include "platform/log/Console.h"

#include <fmt/args.h>
#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/log/LogText.h"

namespace drovanel::Console {
namespace {

// Everything the console shares between threads. One lock keeps the output, the capture sink
// and the set of sinks consistent; it is recursive so that a capture sink may log.
struct State {
  std::recursive_mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  // Also held in the logger's sink list; this copy lets Open and Close find the entry to remove.
  // Null while no file is open.
  std::shared_ptr<spdlog::sinks::basic_file_sink_mt> fileSink;
  Sink capture = nullptr;
  void* captureUser = nullptr;
};

// Never destroyed: a worker thread (an ad network's, the analytics writer's) may still log while
// the process's statics are torn down at exit, and must find the console whole.
State& TheState() {
  // Initialising a local static is thread-safe, so two threads that log first at the same moment
  // still share one State.
  static auto* state = new State;
  return *state;
}

// Index of the lowest level that is written; LEVEL_OFF means nothing is.
constexpr int LEVEL_OFF = static_cast<int>(Level::Error) + 1;
// Kept outside State so that filtering needs no lock; relaxed order is enough because the number
// guards no other data.
std::atomic<int> g_minimumLevel{static_cast<int>(Level::Info)};

spdlog::level::level_enum ToSpdlog(Level level) {
  switch (level) {
    case Level::Debug:
      return spdlog::level::debug;
    case Level::Info:
      return spdlog::level::info;
    case Level::Warning:
      return spdlog::level::warn;
    case Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::err;
}

// Caller holds the lock.
spdlog::logger& LoggerLocked(State& state) {
  if (!state.logger) {
    auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    err->set_pattern("[%l] %v");
    state.logger = std::make_shared<spdlog::logger>("drovanel", std::move(err));
    // Filtering is done by g_minimumLevel. The logger's own default level is info, which would
    // silently drop debug entries.
    state.logger->set_level(spdlog::level::trace);
    state.logger->flush_on(spdlog::level::info);  // every entry reaches the file at once
  }
  return *state.logger;
}

void WriteLocked(State& state, Level level, std::string_view raw) {
  const std::string text = logtext::Escape(raw);
  try {
    // Passed as a plain string view, not as a format, so braces in the text are printed as they
    // are.
    LoggerLocked(state).log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
  } catch (const std::exception&) {
    // A console that cannot write (a full disk, a closed stream) must not take the game down.
  }
  // Runs even when the write above failed, and still under the lock. A capture may log in turn,
  // but one that did so for every entry would recurse without end.
  if (state.capture) state.capture(level, text, state.captureUser);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes beyond ASCII can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

void Open(const std::string& logFilePath) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  spdlog::logger& logger = LoggerLocked(state);
  auto& sinks = logger.sinks();
  // The old file goes first, so an empty path simply closes it, and if the new file can't be
  // opened, stderr remains.
  if (state.fileSink) {
    state.fileSink->flush();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), state.fileSink), sinks.end());
    state.fileSink.reset();
  }
  if (logFilePath.empty()) return;
  try {
    std::error_code ec;
    const auto parent = std::filesystem::path(logFilePath).parent_path();
    // The error code is ignored on purpose: if the folder is missing, opening the file below fails
    // and is reported there.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The false means append, so entries of earlier runs stay.
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFilePath, false);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    sinks.push_back(file);
    state.fileSink = std::move(file);
  } catch (const std::exception& e) {
    // Calls WriteLocked because the lock is already held; this also skips the threshold, so the
    // failure shows even when logging is off.
    WriteLocked(state, Level::Error,
                fmt::format("Console: cannot open the log file \"{}\": {}", logFilePath, e.what()));
  }
}

void Close() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  if (!state.logger) return;
  try {
    state.logger->flush();
  } catch (const std::exception&) {
  }
  if (state.fileSink) {
    auto& sinks = state.logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), state.fileSink), sinks.end());
    state.fileSink.reset();
  }
}

void SetMinimumLevel(std::string_view level) {
  const std::string name = Lower(level);
  int index;
  if (name == "debug") {
    index = static_cast<int>(Level::Debug);
  } else if (name == "info") {
    index = static_cast<int>(Level::Info);
  } else if (name == "warning" || name == "warn") {
    index = static_cast<int>(Level::Warning);
  } else if (name == "error") {
    index = static_cast<int>(Level::Error);
  } else if (name == "off") {
    index = LEVEL_OFF;
  } else {
    // The old threshold stays in force and also applies to this warning, which is not seen when
    // only errors are written.
    Write(Level::Warning,
          fmt::format("Console: unknown log level \"{}\" (expected debug, info, warning, error or off)",
                      level));
    return;
  }
  g_minimumLevel.store(index, std::memory_order_relaxed);
}

void Write(Level level, std::string_view text) {
  // Relies on levels rising with severity: at LEVEL_OFF even Error is one too low and is dropped.
  if (static_cast<int>(level) < g_minimumLevel.load(std::memory_order_relaxed)) return;
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  WriteLocked(state, level, text);
}

std::optional<std::string> TryFormat(std::string_view format, std::span<const LogArg> args,
                                     std::string* error) {
  try {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(args.size(), 0);
    for (const LogArg& arg : args) {
      // Visiting unpacks each variant, so fmt sees the real type and can check it against the
      // format. "{} {}" with one argument throws, which becomes an empty optional.
      std::visit([&store](const auto& value) { store.push_back(value); }, arg);
    }
    return fmt::vformat(fmt::string_view(format.data(), format.size()), store);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string Format(std::string_view format, std::span<const LogArg> args) {
  std::optional<std::string> text = TryFormat(format, args, nullptr);
  return text ? std::move(*text) : std::string(format);
}

void WriteFormat(Level level, std::string_view format, std::span<const LogArg> args) {
  // A filtered entry is not formatted at all, so quiet levels cost nothing.
  if (static_cast<int>(level) < g_minimumLevel.load(std::memory_order_relaxed)) return;
  std::string error;
  std::optional<std::string> text = TryFormat(format, args, &error);
  if (text) {
    Write(level, *text);
    return;
  }
  std::string raw;
  try {
    // The faulty format is passed as an argument here, so its braces are not parsed again.
    raw = fmt::format("Bad log format ({}, {} argument(s)): {}", error, args.size(), format);
  } catch (const std::exception&) {
    raw = std::string(format);
  }
  // Logged as an error whatever level was asked for. A bad format in a filtered entry goes
  // unnoticed, as it returned above.
  Write(Level::Error, raw);
}

void SetCaptureSink(Sink sink, void* user) {
  State& state = TheState();
  // Captures run under this lock, so function and `user` change together. Once this returns, no
  // other thread is still inside the old sink.
  std::lock_guard lock(state.mutex);
  state.capture = sink;
  state.captureUser = user;
}

}  // namespace drovanel::Console

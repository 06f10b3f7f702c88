#pragma once
// A real HTTP server on 127.0.0.1 and an ephemeral port (cpp-httplib) for the download tests.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace drovanel::testing {

class LocalHttpServer {
 public:
  LocalHttpServer() = default;
  ~LocalHttpServer() {
    if (_thread.joinable()) {
      _server.stop();
      _thread.join();
    }
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Register handlers here before Start().
  httplib::Server& Routes() { return _server; }

  // Binds and starts serving. The socket listens once this returns, so requests may follow at
  // once (they wait in the backlog until the accept loop runs).
  bool Start() {
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // A stop() that came before the accept loop started would be lost and the loop would never
    // end: return only once the server runs.
    for (int i = 0; i < 5000 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _server.is_running();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

 private:
  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
};

// Lets a handler hold its answer until the test releases it, and tells the test when a request
// has arrived and when the handler is finished.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(_mutex);
    _open = true;
    _changed.notify_all();
  }
  // Handler side: marks the request as arrived, then waits for Open() or `limit`.
  void Pass(std::chrono::milliseconds limit) {
    std::unique_lock lock(_mutex);
    _arrived = true;
    _changed.notify_all();
    _changed.wait_for(lock, limit, [this] { return _open; });
    _passed = true;
    _changed.notify_all();
  }
  bool WaitArrived(std::chrono::milliseconds limit) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, limit, [this] { return _arrived; });
  }
  bool Passed() {
    std::lock_guard lock(_mutex);
    return _passed;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _open = false;
  bool _arrived = false;
  bool _passed = false;
};

}  // namespace drovanel::testing

#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/routine/AsyncOperation.h"

namespace drovanel {

// Result of one HTTP GET.
struct HttpResponse {
  bool networkError = false;   // no answer: connection refused, timeout, bad address, body too large
  std::string error;           // text of the failure (network error or HTTP status)
  long status = 0;             // HTTP status code when an answer came
  std::string body;
  bool Ok() const { return !networkError && status >= 200 && status < 300; }
};

struct HttpOptions {
  long timeoutSeconds = 10;
  long connectTimeoutSeconds = 5;
  size_t maxBodyBytes = 4 * 1024 * 1024;
};

// One GET (libcurl) on a worker thread. The frame loop sees it finish through IsDone(); the
// response may be read once IsDone() is true. Destroying the request while it runs waits for the
// worker to stop (the transfer is aborted promptly: within about a second while idle).
// Only http and https are fetched, following up to 5 redirects. A body longer than maxBodyBytes
// is a network error ("response body too large ..."); an answer outside 200-299 is not Ok() and
// carries the error "HTTP <status>" with the body as received.
class HttpGet final : public AsyncOperation {
 public:
  static std::shared_ptr<HttpGet> Start(std::string url, HttpOptions options = {});
  ~HttpGet() override;

  bool IsDone() const override { return _done.load(std::memory_order_acquire); }
  float Progress() const override { return IsDone() ? 1.f : 0.f; }
  // Blocks the calling thread until the request finished or `limit` passed; answers IsDone().
  // For tools and tests: the frame loop polls IsDone() instead.
  bool WaitFor(std::chrono::milliseconds limit) const;
  const HttpResponse& Response() const { return _response; }
  const std::string& Url() const { return _url; }

  struct Impl;

 private:
  HttpGet() = default;
  std::string _url;
  HttpResponse _response;
  std::atomic<bool> _done{false};
  std::unique_ptr<Impl> _impl;
};

}  // namespace drovanel

#include "platform/net/HttpGet.h"

#include "platform/net/HttpPost.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace drovanel {

struct HttpGet::Impl {
  HttpOptions options;
  std::atomic<bool> cancel{false};
  bool bodyTooLarge = false;  // worker thread only
  std::mutex mutex;
  std::condition_variable finished;
  std::thread worker;
};

namespace {

std::once_flag g_curlInit;
CURLcode g_curlInitResult = CURLE_OK;

struct Transfer {
  HttpGet::Impl* impl;
  std::string* body;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->impl->cancel.load(std::memory_order_relaxed)) return 0;
  if (bytes > transfer->impl->options.maxBodyBytes - transfer->body->size()) {
    transfer->impl->bodyTooLarge = true;
    return 0;  // anything but `bytes` makes libcurl stop with CURLE_WRITE_ERROR
  }
  transfer->body->append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  return transfer->impl->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

std::string TooLarge(size_t limit) {
  return fmt::format("response body too large (more than {} bytes)", limit);
}

// A POST's body and its type; none for a GET.
struct PostData {
  const std::string* body;
  const std::string* contentType;
};

HttpResponse Run(const std::string& url, HttpGet::Impl& impl, const PostData* post = nullptr) {
  HttpResponse response;
  std::call_once(g_curlInit, [] { g_curlInitResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (g_curlInitResult != CURLE_OK) {
    response.networkError = true;
    response.error =
        fmt::format("libcurl failed to start: {}", curl_easy_strerror(g_curlInitResult));
    return response;
  }
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) {
    response.networkError = true;
    response.error = "libcurl could not create a transfer";
    return response;
  }
  const HttpOptions& options = impl.options;
  Transfer transfer{&impl, &response.body};
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, options.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  if (post) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, post->body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->body->size()));
    // A redirect must not turn the POST into a GET that loses the body.
    curl_easy_setopt(c, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    const std::string type = "Content-Type: " + *post->contentType;
    headers.reset(curl_slist_append(nullptr, type.c_str()));
    // No "Expect: 100-continue" round trip for the larger batches.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  }

  const CURLcode result = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);

  if (result != CURLE_OK) {
    response.networkError = true;
    response.body.clear();
    if (impl.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = TooLarge(options.maxBodyBytes);
    } else if (impl.cancel.load(std::memory_order_relaxed)) {
      response.error = "request cancelled";
    } else {
      response.error = errorText[0] ? errorText : curl_easy_strerror(result);
    }
    return response;
  }
  response.status = status;
  if (status < 200 || status >= 300) response.error = fmt::format("HTTP {}", status);
  return response;
}

}  // namespace

std::shared_ptr<HttpGet> HttpGet::Start(std::string url, HttpOptions options) {
  std::shared_ptr<HttpGet> get(new HttpGet());
  get->_url = std::move(url);
  get->_impl = std::make_unique<Impl>();
  get->_impl->options = options;
  HttpGet* self = get.get();
  try {
    get->_impl->worker = std::thread([self] {
      HttpResponse response;
      try {
        response = Run(self->_url, *self->_impl);
      } catch (const std::exception& e) {
        response = HttpResponse{};
        response.networkError = true;
        response.error = e.what();
      }
      std::lock_guard lock(self->_impl->mutex);
      self->_response = std::move(response);
      self->_done.store(true, std::memory_order_release);
      self->_impl->finished.notify_all();
    });
  } catch (const std::exception& e) {
    get->_response.networkError = true;
    get->_response.error = fmt::format("cannot start the request thread: {}", e.what());
    get->_done.store(true, std::memory_order_release);
  }
  return get;
}

HttpGet::~HttpGet() {
  if (!_impl) return;
  _impl->cancel.store(true, std::memory_order_relaxed);
  if (_impl->worker.joinable()) _impl->worker.join();
}

bool HttpGet::WaitFor(std::chrono::milliseconds limit) const {
  std::unique_lock lock(_impl->mutex);
  return _impl->finished.wait_for(lock, limit, [this] { return IsDone(); });
}

HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      HttpOptions options) {
  HttpGet::Impl impl;
  impl.options = options;
  const PostData post{&body, &contentType};
  try {
    return Run(url, impl, &post);
  } catch (const std::exception& e) {
    HttpResponse response;
    response.networkError = true;
    response.error = e.what();
    return response;
  }
}

}  // namespace drovanel

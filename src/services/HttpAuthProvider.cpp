/*
 * Signs players in or creates their accounts by posting credentials as JSON to the configured
 * server. Both calls go through Send, which checks its input on the caller's thread and queues the
 * blocking POST on the provider's own thread. ReadAuthAnswer turns the response into the result
 * handed to the callback there. The readiness check and Send share one address test, so an address
 * reported as invalid is also refused when a request is made.
 */
#include "services/HttpAuthProvider.h"

#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/json/Json.h"
#include "platform/net/Address.h"
#include "platform/net/HttpPost.h"
#include "platform/system/DelayedTaskThread.h"

namespace drovanel {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An https address, or an http one on this machine: the password never crosses a network in
// the clear.
bool IsSafeAddress(std::string_view address) {
  if (!address::IsWeb(address)) return false;
  const std::string lower = Lower(address);
  if (lower.rfind("https://", 0) == 0) return true;
  for (std::string_view host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (lower.rfind(host, 0) != 0) continue;
    const size_t end = host.size();
    if (end == lower.size() || lower[end] == ':' || lower[end] == '/' || lower[end] == '?') return true;
  }
  return false;
}

}  // namespace

AuthTaskResult ReadAuthAnswer(const HttpResponse& response) {
  AuthTaskResult result;
  // Starts as faulted so that every early return below reports a failure; only the last step
  // clears it.
  result.IsFaulted = true;
  // Checked before the status, so a failed exchange is reported with its own error text and not as
  // an HTTP code.
  if (response.networkError) {
    result.Error = "the account service did not answer (" + response.error + ")";
    return result;
  }
  if (!response.Ok()) {
    result.Error = "the account service answered HTTP " + std::to_string(response.status);
    return result;
  }
  const std::optional<json::Json> answer = json::Parse(response.body);
  if (!answer || !answer->is_object()) {
    result.Error = "the account service sent no JSON object";
    return result;
  }
  const json::Json* ok = json::Find(*answer, "ok");
  // Only a JSON boolean counts: an "ok" of 1 or "true" faults the request.
  if (!ok || !ok->is_boolean()) {
    result.Error = "the account service's answer has no \"ok\" flag";
    return result;
  }
  if (!ok->get<bool>()) {
    const json::Json* reason = json::Find(*answer, "error");
    // The server's own text is passed on when it is a string; a missing or differently typed
    // "error" becomes "refused".
    result.Error = reason && reason->is_string() ? reason->get<std::string>() : std::string("refused");
    return result;
  }
  result.IsFaulted = false;
  return result;
}

HttpOptions HttpAuthProvider::Timeouts() {
  HttpOptions options;
  options.connectTimeoutSeconds = 3;
  options.timeoutSeconds = 8;
  options.maxBodyBytes = 64 * 1024;
  return options;
}

HttpAuthProvider::HttpAuthProvider(std::string apiServer, HttpOptions options)
    : _apiServer(std::move(apiServer)), _options(options), _thread(std::make_unique<DelayedTaskThread>()) {}

HttpAuthProvider::~HttpAuthProvider() { _thread.reset(); }

void HttpAuthProvider::CheckAndFixDependencies(StatusCallback done) {
  if (!done) throw std::runtime_error("CheckAndFixDependencies needs a callback");
  const DependencyStatus status =
      IsSafeAddress(_apiServer) ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid;
  // The status is already decided from the address alone, without contacting the server; posting
  // it keeps the callback on the provider's thread.
  _thread->Post(0, [done = std::move(done), status] { done(status); });
}

void HttpAuthProvider::SignInWithEmailAndPassword(const std::string& email, const std::string& password,
                                                  TaskCallback done) {
  Send(SIGN_IN_PATH, email, password, std::move(done));
}

void HttpAuthProvider::CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                                      TaskCallback done) {
  Send(SIGN_UP_PATH, email, password, std::move(done));
}

void HttpAuthProvider::Send(const char* path, const std::string& email, const std::string& password,
                            TaskCallback done) {
  // Both checks throw before anything is queued, so a caller that catches the exception gets no
  // callback for that request.
  if (!done) throw std::runtime_error("an account request needs a callback");
  if (!IsSafeAddress(_apiServer)) throw std::runtime_error("the account service has no usable address");
  json::Json body = json::Json::object();
  body["email"] = email;
  body["password"] = password;
  // The task owns copies of all it needs and does not capture this; the body is serialized before
  // posting.
  _thread->Post(
      0, [url = address::WithPath(_apiServer, path), body = body.dump(), options = _options, done = std::move(done)] {
        done(ReadAuthAnswer(HttpPost(url, body, "application/json", options)));
      });
}

}  // namespace drovanel

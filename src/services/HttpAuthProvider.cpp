#include "services/HttpAuthProvider.h"

#include <stdexcept>
#include <utility>

#include "platform/json/Json.h"
#include "platform/net/Address.h"
#include "platform/net/HttpPost.h"
#include "platform/system/DelayedTaskThread.h"

namespace drovanel {
AuthTaskResult ReadAuthAnswer(const HttpResponse& response) {
  AuthTaskResult result;
  result.IsFaulted = true;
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
  if (!ok || !ok->is_boolean()) {
    result.Error = "the account service's answer has no \"ok\" flag";
    return result;
  }
  if (!ok->get<bool>()) {
    const json::Json* reason = json::Find(*answer, "error");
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
      address::IsWeb(_apiServer) ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid;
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
  if (!done) throw std::runtime_error("an account request needs a callback");
  if (!address::IsWeb(_apiServer)) throw std::runtime_error("the account service has no web address");
  json::Json body = json::Json::object();
  body["email"] = email;
  body["password"] = password;
  _thread->Post(
      0, [url = address::WithPath(_apiServer, path), body = body.dump(), options = _options, done = std::move(done)] {
        done(ReadAuthAnswer(HttpPost(url, body, "application/json", options)));
      });
}

}  // namespace drovanel

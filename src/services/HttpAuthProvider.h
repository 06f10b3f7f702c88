#pragma once
#include <memory>
#include <string>

#include "platform/net/HttpGet.h"
#include "services/IAuthClient.h"

namespace drovanel {

class DelayedTaskThread;

// The account service of the game's server ("apiServer"): a sign-in is a POST of
// {"email": ..., "password": ...} to "{apiServer}/api/auth/signin", a creation the same to
// "{apiServer}/api/auth/signup". A request succeeds only when the server answers 2xx with a JSON
// object whose "ok" is true; a server that is down, too slow (the options' timeouts), answers
// another status, or answers something else faults the request, its error naming why (never the
// password or the body). The dependencies are available when the address is an https one, or an
// http one on this machine (127.0.0.1, localhost, [::1]): the password never crosses a network in
// the clear, so any other address leaves the service unavailable (UnavailableInvalid).
//
// Requests run one after another on the provider's own thread, as a hosted service's client
// library's do, and answer there. Destroying the provider waits for a request under way (at most
// its timeouts) and drops those not yet begun.
class HttpAuthProvider final : public IAuthClient {
 public:
  static constexpr const char* SIGN_IN_PATH = "/api/auth/signin";
  static constexpr const char* SIGN_UP_PATH = "/api/auth/signup";

  explicit HttpAuthProvider(std::string apiServer, HttpOptions options = Timeouts());
  ~HttpAuthProvider() override;

  void CheckAndFixDependencies(StatusCallback done) override;
  void SignInWithEmailAndPassword(const std::string& email, const std::string& password, TaskCallback done) override;
  void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                      TaskCallback done) override;

  // Short enough that the sign-in screen offers its retry soon after a server stops answering.
  static HttpOptions Timeouts();

 private:
  void Send(const char* path, const std::string& email, const std::string& password, TaskCallback done);

  std::string _apiServer;
  HttpOptions _options;
  std::unique_ptr<DelayedTaskThread> _thread;
};

// How an answer of the account service reads: success, or why not ("HTTP 500", "the server sent
// no JSON object", ...).
AuthTaskResult ReadAuthAnswer(const HttpResponse& response);

}  // namespace drovanel

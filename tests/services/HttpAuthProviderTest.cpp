/*
 * Tests the HTTP sign-in provider against local servers that play the account service. Requests
 * are asynchronous, so a helper turns the callback into a future and blocks the test until the
 * answer comes. The fixture's server keeps real account state, which lets one test follow a device
 * from refusal through sign-up to sign-in. The other tests set up their own servers or addresses
 * to check that bad answers, silence and unsuitable addresses are reported as faults or as an
 * unavailable service.
 */
#include "services/HttpAuthProvider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/json/Json.h"
#include "platform/net/LocalHttpServer.h"

namespace drovanel {
namespace {

using namespace std::chrono_literals;

// What one request ended with, waited for on the test's thread (the answer comes on the
// provider's own).
template <class Ask>
AuthTaskResult Outcome(Ask ask) {
  // Shared with the callback, so an answer that comes after the wait has given up still finds a
  // live promise.
  auto promise = std::make_shared<std::promise<AuthTaskResult>>();
  std::future<AuthTaskResult> answer = promise->get_future();
  ask([promise](AuthTaskResult result) { promise->set_value(std::move(result)); });
  if (answer.wait_for(20s) != std::future_status::ready) {
    // An ASSERT macro can't be used in a function that returns a value, so the failure is recorded
    // and an empty result returned.
    ADD_FAILURE() << "no answer";
    return {};
  }
  return answer.get();
}

// A server that keeps accounts as a real one would: sign-up makes one for a new e-mail, sign-in
// needs the right password.
class HttpAuthProviderTest : public ::testing::Test {
 protected:
  HttpAuthProviderTest() {
    for (const char* path : {HttpAuthProvider::SIGN_IN_PATH, HttpAuthProvider::SIGN_UP_PATH}) {
      // Both paths share one handler. The flag is captured by value because the loop variable is
      // gone by the time requests come in.
      const bool signUp = std::string(path) == HttpAuthProvider::SIGN_UP_PATH;
      server.Routes().Post(path, [this, signUp](const httplib::Request& req, httplib::Response& res) {
        const std::optional<json::Json> body = json::Parse(req.body);
        const json::Json* email = body ? json::Find(*body, "email") : nullptr;
        const json::Json* password = body ? json::Find(*body, "password") : nullptr;
        // Covers a body that is no JSON, a missing field and a field that is not a string, so the
        // get calls below can't throw.
        if (!email || !password || !email->is_string() || !password->is_string()) {
          res.status = 400;
          return;
        }
        std::lock_guard lock(mutex);
        const std::string e = email->get<std::string>(), p = password->get<std::string>();
        const bool known = accounts.count(e) > 0;
        // Reads as: sign-up needs an unknown e-mail, sign-in a known one with the same password.
        // Testing known first matters, because operator[] would otherwise add an empty account for
        // an unknown e-mail.
        if (signUp ? !known : known && accounts[e] == p) {
          if (signUp) accounts[e] = p;
          res.set_content(R"({"ok": true})", "application/json");
        } else {
          res.status = signUp ? 409 : 401;
          res.set_content(R"({"ok": false, "error": "refused"})", "application/json");
        }
      });
    }
    // The routes are in place before the server starts. EXPECT is used because an ASSERT macro
    // can't return from a constructor.
    EXPECT_TRUE(server.Start());
  }

  testing::LocalHttpServer server;
  std::mutex mutex;
  std::map<std::string, std::string> accounts;
};

// The order is the point: sign-in gets 401 while no account exists, sign-up creates it, the same
// sign-in then succeeds, a wrong password gets 401 again and a second sign-up gets 409.
TEST_F(HttpAuthProviderTest, ANewDeviceIsRefusedThenCreatedThenSignedIn) {
  HttpAuthProvider provider(server.Url(""));
  const std::string email = "0123@players.example.org", password = "pw-a";
  auto signIn = [&](const std::string& pw) {
    // Capturing by reference works because Outcome does not return before the answer, unless its
    // time limit passes.
    return Outcome([&](IAuthClient::TaskCallback done) { provider.SignInWithEmailAndPassword(email, pw, done); });
  };
  EXPECT_FALSE(signIn(password).Succeeded()) << "no account yet";
  const AuthTaskResult created =
      Outcome([&](IAuthClient::TaskCallback done) { provider.CreateUserWithEmailAndPassword(email, password, done); });
  EXPECT_TRUE(created.Succeeded()) << created.Error;
  EXPECT_TRUE(signIn(password).Succeeded());
  EXPECT_FALSE(signIn("pw-b").Succeeded()) << "the wrong password";
  EXPECT_FALSE(Outcome([&](IAuthClient::TaskCallback done) {
                 provider.CreateUserWithEmailAndPassword(email, "pw-c", done);
               }).Succeeded())
      << "the e-mail is taken";
  std::lock_guard lock(mutex);
  // The refused second sign-up must not have replaced the first password.
  EXPECT_EQ(accounts.at(email), password);
}

// Whatever goes wrong, the request faults, says why, and the password is in none of it.
TEST(HttpAuthAnswerTest, EveryUnusableAnswerFaultsTheRequest) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    const char* says;
  };
  // The status counts before the body: a 500 faults even with "ok" set to true. With a 200, the
  // body must be an object with a boolean "ok", so the string "yes" counts as no flag, and a
  // refusal passes on the server's own error text.
  const Case cases[] = {
      {"server error", 500, R"({"ok": true})", "HTTP 500"},
      {"not JSON", 200, "<html>hello</html>", "no JSON object"},
      {"a JSON array", 200, "[true]", "no JSON object"},
      {"no flag", 200, R"({"token": "t"})", "no \"ok\" flag"},
      {"a flag of the wrong type", 200, R"({"ok": "yes"})", "no \"ok\" flag"},
      {"refused", 200, R"({"ok": false, "error": "locked"})", "locked"},
  };
  // Each case has its own server, destroyed at the end of the iteration, while the case it refers
  // to lives on in the array.
  for (const Case& c : cases) {
    testing::LocalHttpServer server;
    server.Routes().Post(HttpAuthProvider::SIGN_IN_PATH, [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "application/json");
    });
    ASSERT_TRUE(server.Start());
    HttpAuthProvider provider(server.Url(""));
    const AuthTaskResult result = Outcome([&](IAuthClient::TaskCallback done) {
      provider.SignInWithEmailAndPassword("a@b.example.org", "secret-password", done);
    });
    EXPECT_TRUE(result.IsFaulted) << c.name;
    EXPECT_NE(result.Error.find(c.says), std::string::npos) << c.name << ": " << result.Error;
    EXPECT_EQ(result.Error.find("secret-password"), std::string::npos) << c.name;
  }
}

TEST(HttpAuthAnswerTest, AServerThatIsDownOrTooSlowFaultsTheRequest) {
  testing::LocalHttpServer slow;
  slow.Routes().Post(HttpAuthProvider::SIGN_UP_PATH, [](const httplib::Request&, httplib::Response& res) {
    // Half a second longer than the one-second timeout set below, so the correct answer comes too
    // late to count.
    std::this_thread::sleep_for(1500ms);
    res.set_content(R"({"ok": true})", "application/json");
  });
  ASSERT_TRUE(slow.Start());
  HttpOptions quick;
  quick.connectTimeoutSeconds = 1;
  quick.timeoutSeconds = 1;
  // The second address is a loopback port where no server is expected. Refused connection and
  // timeout must give the same wording.
  for (const std::string& server : {slow.Url(""), std::string("http://127.0.0.1:9")}) {
    HttpAuthProvider provider(server, quick);
    const AuthTaskResult result = Outcome([&](IAuthClient::TaskCallback done) {
      provider.CreateUserWithEmailAndPassword("a@b.example.org", "secret-password", done);
    });
    EXPECT_TRUE(result.IsFaulted) << server;
    EXPECT_NE(result.Error.find("did not answer"), std::string::npos) << result.Error;
  }
}

// The password goes out only encrypted, or to this machine.
TEST(HttpAuthAnswerTest, OnlyAnEncryptedOrLocalAddressMakesTheServiceAvailable) {
  // Only the address is judged, so a local port with no server still counts as available. The
  // scheme is compared without regard to case, and the host as a whole: names that merely begin
  // like a local one are refused over plain HTTP.
  const std::pair<const char*, DependencyStatus> cases[] = {
      {"http://127.0.0.1:9", DependencyStatus::Available},
      {"HTTP://localhost/base", DependencyStatus::Available},
      {"http://[::1]:8080", DependencyStatus::Available},
      {"https://accounts.example.org/base", DependencyStatus::Available},
      {"http://accounts.example.org", DependencyStatus::UnavailableInvalid},
      {"http://localhost.example.org", DependencyStatus::UnavailableInvalid},
      {"http://127.0.0.100", DependencyStatus::UnavailableInvalid},
      {"", DependencyStatus::UnavailableInvalid},
      {"ftp://accounts.example.org", DependencyStatus::UnavailableInvalid},
  };
  for (const auto& [address, expected] : cases) {
    HttpAuthProvider provider(address);
    auto promise = std::make_shared<std::promise<DependencyStatus>>();
    std::future<DependencyStatus> status = promise->get_future();
    provider.CheckAndFixDependencies([promise](DependencyStatus s) { promise->set_value(s); });
    ASSERT_EQ(status.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(status.get(), expected) << address;
  }
}

}  // namespace
}  // namespace drovanel

/*
 * Drives the sign-in screen against the local account service and checks what it stores in
 * LocalStorage, what it logs and where it leads. Hosting the screen starts the sign-in, so a test
 * sets its stored values and calls UseService() before Screen(). The service's answers do not come
 * by themselves: its scheduler puts each task into `pending`, and Answer() runs them on a second
 * thread, then steps the world so that the results reach the screen. LoadingSceneAsked() tells
 * whether the screen has gone on to the game. The last test leaves the screen out and reads
 * settings texts directly.
 */
#include "meta/AuthContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/RoutineLauncher.h"
#include "meta/MetaScreenFixture.h"
#include "platform/crypto/Crypto.h"
#include "platform/scene/ServiceRegistry.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// The game's own account service with its answers held until the test lets them come, on a
// thread of their own as a real client library's do; its accounts kept in `accounts`.
class AuthContextTest : public testing::MetaScreenFixture {
 protected:
  // The fixed device identifier makes the generated id predictable. The launcher is first reached
  // here, on the test's own thread, before an answer thread can use it, and its queue is emptied
  // because it is static: a task left by an earlier test would otherwise run in this one's frames.
  AuthContextTest() {
    AppInfo::SetDeviceUniqueIdentifier("test-device-1");
    RoutineLauncher::Instance();
    RoutineLauncher::ClearQueueForTests();
  }
  // Unanswered tasks are dropped without being run, while the service and the members they may
  // refer to still exist. The launcher's queue outlives the fixture, so it has to be emptied as
  // well.
  ~AuthContextTest() override {
    pending.clear();
    RoutineLauncher::ClearQueueForTests();
  }

  // Builds a service with the given settings and registers it for screens hosted from now on. A
  // second call replaces the service, and with it the counts of requests, but `accounts` belongs
  // to the fixture and stays, as a server's accounts would.
  void UseService(LocalAuthSettings settings = {}) {
    LocalAuthProvider::AccountBook book;
    // An unknown address gives nullopt, not an empty digest, so the service can tell a missing
    // account from a wrong password.
    book.find = [this](const std::string& email) -> std::optional<std::string> {
      auto it = accounts.find(email);
      return it == accounts.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    book.add = [this](const std::string& email, const std::string& digest) { accounts[email] = digest; };
    // The delay is ignored: an answer comes when the test calls Answer(), whatever answerSeconds
    // says.
    service = std::make_unique<LocalAuthProvider>(
        settings, std::move(book), [this](double, std::function<void()> task) { pending.push_back(std::move(task)); });
    // The registry is handed a plain pointer; the fixture keeps the ownership.
    world->Services().Provide<IAuthClient>(service.get());
  }
  AuthContext* Screen() { return Host<AuthContext>("AuthContext", "SignIn"); }
  // Lets every pending answer come (each on another thread, handed to the frame loop), and the
  // requests they lead to, until none is left.
  void Answer() {
    // An answer can lead to a further request, as a failed sign-in leads to a creation, so one
    // pass is not enough. The limit of ten rounds ends the test instead of hanging it if a screen
    // should go on asking forever.
    for (int round = 0; round < 10 && !pending.empty(); ++round) {
      // The batch is moved out first because a running answer may push new tasks into `pending`,
      // which would invalidate an iteration over that same vector. The clear() gives the
      // moved-from vector a known, empty state.
      std::vector<std::function<void()>> answers = std::move(pending);
      pending.clear();
      std::thread network([&answers] {
        for (std::function<void()>& answer : answers) answer();
      });
      // Joining before the step keeps the two threads from touching `pending` and the world at
      // once, and makes sure that the results are queued when the frames run.
      network.join();
      world.Step(2);
    }
  }
  // Not a plain query: it runs two frames, since the change of scene takes effect in the frame
  // loop and not inside the call that asks for it.
  bool LoadingSceneAsked() {
    world.Step(2);
    return world->Scenes().ActiveSceneName() == "LoadScene";
  }

  // The digests by email address. Members are destroyed in reverse order, so the service below
  // goes before the two containers its lambdas write to.
  std::map<std::string, std::string> accounts;
  std::vector<std::function<void()>> pending;
  std::unique_ptr<LocalAuthProvider> service;
};

// The flag together with a stored id is enough to go on. Both the empty `pending` and the two zero
// counts matter: the first shows that not even the dependency check was asked for.
TEST_F(AuthContextTest, AVerifiedDeviceSkipsTheService) {
  UseService();
  LocalStorage::SetString(AuthContext::AUTH_ID_KEY, "0123456789abcdef0123456789abcdef");
  LocalStorage::SetBool(AuthContext::AUTH_VERIFIED_KEY, true);
  AuthContext* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(service->SignInsAsked(), 0);
  EXPECT_EQ(service->CreationsAsked(), 0);
  EXPECT_TRUE(LoadingSceneAsked());
  EXPECT_EQ(LocalStorage::GetString(AuthContext::AUTH_ID_KEY), "0123456789abcdef0123456789abcdef")
      << "a stored id is never replaced";
}

// With no accounts the sign-in has to fail, and that failure is what leads to the creation. The id
// is the MD5 of the device identifier, and the account's address is that id followed by the email
// domain. The verified flag may be set after the creation has been answered, not when it is asked
// for.
TEST_F(AuthContextTest, ANewDeviceFailsToSignInCreatesItsAccountAndIsVerifiedOnce) {
  UseService();
  testing::LogCapture log;
  AuthContext* screen = Screen();
  const std::string id = LocalStorage::GetString(AuthContext::AUTH_ID_KEY);
  EXPECT_EQ(id, crypto::Md5Hex("test-device-1"));
  EXPECT_FALSE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false)) << "nothing answered yet";
  Answer();
  EXPECT_EQ(service->SignInsAsked(), 1);
  EXPECT_EQ(service->CreationsAsked(), 1);
  EXPECT_EQ(log.CountContaining("[AuthContext]: Auth ok"), 1u);
  EXPECT_TRUE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false));
  EXPECT_FALSE(screen->ShowError());
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts.begin()->first, id + "@players.drovanel.invalid") << "the domain of the game's settings";
  EXPECT_TRUE(LoadingSceneAsked());
}

// The first screen makes the account, the second finds it. Clearing the flag alone leaves the id
// and the secret in LocalStorage, so the second screen derives the same address and password, and
// the sign-in succeeds: two sign-ins in all, still one creation.
TEST_F(AuthContextTest, AnExistingAccountSignsInWithoutCreation) {
  UseService();
  Screen();
  Answer();
  ASSERT_EQ(service->CreationsAsked(), 1);
  // Waits until the first screen's change of scene is through, so that it cannot carry off the
  // second screen.
  ASSERT_TRUE(world.StepUntil([&] { return world->Scenes().ActiveSceneName() == "LoadScene"; }, 30));
  LocalStorage::SetBool(AuthContext::AUTH_VERIFIED_KEY, false);  // as after a reinstall that kept the store
  // Opened after the first sign-in, so the single "Auth ok" counted below belongs to the second.
  testing::LogCapture log;
  Screen();
  Answer();
  EXPECT_EQ(service->SignInsAsked(), 2);
  EXPECT_EQ(service->CreationsAsked(), 1) << "the account was there";
  EXPECT_EQ(log.CountContaining("Auth ok"), 1u);
}

// With failedCreations at 1 the service refuses the first creation and accepts the next, so one
// retry is enough. The error has to vanish on the command itself, before any answer, or the player
// would see an old failure while the new request runs.
TEST_F(AuthContextTest, AFailedCreationShowsTheErrorAndRetryClearsItFirst) {
  LocalAuthSettings settings;
  settings.failedCreations = 1;
  UseService(settings);
  testing::LogCapture log;
  AuthContext* screen = Screen();
  Answer();
  EXPECT_TRUE(log.Contains(Console::Level::Error, "[AuthContext]: Failed to auth"));
  EXPECT_TRUE(screen->ShowError());
  EXPECT_FALSE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false));
  ASSERT_TRUE(screen->Invoke("AuthCmd"));
  EXPECT_FALSE(screen->ShowError()) << "cleared before the service answers";
  Answer();
  EXPECT_FALSE(screen->ShowError());
  EXPECT_TRUE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false));
  EXPECT_EQ(log.CountContaining("Auth ok"), 1u);
}

// Without the service's dependencies the first start is not stuck: the error offers a retry, which
// asks the service again, and the way on offline, which stores nothing.
TEST_F(AuthContextTest, UnavailableDependenciesOfferRetryAndTheWayOnOffline) {
  // The dependency check comes first in the chain, so a bad status ends it before a sign-in is
  // asked for, and the count of sign-ins stays at zero. Unlike a refused creation, this failure
  // stays for each retry, because the setting is a status and not a number of failures.
  LocalAuthSettings settings;
  settings.dependencyStatus = DependencyStatus::UnavailableUpdating;
  UseService(settings);
  testing::LogCapture log;
  AuthContext* screen = Screen();
  Answer();
  const std::string said = "[AuthContext]: Could not resolve all Firebase dependencies: UnavailableUpdating";
  EXPECT_TRUE(log.Contains(Console::Level::Error, said));
  EXPECT_EQ(service->SignInsAsked(), 0);
  EXPECT_TRUE(screen->ShowError()) << "the retry and the way offline are offered";
  EXPECT_FALSE(LoadingSceneAsked());

  ASSERT_TRUE(screen->Invoke("AuthCmd"));
  EXPECT_FALSE(screen->ShowError());
  Answer();
  // The log is captured from before the first start, so the two messages are one from that start
  // and one from the retry.
  EXPECT_EQ(log.CountContaining(said), 2u) << "the retry asked the service again";
  EXPECT_TRUE(screen->ShowError());

  EXPECT_FALSE(screen->Offline());
  ASSERT_TRUE(screen->Invoke("OfflineCmd"));
  // The way on offline loads the next scene, which takes the sign-in screen away with it.
  EXPECT_TRUE(LoadingSceneAsked());
  EXPECT_FALSE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false)) << "the next start signs in";
  EXPECT_TRUE(log.Contains(Console::Level::Info, "Playing offline"));
}

// A player who does nothing on the error screen still reaches the game; once the service is back,
// a later start signs the device in.
TEST_F(AuthContextTest, LeftAloneTheErrorGoesOnOfflineAndALaterStartSignsIn) {
  // Two waits bracket the limit: one second before OFFLINE_AFTER_SECONDS the scene is still the
  // old one, and one second after it the loading scene has been asked for.
  LocalAuthSettings settings;
  settings.dependencyStatus = DependencyStatus::UnavailableMissing;
  UseService(settings);
  AuthContext* screen = Screen();
  Answer();
  ASSERT_TRUE(screen->ShowError());
  Seconds(AuthContext::OFFLINE_AFTER_SECONDS - 1);
  EXPECT_NE(world->Scenes().ActiveSceneName(), "LoadScene") << "the player still has time to retry";
  Seconds(2);
  EXPECT_TRUE(LoadingSceneAsked());
  EXPECT_FALSE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false));

  // Going on offline left the verified flag unset, and that is what makes the next screen ask the
  // service again. Had the flag been stored, the device would skip the service for good without
  // ever having an account.
  UseService();  // the service is back
  testing::LogCapture log;
  screen = Screen();
  Answer();
  EXPECT_EQ(log.CountContaining("Auth ok"), 1u);
  EXPECT_TRUE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false));
  EXPECT_FALSE(screen->Offline());
}

// The password is not the digest of the id alone: it takes a random secret of the device, kept
// once made, and neither is ever written to the log.
TEST_F(AuthContextTest, ThePasswordNeedsTheDevicesSecretAndIsNeverLogged) {
  // The password is an HMAC-SHA256 keyed with the stored secret over the id, so the same secret
  // and id give the same password at each start. The secret is 64 hex digits, which is 32 bytes.
  UseService();
  testing::LogCapture log;
  AuthContext* screen = Screen();
  const std::string password = screen->Password();
  const std::string secret = LocalStorage::GetString(AuthContext::AUTH_SECRET_KEY);
  const std::string id = LocalStorage::GetString(AuthContext::AUTH_ID_KEY);
  EXPECT_EQ(secret.size(), 64u);
  EXPECT_EQ(password, crypto::HmacSha256Hex(secret, id));
  EXPECT_NE(password, crypto::Md5Hex(id)) << "anyone who knows the id could compute that";
  EXPECT_EQ(screen->Password(), password) << "the secret is made once";
  Answer();
  // Checked after a full sign-in and creation, when the password has been through the service and
  // each message of that path is in the capture.
  for (const std::string& hidden : {password, secret}) EXPECT_FALSE(log.Contains(hidden));
  EXPECT_NE(accounts.begin()->second, password) << "the service keeps a digest, not the password";

  // A secret that is not hex is reported and not used as it stands, and the password comes out
  // different from the earlier one.
  LocalStorage::SetString(AuthContext::AUTH_SECRET_KEY, "not hex");
  EXPECT_NE(screen->Password(), password);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "The stored auth_secret is damaged"));
}

// The request is still unanswered when the screen is destroyed, and the step completes the
// destruction. The answer then arrives for a screen that no longer exists: it must neither reach
// into it nor store the flag on its behalf.
TEST_F(AuthContextTest, AnAnswerAfterTheScreenHasGoneIsDropped) {
  UseService();
  testing::LogCapture log;
  Screen();
  world->DestroySceneObjects();
  world.Step();
  Answer();
  EXPECT_FALSE(log.Contains("Auth ok"));
  EXPECT_FALSE(LocalStorage::GetBool(AuthContext::AUTH_VERIFIED_KEY, false));
}

TEST_F(AuthContextTest, ARequestThatCannotStartIsLoggedAndOffersRetryAndOffline) {
  // Throws from within the first request, that is, while the screen is still being hosted and
  // before any callback exists. The screen has to turn the exception into its usual error state.
  // The other two requests are not reached, so they do nothing.
  struct Broken : IAuthClient {
    void CheckAndFixDependencies(StatusCallback) override { throw std::runtime_error("the client is not set up"); }
    void SignInWithEmailAndPassword(const std::string&, const std::string&, TaskCallback) override {}
    void CreateUserWithEmailAndPassword(const std::string&, const std::string&, TaskCallback) override {}
  } broken;
  world->Services().Provide<IAuthClient>(&broken);
  testing::LogCapture log;
  AuthContext* screen = Screen();
  EXPECT_TRUE(log.Contains(Console::Level::Error, "[AuthContext]: the client is not set up"));
  EXPECT_TRUE(screen->ShowError());
  EXPECT_FALSE(LoadingSceneAsked());
  // The retry meets the same exception, this time out of a command, and must end in the same
  // state, with a second message in the log.
  ASSERT_TRUE(screen->Invoke("AuthCmd"));
  EXPECT_EQ(log.CountContaining("the client is not set up"), 2u);
  EXPECT_TRUE(screen->ShowError());
}

// Bad settings: each problem names the file and the key, and that setting keeps its default.
TEST(AuthSettingsTest, BadSettingsAreReportedAndTheirDefaultsKept) {
  // `says` is a part of the expected message, so that a case can leave out the file's name or the
  // list of accepted values.
  struct Case {
    const char* text;
    const char* says;
  };
  // Text that is valid JSON but no object and text that is no JSON at all give the same message.
  // Wrong types and values out of range are refused rather than converted: 2.5 is not rounded to
  // 2, and -1 second is not raised to 0.
  const Case cases[] = {
      {"[1, 2]", "AuthSettings.json: expected an object"},
      {"not json", "AuthSettings.json: expected an object"},
      {R"({"emailDomain": "players.example.org"})", "AuthSettings.json: emailDomain: expected an at sign"},
      {R"({"emailDomain": 7})", "emailDomain: expected an at sign"},
      {R"({"localService": []})", "localService: expected an object"},
      {R"({"localService": {"answerSeconds": -1}})", "localService.answerSeconds: expected seconds"},
      {R"({"localService": {"dependencyStatus": "Fine"}})", "localService.dependencyStatus: expected a status"},
      {R"({"localService": {"failedSignIns": 2.5}})", "localService.failedSignIns: expected a whole number"},
      {R"({"provider": "firebase"})", "AuthSettings.json: provider: expected \"local\" or \"http\""},
      {R"({"provider": 1})", "provider: expected"},
  };
  const AuthSettings defaults;
  for (const Case& c : cases) {
    testing::LogCapture log;
    const AuthSettings read = ReadAuthSettings(c.text);
    // Exactly one message: a problem is neither swallowed nor reported a second time.
    EXPECT_EQ(log.CountContaining(c.says), 1u) << c.text;
    EXPECT_EQ(read.emailDomain, defaults.emailDomain) << c.text;
    EXPECT_EQ(read.localService.answerSeconds, defaults.localService.answerSeconds) << c.text;
    EXPECT_EQ(read.localService.failedSignIns, 0) << c.text;
    EXPECT_EQ(read.localService.dependencyStatus, DependencyStatus::Available) << c.text;
    EXPECT_EQ(read.provider, AuthSettings::Provider::Local) << c.text;
  }
  // The good text sets each of the five settings checked here, and its provider, status and number
  // of failures differ from the defaults checked above, so a reader that skipped one of them would
  // fail.
  const AuthSettings good = ReadAuthSettings(
      R"({"emailDomain": "@isle.example.org", "provider": "http", "localService": {"answerSeconds": 0.5, "failedSignIns": 3,
          "dependencyStatus": "UnavailableOther"}})");
  EXPECT_EQ(good.emailDomain, "@isle.example.org");
  EXPECT_EQ(good.provider, AuthSettings::Provider::Http);
  EXPECT_EQ(good.localService.answerSeconds, 0.5);
  EXPECT_EQ(good.localService.failedSignIns, 3);
  EXPECT_EQ(good.localService.dependencyStatus, DependencyStatus::UnavailableOther);
}

}  // namespace
}  // namespace drovanel

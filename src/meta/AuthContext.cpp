/*
 * Signs the device in with an account made from its stored id, then loads the next scene. An
 * attempt is a chain of requests: dependencies, sign-in, and account creation when the sign-in
 * fails. Each answer arrives through OnMainThread, which hands the next step to the frame loop and
 * drops it if the screen has gone. A failed attempt shows the error and starts a timer that goes
 * on offline unless the player retries first. _completed is set once, by success, by going offline
 * or by an earlier verification, and from then on the commands and late results change nothing.
 */
#include "meta/AuthContext.h"

#include <atomic>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/AppModel.h"
#include "app/NetworkUtils.h"
#include "config/ResourceManager.h"
#include "core/RoutineLauncher.h"
#include "core/SaveRequests.h"
#include "core/log/ClassLogger.h"
#include "platform/crypto/Crypto.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/ServiceRegistry.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/ui/binding/ContextScope.h"
#include "services/HttpAuthProvider.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(AuthContextLog, "AuthContext");

// Stored as hexadecimal, two digits a byte, so the text in the store is 64 characters long.
constexpr size_t SECRET_BYTES = 32;

// Capital letters are refused as well: Hex writes small ones, so a capital means the text didn't
// come from there.
bool IsLowerHex(std::string_view text, size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The high half of the byte goes first: 0xa7 becomes "a7".
std::string Hex(const crypto::Bytes& bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += DIGITS[b >> 4];
    out += DIGITS[b & 15];
  }
  return out;
}

// Tries the values from 0 up to UnavailableOther, so the enum has to stay without gaps and keep
// that one last for each name to be found.
std::optional<DependencyStatus> StatusNamed(std::string_view name) {
  for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i)
    if (DependencyStatusName(static_cast<DependencyStatus>(i)) == name) return static_cast<DependencyStatus>(i);
  return std::nullopt;
}

// The account book of the game's own service, kept in the store as {e-mail: digest}.
LocalAuthProvider::AccountBook StoredAccounts() {
  LocalAuthProvider::AccountBook book;
  // A book that doesn't parse, isn't an object or holds something other than text under the e-mail
  // reads as "no such account".
  book.find = [](const std::string& email) -> std::optional<std::string> {
    const std::optional<json::Json> accounts = json::Parse(LocalStorage::GetString(AuthContext::ACCOUNTS_KEY, "{}"));
    if (!accounts || !accounts->is_object()) return std::nullopt;
    const json::Json* digest = json::Find(*accounts, email);
    if (!digest || !digest->is_string()) return std::nullopt;
    return digest->get<std::string>();
  };
  // Reads the whole book, sets one entry and writes it all back. An entry already under that
  // e-mail is replaced, and a book that can't be read is started anew as an empty object.
  book.add = [](const std::string& email, const std::string& digest) {
    std::optional<json::Json> accounts = json::Parse(LocalStorage::GetString(AuthContext::ACCOUNTS_KEY, "{}"));
    if (!accounts || !accounts->is_object()) accounts = json::Json::object();
    (*accounts)[email] = digest;
    LocalStorage::SetString(AuthContext::ACCOUNTS_KEY, accounts->dump());
  };
  return book;
}
// Hands `step` to the frame loop; it runs there only if the screen `self` is still alive. Called
// on the service's thread: it touches nothing of the screen. An answer the screen has given up
// on (it went) is dropped here, and was already forgotten by the launcher.
template <class F>
void OnMainThread(const std::shared_ptr<std::atomic<int32_t>>& unanswered, std::weak_ptr<void> alive, AuthContext* self,
                  F step) {
  // fetch_sub gives the count before the subtraction. With one request open it gives 1 and the
  // answer goes on; once the destructor has put its large negative number there, the result is
  // below zero and the answer is dropped.
  if (unanswered->fetch_sub(1) <= 0) return;
  // The lifetime is tested inside the posted step, in the frame loop, because the screen can go
  // between the answer and the frame that runs it. Until then self is carried along but not
  // followed.
  RoutineLauncher::AnswerFromOtherThread([alive = std::move(alive), self, step = std::move(step)]() mutable {
    if (!alive.expired()) step(*self);
  });
}
}  // namespace

// Starts from the defaults and overwrites a member only when its value passes its check, so one
// bad entry is logged and the others still count. Text that isn't a JSON object gives the defaults
// as a whole.
AuthSettings ReadAuthSettings(std::string_view text) {
  AuthSettings settings;
  const std::string file = std::string(AuthSettings::RESOURCE) + ".json";
  std::string error;
  const std::optional<json::Json> document = json::Parse(text, &error);
  if (!document || !document->is_object()) {
    AuthContextLog().ErrF("{0}: expected an object ({1}); the built-in sign-in settings are used", file,
                  error.empty() ? std::string("not an object") : error);
    return settings;
  }
  auto problem = [&](std::string_view key, std::string_view expected) {
    AuthContextLog().ErrF("{0}: {1}: expected {2}; the default is kept", file, key, expected);
  };
  if (const json::Json* domain = json::Find(*document, "emailDomain")) {
    const std::string value = domain->is_string() ? domain->get<std::string>() : std::string();
    // The shortest domain accepted has four characters, such as "@a.b". A second at sign or a
    // missing point is refused, because the text is put straight behind the id to form the e-mail.
    if (value.size() > 3 && value.front() == '@' && value.find('@', 1) == std::string::npos &&
        value.find('.') != std::string::npos) {
      settings.emailDomain = value;
    } else {
      problem("emailDomain", "an at sign and a domain name, such as \"@players.example.org\"");
    }
  }
  if (const json::Json* provider = json::Find(*document, "provider")) {
    const std::string value = provider->is_string() ? provider->get<std::string>() : std::string();
    if (value == "local" || value == "http") {
      settings.provider = value == "http" ? AuthSettings::Provider::Http : AuthSettings::Provider::Local;
    } else {
      problem("provider", "\"local\" or \"http\"");
    }
  }
  const json::Json* service = json::Find(*document, "localService");
  if (!service) return settings;
  if (!service->is_object()) {
    problem("localService", "an object");
    return settings;
  }
  LocalAuthSettings& local = settings.localService;
  if (const json::Json* v = json::Find(*service, "answerSeconds")) {
    if (v->is_number() && v->get<double>() >= 0 && v->get<double>() <= 60) {
      local.answerSeconds = v->get<double>();
    } else {
      problem("localService.answerSeconds", "seconds from 0 to 60");
    }
  }
  if (const json::Json* v = json::Find(*service, "dependencyStatus")) {
    const std::optional<DependencyStatus> status =
        v->is_string() ? StatusNamed(v->get<std::string>()) : std::optional<DependencyStatus>{};
    if (status) {
      local.dependencyStatus = *status;
    } else {
      problem("localService.dependencyStatus", "a status name such as \"Available\"");
    }
  }
  for (auto [key, out] :
       {std::pair{"failedSignIns", &local.failedSignIns}, std::pair{"failedCreations", &local.failedCreations}}) {
    const json::Json* v = json::Find(*service, key);
    if (!v) continue;
    // A number written as 2.0 isn't an integer to the JSON library and is refused. The range is
    // checked on 64 bits, before the cast to 32, so a large number can't wrap into range.
    if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() <= 1000) {
      *out = static_cast<int32_t>(v->get<int64_t>());
    } else {
      problem(std::string("localService.") + key, "a whole number from 0 to 1000");
    }
  }
  return settings;
}

DROVANEL_VIEW_CONTEXT(AuthContext);

AuthContext::AuthContext(Component& site) : ViewContext(site) {
  Expose("ShowError", _showError);
  Command("AuthCmd", [this] { AuthCmd(); });
  Command("OfflineCmd", [this] { OfflineCmd(); });
  if (const std::optional<std::string> text = AppModel::ResourceManager().LoadTextAsset(AuthSettings::RESOURCE))
    _settings = ReadAuthSettings(*text);

  // The first start derives the id from the device and stores it; later starts use the stored one,
  // even if the device's identifier has changed since.
  const std::string stored = LocalStorage::GetString(AUTH_ID_KEY, "");
  if (stored.empty()) {
    LocalStorage::SetString(AUTH_ID_KEY, GetMD5Hash(AppInfo::DeviceUniqueIdentifier()));
  } else if (!IsLowerHex(stored, 32)) {
    // Kept as it is: the id never changes once written, and the account is named by it.
    AuthContextLog().ErrF("The stored {0} is not 32 hexadecimal digits; it is used as it is", AUTH_ID_KEY);
  }
  // Set by Complete at an earlier start. Marking the screen completed makes both commands do
  // nothing while the next scene loads.
  if (LocalStorage::GetBool(AUTH_VERIFIED_KEY, false)) {
    _completed = true;
    LeaveScreen();
    return;
  }
  SignIn();
}

namespace {
// Holds a plain pointer to the screen, so it must not resume after the screen is destroyed.
Routine C_GoOfflineAfter(AuthContext* screen, float seconds) {
  co_await Wait(seconds);
  screen->OfflineCmd();
}
}  // namespace

AuthContext::~AuthContext() {
  // The game's own service goes first: an answer it had not given yet never comes.
  _ownClient.reset();
  // Takes the open count and blocks later answers in one atomic step, so an answer is either
  // counted here or handled by OnMainThread, not both. Half the minimum leaves room for many late
  // decrements before the number could wrap round to a positive one.
  const int32_t left = _unanswered->exchange(std::numeric_limits<int32_t>::min() / 2);
  if (left > 0) RoutineLauncher::ForgetExpected(left);
}

// Must come before the request itself: the service may answer from its own thread before the call
// returns, and that answer has to find the count already raised.
void AuthContext::Expect() {
  _unanswered->fetch_add(1);
  RoutineLauncher::ExpectFromOtherThread();
  _expecting = true;
}

// The request that was just expected did not start: its answer will not come.
void AuthContext::Unexpect() {
  // False when the exception came before Expect, as when Password throws; there is then nothing to
  // take back.
  if (!_expecting) return;
  _expecting = false;
  if (_unanswered->fetch_sub(1) > 0) RoutineLauncher::ForgetExpected(1);
}

std::string AuthContext::GetMD5Hash(std::string_view text) { return crypto::Md5Hex(text); }

// The 32 digits of the id followed by the domain, as in "<id>@players.example.org".
std::string AuthContext::Email() const { return LocalStorage::GetString(AUTH_ID_KEY, "") + _settings.emailDomain; }

// Derived from the stored secret and the id, so the same two give the same password at each start
// and the password itself needn't be stored. Throws when it can't be made; the callers turn that
// into Fail.
std::string AuthContext::Password() {
  std::string secret = LocalStorage::GetString(AUTH_SECRET_KEY, "");
  if (!IsLowerHex(secret, 2 * SECRET_BYTES)) {
    if (!secret.empty()) AuthContextLog().ErrF("The stored {0} is damaged; this device gets a new one", AUTH_SECRET_KEY);
    const crypto::Bytes bytes = crypto::RandomBytes(SECRET_BYTES);
    if (bytes.size() != SECRET_BYTES) throw std::runtime_error("the system's random source gave no secret");
    secret = Hex(bytes);
    LocalStorage::SetString(AUTH_SECRET_KEY, secret);
    // Without the secret on disk, the next start would make another one and so a different
    // password.
    Saves::RequestSave("device secret made");
  }
  std::string password = crypto::HmacSha256Hex(secret, LocalStorage::GetString(AUTH_ID_KEY, ""));
  if (password.empty()) throw std::runtime_error("no password can be made on this device");
  return password;
}

// The retry. The timer is stopped first, or it could take the player offline in the middle of the
// new attempt.
void AuthContext::AuthCmd() {
  if (_completed) return;
  StopRoutine(_offlineTimer);
  _showError.Set(false);
  SignIn();
}

// Reached from the player's command and from the timer. The verified flag isn't written, so the
// next start tries to sign in again.
void AuthContext::OfflineCmd() {
  if (_completed) return;
  _completed = true;
  _offline = true;
  StopRoutine(_offlineTimer);
  AuthContextLog().Info("Playing offline: the device signs in at a later start");
  LeaveScreen();
}

void AuthContext::Fail() {
  if (_completed) return;
  _showError.Set(true);
  // Stops an earlier timer, so that the wait starts afresh from the latest failure and one timer
  // runs at a time.
  StopRoutine(_offlineTimer);
  _offlineTimer = StartRoutine(C_GoOfflineAfter(this, OFFLINE_AFTER_SECONDS));
}

void AuthContext::LeaveScreen() {
  if (World* world = GetWorld()) world->Scenes().LoadSceneAsync(LOAD_SCENE);
}

// A client registered with the world wins. Otherwise the screen builds its own from the settings
// on first use and keeps it for the later steps and retries.
IAuthClient* AuthContext::Client() {
  if (World* world = GetWorld())
    if (IAuthClient* client = world->Services().Find<IAuthClient>()) return client;
  if (_ownClient) return _ownClient.get();
  if (_settings.provider == AuthSettings::Provider::Http) {
    // A server override that isn't empty goes before the address in the configuration.
    const std::string& server = NetworkUtils::ServerOverride().empty() ? AppModel::GameState().OutGameConfig().apiServer
                                                                       : NetworkUtils::ServerOverride();
    _ownClient = std::make_unique<HttpAuthProvider>(server);
  } else {
    _ownClient = std::make_unique<LocalAuthProvider>(_settings.localService, StoredAccounts());
  }
  return _ownClient.get();
}

void AuthContext::SignIn() {
  try {
    Expect();
    // The callback owns a share of the counter, so it can still count its answer down after the
    // screen is gone.
    Client()->CheckAndFixDependencies(
        [unanswered = _unanswered, self = this, alive = Lifetime()](DependencyStatus status) {
          OnMainThread(unanswered, alive, self, [status](AuthContext& screen) { screen.OnDependencies(status); });
        });
    // The request has started and its answer will settle the count, so a later Unexpect must not
    // take it back.
    _expecting = false;
  } catch (const std::exception& e) {
    Unexpect();
    AuthContextLog().Err(e.what());
    Fail();
  }
}

void AuthContext::OnDependencies(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    AuthContextLog().ErrF("Could not resolve all Firebase dependencies: {0}", std::string(DependencyStatusName(status)));
    Fail();
    return;
  }
  try {
    // Made before Expect, so a failure here leaves no expected answer behind.
    const std::string password = Password();
    Expect();
    Client()->SignInWithEmailAndPassword(
        Email(), password, [unanswered = _unanswered, self = this, alive = Lifetime()](AuthTaskResult result) {
          OnMainThread(unanswered, alive, self,
                       [result = std::move(result)](AuthContext& screen) { screen.OnSignIn(result); });
        });
    _expecting = false;
  } catch (const std::exception& e) {
    Unexpect();
    AuthContextLog().Err(e.what());
    Fail();
  }
}

// Any failed sign-in leads to creating the account, whatever the reason given. On a new device the
// sign-in fails because there is no account yet, and the creation that follows completes the
// chain.
void AuthContext::OnSignIn(const AuthTaskResult& result) {
  if (result.Succeeded()) {
    Complete();
    return;
  }
  try {
    const std::string password = Password();
    Expect();
    Client()->CreateUserWithEmailAndPassword(
        Email(), password, [unanswered = _unanswered, self = this, alive = Lifetime()](AuthTaskResult answer) {
          OnMainThread(unanswered, alive, self,
                       [answer = std::move(answer)](AuthContext& screen) { screen.OnCreate(answer); });
        });
    _expecting = false;
  } catch (const std::exception& e) {
    Unexpect();
    AuthContextLog().Err(e.what());
    Fail();
  }
}

// The last step of the chain: a failure here ends the attempt, and going on takes a retry or the
// timer.
void AuthContext::OnCreate(const AuthTaskResult& result) {
  if (result.Succeeded()) {
    Complete();
    return;
  }
  AuthContextLog().Err("Failed to auth");
  Fail();
}

// The flag is set before the save is requested, so that the save includes it. A success that
// arrives after the player went offline stops at the first line and leaves the flag unset.
void AuthContext::Complete() {
  if (_completed) return;
  _completed = true;
  AuthContextLog().Info("Auth ok");
  LocalStorage::SetBool(AUTH_VERIFIED_KEY, true);
  Saves::RequestSave("device signed in");
  LeaveScreen();
}

}  // namespace drovanel

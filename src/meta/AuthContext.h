#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/binding/ViewContext.h"
#include "services/LocalAuthProvider.h"

namespace drovanel {

class IAuthClient;

// What the sign-in reads from content "AuthSettings.json": the e-mail domain of the devices'
// accounts and how the game's own account service behaves.
struct AuthSettings {
  static constexpr const char* RESOURCE = "AuthSettings";
  enum class Provider { Local, Http };
  std::string emailDomain = "@players.drovanel.invalid";
  // "local": the game's own service (the default); "http": the game's server ("apiServer", or
  // the run's --config-server).
  Provider provider = Provider::Local;
  LocalAuthSettings localService;
};
// Reads `text`; problems are logged once each (naming the file and key) and their defaults kept.
AuthSettings ReadAuthSettings(std::string_view text);

// The sign-in screen: gives the device an account of its own before the game loads, asking
// nothing of the player. The device's id ("auth_id", the MD5 of the platform's device
// identifier, written once) followed by the settings' domain is the e-mail. The password is the
// HMAC-SHA256 of the id under a random secret of this device ("auth_secret", 32 bytes of the
// system's random source, written once and never logged), so knowing the id is not enough to
// sign in as the device. A device that signed in before ("auth_verified") goes straight to "LoadScene".
// Otherwise: the service's readiness is checked, then a sign-in is tried, then, when it fails,
// the account is created; success logs "Auth ok", stores the flag and loads "LoadScene".
// A failed creation shows the error (ShowError) and `AuthCmd` tries again.
//
// Whenever the service cannot be used (its dependencies are unavailable, a request cannot even
// start, the account cannot be made) the error offers both a retry and `OfflineCmd`, which goes on
// to "LoadScene" without the account; left alone, the screen goes on offline by itself after
// OFFLINE_AFTER_SECONDS. Playing offline stores nothing: the next start signs in again.
//
// The service is the world's IAuthClient, or else the provider the settings name. Its answers arrive on its thread and
// are handed to the frame loop through the routine launcher; an answer that comes after the screen has gone is dropped.
class AuthContext : public ViewContext {
 public:
  static constexpr const char* AUTH_ID_KEY = "auth_id";
  static constexpr const char* AUTH_VERIFIED_KEY = "auth_verified";
  static constexpr const char* AUTH_SECRET_KEY = "auth_secret";
  static constexpr const char* ACCOUNTS_KEY = "local_auth_accounts";
  static constexpr const char* LOAD_SCENE = "LoadScene";
  static constexpr float OFFLINE_AFTER_SECONDS = 15.f;

  explicit AuthContext(Component& site);
  ~AuthContext() override;

  static std::string GetMD5Hash(std::string_view text);

  void AuthCmd();
  void OfflineCmd();
  bool ShowError() const { return _showError.Get(); }
  // The game went on without an account this time.
  bool Offline() const { return _offline; }

  // The e-mail and password of this device's account (built on demand, never stored).
  std::string Email() const;
  std::string Password();

 private:
  void SignIn();

 public:
  // The service's answers, on the frame loop.
  void OnDependencies(DependencyStatus status);
  void OnSignIn(const AuthTaskResult& result);
  void OnCreate(const AuthTaskResult& result);

 private:
  void Complete();
  // The service cannot be used now: the error with its retry and the way on offline.
  void Fail();
  void LeaveScreen();
  IAuthClient* Client();

  void Expect();
  void Unexpect();

  Observable<bool> _showError{false};
  // Answers asked of the service and not yet handed over; shared with its thread.
  std::shared_ptr<std::atomic<int32_t>> _unanswered = std::make_shared<std::atomic<int32_t>>(0);
  bool _expecting = false;
  AuthSettings _settings;
  std::unique_ptr<IAuthClient> _ownClient;
  bool _completed = false;
  bool _offline = false;
  RoutineHandle _offlineTimer;
};

}  // namespace drovanel

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/IAuthClient.h"

namespace drovanel {

class DelayedTaskThread;

// How the game's own account service behaves (content "AuthSettings.json", key "localService").
struct LocalAuthSettings {
  double answerSeconds = 0.05;  // each answer comes this long after the request
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  int32_t failedSignIns = 0;    // the first this many sign-ins fault, whatever the account
  int32_t failedCreations = 0;  // the first this many creations fault
};

// The game's own account service, which behaves as a hosted one's client does: it answers every
// request on its network thread after `answerSeconds`, and it keeps its accounts in a book the
// caller provides (e-mail -> digest of the password; the password itself is never kept). A
// sign-in succeeds for a known e-mail with the right password; a creation succeeds for an e-mail
// not yet known. Requests are decided when they are made, on the caller's thread, so the book is
// only touched there.
class LocalAuthProvider final : public IAuthClient {
 public:
  struct AccountBook {
    std::function<std::optional<std::string>(const std::string& email)> find;
    std::function<void(const std::string& email, const std::string& digest)> add;
  };
  // Runs `task` on the network's thread once `delaySeconds` passed.
  using NetworkThread = std::function<void(double delaySeconds, std::function<void()> task)>;

  // Without `network` the provider runs a thread of its own.
  LocalAuthProvider(LocalAuthSettings settings, AccountBook book, NetworkThread network = {});
  ~LocalAuthProvider() override;

  void CheckAndFixDependencies(StatusCallback done) override;
  void SignInWithEmailAndPassword(const std::string& email, const std::string& password, TaskCallback done) override;
  void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                      TaskCallback done) override;

  int32_t SignInsAsked() const { return _signIns; }
  int32_t CreationsAsked() const { return _creations; }

 private:
  void Answer(std::function<void()> task);

  LocalAuthSettings _settings;
  AccountBook _book;
  NetworkThread _network;
  std::unique_ptr<DelayedTaskThread> _ownThread;
  int32_t _signIns = 0;
  int32_t _creations = 0;
};

}  // namespace drovanel

#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace drovanel {

// What the authentication service's client library says about its own readiness.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// How one request to the service ended. Only "neither cancelled nor faulted" means success.
struct AuthTaskResult {
  bool IsCanceled = false;
  bool IsFaulted = false;
  std::string Error;
  bool Succeeded() const { return !IsCanceled && !IsFaulted; }
};

// The account service as its client library offers it: every answer comes later, on the
// library's own thread (callers hand it to the frame loop themselves). A request the client
// cannot even start throws std::runtime_error.
class IAuthClient {
 public:
  using StatusCallback = std::function<void(DependencyStatus)>;
  using TaskCallback = std::function<void(AuthTaskResult)>;

  virtual ~IAuthClient() = default;
  virtual void CheckAndFixDependencies(StatusCallback done) = 0;
  virtual void SignInWithEmailAndPassword(const std::string& email, const std::string& password, TaskCallback done) = 0;
  virtual void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                              TaskCallback done) = 0;
};

}  // namespace drovanel

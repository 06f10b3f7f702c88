/*
 * Answers sign-in and account-creation requests from a book the caller supplies, and dependency
 * checks from a configured status. A request works out its complete result first, then hands it
 * with the callback to Answer, which queues both on the network function with the configured
 * delay. That function is either passed in or wraps a thread the provider owns. Creation and
 * sign-in meet only in the digest: one hands it to the book, the other computes it again and
 * compares.
 */
#include "services/LocalAuthProvider.h"

#include <stdexcept>
#include <utility>

#include "platform/crypto/Crypto.h"
#include "platform/system/DelayedTaskThread.h"

namespace drovanel {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

namespace {
// What the book keeps of a password.
std::string Digest(const std::string& email, const std::string& password) {
  // Creation and sign-in must build this string the same way; a change here stops the digests
  // already in a book from matching.
  return crypto::Md5Hex(email + "\n" + password);
}
}  // namespace

LocalAuthProvider::LocalAuthProvider(LocalAuthSettings settings, AccountBook book, NetworkThread network)
    : _settings(settings), _book(std::move(book)), _network(std::move(network)) {
  if (!_network) {
    _ownThread = std::make_unique<DelayedTaskThread>();
    // The lambda holds a bare pointer, so _network must not be called once _ownThread is gone.
    _network = [thread = _ownThread.get()](double delay, std::function<void()> task) {
      thread->Post(delay, std::move(task));
    };
  }
}

// The thread goes first, with any answers still pending.
LocalAuthProvider::~LocalAuthProvider() { _ownThread.reset(); }

void LocalAuthProvider::Answer(std::function<void()> task) { _network(_settings.answerSeconds, std::move(task)); }

void LocalAuthProvider::CheckAndFixDependencies(StatusCallback done) {
  // Checked on the caller's thread, since an empty std::function would otherwise throw only later,
  // on the network thread.
  if (!done) throw std::runtime_error("CheckAndFixDependencies needs a callback");
  Answer([done = std::move(done), status = _settings.dependencyStatus] { done(status); });
}

void LocalAuthProvider::SignInWithEmailAndPassword(const std::string& email, const std::string& password,
                                                   TaskCallback done) {
  if (!done) throw std::runtime_error("SignInWithEmailAndPassword needs a callback");
  AuthTaskResult result;
  // The counter rises whether or not the request faults: with failedSignIns at 2 it reads 0 and 1
  // for the first two, which fault, and 2 for the third, which reaches the book.
  if (_signIns++ < _settings.failedSignIns) {
    result.IsFaulted = true;
    result.Error = "the service is unreachable";
  } else {
    const std::optional<std::string> known = _book.find ? _book.find(email) : std::nullopt;
    if (!known) {
      result.IsFaulted = true;
      result.Error = "no such user";
    } else if (*known != Digest(email, password)) {
      result.IsFaulted = true;
      result.Error = "wrong password";
    }
  }
  Answer([done = std::move(done), result = std::move(result)] { done(result); });
}

void LocalAuthProvider::CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                                       TaskCallback done) {
  if (!done) throw std::runtime_error("CreateUserWithEmailAndPassword needs a callback");
  AuthTaskResult result;
  // A creation that faults here leaves the book untouched, so the same e-mail can be tried again.
  if (_creations++ < _settings.failedCreations) {
    result.IsFaulted = true;
    result.Error = "the service is unreachable";
  } else if (_book.find && _book.find(email)) {
    result.IsFaulted = true;
    result.Error = "the e-mail is taken";
  } else if (_book.add) {
    _book.add(email, Digest(email, password));
  }
  Answer([done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace drovanel

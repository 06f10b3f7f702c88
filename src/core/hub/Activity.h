#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

#include "core/hub/ListenerList.h"

namespace drovanel {

// Approves (true) or refuses (false) a request.
using TryerDelegate = std::function<bool()>;

// Something an entity is either doing or not (sleeping, running, aiming). Only the activity
// changes its state: TryStart/TryStop ask the tryers first, ForceStart/ForceStop do not. Every
// start and every stop is announced exactly once.
class Activity {
 public:
  using Listener = std::function<void()>;

  Activity() = default;
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  bool Active() const { return _active; }

  // Tryers stay for the life of the activity.
  // Tryers are any function objects answering bool (a lambda, a TryerDelegate).
  template <class F>
    requires std::is_invocable_r_v<bool, std::decay_t<F>&>
  void AddStartTryer(F&& tryer) {
    _hasStartTryer |= m_StartTryers.Add(std::forward<F>(tryer)) != 0;
  }
  template <class F>
    requires std::is_invocable_r_v<bool, std::decay_t<F>&>
  void AddStopTryer(F&& tryer) {
    _hasStopTryer |= m_StopTryers.Add(std::forward<F>(tryer)) != 0;
  }
  template <class O>
  void AddStartTryer(O* owner, bool (O::*member)()) {
    m_StartTryers.Add(owner, member);
    _hasStartTryer = true;
  }
  template <class O>
  void AddStopTryer(O* owner, bool (O::*member)()) {
    m_StopTryers.Add(owner, member);
    _hasStopTryer = true;
  }

  template <class F>
    requires std::invocable<std::decay_t<F>&>
  ListenerId AddStartListener(F&& listener) {
    return m_OnStart.Add(std::forward<F>(listener));
  }
  template <class F>
    requires std::invocable<std::decay_t<F>&>
  ListenerId AddStopListener(F&& listener) {
    return m_OnStop.Add(std::forward<F>(listener));
  }
  template <class O>
  ListenerId AddStartListener(O* owner, void (O::*member)()) {
    return m_OnStart.Add(owner, member);
  }
  template <class O>
  ListenerId AddStopListener(O* owner, void (O::*member)()) {
    return m_OnStop.Add(owner, member);
  }
  // A component listening to another object's activity takes its listener back when destroyed.
  bool RemoveStartListener(ListenerId id) { return m_OnStart.Remove(id); }
  bool RemoveStopListener(ListenerId id) { return m_OnStop.Remove(id); }
  template <class O>
  bool RemoveStartListener(O* owner, void (O::*member)()) {
    return m_OnStart.Remove(owner, member);
  }
  template <class O>
  bool RemoveStopListener(O* owner, void (O::*member)()) {
    return m_OnStop.Remove(owner, member);
  }

  // Starts when not running and every start tryer (asked in order, up to the first refusal)
  // agrees. An activity nobody guards never starts this way; that is reported as a warning.
  bool TryStart() {
    if (_active) return false;
    if (!_hasStartTryer) return WarnNoTryer();
    if (!m_StartTryers.AllApprove()) return false;
    _active = true;
    m_OnStart.Notify();
    return true;
  }
  // Stops when running and every stop tryer agrees. Without stop tryers only ForceStop ends it.
  bool TryStop() {
    if (!_active || !_hasStopTryer) return false;
    if (!m_StopTryers.AllApprove()) return false;
    _active = false;
    m_OnStop.Notify();
    return true;
  }
  void ForceStart() {
    if (_active) return;
    _active = true;
    m_OnStart.Notify();
  }
  void ForceStop() {
    if (!_active) return;
    _active = false;
    m_OnStop.Notify();
  }

 private:
  // Reports a start that nobody can approve; answers false.
  static bool WarnNoTryer();

  bool _active = false;
  bool _hasStartTryer = false;
  bool _hasStopTryer = false;
  CallbackList<bool()> m_StartTryers;
  CallbackList<bool()> m_StopTryers;
  CallbackList<void()> m_OnStart;
  CallbackList<void()> m_OnStop;
};

}  // namespace drovanel

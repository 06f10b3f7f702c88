#pragma once

namespace drovanel {

// Something that finishes later: a scene load, a download. Routines can co_await it.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const = 0;
};

}  // namespace drovanel

#pragma once
#include <SDL.h>

#include <cstring>

namespace drovanel::testing {

// An SDL event of `type` with every other field zero, for tests to fill in.
inline SDL_Event BlankEvent(Uint32 type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

}  // namespace drovanel::testing

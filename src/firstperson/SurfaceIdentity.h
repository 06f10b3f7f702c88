#pragma once
#include <string>
#include <utility>

#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Names the surface of the collision shapes on its object outright, by a texture that the
// surface database lists (whatever the object's renderer draws).
class SurfaceIdentity : public Component {
 public:
  const std::string& Texture() const { return m_Texture; }
  void SetTexture(std::string texture) { m_Texture = std::move(texture); }

  static void Register(ComponentRegistry& registry);

  std::string m_Texture;
};

}  // namespace drovanel

#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Image;

// Tints the view while the main camera is under water: the Image on this object (a plain
// picture over the whole screen, under the HUD) fades to `m_Tint` within `m_FadeTime` seconds
// once the camera dips below the surface of the world's water, and back to clear when it comes
// up. Without an Image it says so once and does nothing.
class UnderwaterView : public Component {
 public:
  Color m_Tint{0.04f, 0.22f, 0.3f, 0.62f};
  float m_FadeTime = 0.25f;

  // Whether the camera was under water in the last frame.
  bool Underwater() const { return _underwater; }
  // How far the tint has come in: 0 clear, 1 all of `m_Tint`.
  float Amount() const { return _amount; }

  static void Register(ComponentRegistry& registry);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool CameraUnderwater() const;
  void Show();

  Ref<Image> _image;
  float _amount = 0;
  bool _underwater = false;
};

}  // namespace drovanel

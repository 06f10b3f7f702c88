#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

struct FieldValue;

// How a surface looks: a colour, an optional texture (by name, content/textures/NAME.png) placed
// by an offset and a scale, and the outline drawn around the object when its renderer asks for
// one. Shaders see named properties: "_Color" is the main colour, "_MainTex" the texture's
// placement, "_FirstOutlineColor" the outline colour (alpha 0 hides the outline) and
// "_OutlineWidth" its width in metres; any other name is kept for whoever reads it (the sky's
// "_Blend", for one). Materials are shared between renderers (std::shared_ptr); a renderer's
// GetMaterial() gives it a copy of its own first.
class Material {
 public:
  static constexpr std::string_view COLOR = "_Color";
  static constexpr std::string_view MAIN_TEX = "_MainTex";
  static constexpr std::string_view OUTLINE_COLOR = "_FirstOutlineColor";
  static constexpr std::string_view OUTLINE_WIDTH = "_OutlineWidth";

  Material() = default;
  explicit Material(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  const std::string& MainTexture() const { return _texture; }
  void SetMainTexture(std::string name) { _texture = std::move(name); }
  const Vector2& MainTextureOffset() const { return _textureOffset; }
  void SetMainTextureOffset(const Vector2& offset);
  const Vector2& MainTextureScale() const { return _textureScale; }
  void SetMainTextureScale(const Vector2& scale);
  const Color& OutlineColor() const { return _outlineColor; }
  void SetOutlineColor(const Color& c) { _outlineColor = c; }
  float OutlineWidth() const { return _outlineWidth; }
  void SetOutlineWidth(float metres);
  // Facets instead of smoothly shaded curves (the low-poly look), whatever the normals say. The
  // renderer draws such meshes with corners of their own per triangle: about three times the
  // vertices, which counts on big meshes (terrain) with a software renderer.
  bool FlatShading() const { return _flatShading; }
  void SetFlatShading(bool flat) { _flatShading = flat; }

  // Named properties. Colours and numbers of other names are stored as given; reading a name
  // never set answers zero (transparent black).
  void SetColor(std::string_view property, const Color& c);
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  bool HasFloat(std::string_view property) const;
  // Only the main texture ("_MainTex") has a placement; other names are ignored (and read as
  // offset 0, scale 1).
  void SetTextureOffset(std::string_view property, const Vector2& offset);
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, const Vector2& scale);
  Vector2 GetTextureScale(std::string_view property) const;

  // Shared materials of content/materials/NAME.json, read on first use and kept: every renderer
  // that names the material shares one object. Null (logged once per name) when missing or bad.
  static std::shared_ptr<Material> Find(const std::string& name);
  // Forgets the materials read (tests).
  static void ClearCache();
  // Reads a material from scene data: the name of a shared material, or an object with any of
  // "name", "base" (a shared material to start from), "color", "texture", "textureOffset",
  // "textureScale", "outlineColor", "outlineWidth", "flatShading", "colors" and "floats" (objects
  // of named properties). Null, with `error` filled, when the value does not describe a material.
  static std::shared_ptr<Material> FromField(const FieldValue& value, std::string* error);
  // The same from the text of a material file.
  static std::shared_ptr<Material> FromJsonText(const std::string& text, const std::string& name, std::string* error);

 private:
  std::string _name;
  Color _color{1, 1, 1, 1};
  std::string _texture;
  Vector2 _textureOffset{0};
  Vector2 _textureScale{1};
  Color _outlineColor{0, 0, 0, 0};
  float _outlineWidth = 0.03f;
  bool _flatShading = false;
  std::vector<std::pair<std::string, Color>> _colors;
  std::vector<std::pair<std::string, float>> _floats;
};

}  // namespace drovanel

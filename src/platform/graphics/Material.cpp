/*
 * Builds materials from scene values or JSON text and shares the named ones through one store for
 * the whole process. Both routes end in ApplyMembers, which takes the keys in order and stops at
 * the first bad one; the caller then drops the half-filled material and returns null. Find looks
 * in the store first, then loads and parses the content file, and it remembers failures as well as
 * successes until ClearCache. Built-in properties have their own fields, while other names go into
 * lists searched from front to back.
 */
#include "platform/graphics/Material.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/graphics/JsonFieldValue.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/scene/FieldValue.h"
#include "platform/system/Resources.h"

namespace drovanel {

namespace {

// The mutex guards both maps. A name in `reported` has already failed to load, so Find answers
// null for it without another read.
struct MaterialStore {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Material>> materials;
  std::map<std::string, bool> reported;
};
MaterialStore& MaterialsStore() {
  static MaterialStore store;
  return store;
}

bool ReadNumbers(const FieldValue& v, float* out, size_t count) {
  // The count must match exactly: a colour given as [1, 0, 0] is refused rather than given a
  // default alpha.
  if (v.kind != FieldValue::Kind::Array || v.items.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    // On failure `out` may already hold the earlier numbers, so callers read into a local and use
    // it only on success.
    if (!v.items[i].IsNumeric() || !std::isfinite(v.items[i].AsNumber())) return false;
    out[i] = static_cast<float>(v.items[i].AsNumber());
  }
  return true;
}
bool ReadColor(const FieldValue& v, Color& out) {
  float c[4];
  if (!ReadNumbers(v, c, 4)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}
bool ReadVector2(const FieldValue& v, Vector2& out) { return ReadNumbers(v, &out.x, 2); }

// Applies the members of a material object onto `m`.
bool ApplyMembers(Material& m, const FieldValue& v, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  for (size_t i = 0; i < v.memberNames.size(); ++i) {
    const std::string& key = v.memberNames[i];
    const FieldValue& value = v.memberValues[i];
    Color c;
    Vector2 v2;
    // "base" is only checked for its type here, because FromField has already copied the base
    // material before the other keys are applied.
    if (key == "name" || key == "base") {
      if (value.kind != FieldValue::Kind::String) return fail("\"" + key + "\" must be a text");
      if (key == "name") m.SetName(value.text);
    } else if (key == "color") {
      if (!ReadColor(value, c)) return fail("\"color\" must be four numbers [r, g, b, a]");
      m.SetColor(c);
    } else if (key == "texture") {
      if (value.kind != FieldValue::Kind::String) return fail("\"texture\" must be a texture name");
      m.SetMainTexture(value.text);
    } else if (key == "textureOffset" || key == "textureScale") {
      if (!ReadVector2(value, v2)) return fail("\"" + key + "\" must be two numbers [u, v]");
      key == "textureOffset" ? m.SetMainTextureOffset(v2) : m.SetMainTextureScale(v2);
    } else if (key == "outlineColor") {
      if (!ReadColor(value, c)) return fail("\"outlineColor\" must be four numbers [r, g, b, a]");
      m.SetOutlineColor(c);
    } else if (key == "outlineWidth") {
      // IsNumeric comes first, so AsNumber is asked only of values that hold a number.
      if (!value.IsNumeric() || !std::isfinite(value.AsNumber()) || value.AsNumber() < 0)
        return fail("\"outlineWidth\" must be a number of metres, zero or more");
      m.SetOutlineWidth(static_cast<float>(value.AsNumber()));
    } else if (key == "flatShading") {
      if (value.kind != FieldValue::Kind::Bool) return fail("\"flatShading\" must be true or false");
      m.SetFlatShading(value.boolean);
    } else if (key == "colors" || key == "floats") {
      if (value.kind != FieldValue::Kind::Object) return fail("\"" + key + "\" must be an object of named properties");
      for (size_t p = 0; p < value.memberNames.size(); ++p) {
        const FieldValue& pv = value.memberValues[p];
        // These go through the setters that take a name, so a built-in property named here lands
        // in its own field, and the later of two keys for the same property wins.
        if (key == "colors") {
          if (!ReadColor(pv, c)) return fail("colour \"" + value.memberNames[p] + "\" must be four numbers");
          m.SetColor(value.memberNames[p], c);
        } else {
          if (!pv.IsNumeric() || !std::isfinite(pv.AsNumber()))
            return fail("number \"" + value.memberNames[p] + "\" must be a finite number");
          m.SetFloat(value.memberNames[p], static_cast<float>(pv.AsNumber()));
        }
      }
    } else {
      return fail("unknown material key \"" + key + "\"");
    }
  }
  return true;
}

}  // namespace

void Material::SetMainTextureOffset(const Vector2& offset) {
  if (IsFinite(offset)) _textureOffset = offset;
}
void Material::SetMainTextureScale(const Vector2& scale) {
  if (IsFinite(scale)) _textureScale = scale;
}
void Material::SetOutlineWidth(float metres) {
  if (std::isfinite(metres) && metres >= 0) _outlineWidth = metres;
}

// Built-in names are sent to their fields, so a colour set by name and one set by its own setter
// can't differ. Any other name replaces its existing entry or is appended, which keeps each name
// in the list once.
void Material::SetColor(std::string_view property, const Color& c) {
  if (property == COLOR) {
    _color = c;
  } else if (property == OUTLINE_COLOR) {
    _outlineColor = c;
  } else {
    for (auto& [name, value] : _colors)
      if (name == property) {
        value = c;
        return;
      }
    _colors.emplace_back(std::string(property), c);
  }
}

Color Material::GetColor(std::string_view property) const {
  if (property == COLOR) return _color;
  if (property == OUTLINE_COLOR) return _outlineColor;
  for (const auto& [name, value] : _colors)
    if (name == property) return value;
  // An unknown name gives a default Color; HasColor tells that apart from a stored one.
  return {};
}

bool Material::HasColor(std::string_view property) const {
  if (property == COLOR || property == OUTLINE_COLOR) return true;
  for (const auto& entry : _colors)
    if (entry.first == property) return true;
  return false;
}

void Material::SetFloat(std::string_view property, float value) {
  if (property == OUTLINE_WIDTH) {
    // Goes through the setter for its check: a negative or non-finite width leaves the old one in
    // place.
    SetOutlineWidth(value);
    return;
  }
  for (auto& [name, v] : _floats)
    if (name == property) {
      v = value;
      return;
    }
  _floats.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
  if (property == OUTLINE_WIDTH) return _outlineWidth;
  for (const auto& [name, v] : _floats)
    if (name == property) return v;
  // 0 may also be a stored value, so use HasFloat to tell whether the property exists.
  return 0;
}

bool Material::HasFloat(std::string_view property) const {
  if (property == OUTLINE_WIDTH) return true;
  for (const auto& entry : _floats)
    if (entry.first == property) return true;
  return false;
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
  // Only the main texture has an offset and a scale. Other names are ignored here, and the getters
  // answer offset 0 and scale 1 for them, which leaves texture coordinates unchanged.
  if (property == MAIN_TEX) SetMainTextureOffset(offset);
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
  return property == MAIN_TEX ? _textureOffset : Vector2(0);
}
void Material::SetTextureScale(std::string_view property, const Vector2& scale) {
  if (property == MAIN_TEX) SetMainTextureScale(scale);
}
Vector2 Material::GetTextureScale(std::string_view property) const {
  return property == MAIN_TEX ? _textureScale : Vector2(1);
}

std::shared_ptr<Material> Material::FromField(const FieldValue& value, std::string* error) {
  if (value.kind == FieldValue::Kind::String) {
    // A name gives the shared object itself, so a change made through it shows for every user of
    // that material.
    std::shared_ptr<Material> shared = Find(value.text);
    if (!shared && error) *error = "there is no material \"" + value.text + "\"";
    return shared;
  }
  if (value.kind != FieldValue::Kind::Object) {
    if (error) *error = "a material is the name of a shared material or an object of material keys";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  if (const FieldValue* base = value.Member("base"); base && base->kind == FieldValue::Kind::String) {
    // The base is copied into the new material, so the keys applied afterwards leave the shared
    // one untouched.
    std::shared_ptr<Material> shared = Find(base->text);
    if (!shared) {
      if (error) *error = "there is no material \"" + base->text + "\" to start from";
      return nullptr;
    }
    *m = *shared;
  }
  if (!ApplyMembers(*m, value, error)) return nullptr;
  return m;
}

std::shared_ptr<Material> Material::FromJsonText(const std::string& text, const std::string& name, std::string* error) {
  std::string why;
  std::optional<json::Json> doc = json::Parse(text, &why);
  if (!doc) {
    if (error) *error = "not JSON: " + why;
    return nullptr;
  }
  if (!doc->is_object()) {
    if (error) *error = "a material document must be a JSON object";
    return nullptr;
  }
  // Must be refused here, since ApplyMembers would accept the key and do nothing with it. It also
  // means that loading one material file never leads to loading another.
  if (doc->contains("base")) {
    if (error) *error = "a material file can't start from another material (\"base\")";
    return nullptr;
  }
  // The given name is only the starting one: a "name" key in the document replaces it, while the
  // store still files the material under the name passed to Find.
  auto m = std::make_shared<Material>(name);
  if (!ApplyMembers(*m, JsonToFieldValue(*doc), error)) return nullptr;
  return m;
}

std::shared_ptr<Material> Material::Find(const std::string& name) {
  MaterialStore& store = MaterialsStore();
  {
    // Held only for the lookup; the file is read and parsed without the lock, so other threads can
    // use the store meanwhile.
    std::lock_guard lock(store.mutex);
    if (auto it = store.materials.find(name); it != store.materials.end()) return it->second;
    if (store.reported.count(name)) return nullptr;
  }
  std::optional<std::string> text = Resources::LoadText("materials/" + name);
  // Stands when no text was loaded; if the text is there but can't be used, FromJsonText
  // overwrites it with the actual reason.
  std::string error = "there is no file materials/" + name + ".json in the content";
  std::shared_ptr<Material> m = text ? FromJsonText(*text, name, &error) : nullptr;
  std::lock_guard lock(store.mutex);
  if (!m) {
    // Checked again under the lock, as two threads may have failed on the same name at once and
    // only the first should log it.
    if (!store.reported[name]) Console::Write(Console::Level::Error, "Material \"" + name + "\": " + error);
    store.reported[name] = true;
    return nullptr;
  }
  // Another thread may have read it meanwhile: keep the first, so every user shares one.
  auto [it, inserted] = store.materials.emplace(name, m);
  // emplace leaves an existing entry alone, so a thread that comes second returns the first one's
  // material and its own copy is dropped.
  return it->second;
}

void Material::ClearCache() {
  MaterialStore& store = MaterialsStore();
  std::lock_guard lock(store.mutex);
  // Materials still held elsewhere live on through their shared pointers, but the next Find reads
  // the file again and makes a separate object, so old and new holders no longer share one.
  store.materials.clear();
  // Names that failed before are tried, and can be logged, again.
  store.reported.clear();
}

}  // namespace drovanel

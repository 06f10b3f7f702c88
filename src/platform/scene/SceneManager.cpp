/*
 * Turns JSON scene and template documents into live objects of a World. A requested scene is read
 * and parsed on a worker thread, then waits in a queue until Update activates it: the old scene's
 * objects go, a Builder makes the new ones, and the listeners are told. Templates and texts skip
 * the queue and are built at once by the same Builder. A Builder keeps one Scope of ids per
 * document and works in passes (objects, components, fields, placement overrides), because fields
 * may refer to anything made in the earlier passes. Problems in the data are logged and collected
 * while the rest is still built.
 */
#include "platform/scene/SceneManager.h"

#include <deque>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/log/Console.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"

namespace drovanel {

using SceneJson = nlohmann::json;

// Defined here rather than in the header, so that users of SceneLoadOperation need neither the
// JSON library nor <future>.
struct SceneLoadOperation::Pending {
  std::future<std::pair<bool, SceneJson>> parsed;  // ok + document, or false + error text in the document
};

namespace {

// Accepts 1 to 128 letters, digits, underscores, hyphens and spaces. Slashes and dots are refused,
// so "../Other" can't name a file outside the content folder the caller chose.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}

// ("scenes", "Intro") gives the content path followed by "/scenes/Intro.json". The name goes in
// unchecked, so callers pass it through IsSafeName first.
std::string ScenePath(const std::string& folder, const std::string& name) {
  return AppInfo::ContentPath() + "/" + folder + "/" + name + ".json";
}

// How problems name the documents.
std::string SceneSource(const std::string& name) { return "scenes/" + name + ".json"; }
std::string TemplateSource(const std::string& name) { return "templates/" + name + ".json"; }

// Runs on the worker thread for scenes and on the calling thread for templates, so it must keep to
// its own locals. On failure the second value is a JSON string with the reason, which callers read
// with get<std::string>().
std::pair<bool, SceneJson> ReadDocument(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, SceneJson("can't open " + path)};
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests along with the wrong top-level type.
  SceneJson doc = SceneJson::parse(ss.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {false, SceneJson(path + " is not a JSON object")};
  return {true, std::move(doc)};
}

// Converts recursively, so arrays and objects carry their converted items. A JSON null matches no
// case and leaves the value as it was constructed.
FieldValue ToFieldValue(const SceneJson& j) {
  FieldValue v;
  switch (j.type()) {
    case SceneJson::value_t::boolean:
      v.kind = FieldValue::Kind::Bool;
      v.boolean = j.get<bool>();
      break;
    case SceneJson::value_t::number_integer:
      v.kind = FieldValue::Kind::Integer;
      v.integer = j.get<int64_t>();
      break;
    case SceneJson::value_t::number_unsigned:
      // The parser stores non-negative whole numbers as unsigned, so a plain 5 comes through here
      // while -5 takes the case above. Up to 9223372036854775807 the value stays an integer; from
      // 9223372036854775808 on it would not fit int64_t and becomes a double, which may round it.
      if (j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        v.kind = FieldValue::Kind::Integer;
        v.integer = static_cast<int64_t>(j.get<uint64_t>());
      } else {
        v.kind = FieldValue::Kind::Number;
        v.number = j.get<double>();
      }
      break;
    case SceneJson::value_t::number_float:
      v.kind = FieldValue::Kind::Number;
      v.number = j.get<double>();
      break;
    case SceneJson::value_t::string:
      v.kind = FieldValue::Kind::String;
      v.text = j.get<std::string>();
      break;
    case SceneJson::value_t::array:
      v.kind = FieldValue::Kind::Array;
      for (const auto& item : j) v.items.push_back(ToFieldValue(item));
      break;
    case SceneJson::value_t::object:
      // Only an object whose single member is a string "ref" counts as a reference: {"ref":
      // "door"} does, while {"ref": "door", "x": 1} stays an ordinary object.
      if (j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        v.kind = FieldValue::Kind::Reference;
        v.text = j["ref"].get<std::string>();
      } else {
        v.kind = FieldValue::Kind::Object;
        for (const auto& [k, item] : j.items()) {
          // The two lists run in parallel: memberNames[i] names memberValues[i].
          v.memberNames.push_back(k);
          v.memberValues.push_back(ToFieldValue(item));
        }
      }
      break;
    default:
      break;
  }
  return v;
}

// A missing key succeeds and leaves `out` alone, so the caller's starting value acts as the
// default. On failure `out` may already hold the first components, so it must not be used then.
bool ReadVector(const SceneJson& desc, const char* key, Vector3& out) {
  auto it = desc.find(key);
  if (it == desc.end()) return true;
  if (!it->is_array() || it->size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!(*it)[i].is_number()) return false;
    float f = (*it)[i].get<float>();
    // A number can be fine as a JSON double and still be too large for a float: 1e39 turns into
    // infinity here and is refused.
    if (!std::isfinite(f)) return false;
    out[i] = f;
  }
  return true;
}

// The keys each part of a document may have.
constexpr const char* DOCUMENT_KEYS[] = {"name", "objects", "outside"};
constexpr const char* OBJECT_KEYS[] = {"id",       "name",     "tag",   "layer",      "active",
                                       "position", "rotation", "scale", "components", "children"};
// A placement can rename and move the template's root but not retag it or give it components or
// children; those belong in the template.
constexpr const char* PLACEMENT_KEYS[] = {"id", "template", "name", "position", "rotation", "scale"};
constexpr const char* COMPONENT_KEYS[] = {"type", "enabled", "fields"};

template <size_t N>
bool Listed(const std::string& key, const char* const (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// The ids of one document of a build: the scene, or one placed template. A reference resolves
// against the ids of its own document; an id the document lists under "outside" resolves, when
// its own objects lack it, in the document that placed it (and so on outward).
class Scope final : public FieldContext {
 public:
  Scope(World& world, std::string source, std::string templateName, const Scope* outer)
      : source(std::move(source)), templateName(std::move(templateName)), outer(outer), _world(world) {}

  // Called by field setters through FieldContext. A failed lookup is noted in `misses`, which lets
  // ApplyFields tell a missing object from an unsuitable one. Ids that are left unbound on purpose
  // are not noted.
  GameObject* ResolveObject(const std::string& sceneId) const override {
    GameObject* go = Find(sceneId);
    if (!go && !LeftUnbound(sceneId)) misses.push_back(sceneId);
    return go;
  }
  // True when the id is listed under "outside" here and in every enclosing document, and none of
  // them has the object. For example, a template instantiated on its own that lists "player" has
  // no placing document to supply it, so the null is expected and not a problem.
  bool LeftUnbound(const std::string& sceneId) const override {
    return outside.count(sceneId) && (!outer || outer->LeftUnbound(sceneId)) && !Find(sceneId);
  }
  // True when this document or one that placed it is the template `name`.
  bool Within(const std::string& name) const { return templateName == name || (outer && outer->Within(name)); }

  const std::string source;
  const std::string templateName;  // empty for a scene or a text
  // Points at the placing document's scope, which has to outlive this one; the Builder's deque
  // holds both.
  const Scope* const outer;
  std::unordered_map<std::string, ObjectId> ids;
  std::set<std::string> outside;
  // Mutable because setters see the scope as const, yet ResolveObject has to record what it could
  // not find.
  mutable std::vector<std::string> misses;  // ids that did not resolve since last cleared

 private:
  // The document's own ids win over outer ones. The search goes outward only for ids listed under
  // "outside", so a template can't pick up an object of its surroundings by an accidental match.
  GameObject* Find(const std::string& sceneId) const {
    if (auto it = ids.find(sceneId); it != ids.end())
      if (GameObject* go = _world.Resolve(it->second)) return go;
    return outer && outside.count(sceneId) ? outer->Find(sceneId) : nullptr;
  }
  World& _world;
};

// Tells ApplyFields whether a refused value was made of references. Nulls may stand among an
// array's items, as in [{"ref": "a"}, null]; an empty array does not qualify.
bool HoldsReferencesOnly(const FieldValue& v) {
  if (v.kind == FieldValue::Kind::Reference) return true;
  if (v.kind != FieldValue::Kind::Array || v.items.empty()) return false;
  for (const FieldValue& item : v.items)
    if (item.kind != FieldValue::Kind::Reference && item.kind != FieldValue::Kind::Null) return false;
  return true;
}

// Builds a document and every template it places as one build, in three passes over all their
// objects: the objects first (a placed template's objects where it stands), then their components,
// then the fields. So a field can refer to any object of its document, later ones and children
// included, and every object wakes in document order, as if each template were written in place.
class Builder {
 public:
  Builder(World& world, std::vector<SceneProblem>& problems) : _world(world), _problems(problems) {}

  // Meant for one call per Builder, since the lists below are never cleared. `doc` must stay alive
  // and unchanged until the call returns, because the passes keep pointers into it. The returned
  // roots are the document's own top-level objects.
  std::vector<GameObject*> Build(const SceneJson& doc, const std::string& source, const std::string& templateName,
                                 GameObject* parent) {
    _world.BeginBuild();
    Scope& scope = OpenScope(doc, source, templateName, nullptr);
    std::vector<GameObject*> roots = CreateRoots(doc, scope, parent);
    // The first pass has created every object by now, nested templates included, so the later
    // passes only walk the recorded lists.
    for (const Created& c : _created) AddComponents(c);
    ApplyFields();
    ApplyPlacements();
    std::vector<GameObject*> built;
    // Objects are looked up again by id instead of by pointer, so one destroyed during the passes
    // drops out of the list instead of dangling. The list keeps document order.
    for (const Created& c : _created)
      if (GameObject* go = _world.Resolve(c.object)) built.push_back(go);
    _world.EndBuild(built);
    return roots;
  }

 private:
  // The work left for one object after the first pass. `desc` points into a JSON document and
  // `scope` into _scopes, so neither container may move its elements during a build.
  struct Created {
    ObjectId object;
    const SceneJson* desc;
    Scope* scope;
    std::string path;
  };
  // A component whose fields still have to be set. It is kept by id, so ApplyFields can skip it if
  // it no longer exists.
  struct PendingFields {
    ObjectId component;
    const ComponentType* type;
    const SceneJson* fields;
    Scope* scope;
    std::string path;
  };
  // The overrides of one placed template. `scope` and `path` belong to the placing document, so
  // that problems are reported against the file that holds the placement.
  struct Placement {
    ObjectId root;
    const SceneJson* desc;
    Scope* scope;
    std::string path;
  };

  // Each problem goes to the console and to the caller's list, so it shows up even when the caller
  // passed no list.
  void Report(SceneProblem::Kind kind, const Scope& scope, const std::string& object, const std::string& component,
              const std::string& field, const std::string& message) {
    SceneProblem p{kind, scope.source, object, component, field, message};
    Console::Write(Console::Level::Error, "Scene data " + p.ToString());
    _problems.push_back(std::move(p));
  }
  void Report(const Scope& scope, const std::string& object, const std::string& key, const std::string& message) {
    Report(SceneProblem::Kind::Document, scope, object, "", key, message);
  }

  // Problems with the document's own keys are reported but don't stop the build.
  Scope& OpenScope(const SceneJson& doc, const std::string& source, const std::string& templateName,
                   const Scope* outer) {
    // A deque's emplace_back leaves earlier elements where they are, so the Scope pointers already
    // handed out stay valid as nested templates open more.
    Scope& scope = _scopes.emplace_back(_world, source, templateName, outer);
    for (const auto& [key, value] : doc.items())
      if (!Listed(key, DOCUMENT_KEYS)) Report(scope, "", key, "unknown key \"" + key + "\"");
    if (auto name = doc.find("name"); name != doc.end() && !name->is_string())
      Report(scope, "", "name", "\"name\" must be a string");
    if (auto outside = doc.find("outside"); outside != doc.end()) {
      if (!outside->is_array()) Report(scope, "", "outside", "\"outside\" must be an array of ids");
      for (const auto& id : *outside) {
        if (id.is_string())
          scope.outside.insert(id.get<std::string>());
        else
          Report(scope, "", "outside", "\"outside\" must be an array of ids");
      }
    }
    return scope;
  }

  std::vector<GameObject*> CreateRoots(const SceneJson& doc, Scope& scope, GameObject* parent) {
    std::vector<GameObject*> roots;
    auto objects = doc.find("objects");
    if (objects == doc.end()) return roots;
    if (!objects->is_array()) {
      Report(scope, "", "objects", "\"objects\" must be an array");
      return roots;
    }
    // An entry that can't be built yields null and is left out, while its siblings are still
    // built. Paths restart at each document, hence the empty parent path.
    for (const auto& desc : *objects)
      if (GameObject* go = CreateObject(desc, scope, parent, "")) roots.push_back(go);
    return roots;
  }

  // The object's name, or null (reported) when the description is not an object or its name not text.
  std::optional<std::string> NameOf(const SceneJson& desc, Scope& scope, const std::string& parentPath) {
    if (!desc.is_object()) {
      Report(scope, parentPath, "", "every object must be a JSON object");
      return std::nullopt;
    }
    auto name = desc.find("name");
    // A missing name is allowed and gets this default; only a name of the wrong type rejects the
    // object.
    if (name == desc.end()) return std::string("GameObject");
    if (name->is_string()) return name->get<std::string>();
    Report(scope, parentPath, "name", "an object's \"name\" must be a string");
    return std::nullopt;
  }

  void RecordId(const SceneJson& desc, Scope& scope, const std::string& path, GameObject& go) {
    auto id = desc.find("id");
    if (id == desc.end()) return;
    if (!id->is_string()) {
      Report(scope, path, "id", "\"id\" must be a string");
      return;
    }
    const std::string key = id->get<std::string>();
    // emplace never overwrites, so with a repeated id the first object keeps it and references go
    // there. The second object is still built, just without an id.
    if (!scope.ids.emplace(key, go.Id()).second) Report(scope, path, "id", "id \"" + key + "\" is used twice");
  }

  // Recurses through the children depth first. Null means that nothing was made for this
  // description, and its whole subtree is skipped.
  GameObject* CreateObject(const SceneJson& desc, Scope& scope, GameObject* parent, const std::string& parentPath) {
    std::optional<std::string> name = NameOf(desc, scope, parentPath);
    if (!name) return nullptr;
    auto t = desc.find("template");
    // A placement without a name of its own is shown by its template's name.
    if (t != desc.end() && !desc.contains("name") && t->is_string()) name = t->get<std::string>();
    const std::string path = parentPath.empty() ? *name : parentPath + "/" + *name;
    // Branches off before the OBJECT_KEYS check, because a placement is held to its own, shorter
    // key list.
    if (t != desc.end()) return PlaceTemplate(desc, *t, scope, parent, path);
    for (const auto& [key, value] : desc.items())
      if (!Listed(key, OBJECT_KEYS)) Report(scope, path, key, "unknown key \"" + key + "\"");

    GameObject& go = _world.CreateObject(*name, parent);
    RecordId(desc, scope, path, go);
    if (auto tag = desc.find("tag"); tag != desc.end()) {
      if (tag->is_string())
        go.SetTag(tag->get<std::string>());
      else
        Report(scope, path, "tag", "\"tag\" must be a string");
    }
    if (auto layer = desc.find("layer"); layer != desc.end()) SetLayer(go, *layer, scope, path);
    if (auto active = desc.find("active"); active != desc.end()) {
      if (active->is_boolean())
        go.SetActive(active->get<bool>());
      else
        Report(scope, path, "active", "\"active\" must be true or false");
    }
    ApplyTransform(go, desc, scope, path);
    // Recorded before the children are visited, so a parent comes before its descendants in
    // _created. That gives the document order which the component pass and EndBuild rely on.
    _created.push_back({go.Id(), &desc, &scope, path});
    if (auto children = desc.find("children"); children != desc.end()) {
      if (!children->is_array()) {
        Report(scope, path, "children", "\"children\" must be an array");
      } else {
        for (const auto& child : *children) CreateObject(child, scope, &go, path);
      }
    }
    return &go;
  }

  // A layer by its name ("UI") or its number (5).
  void SetLayer(GameObject& go, const SceneJson& layer, Scope& scope, const std::string& path) {
    // -1 stands for "no layer found", and every bad input ends up there: an unknown name that maps
    // to a negative index, a fraction such as 1.5, or a number out of range. An unsigned value too
    // large for int64_t reads as negative and fails the >= 0 test too.
    int32_t index = -1;
    if (layer.is_string()) {
      index = LayerMask::NameToLayer(layer.get<std::string>());
    } else if (layer.is_number_integer() && layer.get<int64_t>() >= 0 &&
               layer.get<int64_t>() < LayerMask::LAYER_COUNT) {
      index = layer.get<int32_t>();
    }
    if (index < 0) {
      Report(scope, path, "layer",
             "\"layer\" can't take " + layer.dump() + ": give a layer's name or number (0 to 31)");
      return;
    }
    go.SetLayer(index);
  }

  // Builds the template's objects in the current pass, right where the placement stands. If the
  // template has several roots, all are created under `parent`, but only the first is returned and
  // takes the placement's id, name and transform.
  GameObject* PlaceTemplate(const SceneJson& desc, const SceneJson& t, Scope& outer, GameObject* parent,
                            const std::string& path) {
    for (const auto& [key, value] : desc.items())
      if (!Listed(key, PLACEMENT_KEYS)) Report(outer, path, key, "a placed template can't take \"" + key + "\"");
    const std::string name = t.is_string() ? t.get<std::string>() : std::string();
    if (!IsSafeName(name)) {
      Report(outer, path, "template", "bad template name " + t.dump());
      return nullptr;
    }
    // If Hud places Notice and Notice places Hud, the chain from Notice's scope outward already
    // contains Hud, so the second Hud is refused and the recursion ends.
    if (outer.Within(name)) {
      Report(outer, path, "template", "template \"" + name + "\" would place itself");
      return nullptr;
    }
    auto [ok, doc] = ReadDocument(ScenePath("templates", name));
    if (!ok) {
      Report(outer, path, "template", "template \"" + name + "\" can't be read: " + doc.get<std::string>());
      return nullptr;
    }
    // Kept until the Builder is gone, because Created, PendingFields and Placement entries point
    // into it. Each placement reads its own copy, so a template used twice is stored twice.
    const SceneJson& kept = _documents.emplace_back(std::move(doc));
    Scope& scope = OpenScope(kept, TemplateSource(name), name, &outer);
    std::vector<GameObject*> roots = CreateRoots(kept, scope, parent);
    if (roots.empty()) {
      Report(outer, path, "template", "template \"" + name + "\" has no objects");
      return nullptr;
    }
    // The id goes into the placing document's scope, so that document can refer to the template's
    // root by it. The root may have another id in the template's own scope.
    RecordId(desc, outer, path, *roots.front());
    // Added after CreateRoots, so placements nested inside the template come earlier in the list.
    // When a template's first root is itself a placement, both entries name the same object, and
    // the outer one is applied last and wins.
    _placements.push_back({roots.front()->Id(), &desc, &outer, path});
    return roots.front();
  }

  // All or nothing: one malformed vector leaves the whole transform as it was. Position and scale
  // start from the current values, so a placement that gives only "position" keeps the scale its
  // template set.
  void ApplyTransform(GameObject& go, const SceneJson& desc, Scope& scope, const std::string& path) {
    Vector3 pos = go.GetTransform().LocalPosition(), rot(0), scale = go.GetTransform().LocalScale();
    bool hasRot = desc.contains("rotation");
    if (!ReadVector(desc, "position", pos) || !ReadVector(desc, "rotation", rot) || !ReadVector(desc, "scale", scale)) {
      Report(scope, path, "", "position, rotation and scale must be arrays of three finite numbers");
      return;
    }
    go.GetTransform().SetLocalPosition(pos);
    // `rot` starts at zero rather than at the current rotation, so applying it without the key
    // would wipe out the rotation the template gave.
    if (hasRot) go.GetTransform().SetLocalEulerAngles(rot);
    go.GetTransform().SetLocalScale(scale);
  }

  // A placement's name and transform go on the template's root once the template is whole.
  void ApplyPlacements() {
    for (const Placement& p : _placements) {
      GameObject* root = _world.Resolve(p.root);
      if (!root) continue;
      // The name needs no type check here, since NameOf turned away non-string names before the
      // placement was recorded.
      if (auto name = p.desc->find("name"); name != p.desc->end()) root->SetName(name->get<std::string>());
      ApplyTransform(*root, *p.desc, *p.scope, p.path);
    }
  }

  // Adds the components of one object; their fields wait until every component of the build
  // exists, so a field may refer to a component on any object, later ones and children included.
  void AddComponents(const Created& created) {
    GameObject* go = _world.Resolve(created.object);
    auto comps = created.desc->find("components");
    if (!go || comps == created.desc->end()) return;
    Scope& scope = *created.scope;
    if (!comps->is_array()) {
      Report(scope, created.path, "components", "\"components\" must be an array");
      return;
    }
    const ComponentRegistry* registry = _world.Registry();
    for (const auto& cdesc : *comps) {
      auto typeKey = cdesc.is_object() ? cdesc.find("type") : cdesc.end();
      if (!cdesc.is_object() || typeKey == cdesc.end() || !typeKey->is_string()) {
        Report(scope, created.path, "components", "every component must be an object with a \"type\"");
        continue;
      }
      const std::string type = typeKey->get<std::string>();
      // Without a registry every type counts as unknown, so the objects are still built, only
      // bare.
      const ComponentType* ct = registry ? registry->Find(type) : nullptr;
      if (!ct) {
        Report(SceneProblem::Kind::UnknownComponent, scope, created.path, type, "",
               "unknown component type \"" + type + "\"");
        continue;
      }
      for (const auto& [key, value] : cdesc.items())
        if (!Listed(key, COMPONENT_KEYS))
          Report(SceneProblem::Kind::Document, scope, created.path, type, key, "unknown key \"" + key + "\"");
      Component& c = go->AddComponent(ct->factory());
      if (auto en = cdesc.find("enabled"); en != cdesc.end()) {
        if (en->is_boolean())
          c.SetEnabled(en->get<bool>());
        else
          Report(SceneProblem::Kind::Document, scope, created.path, type, "enabled",
                 "\"enabled\" must be true or false");
      }
      auto fields = cdesc.find("fields");
      if (fields == cdesc.end()) continue;
      if (!fields->is_object()) {
        Report(SceneProblem::Kind::Document, scope, created.path, type, "fields", "\"fields\" must be an object");
        continue;
      }
      _pendingFields.push_back({c.Id(), ct, &*fields, &scope, created.path});
    }
  }

  // Runs once all components exist. A setter returns true when it took the value; for a refusal,
  // the checks below work out which kind of problem to report.
  void ApplyFields() {
    for (const PendingFields& p : _pendingFields) {
      Component* c = _world.ResolveComponent(p.component);
      if (!c) continue;
      const Scope& scope = *p.scope;
      // nlohmann::json keeps object members sorted by key, so setters run in alphabetical order
      // and not in the order written. A setter must not count on another field having been set
      // first.
      for (const auto& [key, value] : p.fields->items()) {
        auto setter = p.type->fields.find(key);
        if (setter == p.type->fields.end()) {
          Report(SceneProblem::Kind::UnknownField, scope, p.path, p.type->name, key, "unknown field \"" + key + "\"");
          continue;
        }
        const FieldValue v = ToFieldValue(value);
        // Cleared before each setter, so that any miss found afterwards belongs to this field.
        scope.misses.clear();
        if (setter->second(*c, v, scope)) continue;
        // Take a refused field: {"ref": "door"} with no object "door" left a miss and is reported
        // here. If "door" exists but does not suit the field, the next branch applies, and a plain
        // value such as "Middle" falls to BadValue.
        if (!scope.misses.empty()) {
          Report(SceneProblem::Kind::UnresolvedReference, scope, p.path, p.type->name, key,
                 "field \"" + key + "\" refers to \"" + scope.misses.front() + "\", which no object has as its id");
        } else if (HoldsReferencesOnly(v)) {
          Report(SceneProblem::Kind::UnresolvedReference, scope, p.path, p.type->name, key,
                 "field \"" + key + "\" refers to an object without the component it needs: " + value.dump());
        } else {
          Report(SceneProblem::Kind::BadValue, scope, p.path, p.type->name, key,
                 "field \"" + key + "\" can't take " + value.dump());
        }
      }
    }
  }

  World& _world;
  std::vector<SceneProblem>& _problems;
  std::deque<Scope> _scopes;         // stable addresses: objects and fields point at their scope
  std::deque<SceneJson> _documents;  // the placed templates' documents, read while building
  std::vector<Created> _created;     // every object of the build, in document order
  std::vector<PendingFields> _pendingFields;
  std::vector<Placement> _placements;
};

}  // namespace

SceneManager::SceneManager(World& world) : _world(world) {}

// A caller may still hold an operation, in which case dropping _loads would not destroy its
// future. Waiting here makes sure no worker outlives the manager. After activation `_pending` is
// null and there is nothing to wait for.
SceneManager::~SceneManager() {
  for (auto& op : _loads)
    if (op->_pending && op->_pending->parsed.valid()) op->_pending->parsed.wait();
}

bool SceneManager::SceneExists(const std::string& name) const {
  if (!IsSafeName(name)) return false;
  std::ifstream in(ScenePath("scenes", name));
  return static_cast<bool>(in);
}

// Returns as soon as the worker is started; the scene changes only in a later Update. The path is
// worked out here on the calling thread, and the worker gets just the finished string.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!SceneExists(name)) {
    Console::Write(Console::Level::Warning, "There is no scene \"" + name + "\" in the content");
    return nullptr;
  }
  Console::Write(Console::Level::Info, "Loading scene \"" + name + "\"");
  auto op = std::make_shared<SceneLoadOperation>();
  op->_name = name;
  op->_pending = std::make_shared<SceneLoadOperation::Pending>();
  op->_pending->parsed = std::async(std::launch::async, ReadDocument, ScenePath("scenes", name));
  _loads.push_back(op);
  return op;
}

// With no other load queued, the first Update takes the new one to 0.9 and the second activates
// it, waiting for the worker if needed.
bool SceneManager::LoadScene(const std::string& name) {
  auto op = LoadSceneAsync(name);
  if (!op) return false;
  Update();
  if (!op->IsDone() && op->Progress() >= 0.9f) {
    op->SetAllowSceneActivation(true);
    Update();
  }
  return op->IsDone() && op->Succeeded();
}

// A load needs at least two calls: one moves it to 0.9 and returns, a later one activates it. A
// front load whose activation is held back also holds up those queued behind it.
void SceneManager::Update() {
  // Loads finish in the order they were asked for.
  while (!_loads.empty()) {
    SceneLoadOperation& op = *_loads.front();
    if (op._progress < 0.9f && op._pending) {
      // The worker reads and parses between frames; a frame that needs the result waits for it,
      // which keeps headless runs frame-exact.
      op._progress = 0.9f;
      return;
    }
    if (!op._allowActivation) return;
    Activate(op);
    _loads.erase(_loads.begin());
  }
}

void SceneManager::Activate(SceneLoadOperation& op) {
  // get() blocks until the worker is done and rethrows anything it threw. It can be called only
  // once per future, so the pending state is dropped straight after.
  auto [ok, doc] = op._pending->parsed.get();
  op._pending.reset();
  if (!ok) {
    Console::Write(Console::Level::Error, "Scene \"" + op._name + "\" can't be read: " + doc.get<std::string>());
    op._problems.push_back({SceneProblem::Kind::Document, SceneSource(op._name), "", "", "", doc.get<std::string>()});
    op._succeeded = false;
    op._progress = 1;
    op._done = true;
    return;
  }
  // Reached only with a readable document, so a failed load leaves the current scene standing and
  // uses up no scene index.
  _world.DestroySceneObjects();
  _world.SetCurrentSceneIndex(++_sceneCounter);
  // Problems found by the build don't make the load fail: Succeeded() stays true and they are read
  // from Problems().
  Builder(_world, op._problems).Build(doc, SceneSource(op._name), "", nullptr);
  _activeScene = op._name;
  op._progress = 1;
  op._done = true;
  Console::Write(Console::Level::Info, "Activated scene \"" + op._name + "\"");
  // Iterates over a copy, so a listener can add or remove listeners without upsetting the loop.
  // One removed during the round is still called this time.
  auto listeners = _listeners;
  for (auto& [token, fn] : listeners) {
    try {
      fn(op._name);
    } catch (const std::exception& e) {
      Console::Write(Console::Level::Error, std::string("A scene-loaded listener failed: ") + e.what());
    }
  }
}

// Tokens count up from 1 and are not reused after a removal.
int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  int token = _nextToken++;
  _listeners.emplace_back(token, std::move(listener));
  return token;
}

void SceneManager::RemoveSceneLoadedListener(int token) {
  std::erase_if(_listeners, [token](const auto& p) { return p.first == token; });
}

GameObject* SceneManager::Instantiate(const std::string& templateName, GameObject* parent,
                                      std::vector<SceneProblem>* problems) {
  std::vector<SceneProblem> found;
  // Without a caller's list the problems land in the local one and are dropped on return, though
  // they have been logged.
  std::vector<SceneProblem>& out = problems ? *problems : found;
  if (!IsSafeName(templateName)) {
    Console::Write(Console::Level::Error, "Bad template name \"" + templateName + "\"");
    out.push_back({SceneProblem::Kind::Document, templateName, "", "", "", "bad template name"});
    return nullptr;
  }
  auto [ok, doc] = ReadDocument(ScenePath("templates", templateName));
  if (!ok) {
    Console::Write(Console::Level::Error, "Template \"" + templateName + "\" can't be read: " + doc.get<std::string>());
    out.push_back({SceneProblem::Kind::Document, TemplateSource(templateName), "", "", "", doc.get<std::string>()});
    return nullptr;
  }
  // Passing the template's own name lets the nesting check catch a template that places itself.
  // Further roots are built as well, but only the first is returned.
  auto roots = Builder(_world, out).Build(doc, TemplateSource(templateName), templateName, parent);
  return roots.empty() ? nullptr : roots.front();
}

std::vector<GameObject*> SceneManager::BuildFromText(const std::string& text, const std::string& sourceName,
                                                     GameObject* parent, std::vector<SceneProblem>* problems) {
  std::vector<SceneProblem> found;
  std::vector<SceneProblem>& out = problems ? *problems : found;
  SceneJson doc = SceneJson::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Console::Write(Console::Level::Error, "Scene data " + sourceName + " is not a JSON object");
    out.push_back({SceneProblem::Kind::Document, sourceName, "", "", "", "not a JSON object"});
    return {};
  }
  // The text counts as no template, but it may place templates, which are read from the content
  // folder as usual.
  return Builder(_world, out).Build(doc, sourceName, "", parent);
}

}  // namespace drovanel

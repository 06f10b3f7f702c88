#include "platform/scene/SceneManager.h"

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"

namespace drovanel {

using nlohmann::json;

struct SceneLoadOperation::Pending {
  std::future<std::pair<bool, json>> parsed;  // ok + document, or false + error text in the json
};

namespace {

bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}

std::string ScenePath(const std::string& folder, const std::string& name) {
  return AppInfo::ContentPath() + "/" + folder + "/" + name + ".json";
}

std::pair<bool, json> ReadDocument(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, json("can't open " + path)};
  std::stringstream ss;
  ss << in.rdbuf();
  json doc = json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {false, json(path + " is not a JSON object")};
  return {true, std::move(doc)};
}

FieldValue ToFieldValue(const json& j) {
  FieldValue v;
  switch (j.type()) {
    case json::value_t::boolean:
      v.kind = FieldValue::Kind::Bool;
      v.boolean = j.get<bool>();
      break;
    case json::value_t::number_integer:
      v.kind = FieldValue::Kind::Integer;
      v.integer = j.get<int64_t>();
      break;
    case json::value_t::number_unsigned:
      if (j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        v.kind = FieldValue::Kind::Integer;
        v.integer = static_cast<int64_t>(j.get<uint64_t>());
      } else {
        v.kind = FieldValue::Kind::Number;
        v.number = j.get<double>();
      }
      break;
    case json::value_t::number_float:
      v.kind = FieldValue::Kind::Number;
      v.number = j.get<double>();
      break;
    case json::value_t::string:
      v.kind = FieldValue::Kind::String;
      v.text = j.get<std::string>();
      break;
    case json::value_t::array:
      v.kind = FieldValue::Kind::Array;
      for (const auto& item : j) v.items.push_back(ToFieldValue(item));
      break;
    case json::value_t::object:
      if (j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        v.kind = FieldValue::Kind::Reference;
        v.text = j["ref"].get<std::string>();
      } else {
        v.kind = FieldValue::Kind::Object;
        for (const auto& [k, item] : j.items()) {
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

bool ReadVector(const json& desc, const char* key, Vector3& out) {
  auto it = desc.find(key);
  if (it == desc.end()) return true;
  if (!it->is_array() || it->size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!(*it)[i].is_number()) return false;
    float f = (*it)[i].get<float>();
    if (!std::isfinite(f)) return false;
    out[i] = f;
  }
  return true;
}

// Builds scene documents in two passes: every object first, then components and their fields,
// so fields can refer to any object of the document.
class Builder final : public FieldContext {
 public:
  Builder(World& world, std::string source) : _world(world), _source(std::move(source)) {}

  GameObject* ResolveObject(const std::string& sceneId) const override {
    auto it = _ids.find(sceneId);
    return it == _ids.end() ? nullptr : _world.Resolve(it->second);
  }

  std::vector<GameObject*> Build(const json& doc, GameObject* parent) {
    std::vector<GameObject*> roots;
    auto objects = doc.find("objects");
    if (objects == doc.end()) return roots;
    if (!objects->is_array()) {
      Error("", "\"objects\" must be an array");
      return roots;
    }
    _world.BeginBuild();
    for (const auto& desc : *objects)
      if (GameObject* go = CreateObjects(desc, parent)) roots.push_back(go);
    for (auto& [go, desc] : _created) AddComponents(*go, *desc);
    ApplyFields();
    std::vector<GameObject*> built;
    for (auto& [go, desc] : _created) built.push_back(go);
    built.insert(built.end(), _fromTemplates.begin(), _fromTemplates.end());
    _world.EndBuild(built);
    return roots;
  }

 private:
  void Error(const std::string& where, const std::string& what) {
    Console::Write(Console::Level::Error, "Scene data " + _source + (where.empty() ? "" : ": " + where) + ": " + what);
  }

  GameObject* CreateObjects(const json& desc, GameObject* parent) {
    if (!desc.is_object()) {
      Error("", "every object must be a JSON object");
      return nullptr;
    }
    std::string name = desc.value("name", std::string("GameObject"));
    if (auto t = desc.find("template"); t != desc.end() && t->is_string()) {
      GameObject* go = _world.Scenes().Instantiate(t->get<std::string>(), parent);
      if (!go) return nullptr;
      // Built inside this document's build, the template wakes with it.
      std::vector<GameObject*> stack{go};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        _fromTemplates.push_back(o);
        for (Transform* c : o->GetTransform().Children()) stack.push_back(&c->Object());
      }
      if (desc.contains("name")) go->SetName(name);
      ApplyTransform(*go, desc, name);
      if (auto id = desc.find("id"); id != desc.end() && id->is_string()) _ids[id->get<std::string>()] = go->Id();
      return go;
    }
    GameObject& go = _world.CreateObject(name, parent);
    if (auto id = desc.find("id"); id != desc.end() && id->is_string()) _ids[id->get<std::string>()] = go.Id();
    if (auto tag = desc.find("tag"); tag != desc.end() && tag->is_string()) go.SetTag(tag->get<std::string>());
    if (auto layer = desc.find("layer"); layer != desc.end() && layer->is_number_integer())
      go.SetLayer(layer->get<int>());
    if (auto active = desc.find("active"); active != desc.end() && active->is_boolean())
      go.SetActive(active->get<bool>());
    ApplyTransform(go, desc, name);
    _created.emplace_back(&go, &desc);
    if (auto children = desc.find("children"); children != desc.end()) {
      if (!children->is_array()) {
        Error(name, "\"children\" must be an array");
      } else {
        for (const auto& child : *children) CreateObjects(child, &go);
      }
    }
    return &go;
  }

  void ApplyTransform(GameObject& go, const json& desc, const std::string& name) {
    Vector3 pos = go.GetTransform().LocalPosition(), rot(0), scale = go.GetTransform().LocalScale();
    bool hasRot = desc.contains("rotation");
    if (!ReadVector(desc, "position", pos) || !ReadVector(desc, "rotation", rot) || !ReadVector(desc, "scale", scale)) {
      Error(name, "position, rotation and scale must be arrays of three finite numbers");
      return;
    }
    go.GetTransform().SetLocalPosition(pos);
    if (hasRot) go.GetTransform().SetLocalEulerAngles(rot);
    go.GetTransform().SetLocalScale(scale);
  }

  // Adds the components of one object; their fields wait until every component of the document
  // exists, so a field may refer to a component on any object, later ones and children included.
  void AddComponents(GameObject& go, const json& desc) {
    auto comps = desc.find("components");
    if (comps == desc.end()) return;
    if (!comps->is_array()) {
      Error(go.Name(), "\"components\" must be an array");
      return;
    }
    const ComponentRegistry* registry = _world.Registry();
    for (const auto& cdesc : *comps) {
      std::string type = cdesc.is_object() ? cdesc.value("type", std::string()) : std::string();
      const ComponentType* ct = registry ? registry->Find(type) : nullptr;
      if (!ct) {
        Error(go.Name(), "unknown component type \"" + type + "\"");
        continue;
      }
      Component& c = go.AddComponent(ct->factory());
      if (auto en = cdesc.find("enabled"); en != cdesc.end() && en->is_boolean()) c.SetEnabled(en->get<bool>());
      auto fields = cdesc.find("fields");
      if (fields == cdesc.end()) continue;
      if (!fields->is_object()) {
        Error(go.Name() + "/" + type, "\"fields\" must be an object");
        continue;
      }
      _pendingFields.push_back({c.Id(), ct, &*fields});
    }
  }

  void ApplyFields() {
    for (const PendingFields& p : _pendingFields) {
      Component* c = _world.ResolveComponent(p.component);
      if (!c) continue;
      const std::string where = c->Object().Name() + "/" + p.type->name;
      for (const auto& [key, value] : p.fields->items()) {
        auto setter = p.type->fields.find(key);
        if (setter == p.type->fields.end()) {
          Error(where, "unknown field \"" + key + "\"");
          continue;
        }
        if (!setter->second(*c, ToFieldValue(value), *this))
          Error(where, "field \"" + key + "\" can't take " + value.dump());
      }
    }
  }

  struct PendingFields {
    ObjectId component;
    const ComponentType* type;
    const json* fields;
  };
  std::vector<PendingFields> _pendingFields;
  std::vector<GameObject*> _fromTemplates;  // objects of templates placed by this document

  World& _world;
  std::string _source;
  std::unordered_map<std::string, ObjectId> _ids;
  std::vector<std::pair<GameObject*, const json*>> _created;
};

}  // namespace

SceneManager::SceneManager(World& world) : _world(world) {}

SceneManager::~SceneManager() {
  for (auto& op : _loads)
    if (op->_pending && op->_pending->parsed.valid()) op->_pending->parsed.wait();
}

bool SceneManager::SceneExists(const std::string& name) const {
  if (!IsSafeName(name)) return false;
  std::ifstream in(ScenePath("scenes", name));
  return static_cast<bool>(in);
}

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
  auto [ok, doc] = op._pending->parsed.get();
  op._pending.reset();
  if (!ok) {
    Console::Write(Console::Level::Error, "Scene \"" + op._name + "\" can't be read: " + doc.get<std::string>());
    op._succeeded = false;
    op._progress = 1;
    op._done = true;
    return;
  }
  _world.DestroySceneObjects();
  _world.SetCurrentSceneIndex(++_sceneCounter);
  Builder builder(_world, "scene \"" + op._name + "\"");
  builder.Build(doc, nullptr);
  _activeScene = op._name;
  op._progress = 1;
  op._done = true;
  Console::Write(Console::Level::Info, "Activated scene \"" + op._name + "\"");
  auto listeners = _listeners;
  for (auto& [token, fn] : listeners) {
    try {
      fn(op._name);
    } catch (const std::exception& e) {
      Console::Write(Console::Level::Error, std::string("A scene-loaded listener failed: ") + e.what());
    }
  }
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  int token = _nextToken++;
  _listeners.emplace_back(token, std::move(listener));
  return token;
}

void SceneManager::RemoveSceneLoadedListener(int token) {
  std::erase_if(_listeners, [token](const auto& p) { return p.first == token; });
}

GameObject* SceneManager::Instantiate(const std::string& templateName, GameObject* parent) {
  if (!IsSafeName(templateName)) {
    Console::Write(Console::Level::Error, "Bad template name \"" + templateName + "\"");
    return nullptr;
  }
  auto [ok, doc] = ReadDocument(ScenePath("templates", templateName));
  if (!ok) {
    Console::Write(Console::Level::Error, "Template \"" + templateName + "\" can't be read: " + doc.get<std::string>());
    return nullptr;
  }
  Builder builder(_world, "template \"" + templateName + "\"");
  auto roots = builder.Build(doc, parent);
  return roots.empty() ? nullptr : roots.front();
}

std::vector<GameObject*> SceneManager::BuildFromText(const std::string& text, const std::string& sourceName,
                                                     GameObject* parent) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Console::Write(Console::Level::Error, "Scene data " + sourceName + " is not a JSON object");
    return {};
  }
  Builder builder(_world, sourceName);
  return builder.Build(doc, parent);
}

}  // namespace drovanel

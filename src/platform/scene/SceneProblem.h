#pragma once
#include <string>

namespace drovanel {

// One thing wrong with scene or template data, and where it is. A build reports every problem it
// meets (and logs it), leaves the unsound part out and goes on with the rest.
struct SceneProblem {
  enum class Kind {
    Document,             // the document or an object is not shaped as scene data (a key, a template)
    UnknownComponent,     // a component type no library registered
    UnknownField,         // a field the component type does not have
    BadValue,             // a field value that does not fit the field's type
    UnresolvedReference,  // {"ref": id} with no object of that id (or without the component wanted)
  };

  Kind kind = Kind::Document;
  std::string source;     // the document: "scenes/NAME.json", "templates/NAME.json", or the name given with a text
  std::string object;     // the object's path in its document ("Canvas/InventoryScreen"); empty for the document
  std::string component;  // the component's type; empty for a problem of the object itself
  std::string field;      // the field, or the object's key; may be empty
  std::string message;    // what is wrong, naming the field and the value

  // "templates/Hud.json: Hud/Notice (Label): field "alignment" can't take "Middle""
  std::string ToString() const {
    std::string text = source;
    if (!object.empty()) text += ": " + object;
    if (!component.empty()) text += " (" + component + ")";
    return text + ": " + message;
  }
};

}  // namespace drovanel

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class EquipmentUIPreviewElement;
class ItemHolder;

// One group of pieces of the character preview (headwear, backpacks ...): it shows the piece of
// the item worn in a holder of its categories and hides the others. Variants do more when a
// piece is shown or hidden.
class EquipmentUIHolder : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // A holder with an item of this group's categories: its piece is shown, every other one
  // hidden. A holder emptied whose item this group showed: the piece is hidden. Answers whether
  // this group took care of the holder.
  bool TryConfigureEquipmentPreview(const ItemHolder& holder);
  // True when no categories are required or `category` is one of them.
  bool AllowsItem(std::string_view category) const;
  virtual void EnableActivePiece(const ItemHolder& holder, EquipmentUIPreviewElement& piece);
  virtual void DisableActivePiece();

  EquipmentUIPreviewElement* ActivePiece() const;
  // The pieces below the group (active or not), in hierarchy order.
  std::vector<EquipmentUIPreviewElement*> Pieces();
  void SetRequiredCategories(std::vector<std::string> categories) { m_requiredCategories = std::move(categories); }

 protected:
  template <class T>
  static void AddHolderFields(T& type) {
    type.template Field<std::vector<std::string>>("m_requiredCategories", &EquipmentUIHolder::m_requiredCategories);
  }

 private:
  std::vector<std::string> m_requiredCategories;
  std::vector<Ref<EquipmentUIPreviewElement>> _equipmentPreview;
  bool _collected = false;
  Ref<EquipmentUIPreviewElement> _categoryActivePiece;
};

}  // namespace drovanel

#pragma once

namespace drovanel {

class ItemDatabase;

// Whatever hands the scene's item database to containers (the inventory controller); containers
// find it in the running world through this, without knowing the controller.
class IItemDatabaseSource {
 public:
  virtual ~IItemDatabaseSource() = default;
  virtual const ItemDatabase* Database() const = 0;
};

}  // namespace drovanel

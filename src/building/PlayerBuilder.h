#pragma once
#include <string>
#include <vector>

#include "building/BuildableSaveSystem.h"
#include "building/BuildingHelpers.h"
#include "building/BuildingPiece.h"
#include "entities/PlayerBehaviour.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildableCatalog;
class BuildingHolder;
class Camera;
class ComponentRegistry;
class SavableItem;

// The player's building: the preview of the selected piece while the building plan is in hand,
// placing it (taking its materials, granting experience), turning it, demolishing the aimed
// piece, and keeping every building so that all of them are saved when the app goes to the
// background or quits, and rebuilt on the first frame.
class PlayerBuilder : public PlayerBehaviour {
 public:
  static constexpr const char* LEGACY_SAVE = "/playerBuilderSave";
  static constexpr int32_t XP_PER_PIECE = 10;

  float m_RotationSpeed = 120;
  float m_BuildRange = 5;
  Ref<Camera> m_WorldCamera;

  PlayerBuilder();
  ~PlayerBuilder() override;
  static void Register(ComponentRegistry& registry);

  BuildingHelpers& Helpers() { return _helpers; }
  BuildableSaveSystem& SaveSystem() { return _buildingSaveSystem; }
  const std::vector<Ref<BuildingHolder>>& BuildingHolders() const { return _buildingHolders; }
  // The pieces the restore on the first frame rebuilt.
  size_t RestoredPieceCount() const { return _restoredPieces; }

  bool Try_Place();
  bool Try_RotateObject(float sign);
  bool Try_Destroy();
  // Writes every known building to the store.
  void Save();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void Connect(PlayerEventHandler& player);
  void Disconnect();
  void UpdatePreview();
  void OnPlaced();
  BuildableCatalog* Catalog() const;
  bool EquippedAllowsBuilding() const;

  BuildingHelpers _helpers;
  BuildableSaveSystem _buildingSaveSystem{LEGACY_SAVE};
  std::vector<Ref<BuildingHolder>> _buildingHolders;
  Ref<BuildingPiece> m_SelectedPiece;
  Ref<PlayerEventHandler> _connected;
  int _holderToken = 0;
  uint64_t _placeListener = 0, _equippedListener = 0, _selectedListener = 0;
  bool _restored = false;
  size_t _restoredPieces = 0;
  int64_t _restoreFrame = 0;
};

}  // namespace drovanel

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "building/BuildableDatabase.h"
#include "core/hub/ListenerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class BuildableCatalog;
class BuildingPiece;
class Button;
class ComponentRegistry;
class GameObject;
class Label;
class PlayerEventHandler;
class UIWindow;

// One tab's list of buildables: which entries it shows and the rows it draws for them. The rows
// are lines of the tab's list label; the selected one is marked.
class AbstractBuildableContentController {
 public:
  virtual ~AbstractBuildableContentController() = default;

  // The entries shown, in database order.
  virtual std::vector<BuildableDto> GetBuildableDtos(BuildableCatalog& catalog) const = 0;
  // One row's text.
  virtual std::string RowText(const BuildableDto& dto, BuildableCatalog& catalog) const;

  // Rebuilds the entries; with `resetSelected` the first entry (or none) becomes the selection.
  // Answers the template to preview when the selection was reset, else the current one.
  BuildingPiece* UpdateView(bool resetSelected, BuildableCatalog& catalog);
  // Moves the selection by `step` rows (wrapping); the template of the new selection.
  BuildingPiece* Step(int step, BuildableCatalog& catalog);
  // Selects the first row of that name; its template, or null.
  BuildingPiece* SelectItemView(const std::string& name, BuildableCatalog& catalog);
  // The list as drawn: one line per row.
  std::string Text(BuildableCatalog& catalog) const;

  const std::vector<BuildableDto>& Entries() const { return _buildableDtos; }
  int32_t Selected() const { return _selected; }

 protected:
  std::vector<BuildableDto> _buildableDtos;
  int32_t _selected = -1;
};

// Structural pieces, each with its first material: how many it needs, and in green when the
// player carries enough, in red otherwise ("Icon null" is logged for a material the item
// database does not know).
class BuildingContentController : public AbstractBuildableContentController {
 public:
  std::vector<BuildableDto> GetBuildableDtos(BuildableCatalog& catalog) const override;
  std::string RowText(const BuildableDto& dto, BuildableCatalog& catalog) const override;
};

// Furniture the player carries (items with "Is Placeable" in the pocket, then the bag, whether or
// not a backpack is worn).
class FurnitureContentController : public AbstractBuildableContentController {
 public:
  std::vector<BuildableDto> GetBuildableDtos(BuildableCatalog& catalog) const override;
};

// The demolition tab lists nothing; it shows the aimed piece.
class DestroyBuildingContentController : public AbstractBuildableContentController {
 public:
  std::vector<BuildableDto> GetBuildableDtos(BuildableCatalog&) const override { return m_List; }

 private:
  std::vector<BuildableDto> m_List;
};

// The building plan screen: while the building plan is in hand it offers what can be built, and
// its selection is the piece the player's builder previews (the hub's SelectedBuildable). Three
// tabs: building pieces, furniture carried, and demolition (the aimed piece). "Next Buildable" and
// "Previous Buildable" move the selection, "Buildable Tab" goes to the next tab; the close button
// (or "Close Buildable") closes the plan.
class BuildingPlanUIController : public Component {
 public:
  enum class Tab { Building = 0, Furniture = 1, Destroy = 2 };

  Ref<UIWindow> m_Window;
  Ref<Label> m_List;
  Ref<Label> m_Title;
  Ref<Label> m_DemolishTarget;
  Ref<Button> _closeBtn;
  Ref<Button> _buildingTab;
  Ref<Button> _funitureTab;
  Ref<Button> _destroyTab;
  Ref<GameObject> _Build;
  Ref<GameObject> _Demolish;

  static void Register(ComponentRegistry& registry);
  static BuildingPlanUIController* I();

  void Open();
  void Close();
  void OnClosed();
  bool IsOpen() const;
  Tab CurrentTab() const { return _tab; }
  void PrepareView(Tab tab, BuildingPiece* piece);
  void OnBuildingPieceSelected(BuildingPiece* piece);
  void OnFurnitureSelected(BuildingPiece* piece);
  void OnBuildingTabClicked();
  void OnFurnitureTabClicked();
  void OnDestroyTabClicked();
  // The on-screen place and demolish buttons.
  void OnBuildClicked();
  void OnDemolishClicked();

  const BuildingContentController& BuildingContent() const { return _buildingContent; }
  const FurnitureContentController& FurnitureContent() const { return _furnitureContent; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool TryStart_SelectBuildable();
  bool TryStop_SelectBuildable();
  bool TryStart_DemolishBuildable();
  bool TryStop_DemolishBuildable() { return true; }
  void On_DemolishStart();
  void On_DemolishStop();
  void OnPlacedObject();
  void Redraw();
  AbstractBuildableContentController* Content();
  BuildableCatalog* Catalog() const;
  PlayerEventHandler* Player() const { return _player.Get(); }

  BuildingContentController _buildingContent;
  FurnitureContentController _furnitureContent;
  DestroyBuildingContentController _destroyContent;
  Tab _tab = Tab::Building;
  Ref<PlayerEventHandler> _player;
  ListenerId _demolishStart = 0, _demolishStop = 0, _placed = 0;
  std::vector<std::pair<Ref<Button>, int32_t>> _clicks;
};

}  // namespace drovanel

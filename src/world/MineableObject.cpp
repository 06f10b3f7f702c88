/*
 * Takes a resource through standing, mined out and grown back. OnInteract gives a hand-picked
 * plant's loot at once; for anything else it only readies the tool and names this object as the
 * player's target, and OnToolHit then gives loot hit by hit. MineOut hides the object and starts
 * the regrowth routine, which ends in Regrow. The `_minedOut` flag ties these together: while it
 * is set, interactions and hits are ignored.
 */
#include "world/MineableObject.h"

#include <algorithm>
#include <cmath>

#include "app/AppModel.h"
#include "config/MineableConfigDto.h"
#include "core/GameEvents.h"
#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/RandomBits.h"
#include "core/Services.h"
#include "core/log/LogManager.h"
#include "entities/EntityEventHandler.h"
#include "entities/GenericVitals.h"
#include "entities/HealthEventData.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPManager.h"
#include "items/GameController.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "world/MineableFields.h"

namespace drovanel {

namespace {

// What the world's resources have already complained about: one line per resource name and
// problem, however many rocks share the entry.
struct ReportedMineableProblems {
  std::set<std::string> seen;
};

// Six upper-case hexadecimal digits RRGGBB, as the HUD's colour tags read them.
std::string HexColor(const Color& c) {
  // Clamping first keeps each channel within two digits. A value of 0.5 becomes 127.5, rounds to
  // 128 and is written as "80".
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string text;
  for (const int v : {channel(c.r), channel(c.g), channel(c.b)}) {
    text += DIGITS[v / 16];
    text += DIGITS[v % 16];
  }
  return text;
}

void ShowNotice(const std::string& text) {
  if (IMessageDisplayer* displayer = IMessageDisplayer::Find()) displayer->ShowMessage(text);
}

}  // namespace

MineableObject::MineableObject() = default;
MineableObject::~MineableObject() = default;

ILog& MineableObject::Logger() {
  static ILog& log = LogManager::GetLogger("MineableObject");
  return log;
}

void MineableObject::ReportOnce(const std::string& problem) {
  // The key uses names, not the object itself, so rocks that share both names and the problem
  // share one report.
  const std::string key = m_ConfigName + "|" + m_objectName + "|" + problem;
  auto* reported = GetWorld().Services().Find<ReportedMineableProblems>();
  if (!reported) reported = &GetWorld().Services().Emplace<ReportedMineableProblems>();
  // The second part of the insert result is false when the key was already there, meaning the
  // problem has been told.
  if (!reported->seen.insert(key).second) return;
  const std::string& name = m_ConfigName.empty() ? Object().Name() : m_ConfigName;
  Logger().Err("Mineable \"" + name + "\": " + problem);
}

GenericVitals* MineableObject::Vitals() {
  // The cached reference is looked up again whenever it is empty, so a component found missing
  // once can still be picked up later.
  if (!_vitals) _vitals = GetComponent<GenericVitals>();
  return _vitals.Get();
}

EntityEventHandler* MineableObject::EntityVitals() const {
  if (!m_NeedsTool) return nullptr;  // a plant has no health bar
  return GetComponent<EntityEventHandler>();
}

bool MineableObject::CanBeOverlapped() const { return !_minedOut && InteractableObject::CanBeOverlapped(); }

Vector3 MineableObject::HitPivotPoint() const {
  const GameObject* pivot = m_pivotPoint.Get();
  return pivot ? pivot->GetTransform().Position() : GetTransform().Position();
}

Vector3 MineableObject::HitPivotNormal() const {
  const GameObject* pivot = m_pivotPoint.Get();
  return pivot ? pivot->GetTransform().Forward() : GetTransform().Forward();
}

float MineableObject::Now() const { return GetWorld().GetClock().Time(); }

void MineableObject::Start() {
  // The negated test also catches NaN. Infinity passes it and is caught by the second test,
  // because the object would otherwise never grow back.
  if (!(m_RegrowSeconds > 0) || !std::isfinite(m_RegrowSeconds)) {
    ReportOnce("the regrowth time must be a positive number of seconds, " + std::to_string(DEFAULT_REGROW_SECONDS) +
               " used");
    m_RegrowSeconds = DEFAULT_REGROW_SECONDS;
  }
  // Init sets this flag too, so a record handed over before the first frame is not appended a
  // second time.
  if (_configured) return;
  _configured = true;
  if (!m_ConfigName.empty()) {
    if (const MineableDto* dto = AppModel::GameState().MineableConfig().GetMineableDto(m_ConfigName))
      Init(*dto);
    else
      ReportOnce("no entry of that name in the mineable configuration; the scene's loot only");
  }
  const GameController* game = LocateService<GameController>(true);
  // With no database the unknown-name check is skipped; the chance and range checks still run.
  CheckLoot(game ? const_cast<GameController*>(game)->ItemDatabase() : nullptr);
}

void MineableObject::Init(const MineableDto& dto) {
  _configured = true;
  // The reward's count serves as both minimum and maximum, so the amount is fixed. The order is
  // name, minimum, maximum, chance, unlike LootItem, where the chance comes second.
  for (const SimpleItemChanceDto& reward : dto.reward)
    m_Loot.push_back({reward.itemName, reward.itemCount, reward.itemCount, reward.chance});
  if (!m_NeedsTool) return;  // picked by hand: no health to lose
  if (GenericVitals* vitals = Vitals())
    vitals->Init(dto);
  else
    ReportOnce("no GenericVitals on the object: it cannot lose health");
}

// Drops the lines that would give nonsense; each kind of fault is told once per resource.
void MineableObject::CheckLoot(const ItemDatabase* database) {
  // Each line is tested for one fault after another and only the first is told. Good lines keep
  // their order, which MostLikelyLootName uses to settle ties.
  std::vector<MineableLoot> kept;
  for (const MineableLoot& loot : m_Loot) {
    if (database && !database->FindItemByName(loot.itemName)) {
      ReportOnce("loot names the unknown item \"" + loot.itemName + "\"; line skipped");
    } else if (!(loot.spawnChance >= 0 && loot.spawnChance <= 1)) {
      ReportOnce("the chance of \"" + loot.itemName + "\" is outside 0..1; line skipped");
    } else if (loot.minAmount > loot.maxAmount) {
      ReportOnce("the amount range of \"" + loot.itemName + "\" has its minimum above its maximum; line skipped");
    } else {
      kept.push_back(loot);
    }
  }
  m_Loot = std::move(kept);
}

std::string MineableObject::MostLikelyLootName() const {
  const MineableLoot* best = nullptr;
  for (const MineableLoot& loot : m_Loot)
    if (!best || loot.spawnChance > best->spawnChance) best = &loot;
  return best ? best->itemName : std::string();
}

std::shared_ptr<ItemHolder> MineableObject::GetToolToMine(FPManager& manager) {
  if (!m_NeedsTool) return nullptr;
  return manager.GetRightTool(m_RequiredToolPurpose);
}

// Space is checked before the tool, so a full inventory stops the action before anything is
// equipped. A resource without loot skips that check and can still be mined.
void MineableObject::OnInteract(PlayerEventHandler& player, FPManager& manager) {
  if (_minedOut) return;
  bool noSpace = false;
  if (!m_Loot.empty()) {
    manager.IsEnoughSpace(*this, noSpace);
    if (noSpace) {
      ShowNotice(Localize("AutocraftInventoryFullKey"));
      return;
    }
  }
  if (!m_NeedsTool) {
    // The full amount is given in a single step, since a hand-picked plant loses no health and
    // takes no hits.
    GiveLootToPlayer(1);
    MineOut();
    return;
  }
  const std::shared_ptr<ItemHolder> holder = GetToolToMine(manager);
  if (!holder || !holder->HasItem()) {
    const LogArg args[] = {GetName(EnumToName(InteractionType()))};
    ShowNotice(Console::Format(Localize("RequireToolKey"), args));
    return;
  }
  const std::shared_ptr<SavableItem>& equipped = player.EquippedItem.Get();
  const std::shared_ptr<SavableItem> tool = holder->CurrentItem();
  // Tools are compared by name, so one of the same kind already in hand is not swapped for the
  // holder's.
  if (!equipped || equipped->Name() != tool->Name()) {
    player.EquippedItemChanged.Set(true);
    if (auto* character = LocateService<ICharacterEquipment>(true)) character->UpdateMainTool(tool, false);
  }
  // Nothing is mined yet: the player is only told which tool and which object to work with. Health
  // and loot change in OnToolHit.
  player.MineableTool.Set(holder);
  player.MineableObject.Set(Ref<MineableObject>(this));
}

void MineableObject::OnToolHit(const std::vector<ToolPurpose>& toolPurposes, float damage, float efficiency) {
  if (_minedOut) return;
  // A tool without the required purpose does no damage and earns no loot.
  if (std::find(toolPurposes.begin(), toolPurposes.end(), m_RequiredToolPurpose) == toolPurposes.end()) return;
  EntityEventHandler* entity = GetComponent<EntityEventHandler>();
  bool depleted = false;
  if (entity) {
    // Health is read before and after the change, so depletion is judged by the outcome and not by
    // the damage asked for. With 10 health left, a hit of 25 takes it from standing to depleted.
    const bool wasStanding = entity->Health.Current() > 0;
    entity->ChangeHealth.Try(HealthEventData(-damage));
    // Only the swing that takes the last health mines it out: one destroyed form per depletion.
    depleted = wasStanding && entity->Health.Current() <= 0;
  }
  // Loot comes with every hit of a fitting tool, including the last one, and `efficiency` scales
  // the amount. Without an entity handler the object still yields but is not depleted here.
  if (!m_Loot.empty()) GiveLootToPlayer(efficiency);
  FireGameEvent(GetWorld(), game_events::OBJECT_MINED);
  if (depleted) MineOut();
}

float MineableObject::DrawUnit() {
  // (0, 1]: a chance of 0 never wins, a chance of 1 always does.
  return static_cast<float>((static_cast<double>(RandomBits(_random)) + 1.0) / 4294967296.0);
}

int32_t MineableObject::DrawAmount(const MineableLoot& loot) {
  if (loot.maxAmount <= loot.minAmount) return loot.minAmount;
  // Both ends count here, unlike LootItem's range: 2 to 5 gives a span of 4, and remainders 0 to 3
  // give 2 to 5. The subtraction is done in 64 bits so that distant ends do not overflow.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(loot.maxAmount) - loot.minAmount + 1);
  return loot.minAmount + static_cast<int32_t>(RandomBits(_random) % span);
}

void MineableObject::GiveLootToPlayer(float amountFactor) {
  IPlayerInventory* inventory = LocateService<IPlayerInventory>(true);
  PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  for (const MineableLoot& loot : m_Loot) {
    // Each line rolls on its own, so one call may give several items or none.
    if (!(DrawUnit() <= loot.spawnChance)) continue;
    // Rounding up lets a weak tool still yield: a draw of 3 at factor 0.5 is 1.5 and gives 2.
    const double scaled = std::ceil(static_cast<double>(DrawAmount(loot)) * amountFactor);
    // The bounds are tested before the cast, as converting a float outside the integer's range is
    // undefined. NaN, negative results and anything from 1e9 up become 0.
    const int32_t amount = scaled > 0 && scaled < 1e9 ? static_cast<int32_t>(scaled) : 0;
    int32_t added = 0;
    if (amount > 0 && inventory) inventory->AddItem(loot.itemName, amount, added);
    if (m_ShowGatherMessage && added > 0)
      if (IMessageDisplayer* displayer = IMessageDisplayer::Find()) {
        const LogArg args[] = {HexColor(m_LootNameColor), GetName(loot.itemName), added};
        displayer->PushMessage(Console::Format(GetName("Gathered"), args), m_MessageColor, GATHER_LINE_HEIGHT);
      }
    // Experience follows the won roll, not the number of items that fitted.
    if (player) player->IncreaseXp.Try(XP_PER_LOOT_ROLL);
  }
}

void MineableObject::MineOut() {
  _minedOut = true;
  // The flag and the time are set before the routine starts, because its loop reads both; with the
  // flag still clear it would end at once.
  _regrowAt = Now() + m_RegrowSeconds;
  StartRoutine(C_Regrow());
  // A form that is still around is kept, so there is one at most per object.
  if (!m_DestroyedObject.empty() && !_destroyedForm) {
    const Transform& t = GetTransform();
    // The offset is given in the object's own space, so it turns and scales with the object before
    // becoming a world position.
    const Vector3 at = t.TransformPoint(m_DestroyedObjectOffset);
    if (GameObject* form = GetWorld().Scenes().Instantiate(m_DestroyedObject)) {
      form->GetTransform().SetPosition(at);
      _destroyedForm = form;
    } else {
      ReportOnce("the destroyed form \"" + m_DestroyedObject + "\" could not be built");
    }
  }
  SetStanding(false);
}

void MineableObject::Regrow() {
  _minedOut = false;
  _regrowAt = 0;
  // The form may already have been destroyed elsewhere, in which case the reference answers null
  // and there is nothing to remove.
  if (GameObject* form = _destroyedForm.Get()) GetWorld().Destroy(*form);
  _destroyedForm.Reset();
  // Health must be above 0 again, or OnToolHit would not see the next depletion and the object
  // could not be mined out a second time.
  if (EntityEventHandler* entity = GetComponent<EntityEventHandler>())
    entity->Health.SetCurrent(entity->Health.MaxHealth());
  SetStanding(true);
}

// Only colliders and renderers are switched, on the object and its children. The object itself
// stays active while it is mined out.
void MineableObject::SetStanding(bool standing) {
  for (Collider* collider : Object().GetComponentsInChildren<Collider>(true)) collider->SetEnabled(standing);
  for (MeshRenderer* renderer : Object().GetComponentsInChildren<MeshRenderer>(true)) renderer->SetEnabled(standing);
}

GameObject* MineableObject::DestroyedForm() const { return _destroyedForm.Get(); }

// Clamped at 0, since the clock can pass the regrowth time before the routine gets to run.
float MineableObject::RegrowIn() const { return _minedOut ? std::max(0.f, _regrowAt - Now()) : 0.f; }

// Waits out the regrowth time as a routine rather than asking every frame: a whole island of
// standing trees and rocks then costs nothing per frame.
Routine MineableObject::C_Regrow() {
  while (_minedOut && Now() < _regrowAt) co_await Wait(_regrowAt - Now());
  // The loop also ends when the object has already grown back during the wait; the flag is checked
  // again so that Regrow is not repeated.
  if (_minedOut) Regrow();
}

DROVANEL_COMPONENT(MineableObject);
// The quoted names are the keys scenes and templates use. `m_Loot` needs the converter from
// MineableFields.h, which refuses a line with an unknown member.
void MineableObject::Register(ComponentRegistry& registry) {
  auto type = registry.Register<MineableObject>("MineableObject");
  InteractableObject::AddFields(type);
  type.Field("m_objectName", &MineableObject::m_objectName)
      .Field("m_ConfigName", &MineableObject::m_ConfigName)
      .Field("m_RequiredToolPurpose", &MineableObject::m_RequiredToolPurpose)
      .Field("m_NeedsTool", &MineableObject::m_NeedsTool)
      .Field("m_DestroyedObject", &MineableObject::m_DestroyedObject)
      .Field("m_DestroyedObjectOffset", &MineableObject::m_DestroyedObjectOffset)
      .Field("m_Loot", &MineableObject::m_Loot)
      .Field("m_ShowGatherMessage", &MineableObject::m_ShowGatherMessage)
      .Field("m_MessageColor", &MineableObject::m_MessageColor)
      .Field("m_LootNameColor", &MineableObject::m_LootNameColor)
      .Field("m_pivotPoint", &MineableObject::m_pivotPoint)
      .Field("m_UsePivotHeight", &MineableObject::m_UsePivotHeight)
      .Field("m_RegrowSeconds", &MineableObject::m_RegrowSeconds);
}

}  // namespace drovanel

/*
 * Turns clicks on category buttons into one shared choice, SelectedCategory. A click runs
 * CraftingCategory::Select, which sends Selected; the menu, subscribed since Awake, answers in its
 * own Select by moving the highlight, writing the name and then setting the value. Subscribing in
 * Awake has the handlers in place before Start makes the first selection.
 */
#include "screens/CraftingMenu.h"

#include "core/log/ClassLogger.h"
#include "items/CraftingTexts.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(CraftingMenuLog, "CraftingMenu");

}  // namespace

DROVANEL_COMPONENT(CraftingCategory);
void CraftingCategory::Register(ComponentRegistry& registry) {
  registry.Register<CraftingCategory>("CraftingCategory")
      .Field("m_DisplayName", &CraftingCategory::m_DisplayName)
      .Field("m_CorrespondingCategories", &CraftingCategory::m_CorrespondingCategories)
      .Field("m_Button", &CraftingCategory::m_Button);
}

void CraftingCategory::Start() {
  // Without an assigned button, the Button on the same object serves. It is stored back in
  // m_Button so that OnDestroy removes the listener from the button that got it.
  Button* button = m_Button ? m_Button.Get() : GetComponent<Button>();
  if (button) {
    m_Button = button;
    _clickListener = button->OnClick().AddListener([this] { Select(); });
  }
}

void CraftingCategory::OnDestroy() {
  if (Button* button = m_Button.Get()) button->OnClick().RemoveListener(_clickListener);
}

DROVANEL_COMPONENT(CraftingMenu);
void CraftingMenu::Register(ComponentRegistry& registry) {
  registry.Register<CraftingMenu>("CraftingMenu")
      .Field("m_FirstSelected", &CraftingMenu::m_FirstSelected)
      .Field("m_SelectionHighlight", &CraftingMenu::m_SelectionHighlight)
      .Field("m_CategoryName", &CraftingMenu::m_CategoryName);
}

void CraftingMenu::Awake() {
  for (CraftingCategory* category : Object().GetComponentsInChildren<CraftingCategory>(true)) {
    m_Categories.emplace_back(category);
    category->Selected.AddListener([this](const Ref<CraftingCategory>& c) {
      if (CraftingCategory* selected = c.Get()) Select(*selected);
    });
  }
  if (m_Categories.empty()) CraftingMenuLog().WarnF("No categories were found as children, this menu is useless!");
}

void CraftingMenu::Start() {
  if (!m_SelectionHighlight.empty() && !m_Categories.empty()) {
    // The highlight is created next to the first category, under the same parent, because Select
    // copies anchored positions and these are relative to the parent.
    Transform* parent = m_Categories.front()->GetTransform().Parent();
    if (GameObject* built =
            GetWorld().Scenes().Instantiate(m_SelectionHighlight, parent ? &parent->Object() : &Object())) {
      built->SetActive(false);
      m_SpawnedBackground = built;
    }
  }
  // Comes after the highlight is built; earlier, the first selection would have nothing to move.
  if (CraftingCategory* first = m_FirstSelected.Get()) Select(*first);
}

void CraftingMenu::Select(CraftingCategory& category) {
  if (GameObject* highlight = m_SpawnedBackground.Get()) {
    highlight->SetActive(true);
    const auto* from = category.GetComponent<RectTransform>();
    if (auto* to = highlight->GetComponent<RectTransform>(); from && to)
      to->SetAnchoredPosition(from->AnchoredPosition());
    // First among its siblings, the highlight is drawn behind the buttons.
    highlight->GetTransform().SetAsFirstSibling();
  }
  if (Label* name = m_CategoryName.Get()) name->SetText(CraftingText(category.DisplayName()));
  // Set last, so listeners find the highlight and the name already updated.
  SelectedCategory.Set(Ref<CraftingCategory>(&category));
}

}  // namespace drovanel

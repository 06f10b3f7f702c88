#include "platform/scene/ComponentTypeId.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace drovanel::component_type_detail {

ComponentTypeId NextId() {
  static std::atomic<ComponentTypeId> last{0};
  return ++last;
}

// Straight to standard error: the console may be switched off, and this stops the program.
void ReportLineageMismatch(const Component& c, const char* wanted) {
  std::fprintf(stderr,
               "Component lookup by type id disagrees with dynamic_cast: a %s looked up as %s. A DROVANEL_COMPONENT "
               "line names the wrong base class.\n",
               typeid(c).name(), wanted);
  std::abort();
}

}  // namespace drovanel::component_type_detail

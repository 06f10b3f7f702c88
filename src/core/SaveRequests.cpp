/*
 * Looks the autosave up on every call, so a request made before one is provided is dropped, not
 * kept for later.
 */
#include "core/SaveRequests.h"

#include "core/Services.h"

namespace drovanel {

void Saves::RequestSave(std::string_view reason) {
  if (ISaveRequests* saves = FindService<ISaveRequests>()) saves->RequestSave(reason);
}

void Saves::SaveNow(std::string_view reason) {
  if (ISaveRequests* saves = FindService<ISaveRequests>()) saves->SaveNow(reason);
}

}  // namespace drovanel

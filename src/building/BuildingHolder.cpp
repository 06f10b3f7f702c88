/*
 * Keeps the pieces of one building and announces each new holder to a process-wide list of
 * listeners. The announcement happens once, in Start, so a listener added later does not hear of
 * holders already started. Pieces are held as Refs that may turn null; readers skip those, and
 * OnPieceGone sweeps them out.
 */
#include "building/BuildingHolder.h"

#include <algorithm>
#include <utility>

#include "building/BuildingPiece.h"
#include "building/Socket.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

namespace {
// The game has one frame loop; the listeners are the builders of the running worlds.
std::vector<std::pair<int, BuildingHolder::CreatedListener>>& CreatedListeners() {
  static std::vector<std::pair<int, BuildingHolder::CreatedListener>> listeners;
  return listeners;
}
// Tokens count upward and are not handed out again, so an old token cannot remove a newer
// listener.
int g_nextToken = 1;
}  // namespace

int BuildingHolder::AddCreatedListener(CreatedListener listener) {
  const int token = g_nextToken++;
  CreatedListeners().emplace_back(token, std::move(listener));
  return token;
}

void BuildingHolder::RemoveCreatedListener(int token) {
  auto& listeners = CreatedListeners();
  listeners.erase(
      std::remove_if(listeners.begin(), listeners.end(), [token](const auto& l) { return l.first == token; }),
      listeners.end());
}

void BuildingHolder::Start() {
  const auto listeners = CreatedListeners();  // a listener may add or remove listeners
  for (const auto& [token, listener] : listeners) listener(*this);
}

std::vector<BuildingPiece*> BuildingHolder::Pieces() const {
  std::vector<BuildingPiece*> out;
  for (const Ref<BuildingPiece>& piece : m_Pieces)
    if (BuildingPiece* p = piece.Get(); p && !p->IsDead()) out.push_back(p);
  return out;
}

void BuildingHolder::AddPiece(BuildingPiece& piece) {
  for (const Ref<BuildingPiece>& known : m_Pieces)
    if (known.Get() == &piece) return;
  m_Pieces.emplace_back(&piece);
}

void BuildingHolder::OnPieceGone(const BuildingPiece& piece) {
  // Refs that have gone null leave together with the lost piece. The list is cleaned before the
  // sockets are visited, so the lost piece's own sockets are not touched.
  m_Pieces.erase(std::remove_if(m_Pieces.begin(), m_Pieces.end(),
                                [&piece](const Ref<BuildingPiece>& p) { return !p.Get() || p.Get() == &piece; }),
                 m_Pieces.end());
  for (const Ref<BuildingPiece>& remaining : m_Pieces)
    if (BuildingPiece* p = remaining.Get())
      for (Socket* socket : p->Sockets()) socket->FreeSpacesOf(piece);
}

DROVANEL_COMPONENT(BuildingHolder);
void BuildingHolder::Register(ComponentRegistry& registry) { registry.Register<BuildingHolder>("BuildingHolder"); }

}  // namespace drovanel

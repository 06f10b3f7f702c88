#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/GameStateDto.h"
#include "platform/routine/Routine.h"

namespace drovanel {

class AdController;
class AnalyticsController;
class ResourceManager;
class StoreController;
struct HttpResponse;

// Owner of the configuration document in force for the whole run, and of the controllers
// built from it. The first use of any member loads the configuration: the built-in document
// with the device's cache (the last good download) laid over it. One fresh download is tried
// per run; a good one is cached and applied at once.
class AppModel {
 public:
  using ListenerId = uint64_t;

  // Loads the configuration (on first use) and starts the download.
  static void Init();

  static GameStateDto& GameState();
  static ::drovanel::ResourceManager& ResourceManager();
  static StoreController& Store();
  static ::drovanel::AdController& AdController();
  static AnalyticsController& AnController();

  // Starts the download routine unless a download was applied or a routine was started already
  // in this run (a failed download is not retried until the next start).
  static void TryUpdateModel();
  // Fills GameState: the built-in document, with a readable cache laid over it.
  static void LoadGameState();
  // After every scene load: try the download, then the interstitial of the SceneLoaded occasion.
  static void OnLevelFinishedLoading(const std::string& sceneName);

  // Called, without arguments, after a downloaded document was cached and applied.
  static ListenerId SubscribeModelUpdated(std::function<void()> listener);
  static void UnsubscribeModelUpdated(ListenerId id);

  // The default document as compact JSON (a tool operation; the game never calls it).
  static std::string GenerateJson();

  // The download routine: GET the configuration address, then HandleDownloadResponse.
  static Routine UpdateModel();
  // What the routine does with the answer: an error is logged and ends the attempt; a body goes
  // to ApplyDownloadedBody.
  static void HandleDownloadResponse(const std::string& url, const HttpResponse& response);
  // A body that is a JSON object or array is filled over a fresh copy of the built-in
  // document; only when that works is it cached and applied. Answers whether it was applied.
  static bool ApplyDownloadedBody(const std::string& url, const std::string& body);

  static bool ModelUpdated();
  static bool UpdateRoutineStarted();
  // The persistent data folder + "/model".
  static std::string CachePath();

  // Tests: forgets everything, so the next use loads again from the current data folder.
  // Quit path: a download still under way gets up to `limit` to answer, and what it fetched is
  // handled as the routine would have, so a short run still caches a fresh document.
  static void FinishPendingDownload(std::chrono::milliseconds limit);

  static void ResetForTests();
  // Tests: the advertising controller in place of the one built from the document.
  static void ReplaceAdControllerForTests(std::unique_ptr<::drovanel::AdController> controller);
};

}  // namespace drovanel

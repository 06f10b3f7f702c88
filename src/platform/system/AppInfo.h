#pragma once
#include <string>
#include <string_view>

namespace drovanel {

// What the game knows about its installation and device. Each folder and the device id is found
// on first use and kept; the setters replace it, and an empty value makes the next use find it
// again (from the environment as it is then).
namespace AppInfo {
// "com.drovanel.island"-style package identifier and the version string ("0.1.0").
const std::string& Identifier();
const std::string& Version();

// Folder of saves, cache and logs: DROVANEL_DATA_DIR, else $XDG_DATA_HOME/drovanel, else
// ~/.local/share/drovanel. Created on first use. No trailing slash.
const std::string& PersistentDataPath();
void SetPersistentDataPath(const std::string& path);  // --data-dir and tests
// The folder PersistentDataPath() uses, or would use, without creating it (the start checks it
// before anything is written there).
std::string ChosenPersistentDataPath();

// Folder of the built-in resources: DROVANEL_CONTENT_DIR, else "content" next to the executable,
// one level up, or in ../share/drovanel, else the source tree's content folder. No trailing slash.
const std::string& ContentPath();
void SetContentPath(const std::string& path);

// A stable identifier of this device (hex digits with dashes, 36 characters), derived from the
// machine id, or kept in the data folder when the machine has none.
const std::string& DeviceUniqueIdentifier();
void SetDeviceUniqueIdentifier(const std::string& id);  // tests: pretend to be another device
// The two ways DeviceUniqueIdentifier finds its answer. From a machine id: the MD5 of the
// machine id followed by Identifier(), as 8-4-4-4-12 hex digits. Without one: the id kept in
// "<dataDir>/device_id", created once with a random id when missing (a file that does not hold
// an id is reported and replaced).
std::string DeviceIdFromMachineId(std::string_view machineId);
std::string DeviceIdInFolder(const std::string& dataDir);

// Keep running when the window loses focus.
void SetRunInBackground(bool run);
bool RunInBackground();
}  // namespace AppInfo

}  // namespace drovanel

#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// The user's preferences and switches, stored with QSettings under the
// organisation "quillfen" and the application "Velmorin". Keys are written
// exactly as the rest of the program names them ("VelmorinOutDir", …).
namespace platform {

namespace keys {
inline constexpr auto outDir = "VelmorinOutDir";
inline constexpr auto takesDir = "VelmorinTakesDir";
inline constexpr auto quitEngine = "VelmorinQuitEngine";
inline constexpr auto openLastSong = "VelmorinOpenLastSong";
inline constexpr auto inputMemory = "VelmorinInputMemory";
inline constexpr auto outputPin = "VelmorinOutputPin";
inline constexpr auto dragHintShown = "VelmorinDragHintShown";
inline constexpr auto port = "VelmorinPort";
inline constexpr auto mockLibrary = "VelmorinMockLibrary";
inline constexpr auto mockLibraryState = "VelmorinMockLibraryState";
inline constexpr auto mockRec = "VelmorinMockRec";
inline constexpr auto mockTwoClock = "VelmorinMockTwoClock";
inline constexpr auto mockReview = "VelmorinMockReview";
inline constexpr auto mockSummon = "VelmorinMockSummon";
inline constexpr auto testHooks = "VelmorinTestHooks";
inline constexpr auto testSongPath = "VelmorinTestSongPath";
inline constexpr auto testLibraryPath = "VelmorinTestLibraryPath";
inline constexpr auto testLibraryText = "VelmorinTestLibraryText";
inline constexpr auto testSeedPath = "VelmorinTestSeedPath";
} // namespace keys

// A fresh handle on the user defaults (QSettings is cheap to create and
// shares its backing store within the process).
std::unique_ptr<QSettings> userDefaults();

// The stored value for key, or an invalid QVariant when it was never set.
QVariant userDefault(const char* key);
void setUserDefault(const char* key, const QVariant& value);

// A stored value read as a Boolean. The settings file keeps a Boolean as the
// text "true" or "false" (any case); a Boolean value counts too. Anything
// else (another text, a number, nothing) gives no Boolean.
std::optional<bool> storedBool(const QVariant& stored);

// A development or test switch: the user-defaults Boolean when one is stored,
// else the environment variable, which must equal exactly "1".
bool devSwitch(const char* defaultsKey, const char* environmentVariable);

// The test hooks' switch: "VelmorinTestHooks" in the user defaults, else the
// environment variable VELMORIN_TEST_HOOKS=1; read afresh on every call.
bool testHooksSwitch();

} // namespace platform

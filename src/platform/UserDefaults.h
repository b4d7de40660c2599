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

// A development or test switch: a user-defaults Boolean and an environment
// variable.
struct DevSwitch {
    const char* defaultsKey;
    const char* environmentVariable;
};

// Every switch, each read by this one reader (devSwitch) wherever it is used.
namespace switches {
inline constexpr DevSwitch mockReview{keys::mockReview, "VELMORIN_MOCK_REVIEW"};
inline constexpr DevSwitch mockSummon{keys::mockSummon, "VELMORIN_MOCK_SUMMON"};
inline constexpr DevSwitch mockLibrary{keys::mockLibrary, "VELMORIN_MOCK_LIBRARY"};
inline constexpr DevSwitch mockRec{keys::mockRec, "VELMORIN_MOCK_REC"};
inline constexpr DevSwitch mockTwoClock{keys::mockTwoClock, "VELMORIN_MOCK_TWO_CLOCK"};
inline constexpr DevSwitch testHooks{keys::testHooks, "VELMORIN_TEST_HOOKS"};
} // namespace switches

// Whether a switch is on: when its user-defaults Boolean is true, or else when
// its environment variable equals exactly "1". A stored false does not turn
// the variable off. Read afresh on every call; the features that keep a switch
// for the whole run keep what this gives at first use.
bool devSwitch(const DevSwitch& which);

// The test hooks' switch: "VelmorinTestHooks" true, or else the environment
// variable VELMORIN_TEST_HOOKS=1; read afresh on every call.
bool testHooksSwitch();

} // namespace platform

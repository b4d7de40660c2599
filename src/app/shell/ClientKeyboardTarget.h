#pragma once

#include "app/shell/KeyboardTarget.h"
#include "engine/link/ClientLink.h"

#include <QPointer>
#include <functional>

namespace lanes {
class Mixer;
class Recorder;
} // namespace lanes
namespace library {
class LibraryModel;
}
namespace play {
class Atmos;
}
namespace songmap {
class Review;
}
namespace summon {
class SummonModel;
}

namespace app {

class Features;
class WindowState;

// The keyboard monitor's target in the application: the installed features
// and the window's state, called through their typed pointers. An operation
// of a feature the registry lacks does nothing (and is reported to
// `notInstalled`, which the key-table test reads); its state reads false or
// empty.
class ClientKeyboardTarget : public KeyboardTarget {
public:
    ClientKeyboardTarget(Features* features, WindowState* window);

    // Hears each operation that reached no installed feature, by its name.
    void setNotInstalled(std::function<void(const char* operation)> hook) {
        notInstalled_ = std::move(hook);
    }

    bool summonOpen() const override;
    bool summonFieldFocused() const override;
    bool libraryOpen() const override;
    bool libraryWelcomeReady() const override;
    bool libraryEditOpen() const override;
    bool mapConfirmPending() const override;
    bool reviewActive() const override;
    bool reviewConfirmPending() const override;
    bool atmosConfirmPending() const override;
    bool exportMenuOpen() const override;
    bool inputPanelOpen() const override;
    QString recState() const override;

    void press(int keyIndex) override;
    void undo() override;
    void playPause() override;
    void cycleLoop() override;
    void hitPad(int pad) override;
    void clearSong() override;
    void atmosNext() override;
    void atmosOff() override;
    void cancelAtmosBranch() override;
    void confirmMapBranch() override;
    void exitReview() override;
    void toggleYouLane(int lane) override;
    void recKey() override;
    void sendRec(const QString& action) override;
    void openSummon() override;
    void closeSummon() override;
    void summonEscape() override;
    void summonNow() override;
    void openLibrary() override;
    void closeLibrary() override;
    void libraryEscape() override;
    void finishWelcome(int keyIndex) override;
    void clearReviewConfirm() override;
    void clearMapConfirm() override;
    void closeExportMenu() override;
    void closeInputPanel() override;

private:
    engine::ClientLink* link() const;
    songmap::Review* review() const;
    play::Atmos* atmos() const;
    lanes::Mixer* mixer() const;
    lanes::Recorder* recorder() const;
    summon::SummonModel* summon() const;
    library::LibraryModel* library() const;
    void missing(const char* operation) const;
    // Runs `op` on the feature, or reports the operation as missing.
    template <typename Feature, typename Op>
    void call(Feature* feature, const char* operation, Op op) const;

    QPointer<Features> features_;
    QPointer<WindowState> window_;
    std::function<void(const char*)> notInstalled_;
};

} // namespace app

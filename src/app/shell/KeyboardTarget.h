#pragma once

#include <QString>

namespace app {

// What the keyboard monitor reads and does: the state that decides what a
// key means, and the operations keys lead to. The engine client answers it
// in the application; tests answer it with a fake.
class KeyboardTarget {
public:
    virtual ~KeyboardTarget() = default;

    // State.
    virtual bool summonOpen() const = 0;
    virtual bool summonFieldFocused() const = 0;
    virtual bool libraryOpen() const = 0;
    virtual bool libraryWelcomeReady() const = 0; // the first-run card is at stage ready
    virtual bool libraryEditOpen() const = 0;     // a key or tempo edit cell is open
    virtual bool mapConfirmPending() const = 0;
    virtual bool reviewActive() const = 0; // listening back
    virtual bool reviewConfirmPending() const = 0;
    virtual bool atmosConfirmPending() const = 0;
    virtual bool exportMenuOpen() const = 0;
    virtual bool inputPanelOpen() const = 0;
    virtual QString recState() const = 0;

    // Operations.
    virtual void press(int keyIndex) = 0;
    virtual void undo() = 0;
    virtual void playPause() = 0;
    virtual void cycleLoop() = 0;
    virtual void hitPad(int pad) = 0;
    virtual void clearSong() = 0;
    virtual void atmosNext() = 0;
    virtual void atmosOff() = 0;
    virtual void cancelAtmosBranch() = 0;
    virtual void confirmMapBranch() = 0; // confirms the pending map branch card
    virtual void exitReview() = 0;
    virtual void toggleYouLane(int lane) = 0;
    virtual void recKey() = 0;
    virtual void sendRec(const QString& action) = 0;
    virtual void openSummon() = 0;
    virtual void closeSummon() = 0; // not after a summon
    virtual void summonEscape() = 0;
    virtual void summonNow() = 0;
    virtual void openLibrary() = 0;
    virtual void closeLibrary() = 0;
    virtual void libraryEscape() = 0;
    virtual void finishWelcome(int keyIndex) = 0;
    virtual void clearReviewConfirm() = 0;
    virtual void clearMapConfirm() = 0;
    virtual void closeExportMenu() = 0;
    virtual void closeInputPanel() = 0;
};

} // namespace app

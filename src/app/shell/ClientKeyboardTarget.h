#pragma once

#include "app/shell/KeyboardTarget.h"

#include <QObject>
#include <QPointer>

namespace app {

// The keyboard monitor's target in the application: the engine client,
// reached through the names of its state and operations. An operation that
// the client does not offer yet does nothing; state it does not publish
// reads as empty.
class ClientKeyboardTarget : public KeyboardTarget {
public:
    explicit ClientKeyboardTarget(QObject* client);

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
    bool flag(const char* path) const;
    bool pending(const char* path) const;
    void call(const char* method);
    void call(const char* method, const QVariant& argument);

    QPointer<QObject> client_;
};

} // namespace app

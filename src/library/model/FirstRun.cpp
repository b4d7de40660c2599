/*
 * Steps a welcome card through Intro, Scanning, Ready and Done as library blocks arrive.
 * followIntro and followScan act only in the stage they are named after and return true when they
 * have just reached Ready. followFirstRun returns true once per stretch of first-run blocks.
 */
#include "library/model/FirstRun.h"

#include "engine/model/ChangeOnly.h"

namespace library {

using engine::publishIfChanged;

namespace {

// The scan may have started a moment before the card saw it.
constexpr double welcomeBackdate = 2;

} // namespace

FirstRun::FirstRun(QObject* parent)
    : QObject(parent) {}

void FirstRun::setWelcome(WelcomeStage stage) {
    publishIfChanged(this, welcome_, stage, &FirstRun::welcomeChanged);
}

void FirstRun::setWelcomeDismissed(bool dismissed) {
    publishIfChanged(this, welcomeDismissed_, dismissed, &FirstRun::welcomeDismissedChanged);
}

void FirstRun::setOfflineDismissed(bool dismissed) {
    publishIfChanged(this, offlineDismissed_, dismissed, &FirstRun::offlineDismissedChanged);
}

void FirstRun::beginScanning(bool scanSeen, double since) {
    setWelcome(WelcomeStage::Scanning);
    welcomeScanSeen_ = scanSeen;
    welcomeSince_ = since;
}

void FirstRun::folderAdded(const engine::LibraryWire& block, double nowUnix) {
    if (welcome_ == WelcomeStage::Intro || (welcome_ == WelcomeStage::None && block.firstRun)) {
        beginScanning(block.job.has_value(), nowUnix - welcomeBackdate);
    }
}

void FirstRun::libraryClosed() {
    if (welcome_ == WelcomeStage::Ready) {
        setWelcome(WelcomeStage::Done);
    }
}

bool FirstRun::followIntro(const engine::LibraryWire& block, double nowUnix) {
    if (welcome_ != WelcomeStage::Intro || block.firstRun || block.nRoots <= 0) {
        return false;
    }
    // A running scan goes first, even if some files are usable already.
    if (block.job) {
        beginScanning(true, nowUnix - welcomeBackdate);
        return false;
    }
    if (block.nUsable > 0) {
        setWelcome(WelcomeStage::Ready);
        return true;
    }
    return false;
}

bool FirstRun::followScan(const engine::LibraryWire& block, std::optional<double> finish) {
    if (welcome_ != WelcomeStage::Scanning) {
        return false;
    }
    if (block.job) {
        welcomeScanSeen_ = true;
        return false;
    }
    // A scan shorter than the gap between blocks is never seen running, so its finish time counts
    // too: a folder added at 100 sets the start to 98, and a finish at 99 ends the stage.
    if (welcomeScanSeen_ || welcomeSince_ < finish.value_or(0)) {
        welcomeScanSeen_ = false;
        setWelcome(WelcomeStage::Ready);
        return true;
    }
    return false;
}

bool FirstRun::followFirstRun(bool firstRun, bool clientUp) {
    if (!firstRun) {
        // Re-arms the latch, so a later first run is announced again.
        firstRunShown_ = false;
        return false;
    }
    // Returning before the latch is set lets a later call retry once the client is up.
    if (firstRunShown_ || !clientUp) {
        return false;
    }
    firstRunShown_ = true;
    if (welcome_ == WelcomeStage::None || welcome_ == WelcomeStage::Done) {
        setWelcome(WelcomeStage::Intro);
    }
    return true;
}

} // namespace library

/*
 * Shows the stored preferences to a window and passes its changes back. Getters read the store
 * each time, and the store's signals are relayed as this model's own, so the setters for stored
 * values emit nothing themselves. Folder changes are written to the store first and then announced
 * through pushPrefs_. The store is held by reference and must outlive the model.
 */
#include "songfiles/model/PreferencesModel.h"

#include "platform/Folders.h"
#include "songfiles/model/Prefs.h"
#include "songfiles/model/SongQuestions.h"

#include <QDir>

namespace songfiles {

PreferencesModel::PreferencesModel(Prefs& prefs, std::function<void()> pushPrefs, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
    , pushPrefs_(std::move(pushPrefs))
    , desktop_(std::make_unique<engine::SystemDesktop>()) {
    // Both folders share one signal because the default Takes folder lies inside the Output
    // folder, so a new Output folder can move both.
    connect(&prefs_, &Prefs::outDirChanged, this, &PreferencesModel::foldersChanged);
    connect(&prefs_, &Prefs::takesDirChanged, this, &PreferencesModel::foldersChanged);
    connect(&prefs_, &Prefs::engineReplyChanged, this, &PreferencesModel::engineReplyChanged);
    connect(&prefs_, &Prefs::quitEngineWithAppChanged, this,
            &PreferencesModel::quitEngineWithAppChanged);
    connect(&prefs_, &Prefs::openLastSongChanged, this, &PreferencesModel::openLastSongChanged);
    // The remembered-input text depends on the memory as well as on the connected devices, so both
    // report through inputsChanged.
    connect(&prefs_, &Prefs::inputMemoryChanged, this, &PreferencesModel::inputsChanged);
}

PreferencesModel::~PreferencesModel() = default;

// Takes ownership and drops the former desktop. With a null one, revealFolder() still makes the
// folder but shows nothing.
void PreferencesModel::setDesktop(std::unique_ptr<engine::Desktop> desktop) {
    desktop_ = std::move(desktop);
}

void PreferencesModel::setInputs(const QStringList& inputs) {
    if (inputs_ != inputs) {
        inputs_ = inputs;
        emit inputsChanged();
    }
}

QString PreferencesModel::outDir() const {
    return prefs_.outDir();
}

QString PreferencesModel::outDirShown() const {
    return platform::displayPath(prefs_.outDir());
}

QString PreferencesModel::outDirNote() const {
    return QStringLiteral("exports (one folder each) and the first save of a song");
}

QString PreferencesModel::takesDir() const {
    return prefs_.effectiveTakesDir();
}

QString PreferencesModel::takesDirShown() const {
    return platform::displayPath(prefs_.effectiveTakesDir());
}

QString PreferencesModel::takesDirNote() const {
    return takesDirChosen() ? QStringLiteral("your choice")
                            : QStringLiteral("inside the Output folder");
}

bool PreferencesModel::takesDirChosen() const {
    return prefs_.takesDir().has_value();
}

QVariant PreferencesModel::engineReplyValue() const {
    const auto reply = prefs_.engineReply();
    return reply ? QVariant(*reply) : QVariant();
}

bool PreferencesModel::quitEngineWithApp() const {
    return prefs_.quitEngineWithApp();
}

void PreferencesModel::setQuitEngineWithApp(bool on) {
    prefs_.setQuitEngineWithApp(on);
}

bool PreferencesModel::openLastSong() const {
    return prefs_.openLastSong();
}

void PreferencesModel::setOpenLastSong(bool on) {
    prefs_.setOpenLastSong(on);
}

QString PreferencesModel::rememberedInputDetail() const {
    // With no devices connected the lookup is skipped. If two entries are remembered and none fits
    // the present list, the text reads "2 remembered for other device lists".
    const std::optional<QString> current =
        inputs_.isEmpty() ? std::nullopt : prefs_.rememberedInput(inputs_);
    if (current) {
        return *current + QStringLiteral(" · for the devices connected now");
    }
    if (!prefs_.inputMemory().isEmpty()) {
        return QString::number(prefs_.inputMemory().size()) +
               QStringLiteral(" remembered for other device lists");
    }
    return QStringLiteral("none yet · choose one in the YOU popover");
}

// Looks at the whole memory, so clearing is possible even when nothing is remembered for the
// present devices.
bool PreferencesModel::canForgetInputs() const {
    return !prefs_.inputMemory().isEmpty();
}

void PreferencesModel::chooseOutputFolder(const QVariant& chosen) {
    const std::optional<QString> path = SongQuestions::chosenPath(chosen);
    if (!path) {
        return;
    }
    // Must come before the push, so that a callback reading the store finds the new folder.
    prefs_.setOutDir(*path);
    if (pushPrefs_) {
        pushPrefs_();
    }
}

void PreferencesModel::chooseTakesFolder(const QVariant& chosen) {
    const std::optional<QString> path = SongQuestions::chosenPath(chosen);
    if (!path) {
        return;
    }
    prefs_.setTakesDir(*path);
    if (pushPrefs_) {
        pushPrefs_();
    }
}

void PreferencesModel::useDefaultTakesFolder() {
    // Stores "no choice" instead of the default's path, so the Takes folder goes on following
    // later changes of the Output folder.
    prefs_.setTakesDir(std::nullopt);
    if (pushPrefs_) {
        pushPrefs_();
    }
}

void PreferencesModel::forgetRememberedInputs() {
    // No push here, since pushPrefs_ is for the folders.
    prefs_.setInputMemory({});
}

void PreferencesModel::revealFolder(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // Also makes missing parent folders, and does nothing to a folder that exists.
    QDir().mkpath(path); // a failure shows as the file manager's own message
    if (desktop_) {
        desktop_->showFile(path);
    }
}

} // namespace songfiles

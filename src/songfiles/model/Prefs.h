#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

class QSettings;

// The player's preferences that outlive a run, kept in the user defaults and
// written through on every change.
namespace songfiles {

// ~/Music/Velmorin: where exports and songs go unless the player chose otherwise.
QString defaultOutDir();
// ~/.local/share/Velmorin: the engine's port file, engine.path, engine-error.txt
// and the engine's logs.
QString appSupportFolder();

// A stored preference read as a Boolean: a Boolean value, or the texts "true"
// and "false" (any case) the settings file writes for one; anything else gives
// fallback.
bool storedBool(const QVariant& stored, bool fallback);

// The input-memory key for a list of input names: sorted, joined with " | ".
QString inputMemoryKey(QStringList names);

class Prefs final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString outDir READ outDir WRITE setOutDir NOTIFY outDirChanged)
    Q_PROPERTY(QString takesDir READ takesDirText NOTIFY takesDirChanged)
    Q_PROPERTY(bool quitEngineWithApp READ quitEngineWithApp WRITE setQuitEngineWithApp NOTIFY
                   quitEngineWithAppChanged)
    Q_PROPERTY(bool openLastSong READ openLastSong WRITE setOpenLastSong NOTIFY openLastSongChanged)
    Q_PROPERTY(QVariantMap inputMemory READ inputMemoryMap NOTIFY inputMemoryChanged)
    Q_PROPERTY(QString effectiveTakesDir READ effectiveTakesDir NOTIFY takesDirChanged)

public:
    // The one instance of the run, made on first use.
    static Prefs& shared();

    // Reads the stored values now (tests make their own instances).
    explicit Prefs(QObject* parent = nullptr);

    QString outDir() const { return outDir_; }
    void setOutDir(const QString& folder);

    std::optional<QString> takesDir() const { return takesDir_; }
    QString takesDirText() const { return takesDir_.value_or(QString()); }
    void setTakesDir(const std::optional<QString>& folder);

    bool quitEngineWithApp() const { return quitEngineWithApp_; }
    void setQuitEngineWithApp(bool on);

    bool openLastSong() const { return openLastSong_; }
    void setOpenLastSong(bool on);

    const QMap<QString, QString>& inputMemory() const { return inputMemory_; }
    QVariantMap inputMemoryMap() const;
    void setInputMemory(const QMap<QString, QString>& memory);

    std::optional<QString> engineReply() const { return engineReply_; }
    void setEngineReply(const std::optional<QString>& reply);

    // takesDir when set, else the "Takes" folder inside outDir.
    QString effectiveTakesDir() const;
    // The input last chosen while exactly these inputs were listed.
    std::optional<QString> rememberedInput(const QStringList& inputs) const;
    // Records (or, with no name, forgets) the choice for this list of inputs.
    void rememberInput(const std::optional<QString>& name, const QStringList& inputs);

signals:
    void outDirChanged();
    void takesDirChanged();
    void quitEngineWithAppChanged();
    void openLastSongChanged();
    void inputMemoryChanged();
    void engineReplyChanged();

private:
    QString outDir_;
    std::optional<QString> takesDir_;
    bool quitEngineWithApp_ = true;
    bool openLastSong_ = false;
    QMap<QString, QString> inputMemory_;
    std::optional<QString> engineReply_;
};

} // namespace songfiles

#pragma once

#include "QualitySim.h"
#include "SimFile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace enginesim {

struct ActionReply;

// The simulated sample library behind the "library" action and the snapshot's "library"
// block: a small made-up library of folders and files (a few dozen per folder, all invented;
// nothing is read from disk), a scan job that finds a folder's files over a few seconds, a
// health report, browse pages, relabelling and auditions. Time moves only through advance(),
// and time stamps (seconds since 1970) come from the clock it is given.
class LibrarySim {
public:
    // `clock` gives the current time in seconds since 1970; the wall clock by default.
    explicit LibrarySim(std::function<double()> clock = {});

    // No folders at all: the library reports a first run.
    void startEmpty();
    // Scanned folders of `files` invented files in all, as a user's large collection looks
    // (LargeLibrary.h); a few of them carry the user's corrections.
    void startLarge(int files);

    // One "library" action; the value is the op dictionary.
    ActionReply act(const QJsonValue& value);
    // Moves the scan, the scorer and an audition on by the given seconds.
    void advance(double seconds);
    // The snapshot's "library" block.
    QJsonObject block() const;
    // The "prefs" key "auto_score": whether each finished scan starts scoring.
    void setAutoScore(bool on) { quality_.setAutoScore(on); }
    bool autoScore() const { return quality_.autoScore(); }

    // Files a scan finds per second.
    static constexpr double scanRate = 24.0;
    // How often the real folders are looked at for new subfolders, in seconds.
    static constexpr double lookEvery = 2.0;

private:
    struct Root {
        int id = 0;
        QString path;
        QString label;
        std::optional<double> lastScan;
        int found = 0;         // files of this folder the scans have found so far
        bool real = false;     // a folder on disk, read again by each scan
        QStringList known;     // its subfolders as the last finished scan saw them
        QStringList newOnDisk; // subfolders on disk since then, in name order
    };
    using File = SimFile;
    struct Override {
        std::optional<QString> role;
        std::optional<double> bpm;
        std::optional<QString> key;
    };
    struct Job {
        QList<int> roots; // scanned in this order
        int total = 0;
        double done = 0;
        double startedAt = 0;
        QString phase;
    };

    double now() const;
    const Root* rootById(int id) const;
    Root* rootById(int id);
    const File* fileById(int id) const;
    QList<const File*> visibleFiles() const;
    int fileCount(int rootId) const;
    int loopCount() const; // usable files the scorer listens to
    // `invented`: how many files a folder not on disk gets (0: the usual number).
    void addRoot(const QString& path, bool scan, int invented = 0);
    // Adds the WAV files of a real folder that it does not hold yet.
    void readRealFiles(const Root& root);
    // Looks for subfolders that appeared on disk under the real folders.
    void lookForNewFolders();
    void startJob(const QList<int>& roots);
    void finishJob(const QString& state);

    QJsonObject rootJson(const Root& root) const;
    QJsonArray rootsJson() const;
    QJsonObject rowJson(const File& file) const;
    QJsonObject jobJson() const;
    QJsonObject health() const;
    // The "health" op: the report with its change since the last one asked.
    QJsonObject healthOp();

    ActionReply addRootOp(const QJsonObject& op);
    ActionReply removeRootOp(const QJsonObject& op);
    ActionReply scanOp(const QJsonObject& op);
    ActionReply browseOp(const QJsonObject& op) const;
    ActionReply relabelOp(const QJsonObject& op);
    ActionReply clearOverrideOp(const QJsonObject& op);
    ActionReply auditionOp(const QJsonObject& op);

    std::function<double()> clock_;
    QList<Root> roots_;
    QList<File> files_;
    QHash<int, Override> overrides_;
    std::optional<Job> job_;
    std::optional<QJsonObject> lastJob_;
    std::optional<int> auditioning_;
    double auditionLeft_ = 0;
    std::optional<QString> rebuild_;
    QualitySim quality_;
    std::optional<QJsonObject> lastReport_; // the last report the "health" op gave
    double sinceLook_ = 0;                  // seconds since the last look for new subfolders
    int nextRootId_ = 1;
    int nextFileId_ = 1;
};

} // namespace enginesim

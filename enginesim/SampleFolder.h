#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace enginesim {

// One audio file found in a real folder on disk, with the labels its name
// gives (the simulated engine "hears" nothing: the name is all it reads).
struct FoundSample {
    QString name; // file name without its extension
    QString path; // full path
    QString pack; // the first folder under the scanned one, else the scanned folder's name
    QString role; // a library role, "unknown" when the name names none
    std::optional<int> bpm;
    std::optional<QString> key;
    double seconds = 0; // from the WAV header; 0 when it cannot be read
};

// The WAV files under `folder` (subfolders too), sorted by path; nothing when
// the folder does not exist. At most `limit` files are read.
QList<FoundSample> readSampleFolder(const QString& folder, int limit = 5000);

// The labels a file name gives: role, tempo ("90bpm", or a number from 60 to
// 200 on its own) and key ("Am", "F#m", "C").
void labelFromName(const QString& name, FoundSample& out);

// A WAV file's length in seconds from its header; nothing when it is not a
// readable PCM WAV file.
std::optional<double> wavSeconds(const QString& path);

} // namespace enginesim

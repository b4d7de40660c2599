// Real folders for the simulated library: the WAV files under a folder and
// what their names say.

#include "SampleFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>

namespace enginesim {

namespace {

// Words of a file name and the role they stand for.
struct RoleWord {
    const char* word;
    const char* role;
};

// Words are compared with whole lower-case tokens, so entries must be lower case, and a form that
// isn't listed, such as "kicks", gives no role.
constexpr RoleWord kRoleWords[] = {
    {"drums", "drums"}, {"drum", "drums"},      {"beat", "drums"},    {"kick", "kick"},
    {"snare", "snare"}, {"hat", "hat"},         {"hats", "hat"},      {"hihat", "hat"},
    {"perc", "perc"},   {"bass", "bass"},       {"chords", "chords"}, {"chord", "chords"},
    {"keys", "chords"}, {"pad", "pads"},        {"pads", "pads"},     {"lead", "lead"},
    {"arp", "arp"},     {"vocal", "vocal"},     {"vocals", "vocal"},  {"vox", "vocal"},
    {"fx", "fx"},       {"oneshot", "oneshot"}, {"shot", "oneshot"},
};

// Does no bounds check: the caller makes sure that four bytes follow `at`.
quint32 le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

// Goes through the name's words from left to right, and the first hit for each label wins.
// "Bass_Loop_90_Am" gives role bass, nothing for "Loop", tempo 90 and key Am.
void labelFromName(const QString& name, FoundSample& out) {
    // "#" is not a separator, so "F#m" stays one word.
    static const QRegularExpression split(QStringLiteral("[^A-Za-z0-9#]+"));
    static const QRegularExpression tempo(QStringLiteral("^(\\d{2,3})bpm$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^\\d{2,3}$"));
    static const QRegularExpression key(QStringLiteral("^([A-G][#b]?)(m|min|maj)?$"));
    out.role = QStringLiteral("unknown");
    bool roleFound = false;
    for (const QString& token : name.split(split, Qt::SkipEmptyParts)) {
        const QString lower = token.toLower();
        if (!roleFound) {
            for (const RoleWord& w : kRoleWords) {
                if (lower == QLatin1String(w.word)) {
                    out.role = QString::fromLatin1(w.role);
                    roleFound = true;
                    break;
                }
            }
            if (roleFound) {
                continue;
            }
        }
        // A number with "bpm" attached is taken as it is, without the 60 to 200 range that a bare
        // number has to meet.
        if (const QRegularExpressionMatch m = tempo.match(token); m.hasMatch() && !out.bpm) {
            out.bpm = m.captured(1).toInt();
            continue;
        }
        // A number outside the range is passed over without setting the tempo, so in "01 Beat 120"
        // the 01 is skipped and 120 still counts.
        if (number.match(token).hasMatch() && !out.bpm) {
            const int value = token.toInt();
            if (value >= 60 && value <= 200) {
                out.bpm = value;
            }
            continue;
        }
        // Case matters here, unlike for roles and tempo: "Am" is a key and "am" is not.
        if (const QRegularExpressionMatch m = key.match(token); m.hasMatch() && !out.key) {
            // A lone capital letter counts only with a role word before it
            // ("Bass A"), not as the first word of a name ("A Night").
            if (token.size() > 1 || roleFound) {
                // Minor is shortened to "m" and major is left out: "Amin" becomes "Am" and "Cmaj"
                // becomes "C".
                out.key = m.captured(1) + (m.captured(2) == u"m" || m.captured(2) == u"min"
                                               ? QStringLiteral("m")
                                               : QString());
            }
        }
    }
}

// Walks the chunks until "data" and divides its size by the byte rate from "fmt ", which therefore
// has to come first. At 176400 bytes per second, 352800 bytes of data last 2 seconds.
std::optional<double> wavSeconds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Only this much is searched, so a file whose "data" chunk starts further in gives no length.
    const QByteArray head = file.read(4096);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    quint32 byteRate = 0;
    qsizetype at = 12;
    // A chunk needs its 4-byte name and 4-byte size in the buffer before either is read.
    while (at + 8 <= head.size()) {
        const QByteArray id = head.mid(at, 4);
        const quint32 size = le32(head, at + 4);
        if (id == "fmt " && at + 8 + 16 <= head.size()) {
            if (le16(head, at + 8) != 1) {
                return std::nullopt; // not PCM
            }
            // The byte rate sits 8 bytes into the chunk's content, which itself starts after the
            // 8-byte chunk header.
            byteRate = le32(head, at + 8 + 8);
        } else if (id == "data") {
            if (byteRate == 0) {
                return std::nullopt;
            }
            // A header that claims more than the file holds counts what is there.
            const qint64 held = std::max<qint64>(0, file.size() - (at + 8));
            return static_cast<double>(std::min<qint64>(size, held)) / byteRate;
        }
        // Chunks are padded to an even length, so one of size 5 takes 8 + 5 + 1 = 14 bytes.
        // Without the padding byte the next name would be read one byte off.
        at += 8 + static_cast<qsizetype>(size) + (size % 2);
    }
    return std::nullopt;
}

QList<FoundSample> readSampleFolder(const QString& folder, int limit) {
    QList<FoundSample> out;
    const QDir root(folder);
    if (folder.isEmpty() || !root.exists()) {
        return out;
    }
    QStringList paths;
    QDirIterator it(folder, {QStringLiteral("*.wav"), QStringLiteral("*.WAV")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // The limit applies before sorting, so in a folder with more files the ones kept depend on the
    // order in which the iterator finds them.
    while (it.hasNext() && paths.size() < limit) {
        paths << it.next();
    }
    paths.sort();
    paths.removeDuplicates();
    for (const QString& path : std::as_const(paths)) {
        FoundSample sample;
        const QFileInfo info(path);
        sample.path = path;
        sample.name = info.completeBaseName();
        const QString relative = root.relativeFilePath(info.absolutePath());
        // When scanning /lib, /lib/Drums/Kicks/a.wav belongs to pack "Drums" and /lib/a.wav to
        // pack "lib".
        sample.pack =
            relative.isEmpty() || relative == u"." ? root.dirName() : relative.section(u'/', 0, 0);
        labelFromName(sample.name, sample);
        // A file whose length can't be read stays in the list with 0 seconds.
        sample.seconds = wavSeconds(path).value_or(0);
        out << sample;
    }
    return out;
}

} // namespace enginesim

/*
 * Recognises speech with pocketsphinx, limited to the words the panel understands. load cuts the
 * full dictionary down to the spoken vocabulary, writes it and a matching grammar to temporary
 * files and starts a decoder from them. An utterance then runs from begin through any number of
 * feeds to end, with hypothesis giving the words so far. One flag in the decoder records whether
 * an utterance is running, so that feed and end outside one are refused quietly.
 */
#include "summon/model/SphinxRecogniser.h"

#include "summon/model/SpokenWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <pocketsphinx.h>

namespace summon {

namespace {

QString dictionaryPath(const QString& folder) {
    return folder + QStringLiteral("/cmudict-en-us.dict");
}

QString acousticPath(const QString& folder) {
    return folder + QStringLiteral("/en-us");
}

// The dictionary's entries for `words` ("word" and its "word(2)" variants),
// and which of the words it knows.
QStringList dictionaryLines(const QString& path, const QSet<QString>& words, QSet<QString>& known) {
    QFile file(path);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // An unreadable dictionary gives no known words, which makes load return null.
        return lines;
    }
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space <= 0) {
            continue;
        }
        QString head = line.left(space);
        // For "read(2) R IY D" the head is cut to "read" for the lookup, but the whole line is
        // kept, so each pronunciation stays available.
        const qsizetype variant = head.indexOf(QLatin1Char('('));
        if (variant > 0) {
            head.truncate(variant);
        }
        if (words.contains(head)) {
            known.insert(head);
            lines.append(line);
        }
    }
    return lines;
}

} // namespace

// Owns the pocketsphinx objects. A load that fails halfway leaves ps null, and the destructor then
// frees just the configuration.
struct SphinxRecogniser::Decoder {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* ps = nullptr;
    bool inUtterance = false;

    ~Decoder() {
        if (ps) {
            ps_free(ps);
        }
        if (config) {
            cmd_ln_free_r(config);
        }
    }
};

SphinxRecogniser::SphinxRecogniser(std::unique_ptr<Decoder> decoder)
    : decoder_(std::move(decoder)) {}

// Defined here because Decoder is a complete type only in this file, and the unique_ptr needs that
// to delete it.
SphinxRecogniser::~SphinxRecogniser() = default;

QString SphinxRecogniser::modelFolder() {
    const QString chosen = qEnvironmentVariable("VELMORIN_SPEECH_MODEL");
    // The folder must hold both the dictionary and an "en-us" folder with the acoustic model, so
    // the default ends up looking in en-us/en-us for the latter.
    return chosen.isEmpty() ? QStringLiteral(VELMORIN_SPHINX_MODEL_DIR "/en-us") : chosen;
}

std::optional<QString> SphinxRecogniser::missing() {
    const QString folder = modelFolder();
    if (!QFileInfo(dictionaryPath(folder)).isFile() ||
        !QFileInfo(acousticPath(folder) + QStringLiteral("/mdef")).isFile()) {
        return QStringLiteral("Speech recognition isn\u2019t available on this computer (its "
                              "English model, pocketsphinx-en-us, is missing): type instead.");
    }
    return std::nullopt;
}

std::unique_ptr<SphinxRecogniser> SphinxRecogniser::load() {
    if (missing()) {
        return nullptr;
    }
    const QString folder = modelFolder();
    const QStringList vocabulary = spokenVocabulary();
    QSet<QString> known;
    const QStringList lines = dictionaryLines(
        dictionaryPath(folder), QSet<QString>(vocabulary.cbegin(), vocabulary.cend()), known);
    QStringList words;
    // Walks the vocabulary and not the set, whose order is arbitrary. Words without a
    // pronunciation are left out, because pocketsphinx does not accept a grammar with words its
    // dictionary lacks.
    for (const QString& word : vocabulary) {
        if (known.contains(word)) {
            words.append(word);
        }
    }
    if (words.isEmpty()) {
        return nullptr;
    }
    // The decoder reads its dictionary and grammar from files.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return nullptr;
    }
    const QString dictFile = scratch.filePath(QStringLiteral("summon.dict"));
    const QString grammarFile = scratch.filePath(QStringLiteral("summon.gram"));
    {
        // The block closes both files, which writes out their buffers before the decoder reads
        // them.
        QFile dict(dictFile);
        QFile grammar(grammarFile);
        if (!dict.open(QIODevice::WriteOnly | QIODevice::Text) ||
            !grammar.open(QIODevice::WriteOnly | QIODevice::Text)) {
            return nullptr;
        }
        dict.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        grammar.write(spokenGrammar(words).toUtf8());
    }
    auto decoder = std::make_unique<Decoder>();
    // Named variables, because the pointers passed below must outlive the call that reads them.
    const QByteArray hmm = QFile::encodeName(acousticPath(folder));
    const QByteArray dict = QFile::encodeName(dictFile);
    const QByteArray jsgf = QFile::encodeName(grammarFile);
    decoder->config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-dict", dict.constData(),
                    "-jsgf", jsgf.constData(),
                    // Any word may follow any other: a low insertion
                    // weight keeps short words ("a", "b") from
                    // filling every pause.
                    "-wip", "1e-4", "-logfn", "/dev/null", static_cast<const char*>(nullptr));
    if (!decoder->config) {
        return nullptr;
    }
    // Reads the dictionary and the grammar here, so the temporary folder can vanish when load
    // returns.
    decoder->ps = ps_init(decoder->config);
    if (!decoder->ps) {
        return nullptr;
    }
    return std::unique_ptr<SphinxRecogniser>(new SphinxRecogniser(std::move(decoder)));
}

bool SphinxRecogniser::begin() {
    // pocketsphinx does not start an utterance while another is running, so a leftover one is
    // ended first and its words are dropped.
    if (decoder_->inUtterance) {
        ps_end_utt(decoder_->ps);
    }
    decoder_->inUtterance = ps_start_utt(decoder_->ps) >= 0;
    return decoder_->inUtterance;
}

bool SphinxRecogniser::feed(const qint16* samples, qsizetype count) {
    if (!decoder_->inUtterance) {
        return false;
    }
    // The two FALSE arguments ask for the search to run now and say that this is only a part of
    // the utterance, so hypothesis can follow along between feeds.
    return ps_process_raw(decoder_->ps, samples, static_cast<size_t>(count), FALSE, FALSE) >= 0;
}

QString SphinxRecogniser::hypothesis() {
    int32 score = 0;
    // The text belongs to the decoder and is null when nothing was recognised; the conversion
    // makes a copy that outlasts the next call.
    const char* heard = ps_get_hyp(decoder_->ps, &score);
    return heard ? spokenToTyped(QString::fromUtf8(heard)) : QString();
}

QString SphinxRecogniser::end() {
    if (!decoder_->inUtterance) {
        return QString();
    }
    decoder_->inUtterance = false;
    // Ending the utterance completes the search, so the hypothesis taken afterwards can differ
    // from the last live one.
    ps_end_utt(decoder_->ps);
    return hypothesis();
}

SpeechRecogniserFactory systemRecogniserFactory() {
    // The model loads when the factory is called, which SpeechWorker does on its own thread, so
    // the main thread does not wait for it.
    return []() -> std::unique_ptr<SpeechRecogniser> { return SphinxRecogniser::load(); };
}

std::optional<QString> systemRecogniserMissing() {
    return SphinxRecogniser::missing();
}

} // namespace summon

/*
 * Runs the microphone, the voice gate and the recogniser on one thread, fed by jobs the main
 * thread queues. open starts an utterance and a source whose chunks pass through the gate into the
 * recogniser, and changed hypotheses travel back as queued signals. finish closes the source and
 * delivers the final words, while stop throws them away. The device state is touched only by those
 * jobs and the source's callbacks; the wanted session's number is an atomic that the main thread
 * sets at once, so a queued or slow open can see that it has been overtaken.
 */
#include "summon/model/SpeechWorker.h"

#include "summon/model/SpeechGate.h"

#include <QMetaObject>
#include <utility>

namespace summon {

namespace {

// How much audio passes between two looks at the hypothesis (0.25 s): often
// enough for a live transcript, rarely enough to leave the recogniser time.
constexpr qsizetype hypothesisStride = speechSampleRate / 4;

QString recogniserNote() {
    return QStringLiteral("Speech recognition did not start: its English model did not load.");
}

} // namespace

// What the jobs work on. `utterance` is true only between the recogniser's begin and end, and
// `session` ties the source's callbacks to the open that made them.
struct SpeechWorker::Devices {
    SpeechSourceFactory sources;
    SpeechRecogniserFactory recognisers;
    std::shared_ptr<SpeechLevels> levels;
    std::unique_ptr<SpeechRecogniser> recogniser; // kept from session to session
    std::unique_ptr<SpeechAudioSource> source;
    // Only what carries a voice reaches the recogniser.
    SpeechGate gate;
    std::vector<qint16> voiced;
    int session = -1;
    bool utterance = false;
    QString heard;
    qsizetype sinceLook = 0;

    void closeSource() {
        if (source) {
            source->close();
            source.reset();
        }
    }
    // Ends the recogniser's utterance; its words, when it had one.
    std::optional<QString> endUtterance() {
        // Only the first caller gets the words, so a finish and a recording's end cannot both
        // deliver a final result.
        if (!utterance) {
            return std::nullopt;
        }
        utterance = false;
        return recogniser->end();
    }
};

SpeechWorker::SpeechWorker(std::function<std::optional<QString>()> unavailable,
                           SpeechSourceFactory sources, SpeechRecogniserFactory recognisers,
                           std::shared_ptr<SpeechLevels> levels, QObject* parent)
    : SpeechBackend(parent)
    , unavailable_(std::move(unavailable))
    , devices_(std::make_unique<Devices>())
    , current_(std::make_shared<std::atomic<int>>(-1)) {
    devices_->sources = std::move(sources);
    devices_->recognisers = std::move(recognisers);
    devices_->levels = std::move(levels);
    thread_.setObjectName(QStringLiteral("speech"));
    // Made without a parent, because Qt does not move an object that has one to another thread.
    inbox_ = new QObject;
    inbox_->moveToThread(&thread_);
    thread_.start();
}

SpeechWorker::~SpeechWorker() {
    post([](Devices& d) {
        d.closeSource();
        d.endUtterance();
        d.recogniser.reset();
    });
    thread_.quit();
    // The inbox and the devices may be freed only after the thread has ended, since a job could
    // still be using them.
    thread_.wait();
    delete inbox_;
}

std::optional<QString> SpeechWorker::unavailable() const {
    return unavailable_ ? unavailable_() : std::nullopt;
}

void SpeechWorker::post(std::function<void(Devices&)> job) const {
    // The plain pointer stays valid for the job: the destructor waits for the thread before
    // devices_ is released.
    Devices* devices = devices_.get();
    QMetaObject::invokeMethod(
        inbox_, [devices, job = std::move(job)] { job(*devices); }, Qt::QueuedConnection);
}

void SpeechWorker::drain() const {
    // Blocks until the empty job has run, so calling this from the worker thread itself would
    // deadlock.
    QMetaObject::invokeMethod(
        inbox_, [] {}, Qt::BlockingQueuedConnection);
}

void SpeechWorker::report(int session, const std::optional<QString>& note) {
    // Queued to this object, so the signal is emitted on its own thread and not on the worker.
    QMetaObject::invokeMethod(
        this, [this, session, note] { emit opened(session, note); }, Qt::QueuedConnection);
}

void SpeechWorker::deliver(int session, const QString& text, bool final, bool error) {
    QMetaObject::invokeMethod(
        this, [this, session, text, final, error] { emit result(session, text, final, error); },
        Qt::QueuedConnection);
}

void SpeechWorker::open(int session) {
    // Stored now, not in the job, so that jobs still waiting or running compare against the newest
    // wish.
    current_->store(session);
    const std::shared_ptr<std::atomic<int>> current = current_;
    post([this, session, current](Devices& d) {
        // One session holds the devices at a time.
        d.closeSource();
        d.endUtterance();
        if (current->load() != session) {
            return; // stopped before its turn came
        }
        // Loaded at the first open and then reused; a load that failed is tried again at the next
        // open.
        if (!d.recogniser && d.recognisers) {
            d.recogniser = d.recognisers();
        }
        if (!d.recogniser || !d.recogniser->begin()) {
            report(session, recogniserNote());
            return;
        }
        // The sink drops the samples of a chunk unless these match, so they are set before the
        // source opens.
        d.utterance = true;
        d.session = session;
        d.heard.clear();
        d.sinceLook = 0;
        d.gate.reset();
        std::unique_ptr<SpeechAudioSource> source =
            d.sources ? d.sources() : std::unique_ptr<SpeechAudioSource>();
        if (!source) {
            d.endUtterance();
            report(session, QStringLiteral("No microphone input is available."));
            return;
        }
        Devices* devices = &d;
        const auto sink = [this, devices, session](const SpeechChunk& chunk) {
            // Levels are stored before the gate, so the live wave also moves for sound the
            // recogniser never hears.
            for (const double level : chunk.levels) {
                devices->levels->append(level);
            }
            if (!devices->utterance || devices->session != session) {
                return;
            }
            const qsizetype count = static_cast<qsizetype>(chunk.samples.size());
            devices->voiced.clear();
            devices->gate.add(chunk.samples.data(), count, devices->voiced);
            if (!devices->voiced.empty() &&
                !devices->recogniser->feed(devices->voiced.data(),
                                           static_cast<qsizetype>(devices->voiced.size()))) {
                // The flag is cleared first, so that later chunks are dropped. The source is left
                // open here; SpeechInput answers the error with a stop, which closes it.
                devices->utterance = false;
                devices->recogniser->end();
                deliver(session, devices->heard, false, true);
                return;
            }
            // Counts the input, not the voiced part, so looks go on while the gate is closed and
            // the last words still come through.
            devices->sinceLook += count;
            if (devices->sinceLook >= hypothesisStride) {
                devices->sinceLook = 0;
                const QString heard = devices->recogniser->hypothesis();
                if (heard != devices->heard) {
                    devices->heard = heard;
                    deliver(session, heard, false, false);
                }
            }
        };
        // A source that runs out (a recording's end) finishes the utterance.
        const auto ended = [this, devices, session] {
            if (devices->session != session) {
                return;
            }
            // Nothing is delivered when the utterance is already over, for instance after a failed
            // feed.
            if (const std::optional<QString> words = devices->endUtterance()) {
                deliver(session, *words, true, false);
            }
        };
        if (const std::optional<QString> note = source->open(sink, ended)) {
            d.endUtterance();
            report(session, note);
            return;
        }
        d.source = std::move(source);
        // Stopped while the device opened: close it at once, so that no
        // microphone stays open for a session nobody listens to any more.
        if (current->load() != session) {
            d.closeSource();
            d.endUtterance();
            return;
        }
        report(session, std::nullopt);
    });
}

void SpeechWorker::finish(int session) {
    post([this, session](Devices& d) {
        if (d.session != session) {
            return;
        }
        // Closed before the utterance ends, so that the final words are taken once the input has
        // stopped.
        d.closeSource();
        // With no utterance left, no result is sent, and SpeechInput's own fallback timer ends the
        // session.
        if (const std::optional<QString> words = d.endUtterance()) {
            deliver(session, *words, true, false);
        }
    });
}

void SpeechWorker::stop(int session) {
    int expected = session;
    // Clears the wish only if it is still this session; the number of a newer open stays.
    current_->compare_exchange_strong(expected, -1);
    // Only one session holds the devices, so whatever runs is stopped.
    post([](Devices& d) {
        d.closeSource();
        d.endUtterance();
        // A finish or a source's end that arrives later for the old session now fails its check.
        d.session = -1;
    });
}

} // namespace summon

/*
 * Follows the sound server's default output and, separately, looks up its default input once. A
 * Connection runs the library's threaded loop; its callbacks collect a Reading in two steps,
 * server information and then the sink, and post the result to the owner's thread, where
 * received() or lost() updates the state and emits signals. Posted results carry the generation of
 * their connection, and those of an earlier one are dropped. The readings and the context are
 * shared between both threads under the loop's lock. readDefaultInputId uses none of this and
 * drives a loop of its own.
 */
#include "platform/PulseDefaults.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <list>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace platform {

namespace {

std::optional<QString> textOrNone(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return QString::fromUtf8(text);
}

} // namespace

// One reading of the default output: the server's information (its default
// sink), then that sink's description.
struct PulseDefaults::Reading {
    bool refresh = false;
    bool serverRead = false; // the server's information has come
    QString server;
    std::optional<QString> output;
};

// One attempt to reach the server: the client library's loop on its own
// thread and a context on it. Its callbacks run on that thread with the
// loop's lock held and hand what they learn to the owner's thread. Made and
// ended on the owner's thread only.
struct PulseDefaults::Connection {
    PulseDefaults* owner = nullptr;
    quint64 generation = 0;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // Set once the thread has started; before that the destructor neither locks nor stops the
    // loop.
    bool running = false;
    std::list<Reading> readings; // under way, each until its sink is read

    Connection(PulseDefaults* forOwner, quint64 ofGeneration)
        : owner(forOwner)
        , generation(ofGeneration) {}

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Callbacks go first, so that disconnecting does not report the context as lost. The lock is
    // released before the stop, because stopping waits for the thread, which may need the lock to
    // finish. The context is released before the loop it was built on.
    ~Connection() {
        if (loop == nullptr) {
            return;
        }
        if (running) {
            pa_threaded_mainloop_lock(loop);
        }
        if (context != nullptr) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_set_subscribe_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (running) {
            pa_threaded_mainloop_unlock(loop);
            pa_threaded_mainloop_stop(loop);
        }
        pa_threaded_mainloop_free(loop);
    }

    QString why() const {
        return QString::fromUtf8(
            pa_strerror(context != nullptr ? pa_context_errno(context) : PA_ERR_INTERNAL));
    }

    // Starts a reading; its answer goes to the owner.
    void read(bool refresh) {
        // Listed before the request and in the same order, as the callbacks match answers to
        // readings by position. The caller holds the loop's lock or is on its thread, so no answer
        // can come in between, and if the request cannot be made the last entry is still this one.
        Reading& reading = readings.emplace_back();
        reading.refresh = refresh;
        if (pa_operation* op = pa_context_get_server_info(context, &Connection::onServer, this)) {
            pa_operation_unref(op);
        } else {
            readings.pop_back();
        }
    }

    // ---- On the library's thread -------------------------------------------------------

    void tell(std::list<Reading>::iterator reading) {
        // The reading and the generation are captured by value, since the entry is erased below
        // and the Connection may be gone when the call runs. Qt discards the call if the owner is
        // destroyed first.
        QMetaObject::invokeMethod(
            owner, [o = owner, g = generation, r = *reading] { o->received(g, r); },
            Qt::QueuedConnection);
        readings.erase(reading);
    }

    static void onState(pa_context* context, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // Subscribed before the first reading is asked for, so a change made after that
            // reading still brings an event.
            pa_context_set_subscribe_callback(context, &Connection::onEvent, self);
            if (pa_operation* op = pa_context_subscribe(
                    context,
                    static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER |
                                                        PA_SUBSCRIPTION_MASK_SINK),
                    nullptr, nullptr)) {
                pa_operation_unref(op);
            }
            self->read(false);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // Only posted: lost() destroys this Connection, which has to stop the very thread this
            // callback runs on.
            QMetaObject::invokeMethod(
                self->owner,
                [o = self->owner, g = self->generation, why = self->why()] { o->lost(g, why); },
                Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }

    // A new default, or a sink changed (its description among others): read
    // the default again.
    static void onEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* userdata) {
        static_cast<Connection*>(userdata)->read(false);
    }

    // Replies come in the order of the requests: the oldest reading waiting
    // for the server's information is the one answered.
    std::list<Reading>::iterator waitingForServer() {
        // With readings A (server read, waiting for its sink) and B (just asked), a server answer
        // skips A and belongs to B, while a sink answer in onSink takes A.
        auto it = readings.begin();
        while (it != readings.end() && it->serverRead) {
            ++it;
        }
        return it;
    }

    static void onServer(pa_context* context, const pa_server_info* info, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        const auto reading = self->waitingForServer();
        if (reading == self->readings.end()) {
            return;
        }
        if (info == nullptr) {
            self->tell(reading);
            return;
        }
        reading->serverRead = true;
        reading->server = QString::fromUtf8(info->server_name) + QLatin1Char(' ') +
                          QString::fromUtf8(info->server_version);
        pa_operation* op = nullptr;
        if (info->default_sink_name != nullptr && *info->default_sink_name != '\0') {
            op = pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                  &Connection::onSink, userdata);
        }
        // With no default sink, or a request that could not be made, the reading ends here and its
        // output stays empty.
        if (op == nullptr) {
            self->tell(reading);
            return;
        }
        pa_operation_unref(op);
    }

    // Called with the sink, then once more at the end of the list (or only
    // at the end, when there is no such sink).
    static void onSink(pa_context*, const pa_sink_info* info, int last, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        // The oldest reading that has its server's information.
        auto reading = self->readings.begin();
        while (reading != self->readings.end() && !reading->serverRead) {
            ++reading;
        }
        if (reading == self->readings.end()) {
            return;
        }
        if (info != nullptr) {
            reading->output = textOrNone(info->description);
        }
        // Nonzero at the end of the list and also on an error, so the reading is handed over
        // either way; without a sink its output is empty.
        if (last != 0) {
            self->tell(reading);
        }
    }
};

PulseDefaults::PulseDefaults(QObject* parent)
    : QObject(parent) {
    retry_.setSingleShot(true);
    retry_.setInterval(retryMs);
    connect(&retry_, &QTimer::timeout, this, &PulseDefaults::connectToServer);
}

PulseDefaults::~PulseDefaults() = default;

void PulseDefaults::start() {
    if (started_) {
        return;
    }
    started_ = true;
    connectToServer();
}

void PulseDefaults::connectToServer() {
    connection_.reset();
    auto connection = std::make_unique<Connection>(this, ++generation_);
    connection->loop = pa_threaded_mainloop_new();
    if (connection->loop != nullptr) {
        connection->context =
            pa_context_new(pa_threaded_mainloop_get_api(connection->loop), "Velmorin");
    }
    if (connection->context == nullptr) {
        lost(generation_, QStringLiteral("the sound server's client library did not start"));
        return;
    }
    // The loop's thread is not running yet, so the context is set up without the lock.
    pa_context_set_state_callback(connection->context, &Connection::onState, connection.get());
    // Never start a server: a machine without one reads the toolkit instead.
    if (pa_context_connect(connection->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // Read before the reset, which gives up the context holding the error. Should onState have
        // queued a loss for this attempt, the lost() below moves the generation on and that call
        // is dropped.
        const QString why = connection->why();
        connection.reset();
        lost(generation_, why);
        return;
    }
    if (pa_threaded_mainloop_start(connection->loop) < 0) {
        connection.reset();
        lost(generation_, QStringLiteral("the sound server's client thread did not start"));
        return;
    }
    connection->running = true;
    connection_ = std::move(connection);
}

bool PulseDefaults::refresh() {
    if (state_ != State::Available || !connection_) {
        return false;
    }
    // read() changes the list and uses the context, both of which the library's thread also
    // touches.
    pa_threaded_mainloop_lock(connection_->loop);
    connection_->read(true);
    pa_threaded_mainloop_unlock(connection_->loop);
    return true;
}

void PulseDefaults::received(quint64 generation, const Reading& reading) {
    if (generation != generation_ || !connection_) {
        return;
    }
    // Compared before output_ is overwritten. A reading emits at most one signal: if output_ was A
    // and a refresh finds B, only refreshed() is sent, so its listeners have to take the name
    // anew.
    const bool outputChanged = reading.output != output_;
    output_ = reading.output;
    if (state_ != State::Available) {
        serverName_ = reading.server;
        failure_.clear();
        setState(State::Available);
    } else if (reading.refresh) {
        emit refreshed();
    } else if (outputChanged) {
        emit defaultOutputChanged();
    }
}

void PulseDefaults::lost(quint64 generation, const QString& why) {
    if (generation != generation_) {
        return;
    }
    ++generation_; // whatever the old connection still sends is stale
    connection_.reset();
    failure_ = why;
    output_.reset();
    serverName_.clear();
    // Repeated failures emit nothing here, as the state is already Unavailable, though failure_ is
    // renewed. The state stays so during the retries until a reading arrives.
    setState(State::Unavailable);
    retry_.start();
}

void PulseDefaults::setState(State state) {
    if (state_ == state) {
        return;
    }
    state_ = state;
    emit stateChanged();
}

std::optional<QString> readDefaultInputId(int waitMs) {
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr) {
        return std::nullopt;
    }
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Velmorin");
    struct Answer {
        bool done = false;
        std::optional<QString> id;
    } answer;
    const auto onServer = [](pa_context*, const pa_server_info* info, void* userdata) {
        auto* a = static_cast<Answer*>(userdata);
        // Set even when no information came, which ends the loop instead of waiting out the
        // deadline.
        a->done = true;
        a->id = textOrNone(info != nullptr ? info->default_source_name : nullptr);
    };
    if (context != nullptr &&
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const QDeadlineTimer deadline(waitMs);
        bool asked = false;
        while (!answer.done && !deadline.hasExpired()) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) {
                break;
            }
            if (state == PA_CONTEXT_READY && !asked) {
                asked = true;
                pa_operation* op = pa_context_get_server_info(context, onServer, &answer);
                if (op == nullptr) {
                    break;
                }
                pa_operation_unref(op);
            }
            // Milliseconds to microseconds: 250 left become 250000. A negative timeout would let
            // the poll wait without limit, hence the floor of 0.
            const auto rest = std::max<qint64>(deadline.remainingTime(), 0) * 1000;
            if (pa_mainloop_prepare(loop, static_cast<int>(rest)) < 0 ||
                pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0) {
                break;
            }
        }
    }
    // After a timeout a request may still point at `answer`, so context and loop are torn down
    // before that goes out of scope.
    if (context != nullptr) {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    return answer.id;
}

} // namespace platform

// ATMOS textures in the simulated song.

#include "AtmosSim.h"

#include "Random.h"
#include "Song.h"

#include <QJsonArray>
#include <algorithm>
#include <array>
#include <cmath>

namespace enginesim {

namespace {

// One catalogue entry. The fit here is only a base value; describe() shifts it per song before it
// is reported.
struct Texture {
    const char* name;
    const char* pack;
    const char* kind;
    double fit;
};

// An entry's position is its identity: texture_ and next_ store it, describe() seeds the fit with
// it, and next() walks the list in this order. Reordering or inserting entries therefore changes
// what a given seed plays and reports.
constexpr std::array<Texture, 8> kTextures{{
    {"Glass Choir Drift", "Night Textures Vol 2", "pitched", 0.82},
    {"Low Tide", "Night Textures Vol 2", "pitched", 0.77},
    {"Velvet Static", "Tape Air", "noise", 0.64},
    {"Amber Drone", "Slow Light", "pitched", 0.86},
    {"Copper Rain", "Field Hiss", "noise", 0.58},
    {"Northern Veil", "Slow Light", "pitched", 0.73},
    {"Salt Wind", "Field Hiss", "noise", 0.61},
    {"Hollow Bells", "Night Textures Vol 2", "pitched", 0.69},
}};

// Lengths are in bars and are added to the bar at which a fade or swap begins.
constexpr int kFadeInBars = 1;
constexpr int kSwapBars = 1;
constexpr int kFadeOutBars = 2;
constexpr int kSwapWithoutSection = 4;
constexpr int kRecentKept = 8;
constexpr double kGainDb = -12;

// The status separates two kinds of refusal: a well-formed request that cannot be met now keeps
// the default 200 with ok false, while act() passes 400 for an unreadable op and 405 when the
// feature is unsupported.
ActionReply refusal(const QString& error, int status = 200) {
    return {status, QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}}};
}

// The names are indexed by the numeric value of AtmosSim::State, so their order must follow that
// enum. A new state needs its name at the same position.
QString stateName(int state) {
    static const char* const names[] = {"off",          "starting", "on",
                                        "swap_pending", "swapping", "stopping"};
    return QString::fromLatin1(names[state]);
}

} // namespace

// The supported flag is left as it was, since it describes the engine and not the song. Zeroing
// picks_ makes a restarted song with the same seed draw the same textures again.
void AtmosSim::reset() {
    state_ = State::Off;
    texture_ = -1;
    next_ = -1;
    sinceBar_ = 0;
    changeBar_ = 0;
    recent_.clear();
    picks_ = 0;
}

std::optional<ActionReply> AtmosSim::act(Song& song, const QString& name, const QJsonValue& value) {
    if (name != u"atmos") {
        return std::nullopt;
    }
    if (!supported_) {
        return refusal(QStringLiteral("method not allowed"), 405);
    }
    // A value that is not an object, or has no op, ends up as an empty string here and is refused
    // with 400 below.
    const QString op = value.toObject().value(QStringLiteral("op")).toString();
    if (op != u"on" && op != u"next" && op != u"off") {
        return refusal(QStringLiteral("atmos expects {\"op\": \"on\", \"next\" or \"off\"}"), 400);
    }
    // Switching off what is already off alters nothing, so it is the one request that may pass
    // while listening back or while a branch lands.
    const bool changes = !(op == u"off" && state_ == State::Off);
    if (changes && song.review_.listening()) {
        return ActionReply{
            200, QJsonObject{{QStringLiteral("ok"), false},
                             {QStringLiteral("needs"), QStringLiteral("branch")},
                             {QStringLiteral("error"),
                              QStringLiteral("listening back: a texture change branches here")}}};
    }
    if (changes && song.review_.landing()) {
        return refusal(QStringLiteral("the branch is still landing"));
    }
    if (op == u"on") {
        return on(song);
    }
    if (op == u"next") {
        return next(song);
    }
    return off(song);
}

QJsonObject AtmosSim::describe(const Song& song, int texture, int atBar) const {
    // The index must be valid, so callers ask only while a texture is set: -1 would be converted
    // to a huge unsigned index.
    const Texture& t = kTextures[static_cast<std::size_t>(texture)];
    // The fit leans a little with the song: the same seed, the same fits.
    Random rng = Random::derived(song.seed_, {0x61746du, static_cast<quint64>(texture)});
    // A draw of 8 gives a lean of 0.03, which turns a base fit of 0.82 into 0.85. The clamp keeps
    // the result from reaching 0 or 1.
    const double lean = (static_cast<double>(rng.below(11)) - 5.0) / 100.0;
    const double fit = std::round(std::clamp(t.fit + lean, 0.05, 0.99) * 100.0) / 100.0;
    return QJsonObject{{QStringLiteral("name"), QString::fromUtf8(t.name)},
                       {QStringLiteral("pack"), QString::fromUtf8(t.pack)},
                       {QStringLiteral("kind"), QString::fromLatin1(t.kind)},
                       {QStringLiteral("fit"), fit},
                       {QStringLiteral("at_bar"), atBar}};
}

// Returns the first section start strictly after the bar, which is the nearest one only if the
// plan is ordered by start. Without a later section it goes four bars ahead, held to the last bar
// but at least one bar on: in a 64-bar song, bar 62 gives 63 and bar 63 gives 64.
int AtmosSim::sectionAfter(const Song& song, int bar) const {
    for (const Song::Section& section : song.plan_) {
        if (section.start > bar) {
            return section.start;
        }
    }
    return std::min(bar + kSwapWithoutSection, std::max(song.songBars_ - 1, bar + 1));
}

ActionReply AtmosSim::on(const Song& song) {
    if (state_ != State::Off && state_ != State::Stopping) {
        QJsonObject body = describe(song, texture_, sinceBar_);
        body.insert(QStringLiteral("ok"), true);
        body.insert(QStringLiteral("unchanged"), true);
        return {200, body};
    }
    // Only a start from Off draws a texture. Coming from Stopping, texture_ still holds the one
    // fading out, and that one is brought back. The pick count is part of the derived seed, so
    // each new start has its own draw that can be repeated.
    if (state_ == State::Off) {
        Random rng = Random::derived(song.seed_, {0x6f6eu, static_cast<quint64>(picks_)});
        texture_ = rng.below(static_cast<int>(kTextures.size()));
        ++picks_;
    }
    state_ = State::Starting;
    next_ = -1;
    // Asked during bar 10, the texture starts at bar 11 and the fade-in is over at bar 12.
    sinceBar_ = song.bar() + 1;
    changeBar_ = sinceBar_ + kFadeInBars;
    QJsonObject body = describe(song, texture_, sinceBar_);
    body.insert(QStringLiteral("ok"), true);
    return {200, body};
}

ActionReply AtmosSim::next(const Song& song) {
    if (state_ == State::Off || state_ == State::Stopping) {
        return on(song);
    }
    // Repeated requests advance from the texture already queued, not from the one playing: with 2
    // playing, the first request queues 3 and the second 4. After the last entry the count wraps
    // to 0.
    const int after = next_ >= 0 ? next_ : texture_;
    next_ = (after + 1) % static_cast<int>(kTextures.size());
    ++picks_;
    // A swap that is already waiting keeps its bar, so asking again changes what arrives but not
    // when.
    const int lands = state_ == State::SwapPending ? changeBar_ : sectionAfter(song, song.bar());
    state_ = State::SwapPending;
    changeBar_ = lands;
    QJsonObject body = describe(song, next_, lands);
    body.insert(QStringLiteral("ok"), true);
    return {200, body};
}

ActionReply AtmosSim::off(const Song& song) {
    if (state_ == State::Off || state_ == State::Stopping) {
        return {200,
                QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("unchanged"), true}}};
    }
    const int from = song.bar() + 1;
    // texture_ stays set during the fade so that write() can still name it and onBarLine() can
    // file it under recent. Any queued swap is dropped. Asked during bar 10, the fade starts at 11
    // and ends at 13.
    state_ = State::Stopping;
    next_ = -1;
    changeBar_ = from + kFadeOutBars;
    return {200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("at_bar"), from}}};
}

// Makes at most one transition per call, once the bar has reached changeBar_. A swap due at bar 16
// becomes Swapping there and On at bar 17.
void AtmosSim::onBarLine(int bar) {
    if (state_ == State::Off || bar < changeBar_) {
        return;
    }
    switch (state_) {
    case State::Starting:
        state_ = State::On;
        break;
    case State::SwapPending:
        state_ = State::Swapping;
        changeBar_ = bar + kSwapBars;
        break;
    case State::Swapping:
        // The outgoing name must be stored before texture_ is overwritten. The list runs newest
        // first, keeps eight names and may hold the same name more than once.
        recent_.prepend(QString::fromUtf8(kTextures[static_cast<std::size_t>(texture_)].name));
        while (recent_.size() > kRecentKept) {
            recent_.removeLast();
        }
        texture_ = next_;
        next_ = -1;
        sinceBar_ = bar;
        state_ = State::On;
        break;
    case State::Stopping:
        recent_.prepend(QString::fromUtf8(kTextures[static_cast<std::size_t>(texture_)].name));
        while (recent_.size() > kRecentKept) {
            recent_.removeLast();
        }
        state_ = State::Off;
        texture_ = -1;
        break;
    case State::On:
    case State::Off:
        break;
    }
}

void AtmosSim::write(const Song& song, QJsonObject& snapshot) const {
    if (!supported_) {
        return;
    }
    if (state_ == State::Off) {
        snapshot.insert(QStringLiteral("atmos"), QJsonValue::Null);
        return;
    }
    QJsonObject block = describe(song, texture_, sinceBar_);
    // describe() is shared with the action replies, which announce a coming bar; the snapshot
    // reports the bar the texture has played since instead.
    block.remove(QStringLiteral("at_bar"));
    block.insert(QStringLiteral("since_bar"), sinceBar_);
    block.insert(QStringLiteral("state"), stateName(static_cast<int>(state_)));
    block.insert(QStringLiteral("gain_db"), kGainDb);
    if (state_ == State::SwapPending) {
        block.insert(QStringLiteral("pending_bar"), changeBar_);
    }
    // The next name is present while the swap waits and while it runs, whereas pending_bar is
    // written only during the wait.
    if (next_ >= 0) {
        block.insert(QStringLiteral("next_name"),
                     QString::fromUtf8(kTextures[static_cast<std::size_t>(next_)].name));
    }
    QJsonArray recent;
    for (const QString& name : recent_) {
        recent.append(name);
    }
    block.insert(QStringLiteral("recent"), recent);
    snapshot.insert(QStringLiteral("atmos"), block);
}

} // namespace enginesim

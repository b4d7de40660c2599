/*
 * Converts between QML's variants and the play model's types. Maps and lists coming in are read
 * key by key into structs, with defaults for what is absent; the model's functions work on those
 * structs, and their answers go back as maps, lists or plain values. Nothing is stored between
 * calls, so a view gets new texts only by calling again with new arguments.
 */
#include "play/view/PlayTexts.h"

#include "engine/model/LaneTables.h"
#include "engine/wire/AtmosWire.h"
#include "engine/wire/SongCoreRecords.h"
#include "play/model/AtmosFaces.h"
#include "play/model/KnobMath.h"
#include "play/model/PadFaces.h"
#include "play/model/RecordFaces.h"
#include "play/model/ShortcutNames.h"
#include "ui/Colors.h"

#include <QColor>
#include <cmath>

namespace play {

namespace {

// Undefined, null, text that is no number, NaN and infinity count as absent, so callers can tell a
// missing value from 0; a numeric text such as "3.5" is accepted.
std::optional<double> number(const QVariant& value) {
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (!value.isValid() || value.isNull() || !ok || !std::isfinite(n)) {
        return std::nullopt;
    }
    return n;
}

// Only undefined or null means no record. An empty map still gives one, with empty texts, no fit
// and the state "on".
std::optional<engine::AtmosWire> atmosFrom(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    engine::AtmosWire wire;
    wire.name = map.value(QStringLiteral("name")).toString();
    wire.pack = map.value(QStringLiteral("pack")).toString();
    wire.fit = number(map.value(QStringLiteral("fit")));
    wire.kind = map.value(QStringLiteral("kind")).toString();
    if (const auto since = number(map.value(QStringLiteral("sinceBar")))) {
        // The fraction is cut off: 12.9 becomes 12.
        wire.sinceBar = static_cast<qint64>(*since);
    }
    // The default applies only when the key is absent; a key present with a null value gives an
    // empty state.
    wire.state = map.value(QStringLiteral("state"), QStringLiteral("on")).toString();
    return wire;
}

} // namespace

PlayTexts::PlayTexts(QObject* parent)
    : QObject(parent) {}

QVariantList PlayTexts::knobs() {
    QVariantList out;
    // A knob without a step gets an invalid variant, which QML sees as undefined, KnobItem's mark
    // for a continuous knob. The format goes out as a number because KnobItem's property is an
    // int.
    for (const KnobEntry& entry : knobEntries()) {
        out.append(QVariantMap{
            {QStringLiteral("title"), entry.title},
            {QStringLiteral("engineName"), entry.engineName},
            {QStringLiteral("lower"), entry.lower},
            {QStringLiteral("upper"), entry.upper},
            {QStringLiteral("defaultValue"), entry.defaultValue},
            {QStringLiteral("step"), entry.step ? QVariant(*entry.step) : QVariant()},
            {QStringLiteral("format"), static_cast<int>(entry.format)},
            {QStringLiteral("tooltip"), knobTooltip(entry.title)},
        });
    }
    return out;
}

QVariantList PlayTexts::pads(const QVariantList& pads, const QStringList& keys) {
    QList<engine::Pad> list;
    for (const QVariant& item : pads) {
        const QVariantMap map = item.toMap();
        // Missing keys become 0 or empty text, and the entry is still added, so positions in the
        // list match the client's.
        list.append({map.value(QStringLiteral("id")).toLongLong(),
                     map.value(QStringLiteral("label")).toString(),
                     map.value(QStringLiteral("name")).toString()});
    }
    QVariantList out;
    for (const PadFace& face : padFaces(list, keys)) {
        out.append(QVariantMap{
            {QStringLiteral("id"), face.id},
            {QStringLiteral("label"), face.label},
            {QStringLiteral("key"), face.key},
            {QStringLiteral("detail"), face.detail},
            {QStringLiteral("color"), ui::color24(face.color)},
            {QStringLiteral("tooltip"), padTooltip(face.label, face.key, face.detail)},
        });
    }
    return out;
}

QString PlayTexts::recCaption(const QString& state, const QString& target, bool overdub) {
    // The last member is the song loop, which recTooltip fills; the caption has no such argument
    // and passes false.
    return play::recCaption(state, {target, overdub, false});
}

QString PlayTexts::recTooltip(const QString& state, const QString& target, bool overdub,
                              bool songLoop) {
    return play::recTooltip(state, {target, overdub, songLoop});
}

bool PlayTexts::recLit(const QString& state) {
    // The play:: prefix is needed wherever a method shares its name with a model function: without
    // it the name finds the member first, and this call would run itself without end.
    return play::recLit(state);
}

QVariantMap PlayTexts::recordField(const QVariantMap& map) {
    FieldState state;
    state.recState = map.value(QStringLiteral("recState"), QStringLiteral("idle")).toString();
    state.transport = map.value(QStringLiteral("transport"), QStringLiteral("stopped")).toString();
    // A missing or unusable loop leaves the field at FieldState's own default instead of setting
    // 0.
    if (const auto loop = number(map.value(QStringLiteral("loop")))) {
        state.loop = static_cast<qint64>(*loop);
    }
    state.songComplete = map.value(QStringLiteral("songComplete")).toBool();
    state.target = map.value(QStringLiteral("target")).toString();
    state.overdub = map.value(QStringLiteral("overdub")).toBool();
    state.passes = map.value(QStringLiteral("passes")).toLongLong();
    state.reviewing = map.value(QStringLiteral("reviewing")).toBool();
    state.held = map.value(QStringLiteral("held")).toBool();

    QVariantList items;
    for (const StatusItem& item : statusLine(state)) {
        items.append(QVariantMap{{QStringLiteral("key"), item.key},
                                 {QStringLiteral("text"), item.text},
                                 {QStringLiteral("color"), ui::color24(item.color, item.opacity)}});
    }
    // Indexed by the enum value from fieldKind, so the order must follow that enum, and a new kind
    // needs a name here or the read goes past the end. Armed is not among the kinds; it goes out
    // as its own flag.
    static const char* const kinds[] = {"counting", "recording", "status"};
    return {
        {QStringLiteral("kind"),
         QString::fromLatin1(kinds[static_cast<int>(fieldKind(state.recState))])},
        {QStringLiteral("header"), fieldHeader(state)},
        {QStringLiteral("pass"), fieldPassText(state)},
        {QStringLiteral("overdubPending"), fieldOverdubPending(state)},
        {QStringLiteral("armed"), state.recState == QLatin1String("armed")},
        {QStringLiteral("items"), items},
    };
}

QString PlayTexts::branchCardDetail(const QString& op, qint64 discards) {
    return play::branchCardDetail(op, discards);
}

QString PlayTexts::branchCardHint(const QString& op) {
    return play::branchCardHint(op);
}

QVariantMap PlayTexts::laneCaption(const QVariant& atmos, const QString& fallbackName,
                                   double rowH) {
    // Converted once for name, caption, pack and tooltip, so they describe the same record. The
    // tall flag and the short height depend on the row height alone.
    const std::optional<engine::AtmosWire> wire = atmosFrom(atmos);
    return {
        {QStringLiteral("name"), laneCaptionName(wire, fallbackName)},
        {QStringLiteral("caption"), laneCaptionLine(wire)},
        {QStringLiteral("pack"), wire ? wire->pack : QString()},
        {QStringLiteral("tooltip"), laneCaptionTooltip(wire, fallbackName)},
        {QStringLiteral("tall"), laneCaptionTall(rowH)},
        {QStringLiteral("shortHeight"), laneCaptionShortHeight(rowH)},
    };
}

QVariantMap PlayTexts::laneCaptionWidths(bool tall, double name, double caption, double pack,
                                         double room) {
    const LaneCaptionWidths widths = play::laneCaptionWidths(tall, name, caption, pack, room);
    return {
        {QStringLiteral("plate"), widths.plate},
        {QStringLiteral("name"), widths.name},
        {QStringLiteral("caption"), widths.caption},
        {QStringLiteral("pack"), widths.pack},
    };
}

QString PlayTexts::barsBadgeTooltip(qint64 bars) {
    return play::barsBadgeTooltip(bars);
}

QString PlayTexts::clearTooltip() {
    // The shortcut's name comes from the shortcuts functions rather than being written into the
    // text.
    return QStringLiteral("Clear the song and start again (hold, or %1)")
        .arg(shortcuts::commandBackspace());
}

QString PlayTexts::laneLabel(const QString& role) {
    return engine::laneLabel(role);
}

QString PlayTexts::undoPassTooltip() {
    return QStringLiteral("Undo the last overdub pass");
}

} // namespace play

/*
 * Holds the state the panel shows and turns it into values that views can bind to. The feature's
 * operations call the setters, which pass the field, the new value and its signal to
 * publishIfChanged; views then read the property again, through a ...Value method where the stored
 * type is an optional, an intent or a list of parse items. Those methods build a fresh variant on
 * each read, so changing a returned value leaves the stored state as it was.
 */
#include "summon/model/SummonConversation.h"

#include "engine/model/ChangeOnly.h"
#include "summon/model/IntentVariant.h"

namespace summon {

using engine::publishIfChanged;

SummonConversation::SummonConversation(QObject* parent)
    : QObject(parent) {}

void SummonConversation::setOpen(bool value) {
    publishIfChanged(this, open_, value, &SummonConversation::openChanged);
}

void SummonConversation::setMenuOpen(bool value) {
    publishIfChanged(this, menuOpen_, value, &SummonConversation::menuOpenChanged);
}

void SummonConversation::setSupported(bool value) {
    publishIfChanged(this, supported_, value, &SummonConversation::supportedChanged);
}

void SummonConversation::setServerIntent(const std::optional<engine::Intent>& value) {
    publishIfChanged(this, serverIntent_, value, &SummonConversation::serverIntentChanged);
}

void SummonConversation::setFieldFocused(bool value) {
    publishIfChanged(this, fieldFocused_, value, &SummonConversation::fieldFocusedChanged);
}

void SummonConversation::setParsing(bool value) {
    publishIfChanged(this, parsing_, value, &SummonConversation::parsingChanged);
}

void SummonConversation::setLastParsedText(const QString& value) {
    publishIfChanged(this, lastParsedText_, value, &SummonConversation::lastParsedTextChanged);
}

// The fields of one reading are published one by one, each with its own signal. A listener that
// combines them can run while some still belong to the reading before.
void SummonConversation::setUnderstood(const QList<engine::ParseItem>& value) {
    publishIfChanged(this, understood_, value, &SummonConversation::understoodChanged);
}

void SummonConversation::setUnsure(const QStringList& value) {
    publishIfChanged(this, unsure_, value, &SummonConversation::unsureChanged);
}

void SummonConversation::setIgnored(const QStringList& value) {
    publishIfChanged(this, ignored_, value, &SummonConversation::ignoredChanged);
}

// A missing note and an empty one are different values here, so clearing the note takes nullopt
// and not an empty string.
void SummonConversation::setParseNote(const std::optional<QString>& value) {
    publishIfChanged(this, parseNote_, value, &SummonConversation::parseNoteChanged);
}

void SummonConversation::setListening(bool value) {
    publishIfChanged(this, listening_, value, &SummonConversation::listeningChanged);
}

void SummonConversation::setTranscript(const QString& value) {
    publishIfChanged(this, transcript_, value, &SummonConversation::transcriptChanged);
}

void SummonConversation::setSpeechNote(const std::optional<QString>& value) {
    publishIfChanged(this, speechNote_, value, &SummonConversation::speechNoteChanged);
}

void SummonConversation::setSpokenPeaks(const QList<double>& value) {
    publishIfChanged(this, spokenPeaks_, value, &SummonConversation::spokenPeaksChanged);
}

// The start and the due time are set separately, so a listener to this signal may still see the
// earlier due time.
void SummonConversation::setPendingSince(std::optional<double> value) {
    publishIfChanged(this, pendingSince_, value, &SummonConversation::pendingSinceChanged);
}

void SummonConversation::setPendingDue(std::optional<double> value) {
    publishIfChanged(this, pendingDue_, value, &SummonConversation::pendingDueChanged);
}

// The new value is compared with the stored one, not with what readTransportStopped reports. When
// that reader is set, the getter returns its answer, so this setter then serves to announce a
// change rather than to decide what is read.
void SummonConversation::setTransportStopped(bool value) {
    publishIfChanged(this, transportStopped_, value, &SummonConversation::transportStoppedChanged);
}

void SummonConversation::setMock(bool value) {
    publishIfChanged(this, mock_, value, &SummonConversation::mockChanged);
}

QVariant SummonConversation::serverIntentValue() const {
    // Without an intent the property is an invalid variant, not an empty map, so a view can tell
    // "none yet" from an intent.
    return serverIntent_ ? QVariant(intentToVariant(*serverIntent_)) : QVariant();
}

QVariantList SummonConversation::understoodValue() const {
    return parseItemsToVariant(understood_);
}

QVariant SummonConversation::parseNoteValue() const {
    return optionalToVariant(parseNote_);
}

QVariant SummonConversation::speechNoteValue() const {
    return optionalToVariant(speechNote_);
}

QVariant SummonConversation::pendingSinceValue() const {
    return optionalToVariant(pendingSince_);
}

QVariant SummonConversation::pendingDueValue() const {
    return optionalToVariant(pendingDue_);
}

} // namespace summon

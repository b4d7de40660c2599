#pragma once

// What the SUMMON panel shows of its conversation with the engine and the
// player: whether the panel and its intent menu are open, whether the engine
// takes SUMMON and what intent it plays, the words read last and what the
// reading made of them, the speech input's state, a mid-song summon waiting
// for its bar, and whether the song is still fresh. The feature's operations
// change it; views read it and write only the prompt field's focus and the
// menu. Main thread only.

#include "engine/wire/IntentWire.h"
#include "engine/wire/SummonWire.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

namespace summon {

class SummonConversation final : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY menuOpenChanged)
    Q_PROPERTY(bool supported READ supported NOTIFY supportedChanged)
    Q_PROPERTY(QVariant serverIntent READ serverIntentValue NOTIFY serverIntentChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused WRITE setFieldFocused NOTIFY fieldFocusedChanged)
    Q_PROPERTY(bool parsing READ parsing NOTIFY parsingChanged)
    Q_PROPERTY(QString lastParsedText READ lastParsedText NOTIFY lastParsedTextChanged)
    Q_PROPERTY(QVariantList understood READ understoodValue NOTIFY understoodChanged)
    Q_PROPERTY(QStringList unsure READ unsure NOTIFY unsureChanged)
    Q_PROPERTY(QStringList ignored READ ignored NOTIFY ignoredChanged)
    Q_PROPERTY(QVariant parseNote READ parseNoteValue NOTIFY parseNoteChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
    Q_PROPERTY(QString transcript READ transcript NOTIFY transcriptChanged)
    Q_PROPERTY(QVariant speechNote READ speechNoteValue NOTIFY speechNoteChanged)
    Q_PROPERTY(QList<double> spokenPeaks READ spokenPeaks NOTIFY spokenPeaksChanged)
    Q_PROPERTY(QVariant pendingSince READ pendingSinceValue NOTIFY pendingSinceChanged)
    Q_PROPERTY(QVariant pendingDue READ pendingDueValue NOTIFY pendingDueChanged)
    // A fresh song: a summon sets the song's intent instead of landing on the
    // next bar.
    Q_PROPERTY(bool transportStopped READ transportStopped NOTIFY transportStoppedChanged)
    // The mock summon mode answers in the app ("MOCK SUMMON" badge).
    Q_PROPERTY(bool mock READ mock NOTIFY mockChanged)

public:
    explicit SummonConversation(QObject* parent);

    bool open() const { return open_; }
    bool menuOpen() const { return menuOpen_; }
    bool supported() const { return supported_; }
    const std::optional<engine::Intent>& serverIntent() const { return serverIntent_; }
    bool fieldFocused() const { return fieldFocused_; }
    bool parsing() const { return parsing_; }
    const QString& lastParsedText() const { return lastParsedText_; }
    const QList<engine::ParseItem>& understood() const { return understood_; }
    const QStringList& unsure() const { return unsure_; }
    const QStringList& ignored() const { return ignored_; }
    const std::optional<QString>& parseNote() const { return parseNote_; }
    bool listening() const { return listening_; }
    const QString& transcript() const { return transcript_; }
    const std::optional<QString>& speechNote() const { return speechNote_; }
    const QList<double>& spokenPeaks() const { return spokenPeaks_; }
    std::optional<double> pendingSince() const { return pendingSince_; }
    std::optional<double> pendingDue() const { return pendingDue_; }
    // Read afresh when asked (listening back has no signal); the stored value
    // is what was last announced.
    bool transportStopped() const {
        return readTransportStopped ? readTransportStopped() : transportStopped_;
    }
    bool mock() const { return mock_; }

    // Every setter stores and notifies only on a real change.
    void setOpen(bool open);
    void setMenuOpen(bool open);
    void setSupported(bool supported);
    void setServerIntent(const std::optional<engine::Intent>& intent);
    void setFieldFocused(bool focused);
    void setParsing(bool parsing);
    void setLastParsedText(const QString& text);
    void setUnderstood(const QList<engine::ParseItem>& items);
    void setUnsure(const QStringList& fields);
    void setIgnored(const QStringList& words);
    void setParseNote(const std::optional<QString>& note);
    void setListening(bool listening);
    void setTranscript(const QString& transcript);
    void setSpeechNote(const std::optional<QString>& note);
    void setSpokenPeaks(const QList<double>& peaks);
    void setPendingSince(std::optional<double> at);
    void setPendingDue(std::optional<double> at);
    void setTransportStopped(bool stopped);
    void setMock(bool mock);

    QVariant serverIntentValue() const;
    QVariantList understoodValue() const;
    QVariant parseNoteValue() const;
    QVariant speechNoteValue() const;
    QVariant pendingSinceValue() const;
    QVariant pendingDueValue() const;

    // How the song's freshness is read now; set by the feature.
    std::function<bool()> readTransportStopped;

signals:
    void openChanged();
    void menuOpenChanged();
    void supportedChanged();
    void serverIntentChanged();
    void fieldFocusedChanged();
    void parsingChanged();
    void lastParsedTextChanged();
    void understoodChanged();
    void unsureChanged();
    void ignoredChanged();
    void parseNoteChanged();
    void listeningChanged();
    void transcriptChanged();
    void speechNoteChanged();
    void spokenPeaksChanged();
    void pendingSinceChanged();
    void pendingDueChanged();
    void transportStoppedChanged();
    void mockChanged();

private:
    bool open_ = false;
    bool menuOpen_ = false;
    bool supported_ = false;
    std::optional<engine::Intent> serverIntent_;
    bool fieldFocused_ = false;
    bool parsing_ = false;
    QString lastParsedText_;
    QList<engine::ParseItem> understood_;
    QStringList unsure_;
    QStringList ignored_;
    std::optional<QString> parseNote_;
    bool listening_ = false;
    QString transcript_;
    std::optional<QString> speechNote_;
    QList<double> spokenPeaks_;
    std::optional<double> pendingSince_;
    std::optional<double> pendingDue_;
    bool transportStopped_ = false;
    bool mock_ = false;
};

} // namespace summon

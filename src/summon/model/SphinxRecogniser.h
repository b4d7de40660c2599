#pragma once

// The recogniser of this computer: PocketSphinx with its US English model,
// listening only for the words the SUMMON reader knows. Made and used on the
// speech worker's thread.

#include "summon/model/SpeechDevices.h"

#include <QString>
#include <memory>
#include <optional>

namespace summon {

class SphinxRecogniser final : public SpeechRecogniser {
public:
    ~SphinxRecogniser() override;
    SphinxRecogniser(const SphinxRecogniser&) = delete;
    SphinxRecogniser& operator=(const SphinxRecogniser&) = delete;

    // The folder of the English model (VELMORIN_SPEECH_MODEL overrides it).
    static QString modelFolder();
    // Why speech cannot be recognised here (the model is missing), or nothing.
    static std::optional<QString> missing();
    // Loads the model with the reader's words as its grammar; nothing when it
    // cannot.
    static std::unique_ptr<SphinxRecogniser> load();

    bool begin() override;
    bool feed(const qint16* samples, qsizetype count) override;
    QString hypothesis() override;
    QString end() override;

private:
    struct Decoder;
    explicit SphinxRecogniser(std::unique_ptr<Decoder> decoder);
    std::unique_ptr<Decoder> decoder_;
};

// Every speech recogniser this build makes: PocketSphinx when it was built
// with it, else none (the note says so).
SpeechRecogniserFactory systemRecogniserFactory();
std::optional<QString> systemRecogniserMissing();

} // namespace summon

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace engine {
class EngineClient;
} // namespace engine

namespace songmap {

class Review;

// Moving through the song by sections: where the transport's back and
// forward controls go (listening from a section start, back to the end, or a
// hint when the song has not got there), and what their help says.
class SectionMoves final : public QObject {
    Q_OBJECT

public:
    SectionMoves(Review& review, const engine::EngineClient& client);

    QList<qint64> sectionStarts() const;
    Q_INVOKABLE QString sectionName(qint64 bar) const;
    Q_INVOKABLE double sectionNavPosition() const;
    std::optional<qint64> previousSectionStart() const;
    std::optional<qint64> nextSectionStart() const;
    Q_INVOKABLE QVariant previousSectionStartValue() const;
    Q_INVOKABLE QVariant nextSectionStartValue() const;
    // The transport's back control: from the previous section start, or 0.
    void backSection();
    void forwardSection();
    QString backSectionHelp() const;
    QString forwardSectionHelp() const;

private:
    Review& review_;
    const engine::EngineClient& client_;
};

} // namespace songmap

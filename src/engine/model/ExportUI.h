#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace engine {

// Export progress as the transport, the export menu and the quit guard see
// it. Equal when every field is equal.
struct ExportUI {
    Q_GADGET
    Q_PROPERTY(State state MEMBER state)
    Q_PROPERTY(QVariant path READ pathValue)
    Q_PROPERTY(QVariant seconds READ secondsValue)
    Q_PROPERTY(QVariant error READ errorValue)
    Q_PROPERTY(QVariant startedAt READ startedAtValue)
    Q_PROPERTY(QStringList stems READ stemsList)
    Q_PROPERTY(QVariant folder READ folderValue)
    Q_PROPERTY(bool mock MEMBER mock)

public:
    enum class State { Idle, Rendering, Done, Failed };
    Q_ENUM(State)

    State state = State::Idle;
    std::optional<QString> path;
    std::optional<double> seconds;
    std::optional<QString> error;
    std::optional<double> startedAt;
    std::optional<QStringList> stems;
    std::optional<QString> folder;
    bool mock = false;

    bool operator==(const ExportUI&) const = default;

    // Absent values read as undefined in views.
    QVariant pathValue() const { return path ? QVariant(*path) : QVariant(); }
    QVariant secondsValue() const { return seconds ? QVariant(*seconds) : QVariant(); }
    QVariant errorValue() const { return error ? QVariant(*error) : QVariant(); }
    QVariant startedAtValue() const { return startedAt ? QVariant(*startedAt) : QVariant(); }
    QStringList stemsList() const { return stems.value_or(QStringList()); }
    QVariant folderValue() const { return folder ? QVariant(*folder) : QVariant(); }
};

// "idle", "rendering", "done", "failed"; any other text gives no state.
std::optional<ExportUI::State> exportStateFromText(const QString& text);

// The key that makes each export result announced once: "done:" and the
// path, "failed:" and the error (a missing one as empty text); nothing for
// idle and rendering.
std::optional<QString> exportToastKey(const ExportUI& exportState);

} // namespace engine

Q_DECLARE_METATYPE(engine::ExportUI)

#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace engine {

// A short notice over the main window. Identified by `id`; two toasts are
// equal when all six fields are.
struct Toast {
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString path READ pathText)
    Q_PROPERTY(bool hasPath READ hasPath)
    Q_PROPERTY(bool folder MEMBER folder)

public:
    enum class Kind { Exported, Failed, Notice };
    Q_ENUM(Kind)

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::Notice;
    QString title;
    QString detail;
    std::optional<QString> path;
    bool folder = false;

    QString pathText() const { return path.value_or(QString()); }
    bool hasPath() const { return path.has_value(); }

    bool operator==(const Toast&) const = default;
};

} // namespace engine

Q_DECLARE_METATYPE(engine::Toast)

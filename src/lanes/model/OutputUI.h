#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace lanes {

// The output device as the OUTPUT block shows it: what the engine can use
// and plays through, the system's default and the user's pin. Equal when
// every field is equal.
struct OutputUI {
    Q_GADGET
    Q_PROPERTY(QStringList devices MEMBER devices)
    Q_PROPERTY(QVariant device READ deviceValue)
    Q_PROPERTY(QVariant systemDefault READ systemDefaultValue)
    Q_PROPERTY(QVariant pinned READ pinnedValue)
    Q_PROPERTY(bool supported MEMBER supported)

public:
    QStringList devices;           // as the engine names them
    std::optional<QString> device; // the engine plays through it now
    std::optional<QString> systemDefault;
    std::optional<QString> pinned; // none: follow the system default
    bool supported = false;        // the engine can follow the default

    bool operator==(const OutputUI&) const = default;

    QVariant deviceValue() const { return device ? QVariant(*device) : QVariant(); }
    QVariant systemDefaultValue() const {
        return systemDefault ? QVariant(*systemDefault) : QVariant();
    }
    QVariant pinnedValue() const { return pinned ? QVariant(*pinned) : QVariant(); }
};

} // namespace lanes

Q_DECLARE_METATYPE(lanes::OutputUI)

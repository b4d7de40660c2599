#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace app {

// Reaches the engine client and its feature objects by the names of their
// properties and operations, so that the shell routes a key or a window
// event to an operation as soon as its subsystem provides it and does
// nothing while it does not.

// The value at a dotted path of properties ("review.active",
// "library.welcome"); a step may be a QObject or a gadget value. Invalid when
// any step is missing.
QVariant readPath(const QObject* root, const QString& path);

// A pending optional value: present, not null and, for texts and lists,
// not empty.
bool isPresent(const QVariant& value);

// Calls the named operation when the object has one taking these arguments;
// false when it has none.
bool invokeIfPresent(QObject* object, const char* method);
bool invokeIfPresent(QObject* object, const char* method, const QVariant& argument);

// Writes a property when the object has it (its setter tells observers).
bool writeIfPresent(QObject* object, const char* property, const QVariant& value);

} // namespace app

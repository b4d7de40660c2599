/*
 * Reads, writes and calls members of QObjects by name through Qt's meta-object system, so callers
 * need not know the concrete types. readPath feeds the result of each readStep into the next,
 * carried in a QVariant so that objects and gadget values can follow one another. The invoking
 * functions find a method with findMethod and run it directly on the caller's thread. A missing
 * name gives an invalid value or false.
 */
#include "app/shell/ClientAccess.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace app {

namespace {

// For an object, a declared property wins over a dynamic one, and a feature of that name is tried
// last.
QVariant readStep(const QVariant& from, const QString& name) {
    const QByteArray key = name.toUtf8();
    if (from.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject* object = from.value<QObject*>();
        if (object == nullptr) {
            return {};
        }
        const int index = object->metaObject()->indexOfProperty(key.constData());
        if (index >= 0) {
            return object->metaObject()->property(index).read(object);
        }
        if (const QVariant dynamic = object->property(key.constData()); dynamic.isValid()) {
            return dynamic;
        }
        // Feature objects hang off the client by name: client.feature("summon").
        QObject* feature = nullptr;
        // Looked up first because invokeMethod logs a warning when the method does not exist.
        if (object->metaObject()->indexOfMethod("feature(QString)") >= 0 &&
            QMetaObject::invokeMethod(const_cast<QObject*>(object), "feature", Qt::DirectConnection,
                                      Q_RETURN_ARG(QObject*, feature), Q_ARG(QString, name)) &&
            feature != nullptr) {
            return QVariant::fromValue(feature);
        }
        return {};
    }
    // Only gadget types have a meta-object here; a plain value such as a text ends the path.
    const QMetaObject* gadget = from.metaType().metaObject();
    if (gadget == nullptr) {
        return {};
    }
    const int index = gadget->indexOfProperty(key.constData());
    return index < 0 ? QVariant() : gadget->property(index).readOnGadget(from.constData());
}

// Matches the name and the number of arguments, not their types, and passes over signals. The
// search runs backwards because a derived class's methods come after its base's, so the most
// derived one is found.
int findMethod(const QObject* object, const char* method, int argumentCount) {
    const QMetaObject* meta = object->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() == method && m.parameterCount() == argumentCount &&
            (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot)) {
            return i;
        }
    }
    return -1;
}

} // namespace

QVariant readPath(const QObject* root, const QString& path) {
    if (root == nullptr) {
        return {};
    }
    QVariant current = QVariant::fromValue(const_cast<QObject*>(root));
    for (const QString& step : path.split(QLatin1Char('.'))) {
        current = readStep(current, step);
        if (!current.isValid()) {
            return {};
        }
    }
    return current;
}

bool isPresent(const QVariant& value) {
    // Only missing, null and empty values are ruled out: false and 0 count as present.
    if (!value.isValid() || value.isNull()) {
        return false;
    }
    if (value.metaType() == QMetaType::fromType<QString>()) {
        return !value.toString().isEmpty();
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        return !value.toList().isEmpty();
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        return !value.toMap().isEmpty();
    }
    return true;
}

bool invokeIfPresent(QObject* object, const char* method) {
    if (object == nullptr) {
        return false;
    }
    const int index = findMethod(object, method, 0);
    // The result says whether the call was made, not what the method returned.
    return index >= 0 && object->metaObject()->method(index).invoke(object, Qt::DirectConnection);
}

bool invokeIfPresent(QObject* object, const char* method, const QVariant& argument) {
    if (object == nullptr) {
        return false;
    }
    const int index = findMethod(object, method, 1);
    if (index < 0) {
        return false;
    }
    const QMetaMethod m = object->metaObject()->method(index);
    QVariant converted = argument;
    // The argument must have the parameter's exact type, as the call gets only a pointer to it: a
    // text "12" for an int parameter is turned into 12 first. If it cannot be converted, nothing
    // is called.
    if (!converted.convert(m.parameterMetaType(0))) {
        return false;
    }
    return m.invoke(object, Qt::DirectConnection,
                    QGenericArgument(m.parameterMetaType(0).name(), converted.constData()));
}

bool writeIfPresent(QObject* object, const char* property, const QVariant& value) {
    if (object == nullptr) {
        return false;
    }
    const int index = object->metaObject()->indexOfProperty(property);
    // Also false when the property is read-only or the value cannot be converted to its type.
    return index >= 0 && object->metaObject()->property(index).write(object, value);
}

} // namespace app

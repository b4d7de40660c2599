#include "app/help/HelpWindow.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VelmorinPlugin)

int main(int argc, char* argv[]) {
    app::prepareHelpWindow(); // the help scheme and the web engine, before the application
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("quillfen"));
    QGuiApplication::setApplicationName(QStringLiteral("Velmorin"));

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmorin/qml/Main.qml")));
    return QGuiApplication::exec();
}

/*
 * Joins one engine client to the link, play actions and export, and passes calls between them. The
 * constructor installs a sender in the client, so the client's actions go out through the link's
 * EngineActions. start connects the application's quit before it starts the link, and at quit the
 * client's own last steps run before the link's.
 */
#include "engine/link/ClientLink.h"

#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QPointer>

namespace engine {

namespace {

// Null tells the caller that the bytes were no snapshot; a decoded one is moved into shared,
// read-only ownership.
std::shared_ptr<const Snapshot> decodeForStream(const QByteArray& bytes) {
    auto snapshot = decodeSnapshot(bytes);
    if (!snapshot) {
        return nullptr;
    }
    return std::make_shared<const Snapshot>(std::move(*snapshot));
}

// The client's senders are the link's.
class LinkActionSender final : public ActionSender {
public:
    explicit LinkActionSender(EngineActions& actions)
        : actions_(&actions) {}

    void act(const QString& name, const QJsonValue& value) override {
        if (actions_) {
            actions_->act(name, value);
        }
    }
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)> done) override {
        // Once the link's actions are gone the call is dropped and `done` is not called.
        if (actions_) {
            actions_->actWithReply(name, value, std::move(done));
        }
    }
    void actWithReplyWithin(const QString& name, const QJsonValue& value, double timeoutSeconds,
                            std::function<void(int, const QString&)> done) override {
        if (actions_) {
            actions_->actWithReplyWithin(name, value, timeoutSeconds, std::move(done));
        }
    }
    bool actWithTimeout(const QString& name, const QJsonValue& value,
                        double timeoutSeconds) override {
        return actions_ && actions_->actWithTimeout(name, value, timeoutSeconds);
    }

private:
    // The client owns this sender and may outlive the link, so the pointer must clear itself.
    QPointer<EngineActions> actions_;
};

} // namespace

bool storedQuitEngineWithApp() {
    return platform::storedBool(platform::userDefault(platform::keys::quitEngine)).value_or(true);
}

// link_ must be made before export_, which takes its actions; the order of the members in the
// class decides this.
ClientLink::ClientLink(EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client)
    , link_(new EngineLink(client, client.timeBase(), &decodeForStream, this))
    , play_(new PlayActions(client, this))
    , export_(new ExportActions(client, link_->actions(), this)) {
    link_->setQuitEngineWithApp(&storedQuitEngineWithApp);
    // The guarded pointer keeps a late action from reaching a client that has been destroyed.
    link_->actions().setKeepMotion([client = QPointer(&client)](double seconds) {
        if (client) {
            client->keepMotion(seconds);
        }
    });
    client.setActionSender(std::make_unique<LinkActionSender>(link_->actions()));
}

ClientLink::~ClientLink() = default;

void ClientLink::setQuitEngineWithApp(std::function<bool()> preference) {
    link_->setQuitEngineWithApp(std::move(preference));
}

void ClientLink::start() {
    // Keeps a second call from connecting the quit again and from emitting started twice.
    if (link_->started()) {
        return;
    }
    // The application's will-terminate: shut the engine down as preferred.
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &ClientLink::handleWillTerminate);
    }
    link_->start();
    emit started();
}

void ClientLink::handleWillTerminate() {
    // The client's steps are skipped once the link is quitting, so they don't run again on a later
    // call; the link is told either way.
    if (!link_->quitting()) {
        client_.runWillTerminate();
    }
    link_->handleWillTerminate();
}

QVariant ClientLink::shownLoopBars() const {
    const auto bars = play_->shownLoopBars();
    // An invalid variant stands for no loop bars.
    return bars ? QVariant::fromValue(*bars) : QVariant();
}

void ClientLink::reveal(const QVariant& path, bool folder) {
    std::optional<QString> text;
    // An invalid, null or empty path is passed on as no path at all.
    if (path.isValid() && !path.isNull() && !path.toString().isEmpty()) {
        text = path.toString();
    }
    export_->reveal(text, folder);
}

} // namespace engine

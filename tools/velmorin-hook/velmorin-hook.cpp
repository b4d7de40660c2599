// velmorin-hook: posts one test hook to a running Velmorin (started with its
// test hooks switched on) over the session bus, and says whether it arrived.
//
//   velmorin-hook key.1
//   velmorin-hook --tag ci7 track.gain 2600
//
// Exit status: 0 delivered, 1 no Velmorin with those hooks is running,
// 2 that Velmorin has no such hook, 3 no session bus or another failure,
// 64 wrong use.

#include "platform/HookBus.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// main returns these numbers as the process's exit status, so changing one changes what a calling
// script sees, and the list at the top of the file has to change with it.
constexpr int delivered = 0;
constexpr int noListener = 1;
constexpr int unknownHook = 2;
constexpr int failed = 3;
constexpr int usage = 64;

// Returns the status it was given, so a caller can print the reason and leave main in a single
// return statement. The text goes to stderr, which leaves stdout empty on failure.
int fail(int status, const QString& message) {
    QTextStream(stderr) << "velmorin-hook: " << message << '\n';
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmorin-hook"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Posts one test hook to a running Velmorin whose test hooks are on "
                       "(user default VelmorinTestHooks, or VELMORIN_TEST_HOOKS=1)."));
    parser.addHelpOption();
    const QCommandLineOption tagOption(
        QStringLiteral("tag"),
        QStringLiteral("The tag the application runs under (its VELMORIN_HOOK_TAG); "
                       "default: this shell's VELMORIN_HOOK_TAG."),
        QStringLiteral("TAG"));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout"), QStringLiteral("How long to wait for the application (ms)."),
        QStringLiteral("MS"), QStringLiteral("5000"));
    parser.addOption(tagOption);
    parser.addOption(timeoutOption);
    parser.addPositionalArgument(QStringLiteral("hook"),
                                 QStringLiteral("The hook's path, for example key.1 or "
                                                "knob.energy.up, or its whole name."));
    parser.addPositionalArgument(QStringLiteral("N"),
                                 QStringLiteral("The hook's state, a whole number (default 0)."),
                                 QStringLiteral("[N]"));
    // A negative state after the hook is a state, not an option.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // On --help or an option it does not know, process() ends the program itself, so the code
    // below runs only with options that parsed.
    parser.process(application);

    const QStringList args = parser.positionalArguments();
    // Options have to come before the hook: "key.1 --tag ci7" yields three positional arguments
    // and ends here with status 64.
    if (args.isEmpty() || args.size() > 2) {
        return fail(usage, QStringLiteral("give one hook and at most one state; see --help"));
    }
    qint64 state = 0;
    if (args.size() == 2) {
        bool ok = false;
        // Text such as "1.5", or a number too large for 64 bits, clears ok and is refused rather
        // than posted as 0.
        state = args.at(1).toLongLong(&ok);
        if (!ok) {
            return fail(
                usage,
                QStringLiteral("the state must be a whole number, not \"%1\"").arg(args.at(1)));
        }
    }
    bool timeoutOk = false;
    // The default "5000" is text as well and takes the same path as a value given by the user.
    const int timeout = parser.value(timeoutOption).toInt(&timeoutOk);
    if (!timeoutOk || timeout <= 0) {
        return fail(usage, QStringLiteral("--timeout takes a positive number of milliseconds"));
    }

    // The test is isSet, not whether the value is empty, so an explicit --tag with an empty value
    // still overrides the environment.
    const QString tag = parser.isSet(tagOption) ? platform::hookTag(parser.value(tagOption))
                                                : platform::hookTagFromEnvironment();
    const QString hook = args.at(0);
    // A hook that already starts with hookHead is used unchanged; a short path such as key.1 is
    // combined with the tag first.
    const QString name = hook.startsWith(QLatin1String(platform::hookHead))
                             ? hook
                             : platform::hookNameFor(tag, hook);
    // The service comes from the tag even when a whole hook name was given, so the tag alone
    // decides which service is addressed.
    const QString service = platform::hookServiceName(tag);

    QString message;
    switch (platform::postHook(service, name, state, timeout, &message)) {
    case platform::HookPostResult::Delivered:
        return delivered;
    case platform::HookPostResult::Unknown:
        return fail(unknownHook, QStringLiteral("no hook named %1").arg(name));
    case platform::HookPostResult::NoListener:
        return fail(
            noListener,
            tag.isEmpty()
                ? QStringLiteral("no Velmorin with test hooks is running")
                : QStringLiteral("no Velmorin with test hooks runs under the tag %1").arg(tag));
    case platform::HookPostResult::NoBus:
        return fail(failed, QStringLiteral("no session bus (DBUS_SESSION_BUS_ADDRESS)"));
    case platform::HookPostResult::Failed:
        break;
    }
    // Only the Failed case breaks out of the switch to here. The fixed text stands in when
    // postHook left message empty.
    return fail(failed, message.isEmpty() ? QStringLiteral("the post failed") : message);
}

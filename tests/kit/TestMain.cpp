// The main of every test program: runs one registered test class in the
// application object it asks for, or each class in a process of its own.

#include "ChildProcesses.h"
#include "TestClass.h"

#include <QCoreApplication>
#include <QGuiApplication>
#ifdef VELMORIN_TEST_WIDGETS
#include <QApplication>
#endif
#include <cstdio>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; runAll hands it to posix_spawn so that each child
// gets the same environment.
extern char** environ;

namespace kit {
namespace {

// The list lives inside the function because registration runs from static initialisers in other
// source files, whose order across files is not fixed. The first call builds it, whichever file
// comes first.
std::vector<TestClass>& registry() {
    static std::vector<TestClass> classes;
    return classes;
}

// The result points into the registry's vector, so it holds only until the next registration. Of
// two classes with one name, the first registered wins.
const TestClass* find(const char* name) {
    for (const TestClass& test : registry()) {
        if (std::strcmp(test.name, name) == 0) {
            return &test;
        }
    }
    return nullptr;
}

int runOne(const TestClass& test, int argc, char** argv) {
    test.prepare();
    // The application object keeps references to argc and argv. Both outlive it here, since locals
    // are destroyed before the caller's array goes.
    std::unique_ptr<QCoreApplication> app;
    if (test.app == App::Widgets) {
#ifdef VELMORIN_TEST_WIDGETS
        app = std::make_unique<QApplication>(argc, argv);
#else
        std::fprintf(stderr, "%s: this build has no widget application\n", test.name);
        return 1;
#endif
    } else if (test.app == App::Gui) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    app->setAttribute(Qt::AA_Use96Dpi, true);
    QTest::setMainSourcePath(test.file);
    endChildProcessesOnCrash();
    // The result is kept so that leftover children are ended while the application object still
    // exists.
    const int result = test.run(argc, argv);
    // An engine a failed test left behind ends here.
    endChildProcesses();
    return result;
}

// Each class in a child process: every class gets the fresh application
// object (and attributes) it would get alone.
int runAll(int argc, char** argv) {
    int failed = 0;
    for (const TestClass& test : registry()) {
        // The name goes in front of the options: "prog -v2" becomes "prog tst_keytexts -v2". That
        // name sends the child's main to the single-class branch, so it does not start all classes
        // again.
        std::vector<char*> args{argv[0], const_cast<char*>(test.name)};
        for (int i = 1; i < argc; ++i) {
            args.push_back(argv[i]);
        }
        args.push_back(nullptr);
        pid_t child = 0;
        // Starts the running binary itself, whatever argv[0] or the working directory says. A
        // failed start counts as a failed class and the rest still run.
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) {
            std::fprintf(stderr, "%s: cannot start %s\n", argv[0], test.name);
            ++failed;
            continue;
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
        }
        // A child killed by a signal has no exit code, so it is tested first and counts as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s: %s failed\n", argv[0], test.name);
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

void usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--classes | CLASS] [QtTest options]\nclasses:", program);
    for (const TestClass& test : registry()) {
        std::fprintf(stderr, " %s", test.name);
    }
    std::fprintf(stderr, "\n");
}

} // namespace

bool registerTestClass(const TestClass& test) {
    registry().push_back(test);
    return true;
}

} // namespace kit

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--classes") == 0) {
        for (const kit::TestClass& test : kit::registry()) {
            std::printf("%s\n", test.name);
        }
        return 0;
    }
    // A leading dash means an option, not a class: "prog -v2" falls through and runs all classes
    // with -v2.
    if (argc > 1 && argv[1][0] != '-') {
        const kit::TestClass* test = kit::find(argv[1]);
        if (test == nullptr) {
            std::fprintf(stderr, "%s: no test class named %s\n", argv[0], argv[1]);
            kit::usage(argv[0]);
            return 2;
        }
        // The class's own arguments: the program, then what followed the name.
        std::vector<char*> args{argv[0]};
        for (int i = 2; i < argc; ++i) {
            args.push_back(argv[i]);
        }
        args.push_back(nullptr);
        // The closing null is not counted: "prog tst_keytexts -v2" gives three entries and an argc
        // of 2.
        return kit::runOne(*test, static_cast<int>(args.size()) - 1, args.data());
    }
    // Reached only without a class name; a help option after one goes to QtTest.
    if (argc > 1 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "-help") == 0 ||
                     std::strcmp(argv[1], "--help") == 0)) {
        kit::usage(argv[0]);
        return 0;
    }
    return kit::runAll(argc, argv);
}

#pragma once

// Registers a QtTest class with the test program of its folder. Each test
// folder builds one program; its main (TestMain.cpp) runs the class named on
// the command line, or every class in turn when none is named:
//
//     tests_play tst_keytexts [QtTest options]
//
// In a test file, instead of QTEST_MAIN / QTEST_GUILESS_MAIN:
//
//     VELMORIN_TEST(tst_keytexts, TestKeyTexts, Core)
//
// The first argument is the class's name on the command line and in CTest,
// the last the application object the class runs in: Core (QCoreApplication)
// or Gui (QGuiApplication), or Widgets (QApplication: views that show Qt's
// widget file dialog). A class with a static initMain() has it called
// before the application object is made, as QTEST_MAIN does (application
// attributes, environment the web engine reads).

#include <QTest>

namespace kit {

enum class App { Core, Gui, Widgets };

struct TestClass {
    const char* name = nullptr;
    App app = App::Core;
    const char* file = nullptr; // the source file, for QFINDTESTDATA
    void (*prepare)() = nullptr;
    int (*run)(int argc, char** argv) = nullptr;
};

// Adds the class to the program's list; returns true so that a static
// initialiser can call it.
bool registerTestClass(const TestClass& test);

// A column of the current data row, read where an expression needs it.
template <typename T> T fetched(const char* name) {
    return *static_cast<T*>(QTest::qData(name, qMetaTypeId<T>()));
}

template <class T> void prepareTestClass() {
    if constexpr (requires { T::initMain(); }) {
        T::initMain();
    }
}

template <class T> int runTestClass(int argc, char** argv) {
    T test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace kit

#define VELMORIN_TEST(name, Class, app)                                                            \
    namespace {                                                                                    \
    [[maybe_unused]] const bool velmorinRegistered_##name =                                        \
        ::kit::registerTestClass({#name, ::kit::App::app, __FILE__,                                \
                                  &::kit::prepareTestClass<Class>, &::kit::runTestClass<Class>});  \
    }

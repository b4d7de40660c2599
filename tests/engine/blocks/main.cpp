// Runs every block record test class in turn; fails when any of them fails.

#include <QCoreApplication>

int runRecordingBlockTests(int argc, char** argv);
int runSongBlockTests(int argc, char** argv);
int runIntentBlockTests(int argc, char** argv);
int runLibraryBlockTests(int argc, char** argv);
int runSnapshotBlockTests(int argc, char** argv);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const auto run : {runRecordingBlockTests, runSongBlockTests, runIntentBlockTests,
                           runLibraryBlockTests, runSnapshotBlockTests}) {
        failures += run(argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

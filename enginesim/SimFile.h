#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace enginesim {

// One file of the simulated library, with the labels the engine reports for it. The fields
// after `usable` give the richer labels of the large invented library; their defaults are
// what the small invented folders and real folders report.
struct SimFile {
    int id = 0;
    int rootId = 0;
    QString name;
    QString path;
    QString pack;
    QString role; // empty: the engine has no role for it
    QString roleSrc;
    std::optional<double> bpm;
    std::optional<QString> key;
    std::optional<int> bars;
    double duration = 0;
    bool usable = false;

    double roleConf = 0.8;
    std::optional<QString> bpmSrc; // absent: the role's source
    std::optional<double> bpmConf;
    std::optional<QString> keySrc; // absent: the role's source
    std::optional<double> keyConf;
    std::optional<QString> reason;
    bool missing = false;
    // Sources of the evidence items; absent: one item from the role's source.
    std::optional<QStringList> evidence;
    bool heard = false; // analysis heard its tempo and key
};

} // namespace enginesim

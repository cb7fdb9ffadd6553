#pragma once

#include "standalonelib/RunMode.h"

#include <QObject>

class DBManager;
class Exporter;
class Importer;

/// A run without a window: renders every image of its input with every preset of its folder into its output folder,
/// and ends as failed when anything failed or a file ended early.
class BulkRun : public QObject, public RunMode {
    Q_OBJECT

public:
    /// `argument` is what follows "-bulk=". Everything given outlives the run.
    BulkRun(QString argument, Importer& importer, Exporter& exporter, const DBManager& library, RunControl& control);

    void Run() override;

private:
    const QString m_argument;
    Importer& m_importer;
    Exporter& m_exporter;
    const DBManager& m_library;
    RunControl& m_control;
};

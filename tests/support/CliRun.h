#pragma once

#include "TestPaths.h"

#include <QProcess>
#include <QStringList>

// cadrelle-cli run as a real process, as a user's script runs it: its exit code and both outputs.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines() const { return out.split('\n', Qt::SkipEmptyParts); }
};

inline CliRun runCadrelleCli(const QStringList &args)
{
    QProcess p;
    p.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli", args);
    CliRun run;
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

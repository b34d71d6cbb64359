/*
 * Runs the built cadrelle-cli binary as a child process with a chosen environment and collects its
 * exit status, elapsed time and output. fileHash and demoPrice build the inputs and expectations
 * that CLI tests compare. The helpers keep no state between calls.
 */
#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs cadrelle-cli as a real process.
struct CliRun {
    int status = -1;     // exit status; -1 when it did not end in time or crashed
    qint64 elapsed = 0;  // ms
    QString out;
    QString err;
};

inline QString cliPath()
{
    return QString(CADRELLE_BINARY_DIR) + QStringLiteral("/tools/cli/cadrelle-cli");
}

inline CliRun runCli(const QStringList &args, int timeout = 120000,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    p.start(cliPath(), args);
    CliRun run;
    // On a timeout the process is killed and reaped. A crash also leaves status -1, because only a
    // normal exit copies the exit code.
    if (!p.waitForFinished(timeout)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        run.status = p.exitCode();
    }
    run.elapsed = clock.elapsed();
    // Read after the process has ended, so whatever was buffered is returned even after a kill.
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which never equals a 32-byte SHA-256 result.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The price request of the demonstration database that prices with every favourite carrier.
inline QStringList demoPrice(const QString &database, const QStringList &changes = {})
{
    QStringList args{"price",     database, "--site",     "1",     "--carrier",    "all",    "--from-cp",
                     "69800",     "--from-country",       "France", "--to-cp",     "75011",  "--to-city",
                     "Paris",     "--to-country",         "France", "--weight",    "155,3",  "--parcels",
                     "2",         "--floor",              "2.4",    "--cod",       "750"};
    // Changes come as option/value pairs. A known option has its value replaced, an unknown one is
    // appended, and an odd last item is ignored. For example, {"--weight", "10", "--x", "y"} sets
    // the weight to 10 and adds "--x y" at the end.
    for (int i = 0; i + 1 < changes.size(); i += 2) {
        const qsizetype at = args.indexOf(changes.at(i));
        if (at >= 0)
            args[at + 1] = changes.at(i + 1);
        else
            args << changes.at(i) << changes.at(i + 1);
    }
    return args;
}

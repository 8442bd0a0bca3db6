/*
 * Runs the radio simulator as a child process for one session and points one COM port number at
 * the pseudo-terminal it opens. Start copies a start image into a temporary folder, launches the
 * simulator on it and reads the device path from its first output line. It then installs a
 * process-wide port map holding only that port, keeping the old map. Stop undoes this in reverse
 * order: the old map goes back, the process ends and the folder is removed.
 */
#include "app/gui/cmcDemoRadio.h"

#include <sys/prctl.h>

#include <csignal>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "sheet/qt/cmcQtText.h"

namespace {

const char kMapKey[] = "Demo";
const char kMemoryName[] = "demo.rcf";

}  // namespace

cmcDemoRadio::cmcDemoRadio() = default;

cmcDemoRadio::~cmcDemoRadio() {
    Stop();
}

bool cmcDemoRadio::Running() const {
    return m_sim && m_sim->state() != QProcess::NotRunning;
}

QString cmcDemoRadio::MemoryFile() const {
    return m_folder ? m_folder->filePath(QString::fromLatin1(kMemoryName)) : QString();
}

bool cmcDemoRadio::Start(const QString& simPath, int32_t port, const QString& startImage,
                         const QStringList& options) {
    // Stopping first means a second Start restores the earlier map before it builds a new one.
    Stop();
    if (port < cmcPortMap::kFirstPort || port > cmcPortMap::kLastPort) {
        return false;
    }
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        m_folder.reset();
        return false;
    }
    if (!startImage.isEmpty()) {
        // A missing start image only leaves the simulator's blank memory.
        QFile::copy(startImage, MemoryFile());
    }
    m_sim = std::make_unique<QProcess>();
    m_sim->setProgram(simPath);
    m_sim->setArguments(QStringList{QStringLiteral("--memory"), MemoryFile()} + options);
    m_sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator must not outlive a program that ends without cleaning up.
    m_sim->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_sim->start();
    // On failure, Stop runs while m_port is still 0, so the port map is left as it was.
    if (!m_sim->waitForStarted(kWaitMs) || !ReadDevicePath()) {
        Stop();
        return false;
    }
    const std::string name = "COM" + std::to_string(port);
    m_ports.WriteString(std::string(kMapKey) + "\\Ports", name, cmcQtText::ToPath(m_device));
    // m_port is set last, because Stop restores m_previous only when m_port is nonzero.
    m_previous = cmcPortMap::Process();
    cmcPortMap::SetProcess(cmcPortMap(&m_ports, kMapKey));
    m_port = port;
    return true;
}

bool cmcDemoRadio::ReadDevicePath() {
    // The simulator names its pseudo-terminal on its first line.
    QDeadlineTimer deadline(kWaitMs);
    // One deadline spans all the waits, so the whole read takes at most kWaitMs (5000 ms), however
    // the output arrives in pieces.
    while (!m_sim->canReadLine()) {
        if (deadline.hasExpired() ||
            !m_sim->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
    }
    m_device = QString::fromLocal8Bit(m_sim->readLine()).trimmed();
    return !m_device.isEmpty();
}

void cmcDemoRadio::Stop() {
    if (m_port != 0) {
        cmcPortMap::SetProcess(m_previous);
        m_port = 0;
    }
    if (Running()) {
        m_sim->terminate();
        // The simulator is asked to terminate first; it is killed when it has not ended within
        // kWaitMs.
        if (!m_sim->waitForFinished(kWaitMs)) {
            m_sim->kill();
            m_sim->waitForFinished();
        }
    }
    // The process object goes before the folder, so the memory file is removed only after the
    // simulator is gone.
    m_sim.reset();
    m_device.clear();
    m_folder.reset();
}

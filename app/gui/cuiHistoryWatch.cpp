/*
 * Watches the history index file and the nearest existing folder on the way to the history folder,
 * using a QFileSystemWatcher. On each notice it first re-arms the watch and then calls the
 * callback, so a change made while the callback reads is still noticed.
 */
#include "app/gui/cuiHistoryWatch.h"

#include <QFileInfo>

cuiHistoryWatch::cuiHistoryWatch(QString folder, QString index, std::function<void()> changed,
                                 QObject* parent)
    : QObject(parent),
      m_folder(std::move(folder)),
      m_index(std::move(index)),
      m_changed(std::move(changed)) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &cuiHistoryWatch::Changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &cuiHistoryWatch::Changed);
    Arm();
}

void cuiHistoryWatch::Arm() {
    QStringList wanted;
    if (QFileInfo::exists(m_index)) {
        wanted << m_index;
    }
    // With a folder a/b/c where only a exists, a is watched; once b is made, the notice from a
    // re-arms the watch and moves it to a/b.
    wanted << NearestExisting(m_folder);
    // A file replaced or removed drops out of the watcher by itself; what is
    // still watched and still wanted stays, so no notice is lost to a
    // remove-and-add.
    QStringList stale = m_watcher.files() + m_watcher.directories();
    for (const QString& path : wanted) {
        stale.removeAll(path);
    }
    if (!stale.isEmpty()) {
        m_watcher.removePaths(stale);
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString& path : wanted) {
        if (!path.isEmpty() && !watched.contains(path)) {
            m_watcher.addPath(path);
        }
    }
}

void cuiHistoryWatch::Changed() {
    Arm();
    m_changed();
}

QString cuiHistoryWatch::NearestExisting(const QString& path) {
    QString at = path;
    while (!QFileInfo(at).isDir()) {
        const QString up = QFileInfo(at).absolutePath();
        // Climbing stops when a path is its own parent, and an empty path comes back, which Arm
        // skips.
        if (up == at) {
            return QString();
        }
        at = up;
    }
    return at;
}

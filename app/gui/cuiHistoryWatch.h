#pragma once
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <functional>

// Tells the history window when the index may have changed: the index file
// itself (appends) and its folder (the index made or replaced). A folder
// that does not exist yet is waited for on its nearest existing parent, and
// the watch moves down as folders appear. The system's file notices drive
// it, so the program stays asleep while nothing is recorded.
class cuiHistoryWatch : public QObject {
    Q_OBJECT

public:
    cuiHistoryWatch(QString folder, QString index, std::function<void()> changed, QObject* parent);

    // Watches what exists now; the caller reads the index after this, so a
    // change made before the watch was in place is read, not missed.
    void Arm();

private:
    void Changed();
    static QString NearestExisting(const QString& path);

    QString m_folder;
    QString m_index;
    std::function<void()> m_changed;
    QFileSystemWatcher m_watcher;
};

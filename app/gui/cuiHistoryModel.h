#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "app/gui/cuiHistoryRows.h"
#include "files/indHistoryEntry.h"

class cmcGTex;

// The history window's rows: the entries the search keeps, newest first.
// The search keeps positions only and a cell's text is made when the view
// asks for it, so a history of many thousands of entries is listed and
// searched again on each keystroke without an object per entry or cell.
class cuiHistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    cuiHistoryModel(cmcGTex& table, QStringList heads, QObject* parent);

    // The entries newest first, showing those the needle finds.
    void SetEntries(std::vector<indHistoryEntry> newestFirst, std::string needle);
    const std::vector<indHistoryEntry>& Entries() const { return m_entries; }
    // Shows the entries the needle finds (cuiHistoryRows::Matches).
    void Filter(std::string needle);

    const indHistoryEntry& EntryAt(int row) const;
    // The row showing the entry numbered so, or -1.
    int RowOf(int64_t number) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void Refilter();

    cuiHistoryRows m_rows;
    QStringList m_heads;
    std::vector<indHistoryEntry> m_entries;  // newest first
    std::vector<size_t> m_shown;             // into m_entries, ascending
    std::string m_needle;
};

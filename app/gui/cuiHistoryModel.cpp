/*
 * Serves history entries to a table view through positions into the entry list. SetEntries
 * replaces the entries and the needle, Filter only the needle, and both end in Refilter. Refilter
 * rebuilds the ascending list of kept positions inside one model reset. Cells are made on request
 * by cuiHistoryRows and converted from code page 932, and RowOf finds an entry's row by binary
 * search over the kept positions.
 */
#include "app/gui/cuiHistoryModel.h"

#include <algorithm>

#include "sheet/qt/cmcQtText.h"

cuiHistoryModel::cuiHistoryModel(cmcGTex& table, QStringList heads, QObject* parent)
    : QAbstractTableModel(parent), m_rows(table), m_heads(std::move(heads)) {}

void cuiHistoryModel::SetEntries(std::vector<indHistoryEntry> newestFirst, std::string needle) {
    m_entries = std::move(newestFirst);
    m_needle = std::move(needle);
    Refilter();
}

void cuiHistoryModel::Filter(std::string needle) {
    m_needle = std::move(needle);
    Refilter();
}

// One reset for the whole list: a row inserted or removed at a time would
// cost the view as much again per row.
void cuiHistoryModel::Refilter() {
    beginResetModel();
    m_shown.clear();
    // Positions are pushed in increasing order, which keeps m_shown ascending as RowOf requires.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_rows.Matches(m_entries[i], m_needle)) {
            m_shown.push_back(i);
        }
    }
    endResetModel();
}

const indHistoryEntry& cuiHistoryModel::EntryAt(int row) const {
    // at() throws std::out_of_range for a row outside the shown ones.
    return m_entries[m_shown.at(static_cast<size_t>(row))];
}

int cuiHistoryModel::RowOf(int64_t number) const {
    // Newest first: the shown rows' numbers fall as the rows go down.
    auto at =
        std::lower_bound(m_shown.begin(), m_shown.end(), number,
                         [this](size_t i, int64_t wanted) { return m_entries[i].number > wanted; });
    // lower_bound stops at the first shown entry whose number is not above the wanted one: with
    // shown numbers 9, 7, 4, wanted 7 gives row 1, and wanted 8 stops on 7 and gives -1.
    if (at == m_shown.end() || m_entries[*at].number != number) {
        return -1;
    }
    return static_cast<int>(at - m_shown.begin());
}

int cuiHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int cuiHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cuiHistoryRows::kColumns;
}

QVariant cuiHistoryModel::data(const QModelIndex& index, int role) const {
    // Only display text is served; any other role, or a row beyond the shown ones, gives an empty
    // value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    return cmcQtText::FromCp932(m_rows.Cell(EntryAt(index.row()), index.column()));
}

QVariant cuiHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_heads.size()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return m_heads[section];
}

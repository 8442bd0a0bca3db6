/*
 * Runs a fleet job: Start copies the template, counts rows the log already shows verified as
 * skipped, queues the rest and feeds every station. Feed prepares queued rows until one yields an
 * image and hands it to the station; the station's completion calls Finished, which counts and
 * logs the outcome and feeds that same station again. So stations draw from one shared queue until
 * it empties or Stop clears it, and a log that cannot be written stops the whole batch.
 */
#include "app/indFleetBatch.h"

#include "app/indFleetObserver.h"
#include "model/indActiveCell.h"
#include "model/indImageHost.h"
#include "model/indWarningCheck.h"

indFleetBatch::indFleetBatch(cmcGTex& table, indFleetObserver& observer, indFleetLog& log,
                             Clock clock, indFleetStation::Timing timing)
    : m_table(table),
      m_observer(observer),
      m_log(log),
      m_clock(std::move(clock)),
      m_timing(timing) {}

indFleetBatch::~indFleetBatch() = default;

void indFleetBatch::AddPort(indFleetStation::Port port) {
    // A station added after SetRecorder gets the current recorder too.
    m_stations.push_back(
        std::make_unique<indFleetStation>(std::move(port), m_table, m_observer, m_timing));
    m_stations.back()->SetRecorder(m_recorder, m_backupFirst);
}

void indFleetBatch::SetRecorder(indFleetStation::Recorder recorder, bool backupFirst) {
    m_recorder = std::move(recorder);
    m_backupFirst = backupFirst;
    for (const std::unique_ptr<indFleetStation>& station : m_stations) {
        station->SetRecorder(m_recorder, m_backupFirst);
    }
}

void indFleetBatch::Start(const cmcEeprom& image, const indFleetRadios& radios) {
    // The template is copied, but the radios file is kept by pointer and must outlive the batch.
    m_template = image;
    m_radios = &radios;
    for (const indFleetRadios::Row& row : radios.Rows()) {
        if (m_log.IsVerified(row.number)) {
            ++m_summary.skipped;
        } else {
            m_queue.push_back(row);
        }
    }
    for (const std::unique_ptr<indFleetStation>& station : m_stations) {
        Feed(*station);
    }
}

// Edits the template as the sheets would, then the data check every write
// passes. A refused value or a data error stops the row before any radio.
bool indFleetBatch::Prepare(const indFleetRadios::Row& row, cmcEeprom& image,
                            indFleetLog::Entry& entry) {
    // Each row starts from a fresh copy of the template, so one row's edits never reach another.
    image = m_template;
    indImageHost host(image, m_table);
    for (indCellEdit& edit : m_radios->EditsOf(row)) {
        const indCellEdit::Outcome outcome = edit.Apply(host);
        // Every outcome other than Applied is reported, but only Refused stops the row.
        if (outcome != indCellEdit::Outcome::Applied) {
            m_observer.EditReported(row.number, edit, outcome);
        }
        if (outcome == indCellEdit::Outcome::Refused) {
            entry.result = "refused: " + edit.Source();
            return false;
        }
    }
    // Only errors stop a row; warnings from the check do not.
    const int errors =
        indWarningCheck::Run(m_table, indActiveCell::Names(), indActiveCell::LinkFor(host)).errors;
    if (errors > 0) {
        entry.result = "data errors";
        return false;
    }
    return true;
}

void indFleetBatch::Feed(indFleetStation& station) {
    // A row that fails preparation is logged as failed and the next one is tried, so a station is
    // left only with a job, an empty queue or a stop.
    while (!m_stopping && !m_queue.empty()) {
        const indFleetRadios::Row row = m_queue.front();
        m_queue.pop_front();
        cmcEeprom image;
        indFleetLog::Entry entry;
        entry.row = row.number;
        if (Prepare(row, image, entry)) {
            // The callback holds this, so the batch must outlive every station's job.
            station.Start(row.number, image,
                          [this](indFleetStation& s, indFleetLog::Entry e) { Finished(s, e); });
            return;
        }
        ++m_summary.failed;
        Log(entry);
    }
}

void indFleetBatch::Finished(indFleetStation& station, indFleetLog::Entry entry) {
    if (entry.result == indFleetLog::kVerified) {
        ++m_summary.verified;
    } else {
        ++m_summary.failed;
    }
    Log(std::move(entry));
    Feed(station);
}

void indFleetBatch::Log(indFleetLog::Entry entry) {
    // Without a clock the entry's time is empty.
    entry.time = m_clock ? m_clock() : std::string();
    if (m_log.Append(entry) != 0) {
        // Without its log the batch would program radios nobody can account
        // for; a radio finished without its line is never "all verified".
        if (m_summary.unlogged == 0) {
            // Only the first log failure produces a message; every one is counted.
            m_observer.Message("", "the log could not be written; stopping");
        }
        ++m_summary.unlogged;
        Stop();
    }
    // RowDone is reported even when the log line was not written.
    m_observer.RowDone(entry);
}

void indFleetBatch::Stop() {
    if (m_stopping) {
        return;
    }
    m_stopping = true;
    m_summary.notDone += static_cast<int>(m_queue.size());
    m_queue.clear();
    for (const std::unique_ptr<indFleetStation>& station : m_stations) {
        // A busy station still waiting for a radio is released and counted not done; StopWaiting
        // drops its callback, so Finished never runs for it. One with a radio runs on.
        if (!station->HasRadio() && !station->Idle()) {
            station->StopWaiting();
            ++m_summary.notDone;
        }
    }
}

bool indFleetBatch::Done() const {
    for (const std::unique_ptr<indFleetStation>& station : m_stations) {
        if (!station->Idle()) {
            return false;
        }
    }
    return m_stopping || m_queue.empty();
}

bool indFleetBatch::AllVerified() const {
    // With 10 rows, 3 skipped and 7 verified this is true; one failure, one unlogged line or one
    // row not done makes it false.
    return m_radios != nullptr && m_summary.failed == 0 && m_summary.notDone == 0 &&
           m_summary.unlogged == 0 && m_queue.empty() &&
           m_summary.verified + m_summary.skipped == static_cast<int>(m_radios->Rows().size());
}

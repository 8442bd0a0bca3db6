#include "files/indHistory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/FileErr.h"
#include "files/cmcFileProblem.h"
#include "files/indHistoryLine.h"
#include "files/indImageFile.h"
#include "model/cmcEeprom.h"
#include "model/indModelRules.h"
#include "util/Cp932.h"
#include "util/cmcFd.h"

namespace {

constexpr char kIndexName[] = "index.tsv";

std::string Reason() {
    return std::strerror(errno);
}

// Creates the folder and those above it that are missing.
bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat folder {};
    if (::stat(path.c_str(), &folder) != 0) {
        return false;
    }
    errno = ENOTDIR;
    return S_ISDIR(folder.st_mode);
}

void SyncFolder(const std::string& path) {
    cmcFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid()) {
        ::fsync(folder.Get());
    }
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The size of the file without a last line that has no line end: what a
// writer that died (or found the disk full) part-way through its line left.
off_t CompleteSize(int fd, off_t size) {
    char block[4096];
    off_t end = size;
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(sizeof block) ? end - sizeof block : 0;
        const ssize_t n = ::pread(fd, block, static_cast<size_t>(end - start), start);
        if (n != end - start) {
            return -1;
        }
        for (ssize_t i = n; i > 0; --i) {
            if (block[i - 1] == '\n') {
                return start + i;
            }
        }
        end = start;
    }
    return 0;
}

bool ReadAll(const std::string& path, std::string& text) {
    cmcFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return false;
    }
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;  // cut by a writer's repair since fstat
        }
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    return true;
}

bool HeaderAt(int fd) {
    const size_t length = sizeof indHistoryLine::kHeader - 1;
    std::string head(length, '\0');
    return ::pread(fd, head.data(), length, 0) == static_cast<ssize_t>(length) &&
           head == indHistoryLine::kHeader;
}

// "20240501T120000Z" of "2024-05-01T12:00:00Z": no characters a file name
// should avoid.
std::string Compact(const std::string& time) {
    std::string out;
    for (char c : time) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            out += c;
        }
    }
    return out.empty() ? "entry" : out;
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the needle starts at byte at of the text: double-byte characters
// as they are, single ASCII letters in either case.
bool MatchesAt(const std::string& text, size_t at, const std::string& needle) {
    if (text.size() - at < needle.size()) {
        return false;
    }
    for (size_t i = 0; i < needle.size(); ++i) {
        if (FoldAscii(text[at + i]) != FoldAscii(needle[i])) {
            return false;
        }
        if (Cp932::IsLeadByte(static_cast<unsigned char>(needle[i])) && i + 1 < needle.size()) {
            ++i;
            if (text[at + i] != needle[i]) {
                return false;
            }
        }
    }
    return true;
}

// A trail byte is never where a match starts.
bool ContainsName(const std::string& text, const std::string& needle) {
    for (size_t at = 0; at <= text.size(); at += Cp932::CharLength(text, at)) {
        if (MatchesAt(text, at, needle)) {
            return true;
        }
        if (at == text.size()) {
            break;
        }
    }
    return false;
}

}  // namespace

indHistory::indHistory(std::string folder, cmcGTex& table)
    : m_folder(std::move(folder)), m_index(m_folder + "/" + kIndexName), m_table(table) {}

bool indHistory::Fail(const std::string& what) {
    m_problem = what;
    return false;
}

bool indHistory::Record(indHistoryEntry& entry, const cmcEeprom& image) {
    m_problem.clear();
    if (!MakeFolders(m_folder)) {
        return Fail("cannot make the folder: " + Reason());
    }
    if (!StoreImage(entry, image)) {
        return false;
    }
    if (m_beforeIndex) {
        m_beforeIndex();
    }
    if (!Append(indHistoryLine::Format(entry))) {
        // An image no entry names would only take room.
        ::unlink(PathOf(entry).c_str());
        return false;
    }
    return true;
}

// The name is taken with O_EXCL, so two processes, or a pid used again in
// the same second, never share an image; the image itself then replaces the
// empty file as any save does, complete and synced.
bool indHistory::StoreImage(indHistoryEntry& entry, const cmcEeprom& image) {
    static unsigned counter = 0;
    const std::string stem = Compact(entry.time) + "-" + std::to_string(::getpid()) + "-";
    int fd = -1;
    for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
        entry.image = stem + std::to_string(++counter) + ".rcf";
        fd = ::open(PathOf(entry).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return Fail("cannot write an image: " + Reason());
        }
    }
    if (fd < 0) {
        return Fail("cannot find a free image name");
    }
    ::close(fd);
    cmcEeprom copy;
    copy.Assign(image);
    if (indImageFile(m_table, nullptr).Save(PathOf(entry), copy) != FileErr::kNone) {
        const std::string reason = cmcFileProblem::OfWriting(PathOf(entry));
        ::unlink(PathOf(entry).c_str());
        return Fail("cannot write an image: " + (reason.empty() ? "the disk may be full" : reason));
    }
    return true;
}

// One line, one write, under an exclusive lock: the lock orders the writers
// (O_APPEND alone does not make a repair and an append one step), the single
// write keeps a line whole for readers, fsync makes it last before success.
bool indHistory::Append(const std::string& line) {
    cmcFd fd(::open(m_index.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        return Fail("cannot open the index: " + Reason());
    }
    while (::flock(fd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return Fail("cannot lock the index: " + Reason());
        }
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return Fail("cannot read the index: " + Reason());
    }
    const off_t size = CompleteSize(fd.Get(), info.st_size);
    if (size < 0 || (size != info.st_size && ::ftruncate(fd.Get(), size) != 0)) {
        return Fail("cannot repair the index: " + Reason());
    }
    if (size > 0 && !HeaderAt(fd.Get())) {
        return Fail("the index is not one this program knows");
    }
    const std::string text = size == 0 ? indHistoryLine::kHeader + line : line;
    if (!WriteAll(fd.Get(), text) || ::fsync(fd.Get()) != 0) {
        const std::string reason = Reason();
        // A full disk: the part that went in goes again, so that the next
        // line starts on a line of its own even if this cut fails.
        (void)::ftruncate(fd.Get(), size);
        return Fail("cannot write the index: " + reason);
    }
    if (size == 0) {
        SyncFolder(m_folder);
    }
    return true;
}

bool indHistory::List(std::vector<indHistoryEntry>& entries) {
    entries.clear();
    m_problem.clear();
    std::string text;
    if (!ReadAll(m_index, text)) {
        return errno == ENOENT ? true : Fail("cannot read the index: " + Reason());
    }
    const size_t headerLength = sizeof indHistoryLine::kHeader - 1;
    if (text.size() < headerLength || text.compare(0, headerLength, indHistoryLine::kHeader) != 0) {
        // A header still being written is an empty history, not a strange one.
        return text.find('\n') == std::string::npos
                   ? true
                   : Fail("the index is not one this program knows");
    }
    // One entry a line: no vector growth copies a long history again.
    entries.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    int64_t number = 0;
    size_t start = headerLength;
    for (size_t end = text.find('\n', start); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        ++number;
        std::optional<indHistoryEntry> entry =
            indHistoryLine::Parse(std::string_view(text).substr(start, end - start));
        if (entry) {
            entry->number = number;
            entries.push_back(std::move(*entry));
        }
    }
    return true;
}

bool indHistory::Search(const Filter& filter, std::vector<indHistoryEntry>& entries) {
    if (!List(entries)) {
        return false;
    }
    std::erase_if(entries, [&](const indHistoryEntry& e) { return !Matches(filter, e); });
    return true;
}

bool indHistory::Matches(const Filter& filter, const indHistoryEntry& e) {
    return (filter.deviceId.empty() || filter.deviceId == DeviceId(e)) &&
           (filter.name.empty() || ContainsName(e.deviceName, filter.name)) &&
           (filter.since.empty() || e.time >= filter.since) &&
           (filter.operation.empty() || filter.operation == e.operation);
}

std::string indHistory::DeviceId(const indHistoryEntry& e) {
    return std::to_string(e.makerId) + "-" + std::to_string(e.individualNo);
}

std::string indHistory::PathOf(const indHistoryEntry& entry) const {
    return m_folder + "/" + entry.image;
}

int indHistory::Image(const indHistoryEntry& entry, cmcEeprom& image) {
    image.SetSize(indModelRules::kImageSize);
    return indImageFile(m_table, nullptr).Open(PathOf(entry), image);
}

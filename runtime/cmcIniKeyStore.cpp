/*
 * Keeps an INI file as a list of lines, each holding the text before it, its own text and, for a
 * section or value, the group or full key it names, plus a tail for what follows, from which Text
 * rebuilds the file. Reads look for the last value line with the wanted full key. Writes queue in
 * m_pending and change the lines at once so they read back; Save rereads the file, replays the
 * queue in order and renames a complete temporary copy over it, so changes made on disk meanwhile
 * survive.
 */
#include "runtime/cmcIniKeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/cmcIniFormat.h"

namespace fs = std::filesystem;

namespace {

// Qt's normalised key: no empty parts between, before or after slashes.
std::string NormalisedPath(const std::string& path) {
    std::string out;
    std::istringstream parts(path);
    std::string part;
    // Empty parts are dropped: "/a//b/" becomes "a/b", and a path of only slashes becomes empty,
    // which ValuePath refuses.
    while (std::getline(parts, part, '/')) {
        if (!part.empty()) {
            out += (out.empty() ? "" : "/") + part;
        }
    }
    return out;
}

}  // namespace

cmcIniKeyStore::cmcIniKeyStore(std::string path, std::string rootKey)
    : m_path(std::move(path)), m_rootKey(std::move(rootKey)) {
    Load();
}

// Qt's settings write what is pending when they end; so does this store.
cmcIniKeyStore::~cmcIniKeyStore() {
    // A store that was only read never rewrites the file, and a failed save here goes unreported.
    if (!m_pending.empty()) {
        Save();
    }
}

std::string cmcIniKeyStore::NativePath(const std::string& organisation,
                                       const std::string& application) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config) {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : "/") + "/.config";
    }
    return folder + "/" + organisation + "/" + application + ".conf";
}

bool cmcIniKeyStore::CanOpen(const std::string& key) const {
    if (!Group(key)) {
        return false;
    }
    // As with the Qt store: once any group holds a value, every key counts as
    // present, even one without values such as an empty recent list.
    for (const Line& line : m_lines) {
        // Only the full key is tested, not the requested group: a value in any named section,
        // which Parse prefixes with "group/", makes every valid key openable.
        if (line.kind == Line::kValue && line.path.find('/') != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::optional<int32_t> cmcIniKeyStore::ReadInt(const std::string& key,
                                               const std::string& name) const {
    const std::optional<std::string> path = ValuePath(key, name);
    const Line* line = path ? Find(*path) : nullptr;
    if (!line) {
        return std::nullopt;
    }
    return cmcIniFormat::Dword(cmcIniFormat::UnescapedValue(line->text.substr(line->valueStart)));
}

std::optional<std::string> cmcIniKeyStore::ReadString(const std::string& key,
                                                      const std::string& name) const {
    const std::optional<std::string> path = ValuePath(key, name);
    const Line* line = path ? Find(*path) : nullptr;
    if (!line) {
        return std::nullopt;
    }
    cmcIniFormat::Value value = cmcIniFormat::UnescapedValue(line->text.substr(line->valueStart));
    if (value.kind == cmcIniFormat::Value::kOther) {
        return std::nullopt;
    }
    return std::move(value.data);
}

bool cmcIniKeyStore::CreateKey(const std::string& key) {
    return Group(key).has_value();
}

bool cmcIniKeyStore::WriteInt(const std::string& key, const std::string& name, int32_t value) {
    return WriteString(key, name, std::to_string(value));
}

bool cmcIniKeyStore::WriteString(const std::string& key, const std::string& name,
                                 const std::string& value) {
    const std::optional<std::string> path = ValuePath(key, name);
    if (!path) {
        return false;
    }
    // Every write is queued, repeats included, and Save replays them in order so the last wins;
    // applying it now lets reads see it before Flush.
    m_pending.emplace_back(*path, cmcIniFormat::EscapedValue(value));
    Apply(*path, m_pending.back().second);
    return true;
}

bool cmcIniKeyStore::Flush() {
    return m_pending.empty() ? Load() : Save();
}

// A file that is missing holds nothing; one that cannot be read is an error
// and, as for Qt, reads as empty.
bool cmcIniKeyStore::Load() {
    m_lines.clear();
    m_tail.clear();
    std::error_code error;
    if (!fs::exists(m_path, error)) {
        return !error;
    }
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream data;
    // Copying an empty file inserts nothing and sets the failbit on data; peek then meets end of
    // file, so a 0-byte file counts as read, while a stream that never opened gives false.
    if (!in || !(data << in.rdbuf())) {
        return in && in.peek() == std::ifstream::traits_type::eof();
    }
    Parse(data.str());
    return true;
}

void cmcIniKeyStore::Parse(const std::string& data) {
    // The three-byte prefix is skipped for cutting, but last starts at 0, so it lands in the first
    // line's before text and is written back.
    size_t pos = data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    size_t last = 0;
    std::string group;
    while (const std::optional<cmcIniFormat::Cut> cut = cmcIniFormat::NextLine(data, pos)) {
        Line line;
        line.before = data.substr(last, cut->start - last);
        line.text = data.substr(cut->start, cut->end - cut->start);
        last = cut->end;
        if (line.text[0] == '[') {
            line.kind = Line::kSection;
            group = line.path = cmcIniFormat::SectionGroup(line.text);
        } else if (cut->equals) {
            // equals is an offset into the whole data; this makes it relative to the line.
            // Example: a line "  a = 1" at 10 with '=' at 14 gives equals 4, the key from "  a "
            // and valueStart 5.
            const size_t equals = *cut->equals - cut->start;
            line.kind = Line::kValue;
            line.path =
                (group.empty() ? "" : group + "/") +
                cmcIniFormat::UnescapedKey(cmcIniFormat::Trimmed(line.text.substr(0, equals)));
            line.valueStart = equals + 1;
        }
        m_lines.push_back(std::move(line));
    }
    m_tail = data.substr(last);
}

// Sets a value in the lines: in place when the file has it (the last one
// wins, as when Qt reads), else at the end of its group's section.
void cmcIniKeyStore::Apply(const std::string& path, const std::string& value) {
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
        if (line->kind == Line::kValue && line->path == path) {
            // Blanks before a comment on the same line stay.
            const size_t end = line->text.find_last_not_of(" \t") + 1;
            line->text = line->text.substr(0, line->valueStart) + value +
                         line->text.substr(std::max(end, line->valueStart));
            return;
        }
    }
    const size_t slash = path.find('/');
    const std::string group = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string key =
        cmcIniFormat::EscapedKey(slash == std::string::npos ? path : path.substr(slash + 1));
    Line line{"\n", key + "=" + value, Line::kValue, path, key.size() + 1};
    size_t section = m_lines.size();
    while (section > 0 &&
           !(m_lines[section - 1].kind == Line::kSection && m_lines[section - 1].path == group)) {
        --section;
    }
    // With no header for the group a new section goes at the end; in an empty list it takes the
    // tail as its before text, ending it with a newline if needed, otherwise a blank line precedes
    // it.
    if (section == 0) {
        Line header{m_lines.empty() ? m_tail : "\n\n", cmcIniFormat::SectionHeader(group),
                    Line::kSection, group, 0};
        if (m_lines.empty()) {
            header.before += m_tail.empty() || m_tail.back() == '\n' ? "" : "\n";
            m_tail.clear();
        }
        m_lines.push_back(std::move(header));
        m_lines.push_back(std::move(line));
        return;
    }
    // The value goes just before the next header, so it ends its section and comments before that
    // header stay with it.
    while (section < m_lines.size() && m_lines[section].kind != Line::kSection) {
        ++section;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(section), std::move(line));
}

std::string cmcIniKeyStore::Text() const {
    std::string text;
    for (const Line& line : m_lines) {
        text += line.before + line.text;
    }
    text += m_tail;
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

// The file as it is now plus what is pending, written beside it and renamed
// over it once complete: a failure leaves the old file whole.
bool cmcIniKeyStore::Save() {
    bool ok = Load();
    for (const auto& [path, value] : m_pending) {
        Apply(path, value);
    }
    // Through a link to the file it names, as Qt's settings write.
    std::error_code error;
    const bool link = fs::is_symlink(fs::symlink_status(m_path, error));
    const fs::path target = link ? fs::canonical(m_path, error) : fs::path(m_path);
    if (!ok || (link && error)) {
        return false;
    }
    fs::create_directories(target.parent_path(), error);
    struct stat old {};
    // The old file's permission bits carry over, 0644 for a new file; mkstemp creates the file
    // owner-only, so fchmod below sets them.
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // Beside the target, so the rename stays on one file system and replaces the file in one step.
    std::string temporary = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const std::string text = Text();
    size_t written = 0;
    while (written < text.size()) {
        // Short writes go on from where they stopped and an interrupted call is retried; another
        // error or a zero-byte write leaves written short.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    ok = written == text.size() && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Only a complete save empties the queue, so a failed one is tried again by the next Flush or
    // the destructor.
    m_pending.clear();
    return true;
}

const cmcIniKeyStore::Line* cmcIniKeyStore::Find(const std::string& path) const {
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
        if (line->kind == Line::kValue && line->path == path) {
            return &*line;
        }
    }
    return nullptr;
}

std::optional<std::string> cmcIniKeyStore::Group(const std::string& key) const {
    // The key must be the root, a backslash and at least one more character: with root "R",
    // "R\View Option\Sub" gives "View Option/Sub", while "R" and "R\" give none.
    if (key.size() <= m_rootKey.size() + 1 || !key.starts_with(m_rootKey) ||
        key[m_rootKey.size()] != '\\') {
        return std::nullopt;
    }
    std::string group = key.substr(m_rootKey.size() + 1);
    for (char& c : group) {
        c = c == '\\' ? '/' : c;
    }
    return group;
}

std::optional<std::string> cmcIniKeyStore::ValuePath(const std::string& key,
                                                     const std::string& name) const {
    const std::optional<std::string> group = Group(key);
    if (!group || name.empty()) {
        return std::nullopt;
    }
    // Group "View Option" and name "Width" give "View Option/Width"; a name of "/" normalises to
    // the group alone.
    const std::string path = NormalisedPath(*group + "/" + name);
    return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

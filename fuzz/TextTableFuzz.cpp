// The text table reader on any table: the lines of the input (code page 932
// bytes) as a table, and the keys it names and a few it may lack looked up
// in every way. A key is found exactly when a header before the table's end
// line names it; a found key answers with the body its first header starts:
// the body, its lines asked one by one forwards and backwards, and the line
// after it (a header, or past the table's end, refused) all agree with the
// lines as given. A lacking key, and a negative line of any key, end in the
// fatal report, which is expected; nothing else may go wrong.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "text/cmcGTex.h"

namespace {

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.emplace_back(text.substr(start, end - start));
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

constexpr size_t kNegativeLineKeys = 4;
// The getters take the same paths for every key but the first few: a key
// found after passing ten entries moves to the front, and asking more keys
// than this only repeats them, at a cost that grows with the table.
constexpr size_t kAskedKeys = 32;
// Body lines read one by one; later ones take the same path.
constexpr size_t kReadLines = 64;

// The table as the reader is documented to see it, worked out from the lines
// alone: a line holds at most 8191 bytes, a header is '#' and at least one
// more byte, the header scan ends at End_Of_Ovl, and a body runs to the first
// line that starts with '#'.
class Expected {
public:
    explicit Expected(const std::vector<std::string>& lines) : m_lines(lines) {}

    std::string Seen(size_t line) const { return m_lines[line].substr(0, kMaxLine); }

    // The line of the key's first header before the end, or npos.
    size_t Header(const std::string& key) const {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (!IsHeader(i)) {
                continue;
            }
            const std::string named = Seen(i).substr(1);
            if (named == key) {
                return i;
            }
            if (named == "End_Of_Ovl") {
                break;
            }
        }
        return std::string::npos;
    }

    // Keys in the order their headers stand, the end line's included.
    std::vector<std::string> Named(size_t most) const {
        std::vector<std::string> keys;
        for (size_t i = 0; i < m_lines.size() && keys.size() < most; ++i) {
            if (!IsHeader(i)) {
                continue;
            }
            keys.push_back(Seen(i).substr(1));
            if (keys.back() == "End_Of_Ovl") {
                break;
            }
        }
        return keys;
    }

    std::vector<std::string> Body(size_t header) const {
        std::vector<std::string> body;
        for (size_t i = header + 1; i < m_lines.size() && !m_lines[i].starts_with('#'); ++i) {
            body.push_back(Seen(i));
        }
        return body;
    }

    size_t Count() const { return m_lines.size(); }

private:
    static constexpr size_t kMaxLine = 8191;

    bool IsHeader(size_t line) const {
        return m_lines[line].size() >= 2 && m_lines[line][0] == '#';
    }

    const std::vector<std::string>& m_lines;
};

// True when the lookup answered, false when it ended in the fatal report.
template <typename Lookup>
bool Try(Lookup lookup) {
    try {
        lookup();
        return true;
    } catch (const fuzz::FatalReport&) {
        return false;
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

// A found key: its body, then its lines forwards, backwards (each read
// restarts at the body's start) and the one after the body.
void CheckFound(cmcGTex& table, const Expected& expected, const std::string& key, size_t header) {
    const std::vector<std::string> body = expected.Body(header);
    std::string text;
    fuzz::Check(Try([&] { text = table.GetBody(key); }) && text == Joined(body));
    const int read = static_cast<int>(std::min(body.size(), kReadLines));
    for (int n = 0; n < read; ++n) {
        fuzz::Check(Try([&] { text = table.GetLine(key, n); }) &&
                    text == body[static_cast<size_t>(n)]);
    }
    for (int n = read - 1; n >= 0; --n) {
        fuzz::Check(Try([&] { text = table.GetLine(key, n); }) &&
                    text == body[static_cast<size_t>(n)]);
    }
    const size_t after = header + 1 + body.size();
    const bool answered = Try([&] { text = table.GetLine(key, static_cast<int>(body.size())); });
    fuzz::Check(answered == (after < expected.Count()));
    fuzz::Check(!answered || text == expected.Seen(after));
    Try([&] { table.GetNumber(key); });
}

// The keys asked: a usual one, a missing one, the empty one, then the keys
// the table names and each of them cut at its first tab, as far as they go.
std::vector<std::string> AskedKeys(const Expected& expected) {
    std::vector<std::string> keys = {"GI_Sys_AppTitle", "Missing_Key", ""};
    for (const std::string& key : expected.Named(kAskedKeys)) {
        for (const std::string& asked : {key, key.substr(0, key.find('\t'))}) {
            if (keys.size() < kAskedKeys &&
                std::find(keys.begin(), keys.end(), asked) == keys.end()) {
                keys.push_back(asked);
            }
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CatchFatal();
    const std::vector<std::string> lines = Lines(data, size);
    const Expected expected(lines);
    const std::vector<std::string> keys = AskedKeys(expected);
    cmcGTex table;
    fuzz::Check(table.SetLines(lines));
    bool askedAbsent = false;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string& key = keys[k];
        const size_t header = expected.Header(key);
        const bool present = table.HasKey(key);
        fuzz::Check(present == (header != std::string::npos));
        if (present) {
            CheckFound(table, expected, key, header);
        } else if (!askedAbsent) {
            // Each getter refuses a key the table lacks at one place, whatever
            // the key, and each refusal is an exception, costly under the
            // sanitizer: the getters are asked of the first key it lacks only.
            askedAbsent = true;
            fuzz::Check(!Try([&] { table.GetBody(key); }));
            fuzz::Check(!Try([&] { table.GetNumber(key); }));
            fuzz::Check(!Try([&] { table.GetLine(key, 0); }));
        }
        // A negative line is refused the same way for every key.
        if (k < kNegativeLineKeys) {
            fuzz::Check(!Try([&] { table.GetLine(key, -1); }));
        }
    }
    return 0;
}

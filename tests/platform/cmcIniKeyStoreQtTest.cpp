// The tool's settings store and the application's share one file: what
// either writes, the other reads back unchanged.
#include <gtest/gtest.h>

#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "files/indSettingsPlace.h"
#include "runtime/cmcIniKeyStore.h"
#include "runtime/qt/cmcQtKeyStore.h"

namespace {

// Every key used below starts with this root, and both stores are constructed with it.
const char kRoot[] = "Software\\VARTEK INCORPORATED\\MX-R77C";

// The value is either an integer, written with WriteInt, or text, written with WriteString.
struct Entry {
    const char* group;
    std::string name;
    std::variant<int32_t, std::string> value;
};

// The entries cover the integer limits and characters that INI syntax or QSettings treat
// specially: backslashes, quotes, commas, semicolon and equals, a leading @ as in QSettings'
// @ByteArray form, and the special General group. They also cover empty text, spaces at both ends,
// control characters, a four-byte UTF-8 character, bytes that are not valid UTF-8, a non-ASCII
// group, and a group name containing a backslash. "Controls" is split into two literals so that
// \x01 does not take the following 1f as more hex digits.
const Entry kEntries[] = {
    {"Global", "ComPort", 12},
    {"Global", "BBT", -1},
    {"Global", "Big", INT32_MAX},
    {"Global", "Small", INT32_MIN},
    {"Global", "Current Directory", std::string("/home/ユーザー/無線 機")},
    {"Global", "Back\\slash key", std::string("C:\\Program Files\\x\\")},
    {"Global", "Quotes", std::string("say \"hi\", 'there'")},
    {"Global", "Commas", std::string("a,b, c")},
    {"Global", "Semicolon=equals", std::string("x;y=z")},
    {"Global", "At", std::string("@ByteArray(not really)")},
    {"Global", "At2", std::string("@@twice")},
    {"Global", "Empty", std::string("")},
    {"Global", "Spaces", std::string("  both ends  ")},
    {"Global", "Controls",
     std::string("tab\there\nline\x01"
                 "1f")},
    {"Global", "Emoji", std::string("\xF0\x9F\x93\xBB radio")},
    {"Global", "Not UTF-8", std::string("/data/\x83\x65\x83\x58\x83\x67.rcf")},
    {"Recent File List", "Recent0", std::string("/home/u/a b,c.rcf")},
    {"Recent File List", "Recent1", std::string("")},
    {"Ports", "COM7", std::string("/dev/pts/3")},
    {"View Option", "FontSize Percentage", 120},
    {"View Option", "Language", 1},
    {"General", "General", std::string("general")},
    {"日本語 グループ", "キー", std::string("値")},
    {"Window Position\\Sub", "Left", -50},
};

std::string Key(const char* group) {
    return std::string(kRoot) + "\\" + group;
}

// An ASSERT here returns only from this helper. Flush is required to succeed after every entry is
// written.
void WriteAll(cmcKeyStore& store) {
    for (const Entry& e : kEntries) {
        if (const auto* number = std::get_if<int32_t>(&e.value)) {
            ASSERT_TRUE(store.WriteInt(Key(e.group), e.name, *number)) << e.name;
        } else {
            ASSERT_TRUE(store.WriteString(Key(e.group), e.name, std::get<std::string>(e.value)))
                << e.name;
        }
    }
    ASSERT_TRUE(store.Flush());
}

// Integers must also read back as decimal text, so INT32_MIN must come back as "-2147483648".
void ExpectAll(const cmcKeyStore& store) {
    for (const Entry& e : kEntries) {
        EXPECT_TRUE(store.CanOpen(Key(e.group))) << e.group;
        if (const auto* number = std::get_if<int32_t>(&e.value)) {
            EXPECT_EQ(store.ReadInt(Key(e.group), e.name), *number) << e.name;
            EXPECT_EQ(store.ReadString(Key(e.group), e.name), std::to_string(*number)) << e.name;
        } else {
            EXPECT_EQ(store.ReadString(Key(e.group), e.name), std::get<std::string>(e.value))
                << e.name;
        }
    }
}

// Each test gets a fresh temporary folder, removed with the fixture, so the stores start from a
// file that does not exist yet.
class cmcIniKeyStoreQtTest : public ::testing::Test {
protected:
    std::string Path() const {
        return m_dir.filePath(QStringLiteral("MX-R77C.conf")).toStdString();
    }
    QString QPath() const { return QString::fromStdString(Path()); }

private:
    QTemporaryDir m_dir;
};

}  // namespace

// The inner scope destroys the writing store before the other store opens the same file.
TEST_F(cmcIniKeyStoreQtTest, WhatQtWritesTheIniStoreReads) {
    {
        cmcQtKeyStore qt(QPath(), kRoot);
        WriteAll(qt);
    }
    cmcIniKeyStore ini(Path(), kRoot);
    ExpectAll(ini);
}

TEST_F(cmcIniKeyStoreQtTest, WhatTheIniStoreWritesQtReads) {
    {
        cmcIniKeyStore ini(Path(), kRoot);
        WriteAll(ini);
    }
    cmcQtKeyStore qt(QPath(), kRoot);
    ExpectAll(qt);
    // A plain QSettings must parse the file the INI store wrote without a format error.
    QSettings settings(QPath(), QSettings::IniFormat);
    EXPECT_EQ(settings.status(), QSettings::NoError);
}

// Each side changes what the other wrote, and both still agree.
TEST_F(cmcIniKeyStoreQtTest, EachKeepsWhatTheOtherWrote) {
    {
        cmcQtKeyStore qt(QPath(), kRoot);
        WriteAll(qt);
        // Adds a QRect through plain QSettings, a type neither store writes. The INI store's later
        // rewrite must keep it, along with every entry.
        QSettings(QPath(), QSettings::IniFormat).setValue("Geometry/rect", QRect(1, 2, 3, 4));
    }
    {
        cmcIniKeyStore ini(Path(), kRoot);
        ASSERT_TRUE(ini.WriteString(Key("Ports"), "COM8", "/dev/ttyUSB9"));
        ASSERT_TRUE(ini.Flush());
    }
    cmcQtKeyStore qt(QPath(), kRoot);
    ExpectAll(qt);
    EXPECT_EQ(qt.ReadString(Key("Ports"), "COM8"), "/dev/ttyUSB9");
    EXPECT_EQ(QSettings(QPath(), QSettings::IniFormat).value("Geometry/rect").toRect(),
              QRect(1, 2, 3, 4));
}

// NativePath must name exactly the file that QSettings' native user-scope format uses for the same
// organisation and application names.
TEST_F(cmcIniKeyStoreQtTest, TheNativeFileIsTheOneQtUses) {
    const QSettings native(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromUtf8(indSettingsPlace::kOrganisation),
                           QString::fromUtf8(indSettingsPlace::kApplication));
    EXPECT_EQ(
        cmcIniKeyStore::NativePath(indSettingsPlace::kOrganisation, indSettingsPlace::kApplication),
        native.fileName().toStdString());
}

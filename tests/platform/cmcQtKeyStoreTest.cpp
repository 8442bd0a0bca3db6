/*
 * These tests exercise cmcQtKeyStore, which serves registry-style keys below a fixed root as
 * groups of an INI file. Values are written, flushed, and read back by a second store opened on
 * the same file after the first is destroyed. Further tests pin down how integer text is parsed,
 * that keys outside the root are refused, and how a file with no keys behaves. Others check that
 * settings saved through indEnviron survive a restart, where the native-format file lives, and
 * that a file that cannot be written makes Flush fail.
 */
#include "runtime/qt/cmcQtKeyStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <string>

#include "files/cmcInstanceLock.h"
#include "files/indEnviron.h"

namespace {

const char kRoot[] = "Software\\VARTEK INCORPORATED\\MX-R77C";

std::string Key(const std::string& sub) {
    return std::string(kRoot) + "\\" + sub;
}

// A lock that always reports itself acquired, so indEnviron can be built without a real lock file.
class FirstLock : public cmcInstanceLock {
public:
    bool Acquire(const std::string&) override { return true; }
    void Release() override {}
    bool AlertFirst() override { return false; }
};

class cmcQtKeyStoreTest : public ::testing::Test {
protected:
    // The file does not exist until something writes it.
    QString IniPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    // Writes raw INI text, as a user or another program might leave it.
    void WriteIni(const QByteArray& text) {
        // The QFile closes when it goes out of scope, so the text is on disk before a store opens
        // it.
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(cmcQtKeyStoreTest, ValuesComeBackFromTheFile) {
    const std::string notUtf8 = "/data/\x83\x65\x83\x58\x83\x67.rcf";
    {
        cmcQtKeyStore store(IniPath(), kRoot);
        EXPECT_TRUE(store.WriteInt(Key("Global"), "ComPort", 12));
        EXPECT_TRUE(store.WriteInt(Key("Window Position"), "Left", -50));
        EXPECT_TRUE(store.WriteString(Key("Global"), "Current Directory", "/home/ユーザー"));
        // Bytes that are not valid UTF-8 must come back byte for byte.
        EXPECT_TRUE(store.WriteString(Key("Recent File List"), "Recent0", notUtf8));
        EXPECT_TRUE(store.WriteString(Key("Recent File List"), "Recent1", ""));
        EXPECT_TRUE(store.Flush());
    }
    cmcQtKeyStore store(IniPath(), kRoot);
    EXPECT_TRUE(store.CanOpen(Key("Global")));
    EXPECT_EQ(store.ReadInt(Key("Global"), "ComPort"), 12);
    EXPECT_EQ(store.ReadInt(Key("Window Position"), "Left"), -50);
    EXPECT_EQ(store.ReadString(Key("Global"), "Current Directory"), "/home/ユーザー");
    EXPECT_EQ(store.ReadString(Key("Recent File List"), "Recent0"), notUtf8);
    EXPECT_EQ(store.ReadString(Key("Recent File List"), "Recent1"), "");
    // A value that was never written reads as nullopt, unlike Recent1, which was written empty and
    // reads as "".
    EXPECT_EQ(store.ReadString(Key("Recent File List"), "Recent2"), std::nullopt);
}

// Integers are read as 32-bit values. 4294967295 fits in 32 bits and reads as -1, while 4294967296
// and -2147483649 fall outside and give nullopt, as do text, trailing letters, an empty value and
// a missing name.
TEST_F(cmcQtKeyStoreTest, IntegersAreDwords) {
    WriteIni(
        "[Global]\n"
        "plain=753951\n"
        "negative=-7\n"
        "full=4294967295\n"
        "tooLarge=4294967296\n"
        "tooSmall=-2147483649\n"
        "word=abc\n"
        "trailing=12abc\n"
        "empty=\n");
    cmcQtKeyStore store(IniPath(), kRoot);
    struct Case {
        const char* name;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"plain", 753951},          {"negative", -7},           {"full", -1},
        {"tooLarge", std::nullopt}, {"tooSmall", std::nullopt}, {"word", std::nullopt},
        {"trailing", std::nullopt}, {"empty", std::nullopt},    {"missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.ReadInt(Key("Global"), c.name), c.value);
    }
}

// A key must be the root followed by a backslash and a subkey. A name that only extends the root's
// text ("...MX-R77CX") is refused, and so is the root alone.
TEST_F(cmcQtKeyStoreTest, KeysOutsideTheRootAreNotServed) {
    cmcQtKeyStore store(IniPath(), kRoot);
    EXPECT_FALSE(store.WriteInt("Software\\Other\\Global", "ComPort", 3));
    EXPECT_FALSE(store.WriteInt(std::string(kRoot) + "X\\Global", "ComPort", 3));
    EXPECT_FALSE(store.WriteInt(kRoot, "ComPort", 3));
    EXPECT_FALSE(store.CanOpen("Software\\Other\\Global"));
    EXPECT_EQ(store.ReadInt("Software\\Other\\Global", "ComPort"), std::nullopt);
}

// The result of WriteInt is not checked here; the test looks only at how CanOpen answers before
// and after the write.
TEST_F(cmcQtKeyStoreTest, AnEmptyFileHasNoKeysAndAnySavedSetHasAllOfThem) {
    cmcQtKeyStore store(IniPath(), kRoot);
    EXPECT_FALSE(store.CanOpen(Key("Recent File List")));
    store.WriteInt(Key("Global"), "BBT", 1);
    // A key without values cannot be written to the file; once anything is
    // saved, such a key reads as present and empty.
    EXPECT_TRUE(store.CanOpen(Key("Recent File List")));
}

// Leaving the scope destroys env and the store. A new pair on the same file must see the values
// set, with no recent-file entries saved; stamp is expected to read 753951 without being set here.
TEST_F(cmcQtKeyStoreTest, SettingsSurviveARestartEvenWithNoRecentFiles) {
    FirstLock lock;
    {
        cmcQtKeyStore store(IniPath(), kRoot);
        indEnviron env(lock, store, "lock", kRoot, {1920, 1080});
        env.comPort = 33;
        env.currentDirectory = "/srv/radios";
        env.windowLeft = -40;
    }
    cmcQtKeyStore store(IniPath(), kRoot);
    indEnviron env(lock, store, "lock", kRoot, {1920, 1080});
    EXPECT_EQ(env.comPort, 33);
    EXPECT_EQ(env.currentDirectory, "/srv/radios");
    EXPECT_EQ(env.windowLeft, -40);
    EXPECT_EQ(env.stamp, 753951);
}

// setPath sends native user-scope files into the temporary folder. The store built from
// organisation and application names then writes to organisation/application.conf there, and the
// Global\ComPort key becomes the INI entry Global/ComPort.
TEST_F(cmcQtKeyStoreTest, TheNativeStoreLivesInTheUsersConfigurationFolder) {
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    {
        cmcQtKeyStore store(QStringLiteral("VARTEK INCORPORATED"), QStringLiteral("MX-R77C"),
                            kRoot);
        store.WriteInt(Key("Global"), "ComPort", 5);
        EXPECT_TRUE(store.Flush());
    }
    QSettings file(config.filePath(QStringLiteral("VARTEK INCORPORATED/MX-R77C.conf")),
                   QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Global/ComPort")).toString(), QStringLiteral("5"));
}

// A plain file sits where the folder should be, so the settings file cannot be created and Flush
// must return false.
TEST_F(cmcQtKeyStoreTest, AFileThatCannotBeWrittenReportsFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/settings.ini"));
    QFile blocker(dir.filePath(QStringLiteral("missing-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    cmcQtKeyStore store(path, kRoot);
    store.WriteInt(Key("Global"), "ComPort", 5);
    EXPECT_FALSE(store.Flush());
}

// The settings file without Qt: what it writes is what Qt's INI writer writes
// (the expected lines were taken from files Qt wrote), what it reads is what
// Qt reads, and nothing the user has is lost on the way.
#include "runtime/cmcIniKeyStore.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TestSupport.h"

namespace {

// Every key the store serves lies under this root; Key adds a backslash and the group name.
const char kRoot[] = "Software\\VARTEK INCORPORATED\\MX-R77C";

std::string Key(const std::string& sub) {
    return std::string(kRoot) + "\\" + sub;
}

// Drops every capability of this process, so that file permissions hold even
// for the superuser.
bool DropPrivileges() {
    // Version 3 takes two data structs; left zeroed, they empty the calling thread's effective,
    // permitted and inheritable sets.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

class cmcIniKeyStoreTest : public ::testing::Test {
protected:
    std::string Ini() const { return dir.Path("settings.conf"); }
    std::string File() const { return test::ReadFile(Ini()); }

    test::TempDir dir;
};

}  // namespace

TEST_F(cmcIniKeyStoreTest, AMissingFileReadsEmptyAndIsMadeWithItsFoldersOnFlush) {
    const std::string path = dir.Path("a b/VARTEK INCORPORATED/MX-R77C.conf");
    cmcIniKeyStore store(path, kRoot);
    EXPECT_FALSE(store.CanOpen(Key("Global")));
    EXPECT_EQ(store.ReadInt(Key("Global"), "ComPort"), std::nullopt);
    EXPECT_TRUE(store.Flush());  // nothing to write: no file either
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(store.WriteInt(Key("Global"), "ComPort", 3));
    // Once a value is held, CanOpen also answers true for a group that has none.
    EXPECT_TRUE(store.CanOpen(Key("Recent File List")));
    EXPECT_TRUE(store.Flush());
    // The flush makes the file and both of its folders, one with a space in its name.
    EXPECT_EQ(test::ReadFile(path), "[Global]\nComPort=3\n");
}

// Lines as Qt 6 writes them for each value.
TEST_F(cmcIniKeyStoreTest, WritesValuesAndKeysAsQtEscapesThem) {
    // Worked cases: outer spaces and ,;= force quotes; a leading @ is doubled; \x01 becomes \x1,
    // and the f after it is written \x66 because a hex escape takes every following hex digit,
    // which is also why the C++ literal is split; bytes that are not UTF-8 become @ByteArray;
    // names use %XX up to FF and %U with four digits above; General becomes %General; a backslash
    // in the group splits it into section a and key b\c.
    const struct {
        const char* group;
        std::string name;
        std::string value;
        const char* line;
    } cases[] = {
        {"Global", "Text", "日本語 テキスト", "[Global]\nText=日本語 テキスト\n"},
        {"Global", "Sp", " lead and trail ", "[Global]\nSp=\" lead and trail \"\n"},
        {"Global", "Bs", "C:\\dir\\f \"q\" x", "[Global]\nBs=C:\\\\dir\\\\f \\\"q\\\" x\n"},
        {"Global", "Comma", "a,b;c=d", "[Global]\nComma=\"a,b;c=d\"\n"},
        {"Global", "At", "@at", "[Global]\nAt=@@at\n"},
        {"Global", "Empty", "", "[Global]\nEmpty=\n"},
        {"Global", "Ctl",
         "t\tn\nx\x01"
         "f",
         "[Global]\nCtl=t\\tn\\nx\\x1\\x66\n"},
        {"Global", "Bytes", "\x82\xa0zz", "[Global]\nBytes=@ByteArray(\\x82\\xa0zz)\n"},
        {"View Option", "Key\\with back", "1", "[View%20Option]\nKey%5Cwith%20back=1\n"},
        {"日本", "キー é", "1", "[%U65E5%U672C]\n%U30AD%U30FC%20%E9=1\n"},
        {"General", "x", "1", "[%General]\nx=1\n"},
        {"a\\b", "c", "5", "[a]\nb\\c=5\n"},
    };
    // Each case starts from no file and reads the value back through a new store, so what is
    // checked is the round trip through the file, not the store's memory.
    for (const auto& c : cases) {
        std::filesystem::remove(Ini());
        cmcIniKeyStore store(Ini(), kRoot);
        ASSERT_TRUE(store.WriteString(Key(c.group), c.name, c.value));
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(File(), c.line) << c.name;
        EXPECT_EQ(cmcIniKeyStore(Ini(), kRoot).ReadString(Key(c.group), c.name), c.value) << c.name;
    }
}

// A file as a person or another program may leave it, read as Qt reads it.
TEST_F(cmcIniKeyStoreTest, ReadsWhatQtReads) {
    // Worked cases: the BOM and comment line are skipped; keys and values are trimmed but inner
    // spaces stay; a comma outside quotes makes a list, which is no string; text after a closing
    // quote and ';' is a comment; a trailing backslash joins the next line with its spaces, so 'a'
    // and '  b' give 'a  b'; \x3042 is one character; an unknown escape such as \z is dropped; a
    // byte array reads as UTF-8 text; @Invalid and @Variant give no string; the later dup wins.
    test::WriteFile(Ini(),
                    "\xEF\xBB\xBF; a comment\n"
                    "[Global]\n"
                    "  sp key  =  v  w  \n"
                    "list=\" a \" b , c\n"
                    "n1= 12 \n"
                    "bad line\n"
                    "z=\"a;b\"   ;c\n"
                    "c=a\\\n  b\n"
                    "u=\\xe9\\x3042z\n"
                    "x=\\x41\\101\\z\\\"\n"
                    "b=@ByteArray(\\xe3\\x81\\x82)\n"
                    "s=@String(x)\n"
                    "i=@Invalid()\n"
                    "v=@Variant(\\0\\0\\0\\x7f)\n"
                    "dup=first\n"
                    "[%UFF21\\sub]\n"
                    "k=deep\n"
                    "[Global]\n"
                    "dup=second\n");
    cmcIniKeyStore store(Ini(), kRoot);
    const struct {
        const char* group;
        const char* name;
        std::optional<std::string> text;
    } cases[] = {
        {"Global", "sp key", "v  w"},  {"Global", "list", std::nullopt},  // a list
        {"Global", "n1", "12"},        {"Global", "z", "a;b"},
        {"Global", "c", "a  b"},       {"Global", "u", "éあz"},
        {"Global", "x", "AA\""},       {"Global", "b", "あ"},
        {"Global", "s", "x"},          {"Global", "i", std::nullopt},
        {"Global", "v", std::nullopt}, {"Global", "dup", "second"},
        {"Ａ\\sub", "k", "deep"},      {"Global", "bad line", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.ReadString(Key(c.group), c.name), c.text) << c.name;
    }
    EXPECT_EQ(store.ReadInt(Key("Global"), "n1"), 12);
}

TEST_F(cmcIniKeyStoreTest, IntegersAreTheDecimalTextsQtAccepts) {
    // Decimal only, after trimming and an optional sign; texts up to 4294967295 are accepted and
    // wrap into 32 bits, so 4294967295 reads as -1, while 4294967296 and anything below INT32_MIN
    // give nothing.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {" 12 ", 12},
        {"+5", 5},
        {"-0", 0},
        {"4294967295", -1},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {"@ByteArray(7)", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        test::WriteFile(Ini(), std::string("[Global]\nn=") + c.text + "\n");
        EXPECT_EQ(cmcIniKeyStore(Ini(), kRoot).ReadInt(Key("Global"), "n"), c.value) << c.text;
    }
}

TEST_F(cmcIniKeyStoreTest, RewritingKeepsWhatItDoesNotUnderstand) {
    // Only ComPort's value changes and the comment after it stays; other lines stay as they were,
    // the new key goes at the end of its section before the blank line, and a new section follows
    // a blank line at the end.
    const std::string before =
        "; kept\n[Global]\nComPort=1 ; port\nbad line\nlist=a, b\nv=@Variant(\\0\\x1)\n"
        "\n[Other]\nk=v\n";
    test::WriteFile(Ini(), before);
    cmcIniKeyStore store(Ini(), kRoot);
    ASSERT_TRUE(store.WriteInt(Key("Global"), "ComPort", 7));
    ASSERT_TRUE(store.WriteString(Key("Global"), "New", "n"));
    ASSERT_TRUE(store.WriteString(Key("Ports"), "COM7", "/dev/pts/3"));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(File(),
              "; kept\n[Global]\nComPort=7 ; port\nbad line\nlist=a, b\nv=@Variant(\\0\\x1)\n"
              "New=n\n\n[Other]\nk=v\n\n[Ports]\nCOM7=/dev/pts/3\n");
}

TEST_F(cmcIniKeyStoreTest, FlushMergesIntoTheFileAsItIsThen) {
    // Flush reads the file as it is at that moment: keys this store wrote win, so ComPort stays 2
    // over the other store's 9, while the other store's keys are kept in the file and become
    // visible to this store too.
    cmcIniKeyStore mine(Ini(), kRoot);
    ASSERT_TRUE(mine.WriteInt(Key("Global"), "ComPort", 2));
    {
        cmcIniKeyStore other(Ini(), kRoot);
        ASSERT_TRUE(other.WriteString(Key("Recent File List"), "Recent0", "/a.rcf"));
        ASSERT_TRUE(other.WriteInt(Key("Global"), "ComPort", 9));
    }  // written when it ends, as Qt's settings do
    ASSERT_TRUE(mine.Flush());
    cmcIniKeyStore after(Ini(), kRoot);
    EXPECT_EQ(after.ReadInt(Key("Global"), "ComPort"), 2);
    EXPECT_EQ(after.ReadString(Key("Recent File List"), "Recent0"), "/a.rcf");
    EXPECT_EQ(mine.ReadString(Key("Recent File List"), "Recent0"), "/a.rcf");
}

// Run in a child without the superuser's powers, whom permissions do not stop.
TEST_F(cmcIniKeyStoreTest, AFolderThatCannotBeWrittenFailsTheFlushAndKeepsTheFile) {
    const std::string folder = dir.Path("ro");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/MX-R77C.conf";
    test::WriteFile(path, "[Global]\nComPort=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(dir.Root().c_str(), 0755), 0);
    // The body runs in a child process, so the dropped capabilities never reach the other tests;
    // exit code 2 tells a failed capset from a failed check, and kept requires the folder still
    // hold one entry, so the failed flush left no other file behind.
    EXPECT_EXIT(
        {
            if (!DropPrivileges()) {
                std::exit(2);
            }
            cmcIniKeyStore store(path, kRoot);
            const bool written = store.WriteInt(Key("Global"), "ComPort", 5);
            const bool flushed = store.Flush();
            const bool kept = test::ReadFile(path) == "[Global]\nComPort=1\n" &&
                              std::distance(std::filesystem::directory_iterator(folder),
                                            std::filesystem::directory_iterator()) == 1;
            const bool held = store.ReadInt(Key("Global"), "ComPort") == 5;
            std::exit(written && !flushed && kept && held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // With the folder writable again the same write flushes, which shows the failure came from the
    // folder's mode.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    cmcIniKeyStore store(path, kRoot);
    ASSERT_TRUE(store.WriteInt(Key("Global"), "ComPort", 5));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(test::ReadFile(path), "[Global]\nComPort=5\n");
}

TEST_F(cmcIniKeyStoreTest, APlaceThatCannotHoldTheFileFailsTheFlush) {
    test::WriteFile(dir.Path("file"), "x");
    // The path runs through a plain file, so no folder can be made for it; the flush fails and
    // that file is untouched.
    cmcIniKeyStore store(dir.Path("file/MX-R77C.conf"), kRoot);
    ASSERT_TRUE(store.WriteInt(Key("Global"), "ComPort", 5));
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(test::ReadFile(dir.Path("file")), "x");
}

TEST_F(cmcIniKeyStoreTest, KeysOutsideTheRootAreNotServed) {
    cmcIniKeyStore store(Ini(), kRoot);
    EXPECT_FALSE(store.WriteInt("Software\\Other\\Global", "ComPort", 1));
    EXPECT_FALSE(store.WriteInt(kRoot, "ComPort", 1));
    EXPECT_FALSE(store.WriteInt(Key("Global"), "", 1));
    EXPECT_FALSE(store.CreateKey("Software\\Other"));
    EXPECT_TRUE(store.CreateKey(Key("Global")));
    EXPECT_TRUE(store.Flush());
    // Creating a key inside the root succeeds but writes no file while no value is held.
    EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(cmcIniKeyStoreTest, TheNativeFileIsInTheUsersConfigurationFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedConfig = config ? config : "";
    const std::string savedHome = home ? home : "";
    ::setenv("XDG_CONFIG_HOME", "/x/config", 1);
    ::setenv("HOME", "/x/home", 1);
    // A set XDG_CONFIG_HOME is used as is; empty or unset, the path falls back to .config under
    // HOME.
    EXPECT_EQ(cmcIniKeyStore::NativePath("Org Name", "App"), "/x/config/Org Name/App.conf");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(cmcIniKeyStore::NativePath("Org Name", "App"), "/x/home/.config/Org Name/App.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(cmcIniKeyStore::NativePath("Org Name", "App"), "/x/home/.config/Org Name/App.conf");
    ::setenv("HOME", savedHome.c_str(), 1);
    if (config) {
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    }
}

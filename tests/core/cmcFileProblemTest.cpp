// Why a named file cannot be used, as the tool says it after the program's
// own message.
#include "files/cmcFileProblem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "Unprivileged.h"
#include "files/FileErr.h"

namespace {

TEST(cmcFileProblemTest, SaysWhyAnImageFileWasRefused) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path("folder"));
    test::WriteFile(dir.Path("empty.rcf"), "");
    // The length is passed so the string keeps its final zero byte; the contents are not text.
    test::WriteFile(dir.Path("program.rcf"), std::string("\x7F" "ELF\x02\x01\x01\x00", 8));
    test::WriteFile(dir.Path("notes.rcf"), "shopping list\r\n");
    struct Case {
        std::string path;
        int code;
        const char* reason;
    };
    // The reason comes from both the file and the code: missing and folder paths explain a failed
    // open, while the same readable notes.rcf gets a different reason for each of the format,
    // model and map-revision codes.
    const Case cases[] = {
        {dir.Path("missing.rcf"), FileErr::kFileOpen, "does not exist"},
        {dir.Path("folder"), FileErr::kFileOpen, "is a folder"},
        {dir.Path("empty.rcf"), FileErr::kFormat, "is empty"},
        {dir.Path("program.rcf"), FileErr::kFormat, "is not a clone image file (not a text file)"},
        {dir.Path("notes.rcf"), FileErr::kFormat, "is not a clone image file, or is damaged"},
        {dir.Path("notes.rcf"), FileErr::kModel, "a clone image file of another radio model"},
        {dir.Path("notes.rcf"), FileErr::kMapRev, "written by a newer version of the program"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmcFileProblem::OfImageFile(c.path, c.code), c.reason) << c.path;
    }
}

TEST(cmcFileProblemTest, SaysWhyAFileCannotBeWritten) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path("folder"));
    // An empty answer means nothing stands in the way of writing.
    EXPECT_EQ(cmcFileProblem::OfWriting(dir.Path("new.rcf")), "");
    EXPECT_EQ(cmcFileProblem::OfWriting(dir.Path("folder")), "is a folder");
    EXPECT_EQ(cmcFileProblem::OfWriting(dir.Path("nowhere/new.rcf")),
              "its folder " + dir.Path("nowhere") + " does not exist");
    test::WriteFile(dir.Path("plain"), "x");
    // A plain file where a folder is needed is named as such.
    EXPECT_EQ(cmcFileProblem::OfWriting(dir.Path("plain/new.rcf")),
              dir.Path("plain") + " is not a folder");
}

// Root may read and write anything: the permission cases run as a user
// without privileges, in a folder that user may enter.
TEST(cmcFileProblemTest, SaysWhenPermissionIsDenied) {
    test::TempDir dir;
    const std::string open = dir.Path("open");
    std::filesystem::create_directory(open);
    ::chmod(dir.Root().c_str(), 0755);
    ::chmod(open.c_str(), 0555);
    // The root can be entered by others, open can be entered but not written, and this file is
    // made before its mode drops to no access at all.
    test::WriteFile(open + "/secret.rcf", "x");
    ::chmod((open + "/secret.rcf").c_str(), 0);
    // The checks run as an unprivileged user and report both results as bits of one int: 3 means
    // both were denied.
    const int outcome = test::AsUnprivileged([&] {
        const bool read = cmcFileProblem::OfReading(open + "/secret.rcf") == "permission denied";
        const bool write = cmcFileProblem::OfWriting(open + "/new.rcf") ==
                           "permission denied in its folder " + open;
        return (read ? 1 : 0) | (write ? 2 : 0);
    });
    ::chmod(open.c_str(), 0755);
    // open got its write permission back just before, so the temporary folder can be removed.
    EXPECT_EQ(outcome, 3) << "1: the read was denied; 2: the write was denied";
}

}  // namespace

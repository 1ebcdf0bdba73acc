/*
 * Checks how a restore token is saved, loaded and refused in a scratch folder, and how the token
 * file's path follows XDG_CONFIG_HOME and HOME.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "restore_token.h"

namespace devyatik {
namespace {

class RestoreTokenTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::remove_all(Folder_); }
    void TearDown() override { std::filesystem::remove_all(Folder_); }
    std::filesystem::path Folder_ =
        std::filesystem::temp_directory_path() / ("devyatik-token-test-" + std::to_string(getpid()));
    // Built from Folder_, so it must be declared after it. SetUp leaves neither folder in place,
    // so the first Save has to create both.
    RestoreTokenFile File_{Folder_ / "devyatik" / "portal-restore-token"};
};

TEST_F(RestoreTokenTest, KeepsTheTokenForItsOwnerAlone) {
    EXPECT_EQ(File_.Load(), "");
    ASSERT_TRUE(File_.Save("5a0c1d2e-token"));
    EXPECT_EQ(File_.Load(), "5a0c1d2e-token");
    struct stat status {};
    ASSERT_EQ(stat(File_.Path().c_str(), &status), 0);
    // The mask drops the file-type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    ASSERT_TRUE(File_.Save("next-token"));
    EXPECT_EQ(File_.Load(), "next-token");
    // Saving an empty token succeeds by removing the file.
    ASSERT_TRUE(File_.Save(""));
    EXPECT_FALSE(std::filesystem::exists(File_.Path()));
}

TEST_F(RestoreTokenTest, RefusesWhatIsNoToken) {
    for (const char* junk : {"two words", "line\nbreak", "\x01"}) EXPECT_FALSE(File_.Save(junk)) << junk;
    EXPECT_FALSE(File_.Save(std::string(600, 'a')));
    // An ofstream creates no folders: without this the write would fail silently, and Load would
    // return "" merely because the file is missing.
    std::filesystem::create_directories(File_.Path().parent_path());
    std::ofstream(File_.Path()) << "not a token\n";
    EXPECT_EQ(File_.Load(), "");
    EXPECT_FALSE(RestoreTokenFile({}).Save("token"));
    EXPECT_EQ(RestoreTokenFile({}).Load(), "");
}

TEST_F(RestoreTokenTest, LivesInTheUsersConfigFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate what getenv returned; afterwards config
    // is only compared with null.
    const std::string saved = config != nullptr ? config : "";
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/";
    setenv("XDG_CONFIG_HOME", "/home/player/.cfg", 1);
    EXPECT_EQ(RestoreTokenFile::InConfigFolder().Path(), "/home/player/.cfg/devyatik/portal-restore-token");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(RestoreTokenFile::InConfigFolder().Path(), "/home/player/.config/devyatik/portal-restore-token");
    setenv("HOME", home.c_str(), 1);
    // A variable that was unset is unset again, not left empty.
    if (config != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace devyatik

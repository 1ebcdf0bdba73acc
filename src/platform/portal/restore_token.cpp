#include "restore_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace devyatik {

namespace {

// Tokens are short printable identifiers; anything else in the file is not one of ours.
constexpr std::size_t kLongestToken = 512;

bool LooksLikeToken(const std::string& text) {
    if (text.empty() || text.size() > kLongestToken) return false;
    for (const char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

}  // namespace

RestoreTokenFile RestoreTokenFile::InConfigFolder() {
    std::filesystem::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        folder = std::filesystem::path(home) / ".config";
    if (folder.empty()) return RestoreTokenFile({});
    return RestoreTokenFile(folder / "devyatik" / "portal-restore-token");
}

std::string RestoreTokenFile::Load() const {
    if (Path_.empty()) return {};
    std::ifstream in(Path_);
    std::string token;
    if (!std::getline(in, token) || !LooksLikeToken(token)) return {};
    return token;
}

bool RestoreTokenFile::Save(const std::string& token) const {
    if (Path_.empty()) return false;
    std::error_code error;
    if (token.empty()) return std::filesystem::remove(Path_, error) || !error;
    if (!LooksLikeToken(token)) return false;
    std::filesystem::create_directories(Path_.parent_path(), error);
    if (error) return false;
    const std::filesystem::path temporary = Path_.string() + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    fchmod(fd, 0600);  // a file left over from a crash keeps its old mode otherwise
    const std::string line = token + "\n";
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // On the disk before the rename: after a crash the file holds the old
    // token or the new one, never an empty or half-written one.
    const bool synced = written && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!synced || !closed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, Path_, error);
    return !error;
}

}  // namespace devyatik

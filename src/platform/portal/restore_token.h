#pragma once

#include <filesystem>
#include <string>

namespace devyatik {

// The portal's restore token between runs: where the portal keeps
// permissions, it spares the user the consent dialog at the next start. The
// token stands for a granted permission, so only its owner may read it.
class RestoreTokenFile {
public:
    explicit RestoreTokenFile(std::filesystem::path path) : Path_(std::move(path)) {}
    // In the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config);
    // nowhere when neither is known.
    static RestoreTokenFile InConfigFolder();

    // The token kept, or an empty one.
    std::string Load() const;
    // Keeps the token, replacing the file whole so that a crash leaves the
    // old one; false when it could not be written. An empty token removes it.
    bool Save(const std::string& token) const;

    const std::filesystem::path& Path() const { return Path_; }

private:
    std::filesystem::path Path_;
};

}  // namespace devyatik

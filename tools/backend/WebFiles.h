// WebFiles: the built browser game's files, served by dwell-backend beside
// the ranking API (`--web DIR`), so one process hosts a playable site. Only
// regular files inside DIR are answered: no "..", no symbolic link leading
// out of it. Each file goes with its content type, a precompressed sibling
// (FILE.br, FILE.gz) or a gzip made once and kept, and an ETag to revalidate
// against. Owns the gzips it made; reads DIR afresh on every request, so a
// rebuild is served without a restart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "HttpAnswer.h"
#include "HttpRequest.h"

namespace backend {

class WebFiles {
public:
    // False with `error` when `root` is no readable directory.
    bool init(const std::string& root, std::string& error);
    // 200 with the file, 304 when the client's copy is current, 404 otherwise.
    HttpAnswer answer(const HttpRequest& request) const;

private:
    struct Gzipped {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::shared_ptr<const std::string> body;
    };

    // The regular file under the root a decoded request path names, or empty.
    std::filesystem::path resolve(const std::string& path) const;
    // `candidate` with its links followed when it is a regular file under the root, or empty.
    std::filesystem::path contained(const std::filesystem::path& candidate) const;
    std::shared_ptr<const std::string> gzipped(const std::filesystem::path& file, std::uintmax_t size,
                                               std::filesystem::file_time_type modified) const;

    std::filesystem::path _root;  // canonical
    mutable std::mutex _gzipMutex;
    mutable std::unordered_map<std::string, Gzipped> _gzips;  // by canonical path
};

}  // namespace backend

/*
 * Answers HTTP requests with files from one directory tree. A request path is normalized and
 * resolved to a canonical path under the root, then the file's extension decides the content type
 * and whether compression is worth trying. The answer takes a compressed sibling if the client
 * accepts one, else a gzip from the in-memory cache, else the plain bytes. The entity tag is built
 * from the file and coding finally chosen, so those must be settled before the tag is compared.
 * init must succeed before answer is called, and the gzip cache is the one state that answering
 * changes, guarded by its mutex.
 */
#include "WebFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace backend {

namespace fs = std::filesystem;

namespace {

// The extension keeps its leading dot, as fs::path::extension returns it, and is compared
// case-sensitively.
struct FileKind {
    const char* extension;
    const char* contentType;
    bool isCompressible;  // already-compressed formats gain nothing from gzip
};

constexpr FileKind kKinds[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".svg", "image/svg+xml", true},
    {".ttf", "font/ttf", true},
    {".otf", "font/otf", true},
    {".ttc", "font/collection", true},
    {".woff2", "font/woff2", false},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".ico", "image/x-icon", true},
    {".ogg", "audio/ogg", false},
    {".webmanifest", "application/manifest+json", true},
};

// Not compressible, so an unlisted extension skips the sibling search, the gzip and the Vary
// header.
const FileKind kUnknownKind{"", "application/octet-stream", false};

const FileKind& kindOf(const fs::path& file)
{
    const std::string extension = file.extension().string();
    for (const FileKind& kind : kKinds) {
        if (extension == kind.extension) return kind;
    }
    return kUnknownKind;
}

// Returns a view into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether an Accept-Encoding value takes `coding` (a "q=0" refuses it).
bool accepts(const std::string& acceptEncoding, std::string_view coding)
{
    std::string_view rest = acceptEncoding;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // For "br;q=0, gzip" the first item is named "br" and its parameter "q=0" parses to 0, so
        // br is refused; "gzip" has no parameter and is accepted at once.
        const auto semicolon = item.find(';');
        if (trimmed(item.substr(0, semicolon)) != coding) continue;
        if (semicolon == std::string_view::npos) return true;
        const std::string_view parameter = trimmed(item.substr(semicolon + 1));
        return !(parameter.substr(0, 2) == "q=" &&
                 std::strtod(std::string(parameter.substr(2)).c_str(), nullptr) == 0);
    }
    return false;
}

bool readWhole(const fs::path& file, std::string& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Returns an empty string on failure. That is unambiguous, because even empty input yields a gzip
// header and trailer.
std::string gzip(const std::string& data)
{
    z_stream stream{};
    // 15 window bits plus 16: a gzip header, which every browser takes as "gzip".
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
    // without a loop that grows the buffer.
    std::string out(deflateBound(&stream, data.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

// Size 1200, 77 ticks and coding "gzip" give "1200-77-gzip" inside the quotes. The coding is part
// of the tag so that a plain copy is not confirmed as current for a compressed one.
std::string entityTag(std::uintmax_t size, fs::file_time_type modified, std::string_view coding)
{
    const auto ticks = modified.time_since_epoch().count();
    std::string tag = "\"" + std::to_string(size) + "-" + std::to_string(ticks);
    if (!coding.empty()) tag += "-" + std::string(coding);
    return tag + "\"";
}

// Whether an If-None-Match value names `tag` (or is "*").
bool matches(const std::string& ifNoneMatch, const std::string& tag)
{
    if (trimmed(ifNoneMatch) == "*") return true;
    std::string_view rest = ifNoneMatch;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string_view item = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // The weak marker is dropped, so W/"1200-77" matches "1200-77".
        if (item.substr(0, 2) == "W/") item.remove_prefix(2);
        if (item == tag) return true;
    }
    return false;
}

}  // namespace

bool WebFiles::init(const std::string& root, std::string& error)
{
    std::error_code failure;
    // The root is stored canonical because contained compares it part by part with canonical file
    // paths; a link left in it would make the comparison fail.
    const fs::path canonical = fs::canonical(root, failure);
    if (failure || !fs::is_directory(canonical, failure)) {
        error = "the web directory " + root + " is not a directory" +
                (failure ? ": " + failure.message() : std::string());
        return false;
    }
    _root = canonical;
    return true;
}

fs::path WebFiles::resolve(const std::string& path) const
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return {};
    // Normalizing folds inner steps: "/a/../b.js" becomes "b.js", while "/../b.js" keeps its
    // leading ".." and is refused below.
    fs::path relative = fs::path(path.substr(1)).lexically_normal();
    for (const fs::path& part : relative) {
        if (part == "..") return {};
    }
    // "/" leaves an empty relative path and so names the root's index.html. A directory asked for
    // without the final slash is no regular file and gives an empty path.
    if (path.back() == '/') relative /= "index.html";
    // A path such as "//etc/hosts" leaves an absolute remainder, which replaces the root in this
    // join; contained then refuses it.
    return contained(_root / relative);
}

fs::path WebFiles::contained(const fs::path& candidate) const
{
    std::error_code failure;
    // Symbolic links are followed first, then the result must still lie under the root.
    const fs::path file = fs::canonical(candidate, failure);
    if (failure || !fs::is_regular_file(file, failure)) return {};
    // Compares whole path components, not characters, so a root /srv/web does not match
    // /srv/web2/a.js.
    const auto [rootEnd, fileAt] = std::mismatch(_root.begin(), _root.end(), file.begin(), file.end());
    if (rootEnd != _root.end() || fileAt == file.end()) return {};
    return file;
}

std::shared_ptr<const std::string> WebFiles::gzipped(const fs::path& file, std::uintmax_t size,
                                                     fs::file_time_type modified) const
{
    {
        // The lock covers just the lookup. Reading and compressing run unlocked, so a large file
        // doesn't hold up other requests; two requests may then compress the same file, and the
        // later one replaces the entry.
        std::lock_guard<std::mutex> lock(_gzipMutex);
        const auto found = _gzips.find(file.string());
        if (found != _gzips.end() && found->second.size == size && found->second.modified == modified)
            return found->second.body;
    }
    std::string data;
    if (!readWhole(file, data)) return nullptr;
    auto body = std::make_shared<const std::string>(gzip(data));
    // A null result makes answer fall back to the plain file.
    if (body->empty()) return nullptr;
    std::lock_guard<std::mutex> lock(_gzipMutex);
    // Replaces an outdated entry for the same path. Requests still holding the old body keep it
    // alive through their shared pointer.
    _gzips[file.string()] = {size, modified, body};
    return body;
}

HttpAnswer WebFiles::answer(const HttpRequest& request) const
{
    const HttpAnswer notFound{404, "", "text/plain"};
    const fs::path file = resolve(request.path);
    if (file.empty()) return notFound;
    // Taken from the requested file, not the sibling, so app.js.br is still sent as JavaScript.
    const FileKind& kind = kindOf(file);
    const std::string acceptEncoding = request.header("accept-encoding");

    // A precompressed sibling beats compressing here.
    struct Choice {
        fs::path file;
        std::string coding;
    };
    Choice choice{file, ""};
    if (kind.isCompressible) {
        // The order is the preference: br wins over gzip when both are accepted and both siblings
        // exist, whatever their nonzero q values.
        for (const char* coding : {"br", "gzip"}) {
            if (!accepts(acceptEncoding, coding)) continue;
            const fs::path sibling =
                contained(file.string() + (std::string_view(coding) == "br" ? ".br" : ".gz"));
            if (!sibling.empty()) {
                choice = {sibling, coding};
                break;
            }
        }
    }
    std::error_code failure;
    // Size and time belong to the chosen file, so rebuilding a sibling changes the tag too.
    const std::uintmax_t size = fs::file_size(choice.file, failure);
    const fs::file_time_type modified = fs::last_write_time(choice.file, failure);
    if (failure) return notFound;
    std::shared_ptr<const std::string> made;
    if (kind.isCompressible && choice.coding.empty() && accepts(acceptEncoding, "gzip")) {
        made = gzipped(choice.file, size, modified);
        if (made) choice.coding = "gzip";
    }

    HttpAnswer answer{200, "", kind.contentType};
    const std::string tag = entityTag(size, modified, choice.coding);
    answer.headers.emplace_back("ETag", tag);
    // The names carry no version: a browser keeps its copy but asks each time
    // whether it is still current, and gets a 304 without a body when it is.
    answer.headers.emplace_back("Cache-Control", "no-cache");
    // Sent with the plain form as well, so that a shared cache doesn't hand one client's coding to
    // another.
    if (kind.isCompressible) answer.headers.emplace_back("Vary", "Accept-Encoding");
    // Checked before the body is read, so a current copy costs no file read here. The 304 already
    // carries the tag and caching headers.
    if (matches(request.header("if-none-match"), tag)) {
        answer.status = 304;
        return answer;
    }
    if (!choice.coding.empty()) answer.headers.emplace_back("Content-Encoding", choice.coding);
    if (made) {
        answer.body = *made;
    } else if (!readWhole(choice.file, answer.body)) {
        return notFound;
    }
    return answer;
}

}  // namespace backend

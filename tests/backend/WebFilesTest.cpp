// dwell-backend's --web serving against a real server on 127.0.0.1 and real
// files: content types, compression, revalidation, the API's cross-origin
// headers, and that nothing outside the directory is ever served.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "backend/RawConnection.h"
#include "backend/RunningBackend.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A site directory beside a secret file that must never be served.
class WebSite {
public:
    WebSite()
    {
        // mkdtemp replaces the X's in place, so the pattern must be a writable string. The name it
        // leaves there is this test's own directory.
        std::string pattern = (fs::temp_directory_path() / "dwell-web-XXXXXX").string();
        _top = mkdtemp(pattern.data());
        // "sub" is made here because add() opens files without creating directories on the way.
        fs::create_directories(_top / "site" / "sub");
        // The word "outside" is what the path tests look for in a reply, so no served file may
        // contain it.
        write("secret.txt", "outside");
    }
    // remove_all deletes symbolic links without following them, so the link "up", which points
    // back at this very directory, does no harm.
    ~WebSite() { fs::remove_all(_top); }

    fs::path site() const { return _top / "site"; }
    fs::path top() const { return _top; }
    // Takes a path relative to the top directory, not the site. An existing file is replaced,
    // which the revalidation test uses to change a file under a running server.
    void write(const fs::path& relative, const std::string& content) const
    {
        std::ofstream(_top / relative, std::ios::binary) << content;
    }
    void add(const std::string& name, const std::string& content) const
    {
        write(fs::path("site") / name, content);
    }

    // The usual test settings (any free port, database in memory) with the site as the web
    // directory. The server reads the real files there, so the WebSite has to outlive the backend
    // and is declared before it.
    backend::BackendConfig config() const
    {
        backend::BackendConfig config = RunningBackend::testConfig();
        config.webDir = site().string();
        return config;
    }

private:
    fs::path _top;
};

// Unpacks a whole gzip stream. A damaged or cut-off one gives "(broken gzip)", so that a
// comparison with the expected text fails readably.
std::string gunzip(const std::string& data)
{
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib accept only the gzip wrapper. A reply in
    // bare zlib format would therefore count as broken.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    std::string out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    // A cut-off stream cannot loop forever: with no input left and nothing to write, inflate
    // returns Z_BUF_ERROR, which ends the loop without reaching Z_STREAM_END.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the room left over, so the difference is what this round produced.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "(broken gzip)";
}

httplib::Result fetchFile(int port, const std::string& path, const httplib::Headers& headers = {})
{
    httplib::Client client("127.0.0.1", port);
    // Without this the client would unpack a gzip body itself, and the tests could not see the
    // bytes as they were sent.
    client.set_decompress(false);
    return client.Get(path.c_str(), headers);
}

// 35 characters of markup and 2000 spaces: big enough to be worth compressing, and so uniform that
// it shrinks to a small part of its size.
const std::string kPage = "<!doctype html><title>Dwell</title>" + std::string(2000, ' ');

}  // namespace

TEST(WebFilesTest, ServesEachFileWithItsContentType)
{
    WebSite web;
    web.add("dwell.html", kPage);
    web.add("index.html", "index");
    web.add("dwell.js", "var Module;");
    // The length is given because the data begins with a zero byte. Taken as a plain C string it
    // would be empty.
    web.add("dwell.wasm", std::string("\0asm\1\0\0\0", 8));
    web.add("dwell.data", "packed files");
    web.add("sub/icon.png", "\x89PNG");
    web.add("sub/unknown.xyz", "?");
    RunningBackend backend(web.config());
    ASSERT_EQ(backend.error(), "");
    struct Case {
        const char* path;
        const char* contentType;
        std::string body;
    };
    // "/" stands for index.html. An extension the server does not know, like .xyz, gets the
    // general binary type instead of an error.
    const Case cases[] = {{"/dwell.html", "text/html; charset=utf-8", kPage},
                          {"/", "text/html; charset=utf-8", "index"},
                          {"/dwell.js", "text/javascript; charset=utf-8", "var Module;"},
                          {"/dwell.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)},
                          {"/dwell.data", "application/octet-stream", "packed files"},
                          {"/sub/icon.png", "image/png", "\x89PNG"},
                          {"/sub/unknown.xyz", "application/octet-stream", "?"}};
    for (const Case& c : cases) {
        const auto reply = fetchFile(backend.port(), c.path);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, 200) << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), c.contentType) << c.path;
        EXPECT_EQ(reply->body, c.body) << c.path;
        // no-cache lets a browser keep its copy but makes it ask again before each use, which is
        // where the ETag and the 304 come in.
        EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache") << c.path;
        EXPECT_FALSE(reply->has_header("Content-Encoding")) << c.path;
    }
    // The API keeps its paths and a missing file is a 404.
    EXPECT_EQ(fetchFile(backend.port(), "/qor_api/setting.php?lastupdate=")->status, 200);
    EXPECT_EQ(fetchFile(backend.port(), "/missing.js")->status, 404);
    // The directory exists but is not a file, so it gets a 404 and not a listing.
    EXPECT_EQ(fetchFile(backend.port(), "/sub")->status, 404);
}

TEST(WebFilesTest, CompressesForClientsThatTakeItAndPrefersPrecompressedFiles)
{
    WebSite web;
    web.add("dwell.html", kPage);
    web.add("dwell.data", std::string(100000, 'd'));
    // Deliberately not gzip data: getting exactly these bytes back shows that the file beside
    // dwell.data was sent as it stands, and that the server did not compress dwell.data itself.
    web.add("dwell.data.gz", "made at build time");
    web.add("icon.png", std::string(5000, 'p'));
    RunningBackend backend(web.config());
    ASSERT_EQ(backend.error(), "");
    // br;q=0 refuses Brotli while gzip, having no q, is fully accepted. The header has to be read
    // entry by entry, as the first one is a refusal.
    const httplib::Headers gzip{{"Accept-Encoding", "br;q=0, gzip, deflate"}};

    for (int round = 0; round < 2; ++round) {  // the second from the kept gzip
        const auto page = fetchFile(backend.port(), "/dwell.html", gzip);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->get_header_value("Content-Encoding"), "gzip");
        EXPECT_EQ(page->get_header_value("Vary"), "Accept-Encoding");
        // The page is 2035 bytes, so the body must stay under 508.
        EXPECT_LT(page->body.size(), kPage.size() / 4);
        EXPECT_EQ(gunzip(page->body), kPage);
    }
    const auto data = fetchFile(backend.port(), "/dwell.data", gzip);
    EXPECT_EQ(data->get_header_value("Content-Encoding"), "gzip");
    // The type is that of the file asked for, not of the .gz file that supplied the bytes.
    EXPECT_EQ(data->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(data->body, "made at build time");
    // A picture is compressed already; a client refusing gzip gets the plain bytes.
    EXPECT_FALSE(fetchFile(backend.port(), "/icon.png", gzip)->has_header("Content-Encoding"));
    const auto refused = fetchFile(backend.port(), "/dwell.data", {{"Accept-Encoding", "gzip;q=0"}});
    EXPECT_FALSE(refused->has_header("Content-Encoding"));
    // The full 100000 bytes show that the .gz file is passed over when gzip is refused.
    EXPECT_EQ(refused->body.size(), 100000u);
}

TEST(WebFilesTest, AClientWithTheCurrentCopyGetsA304UntilTheFileChanges)
{
    WebSite web;
    web.add("dwell.js", "first");
    RunningBackend backend(web.config());
    ASSERT_EQ(backend.error(), "");
    const auto first = fetchFile(backend.port(), "/dwell.js");
    const std::string tag = first->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    const auto again = fetchFile(backend.port(), "/dwell.js", {{"If-None-Match", tag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(again->body, "");
    // A gzip reply has a tag of its own, so a cache never mixes the two.
    const auto zipped = fetchFile(backend.port(), "/dwell.js", {{"Accept-Encoding", "gzip"}});
    EXPECT_NE(zipped->get_header_value("ETag"), tag);

    // The server keeps running, so the new content has to show without a restart: the old tag no
    // longer matches and the reply is a full 200.
    web.add("dwell.js", "second build");
    const auto changed = fetchFile(backend.port(), "/dwell.js", {{"If-None-Match", tag}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "second build");
}

TEST(WebFilesTest, NothingOutsideTheDirectoryIsServed)
{
    WebSite web;
    web.add("dwell.html", kPage);
    // Two ways out through links: one to the file itself, one to the directory above, through
    // which /up/secret.txt would resolve. The third link ends inside the site and must keep
    // working.
    fs::create_symlink(web.top() / "secret.txt", web.site() / "escape.txt");
    fs::create_directory_symlink(web.top(), web.site() / "up");
    fs::create_symlink(web.site() / "dwell.html", web.site() / "sub" / "inside.html");
    RunningBackend backend(web.config());
    ASSERT_EQ(backend.error(), "");
    // Dots plain and percent-encoded, in both letter cases. From /sub it takes two steps up to
    // reach secret.txt. "//etc/passwd" would be an absolute path once one slash is cut off, "%00"
    // decodes to a zero byte that could end a C string early, and "/sub/" is a directory.
    const char* targets[] = {
        "/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/sub/%2E%2E/%2E%2E/secret.txt",
        "/escape.txt",    "/up/secret.txt",     "//etc/passwd",          "/%00dwell.html",
        "/sub/"};
    for (const char* target : targets) {
        // Sent by hand because an HTTP client may re-encode the target, and the server has to meet
        // exactly these characters.
        RawConnection connection(backend.port());
        connection.send("GET " + std::string(target) + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        const std::string reply = connection.receive(2s);
        EXPECT_EQ(statusLine(reply), "HTTP/1.1 404 Not Found") << target;
        EXPECT_EQ(reply.find("outside"), std::string::npos) << target;
    }
    // A link that stays inside is followed.
    EXPECT_EQ(fetchFile(backend.port(), "/sub/inside.html")->body, kPage);
}

TEST(WebFilesTest, APageOfAnotherOriginMayReadTheApi)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    const httplib::Headers origin{{"Origin", "http://127.0.0.1:9999"}};
    // The database is new and empty, so the status is left unchecked. The header must be there
    // whatever the API answers, or a browser would keep the reply from the page.
    for (const char* path :
         {"/qor_api/setting.php?lastupdate=", "/qor_api/ranking.php?uid=1", "/7/picture"}) {
        const auto reply = fetchFile(backend.port(), path, origin);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), "*") << path;
    }
    // The preflight a browser sends before a cross-origin request that carries a header of its
    // own, here x-requested-with. Unless the reply allows that header, the real request is never
    // made.
    RawConnection connection(backend.port());
    connection.send(
        "OPTIONS /qor_api/ranking.php HTTP/1.1\r\nHost: x\r\nOrigin: http://127.0.0.1:9999\r\n"
        "Access-Control-Request-Method: GET\r\nAccess-Control-Request-Headers: x-requested-with\r\n\r\n");
    // This request does not ask for the connection to be closed, so the read is given the blank
    // line after the headers as its end. A 204 has no body to follow.
    const std::string reply = connection.receive(2s, nullptr, "\r\n\r\n");
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 204 No Content");
    EXPECT_NE(reply.find("Access-Control-Allow-Origin: *"), std::string::npos);
    EXPECT_NE(reply.find("Access-Control-Allow-Methods: GET, HEAD"), std::string::npos);
    EXPECT_NE(reply.find("Access-Control-Allow-Headers: x-requested-with"), std::string::npos);
}

TEST(WebFilesTest, AWebDirectoryThatIsNoDirectoryStopsTheStart)
{
    WebSite web;
    // One path that does not exist and one that is a regular file: both must fail in init(), with
    // the path named in the error.
    for (const fs::path& bad : {web.top() / "missing", web.top() / "secret.txt"}) {
        backend::BackendConfig config = RunningBackend::testConfig();
        config.webDir = bad.string();
        backend::BackendServer server(config);
        std::string error;
        EXPECT_FALSE(server.init(error)) << bad;
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    }
}

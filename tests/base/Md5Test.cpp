// md5Hex's digests, compiled into the tests with whichever library the build picked and into
// md5_libmd_tests and md5_openssl_tests with each twin: request keys and check files match
// wherever they are made.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/Md5.h"

namespace {

std::string allByteValues()
{
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

TEST(Md5Test, KnownDigests)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
        {allByteValues(), "b2ea9f7fcea831a4a63b213f41a8855b"},
    };
    for (const auto& [bytes, hex] : cases) EXPECT_EQ(engine::md5Hex(bytes), hex) << bytes.size() << " bytes";
}

}  // namespace

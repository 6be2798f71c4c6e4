/*
 * Runs a table of library and symbol pairs through engine::SharedLibrary, checking for each row
 * the open state, the lookup result, the pointer and the error text.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "base/SharedLibrary.h"

namespace {

struct SharedLibraryCase {
    const char* soname;
    const char* symbol;
    bool isOpen;
    bool isFound;
    const char* errorNames;  // what the error must name; "" when there is none
};

TEST(SharedLibraryTest, ResolvesWhatTheLibraryHasAndSaysWhatIsMissing)
{
    const SharedLibraryCase cases[] = {
        {"libc.so.6", "strlen", true, true, ""},
        {"libc.so.6", "dwell_no_such_symbol", true, false, "libc.so.6 has no dwell_no_such_symbol"},
        {"libdwell-no-such-library.so.0", "strlen", false, false, "libdwell-no-such-library.so.0"},
    };
    for (const SharedLibraryCase& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.symbol);
        engine::SharedLibrary library(c.soname);
        // Starts null so that the pointer itself shows whether resolve() filled it in.
        std::size_t (*function)(const char*) = nullptr;
        EXPECT_EQ(library.isOpen(), c.isOpen);
        EXPECT_EQ(library.resolve(c.symbol, function), c.isFound);
        EXPECT_EQ(function != nullptr, c.isFound);
        if (function) {
            // A call proves the address is usable: "dwell" has 5 characters.
            EXPECT_EQ(function("dwell"), 5u);
        }
        // An empty errorNames demands an exactly empty error; otherwise the text need only occur
        // somewhere in it.
        if (*c.errorNames) {
            EXPECT_NE(library.getError().find(c.errorNames), std::string::npos) << library.getError();
        } else {
            EXPECT_EQ(library.getError(), "");
        }
    }
}

}  // namespace

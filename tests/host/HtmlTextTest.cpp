/*
 * Runs a table of small pages through HtmlText::reduce and compares the plain text that comes out,
 * covering white space, block breaks, lists, hidden parts, entities and broken markup.
 */
#include <gtest/gtest.h>

#include "host/HtmlText.h"

namespace {

TEST(HtmlTextTest, ReducesPagesToReadableText)
{
    // Unknown entities and a lone ampersand stay as written. Code 0 and 1114112 (0x110000, one
    // past the last Unicode code point) both become the replacement character U+FFFD.
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"plain   words\n across  lines", "plain words across lines"},
        {"<p>One</p><p>Two</p>", "One\n\nTwo"},
        {"a<br>b<BR/>c", "a\nb\nc"},
        {"<ol><li>x</li><li>y</li></ol>", "\xE2\x80\xA2 x\n\xE2\x80\xA2 y"},
        {"<head><title>Hidden</title></head><script>var a = '<p>';</script>shown", "shown"},
        {"<!-- note <p> -->kept", "kept"},
        {"&lt;b&gt; &quot;q&quot; &#65;&#x42; &copy; &unknown; & alone", "<b> \"q\" AB \xC2\xA9 &unknown; & alone"},
        {"<b>bold</b> and <a href=\"x\">link</a>", "bold and link"},
        {"<!DOCTYPE html><div>text", "text"},
        {"cut <p", "cut"},
        {"&#0; &#1114112;", "\xEF\xBF\xBD \xEF\xBF\xBD"},
        {"", ""},
    };
    for (const Case& test : cases) EXPECT_EQ(engine::HtmlText::reduce(test.html), test.text) << test.html;
}

}  // namespace

/*
 * Feeds small pieces of HTML to the text reduction and compares the plain text that comes out. The
 * second test adds a language, which leaves out the elements marked for a different one.
 */
#include <gtest/gtest.h>

#include "host/HtmlText.h"

namespace {

// A broken page still gives text: an unknown entity stays as written, an unfinished tag is cut
// off, and a number that is no character becomes U+FFFD. 1114112 is one above the highest code
// point, 1114111.
TEST(HtmlTextTest, ReducesPagesToReadableText)
{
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
        {"&lt;b&gt; &quot;q&quot; &#65;&#x42; &copy; &unknown; & alone",
         "<b> \"q\" AB \xC2\xA9 &unknown; & alone"},
        {"<b>bold</b> and <a href=\"x\">link</a>", "bold and link"},
        {"<!DOCTYPE html><div>text", "text"},
        {"cut <p", "cut"},
        {"&#0; &#1114112;", "\xEF\xBF\xBD \xEF\xBF\xBD"},
        {"", ""},
    };
    for (const Case& test : cases) EXPECT_EQ(engine::HtmlText::reduce(test.html), test.text) << test.html;
}

TEST(HtmlTextTest, KeepsOnlyThePartsInTheReadersLanguage)
{
    // The unmarked inner section must follow its parent, and its closing tag must not end the
    // outer one.
    const char* page =
        "<html lang=\"en\"><section lang=\"en\"><p>Hello</p></section>"
        "<section lang='zh-Hant'><section>inner</section><p>\xE4\xBD\xA0</p></section>"
        "<p>both</p></html>";
    // No language keeps everything, and "zh" also matches "zh-Hant". Unmarked parts stay for all
    // readers, so "fr" still gets "both".
    struct Case {
        const char* language;
        const char* text;
    } cases[] = {
        {"", "Hello\n\ninner\n\n\xE4\xBD\xA0\n\nboth"},
        {"en", "Hello\n\nboth"},
        {"zh", "inner\n\n\xE4\xBD\xA0\n\nboth"},
        {"fr", "both"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(engine::HtmlText::reduce(page, test.language), test.text) << test.language;
    // A page cut inside a left-out part ends there.
    EXPECT_EQ(engine::HtmlText::reduce("a<div lang=\"zh\">b", "en"), "a");
}

}  // namespace

// The publisher's settings file: checked whole when it is loaded, so a link the game could never
// open, or a key given twice, stops the start with one line naming the file and the key.
#include "platform/services/App.h"

#include "ErrorText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using platformtest::errorOf;

namespace {

// Each case writes a whole settings file and loads it, comparing either success or the complete
// one-line error.
TEST(Settings, LinksAndKeysAreCheckedWhenLoaded) {
    struct Case {
        std::string text;
        std::string message; // after "<file>: "; empty: loads
    };
    // The literals use the delimiter j because text such as alert(1)" would close a plain raw
    // string. The file with \\n holds a JSON escape, which decodes to a line break and is shown as
    // \x0a. A repeated key is found in nested objects too, and reported before the unknown "x";
    // the same key in two separate objects is no repeat, so "list" fails only as unknown.
    const Case cases[] = {
        {R"j({"storeUrl": "https://store.example.com/cupcake"})j", ""},
        {R"j({"storeUrl": "HTTPS://Store.Example.com"})j", ""},
        {R"j({"privacyPolicyUrl": "Http://example.com/p"})j", ""},
        {R"j({"storeUrl": "javascript:alert(1)"})j",
         R"j("storeUrl": "javascript:alert(1)" is not an http or https link with a host)j"},
        {R"j({"privacyPolicyUrl": "https://"})j",
         R"j("privacyPolicyUrl": "https://" is not an http or https link with a host)j"},
        {R"j({"storeUrl": "https:///path"})j",
         R"j("storeUrl": "https:///path" is not an http or https link with a host)j"},
        {R"j({"storeUrl": "ftp://example.com"})j",
         R"j("storeUrl": "ftp://example.com" is not an http or https link with a host)j"},
        {"{\"storeUrl\": \"https://a.example\\nb\"}",
         R"j("storeUrl": "https://a.example\x0ab" is not an http or https link with a host)j"},
        {R"j({"storeUrl": "https://a.example", "storeUrl": "https://b.example"})j",
         R"j("storeUrl": given twice)j"},
        {R"j({"applicationId": "a", "x": {"k": 1, "k": 2}})j", R"j("k": given twice)j"},
        {R"j({"applicationId": "a", "list": [{"k": 1}, {"k": 2}]})j", R"j(unknown setting "list")j"},
    };
    std::string file = (std::filesystem::temp_directory_path() / "cupcake-settings-test.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // loading. Opening it again replaces the previous case.
        std::ofstream(file) << c.text;
        App app;
        std::string error = errorOf([&] { app.loadSettings(file); });
        EXPECT_EQ(error, c.message.empty() ? "(no error)" : file + ": " + c.message);
    }
    std::filesystem::remove(file);
}

// Accepted links are recorded in order with their spelling unchanged; the refused one leaves no
// entry.
TEST(Settings, LinkSchemesAreCaseInsensitive) {
    App app;
    EXPECT_TRUE(app.openLink("HTTPS://store.example.com"));
    EXPECT_TRUE(app.openLink("hTtP://example.com/a"));
    EXPECT_FALSE(app.openLink("JAVASCRIPT:alert(1)"));
    EXPECT_EQ(app.openedLinks(),
              (std::vector<std::string>{"HTTPS://store.example.com", "hTtP://example.com/a"}));
}

} // namespace

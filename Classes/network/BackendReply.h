// BackendReply: how the game reads what its backend answers. The same rule
// serves the score upload and the ranking fetch; ids taken from a reply pass
// the user-id or plain-identifier check before they reach a request, a picture
// address or a file name.
#pragma once

#include <string>

class BackendReply {
public:
    // A ranking reply is used only while its screen is still shown, with status
    // 200 and a body that is neither empty nor exactly {"code":"0"}.
    static bool isUsable(bool isScreenShown, int statusCode, const std::string& body);

    // The reply's "userID" (a JSON text or number), or empty when the body is
    // not a JSON object, has none, or the id is not one the backend gives.
    static std::string userIdOf(const std::string& body);
    // What a backend id can be: a decimal number from 1 to 2^63 - 1, written
    // without sign or leading zero ("0" is what a request without an id sends).
    static bool isUserId(const std::string& text);

    // Stores the reply's userID under the save key "userID" when it has a
    // plain one; true when it did. The caller flushes with its other saves.
    static bool saveUserId(const std::string& body);

    // A remote settings reply is kept only when it starts with "{".
    static bool isSettingReply(const std::string& body);

    // Letters, digits, "-", "_" and "."; never empty, "." or "..".
    static bool isPlainIdentifier(const std::string& text);
    // `text` when it is plain, else empty: an id that is not plain is treated as absent.
    static std::string plainIdentifier(const std::string& text);
};

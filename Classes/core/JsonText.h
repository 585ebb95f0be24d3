// JsonText: the one reader of JSON text that comes from outside the code (downloads, kept settings,
// shipped data files) into a RapidJSON document.
//
// The text is parsed iteratively, so no nesting can overflow the stack, and a text nested deeper
// than kJsonMaxDepth arrays and objects is refused: the game's formats need at most 4 levels, and a
// refused text never reaches a reader that walks it. A text longer than the caller's byte limit is
// refused before parsing. A refusal writes one log line naming what was read ("<what>: ..."); a
// text that does not parse is left to the caller, which reports it its own way (most write
// "Error parsing JSON: <code>" to the error stream). Whatever the result, the document is usable:
// on failure it holds null.
#pragma once

#include <cstddef>
#include <string>

#include "rapidjson/document.h"

// Deepest nesting of arrays and objects accepted (the root counts as 1).
inline constexpr int kJsonMaxDepth = 32;
// For texts whose size is bounded elsewhere (shipped files).
inline constexpr std::size_t kJsonNoSizeLimit = static_cast<std::size_t>(-1);

enum class JsonTextResult {
    Parsed,
    NotJson,   // a parse error; see jsonParseErrorCode
    TooDeep,   // refused, logged
    TooLarge,  // refused, logged
};

struct JsonTextRead {
    JsonTextResult result = JsonTextResult::NotJson;
    // RapidJSON's error code of a text that does not parse (0 otherwise).
    int parseErrorCode = 0;
    bool ok() const { return result == JsonTextResult::Parsed; }
};

JsonTextRead readJsonText(const char* data, std::size_t size, rapidjson::Document& document,
                          std::size_t maxBytes, const char* what);
inline JsonTextRead readJsonText(const std::string& text, rapidjson::Document& document, std::size_t maxBytes,
                                 const char* what) {
    return readJsonText(text.data(), text.size(), document, maxBytes, what);
}

// A string value as a whole std::string (an embedded NUL stays in it); empty for other types.
std::string jsonString(const rapidjson::Value& value);

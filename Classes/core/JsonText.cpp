/*
 * Parses untrusted-size JSON text into a document in one pass, with a size check before it and a
 * depth check during it. The reader sends its events to DepthLimit, which counts open arrays and
 * objects and passes the events on to the document that builds the tree. readJsonText then turns
 * the outcome into a result code and resets the document to null after a failure.
 */
#include "core/JsonText.h"

#include "base/Log.h"
#include "rapidjson/encodedstream.h"
#include "rapidjson/memorystream.h"
#include "rapidjson/reader.h"

namespace {

// Forwards every event to the document and stops the parse once arrays and objects nest deeper than
// the limit.
class DepthLimit {
public:
    explicit DepthLimit(rapidjson::Document& target) : _target(target) {}

    bool Null() { return _target.Null(); }
    bool Bool(bool b) { return _target.Bool(b); }
    bool Int(int i) { return _target.Int(i); }
    bool Uint(unsigned i) { return _target.Uint(i); }
    bool Int64(int64_t i) { return _target.Int64(i); }
    bool Uint64(uint64_t i) { return _target.Uint64(i); }
    bool Double(double d) { return _target.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool copy) {
        return _target.RawNumber(s, length, copy);
    }
    bool String(const char* s, rapidjson::SizeType length, bool copy) { return _target.String(s, length, copy); }
    bool Key(const char* s, rapidjson::SizeType length, bool copy) { return _target.Key(s, length, copy); }
    // When enter() returns false the event is not forwarded, and a false return makes the reader
    // stop with a termination error.
    bool StartObject() { return enter() && _target.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // Leaving a level gives its depth back, so siblings do not add up: "[[],[]]" reaches depth
        // 2, not 3.
        --_depth;
        return _target.EndObject(members);
    }
    bool StartArray() { return enter() && _target.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --_depth;
        return _target.EndArray(elements);
    }

    bool tooDeep() const { return _tooDeep; }

private:
    bool enter() {
        // The root raises the depth to 1, so level 32 still passes and opening level 33 stops the
        // parse.
        if (++_depth <= kJsonMaxDepth) return true;
        _tooDeep = true;
        return false;
    }

    rapidjson::Document& _target;
    int _depth = 0;
    bool _tooDeep = false;
};

}  // namespace

JsonTextRead readJsonText(const char* data, std::size_t size, rapidjson::Document& document,
                          std::size_t maxBytes, const char* what) {
    JsonTextRead read;
    // Clears what an earlier read left, so the early return for an oversized text also hands back
    // null.
    document.SetNull();
    if (size > maxBytes) {
        ek::log("%s: %zu bytes refused (at most %zu)", what, size, maxBytes);
        read.result = JsonTextResult::TooLarge;
        return read;
    }
    rapidjson::Reader reader;
    bool tooDeep = false;
    auto generate = [&](rapidjson::Document& target) {
        rapidjson::MemoryStream bytes(data, size);
        // Skips a UTF-8 byte order mark at the start, if there is one. The memory stream below it
        // is bounded by size, so data needs no terminating zero.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> text(bytes);
        DepthLimit limit(target);
        // Iterative: the parser keeps its own stack on the heap.
        reader.Parse<rapidjson::kParseIterativeFlag>(text, limit);
        tooDeep = limit.tooDeep();
        // Populate takes the finished root from the document's stack only when this returns true;
        // after false it discards the partial values.
        return !reader.HasParseError();
    };
    document.Populate(generate);
    // Must come before the parse-error test: a depth stop also sets a parse error and would
    // otherwise be reported as NotJson.
    if (tooDeep) {
        document.SetNull();
        ek::log("%s: refused, nested deeper than %d", what, kJsonMaxDepth);
        read.result = JsonTextResult::TooDeep;
        return read;
    }
    if (reader.HasParseError()) {
        document.SetNull();
        read.parseErrorCode = static_cast<int>(reader.GetParseErrorCode());
        // The result keeps its initial value, NotJson.
        return read;
    }
    read.result = JsonTextResult::Parsed;
    return read;
}

std::string jsonString(const rapidjson::Value& value) {
    if (!value.IsString()) return std::string();
    return std::string(value.GetString(), value.GetStringLength());
}

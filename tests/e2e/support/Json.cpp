/*
 * Turns JSON text into platform::Value and back. Parser walks the text once by recursive descent:
 * value() looks at the next character and hands over to the method for that kind, and arrays and
 * objects call value() again one level deeper. All of them share the position pos_ and the first
 * failure in error_, and an empty optional carries a failure up to parseDocument(). Writing is a
 * separate recursive function that appends to a single string.
 */
#include "e2e/support/Json.h"

#include "platform/display/HtmlText.h"
#include "services/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace e2e {
namespace {

// Bounds the recursion and so the stack it uses. The outermost value has depth 0, so a value
// inside 200 containers still parses and one inside 201 fails.
constexpr int kMaxDepth = 200;

class Parser {
public:
    // Only a view is kept, so the text must outlive the parser. The values it returns own their
    // strings.
    explicit Parser(std::string_view text) : s_(text) {}

    // Accepts exactly one value with optional white space around it. `error` is written only on
    // failure and otherwise keeps what it held.
    std::optional<platform::Value> parseDocument(std::string* error) {
        std::optional<platform::Value> v = value(0);
        skipSpace();
        if (v && pos_ != s_.size()) fail("text after the value");
        if (!error_.empty()) {
            // The number is the offset where parsing stopped, counted from 0: "[1 2]" gives
            // "expected , or ] at 3".
            if (error) *error = error_ + " at " + std::to_string(pos_);
            return std::nullopt;
        }
        return v;
    }

private:
    std::optional<platform::Value> fail(const char* why) {
        // Keeps the first reason, which is the one nearest the cause.
        if (error_.empty()) error_ = why;
        return std::nullopt;
    }

    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
    }

    // Moves on only when the whole word matches, so value() can try one word after another from
    // the same position.
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Each kind is recognised by its first character or word. What fits none of them goes to
    // number(), which reports "expected a value" if it finds no digits either.
    std::optional<platform::Value> value(int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        skipSpace();
        if (pos_ >= s_.size()) return fail("unexpected end");
        char c = s_[pos_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            std::optional<std::string> str = string();
            if (!str) return std::nullopt;
            return platform::Value(std::move(*str));
        }
        if (literal("true")) return platform::Value(true);
        if (literal("false")) return platform::Value(false);
        if (literal("null")) return platform::Value::null();
        return number();
    }

    // Gathers every character that may occur in a number and leaves the check of their order to
    // strtod.
    std::optional<platform::Value> number() {
        std::size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '.' || s_[pos_] == 'e' ||
                                    s_[pos_] == 'E' || s_[pos_] == '+' || s_[pos_] == '-'))
            ++pos_;
        // strtod needs text ending in a zero byte, which a string_view doesn't promise, hence the
        // copy.
        std::string digits(s_.substr(start, pos_ - start));
        if (digits.empty() || digits == "-") return fail("expected a value");
        char* end = nullptr;
        double d = std::strtod(digits.c_str(), &end);
        // strtod stops at the first character it can't use. For "1-2" it reads only "1", so the
        // end doesn't match and the text is refused.
        if (end != digits.c_str() + digits.size()) return fail("bad number");
        return platform::Value(d);
    }


    // Reads four hex digits, each shifting the earlier ones up by 4 bits: "00e9" gives 14 * 16 + 9
    // = 233. Fails if fewer than four characters are left or one is no hex digit, and the caller
    // supplies the reason.
    std::optional<unsigned> hex4() {
        if (pos_ + 4 > s_.size()) return std::nullopt;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char h = s_[pos_++];
            v <<= 4;
            if (h >= '0' && h <= '9') v |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f') v |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') v |= static_cast<unsigned>(h - 'A' + 10);
            else return std::nullopt;
        }
        return v;
    }

    // The caller must have seen the opening quote, as it is skipped unchecked. Used for both
    // string values and object keys.
    std::optional<std::string> string() {
        ++pos_;  // opening quote
        std::string out;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last character leaves the loop and is reported as an
            // unterminated string.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::optional<unsigned> cp = hex4();
                    if (!cp) {
                        fail("bad \\u escape");
                        return std::nullopt;
                    }
                    if (*cp >= 0xD800 && *cp < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        std::optional<unsigned> low = hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                            fail("bad surrogate pair");
                            return std::nullopt;
                        }
                        *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    platform::appendUtf8(out, *cp);
                    break;
                }
                default:
                    fail("bad escape");
                    return std::nullopt;
            }
        }
        fail("unterminated string");
        return std::nullopt;
    }

    std::optional<platform::Value> array(int depth) {
        ++pos_;
        platform::ValueArray items;
        skipSpace();
        // The empty array is handled apart because the loop below expects a value first. For the
        // same reason "[1,]" fails: after the comma value() meets the bracket.
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            return platform::Value(std::move(items));
        }
        while (true) {
            std::optional<platform::Value> v = value(depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') {
                ++pos_;
                return platform::Value(std::move(items));
            }
            return fail("expected , or ]");
        }
    }

    std::optional<platform::Value> object(int depth) {
        ++pos_;
        platform::ValueObject obj;
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            return platform::Value(std::move(obj));
        }
        while (true) {
            skipSpace();
            // Checked on every round, so a comma before the closing brace fails here, and string()
            // can rely on the quote being there.
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a key");
            std::optional<std::string> key = string();
            if (!key) return std::nullopt;
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected :");
            ++pos_;
            std::optional<platform::Value> v = value(depth + 1);
            if (!v) return std::nullopt;
            obj.set(std::move(*key), std::move(*v));
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') {
                ++pos_;
                return platform::Value(std::move(obj));
            }
            return fail("expected , or }");
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
};

// The callers add no quotation marks of their own, so quote() has to supply them along with the
// escapes.
void writeString(std::string& out, const std::string& s) { out += services::json::quote(s); }

// Appends `v` to `out` and calls itself for nested items. The `first` flags put a comma before
// each item but the first, so an empty container becomes "[]" or "{}".
void write(std::string& out, const platform::Value& v) {
    using T = platform::Value::Type;
    switch (v.type()) {
        case T::Undefined:
        case T::Null: out += "null"; break;
        case T::Boolean: out += v.boolOr(false) ? "true" : "false"; break;
        case T::Number: {
            double d = v.numberOr(0);
            // JSON has no form for NaN or infinity, so these are written as null.
            out += std::isfinite(d) ? platform::numberToText(d) : "null";
            break;
        }
        case T::String: writeString(out, v.stringRef()); break;
        // Written as a bare number, so parseJson() reads it back as a Number and not as a Date.
        case T::Date: out += platform::numberToText(v.dateMillis()); break;
        case T::Bytes: {
            out += '[';
            bool first = true;
            for (std::uint8_t b : v.bytesRef()) {
                if (!first) out += ',';
                first = false;
                // Each byte becomes decimal text: the bytes 1 and 255 give [1,255]. Appending `b`
                // itself would add a raw character.
                out += std::to_string(b);
            }
            out += ']';
            break;
        }
        case T::Array: {
            out += '[';
            bool first = true;
            for (const platform::Value& item : v.arrayRef()) {
                if (!first) out += ',';
                first = false;
                write(out, item);
            }
            out += ']';
            break;
        }
        case T::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : v.objectRef()) {
                if (!first) out += ',';
                first = false;
                writeString(out, key);
                out += ':';
                write(out, item);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

std::optional<platform::Value> parseJson(std::string_view text, std::string* error) {
    return Parser(text).parseDocument(error);
}

std::string toJson(const platform::Value& value) {
    std::string out;
    write(out, value);
    return out;
}

}  // namespace e2e
